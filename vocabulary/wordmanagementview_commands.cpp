// The ribbon commands of the vocabulary view and their update rules, the judgement of the
// selected word and the automatic word change.

#include "app/quillmerereader.h"
#include "playback/purewmpdialog.h"
#include "vocabulary/wordmanagementview.h"

namespace {

bool IsOn(const CString &strFlag)
{
    return strFlag.GetLength() >= 2;
}

bool ListIs(const char *pszKey)
{
    return theApp.m_strWordListKey == pszKey;
}

} // namespace

void CWordManagementView::OnUnkownWord()
{
    theApp.m_nAutoWordIndex = 0;
    theApp.m_strWordListKey = "UNKOWNWORD";
    LoadVocabularyList();
}

void CWordManagementView::OnOutlineWord()
{
    theApp.m_nAutoWordIndex = 0;
    theApp.m_strWordListKey = "OUTLINE";
    LoadOutlineWords();
}

void CWordManagementView::OnRealExamWord()
{
    theApp.m_nAutoWordIndex = 0;
    theApp.m_strWordListKey = "REALEXAMWORD";
    LoadRealExamWords();
}

void CWordManagementView::OnRealExamIdioms()
{
    theApp.m_nAutoWordIndex = 0;
    theApp.m_strWordListKey = "REALEXAMIDIOMS";
    LoadRealExamIdioms();
}

// Automatic playback of the current word's examples, on or off; the word change and the
// automatic playback exclude each other.
void CWordManagementView::OnPlayExampleSentence()
{
    // Turning off kills both autoplay timers and stops the secondary player, so a pending tick
    // cannot start the next example after the flag is cleared.
    if (IsOn(theApp.m_strAutoPlayExample)) {
        m_bAutoPlay = 0;
        theApp.m_strAutoPlayExample.Empty();
        KillTimer(kAutoPlayTimer);
        KillTimer(kAutoPlayWatchTimer);
        StopSecondaryPlayer();
        return;
    }
    // Turning on restarts at example 0, and the autoplay timer plays it 100 ms later.
    m_bAutoPlay = 1;
    theApp.m_strAutoPlayExample = "true";
    m_nCurExample = 0;
    SetTimer(kAutoPlayTimer, 100, nullptr);
    // The change timer is killed along with the flag, so no word change can replace the example
    // list while it plays.
    if (IsOn(theApp.m_strAutoChangeWord)) {
        theApp.m_strAutoChangeWord.Empty();
        KillTimer(kChangeWordTimer);
    }
}

void CWordManagementView::OnOpenPlayerWnd()
{
    // The flag flips between 0 and 1 even when the player window does not exist, so the ribbon
    // check always follows it. The window is shown or hidden only when it has a handle.
    theApp.m_bPlayerWndShown = theApp.m_bPlayerWndShown ? 0 : 1;
    CPureWMPDialog *pVideoWnd = theApp.m_pPureWmpDlg;
    if (pVideoWnd && pVideoWnd->GetSafeHwnd())
        pVideoWnd->ShowWindow(theApp.m_bPlayerWndShown ? SW_SHOWNORMAL : SW_HIDE);
}

// The frame's word-button poll saves or deletes m_strCurWord within a second.
void CWordManagementView::OnJudgeKown()
{
    // The selected word is copied into the app, so a later selection in this view does not alter
    // the word the poll acts on.
    theApp.m_strCurWord = m_strSelWord;
    theApp.m_strWordButtonCmd = "OnBnClickedButtonDelword:";
}

void CWordManagementView::OnJudgeUnkown()
{
    theApp.m_strCurWord = m_strSelWord;
    theApp.m_strWordButtonCmd = "OnBnClickedButtonSaveword:";
}

void CWordManagementView::OnChangeWord()
{
    // The dictionary source is set before the toggle, so it is set whether the change is being
    // turned on or off.
    theApp.m_strDictSource = "OnWordHome";
    if (IsOn(theApp.m_strAutoChangeWord)) {
        theApp.m_strAutoChangeWord.Empty();
        KillTimer(kChangeWordTimer);
        return;
    }
    theApp.m_strAutoChangeWord = "true";
    // The period is m_nAutoChangeWordInterval in milliseconds, which is 6000 after an interval
    // command that found no count of seconds.
    SetTimer(kChangeWordTimer, UINT(theApp.m_nAutoChangeWordInterval), nullptr);
    // Turning on also stops autoplay, its timers and the secondary player, and hides the player
    // window.
    m_bAutoPlay = 0;
    KillTimer(kAutoPlayTimer);
    KillTimer(kAutoPlayWatchTimer);
    StopSecondaryPlayer();
    HideSecondaryVideo();
}

// The ribbon offers no element 32989; with none the interval stays as it is.
void CWordManagementView::OnChangeWordInterval()
{
    // Any missing frame, ribbon or element yields null, and a null element ends the command early.
    auto *pFrame = DYNAMIC_DOWNCAST(CFrameWndEx, AfxGetMainWnd());
    CMFCRibbonBar *pRibbon = pFrame ? pFrame->GetRibbonBar() : nullptr;
    CMFCRibbonBaseElement *pElement = pRibbon ? pRibbon->FindByID(ID_CHANGEWORD_INTERVAL) : nullptr;
    if (!pElement)
        return;
    CString strText = pElement->GetText();
    // An edit element gives its edit text; any other element gives its label.
    if (auto *pCombo = DYNAMIC_DOWNCAST(CMFCRibbonEdit, pElement))
        strText = pCombo->GetEditText();
    // The first count from 1 to 10 whose "<n>秒" occurs in the text wins, and 6000 ms is kept when
    // none occurs. For "10秒", n = 1 does not match because "1秒" is not in it, so n = 10 gives
    // 10000 ms.
    int nIntervalMs = 6000;
    for (int nSeconds = 1; nSeconds <= 10; ++nSeconds) {
        CString strSeconds;
        strSeconds.Format("%d秒", nSeconds);
        if (strText.Find(strSeconds) >= 0) {
            nIntervalMs = nSeconds * 1000;
            break;
        }
    }
    theApp.m_nAutoChangeWordInterval = nIntervalMs;
    // The timer is killed and set again, so the new period starts counting from now.
    KillTimer(kChangeWordTimer);
    SetTimer(kChangeWordTimer, UINT(nIntervalMs), nullptr);
}

void CWordManagementView::OnUpdateUnkownWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(ListIs("UNKOWNWORD"));
}

void CWordManagementView::OnUpdateVocabularyBook(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ListIs("UNKOWNWORD"));
}

// Random division can be picked from the unknown-word list, and it stays enabled while its own
// list is shown.
void CWordManagementView::OnUpdateRandomDivide(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ListIs("UNKOWNWORD") || ListIs("RANDOMDIVIDE"));
    pCmdUI->SetCheck(ListIs("RANDOMDIVIDE"));
}

void CWordManagementView::OnUpdateRealExamIdioms(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(ListIs("REALEXAMIDIOMS"));
}

void CWordManagementView::OnUpdateCurrentUnitWord(CCmdUI *pCmdUI)
{
    // The unit lists need a loaded script. The check also requires it, so a key left from an
    // earlier script shows no check.
    pCmdUI->Enable(IsOn(theApp.m_strScriptLoaded));
    pCmdUI->SetCheck(IsOn(theApp.m_strScriptLoaded) && ListIs("CURRENTUNITWORD"));
}

void CWordManagementView::OnUpdateCurrentUnitPhase(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsOn(theApp.m_strScriptLoaded));
    pCmdUI->SetCheck(IsOn(theApp.m_strScriptLoaded) && ListIs("CURRENTUNITPHASE"));
}

void CWordManagementView::OnUpdateCurrentUnitUnkownWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(ListIs("UNITUNKOWNWORD"));
}

void CWordManagementView::OnUpdatePlayExampleSentence(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(IsOn(theApp.m_strAutoPlayExample));
}

void CWordManagementView::OnUpdateOpenPlayerWnd(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_bPlayerWndShown != 0);
}

void CWordManagementView::OnUpdateJudge(CCmdUI *pCmdUI)
{
    // Same two-character threshold as IsOn: an empty or one-character selection cannot be judged.
    pCmdUI->Enable(m_strSelWord.GetLength() >= 2);
}

void CWordManagementView::OnUpdateChangeWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(IsOn(theApp.m_strAutoChangeWord));
}

void CWordManagementView::OnUpdateChangeWordInterval(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsOn(theApp.m_strAutoChangeWord));
}

void CWordManagementView::OnUpdateOutlineWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(ListIs("OUTLINE"));
}

void CWordManagementView::OnUpdateRealExamWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(ListIs("REALEXAMWORD"));
}
