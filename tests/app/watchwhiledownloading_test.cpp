// Watching a talk while it downloads, end to end: the program started through InitInstance asks
// for the talk from the playlist pane, our real downloader program (started by the program)
// fetches it from a local server that answers ranges, and the real player plays the part that
// has arrived. The program's timers are fired one second of the program after another: each
// second waits, boundedly, for the downloader's next status file, as the program's one-second
// poll would find it.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/core/process.h"
#include "platform/testing/hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/downloader/exchange.h"
#include "tests/support/httpserver.h"
#include "tests/support/playerstates.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"
#include "tools/speech.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kServedBytesPerSecond = 100 * 1024;
const char kServedPath[] = "/talks/talk1-light.mp4";
const char kETag[] = "\"talk1-light-v1\"";

class WatchWhileDownloading : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        setenv("QUILLMERE_HOST_MEDIASERVER", server.HostSetting().c_str(), 1);
        // The downloader's first wait after a failure is a tenth of a second, then doubles.
        setenv("QUILLMERE_RETRY_UNIT_MS", "100", 1);
        sampledata::WriteSmallProgramFolder(folder.file(""));
        // The learner has not downloaded the talk yet, nor anything else in this process.
        fs::remove(folder.file("Playlist/talk1.mp4"));
        theApp.m_nDlPercent = 0;
        // Two minutes of small raw video with sound, about 20 KB a second of playing.
        const fs::path source = folder.file("served.avi");
        sampledata::WriteRawVideo(source, 120000, 16, 16, 5, 8000);
        served = exchangetest::ReadFile(source);
        fs::remove(source);
        Serve(kServedBytesPerSecond);
        const fs::path exe = folder.file("Downloader/DorvSoftDownloader.exe");
        fs::create_directories(exe.parent_path());
        fs::copy_file(QUILL_DOWNLOADER_EXE, exe);
        afxtest::SetShellStartsPrograms(true);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        target = folder.file("Playlist/talk1.mp4");
        statusDir = folder.file("AppData/DataExchange/DownloaderData");
    }
    void TearDown() override
    {
        afxtest::SetShellStartsPrograms(false);
        // Only this test's downloader: it runs from the test's own program folder.
        theApp.KillProcessByName(theApp.m_strDownloaderExePath);
        // Ended before the next test: one left running would go on with this test's downloads
        // beside it.
        EXPECT_TRUE(WaitFor([] { return !theApp.IsProcessRunning(theApp.m_strDownloaderExePath); },
                            std::chrono::seconds(10)))
            << "the downloader outlived its test";
        unsetenv("QUILLMERE_HOST_MEDIASERVER");
        unsetenv("QUILLMERE_RETRY_UNIT_MS");
        StartedProgram::TearDown();
    }

    // The talk's file with ranges and a validator, dripped at the given rate (0: at once).
    void Serve(int bytesPerSecond)
    {
        TestHttpServer::Response response;
        response.body = served;
        response.ranges = true;
        response.headers.push_back(std::string("ETag: ") + kETag);
        response.dripBytesPerSecond = bytesPerSecond;
        server.Route(kServedPath, response);
    }

    // The learner asks to watch talk 1 in the playlist pane, as its menu command does: in the
    // light quality unless another command is given.
    void WatchTalk1(UINT nCommand = ID_PLAYLIST_WATCH_DOWNLOAD_LOW)
    {
        // The talks with subtitles and without their video, or with both once it is here.
        CTreeCtrl &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
        HTREEITEM item = nullptr;
        for (UINT nFilter : {ID_PLAYLIST_SCRIPT, ID_PLAYLISTTH}) {
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(nFilter, 0), 0);
            item = tree.GetRootItem();
            while (item && tree.GetItemText(item).Find("[talk1.mp4]") < 0)
                item = tree.GetNextSiblingItem(item);
            if (item)
                break;
        }
        ASSERT_NE(item, nullptr) << "talk 1 is not listed";
        tree.SelectItem(item);
        frame->m_wndPlaylistPane.SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
        ASSERT_EQ(theApp.m_strDlAndPlayCmd, "true");
    }
    // Talk 1 in the light quality, served at once, playing from its complete file. The whole
    // download ends within the seconds the program drops statuses after a request.
    void PlayDownloadedTalk1()
    {
        Serve(0);
        ASSERT_NO_FATAL_FAILURE(WatchTalk1());
        ASSERT_TRUE(SecondsUntil([&] {
            return theApp.m_nDlPercent == 100 && theApp.m_strPlayerState == "OnPlay"
                   && frame->MainPlayer().GetTime() > 1000;
        })) << "never played; state "
            << theApp.m_strPlayerState.GetString();
    }
    CString ShownSentenceCounter()
    {
        return CString(afxtest::ShownText(frame->m_wndStatusBar.FindElement(ID_SENTENCE_PANE)));
    }
    // The counter of the current talk's current sentence.
    static CString SentenceCounter()
    {
        CString strCounter;
        strCounter.Format("第%d句/共%d句", theApp.m_nCurSentence + 1, theApp.m_nLineCount);
        return strCounter;
    }

    // The highest number among the status files (0: none). The reader never deletes the newest.
    unsigned NewestStatus() const
    {
        unsigned newest = 0;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(statusDir, ec))
            newest = std::max(newest, unsigned(std::atoi(entry.path().stem().c_str())));
        return newest;
    }

    // One second of the program: the one-second poll, then the watches and opening steps that
    // are running, then the idle update. It starts once the downloader has written its next
    // status, or after a second and a half without one (a downloader that is not running).
    void Second()
    {
        // A restarted downloader numbers its statuses from 1 again.
        WaitFor([&] { return NewestStatus() != lastStatus; }, 1500ms);
        lastStatus = NewestStatus();
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
        for (UINT_PTR id : {UINT_PTR(300), UINT_PTR(1400), UINT_PTR(1500), UINT_PTR(1700),
                            UINT_PTR(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA), UINT_PTR(600),
                            UINT_PTR(200), UINT_PTR(500)})
            if (Running(id))
                afxtest::FireTimer(hWnd, id);
        afxtest::RunIdle();
    }
    // Seconds of the program until the condition holds; false after the limit.
    bool SecondsUntil(const std::function<bool()> &condition, int limit = 60)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            Second();
            if (testing::Test::HasFatalFailure())
                return false;
        }
        return condition();
    }

    size_t OnDisk() const
    {
        std::error_code ec;
        const auto size = fs::file_size(target, ec);
        return ec ? 0 : size_t(size);
    }
    bool PlayerPlays() { return frame->MainPlayer().GetState() == kPlaying; }
    // The process of this test's downloader, found by its full path; 0 when none runs.
    static pid_t DownloaderPid()
    {
        pid_t found = 0;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
             more = Process32Next(snapshot, &entry)) {
            HANDLE process =
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
            if (!process)
                continue;
            char path[MAX_PATH];
            DWORD size = MAX_PATH;
            if (QueryFullProcessImageName(process, 0, path, &size)
                && theApp.m_strDownloaderExePath == path)
                found = pid_t(entry.th32ProcessID);
            CloseHandle(process);
        }
        CloseHandle(snapshot);
        return found;
    }
    // Times the program started its downloader.
    static int DownloaderStarts()
    {
        const std::vector<afxtest::ShellRecord> &opens = afxtest::ShellOpens();
        return int(std::count_if(opens.begin(), opens.end(), [](const afxtest::ShellRecord &open) {
            return open.file == theApp.m_strDownloaderExePath;
        }));
    }

    TestHttpServer server;
    std::string served;
    fs::path target, statusDir;
    unsigned lastStatus = 0;
};

// A healthy download at 100 KB/s: the program asks the downloader to restart the transfer when
// the first status it reads is already past 5 %, and the moving transfer keeps its connection.
TEST_F(WatchWhileDownloading, AHealthyDownloadTakesOneRequest)
{
    ASSERT_NO_FATAL_FAILURE(WatchTalk1());
    ASSERT_TRUE(SecondsUntil([&] { return theApp.m_strPlayerState == "OnPlay"; }))
        << "never played; state " << theApp.m_strPlayerState.GetString();
    EXPECT_EQ(theApp.m_bDownloaderRestartAllowed, 0) << "no restart was asked for";
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 1600), 60000u);

    ASSERT_TRUE(SecondsUntil([&] { return theApp.m_nDlPercent == 100; }))
        << "the download never completed; " << OnDisk() << " bytes";
    EXPECT_TRUE(OnDisk() == served.size() && exchangetest::ReadFile(target) == served);
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u) << testing::PrintToString(requests);
    EXPECT_FALSE(requests[0].HasHeader("Range"));
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_TRUE(PlayerPlays());
}

// A new talk asked for after another one: from the request on, the download pane shows this
// download's progress, starting at zero, never the last one's, and the sentence counter shows no
// sentence until the new talk's sentences are current.
TEST_F(WatchWhileDownloading, ANewDownloadShowsItsOwnProgressAndSentences)
{
    // What the talk before left.
    frame->ShowDownloadInfo("速度:3 KB/s 进度:46.7%");
    frame->SetStatusPaneText(ID_SENTENCE_PANE, "第7句/共17句");
    theApp.m_nLineCount = 17;
    theApp.m_nCurSentence = 6;
    theApp.m_strCurScriptPath = ProgramPath("Playlist/talk2.script");
    afxtest::RunIdle();
    CMFCRibbonStatusBar &bar = frame->m_wndStatusBar;
    auto shown = [&](UINT nID) { return CString(afxtest::ShownText(bar.FindElement(nID))); };

    ASSERT_NO_FATAL_FAILURE(WatchTalk1());
    Second();
    EXPECT_EQ(shown(ID_STATUSBAR_PLAYSTATE), "正在下载......");
    EXPECT_EQ(shown(ID_DOWNLOAD_PANE), "速度:0000 KB/s 进度:0000%");
    EXPECT_EQ(shown(ID_SENTENCE_PANE), CMainFrame::kNoSentenceCounter);
    bool bProgressShown = false;
    ASSERT_TRUE(SecondsUntil([&] {
        EXPECT_EQ(shown(ID_DOWNLOAD_PANE).Find("46.7"), -1);
        bProgressShown = bProgressShown || shown(ID_DOWNLOAD_PANE).Find("进度:0000%") < 0;
        EXPECT_EQ(shown(ID_SENTENCE_PANE).Find("共17句"), -1);
        return theApp.m_strPlayerState == "OnPlay" && !theApp.m_strCurScriptPath.IsEmpty()
               && bProgressShown;
    })) << "never played; state "
        << theApp.m_strPlayerState.GetString();
    // The counter follows a timer that reads the player's state: waited for.
    EXPECT_TRUE(SecondsUntil([&] { return ShownSentenceCounter() == SentenceCounter(); }, 5))
        << ShownSentenceCounter().GetString() << " for " << SentenceCounter().GetString();
    EXPECT_NE(theApp.m_nLineCount, 17);
}

// A request for a quality the server does not have fails at once: the talk playing goes on,
// and the zeros its counter showed while the request was pending give way to its own counter.
TEST_F(WatchWhileDownloading, AFailedRequestGivesThePlayingTalkItsCounterBack)
{
    ASSERT_NO_FATAL_FAILURE(PlayDownloadedTalk1());
    const CString playing = theApp.m_strCurMediaPath;
    ASSERT_EQ(theApp.m_nLineCount, 3);

    ASSERT_NO_FATAL_FAILURE(WatchTalk1(ID_PLAYLIST_WATCH_DOWNLOAD_HIGH));
    Second();
    EXPECT_EQ(ShownSentenceCounter(), CMainFrame::kNoSentenceCounter);
    // The first download may have asked more than once (a file it did not write is fetched
    // whole): the failed one is told by its own request.
    const auto asked = [&] {
        for (const TestHttpServer::Request &request : server.Requests())
            if (request.path == "/talks/talk1-480p.mp4")
                return true;
        return false;
    };
    EXPECT_TRUE(SecondsUntil(
        [&] { return asked() && ShownSentenceCounter() == SentenceCounter() && !Running(1400); },
        20))
        << ShownSentenceCounter().GetString() << " for " << SentenceCounter().GetString();
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_strCurMediaPath, playing);
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_TRUE(PlayerPlays());
}

// The talk playing asked for again in another quality, which arrives at once: its file is cut
// and written anew while the player still holds it, and the download ends before the program
// reads its statuses again. The new file is handed over and plays, with its own length.
TEST_F(WatchWhileDownloading, ATalkAskedForAgainInAnotherQualityPlaysTheNewFile)
{
    ASSERT_NO_FATAL_FAILURE(PlayDownloadedTalk1());
    // Forty seconds of the same talk in another version.
    const fs::path source = folder.file("served-480p.avi");
    sampledata::WriteRawVideo(source, 40000, 16, 16, 5, 8000);
    TestHttpServer::Response response;
    response.body = exchangetest::ReadFile(source);
    response.ranges = true;
    response.headers.push_back("ETag: \"talk1-480p-v1\"");
    server.Route("/talks/talk1-480p.mp4", response);
    const CString task = frame->m_strDlTaskText;

    ASSERT_NO_FATAL_FAILURE(WatchTalk1(ID_PLAYLIST_WATCH_DOWNLOAD_HIGH));
    ASSERT_TRUE(SecondsUntil([&] {
        return frame->m_strDlTaskText != task && frame->m_strLastReadyTask == frame->m_strDlTaskText
               && theApp.m_strPlayerState == "OnPlay";
    })) << "the new file was never handed to the player";
    EXPECT_TRUE(SecondsUntil(
        [&] {
            return theApp.m_strPlayerState == "OnPlay" && frame->MainPlayer().GetTime() > 2000
                   && theApp.m_nMediaLength > 30000 && theApp.m_nMediaLength < 50000;
        },
        30))
        << "state " << theApp.m_strPlayerState.GetString() << ", "
        << theApp.m_strPlayTimeText.GetString() << ", player state "
        << frame->MainPlayer().GetState();
}

// The server goes away mid-file for as long as the player takes to run out of data and wait,
// then comes back: the downloader continues the same task from the bytes on disk, the file
// completes, and the player plays on from where it stopped.
TEST_F(WatchWhileDownloading, AServerOutageIsOutlastedWithoutANewRequest)
{
    ASSERT_NO_FATAL_FAILURE(WatchTalk1());
    ASSERT_TRUE(SecondsUntil([&] { return OnDisk() > 0; })) << "the download never began";
    // Four seconds of playing and more than the start buffer.
    ASSERT_TRUE(WaitFor([&] { return OnDisk() >= 80000; }, 30s)) << OnDisk() << " bytes";
    server.SetDown(true);

    ASSERT_TRUE(SecondsUntil([&] { return theApp.m_strPlayerState == "OnPlay"; }))
        << "never played; state " << theApp.m_strPlayerState.GetString();
    const CString task = frame->m_strDlTaskText;
    ASSERT_TRUE(SecondsUntil([&] { return theApp.m_strPlayerState == "OnBuffering"; }))
        << "the player never waited for the download";
    EXPECT_TRUE(Running(1500));
    EXPECT_EQ(frame->m_nDlRunning, 1) << "the download counts as failed or stopped";
    const LONGLONG savedTime = theApp.m_nSavedPlayTime;
    EXPECT_GT(savedTime, 3000);

    const size_t onDisk = OnDisk();
    Serve(0);
    server.SetDown(false);
    ASSERT_TRUE(SecondsUntil([&] { return !Running(1500); })) << "still buffering";
    EXPECT_EQ(theApp.m_nDlPercent, 100);
    EXPECT_EQ(frame->m_strDlTaskText, task);
    EXPECT_TRUE(OnDisk() == served.size() && exchangetest::ReadFile(target) == served);
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(theApp.m_strPlayStatusText, "播放中");
    EXPECT_TRUE(
        WaitFor([&] { return PlayerPlays() && frame->MainPlayer().GetTime() >= savedTime; }, 20s))
        << "the player did not play on from " << savedTime << " ms";

    // The first request and the one that continued it: nothing in between asked anew.
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << testing::PrintToString(requests);
    EXPECT_FALSE(requests[0].HasHeader("Range"));
    EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(onDisk) + "-");
    EXPECT_EQ(requests[1].Header("If-Range"), kETag);
    EXPECT_EQ(DownloaderStarts(), 1);
}

// The downloader is killed while the talk plays: the program's one-second poll notices its
// statuses stopped, starts it again, and the new downloader continues the task it finds in its
// task file.
TEST_F(WatchWhileDownloading, AKilledDownloaderIsStartedAgainAndResumes)
{
    ASSERT_NO_FATAL_FAILURE(WatchTalk1());
    ASSERT_TRUE(SecondsUntil([&] { return theApp.m_strPlayerState == "OnPlay"; }))
        << "never played; state " << theApp.m_strPlayerState.GetString();
    const CString task = frame->m_strDlTaskText;
    ASSERT_LT(OnDisk(), served.size()) << "nothing left to download";
    const pid_t killed = DownloaderPid();
    ASSERT_GT(killed, 0);
    ASSERT_EQ(kill(killed, SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return DownloaderPid() == 0; }, 10s)) << "the downloader lives on";
    const size_t onDisk = OnDisk();
    Serve(0);

    ASSERT_TRUE(SecondsUntil([&] { return DownloaderPid() != 0; })) << "never started again";
    EXPECT_EQ(DownloaderStarts(), 2);
    ASSERT_TRUE(SecondsUntil([&] { return theApp.m_nDlPercent == 100; }))
        << "the download never completed; " << OnDisk() << " bytes";
    EXPECT_EQ(frame->m_strDlTaskText, task);
    EXPECT_TRUE(OnDisk() == served.size() && exchangetest::ReadFile(target) == served);
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << testing::PrintToString(requests);
    EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(onDisk) + "-");
    EXPECT_EQ(requests[1].Header("If-Range"), kETag);
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
}

// A talk whose index (the mp4 "moov" box) lies at the file's end cannot start before the whole
// file is there: meanwhile the state says "缓冲", never a play time of nothing; once the
// download is complete the program opens the file again and plays it from the start.
TEST_F(WatchWhileDownloading, ATalkWithItsIndexAtTheEndPlaysOnceComplete)
{
    const fs::path source = folder.file("served.mp4");
    // Without "+faststart" the encoder writes the index last.
    sampledata::RunProgram({"ffmpeg",
                            "-nostdin",
                            "-y",
                            "-loglevel",
                            "error",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc=s=64x48:r=5",
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=f=440:r=8000",
                            "-t",
                            "30",
                            "-c:v",
                            "libx264",
                            "-preset",
                            "ultrafast",
                            "-c:a",
                            "aac",
                            "-b:a",
                            "32k",
                            source.string()});
    served = exchangetest::ReadFile(source);
    fs::remove(source);
    ASSERT_LT(served.find("mdat"), served.find("moov")) << "the index is not at the end";
    // Twenty-four seconds of downloading: the player opens on the arriving file well before the
    // end, even on a slow sanitized build.
    Serve(int(served.size() / 24));

    ASSERT_NO_FATAL_FAILURE(WatchTalk1());
    bool waited = false;
    ASSERT_TRUE(SecondsUntil([&] {
        if (theApp.m_strPlayerState == "OnPlay" && frame->MainPlayer().GetLength() <= 0) {
            EXPECT_NE(theApp.m_strPlayStatusText, "播放中") << "a play time of nothing";
            waited = waited || theApp.m_strPlayStatusText == "缓冲";
        }
        return theApp.m_nDlPercent == 100;
    })) << "the download never completed; "
        << OnDisk() << " bytes";
    EXPECT_TRUE(waited) << "the player was never opened on the arriving file";

    ASSERT_TRUE(SecondsUntil(
        [&] {
            return PlayerPlays() && frame->MainPlayer().GetLength() > 0
                   && theApp.m_strPlayStatusText == "播放中";
        },
        20))
        << "the complete file never played; state " << theApp.m_strPlayStatusText.GetString();
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_TRUE(exchangetest::ReadFile(target) == served);
}

} // namespace
