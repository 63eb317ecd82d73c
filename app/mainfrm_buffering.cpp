// Playing a file while the downloader still fetches it: timer 1400 waits until a fiftieth of
// the file has arrived and hands it to the play-net-file mailbox; while it plays, timers 300
// and 1300 pause it with a buffering display when the play time runs ahead of the data or
// stops moving, and timer 1500 resumes once a margin beyond the stall point has arrived. A
// lagging download is restarted at most once per 60 s (1400) or 120 s (1500).

#include <algorithm>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/vlcplayer.h"

namespace {

constexpr UINT_PTR kStartBufferTimer = 1400;
constexpr UINT_PTR kResumeBufferTimer = 1500;
constexpr UINT_PTR kRestartLimitTimer = 1600;
constexpr UINT_PTR kSecondCleanupTimer = 1700;
constexpr UINT kStartRestartPauseMs = 60000;
constexpr UINT kResumeRestartPauseMs = 120000;
constexpr UINT kSecondCleanupDelayMs = 2000;

constexpr int kKindVideo = 1, kKindAudio = 2;
// The start buffer is this share of the file.
constexpr ULONGLONG kStartBufferDivisor = 50;
// Beyond the play position, a sixtieth of the file (or 20 MiB for very short media) must be
// ready.
constexpr ULONGLONG kMarginDivisor = 60;
constexpr LONGLONG kShortMediaMarginBytes = 20971520;
constexpr LONGLONG kShortMediaMs = 10000;
// Download percentage from which a start buffer that is still not full asks for a restart.
constexpr int kRestartFromPercent = 5;
// The stall watch: ticks in a row with less progress than this begin buffering.
constexpr ULONGLONG kStallProgressMs = 100;
constexpr int kStallTicks = 10;
// Moving the mouse in full screen makes the player window show its controls.
constexpr int kCursorNudgePx = 30;

// A download that failed for good is told as an error message for 10 seconds.
constexpr int kKindError = 1;
constexpr int kFailureMessageSeconds = 10;

const char kNetPlayRequest[] = "DorvEnglishPlayNetFile:";
const char kRestartCommand[] = "RestartDorvSoftDownloader: ";
const char kDeleteTaskCommand[] = "Delete0N1DownloaderTask: ";

// ready × 100 / need, truncating, at most 100; need is above 0. Below need, ready × 100 fits:
// need is at most a fiftieth of the largest size.
int PercentOf(ULONGLONG nReadyBytes, ULONGLONG nNeedBytes)
{
    if (nReadyBytes >= nNeedBytes)
        return 100;
    return int(nReadyBytes * 100 / nNeedBytes);
}

} // namespace

void CMainFrame::SetBufferingState()
{
    theApp.m_strPlayerState = "OnBuffering";
    // Pause toggles: only a playing player is paused.
    if (MainPlayer().GetState() == CVlcPlayer::kPlaying)
        MainPlayer().Pause();
    SetPlayerStateText("正在缓冲...");
}

LONGLONG CMainFrame::GetBufferMarginBytes() const
{
    if (theApp.m_nMediaLength <= kShortMediaMs)
        return kShortMediaMarginBytes;
    return LONGLONG(ULONGLONG(theApp.m_nDlFileSize) / kMarginDivisor);
}

BOOL CMainFrame::IsTimeDownloaded(LONGLONG nTimeMs)
{
    if (MainPlayer().GetTime() < 3000)
        return TRUE;
    if (MainPlayer().GetLength() < 1000)
        return TRUE;
    if (theApp.m_strDlPercent == "100")
        return TRUE;
    const LONGLONG nLength = theApp.m_nMediaLength;
    if (nLength > 1000 && nTimeMs + 15000 > nLength)
        return TRUE;
    // Without a length the time cannot be mapped to a byte position.
    if (nLength <= 0)
        return TRUE;
    // The play position in proportion to the file, plus the margin; computed in 128 bits so a
    // large file or time cannot wrap.
    __extension__ using Wide = unsigned __int128;
    const Wide nNeedBytes =
        Wide(ULONGLONG(theApp.m_nDlFileSize)) * ULONGLONG(nTimeMs) / ULONGLONG(nLength)
        + ULONGLONG(GetBufferMarginBytes());
    return Wide(ULONGLONG(m_nDlReadyBytes)) >= nNeedBytes;
}

void CMainFrame::ResumeAfterBuffering()
{
    PlayFromSavedTime();
}

void CMainFrame::BeginBuffering()
{
    SetBufferingState();
    if (MainPlayer().IsFullscreen() && theApp.m_bControlsShown == 0) {
        POINT pt{};
        if (GetCursorPos(&pt))
            SetCursorPos(pt.x, pt.y + kCursorNudgePx);
    }
    SetTimer(kResumeBufferTimer, 1000, nullptr);
    m_nDlReadyAtStall = m_nDlReadyBytes;
}

void CMainFrame::WatchDownloadPosition()
{
    if (theApp.m_strNetMedia.IsEmpty())
        return;
    if (!IsTimeDownloaded(MainPlayer().GetTime()) && theApp.m_strPlayerState == "OnPlay")
        BeginBuffering();
}

void CMainFrame::WatchDownloadStall()
{
    if (theApp.m_strNetMedia.GetLength() <= 1 || theApp.m_strPlayerState != "OnPlay") {
        m_nStallCount = 0;
        return;
    }
    const LONGLONG nTime = MainPlayer().GetTime();
    // Unsigned: a jump backwards counts as progress.
    if (ULONGLONG(nTime - m_nLastPlayTime) < kStallProgressMs)
        ++m_nStallCount;
    else
        m_nStallCount = 0;
    if (m_nStallCount >= kStallTicks) {
        BeginBuffering();
        m_nStallCount = 0;
    }
    m_nLastPlayTime = nTime;
}

// The download being watched is the one whose start buffer is still awaited (the request
// stopped every other download first) or the one playing.
void CMainFrame::OnDownloadFailed()
{
    if (m_strDlTaskText == m_strLastFailedTask)
        return;
    m_strLastFailedTask = m_strDlTaskText;
    CString strPath = m_strStatusMediaPath;
    strPath.Trim();
    const CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    theApp.PostStatusMessageKind(kKindError, "下载失败：" + strName, kFailureMessageSeconds);
    EndDownloadText();
    // The request failed before its first status stopped the talk playing: that talk goes on,
    // and its sentences are current again.
    if (!m_bDlTaskStarted && theApp.m_strCurScriptPath.IsEmpty()
        && !m_strScriptBeforeRequest.IsEmpty()
        && theApp.m_strCurMediaPath == m_strMediaBeforeRequest) {
        theApp.m_strCurScriptPath = m_strScriptBeforeRequest;
        m_strScriptBeforeRequest.Empty();
        ShowSentenceCounter();
    }

    if (theApp.m_strNetMedia.IsEmpty() || (m_bDlTaskStarted && strPath != theApp.m_strCurMediaPath))
        return;
    KillTimer(kStartBufferTimer);
    KillTimer(kResumeBufferTimer);
    theApp.m_strNetMedia.Empty();
    // A player waiting for data that will not come, or for a file it could never start; the
    // wait for it to start ends, so later requests are not kept out.
    if (m_bAwaitingNetStart && !PlayerHasStarted()) {
        KillTimer(600);
        theApp.m_strPlaybackStarted = "true";
        OnStop();
    } else if (theApp.m_strPlayerState == "OnBuffering") {
        OnStop();
    }
    m_bAwaitingNetStart = FALSE;
    m_bNetFileArriving = FALSE;
}

BOOL CMainFrame::PlayerHasStarted()
{
    return MainPlayer().GetLength() > 0 || MainPlayer().GetTime() > 0 ? TRUE : FALSE;
}

// libvlc cannot start a file whose index lies at its end before the whole file is there: once
// it is, the file is opened again and played from the start.
void CMainFrame::OnDownloadDone()
{
    EndDownloadText();
    CString strPath = m_strStatusMediaPath;
    strPath.Trim();
    if (strPath == theApp.m_strCurMediaPath)
        m_bNetFileArriving = FALSE;
    const bool bPlaying =
        theApp.m_strPlayerState == "OnPlay" || theApp.m_strPlayerState == "OnBuffering";
    // A completion is reported by several statuses: the file is opened again once, however
    // long the player then takes to start.
    if (!m_bAwaitingNetStart || !bPlaying || strPath != theApp.m_strCurMediaPath
        || PlayerHasStarted() || m_strDlTaskText == m_strLastReopenedTask)
        return;
    m_strLastReopenedTask = m_strDlTaskText;
    KillTimer(kResumeBufferTimer);
    theApp.m_strNetMedia.Empty();
    theApp.m_nSavedPlayTime = 0;
    PlayFromSavedTime();
}

void CMainFrame::OnBufferingTimer(UINT_PTR nIDEvent)
{
    auto showPercent = [this] {
        CString strText;
        strText.Format("缓冲:%d%%", m_nBufferPercent);
        SetPlayerStateText(strText);
    };
    auto requestRestart = [this](UINT nPauseMs) {
        theApp.m_bDownloaderRestartAllowed = 0;
        KillTimer(kRestartLimitTimer);
        SetTimer(kRestartLimitTimer, nPauseMs, nullptr);
        QueueDownloaderCommand(kRestartCommand);
    };

    // Start buffer: wait for the first status of a new download of a video or audio file,
    // then until a fiftieth of it is ready.
    if (nIDEvent == kStartBufferTimer) {
        if (theApp.m_nDlFileSize == 0)
            return;
        theApp.m_nDlMediaKind = theApp.GetMediaKind(m_strStatusMediaPath);
        // The status still describes the download that was played last.
        if (m_strDlTaskText == m_strLastReadyTask)
            return;
        if (theApp.m_nDlMediaKind != kKindVideo && theApp.m_nDlMediaKind != kKindAudio) {
            KillTimer(kStartBufferTimer);
            return;
        }
        if (!m_bDlTaskStarted) {
            m_bDlTaskStarted = TRUE;
            theApp.m_bNetFileReady = 0;
            theApp.m_strNetMedia = "true";
            OnStop();
            KillTimer(kResumeBufferTimer);
            // The previous temporary task goes, now and once more shortly after.
            QueueDownloaderCommand(kDeleteTaskCommand);
            KillTimer(kSecondCleanupTimer);
            SetTimer(kSecondCleanupTimer, kSecondCleanupDelayMs, nullptr);
        }
        CString strPath = m_strStatusMediaPath;
        strPath.Trim();
        theApp.m_strCurMediaPath = strPath;
        CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
        theApp.m_strCurMediaName = strName.Trim();

        m_nBufferNeedBytes = LONGLONG(ULONGLONG(theApp.m_nDlFileSize) / kStartBufferDivisor);
        m_nBufferPercent = 0;
        if (m_nBufferNeedBytes > 0) {
            m_nBufferPercent = PercentOf(ULONGLONG(m_nDlReadyBytes), ULONGLONG(m_nBufferNeedBytes));
            showPercent();
            if (theApp.m_nDlPercent >= kRestartFromPercent
                && theApp.m_bDownloaderRestartAllowed == 1)
                requestRestart(kStartRestartPauseMs);
        }
        if (!theApp.m_strCurMediaPath.IsEmpty() && m_nBufferPercent == 100) {
            KillTimer(kStartBufferTimer);
            KillTimer(kResumeBufferTimer);
            theApp.m_strNetPlayCmd = kNetPlayRequest;
            m_strLastReadyTask = m_strDlTaskText;
            theApp.m_bNetFileReady = 1;
        }
    }

    // Resume buffer: the margin beyond the stall point. Fewer ready bytes than at the stall
    // (the downloader restarted the file) show 0.
    if (nIDEvent == kResumeBufferTimer) {
        m_nBufferNeedBytes = GetBufferMarginBytes();
        // The margin never reaches past the end of the file: the rest of it is enough.
        if (theApp.m_nDlFileSize > m_nDlReadyAtStall)
            m_nBufferNeedBytes =
                std::min(m_nBufferNeedBytes, theApp.m_nDlFileSize - m_nDlReadyAtStall);
        if (m_nBufferNeedBytes > 0) {
            m_nBufferPercent = m_nDlReadyBytes < m_nDlReadyAtStall
                                   ? 0
                                   : PercentOf(ULONGLONG(m_nDlReadyBytes - m_nDlReadyAtStall),
                                               ULONGLONG(m_nBufferNeedBytes));
            showPercent();
            if (theApp.m_bDownloaderRestartAllowed == 1)
                requestRestart(kResumeRestartPauseMs);
        }
        if (m_nBufferPercent == 100) {
            KillTimer(kResumeBufferTimer);
            ResumeAfterBuffering();
        }
    }

    if (nIDEvent == kRestartLimitTimer) {
        KillTimer(kRestartLimitTimer);
        theApp.m_bDownloaderRestartAllowed = 1;
    }

    if (nIDEvent == kSecondCleanupTimer) {
        KillTimer(kSecondCleanupTimer);
        QueueDownloaderCommand(kDeleteTaskCommand);
    }
}
