// Words of the text handed to the dictionary: a double click looks the selection up in the
// word-detail pane, hover look-up shows the word under a resting mouse in the mini word window,
// and the selection menu's translation items open the selection on a translation site.

#include <algorithm>

#include "app/quillmerereader.h"
#include "controls/explorer1.h"
#include "playback/mainplayer.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/textformat.h"
#include "playback/vlcplayer.h"
#include "playback/wordlookup.h"
#include "resources/resource.h"

namespace {

// The mini word window's size and its distance from the cursor.
constexpr int kMiniWidth = 500, kMiniHeight = 350, kMiniGap = 20;
constexpr UINT kMiniCloseMs = 2000;

// A hovered text as a dictionary word: only the part before a line end, tab or colon (unless the
// text starts with one), without brackets, commas, periods, "!", quotes and "?".
CString CleanHoverWord(CString strWord)
{
    strWord.Trim();
    for (char ch : {'\n', '\r', '\t', ':'})
        strWord.Replace(ch, '*');
    const int nStar = strWord.Find('*');
    if (nStar > 0)
        strWord = strWord.Left(nStar);
    for (char ch : {'(', ')', ',', '.', '!', '"', '?'})
        strWord.Remove(ch);
    strWord.Trim();
    return strWord;
}

// The stored sentence highlight is a range worth selecting again.
bool HasSentenceHighlight(int nStart, int nEnd)
{
    return nStart >= 0 && nEnd > 0 && nEnd > nStart;
}

} // namespace

// Timer 100, 200 ms after a double click: the control has selected the word by then. The word
// it selected counts also when the following step has highlighted the next sentence since; the
// sentence highlight itself is no selection of the learner's (a double click between two words
// selects none), so it is never looked up.
void CQuillmereReaderView::LookUpSelection()
{
    CString strText = m_strDblClickWord;
    if (strText.IsEmpty()) {
        long nStart = 0, nEnd = 0;
        GetRichEditCtrl().GetSel(nStart, nEnd);
        if (nStart != m_nSelStart || nEnd != m_nSelEnd)
            strText = GetRichEditCtrl().GetSelText();
    }
    m_nDblClickChar = -1;
    m_strDblClickWord.Empty();
    strText.Trim();
    CWordLookup *pLookup = GetWordLookup();
    if (strText.IsEmpty() || !pLookup)
        return;
    theApp.m_strSilentLookup.Empty();
    const bool bWasHidden = !pLookup->IsDictPaneVisible();
    if (bWasHidden)
        pLookup->DockDictPane();
    pLookup->ShowWord(strText);
    // Once the look-up has shown the pane: a hidden pane has no size to change.
    if (bWasHidden)
        pLookup->SetDictPaneWidth(theApp.m_nScreenCx / 2);
}

void CQuillmereReaderView::NoteDoubleClickedWord()
{
    if (m_nDblClickChar < 0)
        return;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    long nStart = 0, nEnd = 0;
    ctrl.GetSel(nStart, nEnd);
    const bool bHighlight = nStart == m_nSelStart && nEnd == m_nSelEnd;
    // The press may have been on the blank just before the word the control selected.
    if (nEnd > nStart && !bHighlight && nStart - 1 <= m_nDblClickChar && m_nDblClickChar <= nEnd)
        m_strDblClickWord = ctrl.GetSelText();
}

void CQuillmereReaderView::OnClickGetWord()
{
    if (!IsSet(theApp.m_strClickGetWord)) {
        theApp.m_strClickGetWord = "true";
        SetTimer(1100, 100, nullptr);
        SetTimer(1200, 1000, nullptr);
    } else {
        // An open mini window stays until timer 700 sees the mouse away from it.
        theApp.m_strClickGetWord.Empty();
        KillTimer(1100);
        KillTimer(1200);
    }
    m_bMiniShown = 0;
}

void CQuillmereReaderView::OnUpdateClickGetWord(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsSet(theApp.m_strScriptLoaded) && theApp.m_bHasScript != 0);
    pCmdUI->SetCheck(IsSet(theApp.m_strClickGetWord));
}

// The word around a character: from the word break left of it to the next break right of it.
CString CQuillmereReaderView::GetWordAt(int nChar)
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    const int nLength = ctrl.GetTextLength();
    nChar = std::clamp(nChar, 0, nLength);
    // Searched from the next character, so that the first letter of a word belongs to that word,
    // not to the word before it.
    m_nHoverStart = int(ctrl.FindWordBreak(WB_MOVEWORDLEFT, DWORD(std::min(nChar + 1, nLength))));
    m_nHoverEnd = int(ctrl.FindWordBreak(WB_MOVEWORDRIGHT, DWORD(nChar)));
    CString strWord;
    if (m_nHoverEnd > m_nHoverStart)
        ctrl.GetTextRange(m_nHoverStart, m_nHoverEnd, strWord);
    // A range that starts at a line end: the word starts after it.
    while (!strWord.IsEmpty() && strWord[0] == '\r') {
        strWord = strWord.Mid(1);
        ++m_nHoverStart;
    }
    return strWord;
}

// Timer 1200: the mouse has rested on the text for a tick.
void CQuillmereReaderView::LookUpHoverWord()
{
    // Not while another view (the bilingual one) stands in the reading view's place.
    if (!IsSet(theApp.m_strClickGetWord) || m_nIdleTicks <= 0 || m_bMiniShown != 0
        || theApp.m_nRibbonCategory != 1 || !IsWindowVisible())
        return;
    m_nIdleTicks = 0;
    GetCursorPos(&m_ptCursor);
    GetClientRect(&m_rcWork);
    ClientToScreen(&m_rcWork);
    if (m_ptCursor.x < m_rcWork.left || m_ptCursor.x > m_rcWork.right || m_ptCursor.y < m_rcWork.top
        || m_ptCursor.y > m_rcWork.bottom)
        return;
    CPoint ptClient = m_ptCursor;
    ScreenToClient(&ptClient);
    const int nChar = GetRichEditCtrl().CharFromPos(ptClient);

    // A marked phrase that holds the character is looked up whole.
    CString strText;
    bool bInMark = false;
    const int nMarks = std::clamp(m_nMarkCount, 0, 1000);
    for (int k = 0; m_bPhraseMarks && k < nMarks && !bInMark; ++k) {
        if (m_anMarkStart[k] > nChar || nChar > m_anMarkEnd[k])
            continue;
        bInMark = true;
        if (k < m_arrMarkText.GetSize()) {
            m_nHoverStart = m_anMarkStart[k];
            m_nHoverEnd = m_anMarkEnd[k];
            strText = m_arrMarkText[k];
        } else {
            strText = GetWordAt(nChar);
        }
    }
    if (!bInMark)
        strText = GetWordAt(nChar);

    const CString strWord = CleanHoverWord(strText);
    if (strWord.IsEmpty() || strWord == m_strLastHoverWord)
        return;
    // The highlight covers the word itself, not the blanks or marks cleaned off in front of it.
    const int nAt = strText.Find(strWord);
    if (nAt > 0)
        m_nHoverStart += CharCount(strText.Left(nAt));
    m_nHoverEnd = m_nHoverStart + CharCount(strWord);
    HighlightHoverWord(m_nHoverStart, m_nHoverEnd);
    m_strLastHoverWord = strWord;
    m_strHoverWord = strWord;

    theApp.m_strSilentLookup = "true";
    CWordLookup *pLookup = GetWordLookup();
    const bool bLocal = theApp.m_strDictSource == "OnWordHome";
    if (bLocal && pLookup)
        pLookup->ShowWord(strWord);

    // Beside the cursor, turned to the left or upwards where the view's edge is too close.
    const int x = m_rcWork.right - m_ptCursor.x < kMiniWidth
                      ? m_rcWork.right - kMiniWidth - kMiniGap
                      : m_ptCursor.x + kMiniGap;
    const int y = m_rcWork.bottom - m_ptCursor.y < kMiniHeight
                      ? m_ptCursor.y - kMiniHeight - kMiniGap
                      : m_ptCursor.y + kMiniGap;
    CWnd *pMini = pLookup ? pLookup->MiniWindow() : nullptr;
    if (pMini) {
        pMini->MoveWindow(x, y, kMiniWidth, kMiniHeight, TRUE);
        pMini->ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_bMiniShown = 1;
    m_nMiniX = x;
    m_nMiniY = y;

    // Only a word the local dictionary found has a word page; anything else shows online.
    CString strTarget;
    if (bLocal && theApp.m_strWordFound == "true") {
        strTarget = theApp.m_strWordHtmlPath;
    } else {
        if (pLookup)
            strTarget = pLookup->DictionaryPageUrl(strWord);
        if (!bLocal) {
            bool bKnown = false;
            for (INT_PTR i = 0; i < theApp.m_arrWordHistory.GetSize() && !bKnown; ++i)
                bKnown = theApp.m_arrWordHistory[i] == strWord;
            if (!bKnown)
                theApp.m_nWordHistoryIndex = int(theApp.m_arrWordHistory.Add(strWord));
        }
    }
    if (CExplorer1 *pBrowser = pLookup ? pLookup->MiniBrowser() : nullptr) {
        VARIANT empty{};
        pBrowser->Navigate(strTarget, &empty, &empty, &empty, &empty);
    }
    SetTimer(700, kMiniCloseMs, nullptr);
}

// Timer 700: the mini window closes once the mouse is not over the place it was put.
void CQuillmereReaderView::CloseMiniWindowWhenLeft()
{
    CPoint pt;
    GetCursorPos(&pt);
    if (pt.x > m_nMiniX && pt.x < m_nMiniX + kMiniWidth && pt.y > m_nMiniY
        && pt.y < m_nMiniY + kMiniHeight)
        return;
    KillTimer(700);
    CWordLookup *pLookup = GetWordLookup();
    if (CWnd *pMini = pLookup ? pLookup->MiniWindow() : nullptr)
        pMini->ShowWindow(SW_HIDE);
    m_bMiniShown = 0;
    RestoreHoverWord(m_nHoverStart, m_nHoverEnd);
}

void CQuillmereReaderView::HighlightHoverWord(int nStart, int nEnd)
{
    m_cfWork = CHARFORMAT2{};
    m_cfWork.cbSize = sizeof(CHARFORMAT2);
    m_cfWork.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD;
    m_cfWork.dwEffects = CFE_BOLD; // automatic colour off
    m_cfWork.crTextColor = RGB(255, 255, 255);
    m_cfWork.crBackColor = RGB(255, 153, 18);
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(nStart, nEnd);
    m_cfSaved = CHARFORMAT2{};
    m_cfSaved.cbSize = sizeof(CHARFORMAT2);
    ctrl.GetSelectionCharFormat(m_cfSaved);
    ctrl.SetSelectionCharFormat(m_cfWork);
    // While playing, the sentence stays selected so that its highlight keeps showing.
    if (HasSentenceHighlight(m_nSelStart, m_nSelEnd) && theApp.m_strPlayerState == "OnPlay")
        ctrl.SetSel(m_nSelStart, m_nSelEnd);
}

void CQuillmereReaderView::RestoreHoverWord(int nStart, int nEnd)
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(nStart, nEnd);
    ctrl.SetSelectionCharFormat(m_cfSaved);
    if (HasSentenceHighlight(m_nSelStart, m_nSelEnd) && theApp.m_strPlayerState == "OnPlay")
        ctrl.SetSel(m_nSelStart, m_nSelEnd);
    else
        ctrl.SetSel(nStart, nStart);
}

void CQuillmereReaderView::OnTranslateSiteA()
{
    TranslateSelectionOnWeb("http://" + AfxGetServerHost(HOST_TRANSLATION_SITE) + "/#auto/zh-CN/",
                            false);
}

void CQuillmereReaderView::OnTranslateSiteB()
{
    TranslateSelectionOnWeb("http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE) + "/#auto2auto|",
                            true);
}

// The selection on a translation page in the word-detail pane; playback pauses meanwhile.
void CQuillmereReaderView::TranslateSelectionOnWeb(const CString &strAddress, bool bRefresh)
{
    theApp.m_strDictSource = "OnWordWeb";
    CString strText = GetRichEditCtrl().GetSelText();
    strText.Trim();
    CWordLookup *pLookup = GetWordLookup();
    if (strText.IsEmpty() || !pLookup)
        return;
    if (!pLookup->IsDictPaneVisible()) {
        pLookup->ShowDictPane();
        pLookup->DockDictPane();
        pLookup->SetDictPaneWidth(theApp.m_nScreenCx / 2);
    }
    pLookup->ShowDictPane();
    pLookup->NavigateDictPane(strAddress + AfxEncodeUrlText(strText));
    if (bRefresh)
        pLookup->RefreshDictPane();
    if (m_pChnTip && m_pChnTip->GetSafeHwnd())
        m_pChnTip->ShowWindow(SW_HIDE);
    CVlcPlayer *pPlayer = GetMainPlayer();
    if (pPlayer && pPlayer->GetState() == CVlcPlayer::kPlaying) {
        FrameCommand(ID_PAUSE);
        // The frame's timer 500 puts the subtitle selection and the audio track back.
        if (CWnd *pMain = AfxGetMainWnd())
            pMain->SetTimer(500, 200, nullptr);
    }
}

// Command 32808: the selection on the first translation site; playback and the caption strip
// stay as they are.
void CQuillmereReaderView::OnTranslateSelection()
{
    CString strText = GetRichEditCtrl().GetSelText();
    strText.Trim();
    CWordLookup *pLookup = GetWordLookup();
    if (strText.IsEmpty() || !pLookup)
        return;
    const CString strUrl = "http://" + AfxGetServerHost(HOST_TRANSLATION_SITE)
                           + "/?hl=zh-CN&tab=wT#en/zh-CN/" + AfxEncodeUrlText(strText);
    if (!pLookup->IsDictPaneVisible()) {
        pLookup->ShowDictPane();
        pLookup->DockDictPane();
        pLookup->SetDictPaneWidth(theApp.m_nScreenCx / 2);
    }
    pLookup->NavigateDictPane(strUrl);
}
