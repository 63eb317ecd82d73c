// Play, pause, stop and reset of the main player, the two ways a talk is opened into the reading
// view, the dictionary-source commands, and the update handlers that enable them.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "library/talkcatalogue.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "vocabulary/wordonlineview.h"

namespace {

constexpr UINT_PTR kProgressTimer = 300;      // play progress, every second while playing
constexpr UINT_PTR kReapplyTracksTimer = 400; // one-shot: re-apply subtitle and audio tracks
constexpr UINT_PTR kPlaybackStartTimer = 600; // waits until the opened media really plays
constexpr UINT_PTR kDownloadBufferTimers[] = {1400, 1500};
constexpr int kScrollToTopLines = -3000;

// "true" or another text of two or more bytes counts as set.
bool IsSet(const CString &str)
{
    return str.GetLength() > 1;
}

// Play, pause and stop wait for the opened media to really start and stay off while
// click-to-read drives the player.
bool PlayerCommandsAllowed()
{
    return theApp.m_strClickMode.IsEmpty() && theApp.m_strPlaybackStarted == "true";
}

} // namespace

CVlcPlayer &CMainFrame::MainPlayer()
{
    return m_wndPlayerPane.m_dlgPlayer.m_player;
}

void CMainFrame::SetPlayerStateText(const char *pszText)
{
    if (CMFCRibbonBaseElement *pPane = m_wndStatusBar.FindElement(ID_STATUSBAR_PLAYSTATE)) {
        pPane->SetText(pszText);
        pPane->Redraw();
    }
    theApp.m_strPlayStatusText = pszText;
    m_bDownloadTextShown = FALSE;
}

void CMainFrame::EndDownloadText()
{
    if (!m_bDownloadTextShown)
        return;
    const CString strState = theApp.m_strPlayStatusText;
    SetPlayerStateText(strState.IsEmpty() ? "未载入文件" : strState.GetString());
}

void CMainFrame::OnPlay()
{
    KillTimer(kProgressTimer);
    SetTimer(kProgressTimer, 1000, nullptr);
    MainPlayer().Play();
    theApp.m_strPlayerState = "OnPlay";
    SetPlayerStateText("播放中");
}

// libvlc's pause toggles: called on a player that is not playing (paused directly by the
// reading view, or still opening) it would resume or do nothing, so only a playing player is
// paused. The saved time and the texts follow the command either way.
void CMainFrame::OnPause()
{
    theApp.m_nSavedPlayTime = int(MainPlayer().GetTime());
    if (MainPlayer().GetState() == CVlcPlayer::kPlaying)
        MainPlayer().Pause();
    theApp.m_strPlayerState = "OnPause";
    SetPlayerStateText("暂停");
}

void CMainFrame::OnStop()
{
    KillTimer(kProgressTimer);
    theApp.m_strPlayerState = "OnStop";
    MainPlayer().Stop();
    SetPlayerStateText("停止");
    if (m_pProgressSlider) {
        m_pProgressSlider->SetPos(0);
        m_pProgressSlider->Redraw();
    }
    if (CMFCRibbonBaseElement *pTime = m_wndStatusBar.FindElement(ID_STATUSBAR_PROGRESS_PANE)) {
        pTime->SetText("00:00/00:00");
        pTime->Redraw();
    }
}

void CMainFrame::PlayFromSavedTime()
{
    // The layer's path conversion also turns the program's backslashes into the system's.
    MainPlayer().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    MainPlayer().Play();
    MainPlayer().SetTime(libvlc_time_t(theApp.m_nSavedPlayTime));
    theApp.m_strPlayerState = "OnPlay";
    SetPlayerStateText(m_bAwaitingNetStart && !PlayerHasStarted() ? "缓冲" : "播放中");
    KillTimer(kReapplyTracksTimer);
    SetTimer(kReapplyTracksTimer, 200, nullptr);
}

void CMainFrame::OnResetPlayer()
{
    MainPlayer().Stop();
    for (UINT_PTR nTimer : kDownloadBufferTimers)
        KillTimer(nTimer);
    if (theApp.m_bDownloaderRestartAllowed != 0)
        QueueDownloaderCommand("RestartDorvSoftDownloader: ");
    PlayFromSavedTime();
}

// Nothing calls it: plays the current media from the start of the current sentence.
void CMainFrame::PlayFromCurrentSentence()
{
    if (!PathFileExists(theApp.m_strCurMediaPath))
        return;
    MainPlayer().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    // libvlc takes a time only once the media is playing.
    MainPlayer().Play();
    const int nSentence = theApp.m_nCurSentence;
    if (nSentence >= 0 && nSentence < MAX_SENTENCE_COUNT && nSentence < theApp.m_nLineCount)
        MainPlayer().SetTime(theApp.m_SentenceTable[nSentence].starttime);
    theApp.m_strPlayerState = "OnPlay";
    SetPlayerStateText("播放中");
}

CQuillmereReaderView *CMainFrame::ActiveReaderView() const
{
    return dynamic_cast<CQuillmereReaderView *>(GetActiveView());
}

// Timer 2300, once the subtitle database chosen for a new talk exists.
void CMainFrame::OpenScriptInReader()
{
    m_strScriptPath = theApp.m_strCurScriptPath;
    if (!ActiveReaderView()) {
        SwitchView(501);
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        if (m_pRibbonBar)
            m_pRibbonBar->SetActiveCategory(m_pRibbonBar->GetCategory(2), FALSE);
    }
    CQuillmereReaderView *pView = ActiveReaderView();
    if (!pView)
        return;
    pView->ApplyTextFormat();
    pView->LoadSubtitleForMedia();
    if (theApp.m_strChnTipCreated.IsEmpty()) {
        pView->CreateChnTipWindow();
        theApp.m_strChnTipCreated = "true";
        if (pView->m_pChnTip)
            pView->m_pChnTip->ApplyTextFormat();
    }
    theApp.m_strDocLoaded = "true";
    pView->StartSentenceTracking(m_strScriptPath);
    CRichEditCtrl &edit = pView->GetRichEditCtrl();
    edit.SetReadOnly(TRUE);
    edit.LineScroll(kScrollToTopLines);
    theApp.m_nLineHeight = pView->GetLineHeight();
}

LRESULT CMainFrame::OnOpenLocalMediaRequest(WPARAM, LPARAM lParam)
{
    if (lParam)
        OpenLocalMedia(reinterpret_cast<LPCTSTR>(lParam));
    return 1;
}

// A talk chosen in the vocabulary view: its media and subtitle database replace the current
// ones, unless a talk opened before has not started playing yet.
void CMainFrame::OpenLocalMedia(CString strMediaPath)
{
    const CString strName = strMediaPath.Mid(strMediaPath.ReverseFind('\\') + 1);
    if (DYNAMIC_DOWNCAST(CWordOnlineView, GetActiveView()))
        return;
    if (theApp.m_strPlaybackStarted.IsEmpty() && theApp.m_nLineCount > 1)
        return;
    if (m_findFile.FindFile(strMediaPath)) {
        m_findFile.Close();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strCurMediaPath = strMediaPath;
        theApp.m_strCurMediaName = strName;

        const CString strScriptPath = SubtitleScriptPathOf(strMediaPath);
        if (!PathFileExists(strScriptPath)) {
            theApp.PostStatusMessage("  没有相匹配的字幕文件！", "error", 5000);
            ShellExecute(nullptr, "open", strMediaPath, nullptr, nullptr, SW_SHOWNORMAL);
            return;
        }
        theApp.m_strCurScriptPath = strScriptPath;

        // The reading view is shown only when another view is active: asking for the active
        // view's id would make a second reading view.
        if (!ActiveReaderView())
            SwitchView(501);
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        if (CDocument *pDoc = GetActiveDocument())
            pDoc->SetTitle(theApp.m_strCurMediaName);

        MainPlayer().OpenMedia(theApp.FilePathToUtf8(strMediaPath));
        MainPlayer().Play();
        SetTimer(kPlaybackStartTimer, 200, nullptr);

        m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
        m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
        if (m_pRibbonBar)
            m_pRibbonBar->SetActiveCategory(m_pRibbonBar->GetCategory(2), TRUE);

        if (CQuillmereReaderView *pView = ActiveReaderView()) {
            pView->LoadSubtitleForMedia();
            theApp.m_strDocLoaded = "true";
            pView->StartSentenceTracking(m_strScriptPath);
            pView->ApplyTextFormat();
            CRichEditCtrl &edit = pView->GetRichEditCtrl();
            edit.LineScroll(kScrollToTopLines);
            edit.SetSel(0, 0);
            theApp.m_nLineHeight = pView->GetLineHeight();
        }
    }
    // With a missing file nothing else changed: this resumes what the player already holds.
    MainPlayer().Play();
    if (theApp.GetMediaKind(theApp.m_strCurMediaPath) == 1)
        OnShowPlayer();
}

void CMainFrame::OnUseWebDict()
{
    theApp.m_strDictSource = "OnWordWeb";
    m_wndWordPane.m_comboWord.EnableWindow(FALSE);
}

void CMainFrame::OnUseLocalDict()
{
    theApp.m_strDictSource = "OnWordHome";
    m_wndWordPane.m_comboWord.EnableWindow(TRUE);
}

// ---- enable rules --------------------------------------------------------------------------

void CMainFrame::OnUpdatePlay(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsSet(theApp.m_strPlayerState) && theApp.m_strPlayerState != "OnPlay"
                   && PlayerCommandsAllowed());
}

void CMainFrame::OnUpdatePauseOrStop(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_strPlayerState == "OnPlay" && PlayerCommandsAllowed());
}

void CMainFrame::OnUpdateResetPlayer(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_strCurMediaPath.GetLength() > 1);
}

void CMainFrame::OnUpdateUseWebDict(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(theApp.m_strDictSource == "OnWordWeb");
}

void CMainFrame::OnUpdateUseLocalDict(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(theApp.m_strDictSource == "OnWordHome");
}

void CMainFrame::OnUpdateSaveFile(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CMainFrame::OnUpdateVolume(CCmdUI *)
{
    // Having a handler keeps the volume slider enabled; its state is left as it is.
}
