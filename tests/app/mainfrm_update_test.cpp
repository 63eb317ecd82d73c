// The frame's update check against a real HTTP server on 127.0.0.1 named by the update server's
// host setting: the manual check of command 33157 through timer 1800, and the start-up timer's
// server address and automatic check.

#include <algorithm>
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
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/killwrite.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;

namespace {

// The path the test server answers; its P1 segment matches the product id the fixture sets.
constexpr char kUpdatePath[] = "/update/P1/update.data";

// Starts the program with the update server's host pointed at the test server and the internet
// reported as connected.
class FrameUpdate : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        afxtest::SetInternetConnected(1);
        // The update server's host is read from this variable, which the missing-piece test
        // changes per case.
        setenv("QUILLMERE_HOST_UPDATESERVER", server.HostSetting().c_str(), 1);
        WriteSmallProgramFolder();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // Set after the start, so product id P1 is in place for every check.
        theApp.m_strProductId = "P1";
        // Drains the start-up messages, so each test reads only the statuses it causes.
        TakePendingStatus();
    }
    void TearDown() override
    {
        // Update work runs on worker threads; waiting up to 30 seconds lets them end before the
        // program is torn down and the settings are cleared.
        EXPECT_TRUE(CUpdateDlg::WaitForWorkers(30000)) << "update workers still running";
        StartedProgram::TearDown();
        theApp.m_strProductId.Empty();
        theApp.m_strServerIp.Empty();
        unsetenv("QUILLMERE_HOST_UPDATESERVER");
        afxtest::SetInternetConnected(-1);
    }
    fs::path UpdateData() const { return ToOsPath(theApp.m_strUpdateDataPath); }
    fs::path PrdId() const { return ToOsPath(theApp.m_strPrdIdPath); }
    // Routes the update path to an empty reply with this status and, when given, a Content-Length;
    // the check reads the length, not a body.
    void Serve(int nStatus, const char *pszLength)
    {
        TestHttpServer::Response response{nStatus, "", {}, ""};
        response.framing = TestHttpServer::Response::Framing::None;
        if (pszLength)
            response.headers.push_back(std::string("Content-Length: ") + pszLength);
        server.Route(kUpdatePath, response);
    }

    TestHttpServer server;
};

TEST_F(FrameUpdate, TheManualCheckComparesTheLengthsAndSaysWhatItFound)
{
    struct Case
    {
        const char *local; // nullptr: no local update.data
        int status;
        const char *length;
        int result;
        const char *message;
        int kind;
    };
    const char *kNoUpdate = "您的软件不需要更新。";
    const char *kUpdate = "检测到软件有可更新项，正在更新......";
    const char *kNoServer = "无法建立与服务器连接，不能更新！";
    // The local update.data holds 12345, five bytes. The remote length is compared as text: "5"
    // means no update, while "6" and "05" mean an update. No local file means an update. A status
    // other than 200, or no length, means no connection, kind 1.
    const std::vector<Case> cases = {
        {"12345", 200, "5", 0, kNoUpdate, 3}, {"12345", 200, "6", 1, kUpdate, 3},
        {"12345", 200, "05", 1, kUpdate, 3},  {nullptr, 200, "5", 1, kUpdate, 3},
        {"12345", 404, "5", 0, kNoServer, 1}, {"12345", 500, "5", 0, kNoServer, 1},
        {"12345", 304, "6", 0, kNoServer, 1}, {nullptr, 200, nullptr, 0, kNoServer, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.local ? c.local : "-") << " " << c.status << " "
                                        << (c.length ? c.length : "-"));
        // Each case starts without update.data and without the product id file, so the file's
        // contents show that the check wrote it again.
        fs::remove(UpdateData());
        if (c.local)
            std::ofstream(UpdateData(), std::ios::binary) << c.local;
        fs::remove(PrdId());
        Serve(c.status, c.length);
        EXPECT_EQ(frame->CheckForUpdate(), c.result);
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), c.message);
        EXPECT_EQ(nKind, c.kind);
        EXPECT_EQ(nSeconds, 5);
        EXPECT_EQ(ReadBytes(PrdId()), "P1\r\n"); // written before every request
    }
    EXPECT_EQ(server.Requests().back().path, kUpdatePath);
    // The program's name, as the automatic check and the downloader send it.
    EXPECT_EQ(server.Requests().back().Header("User-Agent"), "QuillmereReader");
}

// Each missing piece stops the check before any request reaches the test server; the server-down
// case aims at port 1 instead.
TEST_F(FrameUpdate, TheManualCheckStopsWithAMessageAtEachMissingPiece)
{
    Serve(200, "6");
    struct Case
    {
        const char *name;
        int connected;
        const char *host;
        const char *product;
        const char *message;
    };
    const std::string here = server.HostSetting();
    const std::vector<Case> cases = {
        {"offline", 0, here.c_str(), "P1", "您的电脑没有联网，不能更新！"},
        {"unknown host", 1, "nohost.invalid", "P1", "获取服务器IP失败，请稍后再更新！"},
        {"no product id", 1, here.c_str(), "", "获取产品ID失败，不能更新！"},
        {"server down", 1, "127.0.0.1:1", "P1", "无法建立与服务器连接，不能更新！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        afxtest::SetInternetConnected(c.connected);
        setenv("QUILLMERE_HOST_UPDATESERVER", c.host, 1);
        theApp.m_strProductId = c.product;
        EXPECT_EQ(frame->CheckForUpdate(), 0);
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), c.message);
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 5);
    }
    EXPECT_TRUE(server.Requests().empty());
}

// Two commands leave one timer 1800 with a one-second period and no request; only the timer's
// firing sends the check.
TEST_F(FrameUpdate, TheCommandGivesOneCheckASecondLaterAndANewVersionGoesToTheDownloader)
{
    Serve(200, "6");
    std::ofstream(UpdateData(), std::ios::binary) << "12345";
    frame->SendMessage(WM_COMMAND, ID_UPDATE_SOFT);
    frame->SendMessage(WM_COMMAND, ID_UPDATE_SOFT);
    ASSERT_TRUE(Running(1800));
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 1800), 1000u);
    EXPECT_TRUE(server.Requests().empty());

    // Emptied so that the queue shows only what this firing adds.
    frame->m_arrDownloaderQueue.RemoveAll();
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1800));
    EXPECT_FALSE(Running(1800));
    EXPECT_EQ(server.Requests().size(), 1u);
    ASSERT_EQ(frame->m_arrDownloaderQueue.GetSize(), 1);
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], "DorvSoftUpdate: ");
    const auto &opens = afxtest::ShellOpens();
    ASSERT_FALSE(opens.empty());
    // A newer version starts the downloader hidden.
    EXPECT_EQ(opens.back().file, theApp.m_strDownloaderExePath);
    EXPECT_EQ(opens.back().nShowCmd, SW_HIDE);

    // Equal lengths: nothing for the downloader.
    Serve(200, "5");
    frame->m_arrDownloaderQueue.RemoveAll();
    frame->SendMessage(WM_COMMAND, ID_UPDATE_SOFT);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1800));
    EXPECT_EQ(frame->m_arrDownloaderQueue.GetSize(), 0);
    EXPECT_EQ(TakePendingStatus(), "您的软件不需要更新。");
}

class FrameUpdateThreads : public FrameUpdate
{};

// Timer 900 resolves the server, stores the local length as text and starts the automatic check on
// a worker, whose message is there once the wait ends.
TEST_F(FrameUpdateThreads, TheStartUpTimerFindsTheServerAndChecksOnTheWorker)
{
    Serve(200, "6");
    std::ofstream(UpdateData(), std::ios::binary) << "12345";
    TakePendingStatus();
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_EQ(theApp.m_strServerIp, server.HostSetting().c_str());
    EXPECT_EQ(theApp.m_strLocalUpdateSize, "5");
    ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000)) << "the automatic check did not end";
    EXPECT_EQ(TakePendingStatus(),
              "检测到有新版本软件可用，如果您想更新软件，请点击[配置]页里面的[更新软件]按钮。");
    EXPECT_EQ(server.Requests().size(), 1u);

    // A host that cannot be resolved leaves no address, and the check sends nothing.
    setenv("QUILLMERE_HOST_UPDATESERVER", "nohost.invalid", 1);
    // Set again so that a second firing runs the start-up step once more.
    frame->SetTimer(900, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_TRUE(theApp.m_strServerIp.IsEmpty());
    ASSERT_TRUE(CUpdateDlg::WaitForWorkers(30000));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(TakePendingStatus(), "");
}

} // namespace

// Alternating ids make each write differ from the file it replaces.
TEST_F(FrameUpdate, AProductIdWriteKilledAnywhereLeavesTheOldOrTheNewId)
{
    ExpectKilledWritesLeaveOldOrNew(
        [this](int nRound) { frame->WriteProductIdFile(nRound % 2 == 0 ? "P1" : "QRPRO"); },
        [this] { return FileBytes(PrdId()); });
}
