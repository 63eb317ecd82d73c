// The central views and the player pane: switching the active view, bringing the player forward.

#include "app/helpview.h"
#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "library/updateformview.h"
#include "playback/doublelangformview.h"
#include "playback/purewmpdialog.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "vocabulary/dictionaryformview.h"
#include "vocabulary/myhtmlview.h"
#include "vocabulary/speechformview.h"
#include "vocabulary/wordmanagementview.h"
#include "vocabulary/wordonlineview.h"

namespace {

// The views a switch can make, by view id.
struct ViewClass
{
    UINT nViewId;
    CRuntimeClass *pClass;
};
const ViewClass kCreatableViews[] = {
    {501, RUNTIME_CLASS(CQuillmereReaderView)}, {378, RUNTIME_CLASS(CWordManagementView)},
    {417, RUNTIME_CLASS(CSpeechFormView)},      {374, RUNTIME_CLASS(CDoubleLangFormView)},
    {422, RUNTIME_CLASS(CDictionaryFormView)},  {424, RUNTIME_CLASS(CUpdateFormView)},
    {503, RUNTIME_CLASS(CMyHtmlView)},          {32892, RUNTIME_CLASS(CHelpView)},
    {32912, RUNTIME_CLASS(CEscapeDutyView)},
};

// The id a view carries while it is not active: its class's id, 501 for any other class.
UINT InactiveViewId(CView *pView)
{
    for (const ViewClass &view : kCreatableViews)
        if (pView->IsKindOf(view.pClass))
            return view.nViewId;
    if (pView->IsKindOf(RUNTIME_CLASS(CWordOnlineView)))
        return 32833;
    return 501;
}

} // namespace

// Views are made once and kept: a later switch finds the window by its id. The active view
// carries the first-pane id, so callers never ask for the id of the view that is active.
void CMainFrame::SwitchView(UINT nViewId)
{
    m_pOldView = GetActiveView();
    m_pNewView = dynamic_cast<CView *>(GetDlgItem(int(nViewId)));
    if (!m_pNewView) {
        CRuntimeClass *pClass = nullptr;
        for (const ViewClass &view : kCreatableViews)
            if (view.nViewId == nViewId)
                pClass = view.pClass;
        if (!pClass)
            return;
        CCreateContext context;
        context.m_pNewViewClass = pClass;
        context.m_pCurrentDoc = m_pOldView ? m_pOldView->GetDocument() : nullptr;
        context.m_pCurrentFrame = this;
        m_pNewView = dynamic_cast<CView *>(CreateView(&context, nViewId));
        if (!m_pNewView)
            return;
        m_pNewView->OnInitialUpdate();
    }
    SetActiveView(m_pNewView, TRUE);
    m_pNewView->ShowWindow(SW_SHOW);
    if (m_pOldView) {
        m_pOldView->ShowWindow(SW_HIDE);
        m_pOldView->SetDlgCtrlID(int(InactiveViewId(m_pOldView)));
    }
    m_pNewView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    RecalcLayout(TRUE);
    // The reading view's caption strip shows only while the reading view does.
    for (CView *pView : {m_pOldView, m_pNewView})
        if (auto *pReader = DYNAMIC_DOWNCAST(CQuillmereReaderView, pView))
            pReader->ShowChnLine(theApp.m_nCurSentence);
}

// Half the screen beside a real subtitle database, the whole screen for the blank one.
void CMainFrame::OnShowPlayer()
{
    m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlayerPane.ShowPane(TRUE, FALSE, FALSE);
    DockPane(&m_wndPlayerPane);
    m_wndPlayerPane.m_dlgPlayer.ShowWindow(SW_SHOW);
    theApp.m_strPlayerShown = "true";
    const bool bRealScript =
        theApp.m_strCurScriptPath != theApp.m_strBlankScriptPath && theApp.m_bHasScript != 0;
    SetPlayerPaneWidth(bRealScript ? theApp.m_nScreenCx / 2 : theApp.m_nScreenCx);
}

// The catalogue ("qor") takes the whole screen; a local playlist half of it. The other panes go
// first, so a dictionary shown at half the screen leaves the catalogue its width.
void CMainFrame::OnPlaylist()
{
    m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlaylistPane.EnableDocking(CBRS_ALIGN_LEFT);
    m_wndPlaylistPane.ShowPane(TRUE, FALSE, FALSE);
    DockPane(&m_wndPlaylistPane);
    SetPlaylistPaneWidth(theApp.m_strSourceKind == "qor" ? theApp.m_nScreenCx
                                                         : theApp.m_nScreenCx / 2);
}

void CMainFrame::OnUpdatePlaylist(CCmdUI *)
{}

// The active help view takes the command itself; any other view gives way to it first.
void CMainFrame::OnShowHelp()
{
    SwitchView(424);
    auto *pHelp = DYNAMIC_DOWNCAST(CUpdateFormView, GetActiveView());
    if (!pHelp)
        return;
    theApp.m_strActiveViewClass = "CUpdateFormView";
    pHelp->OnShowHelp();
}

// The steps test the category's name one after another; a step that stops ends the handler.
// "配置" switches nothing.
LRESULT CMainFrame::OnChangeRibbonCategory(WPARAM, LPARAM)
{
    m_pRibbonBar = GetRibbonBar(); // the frame is the top-level one
    m_pActiveCategory = m_pRibbonBar ? m_pRibbonBar->GetActiveCategory() : nullptr;
    m_strCategoryName = m_pActiveCategory ? m_pActiveCategory->GetName() : CString();
    const CString &strName = m_strCategoryName;
    const bool bHome = strName.Find("主页") >= 0;
    const bool bPlaylist = strName.Find("播放列表") >= 0;
    const bool bVocabulary = strName.Find("词汇管理") >= 0;
    const bool bSpeaking = strName.Find("口语练习") >= 0;
    CPureWMPDialog *pVideoWnd = theApp.m_pPureWmpDlg;
    auto hideVideoWnd = [pVideoWnd] {
        if (pVideoWnd && pVideoWnd->GetSafeHwnd())
            pVideoWnd->ShowWindow(SW_HIDE);
    };
    const bool bRealScript =
        theApp.m_bHasScript != 0 && theApp.m_strCurScriptPath != theApp.m_strBlankScriptPath;

    if (DYNAMIC_DOWNCAST(CWordOnlineView, GetActiveView())) {
        theApp.PostStatusMessage("  工具栏没有被激活。请点击中间的主窗口激活。", "error", 5000);
        return 1;
    }
    if (theApp.m_strActiveViewClass == "CSpeechFormView") {
        if (auto *pSpeech = DYNAMIC_DOWNCAST(CSpeechFormView, GetActiveView()))
            pSpeech->ResetPractice();
    }
    if (theApp.m_strActiveViewClass == "CWordManagementView" && !bVocabulary) {
        if (theApp.m_bPlayerWndShown != 0)
            hideVideoWnd();
        if (pVideoWnd && pVideoWnd->m_player.GetState() == CVlcPlayer::kPlaying)
            pVideoWnd->m_player.Stop();
    }
    if (!bHome && !bPlaylist && theApp.m_strPlayerState == "OnPlay" && theApp.m_bHasScript != 0
        && theApp.m_strNetMedia.IsEmpty()) {
        OnPause();
        m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
    }

    if (bHome || bPlaylist) {
        theApp.m_nRibbonCategory = 1;
        if (bHome) {
            if (bRealScript && theApp.m_strNetMedia.IsEmpty()
                && theApp.m_strPlayerState != "OnPlay") {
                MainPlayer().Stop();
                MainPlayer().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
                OnPlay();
                KillTimer(400);
                SetTimer(400, 200, nullptr);
                MainPlayer().SetTime(libvlc_time_t(theApp.m_nSavedPlayTime));
            }
            if (theApp.GetMediaKind(theApp.m_strCurMediaPath) == 1)
                OnShowPlayer();
        }
        if (bPlaylist) {
            m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
            m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
            OnPlaylist();
        }
        if (theApp.m_strActiveViewClass == "CQuillmereReaderView")
            return 1;
        SwitchView(501);
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        if (theApp.m_bHasScript != 0) {
            if (auto *pReader = DYNAMIC_DOWNCAST(CQuillmereReaderView, GetActiveView()))
                pReader->RefreshColors();
        }
    }

    if (bVocabulary) {
        theApp.m_nRibbonCategory = 2;
        if (theApp.m_strNetMedia.GetLength() > 1 || !bRealScript)
            return 1;
        theApp.m_strDictSource = "OnWordHome";
        if (theApp.m_strActiveViewClass == "CWordManagementView")
            return 1;
        SwitchView(378);
        theApp.m_strActiveViewClass = "CWordManagementView";
        auto *pWords = DYNAMIC_DOWNCAST(CWordManagementView, GetActiveView());
        if (!pWords)
            return 1;
        pWords->RefreshColors();
        if (pWords->m_strListScript != theApp.m_strCurScriptPath)
            theApp.m_strWordListKey.Empty();
        if (theApp.m_strWordListKey.IsEmpty()) {
            pWords->m_arrListWords.RemoveAll();
            theApp.m_strWordListKey = "true";
            pWords->m_strListScript = theApp.m_strCurScriptPath;
            pWords->m_bAutoPlay = theApp.m_strAutoPlayExample.GetLength() > 1 ? 1 : 0;
            pWords->m_nCurExample = 0;
            pWords->OnCurrentUnitWord();
            pWords->m_strListText.Empty();
        }
        if (theApp.m_bPlayerWndShown != 0 && pVideoWnd && pVideoWnd->GetSafeHwnd())
            pVideoWnd->ShowWindow(SW_SHOWNORMAL);
        m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
        m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
        m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
    } else {
        hideVideoWnd();
        theApp.m_bPlayerWndShown = 0;
    }

    if (bSpeaking) {
        theApp.m_nRibbonCategory = 3;
        if (theApp.m_strNetMedia.GetLength() > 1 || !bRealScript
            || theApp.m_strScriptLoaded.IsEmpty()
            || theApp.m_strActiveViewClass == "CSpeechFormView")
            return 1;
        SwitchView(417);
        theApp.m_strActiveViewClass = "CSpeechFormView";
        auto *pSpeech = DYNAMIC_DOWNCAST(CSpeechFormView, GetActiveView());
        if (!pSpeech)
            return 1;
        pSpeech->RefreshColors();
        // Without a microphone nothing is built, so an entry with one builds the sentences.
        if (pSpeech->CheckMicrophone() == 0) {
            theApp.m_strSpeechEnabled.Empty();
            pSpeech->ShowNoMicrophone();
            theApp.m_strSpeechPrepared.Empty();
            return 1;
        }
        theApp.m_strSpeechEnabled = "true";
        if (theApp.m_strSpeechPrepared.IsEmpty()) {
            theApp.m_strSpeechMode.Empty();
            pSpeech->ResetLayout();
            pSpeech->m_bRecording = FALSE;
            pSpeech->BuildSentences();
            pSpeech->DeleteTempWaveFiles();
            theApp.m_strSpeechPrepared = "true";
        }
        m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
        m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
        m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    }
    return 1;
}
