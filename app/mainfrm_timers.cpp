// The frame's timers: each block tests its own id, so one block runs per call.

#include "app/downloaderstatus.h"
#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/core/linkfreefolder.h"
#include "platform/core/wholefileleftovers.h"
#include "resources/resource.h"

namespace {

constexpr int kVlcEnded = 6;
constexpr int kVlcError = 7;
// Ticks of timer 2300 spent waiting for a blank subtitle database that does not exist.
constexpr int kBlankScriptWaitTicks = 10;
constexpr int kSearchIdleTicks = 10;

// Hands the pending status message (two or more bytes) to the caption bar and empties it; a
// one-byte text stays pending.
void ShowPendingStatus(CMainFrame &frame)
{
    CString strText;
    int nKind = 0;
    int nSeconds = 0;
    if (theApp.TakeStatusMessage(strText, nKind, nSeconds))
        frame.ShowCaptionMessage(nKind, strText, nSeconds);
}

bool IsRealScript()
{
    return theApp.m_bHasScript != 0 && theApp.m_strCurScriptPath != theApp.m_strBlankScriptPath;
}

// A whole-file write cut short (the program killed or crashed before its Commit) leaves a hidden
// temporary file beside its target. Those of ended processes go, in every folder the program
// writes whole files into: the data folders, the talk folders (subtitle exports), the export
// folder, and the program folder itself (the vocabulary export's first choice).
void RemoveWholeFileLeftovers()
{
    for (const CString &strFolder :
         {theApp.m_strAppDir + "AppData", theApp.m_strPlaylistDir, theApp.m_strTxtLrcDir})
        AfxRemoveWholeFileLeftovers(strFolder, TRUE);
    AfxRemoveWholeFileLeftovers(theApp.m_strAppDir, FALSE);
}

} // namespace

CString CMainFrame::FormatPlayTime(LONGLONG nMilliseconds)
{
    const LONGLONG nMinutes = nMilliseconds / 60000;
    const LONGLONG nSeconds = nMilliseconds / 1000 - nMinutes * 60;
    CString strText;
    strText.Format("%s%lld:%s%lld", nMinutes < 10 ? "0" : "", nMinutes, nSeconds < 10 ? "0" : "",
                   nSeconds);
    return strText;
}

void CMainFrame::SetStatusPaneText(UINT nPaneId, const CString &strText)
{
    m_pStatusPane = m_wndStatusBar.FindElement(nPaneId);
    if (m_pStatusPane) {
        m_pStatusPane->SetText(strText);
        m_pStatusPane->Redraw();
    }
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Write the generated subtitle files of the new talk, apply them shortly after, and put
    // the subtitle offset back to 0.
    if (nIDEvent == 200) {
        KillTimer(200);
        theApp.WriteAssFiles(theApp.m_strCurScriptPath);
        SetTimer(500, 500, nullptr);
        SetSubtitleOffset(0);
    }

    // Play progress: time texts, slider, sentence counter and the step to the next file.
    if (nIDEvent == 300)
        ShowPlayProgress();

    if (nIDEvent == 400) {
        KillTimer(400);
        SetTimer(500, 1000, nullptr);
    }

    // Re-apply the generated subtitle file of the chosen kind and the audio track.
    if (nIDEvent == 500) {
        KillTimer(500);
        if (IsRealScript() && PathFileExists(theApp.m_strCurScriptPath)) {
            CPlayerDlg &player = m_wndPlayerPane.m_dlgPlayer;
            switch (theApp.m_nSubtitleState) {
            case SUBTITLE_STATE_ASS_ENG:
                player.OnSubtitleEng();
                break;
            case SUBTITLE_STATE_ASS_CHN:
                player.OnSubtitleChn();
                break;
            default:
                player.OnSubtitleBoth();
                break;
            }
        }
        MainPlayer().SetAudioTrack(theApp.m_nAudioTrack);
    }

    // Wait for the opened file to play; a player that reports an error or the end ends the
    // wait too, so a file that cannot play does not keep later requests out. A file still
    // arriving may only lack its end: the wait goes on until it is complete and opened again.
    if (nIDEvent == 600) {
        const int nState = MainPlayer().GetState();
        if ((nState == kVlcError || nState == kVlcEnded) && m_bNetFileArriving)
            return;
        if (nState == kVlcError || nState == kVlcEnded) {
            KillTimer(600);
            theApp.m_strPlaybackStarted = "true";
            theApp.m_strPlayerState = "OnStop";
            if (m_bAwaitingNetStart) {
                m_bAwaitingNetStart = FALSE;
                SetPlayerStateText("停止");
            }
            theApp.PostStatusMessageKind(1, "媒体文件无法播放！", 5);
        } else if (MainPlayer().GetTime() > 100) {
            KillTimer(600);
            MainPlayer().SetVolume(theApp.m_nVolume);
            MainPlayer().SetSubtitle(-1);
            theApp.m_strPlaybackStarted = "true";
            theApp.m_strPlayerState = "OnPlay";
            SetPlayerStateText("播放中");
            if (theApp.GetMediaKind(theApp.m_strCurMediaPath) == 1)
                OnShowPlayer();
            SetTimer(300, 1000, nullptr);
        }
    }

    if (nIDEvent == 700)
        PollSearchBox();

    if (nIDEvent == 900)
        RunStartupChores();

    // One-second poll: the downloader exchange, the command mailboxes, the pending message and
    // the window's z-order.
    if (nIDEvent == 1300) {
        ReadDownloaderCommand();
        PollCommandMailboxes();
        ReadDownloaderStatus();
        ShowPendingStatus(*this);
        const bool bOnTop = theApp.m_bFullscreen != 0 || theApp.m_bMiniStyle != 0;
        if (bOnTop && theApp.m_bTopMost == 0) {
            SetWindowPos(reinterpret_cast<const CWnd *>(HWND_TOPMOST), 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE);
            theApp.m_bTopMost = 1;
        } else if (!bOnTop && theApp.m_bTopMost == 1) {
            SetWindowPos(reinterpret_cast<const CWnd *>(HWND_NOTOPMOST), 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE);
            theApp.m_bTopMost = 0;
        }
        if (theApp.m_bMiniStyle != 0 && !m_wndPlayerPane.IsVisible())
            m_wndPlayerPane.ShowPane(TRUE, FALSE, FALSE);
        WatchDownloadStall();
        WriteDownloaderCommand();
    }

    // Timers 1400 to 1700: playing a file while it downloads.
    OnBufferingTimer(nIDEvent);

    if (nIDEvent == 1800)
        RunUpdateCheckTimer();

    // The go-to-line delay: nothing reads the time it kept.
    if (nIDEvent == 2000)
        KillTimer(2000);

    if (nIDEvent == TIMER_OPEN_SCRIPT_MEDIA)
        OpenPendingMedia();

    // Caption-bar countdown: the bar hides on the first tick after the seconds have run out.
    if (nIDEvent == 2400) {
        if (theApp.m_nCaptionCountdown > 0)
            --theApp.m_nCaptionCountdown;
        else if (m_wndCaptionBar.IsVisible())
            m_wndCaptionBar.ShowPane(FALSE, FALSE, FALSE);
    }

    if (nIDEvent == 2500)
        KillTimer(2500);

    // The new downloader copy replaces the program in one step; on failure it stays where it
    // is and the next start tries again.
    if (nIDEvent == 3200) {
        KillTimer(3200);
        if (PathFileExists(m_strNewDownloaderExePath))
            MoveFileEx(m_strNewDownloaderExePath, theApp.m_strDownloaderExePath,
                       MOVEFILE_REPLACE_EXISTING);
    }

    if (nIDEvent == TIMER_NET_SUBTITLE_SINGLE_STORE || nIDEvent == TIMER_NET_SUBTITLE_STEP
        || nIDEvent == TIMER_NET_SUBTITLE_STORE)
        OnNetSubtitleTimer(nIDEvent);

    if (nIDEvent == 3500) {
        KillTimer(3500);
        OnShowPlayer();
    }

    // Pending status message.
    if (nIDEvent == 5000) {
        ShowPendingStatus(*this);
    }

    // A new subtitle offset: write a new set and hand the chosen file to the player.
    if (nIDEvent == 6000) {
        KillTimer(6000);
        theApp.WriteAssFiles(theApp.m_strCurScriptPath);
        if (theApp.m_strCurScriptPath != theApp.m_strBlankScriptPath
            && PathFileExists(theApp.m_strCurScriptPath)) {
            MainPlayer().SetSubtitleFile(
                theApp.FilePathToUtf8(theApp.GeneratedAssPath(theApp.m_nSubtitleState)));
        }
    }
}

void CMainFrame::ShowPlayProgress()
{
    if (theApp.m_strCurMediaPath.IsEmpty()) {
        theApp.m_strPlayTimeText = "000:00/000:00";
        SetStatusPaneText(ID_STATUSBAR_PROGRESS_PANE, theApp.m_strPlayTimeText);
        return;
    }
    theApp.m_nMediaLength = MainPlayer().GetLength();
    if (theApp.m_nMediaLength <= 0)
        theApp.m_nMediaLength = 999;
    WatchDownloadPosition();
    if (theApp.m_strPlayerState != "OnPlay")
        return;
    // The counter follows the talk's sentences from the first tick they are current, whether
    // or not the player has started yet.
    ShowSentenceCounter();
    // A file opened while it arrives may give the player nothing yet (its index at its end):
    // no play time is shown until it gives a length or a time.
    if (m_bAwaitingNetStart) {
        if (!PlayerHasStarted()) {
            SetPlayerStateText("缓冲");
            return;
        }
        m_bAwaitingNetStart = FALSE;
        SetPlayerStateText("播放中");
    }
    const LONGLONG nTime = MainPlayer().GetTime();
    const LONGLONG nLength = theApp.m_nMediaLength;
    if (nTime > 0 && nTime < 2000)
        MainPlayer().SetVolume(theApp.m_nVolume);
    if (nLength > 1000 && nLength - nTime < 2000 && nTime > 2000)
        PlayNext();

    const int nPos = int(nTime * 10000 / nLength);
    if (m_pProgressSlider) {
        m_pProgressSlider->SetPos(nPos);
        m_pProgressSlider->Redraw();
    }
    theApp.m_nSeekPos = nPos;
    theApp.m_nSavedPlayTime = int(nTime);

    theApp.m_strMediaLengthText = FormatPlayTime(nLength);
    const CString strTime = nTime >= 1000 ? FormatPlayTime(nTime) : CString("00:00");
    theApp.m_strPlayTimeText = strTime + "/" + theApp.m_strMediaLengthText;
    SetStatusPaneText(ID_STATUSBAR_PROGRESS_PANE, theApp.m_strPlayTimeText);
}

void CMainFrame::ShowSentenceCounter()
{
    // While no talk's subtitles are current (a new talk is on its way) the sentences loaded
    // belong to the talk before: the counter shows none.
    CString strCounter = theApp.m_strCurScriptPath.IsEmpty() ? kNoSentenceCounter : "第0句/共0句";
    if (theApp.m_nLineCount > 0 && !theApp.m_strCurScriptPath.IsEmpty())
        strCounter.Format("第%d句/共%d句", theApp.m_nCurSentence + 1, theApp.m_nLineCount);
    SetStatusPaneText(ID_SENTENCE_PANE, strCounter);
}

// Timer 700: a new search text of three or more bytes filters the playlist; ten ticks without
// one close the search box.
void CMainFrame::PollSearchBox()
{
    CString strText;
    m_dlgSearch.m_editSearch.GetWindowText(strText);
    strText.Trim();
    m_strSearchText = strText;
    if (strText != m_strLastSearchText && strText.GetLength() >= 3) {
        m_strLastSearchText = strText;
        theApp.m_strPlaylistSearch = strText;
        m_wndPlaylistPane.LoadPlaylist(theApp.m_strPlaylistCategory, theApp.m_strPlaylistSortKey);
        m_wndPlaylistPane.SetWindowText(theApp.m_strPlaylistCountText);
        m_nSearchIdleTicks = 0;
        return;
    }
    if (++m_nSearchIdleTicks >= kSearchIdleTicks) {
        m_nSearchIdleTicks = 0;
        KillTimer(700);
        m_dlgSearch.m_editSearch.SetWindowText("");
        m_dlgSearch.ShowWindow(SW_HIDE);
    }
}

// Timer 900: once the window is up.
void CMainFrame::RunStartupChores()
{
    KillTimer(900);
    m_pReaderView = GetActiveView();
    ShowPane(&m_wndPlaylistPane, TRUE, FALSE, FALSE);
    DockPane(&m_wndPlaylistPane);
    SetPlaylistPaneWidth(theApp.m_nScreenCx);
    m_wndPlaylistPane.DeleteSrtFiles(theApp.m_strPlaylistDir);
    RemoveWholeFileLeftovers();

    theApp.m_strStartupDone = "true";
    if (m_pVolumeSlider) {
        m_pVolumeSlider->SetPos(theApp.m_nVolume);
        m_pVolumeSlider->Redraw();
    }
    if (PathFileExists(m_strFirstStartMarkerPath)) {
        CreateDesktopShortcut();
        theApp.PostStatusMessageKind(
            3,
            "友情提醒:第一次播放时，由于要配置播放环境，视频会卡住1-2分钟，"
            "请耐心等待......",
            10);
        DeleteFile(m_strFirstStartMarkerPath);
    }
    if (PathFileExists(m_strNewDownloaderExePath)) {
        if (theApp.IsProcessRunning(theApp.m_strDownloaderExePath))
            theApp.KillProcessByName(theApp.m_strDownloaderExePath);
        SetTimer(3200, 6000, nullptr);
    }

    theApp.m_strServerIp = ResolveServerAddress();
    if (theApp.m_strServerIp.Find('.') < 0)
        theApp.m_strServerIp.Empty();
    theApp.m_strLocalUpdateSize.Empty();
    if (PathFileExists(theApp.m_strUpdateDataPath))
        theApp.m_strLocalUpdateSize.Format("%lld", theApp.GetFileSize(theApp.m_strUpdateDataPath));
    m_dlgUpdate.StartUpdateCheck("", "");

    for (const CString &strPath : {theApp.m_strDl2PlayerCmdPath, theApp.m_strPlayer2DlCmdPath,
                                   theApp.m_strPlayer2DlCopyPath, theApp.m_strDl2PlayerCopyPath})
        CLinkFreeFolder::RemoveFile(strPath,
                                    kExchangeFolderLevels); // a link itself, if one is there
}

// Timer 2300: once the chosen subtitle database exists, open it in the reading view and play
// the pending media file.
void CMainFrame::OpenPendingMedia()
{
    if (!PathFileExists(theApp.m_strCurScriptPath)) {
        // A real database may still be on its way; the blank one does not come later.
        if (theApp.m_strCurScriptPath == theApp.m_strBlankScriptPath
            && ++m_nScriptWaitTicks >= kBlankScriptWaitTicks) {
            KillTimer(TIMER_OPEN_SCRIPT_MEDIA);
            m_nScriptWaitTicks = 0;
            theApp.PostStatusMessageKind(1, "字幕文件不存在！", 5);
        }
        return;
    }
    KillTimer(TIMER_OPEN_SCRIPT_MEDIA);
    m_nScriptWaitTicks = 0;
    OpenScriptInReader();

    theApp.m_strPlaybackStarted.Empty();
    theApp.m_strCurMediaPath = theApp.m_strPendingMediaPath;
    theApp.m_strCurMediaName =
        theApp.m_strCurMediaPath.Mid(theApp.m_strCurMediaPath.ReverseFind('\\') + 1);
    if (CView *pView = GetActiveView()) {
        if (CDocument *pDoc = pView->GetDocument())
            pDoc->SetTitle(theApp.m_strCurMediaName);
    }
    m_wndPlayerPane.m_dlgPlayer.OpenMediaFile(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    OnPlay();
    if (m_bAwaitingNetStart)
        SetPlayerStateText("缓冲");

    // A name or path holding "*" is refused by the table (with a warning): no history row.
    theApp.KeyValuePut(theApp.m_strPlayHistoryTable, theApp.m_strCurMediaName,
                       theApp.m_strCurMediaPath, "", "", "", "");

    if (IsRealScript()) {
        SetTimer(600, 200, nullptr);
        SetTimer(200, 1000, nullptr);
    } else if (theApp.GetMediaKind(theApp.m_strCurMediaPath) == 1) {
        OnShowPlayer();
    }
}
