// Playing a file while it downloads, on a real frame offscreen with the real libvlc player: the
// start buffer fed by status files the tests write, the restart limiter, the download position
// test, the position and stall watches, the resume buffer, and the commands that end it.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char kRestart[] = "RestartDorvSoftDownloader: ";
const char kDeleteTask[] = "Delete0N1DownloaderTask: ";
const char kVideo[] = "\\home\\u\\Playlist\\talk.mp4";

class FrameBuffering : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // The application object outlives every test: start from no download.
        theApp.m_nDlFileSize = 0;
        theApp.m_strDlPercent.Empty();
        theApp.m_nDlPercent = 0;
        theApp.m_strNetMedia.Empty();
        theApp.m_strNetPlayCmd.Empty();
        theApp.m_bNetFileReady = 0;
        theApp.m_bDownloaderRestartAllowed = 1;
        theApp.m_strPlayerState.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strCurMediaPath.Empty();
        theApp.m_bControlsShown = 0;
        theApp.m_nLineCount = 0;
        // Every status file is read: none is left over from before a request.
        frame->m_nStatusRetries = -1;
        statusDir = ToOsPath(theApp.m_strDownloaderDataDir);
        fs::create_directories(statusDir);
        TakePendingStatus();
    }

    CString StatePane() const
    {
        return frame->m_wndStatusBar.FindElement(ID_STATUSBAR_PLAYSTATE)->GetText();
    }
    int Queued(const char *command) const
    {
        int n = 0;
        for (INT_PTR i = 0; i < frame->m_arrDownloaderQueue.GetSize(); ++i)
            n += frame->m_arrDownloaderQueue[i] == command ? 1 : 0;
        return n;
    }
    CVlcPlayer &player() { return frame->MainPlayer(); }

    // One status file as the downloader writes it (ten fixed lines, then the ready count and
    // the position after the file's end), read by the frame's status reader. A later file lies
    // beside it, since the reader takes a file only when another exists.
    void Feed(const std::string &media, long long size, const std::string &percent,
              const std::string &task, long long ready, const std::string &state = "1")
    {
        const std::vector<std::string> lines{media,
                                             std::to_string(size),
                                             std::to_string(ready),
                                             std::to_string(ready),
                                             percent,
                                             "204800",
                                             state,
                                             "0",
                                             state == "1" ? "1" : "0",
                                             task,
                                             std::to_string(ready),
                                             std::to_string(size + 1)};
        std::string text;
        for (const std::string &line : lines)
            text += line + "\r\n";
        media::WriteText(statusDir / (std::to_string(++nextStatus) + ".data"), text);
        media::WriteText(statusDir / "9999999.data", "");
        frame->ReadDownloaderStatus();
        ASSERT_FALSE(fs::exists(statusDir / (std::to_string(nextStatus) + ".data")))
            << "status " << nextStatus << " was not read";
    }

    // A 30-second tone as the current media, playing from nFromMs on.
    void PlayToneFrom(int nFromMs)
    {
        const fs::path media = folder.file("tone.wav");
        if (!fs::exists(media))
            sampledata::WriteToneWav(media, 30000, 8000);
        theApp.m_strCurMediaPath = FromOsPath(media.string());
        player().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
        player().Play();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }, 20s))
            << "the tone playing";
        player().SetTime(nFromMs);
        ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= nFromMs; }, 20s))
            << "the seek to " << nFromMs;
    }
    void PauseTone()
    {
        player().Pause();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }, 20s)) << "paused";
    }

    // A tone of 8 s whose header claims half a second: libvlc reports a length of 500 ms and
    // still plays on.
    fs::path WriteShortHeaderTone()
    {
        const fs::path media = folder.file("shortheader.wav");
        sampledata::WriteToneWav(media, 8000, 8000);
        std::string bytes;
        {
            std::ifstream in(media, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        const unsigned nClaimed = 8000; // 16-bit mono at 8000 Hz: 500 ms
        for (size_t at : {size_t(4), bytes.find("data") + 4})
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char((nClaimed >> (8 * i)) & 0xFF);
        std::ofstream(media, std::ios::binary) << bytes;
        return media;
    }

    fs::path statusDir;
    int nextStatus = 0;
};

TEST_F(FrameBuffering, StartBufferWaitsForANewMediaTaskAndHandsItOverAtAFiftieth)
{
    frame->SetTimer(1400, 1000, nullptr);
    frame->SetPlayerStateText("播放中");

    // No size yet, a task that was played last, a task that is no media file.
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 0, "0", "task-9", 0));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    frame->m_strLastReadyTask = "task-played";
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 50000000, "2.0", "task-played", 500000));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_TRUE(Running(1400));
    EXPECT_FALSE(frame->m_bDlTaskStarted);
    EXPECT_EQ(StatePane(), "播放中");
    EXPECT_EQ(frame->m_arrDownloaderQueue.GetSize(), 0);

    ASSERT_NO_FATAL_FAILURE(Feed("\\home\\u\\Playlist\\notes.txt", 1000, "2.0", "task-8", 100));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_FALSE(Running(1400));
    EXPECT_FALSE(frame->m_bDlTaskStarted);

    // The first status of a new video task stops the player and removes the previous task.
    frame->SetTimer(1400, 1000, nullptr);
    frame->SetTimer(1500, 1000, nullptr);
    frame->SetTimer(300, 1000, nullptr);
    theApp.m_strPlayerState = "OnPlay";
    theApp.m_bNetFileReady = 1;
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 50000000, "1.0", "task-9", 500000));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_TRUE(frame->m_bDlTaskStarted);
    EXPECT_EQ(theApp.m_bNetFileReady, 0);
    EXPECT_EQ(theApp.m_strNetMedia, "true");
    EXPECT_EQ(theApp.m_strPlayerState, "OnStop");
    EXPECT_FALSE(Running(300));
    EXPECT_FALSE(Running(1500));
    EXPECT_EQ(Queued(kDeleteTask), 1);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 1700), 2000u);
    EXPECT_EQ(theApp.m_strCurMediaPath, kVideo);
    EXPECT_EQ(theApp.m_strCurMediaName, "talk.mp4");
    EXPECT_EQ(StatePane(), "缓冲:50%");
    EXPECT_EQ(theApp.m_strPlayStatusText, "缓冲:50%");
    EXPECT_TRUE(Running(1400));
    EXPECT_TRUE(theApp.m_strNetPlayCmd.IsEmpty());

    // A full start buffer hands the file to the play-net-file mailbox.
    frame->SetTimer(1500, 1000, nullptr);
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 50000000, "2.0", "task-9", 1000000));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_FALSE(Running(1400));
    EXPECT_FALSE(Running(1500));
    EXPECT_EQ(StatePane(), "缓冲:100%");
    EXPECT_EQ(theApp.m_strNetPlayCmd, "DorvEnglishPlayNetFile:");
    EXPECT_EQ(theApp.m_bNetFileReady, 1);
    EXPECT_EQ(frame->m_strLastReadyTask, "task-9");
    EXPECT_EQ(Queued(kDeleteTask), 1);

    // The second clean-up, two seconds after the first.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1700));
    EXPECT_FALSE(Running(1700));
    EXPECT_EQ(Queued(kDeleteTask), 2);

    // The played task is not handed over twice.
    theApp.m_strNetPlayCmd.Empty();
    frame->SetTimer(1400, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_TRUE(Running(1400));
    EXPECT_TRUE(theApp.m_strNetPlayCmd.IsEmpty());
}

TEST_F(FrameBuffering, ALaggingStartBufferAsksForARestartAtMostOncePerMinute)
{
    frame->SetTimer(1400, 1000, nullptr);
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 50000000, "5.25", "task-5", 100000));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_EQ(Queued(kRestart), 1);
    EXPECT_EQ(theApp.m_bDownloaderRestartAllowed, 0);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 1600), 60000u);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_EQ(Queued(kRestart), 1);

    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1600));
    EXPECT_FALSE(Running(1600));
    EXPECT_EQ(theApp.m_bDownloaderRestartAllowed, 1);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_EQ(Queued(kRestart), 2);

    // Below 5 % the downloader is left alone.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1600));
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 50000000, "4.9", "task-5", 100000));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1400));
    EXPECT_EQ(Queued(kRestart), 2);
    EXPECT_EQ(theApp.m_bDownloaderRestartAllowed, 1);
}

TEST_F(FrameBuffering, APlayTimeIsDownloadedWithAMarginBeyondItsShareOfTheFile)
{
    struct MarginCase
    {
        LONGLONG lengthMs, size, margin;
    };
    for (const MarginCase &c : {MarginCase{10000, 60000000, 20971520},
                                MarginCase{10001, 60000000, 1000000}, MarginCase{600000, 59, 0}}) {
        theApp.m_nMediaLength = c.lengthMs;
        theApp.m_nDlFileSize = c.size;
        EXPECT_EQ(frame->GetBufferMarginBytes(), c.margin) << c.lengthMs << " ms, " << c.size;
    }

    // Nothing plays yet: the first 3 seconds never wait.
    theApp.m_nMediaLength = 600000;
    theApp.m_nDlFileSize = 60000000;
    frame->m_nDlReadyBytes = 0;
    EXPECT_TRUE(frame->IsTimeDownloaded(300000));

    ASSERT_NO_FATAL_FAILURE(PlayToneFrom(5000));
    ASSERT_NO_FATAL_FAILURE(PauseTone());
    struct Case
    {
        const char *name;
        LONGLONG lengthMs;
        const char *percent;
        LONGLONG timeMs, ready;
        bool downloaded;
    };
    const Case cases[] = {
        {"half way plus a sixtieth", 600000, "50.0", 300000, 31000000, true},
        {"one byte short", 600000, "50.0", 300000, 30999999, false},
        {"download done", 600000, "100", 300000, 0, true},
        {"almost done", 600000, "99.9", 300000, 0, false},
        {"last 15 s", 600000, "50.0", 585001, 0, true},
        {"just before the last 15 s", 600000, "50.0", 585000, 0, false},
        {"short media: 20 MiB", 900, "50.0", 0, 20971520, true},
        {"short media: one byte short", 900, "50.0", 0, 20971519, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_nMediaLength = c.lengthMs;
        theApp.m_strDlPercent = c.percent;
        frame->m_nDlReadyBytes = c.ready;
        EXPECT_EQ(frame->IsTimeDownloaded(c.timeMs) != FALSE, c.downloaded);
    }

    // A player that knows no length of a second or more does not wait either.
    theApp.m_nMediaLength = 600000;
    theApp.m_strDlPercent = "50.0";
    frame->m_nDlReadyBytes = 0;
    // libvlc may end the tone at its claimed length before the seek beyond it: seek as soon as
    // it plays, and open it again when it ended first (a busy machine). An end counts only once
    // the new media has been seen in another state, never the last media's end.
    const CString media = theApp.FilePathToUtf8(FromOsPath(WriteShortHeaderTone().string()));
    bool seeked = false;
    for (int attempt = 0; attempt < 20 && !seeked; ++attempt) {
        player().OpenMedia(media);
        player().Play();
        bool started = false;
        ASSERT_TRUE(WaitFor(
            [&] {
                const int state = player().GetState();
                if (state == kPlaying) {
                    player().SetTime(4000);
                    seeked = true;
                }
                started = started || state != kEnded;
                return seeked || (started && state == kEnded);
            },
            20s))
            << "playing, state " << player().GetState();
    }
    ASSERT_TRUE(seeked) << "the tone ended before every seek";
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= 4000; }, 20s)) << "the seek";
    ASSERT_LT(player().GetLength(), 1000);
    EXPECT_TRUE(frame->IsTimeDownloaded(300000));
}

TEST_F(FrameBuffering, ThePositionWatchPausesAPlayerThatOutrunsTheDownload)
{
    struct Case
    {
        const char *name;
        bool netMedia, fullscreen;
        int controlsShown;
        int cursorDy;
        bool buffering;
    };
    const Case cases[] = {
        {"a local file", false, false, 0, 0, false},
        {"a window", true, false, 0, 0, true},
        {"full screen, controls hidden", true, true, 0, 30, true},
        {"full screen, controls shown", true, true, 1, 0, true},
    };
    ASSERT_NO_FATAL_FAILURE(PlayToneFrom(5000));
    CPlayerDlg &playerWnd = frame->m_wndPlayerPane.m_dlgPlayer;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame->OnPlay();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }, 20s))
            << "playing, state " << player().GetState();
        frame->KillTimer(1500);
        theApp.m_strNetMedia = c.netMedia ? "true" : "";
        theApp.m_nDlFileSize = 60000000;
        theApp.m_strDlPercent = "3.0";
        frame->m_nDlReadyBytes = 2000000;
        if (c.fullscreen)
            playerWnd.EnterFullscreen();
        theApp.m_bControlsShown = c.controlsShown;
        SetCursorPos(200, 300);

        ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
        POINT pt{};
        ASSERT_TRUE(GetCursorPos(&pt));
        EXPECT_EQ(pt.x, 200);
        EXPECT_EQ(pt.y, 300 + c.cursorDy);
        if (c.fullscreen)
            playerWnd.ExitFullscreen();
        if (!c.buffering) {
            EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
            EXPECT_FALSE(Running(1500));
            continue;
        }
        EXPECT_EQ(theApp.m_strPlayerState, "OnBuffering");
        EXPECT_EQ(StatePane(), "正在缓冲...");
        EXPECT_EQ(theApp.m_strPlayStatusText, "正在缓冲...");
        EXPECT_EQ(afxtest::TimerPeriod(hWnd, 1500), 1000u);
        EXPECT_EQ(frame->m_nDlReadyAtStall, 2000000);
        EXPECT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }, 20s))
            << "the player paused";
    }
}

TEST_F(FrameBuffering, TenTicksWithoutProgressBeginBufferingEvenWhenThePositionIsReady)
{
    ASSERT_NO_FATAL_FAILURE(PlayToneFrom(4000));
    ASSERT_NO_FATAL_FAILURE(PauseTone());
    theApp.m_strPlayerState = "OnPlay";
    theApp.m_strNetMedia = "true";
    theApp.m_nMediaLength = 30000;
    theApp.m_nDlFileSize = 60000000;
    frame->m_nDlReadyBytes = 60000000;
    ASSERT_TRUE(frame->IsTimeDownloaded(player().GetTime()));

    auto tick = [&] { ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300)); };
    tick(); // from 0 to the paused time counts as progress
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(frame->m_nStallCount, 5);
    // A jump backwards is progress.
    frame->m_nLastPlayTime = player().GetTime() + 5000;
    tick();
    EXPECT_EQ(frame->m_nStallCount, 0);
    // So is any state but playing.
    tick();
    theApp.m_strPlayerState = "OnPause";
    tick();
    EXPECT_EQ(frame->m_nStallCount, 0);
    theApp.m_strPlayerState = "OnPlay";

    for (int i = 1; i < 10; ++i)
        tick();
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_FALSE(Running(1500));
    tick();
    EXPECT_EQ(theApp.m_strPlayerState, "OnBuffering");
    EXPECT_EQ(StatePane(), "正在缓冲...");
    EXPECT_TRUE(Running(1500));
    EXPECT_EQ(frame->m_nStallCount, 0);

    // Once the status reports 97 % the file counts as downloaded and both watches end.
    theApp.m_strPlayerState = "OnPlay";
    frame->KillTimer(1500);
    for (int i = 0; i < 3; ++i)
        tick();
    ASSERT_NO_FATAL_FAILURE(Feed(kVideo, 60000000, "97.5", "task-1", 0));
    EXPECT_TRUE(theApp.m_strNetMedia.IsEmpty());
    tick();
    EXPECT_EQ(frame->m_nStallCount, 0);
    frame->m_nDlReadyBytes = 0;
    frame->SetTimer(300, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_FALSE(Running(1500));
}

TEST_F(FrameBuffering, ResumeBufferCountsFromTheStallAndPlaysFromTheSavedTime)
{
    ASSERT_NO_FATAL_FAILURE(PlayToneFrom(15000));
    theApp.m_strPlayerState = "OnPlay";
    theApp.m_strNetMedia = "true";
    theApp.m_nSavedPlayTime = 5000;
    theApp.m_nMediaLength = 600000;
    theApp.m_nDlFileSize = 60000000; // margin 1,000,000
    frame->m_nDlReadyBytes = 5000000;
    frame->BeginBuffering();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }, 20s)) << "paused";

    struct Step
    {
        LONGLONG ready;
        const char *shown;
    };
    for (const Step &s : {Step{5500000, "缓冲:50%"}, Step{4000000, "缓冲:0%"}}) {
        frame->m_nDlReadyBytes = s.ready;
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 1500));
        EXPECT_EQ(StatePane(), s.shown);
        EXPECT_EQ(theApp.m_strPlayerState, "OnBuffering");
        EXPECT_TRUE(Running(1500));
    }
    // The first tick asked for a restart, with two minutes to the next.
    EXPECT_EQ(Queued(kRestart), 1);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 1600), 120000u);
    EXPECT_EQ(theApp.m_bDownloaderRestartAllowed, 0);

    frame->m_nDlReadyBytes = 6000000;
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1500));
    EXPECT_FALSE(Running(1500));
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(StatePane(), "播放中");
    EXPECT_TRUE(
        WaitFor([&] { return player().GetState() == kPlaying && player().GetTime() >= 4900; }, 20s))
        << "playing from the saved time";
    EXPECT_LT(player().GetTime(), 14000);
}

TEST_F(FrameBuffering, PlayingALocalFileEndsBothBufferTimers)
{
    const fs::path media = folder.file("local.wav");
    sampledata::WriteToneWav(media, 1000, 8000);
    theApp.m_strCurMediaPath = FromOsPath(media.string());
    theApp.m_strPlaybackStarted = "true";
    frame->SetTimer(1400, 1000, nullptr);
    frame->SetTimer(1500, 1000, nullptr);
    frame->DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "");
    EXPECT_FALSE(Running(1400));
    EXPECT_FALSE(Running(1500));
    EXPECT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
}

// A download that failed for good ends the wait for it: the start buffer of a file that never
// arrived, or the buffering of the playing file. Each failed task is told once; a failed
// download of another file leaves the wait alone.
TEST_F(FrameBuffering, ADownloadThatFailedForGoodEndsItsWaitAndIsToldOnce)
{
    auto running = [&](UINT_PTR nTimer) {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(frame->m_hWnd);
        return std::find(timers.begin(), timers.end(), nTimer) != timers.end();
    };
    int kind = 0, seconds = 0;

    // The start buffer of a request the server answered with an error.
    theApp.m_strNetMedia = "true";
    frame->m_bDlTaskStarted = FALSE;
    frame->SetTimer(1400, 1000, nullptr);
    Feed(kVideo, 0, "0", "task-9", 0, "3");
    EXPECT_FALSE(running(1400));
    EXPECT_EQ(theApp.m_strNetMedia, "");
    EXPECT_EQ(TakePendingStatus(&kind, &seconds), "下载失败：talk.mp4");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(seconds, 10);
    Feed(kVideo, 0, "0", "task-9", 0, "3");
    EXPECT_EQ(TakePendingStatus(), "") << "told twice";

    // The playing file, buffering, while a batch download of another file fails.
    theApp.m_strNetMedia = "true";
    frame->m_bDlTaskStarted = TRUE;
    theApp.m_strCurMediaPath = kVideo;
    frame->SetBufferingState();
    frame->SetTimer(1500, 1000, nullptr);
    Feed("\\home\\u\\Playlist\\other.mp4", 5000, "3.0", "task-10", 150, "3");
    EXPECT_EQ(TakePendingStatus(), "下载失败：other.mp4");
    EXPECT_TRUE(running(1500));
    EXPECT_EQ(StatePane(), "正在缓冲...");
    Feed(kVideo, 90000000, "12.5", "task-11", 11250000, "3");
    EXPECT_EQ(TakePendingStatus(), "下载失败：talk.mp4");
    EXPECT_FALSE(running(1500));
    EXPECT_EQ(theApp.m_strNetMedia, "");
    EXPECT_EQ(theApp.m_strPlayerState, "OnStop");
    EXPECT_NE(StatePane(), "正在缓冲...");
}

// A file opened while it arrives whose player has given neither a length nor a time yet (a
// busy machine): the first progress tick already shows the new talk's sentence counter, while
// the state still says it waits.
TEST_F(FrameBuffering, TheFirstTickOfATalkStillStartingShowsItsSentenceCounter)
{
    player().Stop();
    ASSERT_LE(player().GetLength(), 0);
    theApp.m_strCurMediaPath = kVideo;
    theApp.m_strCurScriptPath = "\\home\\u\\Playlist\\talk.script";
    theApp.m_nLineCount = 3;
    theApp.m_nCurSentence = 1;
    theApp.m_strPlayerState = "OnPlay";
    frame->m_bAwaitingNetStart = TRUE;
    frame->SetStatusPaneText(ID_SENTENCE_PANE, CMainFrame::kNoSentenceCounter);
    frame->SetTimer(300, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
    EXPECT_EQ(StatePane(), "缓冲");
    EXPECT_EQ(frame->m_wndStatusBar.FindElement(ID_SENTENCE_PANE)->GetText(), "第2句/共3句");
    frame->m_bAwaitingNetStart = FALSE;
}

// A completion is reported by several statuses: a file the player could not start while it
// arrived is opened again once per download, not at every status while the player takes its
// time to start.
TEST_F(FrameBuffering, ACompletedDownloadOpensAFileThatHasNotStartedAgainOnce)
{
    theApp.m_strCurMediaPath = kVideo; // no such file: the player never starts it
    theApp.m_strPlayerState = "OnPlay";
    frame->m_bAwaitingNetStart = TRUE;
    auto reopenedBy = [&](const char *task) {
        theApp.m_nSavedPlayTime = 4000;
        frame->SetTimer(1500, 1000, nullptr);
        Feed(kVideo, 1000, "100", task, 1000, "2");
        return theApp.m_nSavedPlayTime == 0 && !Running(1500);
    };
    EXPECT_TRUE(reopenedBy("task-5"));
    EXPECT_FALSE(reopenedBy("task-5"));
    EXPECT_TRUE(reopenedBy("task-6"));
    frame->m_bAwaitingNetStart = FALSE;
}

} // namespace
