// The hidden update window against a real HTTP server on 127.0.0.1: the download worker and its
// notices, the post-download unpacking of a subtitle package, and the automatic update check.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/updatedlg.h"
#include "platform/testing/hooks.h"
#include "platform/testing/net_hooks.h"
#include "resources/resource.h"
#include "tests/library/zipfixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Records the notices that a download worker posts.
class CNoticeRecorder : public CWnd
{
public:
    // Keeps each (wParam, lParam) pair in arrival order; the tests compare the whole list with the
    // expected one.
    LRESULT OnNotice(WPARAM wParam, LPARAM lParam)
    {
        notices.emplace_back(wParam, lParam);
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    DECLARE_MESSAGE_MAP()
};

// Sends WM_DOWNLOAD_NOTIFY to OnNotice; other messages take CWnd's default handling.
BEGIN_MESSAGE_MAP(CNoticeRecorder, CWnd)
    ON_MESSAGE(WM_DOWNLOAD_NOTIFY, &CNoticeRecorder::OnNotice)
END_MESSAGE_MAP()

const std::pair<WPARAM, LPARAM> kIncomplete{DOWNLOAD_INCOMPLETE, DOWNLOAD_INCOMPLETE};

// Lets the worker's posts travel through the user-interface thread to their window.
void Deliver()
{
    // Runs the event loop a fixed number of times. A message posted while an earlier one is being
    // handled gets a later round in which to arrive.
    for (int i = 0; i < 4; ++i)
        afxtest::ProcessEvents();
}

class UpdateWindowBase : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        // Every test starts from the connected state, value 1; TearDown passes -1 afterwards.
        afxtest::SetInternetConnected(1);
        fs::create_directories(dir.path() / "AppData" / "Temp");
        theApp.m_strTmpJpgPath = dir.programPath() + "AppData\\Temp\\tmpjpg.jpg";
        theApp.m_strTmpScriptPath = dir.programPath() + "AppData\\Temp\\tmpscript.script";
        theApp.m_strCurScriptPath.Empty();
        theApp.m_strPackageReady.Empty();
        // Discards any status left pending, so each test's TakePendingStatus sees only what that
        // test caused.
        TakePendingStatus();
        // The update dialog is created from its resource, and the recorder is a small hidden popup
        // that exists only to receive notices.
        ASSERT_TRUE(dlg.Create(IDD_UPDATE_FORM, nullptr));
        ASSERT_TRUE(
            recorder.CreateEx(0, nullptr, "notices", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    void TearDown() override
    {
        // Workers post to these windows, so all of them must end before the windows are destroyed;
        // Deliver then flushes their last posts.
        EXPECT_TRUE(CUpdateDlg::WaitForWorkers(30000)) << "update window workers still running";
        Deliver();
        recorder.DestroyWindow();
        dlg.DestroyWindow();
        afxtest::SetInternetConnected(-1);
        afxtest::ClearRecords();
    }
    // Reports whether the given timer id is currently set on the dialog, according to afxtest's
    // record of timers.
    bool Running(UINT_PTR nID) const
    {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(dlg.GetSafeHwnd());
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }
    fs::path Temp(const char *name) const { return dir.path() / "AppData" / "Temp" / name; }
    // Downloads on a worker of the window, the notices going to the recorder.
    void Download(const std::string &url, const CString &strPath)
    {
        // The URL, path and recorder handle are captured by value, so the worker relies on nothing
        // on this helper's stack.
        CUpdateDlg::RunWorker([url, strPath, hWnd = recorder.GetSafeHwnd()] {
            CUpdateDlg::DownloadUrlToFile(url.c_str(), strPath, hWnd);
        });
        // Waiting and then delivering means recorder.notices is complete when this helper returns.
        // A failed ASSERT here ends only this helper, not the test.
        ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000)) << "the download did not end";
        Deliver();
    }

    TempProgramDir dir;
    TestHttpServer server;
    CUpdateDlg dlg;
    CNoticeRecorder recorder;
};

class UpdateDownloadThreads : public UpdateWindowBase
{};

// Notices carry (bytes received, declared length). A 100-byte body gives only the incomplete
// notice, while 101 bytes give {101,101}. A 1500-of-2000 body adds a failure status, and a body
// with no declared length ends with {300,0} and the incomplete notice but no message.
TEST_F(UpdateDownloadThreads, NoticesCountBytesAboveOneHundredAndOnlyAFullFileCompletes)
{
    struct Case
    {
        const char *name;
        TestHttpServer::Response response;
        size_t expectedSize;
        std::vector<std::pair<WPARAM, LPARAM>> notices;
        bool failed;
    };
    // This response declares 2000 bytes but carries only 1500; noLength declares no length at all.
    TestHttpServer::Response shortBody{200, "", {"Content-Length: 2000"}, std::string(1500, 'x')};
    shortBody.framing = TestHttpServer::Response::Framing::None;
    TestHttpServer::Response noLength{200, "", {}, std::string(300, 'n')};
    noLength.framing = TestHttpServer::Response::Framing::None;
    const std::vector<Case> cases = {
        {"100 bytes", {200, "", {}, std::string(100, 'a')}, 100, {kIncomplete}, false},
        {"101 bytes", {200, "", {}, std::string(101, 'b')}, 101, {{101, 101}}, false},
        {"short body", shortBody, 1500, {{1500, 2000}, kIncomplete}, true},
        {"no length", noLength, 300, {{300, 0}, kIncomplete}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // Each case gets its own route, so one case's response cannot answer another case.
        const std::string path = "/f/" + std::to_string(i);
        server.Route(path, c.response);
        recorder.notices.clear();
        TakePendingStatus();
        // Every case writes the same target, so the size check shows that the file is rewritten
        // each time.
        const fs::path target = Temp("file.bin");
        Download(server.Url(path), dir.programPath() + "AppData\\Temp\\file.bin");
        EXPECT_EQ(fs::file_size(target), c.expectedSize);
        EXPECT_EQ(recorder.notices, c.notices);
        int nKind = 0;
        const CString strMessage = TakePendingStatus(&nKind);
        if (c.failed) {
            EXPECT_EQ(nKind, 1);
            EXPECT_NE(strMessage.Find("文件下载失败"), -1) << strMessage.GetString();
        } else {
            EXPECT_EQ(strMessage, "");
        }
    }
}

TEST_F(UpdateDownloadThreads, AFailedRequestLeavesTheLocalFileAsItWasAndSaysSo)
{
    server.Route("/missing", 404, std::string(500, 'e')); // an error page is never the file
    const fs::path target = Temp("keep.bin");
    std::ofstream(target, std::ios::binary) << "old content";
    const CString strTarget = dir.programPath() + "AppData\\Temp\\keep.bin";

    // The second address is a loopback port with no server behind it, so the connection itself
    // fails.
    for (const std::string &url : {server.Url("/missing"), std::string("http://127.0.0.1:1/x")}) {
        SCOPED_TRACE(url);
        recorder.notices.clear();
        Download(url, strTarget);
        // The old content survives both failures, so the target is left untouched unless a
        // download succeeds.
        EXPECT_EQ(ReadBytes(target), "old content");
        EXPECT_EQ(recorder.notices, (std::vector<std::pair<WPARAM, LPARAM>>{kIncomplete}));
        int nKind = 0;
        EXPECT_NE(TakePendingStatus(&nKind).Find("文件下载失败"), -1);
        EXPECT_EQ(nKind, 1);
    }
    // A local file that cannot be created.
    server.Route("/ok", 200, std::string(200, 'k'));
    // The target's folder does not exist. The worker reports that it cannot write the file and
    // does not create the folder.
    Download(server.Url("/ok"), dir.programPath() + "AppData\\NoSuchFolder\\x.bin");
    EXPECT_NE(TakePendingStatus().Find("无法写入本地文件"), -1);
    EXPECT_FALSE(fs::exists(dir.path() / "AppData" / "NoSuchFolder"));
}

TEST_F(UpdateDownloadThreads, APackageDownloadEndsWithItsScriptReady)
{
    const std::string archive = zipfixture::Build(
        {{"readme.txt", std::string(300, 'r')}, {"talk.script", "the script"}, {"b.script", "b"}});
    server.Route("/subtitles/a/abc.jpg", 200, archive);
    // The stale script is written first so the final check shows it was replaced.
    std::ofstream(Temp("tmpscript.script"), std::ios::binary) << "stale";
    theApp.m_strPackageUrl = server.Url("/subtitles/a/abc.jpg").c_str();

    dlg.StartPackageDownload();
    // Starting the package download sets job state 14 at once, before the worker has ended.
    EXPECT_EQ(dlg.m_nJobState, 14);
    ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
    // The unpacking step runs on timer 500, at a 1000 ms period, which the completed download
    // starts.
    ASSERT_TRUE(WaitFor([&] { return Running(500); }, 10s)) << "post-download timer 500";
    EXPECT_EQ(afxtest::TimerPeriod(dlg.GetSafeHwnd(), 500), 1000u);
    EXPECT_EQ(ReadBytes(Temp("tmpjpg.jpg")), archive);

    // Firing the timer by hand unpacks tmpjpg.jpg. It marks the package "true" and makes the
    // temporary script the current one.
    afxtest::FireTimer(dlg.GetSafeHwnd(), 500);
    EXPECT_FALSE(Running(500));
    EXPECT_EQ(theApp.m_strPackageReady, "true");
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strTmpScriptPath);
    EXPECT_EQ(ReadBytes(Temp("tmpscript.script")), "the script"); // the first ".script" entry
}

TEST_F(UpdateDownloadThreads, APackageThatCannotBeDownloadedEndsItsJobAsFailed)
{
    server.Route("/subtitles/a/abc.jpg", 404, std::string(500, 'e'));
    theApp.m_strPackageUrl = server.Url("/subtitles/a/abc.jpg").c_str();

    dlg.StartPackageDownload();
    ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
    // A 404 answer ends the job with "failed", and the unpacking timer never starts.
    EXPECT_TRUE(WaitFor([] { return theApp.m_strPackageReady == "failed"; }, 10s));
    EXPECT_FALSE(Running(500));
    // The same notice ends no other job.
    theApp.m_strPackageReady.Empty();
    // In state 13, the same incomplete notice neither touches the package state nor starts a
    // timer.
    dlg.m_nJobState = 13;
    dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_INCOMPLETE, DOWNLOAD_INCOMPLETE);
    EXPECT_EQ(theApp.m_strPackageReady, "");
    EXPECT_TRUE(afxtest::RunningTimers(dlg.GetSafeHwnd()).empty());
}

// The steps on the user-interface thread, without a worker.
class UpdateWindow : public UpdateWindowBase
{};

TEST_F(UpdateWindow, ABrokenPackageIsReportedAndAStaleScriptIsNeverTaken)
{
    for (const std::string &content :
         {std::string("not a zip at all"), zipfixture::Build({{"readme.txt", "no script"}})}) {
        std::ofstream(Temp("tmpjpg.jpg"), std::ios::binary) << content;
        std::ofstream(Temp("tmpscript.script"), std::ios::binary) << "stale";
        // Setting and firing timer 500 runs the unpacking step directly, with no download before
        // it.
        dlg.SetTimer(500, 1000, nullptr);
        afxtest::FireTimer(dlg.GetSafeHwnd(), 500);
        int nKind = 0;
        // Both a file that is not an archive and an archive without a ".script" entry give this
        // status with kind 1.
        EXPECT_EQ(TakePendingStatus(&nKind), "字幕库文件已经破损!");
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(theApp.m_strPackageReady, "failed"); // a fetch waiting for it goes on
        // The stale script is never taken as the current one.
        EXPECT_TRUE(theApp.m_strCurScriptPath.IsEmpty());
        theApp.m_strPackageReady.Empty();
    }
    // No archive at all: no message, and the job has failed.
    fs::remove(Temp("tmpjpg.jpg"));
    dlg.SetTimer(500, 1000, nullptr);
    afxtest::FireTimer(dlg.GetSafeHwnd(), 500);
    EXPECT_EQ(TakePendingStatus(), "");
    EXPECT_EQ(theApp.m_strPackageReady, "failed");
}

TEST_F(UpdateWindow, UnzippingAnArchiveWritesItsEntriesBesideItAndNowhereElse)
{
    std::ofstream(Temp("a.jpg"), std::ios::binary)
        << zipfixture::Build({{"one.txt", "1"}, {"sub/two.txt", "2"}, {"../escape.txt", "x"}});
    std::ofstream(Temp("a.script"), std::ios::binary) << "old";

    EXPECT_EQ(dlg.UnzipPackageFile(dir.programPath() + "AppData\\Temp\\a.jpg"), 0); // one refused
    // The old script beside the archive is removed before the entries are written.
    EXPECT_FALSE(fs::exists(Temp("a.script")));
    // The target is the archive's path with ".jpg" replaced by ".script".
    EXPECT_EQ(dlg.m_strUnzipTarget, dir.programPath() + "AppData\\Temp\\a.script");
    EXPECT_EQ(ReadBytes(Temp("one.txt")), "1");
    // An entry in a sub-folder is written into that sub-folder, beside the archive.
    EXPECT_EQ(ReadBytes(Temp("sub/two.txt")), "2");
    // The "../escape.txt" entry is refused, so nothing is written above the archive's folder.
    EXPECT_FALSE(fs::exists(dir.path() / "AppData" / "escape.txt"));
    // An archive that does not exist also gives 0.
    EXPECT_EQ(dlg.UnzipPackageFile(dir.programPath() + "AppData\\Temp\\none.jpg"), 0);
}

// Only the archive's own name changes: an archive in a folder named "Pics.jpg" replaces its own
// ".script" there, never a file of a "Pics.script" folder beside it.
TEST_F(UpdateWindow, AnArchiveInAFolderNamedLikeAnImageLeavesOtherFoldersAlone)
{
    fs::create_directories(Temp("Pics.jpg"));
    fs::create_directories(Temp("Pics.script"));
    std::ofstream(Temp("Pics.jpg/a.jpg"), std::ios::binary)
        << zipfixture::Build({{"one.txt", "1"}});
    std::ofstream(Temp("Pics.jpg/a.script"), std::ios::binary) << "old";
    std::ofstream(Temp("Pics.script/a.script"), std::ios::binary) << "unrelated";

    // Here nothing is refused, so the call gives 1.
    EXPECT_EQ(dlg.UnzipPackageFile(dir.programPath() + "AppData\\Temp\\Pics.jpg\\a.jpg"), 1);
    EXPECT_EQ(dlg.m_strUnzipTarget, dir.programPath() + "AppData\\Temp\\Pics.jpg\\a.script");
    EXPECT_FALSE(fs::exists(Temp("Pics.jpg/a.script")));
    EXPECT_EQ(ReadBytes(Temp("Pics.script/a.script")), "unrelated");
    EXPECT_EQ(ReadBytes(Temp("Pics.jpg/one.txt")), "1");
}

TEST_F(UpdateWindow, CompletionStartsTheJobsStepAndOnlyItsStep)
{
    struct Case
    {
        int state;
        UINT_PTR timer;
        UINT period;
    };
    // Each job state has its own timer: 11→200, 12→300, 13→400, 14→500 and 15→600. All run at 2000
    // ms except 500, which runs at 1000 ms.
    for (const Case c : {Case{11, 200, 2000}, Case{12, 300, 2000}, Case{13, 400, 2000},
                         Case{14, 500, 1000}, Case{15, 600, 2000}}) {
        SCOPED_TRACE(c.state);
        dlg.m_nJobState = c.state;
        // 4000 of 5000 bytes is not complete, so no timer may start yet.
        dlg.SendMessage(WM_DOWNLOAD_NOTIFY, 4000, 5000); // not complete yet
        EXPECT_FALSE(Running(c.timer));
        dlg.SendMessage(WM_DOWNLOAD_NOTIFY, 5000, 5000);
        EXPECT_EQ(afxtest::TimerPeriod(dlg.GetSafeHwnd(), c.timer), c.period);
        // The timer is killed so that the next case starts with none set.
        dlg.KillTimer(c.timer);
    }
    // Code 30 changes the state, so a completing notice starts nothing.
    dlg.m_nJobState = 14;
    dlg.SendMessage(WM_DOWNLOAD_NOTIFY, 30, 30);
    EXPECT_EQ(dlg.m_nJobState, 30);
    dlg.SendMessage(WM_DOWNLOAD_NOTIFY, 5000, 5000);
    EXPECT_TRUE(afxtest::RunningTimers(dlg.GetSafeHwnd()).empty());
}

// The size probes against the server, their notices handled by the real window.
class UpdateProbeThreads : public UpdateWindowBase
{};

TEST_F(UpdateProbeThreads, AProbeHandsOverTheLengthOfA200AnswerAndTheWindowDecides)
{
    struct Case
    {
        const char *name;
        int job;
        int status;
        const char *length;    // nullptr: no Content-Length
        LONGLONG expectedSize; // -1: unchanged
        bool downloads;        // the notice started the job's download
        int state;             // the window's job state afterwards
    };
    // expectedSize -1 means the stored server size must stay unchanged. "downloads" means the
    // notice started a second request, and "state" is the job state after both rounds. Jobs 12 and
    // 13 compare against the 5-byte local.bin, so a declared length of 5 means no download.
    const std::vector<Case> cases = {
        {"12 differs", 12, 200, "1234", 1234, true, 12},
        {"12 same size", 12, 200, "5", 5, false, 0},
        {"12 missing", 12, 404, "9", 0, false, 0},
        {"12 error page", 12, 500, "1234", -1, false, 0},
        {"13 same size as its own file", 13, 200, "5", 5, false, 0},
        {"13 differs", 13, 200, "1234", 1234, true, 13},
        {"13 missing", 13, 404, nullptr, 0, false, 0},
        {"15 no length, no local file", 15, 200, nullptr, 0, false, 0},
        {"15 missing", 15, 404, nullptr, 0, false, 0},
        {"30 found", 30, 200, "7", -1, false, 30},
        {"30 missing", 30, 404, nullptr, -1, false, 0},
        {"11 at its own address", 11, 200, "1234", 1234, true, 11},
    };
    const CString strLocal = dir.programPath() + "AppData\\Temp\\local.bin";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        TestHttpServer::Response response{c.status, "", {}, "body"};
        response.framing = TestHttpServer::Response::Framing::None;
        if (c.length)
            response.headers.push_back(std::string("Content-Length: ") + c.length);
        const std::string path = "/probe/" + std::to_string(i);
        server.Route(path, response);
        // A probe makes one request, and a probe that leads to a download makes two; the count is
        // measured from this point.
        const size_t nBefore = server.Requests().size();
        // Every stored server size starts at -1, so a value the probe left alone can be told apart
        // from 0.
        for (LONGLONG *pSize : {&theApp.m_nJob11ServerSize, &theApp.m_nJob12ServerSize,
                                &theApp.m_nJob13ServerSize, &theApp.m_nJob15ServerSize})
            *pSize = -1;
        dlg.m_nJobState = 0;
        const CString strUrl = server.Url(path).c_str();
        // Job 13 measures its own file, job 15 the given one (missing here); job 11 asks for
        // the address the application object names.
        theApp.m_strJob11Url = theApp.m_strJob13Url = strUrl;
        theApp.m_strJob11Path = dir.programPath() + "AppData\\Temp\\job.bin";
        theApp.m_strJob13Path = strLocal;
        // local.bin is rewritten each case because a download in the case before may have replaced
        // it.
        std::ofstream(Temp("local.bin"), std::ios::binary) << "12345"; // a download replaces it
        switch (c.job) {
        case 11:
            EXPECT_EQ(dlg.StartSizeProbe11("http://127.0.0.1:1/unused", strLocal), 1);
            break;
        case 12:
            dlg.StartSizeProbe12(strUrl, strLocal);
            break;
        case 13:
            dlg.StartSizeProbe13(strUrl, dir.programPath() + "other.bin");
            break;
        case 15:
            dlg.StartSizeProbe15(strUrl, dir.programPath() + "none.bin");
            break;
        case 30:
            dlg.StartSizeProbe30(strUrl, strLocal);
            break;
        }
        // The first round lets the probe end and deliver its notice; the second lets any download
        // that notice started end too.
        ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
        Deliver();
        ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
        Deliver();
        // Job 30 falls through to job 15's size, which is not checked for job 30.
        const LONGLONG *pSize = c.job == 11   ? &theApp.m_nJob11ServerSize
                                : c.job == 12 ? &theApp.m_nJob12ServerSize
                                : c.job == 13 ? &theApp.m_nJob13ServerSize
                                              : &theApp.m_nJob15ServerSize;
        if (c.job != 30) {
            EXPECT_EQ(*pSize, c.expectedSize);
        }
        EXPECT_EQ(server.Requests().size() - nBefore, c.downloads ? 2u : 1u);
        EXPECT_EQ(dlg.m_nJobState, c.state);
        // Any timer that a completed download started is killed, so the next case begins with
        // none.
        for (UINT_PTR nTimer : afxtest::RunningTimers(dlg.GetSafeHwnd()))
            dlg.KillTimer(nTimer);
    }
    // Jobs 12 and 13 measured the 5-byte local.bin, while job 15 measured the missing none.bin as
    // 0.
    EXPECT_EQ(dlg.m_nLocalSize12, 5);
    EXPECT_EQ(dlg.m_nLocalSize13, 5);
    EXPECT_EQ(dlg.m_nLocalSize15, 0);
    EXPECT_EQ(dlg.m_strJob12Path, strLocal);

    // Job 14 asks nothing and starts the package download at once; no answer tells nothing.
    theApp.m_strPackageUrl = "http://127.0.0.1:1/package.jpg";
    // Job 14 ignores its arguments and starts the package download, so the state is 14.
    dlg.StartSizeProbe14("", "");
    theApp.m_nJob12ServerSize = -1;
    // The probe to a port with no server posts nothing that changes job 12's size.
    dlg.StartSizeProbe12("http://127.0.0.1:1/x", strLocal);
    ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
    Deliver();
    EXPECT_EQ(dlg.m_nJobState, 14);
    EXPECT_EQ(theApp.m_nJob12ServerSize, -1);
}

class UpdateCheckThreads : public UpdateWindowBase
{
protected:
    // Builds a check job with a default first member, the test server's host setting, a product id
    // and the local size given as text.
    CUpdateDlg::UpdateCheckJob Job(const char *pszLocal, const char *pszProduct = "P1") const
    {
        return {{}, server.HostSetting().c_str(), pszProduct, pszLocal};
    }
};

TEST_F(UpdateCheckThreads, OnlyADifferentLengthInA200AnswerIsANewVersion)
{
    struct Case
    {
        int status;
        const char *length; // nullptr: no Content-Length
        const char *local;
        UINT exit;
    };
    // The lengths are compared as text after trimming spaces: "  123 " equals "123" and gives 0,
    // while "0123" differs and gives 1. A 200 answer with no length, or any status other than 200,
    // gives 2.
    const std::vector<Case> cases = {
        {200, "123", "123", 0}, {200, "  123 ", "123", 0}, {200, "0123", "123", 1},
        {200, "500", "", 1},    {200, nullptr, "", 2},     {404, "9", "1", 2},
        {410, "9", "1", 2},     {500, "9", "1", 2},        {503, "9", "1", 2},
        {304, "9", "1", 2},     {420, "9", "1", 2},        {510, "9", "1", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.status << " " << (c.length ? c.length : "-") << " / " << c.local);
        TestHttpServer::Response response{c.status, "", {}, ""};
        response.framing = TestHttpServer::Response::Framing::None;
        if (c.length)
            response.headers.push_back(std::string("Content-Length:") + c.length);
        server.Route("/update/P1/update.data", response);
        EXPECT_EQ(CUpdateDlg::UpdateCheckThreadProc(Job(c.local)), c.exit);
        int nKind = 0, nSeconds = 0;
        const CString strMessage = TakePendingStatus(&nKind, &nSeconds);
        if (c.exit == 1) {
            EXPECT_EQ(strMessage, "检测到有新版本软件可用，如果您想更新软件，请点击[配置]页里面的["
                                  "更新软件]按钮。");
            // A new version is reported with kind 3, shown for 5 seconds.
            EXPECT_EQ(nKind, 3);
            EXPECT_EQ(nSeconds, 5);
        } else {
            EXPECT_EQ(strMessage, ""); // failures and equal lengths pass silently
        }
    }
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, "GET");
    EXPECT_EQ(requests.back().path, "/update/P1/update.data");
    // The request names the program in its User-Agent header.
    EXPECT_EQ(requests.back().Header("User-Agent"), "QuillmereReader"); // the program's name
}

TEST_F(UpdateCheckThreads, MissingInputsAndNoServerEndTheCheckWithoutARequest)
{
    server.Route("/update/P1/update.data", {200, "", {"Content-Length: 7"}, ""});
    // An empty product id, an empty server, or no connection each end the check with 2 before any
    // request is sent.
    EXPECT_EQ(CUpdateDlg::UpdateCheckThreadProc(Job("1", "")), 2u);
    CUpdateDlg::UpdateCheckJob noServer = Job("1");
    noServer.strServerIp.Empty();
    EXPECT_EQ(CUpdateDlg::UpdateCheckThreadProc(noServer), 2u);
    afxtest::SetInternetConnected(0);
    EXPECT_EQ(CUpdateDlg::UpdateCheckThreadProc(Job("1")), 2u);
    afxtest::SetInternetConnected(1);
    EXPECT_TRUE(server.Requests().empty());
    CUpdateDlg::UpdateCheckJob deadServer = Job("1");
    deadServer.strServerIp = "127.0.0.1:1";
    // A server that cannot be reached also gives 2, and no status is posted.
    EXPECT_EQ(CUpdateDlg::UpdateCheckThreadProc(deadServer), 2u);
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST_F(UpdateCheckThreads, TheStartedCheckUsesTheValuesOfItsStartAndReportsFromItsThread)
{
    server.Route("/update/P1/update.data", {200, "", {"Content-Length: 42"}, ""});
    theApp.m_strServerIp = server.HostSetting().c_str();
    theApp.m_strProductId = "P1";
    theApp.m_strLocalUpdateSize = "41";
    // Starting the check copies the server, product and local size into m_job, together with the
    // dialog's window handle.
    EXPECT_EQ(dlg.StartUpdateCheck("", ""), 1);
    EXPECT_EQ(dlg.m_job.hWnd, dlg.GetSafeHwnd());
    // Changed at once on this thread: the running check keeps its own copies.
    theApp.m_strServerIp = "x";
    theApp.m_strProductId = "other";
    theApp.m_strLocalUpdateSize = "42";
    ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000)) << "the update check did not end";
    // The worker posts the new-version status from its own thread, using the values copied at
    // start: 42 from the server differs from "41".
    EXPECT_NE(TakePendingStatus().Find("检测到有新版本软件可用"), -1);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/update/P1/update.data");
    // These shared strings are emptied so that later tests do not inherit them.
    theApp.m_strServerIp.Empty();
    theApp.m_strProductId.Empty();
    theApp.m_strLocalUpdateSize.Empty();
}

} // namespace
