// Subtitle packages fetched from a real HTTP server on 127.0.0.1 named by the subtitle server's
// host setting: the availability probes, the batch driven by timers 3300 and 3400 through the
// update window's real download and unpacking, and the single fetch with timer 2600.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/net_hooks.h"
#include "tests/app/startedprogram.h"
#include "tests/library/zipfixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Tests the main frame's subtitle fetching against a local test HTTP server, whose address reaches
// the program through the QUILLMERE_HOST_SUBTITLESERVER environment variable set before start. The
// fixture starts the program with connectivity forced on, then empties the batch list, the
// package-ready flag and the pending status. Each test routes server paths built from a media
// file's key, calls the frame directly and fires its timers by hand. PostedStatus and TakeStatus
// turn the pending message, its kind and its seconds into one comparable value. AwaitPackageJob
// waits for the update window's workers and fires its timer 500, so a package is unpacked before a
// store timer is fired.
struct PostedStatus
{
    CString text;
    int kind = 0;
    int seconds = 0;
    bool operator==(const PostedStatus &) const = default;
};

// Lets gtest print a mismatching status as its text, kind and seconds instead of raw bytes.
void PrintTo(const PostedStatus &s, std::ostream *os)
{
    *os << ::testing::PrintToString(s.text) << " kind " << s.kind << ", " << s.seconds << " s";
}

// Taking the pending status also discards it, which is how SetUp and the tests drop messages they
// do not check, so each comparison sees only what was posted since the last take.
PostedStatus TakeStatus()
{
    PostedStatus s;
    s.text = TakePendingStatus(&s.kind, &s.seconds);
    return s;
}

// A server answer whose headers say the given Content-Length (none for nullptr); the body is
// never read by a probe.
TestHttpServer::Response LengthAnswer(const char *pszLength)
{
    TestHttpServer::Response response{200, "", {}, "x"};
    response.framing = TestHttpServer::Response::Framing::None;
    // With nullptr no Content-Length header is sent at all, a case the probe test expects to count
    // as available.
    if (pszLength)
        response.headers.push_back(std::string("Content-Length:") + pszLength);
    return response;
}

class NetSubtitles : public StartedProgram
{
protected:
    // The environment variable must be set before StartProgram, because the program reads the
    // server's host setting while it starts.
    void SetUp() override
    {
        PrepareStart();
        afxtest::SetInternetConnected(1);
        setenv("QUILLMERE_HOST_SUBTITLESERVER", server.HostSetting().c_str(), 1);
        WriteSmallProgramFolder();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // Start-up may leave batch media, a ready flag or a message behind; clearing them here
        // keeps each test's expectations exact.
        theApp.m_arrNetSubtitleMedia.RemoveAll();
        theApp.m_strPackageReady.Empty();
        TakePendingStatus();
    }
    void TearDown() override
    {
        // Waits up to 30000 ms so no download is still running when the next test starts; the
        // replacement pairs are cleared because the single fetch test adds some.
        EXPECT_TRUE(CUpdateDlg::WaitForWorkers(30000)) << "update workers still running";
        theApp.m_arrReplacePairs.RemoveAll();
        unsetenv("QUILLMERE_HOST_SUBTITLESERVER");
        afxtest::SetInternetConnected(-1);
        StartedProgram::TearDown();
    }

    // A media file of the folder and its key.
    CString Media(const char *name, const std::string &content)
    {
        // Writes the content into the program folder and returns the path in the program's own
        // form, which is what the frame is handed.
        std::ofstream(folder.file(name), std::ios::binary) << content;
        return ProgramPath(name);
    }
    static CString KeyOf(const std::string &content)
    {
        // The key covers at most the first 1000 bytes: for the 1200-byte media "a" only its first
        // 1000 bytes are hashed, while a 9-byte content like "b content" is hashed whole.
        return CFileSha1::Digest(content.data(), std::min<size_t>(content.size(), 1000));
    }
    static std::string PathOf(const CString &strKey, const char *pszExtension = ".jpg")
    {
        // The server path is the key's first character as a folder, then the key and the
        // extension: a key starting with K gives /subtitles/K/<key>.jpg. The single fetch passes
        // ".zip" once replacement pairs rewrite the address.
        return std::string("/subtitles/") + strKey.Left(1).GetString() + "/" + strKey.GetString()
               + pszExtension;
    }
    // Stores a package as the store does after a download.
    void Store(const CString &strKey, const std::string &package)
    {
        // The package is first written to the temporary jpg path, then StorePackage files it under
        // the key, mirroring the order a download follows.
        std::ofstream(ToOsPath(theApp.m_strTmpJpgPath), std::ios::binary) << package;
        frame->m_wndWordPane.StorePackage(strKey);
    }
    int Requests(const std::string &path) const
    {
        // Counts requests for exactly one path; a probe and a later download of the same package
        // both count, so one fetched package gives 2.
        int n = 0;
        for (const TestHttpServer::Request &r : server.Requests())
            n += r.path == path;
        return n;
    }
    bool DialogTimer(UINT_PTR nID) const
    {
        // Looks at the update window's timers, not the frame's, since timer 500 belongs to that
        // window.
        const std::vector<UINT_PTR> timers =
            afxtest::RunningTimers(frame->m_dlgUpdate.GetSafeHwnd());
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }
    // Lets the update window's download end and unpack the package.
    void AwaitPackageJob()
    {
        // Both waits are bounded. The second ends once timer 500 runs or the ready flag reads
        // "failed", and only a running timer 500 is fired, so a failed job is left as it is.
        ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
        ASSERT_TRUE(
            WaitFor([&] { return DialogTimer(500) || theApp.m_strPackageReady == "failed"; }, 10s));
        if (DialogTimer(500))
            afxtest::FireTimer(frame->m_dlgUpdate.GetSafeHwnd(), 500);
    }

    // Lives as long as the fixture; its host setting is what SetUp exports.
    TestHttpServer server;
};

TEST_F(NetSubtitles, TheProbesCountOnlyALengthOf26808OrNoAnswerAsMissing)
{
    struct Case
    {
        const char *length;
        int available;
    };
    // Only a Content-Length of exactly 26808, with or without surrounding blanks, counts as
    // missing (0); its neighbours 26807 and 26809, and a missing header, count as available (1).
    for (const Case &c : {Case{"26808", 0}, Case{"  26808 ", 0}, Case{"26807", 1}, Case{"26809", 1},
                          Case{nullptr, 1}}) {
        SCOPED_TRACE(c.length ? c.length : "no Content-Length");
        server.Route("/p", LengthAnswer(c.length));
        EXPECT_EQ(CMainFrame::CheckSubtitleAvailableQuiet(server.Url("/p").c_str()), c.available);
    }
    // An address that gives no answer counts as missing, and so does any probe while connectivity
    // is forced off.
    EXPECT_EQ(CMainFrame::CheckSubtitleAvailableQuiet("http://127.0.0.1:1/p"), 0);
    afxtest::SetInternetConnected(0);
    EXPECT_EQ(CMainFrame::CheckSubtitleAvailableQuiet(server.Url("/p").c_str()), 0);
    afxtest::SetInternetConnected(1);
    // None of the quiet probes posted a status message.
    EXPECT_EQ(TakeStatus(), PostedStatus{});

    // The loud probe falls back to the blank database when the server has nothing ...
    server.Route("/none", LengthAnswer("26808"));
    // Sets every piece of state the loud probe is expected to change, so each expectation below
    // shows one effect.
    theApp.m_strPackageUrl = server.Url("/none").c_str();
    theApp.m_strPendingMediaPath = "pending.mp4";
    theApp.m_strCurScriptPath = "some.script";
    theApp.m_bHasScript = 1;
    EXPECT_EQ(frame->CheckSubtitleAvailable(), 0);
    // A missing package posts the no-match message as kind 1 for 3 seconds, makes the blank
    // database current, moves the pending media to current and sets subtitle state 1.
    EXPECT_EQ(TakeStatus(), (PostedStatus{"没有匹配到字幕文件！", 1, 3}));
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strBlankScriptPath);
    EXPECT_EQ(theApp.m_strCurMediaPath, "pending.mp4");
    EXPECT_EQ(theApp.m_nSubtitleState, 1);
    EXPECT_EQ(theApp.m_bHasScript, 0);
    // ... and without an answer only forgets the database.
    theApp.m_strPackageUrl = "http://127.0.0.1:1/p";
    theApp.m_strCurScriptPath = "some.script";
    theApp.m_bHasScript = 1;
    EXPECT_EQ(frame->CheckSubtitleAvailable(), 0);
    EXPECT_EQ(TakeStatus(), PostedStatus{});
    EXPECT_EQ(theApp.m_strCurScriptPath, "some.script");
    EXPECT_EQ(theApp.m_bHasScript, 0);
}

TEST_F(NetSubtitles, ABatchStepsThroughItsMediaAndStoresWhatItDownloaded)
{
    // Five media cover each branch: a already stored, b missing on the server, c downloadable,
    // gone.mp4 never written, and e answered without a length, so its probe passes but no package
    // comes.
    const std::string a(1200, 'a'), b = "b content", c = "c content", e = "e content";
    const CString keyA = KeyOf(a), keyB = KeyOf(b), keyC = KeyOf(c), keyE = KeyOf(e);
    Store(keyA, zipfixture::Build({{"a.script", "a"}})); // already stored
    server.Route(PathOf(keyB), LengthAnswer("26808"));   // the server has nothing
    const std::string packageC = zipfixture::Build({{"c.script", "c database"}});
    server.Route(PathOf(keyC), 200, packageC);
    server.Route(PathOf(keyE), LengthAnswer(nullptr)); // answers, but no package comes
    for (const CString &strPath : {Media("a.mp4", a), Media("b.mp4", b), Media("c.mp4", c),
                                   ProgramPath("gone.mp4"), Media("e.mp4", e)})
        theApp.m_arrNetSubtitleMedia.Add(strPath);

    // Putting this command in the mailbox and polling it starts the batch, which first posts the
    // media count as kind 3 for 5 seconds.
    theApp.m_strNetSubtitleCmd = "DorvEnglishGetNetSubtitles:";
    frame->PollCommandMailboxes();
    EXPECT_EQ(TakeStatus(), (PostedStatus{"有5个视频需要获取字幕......", 3, 5}));
    // Each step requires the step timer to be running at 1000 ms before it is fired, then expects
    // the progress message for medium n of 5.
    const auto step = [&](int n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(afxtest::TimerPeriod(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STEP), 1000u);
        afxtest::FireTimer(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STEP);
        CString strText;
        strText.Format("正在处理第%d个视频/共5个视频。", n);
        EXPECT_EQ(TakeStatus(), (PostedStatus{strText, 3, 5}));
    };

    step(1); // stored: the server is not asked
    EXPECT_EQ(server.Requests().size(), 0u);
    step(2); // nothing on the server
    EXPECT_EQ(Requests(PathOf(keyB)), 1);
    step(3); // downloaded, then stored by timer 3400
    // Once c's download starts, the step timer stops and the store timer takes over. Firing it
    // before the job ends leaves it running at 1000 ms.
    EXPECT_FALSE(Running(CMainFrame::TIMER_NET_SUBTITLE_STEP));
    afxtest::FireTimer(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STORE); // not ready yet
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STORE), 1000u);
    ASSERT_NO_FATAL_FAILURE(AwaitPackageJob());
    EXPECT_EQ(theApp.m_strPackageReady, "true");
    afxtest::FireTimer(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STORE);
    EXPECT_FALSE(Running(CMainFrame::TIMER_NET_SUBTITLE_STORE));
    // c was requested twice: once to probe and once to download.
    EXPECT_EQ(Requests(PathOf(keyC)), 2); // the probe and the download
    step(4);                              // the media file is gone: skipped
    step(5);                              // the download ends without a package: the batch goes on
    // e's job ends without a package; after the store timer fires, the ready flag is empty, and
    // the job's messages are discarded.
    ASSERT_NO_FATAL_FAILURE(AwaitPackageJob());
    afxtest::FireTimer(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STORE);
    EXPECT_EQ(theApp.m_strPackageReady, "");
    TakePendingStatus();

    // A step past the fifth medium posts the completion message and stops both timers.
    afxtest::FireTimer(hWnd, CMainFrame::TIMER_NET_SUBTITLE_STEP);
    EXPECT_EQ(TakeStatus(), (PostedStatus{"全部字幕下载完成。", 3, 5}));
    EXPECT_FALSE(Running(CMainFrame::TIMER_NET_SUBTITLE_STEP));
    EXPECT_FALSE(Running(CMainFrame::TIMER_NET_SUBTITLE_STORE));

    // Only a (stored earlier) and c (stored by the batch) are in the store; b and e left nothing.
    CDetailWordPane &pane = frame->m_wndWordPane;
    EXPECT_EQ(pane.IsPackageStored(keyA), 1);
    EXPECT_EQ(pane.IsPackageStored(keyB), 0);
    EXPECT_EQ(pane.IsPackageStored(keyE), 0);
    ASSERT_EQ(pane.IsPackageStored(keyC), 1);
    // LoadSubtitlePackage unpacks the package of m_strPackageKey into the temporary script path
    // and returns that key.
    theApp.m_strPackageKey = keyC;
    EXPECT_EQ(pane.LoadSubtitlePackage(), keyC);
    EXPECT_EQ(ReadBytes(ToOsPath(theApp.m_strTmpScriptPath)), "c database");
}

TEST_F(NetSubtitles, TheSingleFetchTakesTheScriptBesideThenTheStoreThenTheServer)
{
    // A subtitle database beside the media: nothing else is asked.
    const std::string beside = "beside content";
    // A database with the media's stem beside it wins: it becomes current and the server is never
    // asked, though a package is routed for that key.
    theApp.m_strPendingMediaPath = Media("beside.mp4", beside);
    std::ofstream(folder.file("beside.script")) << "db";
    server.Route(PathOf(KeyOf(beside)), 200, zipfixture::Build({{"x.script", "x"}}));
    frame->GetNetSubtitle();
    EXPECT_EQ(theApp.m_strCurScriptPath, ProgramPath("beside.script"));
    EXPECT_EQ(server.Requests().size(), 0u);

    // A stored package is unpacked and becomes current.
    const std::string stored = "stored content";
    // The key is taken from the content, not the file name, so the stored package is found for
    // stored-480p.mp4.
    Store(KeyOf(stored), zipfixture::Build({{"s.script", "stored database"}}));
    theApp.m_strPendingMediaPath = Media("stored-480p.mp4", stored);
    theApp.m_strCurScriptPath.Empty();
    frame->GetNetSubtitle();
    EXPECT_EQ(theApp.m_strPackageKey, KeyOf(stored));
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strTmpScriptPath);
    EXPECT_EQ(ReadBytes(ToOsPath(theApp.m_strTmpScriptPath)), "stored database");
    EXPECT_EQ(server.Requests().size(), 0u);

    // From the server, at the address the replacement list makes, stored by timer 2600.
    const std::string fetched = "fetched content";
    const std::string package = zipfixture::Build({{"f.script", "fetched database"}});
    // The package is routed only at the .zip path, so it is found only if the replacement pair
    // rewrites ".jpg" to ".zip" in the address.
    server.Route(PathOf(KeyOf(fetched), ".zip"), 200, package);
    theApp.m_arrReplacePairs.Add(".jpg");
    theApp.m_arrReplacePairs.Add(".zip");
    theApp.m_strPendingMediaPath = Media("fetched.mp4", fetched);
    theApp.m_strCurScriptPath.Empty();
    frame->GetNetSubtitle();
    // The single fetch starts timer 2600 at 1000 ms instead of unpacking at once.
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, CMainFrame::TIMER_NET_SUBTITLE_SINGLE_STORE), 1000u);
    ASSERT_NO_FATAL_FAILURE(AwaitPackageJob());
    // The update window's unpacking already made the fetched database current; timer 2600 then
    // stores the package, stops itself and empties the ready flag.
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strTmpScriptPath);
    EXPECT_EQ(ReadBytes(ToOsPath(theApp.m_strTmpScriptPath)), "fetched database");
    afxtest::FireTimer(hWnd, CMainFrame::TIMER_NET_SUBTITLE_SINGLE_STORE);
    EXPECT_FALSE(Running(CMainFrame::TIMER_NET_SUBTITLE_SINGLE_STORE));
    EXPECT_EQ(theApp.m_strPackageReady, "");
    EXPECT_EQ(frame->m_wndWordPane.IsPackageStored(KeyOf(fetched)), 1);

    // Nothing on the server: the message and the blank database.
    const std::string missing = "missing content";
    // A length of 26808 counts as missing: the no-match message, the blank database, and no store
    // timer.
    server.Route(PathOf(KeyOf(missing), ".zip"), LengthAnswer("26808"));
    theApp.m_strPendingMediaPath = Media("missing.mp4", missing);
    theApp.m_strCurScriptPath.Empty();
    TakePendingStatus();
    frame->GetNetSubtitle();
    EXPECT_EQ(TakeStatus(), (PostedStatus{"没有匹配到字幕文件！", 1, 3}));
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strBlankScriptPath);
    EXPECT_FALSE(Running(CMainFrame::TIMER_NET_SUBTITLE_SINGLE_STORE));
}

} // namespace
