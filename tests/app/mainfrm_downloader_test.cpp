// The main frame's side of the downloader exchange: starting the downloader, the command queue
// and files, the reply file, choosing and reading status files, the download text, the folder
// listing, and two downloads through our real downloader program.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "resources/resource.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/sleeper.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char kIdleText[] = "速度:0000 KB/s 进度:0000%";
const char kDoneText[] = "速度:0 KB/s 进度:100%";

// A listing in name order (the walk's order follows the folders).
std::vector<CString> Sorted(const CStringArray &arr)
{
    std::vector<CString> items = ArrayItems(arr);
    std::sort(items.begin(), items.end());
    return items;
}

// The text of a status file: ten fixed lines, then the positions, each padded with blanks as a
// writer may leave them.
std::string StatusText(const std::string &percent, const std::string &speed,
                       const std::string &running, const std::vector<std::string> &positions = {},
                       const std::string &media = "\\home\\u\\Playlist\\talk.mp4")
{
    std::vector<std::string> lines{media, "3000000", "100", "100",   percent,
                                   speed, "1",       "0",   running, "task-7"};
    lines.insert(lines.end(), positions.begin(), positions.end());
    std::string text;
    for (const std::string &line : lines)
        text += " " + line + " \r\n";
    return text;
}

class DownloaderExchange : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        afxtest::SetScreenSize(1280, 800);
        AfxSetCommandLine({});
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        statusDir = dir.path() / "AppData" / "DataExchange" / "DownloaderData";
        fs::create_directories(statusDir);
        fs::create_directories(dir.path() / "AppData" / "CommandExchange" / "Player2Downloader");
        fs::create_directories(dir.path() / "AppData" / "CommandExchange" / "Downloader2Player");
    }
    void TearDown() override
    {
        afxtest::SetShellStartsPrograms(false);
        // Only this test's own downloader: the program folder is the test's.
        theApp.KillProcessByName(theApp.m_strDownloaderExePath);
        // Ended before the next test: one left running would go on with this test's downloads
        // beside it.
        EXPECT_TRUE(WaitFor([] { return !theApp.IsProcessRunning(theApp.m_strDownloaderExePath); },
                            std::chrono::seconds(10)))
            << "the downloader outlived its test";
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    void WriteStatus(const std::string &name, const std::string &text) const
    {
        fs::create_directories((statusDir / name).parent_path());
        std::ofstream(statusDir / name, std::ios::binary) << text;
    }
    bool StatusExists(const std::string &name) const { return fs::exists(statusDir / name); }
    // The frame's one-second poll of the exchange, run as fast as the files move.
    void PollExchange()
    {
        frame->ReadDownloaderCommand();
        frame->ReadDownloaderStatus();
        frame->WriteDownloaderCommand();
    }
    // A local server and our real downloader, started by the shell like the program's.
    void ServeToTheRealDownloader(TestHttpServer &server,
                                  const std::vector<std::pair<std::string, std::string>> &files)
    {
        for (const auto &[path, body] : files)
            server.Route(path, 200, body);
        exchangetest::DownloaderProcess::Install(dir);
        afxtest::SetShellStartsPrograms(true);
        // The discarding of the first files after a reset is tested on its own.
        frame->m_nStatusRetries = -1;
    }
    void ClearStatusFolder() const
    {
        fs::remove_all(statusDir);
        fs::create_directories(statusDir);
    }
    CString PaneText() const
    {
        CMFCRibbonBaseElement *pane = frame->m_wndStatusBar.FindElement(ID_DOWNLOAD_PANE);
        return pane ? pane->GetText() : CString("(no pane)");
    }
    fs::path Os(const CString &programPath) const { return ToOsPath(programPath); }

    TempProgramDir dir;
    CMainFrame *frame = nullptr;
    fs::path statusDir;
};

TEST_F(DownloaderExchange, QueueStartsAMissingDownloaderHiddenAfterDroppingAStaleCommand)
{
    const fs::path command = Os(theApp.m_strPlayer2DlCmdPath);
    const fs::path marker = Os(theApp.m_strPlayer2DlCopyPath);
    std::ofstream(command) << "StopAllDownloadTask: ";
    std::ofstream(marker).close();

    frame->QueueDownloaderCommand("ShowDorvSoftDownloader: ");
    EXPECT_FALSE(fs::exists(command));
    EXPECT_FALSE(fs::exists(marker));
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    const afxtest::ShellRecord &open = afxtest::ShellOpens()[0];
    EXPECT_EQ(open.verb, "open");
    EXPECT_EQ(open.file, theApp.m_strDownloaderExePath);
    EXPECT_EQ(open.parameters, "");
    EXPECT_EQ(open.directory, "");
    EXPECT_EQ(open.nShowCmd, SW_HIDE);

    // While it runs, queueing neither starts it again nor touches a command in hand-over.
    fs::create_directories(dir.path() / "Downloader");
    SleeperProcess running(dir.path() / "Downloader", "DorvSoftDownloader.exe");
    ASSERT_TRUE(
        WaitFor([] { return theApp.IsProcessRunning(theApp.m_strDownloaderExePath) != 0; }, 10s));
    std::ofstream(command) << "StopAllDownloadTask: ";
    std::ofstream(marker).close();
    frame->QueueDownloaderCommand("StopAllDownloadTask: ");
    EXPECT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_TRUE(fs::exists(command));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(ArrayItems(frame->m_arrDownloaderQueue),
              (std::vector<CString>{"ShowDorvSoftDownloader: ", "StopAllDownloadTask: "}));
}

TEST_F(DownloaderExchange, WriterHandsOverOneCommandAtATimeAndEmptiesAWrittenQueue)
{
    const fs::path command = Os(theApp.m_strPlayer2DlCmdPath);
    const fs::path marker = Os(theApp.m_strPlayer2DlCopyPath);
    // Commands are never cut: a download request with a long address goes out whole.
    const std::string longCommand = "DorvSoftDlAndPlay:    http://127.0.0.1/"
                                    + std::string(5000, 'a')
                                    + "    \\home\\u\\我的 视频    talk.mp4";
    for (const char *entry : {"", "x", "ShowDorvSoftDownloader: "})
        frame->m_arrDownloaderQueue.Add(entry);
    frame->m_arrDownloaderQueue.Add(longCommand.c_str());

    frame->WriteDownloaderCommand();
    EXPECT_EQ(exchangetest::ReadFile(command), "ShowDorvSoftDownloader: ");
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(fs::file_size(marker), 0u);
    EXPECT_EQ(frame->m_arrDownloaderQueue.GetSize(), 4);
    EXPECT_EQ(frame->m_arrDownloaderQueue[2], "");

    // Nothing is written while either file of the last command is still there.
    fs::remove(command);
    frame->WriteDownloaderCommand();
    EXPECT_FALSE(fs::exists(command));
    std::ofstream(command) << "old";
    fs::remove(marker);
    frame->WriteDownloaderCommand();
    EXPECT_EQ(exchangetest::ReadFile(command), "old");
    EXPECT_FALSE(fs::exists(marker));

    fs::remove(command);
    frame->WriteDownloaderCommand();
    EXPECT_EQ(exchangetest::ReadFile(command), longCommand);
    EXPECT_TRUE(fs::exists(marker));

    // Only written (empty) and one-byte entries left: the queue is emptied, nothing written.
    fs::remove(command);
    fs::remove(marker);
    frame->WriteDownloaderCommand();
    EXPECT_EQ(frame->m_arrDownloaderQueue.GetSize(), 0);
    EXPECT_FALSE(fs::exists(command));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DownloaderExchange, CommandThatCannotBeWrittenStaysQueued)
{
    // The downloader makes its exchange folder when it starts; until then nothing is lost.
    fs::remove_all(dir.path() / "AppData" / "CommandExchange" / "Player2Downloader");
    frame->m_arrDownloaderQueue.Add("ShowDorvSoftDownloader: ");
    frame->WriteDownloaderCommand();
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], "ShowDorvSoftDownloader: ");
    EXPECT_FALSE(fs::exists(Os(theApp.m_strPlayer2DlCopyPath)));

    fs::create_directories(dir.path() / "AppData" / "CommandExchange" / "Player2Downloader");
    frame->WriteDownloaderCommand();
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], "");
    EXPECT_EQ(exchangetest::ReadFile(Os(theApp.m_strPlayer2DlCmdPath)), "ShowDorvSoftDownloader: ");
}

TEST_F(DownloaderExchange, ReplyIsTakenAndDeleted)
{
    const fs::path reply = Os(theApp.m_strDl2PlayerCmdPath);
    const fs::path replyMarker = Os(theApp.m_strDl2PlayerCopyPath);
    std::ofstream(reply) << "TaskDone: 1\r\nsecond line\r\n";
    std::ofstream(replyMarker).close();
    frame->ReadDownloaderCommand();
    EXPECT_FALSE(fs::exists(reply));
    EXPECT_TRUE(fs::exists(replyMarker)); // only removed at start-up
    frame->ReadDownloaderCommand();       // none there: nothing happens
}

// The exchange's folders are shared with another program, so anyone may place a link in them.
// The frame writes, reads and removes nothing through one: the learner's files where a linked
// folder or a link to nothing leads stay as they were, and no command goes out.
TEST_F(DownloaderExchange, NothingIsWrittenReadOrRemovedThroughALink)
{
    const fs::path learner = dir.path() / "learner";
    dir.writeFile("learner\\1.data", StatusText("50", "2048", "1"));
    dir.writeFile("learner\\2.data", "the learner's notes");
    dir.writeFile("learner\\command.data", "the learner's command notes");
    const fs::path commands = dir.path() / "AppData" / "CommandExchange";
    struct Link
    {
        fs::path at;
        fs::path to;
    };
    const Link folderLinks[] = {
        {commands / "Player2Downloader", learner},
        {commands / "Downloader2Player", learner},
        {statusDir, learner},
    };
    for (const Link &link : folderLinks) {
        fs::remove_all(link.at);
        fs::create_directory_symlink(link.to, link.at);
    }
    frame->m_nStatusRetries = -1;
    frame->m_arrDownloaderQueue.Add("ShowDorvSoftDownloader: ");
    ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 900)); // clears the command files
    for (int i = 0; i < 3; ++i) {
        PollExchange();
        frame->StartDownloader();
    }
    EXPECT_EQ(exchangetest::ReadFile(learner / "1.data"), StatusText("50", "2048", "1"));
    EXPECT_EQ(exchangetest::ReadFile(learner / "2.data"), "the learner's notes");
    EXPECT_EQ(exchangetest::ReadFile(learner / "command.data"), "the learner's command notes");
    EXPECT_FALSE(fs::exists(learner / "commandcopy.data"));
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], "ShowDorvSoftDownloader: ");
    EXPECT_NE(PaneText(), "速度:2 KB/s 进度:50%");

    // A link to nothing at the command's name makes no file where it leads.
    for (const Link &link : folderLinks) {
        fs::remove(link.at);
        fs::create_directories(link.at);
    }
    fs::create_symlink(learner / "made.data", Os(theApp.m_strPlayer2DlCmdPath));
    frame->WriteDownloaderCommand();
    EXPECT_FALSE(fs::exists(learner / "made.data"));
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], "ShowDorvSoftDownloader: ");
}

TEST_F(DownloaderExchange, ChooserTakesTheSmallestLeadingNumberBesideAnotherFile)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> files;
        const char *chosen; // "" when none
    };
    const Case cases[] = {
        {"no file", {}, ""},
        {"one file is left alone", {"7.data"}, ""},
        {"smallest number", {"12.data", "7.data"}, "7.data"},
        {"leading zeros", {"007.data", "9.data"}, "7.data"},
        {"the starting minimum", {"10000000.data", "12345678.data"}, "10000000.data"},
        {"names without digits are passed over", {"abc.data", "3.data"}, "3.data"},
        {"only such names", {"abc.data", ".hidden"}, "10000000.data"},
        {"files of sub-folders count", {"sub/2.data", "5.data"}, "2.data"},
        {"leading digits of a longer name", {"4x.tmp", "6.data"}, "4.data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearStatusFolder();
        for (const std::string &file : c.files)
            WriteStatus(file, "");
        const CString expected = *c.chosen ? theApp.m_strDownloaderDataDir + c.chosen : CString();
        EXPECT_EQ(frame->FindDownloaderStatusFile(), expected);
        EXPECT_EQ(frame->m_arrFoundFiles.GetSize(), INT_PTR(c.files.size()));
    }
}

TEST_F(DownloaderExchange, FirstFourFilesAfterAResetAreDeletedUnread)
{
    for (int i = 1; i <= 6; ++i)
        WriteStatus(std::to_string(i) + ".data", StatusText("10.5", "2048", "1", {"1", "2"}));
    frame->m_nStatusRetries = 3;
    for (int i = 1; i <= 4; ++i) {
        frame->ReadDownloaderStatus();
        EXPECT_FALSE(StatusExists(std::to_string(i) + ".data")) << i;
    }
    EXPECT_EQ(frame->m_arrStatusLines.GetSize(), 0);
    EXPECT_EQ(frame->m_strDlTaskText, "");

    frame->ReadDownloaderStatus();
    EXPECT_FALSE(StatusExists("5.data"));
    EXPECT_TRUE(StatusExists("6.data"));
    EXPECT_EQ(frame->m_strDlTaskText, "task-7");
    EXPECT_EQ(theApp.m_strDlStatusFilePath, theApp.m_strDownloaderDataDir + "5.data");
}

TEST_F(DownloaderExchange, StatusSetsTheFieldsAndTheDownloadText)
{
    struct Case
    {
        const char *name;
        std::string text;
        LONGLONG ready;
        int percent;
        const char *downloadText;
        bool netMediaCleared;
        int mediaKind;
    };
    const Case cases[] = {
        {"rising positions", StatusText("45.6", "20480", "1", {"5000", "60000", "65000"}), 5000, 45,
         "速度:20 KB/s 进度:45.6%", false, 1},
        {"falling positions", StatusText("5.25", "1023", "1", {"60000", "5000"}), 0, 5,
         "速度:0 KB/s 进度:5.25%", false, 1},
        {"a hundred", StatusText("100", "4096", "1", {"1", "2"}), 1, 100, kDoneText, true, 1},
        {"97.5 counts as downloaded", StatusText("97.5", "4096", "1", {}), 0, 97, kDoneText, true,
         1},
        {"96.9 does not", StatusText("96.9", "4096", "1", {}, "\\home\\u\\a.mp3"), 0, 96,
         "速度:4 KB/s 进度:96.9%", false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearStatusFolder();
        frame->m_nStatusRetries = -1;
        theApp.m_strNetMedia = "http://download.example.org/talk.mp4";
        WriteStatus("1.data", c.text);
        WriteStatus("2.data", "");
        frame->ReadDownloaderStatus();
        EXPECT_FALSE(StatusExists("1.data"));
        EXPECT_EQ(frame->m_arrStatusLines.GetSize(),
                  std::count(c.text.begin(), c.text.end(), '\n'));
        EXPECT_EQ(frame->m_arrStatusLines[9], "task-7"); // trimmed
        EXPECT_EQ(frame->m_nDlReadyBytes, c.ready);
        EXPECT_EQ(theApp.m_nDlPercent, c.percent);
        EXPECT_EQ(theApp.m_nDlFileSize, 3000000);
        EXPECT_EQ(theApp.m_strDlTotalSizeText, "3000000");
        EXPECT_EQ(theApp.m_nDlMediaKind, c.mediaKind);
        EXPECT_EQ(frame->m_nDlRunning, 1);
        EXPECT_EQ(frame->m_strDownloadInfo, c.downloadText);
        EXPECT_EQ(theApp.m_strDownloadInfoText, c.downloadText);
        EXPECT_EQ(PaneText(), c.downloadText);
        EXPECT_EQ(theApp.m_strNetMedia.IsEmpty(), c.netMediaCleared);
    }
}

TEST_F(DownloaderExchange, ShortFileIsReadAgainTwiceAndDeletedAtTheThirdPoll)
{
    frame->m_nStatusRetries = -1;
    std::string nineLines;
    for (int i = 0; i < 9; ++i)
        nineLines += "1\n";
    WriteStatus("1.data", nineLines);
    WriteStatus("2.data", "");
    frame->m_strDlTaskText = "earlier";
    for (int poll = 1; poll <= 2; ++poll) {
        frame->ReadDownloaderStatus();
        EXPECT_TRUE(StatusExists("1.data")) << poll;
    }
    frame->ReadDownloaderStatus();
    EXPECT_FALSE(StatusExists("1.data"));
    EXPECT_TRUE(StatusExists("2.data"));
    EXPECT_EQ(frame->m_strDlTaskText, "earlier");
}

TEST_F(DownloaderExchange, IdleTextAfterSixPollsWithoutAFileOrTenIdleFiles)
{
    frame->m_nStatusRetries = -1;
    frame->m_nDlRunning = 1;
    frame->ShowDownloadInfo("速度:3 KB/s 进度:5%");
    // A single file is no status yet; a path that names no file neither.
    WriteStatus("sub/1.data", "");
    for (int poll = 1; poll <= 5; ++poll)
        frame->ReadDownloaderStatus();
    EXPECT_EQ(frame->m_nDlRunning, 1);
    EXPECT_EQ(PaneText(), "速度:3 KB/s 进度:5%");
    WriteStatus("3.data", "");
    frame->ReadDownloaderStatus();
    EXPECT_EQ(frame->m_nNoStatusCount, 6);
    EXPECT_EQ(frame->m_nDlRunning, 0);
    EXPECT_EQ(PaneText(), kIdleText);
    EXPECT_EQ(theApp.m_strDownloadInfoText, kIdleText);
    // The statuses stopped mid-transfer and no downloader runs: it is started again, once.
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].file, theApp.m_strDownloaderExePath);
    frame->ReadDownloaderStatus();
    EXPECT_EQ(afxtest::ShellOpens().size(), 1u);

    // Statuses without a transfer: the tenth in a row shows the idle text.
    ClearStatusFolder();
    for (int i = 1; i <= 11; ++i)
        WriteStatus(std::to_string(i) + ".data", StatusText("50", "2048", "0"));
    for (int poll = 1; poll <= 9; ++poll)
        frame->ReadDownloaderStatus();
    EXPECT_EQ(frame->m_nNoStatusCount, 0);
    EXPECT_EQ(PaneText(), "速度:2 KB/s 进度:50%");
    frame->ReadDownloaderStatus();
    EXPECT_EQ(frame->m_nDlIdleCount, 10);
    EXPECT_EQ(PaneText(), kIdleText);
}

TEST_F(DownloaderExchange, ListingEndsOnLinkLoopsAndAtDepthThirtyTwo)
{
    // A link back to the parent inside the status folder: each file once.
    WriteStatus("1.data", "");
    WriteStatus("sub/2.data", "");
    fs::create_directory_symlink(statusDir, statusDir / "sub" / "up");
    frame->m_arrFoundFiles.RemoveAll();
    frame->ListFilesRecursive(theApp.m_strDownloaderDataDir);
    EXPECT_EQ(Sorted(frame->m_arrFoundFiles),
              (std::vector<CString>{theApp.m_strDownloaderDataDir + "1.data",
                                    theApp.m_strDownloaderDataDir + "sub\\2.data"}));

    // A chain 40 folders deep, a file at each level: files down to depth 32 only, for both
    // recursive listers.
    std::string chain = "Deep";
    for (int i = 1; i <= 40; ++i) {
        chain += "/d";
        dir.writeFile((chain + "/f" + std::to_string(i) + ".script").c_str(), "");
    }
    const CString deep = dir.programPath() + "Deep\\";
    frame->m_arrFoundFiles.RemoveAll();
    frame->ListFilesRecursive(deep);
    theApp.m_arrScriptFiles.RemoveAll();
    theApp.FindScriptFiles(deep);
    for (const CStringArray *found : {&frame->m_arrFoundFiles, &theApp.m_arrScriptFiles}) {
        const std::vector<CString> items = Sorted(*found);
        EXPECT_EQ(items.size(), 32u);
        auto has = [&](const char *name) {
            return std::any_of(items.begin(), items.end(), [&](const CString &item) {
                return item.Right(int(strlen(name)) + 1) == CString("\\") + name;
            });
        };
        EXPECT_TRUE(has("f32.script"));
        EXPECT_FALSE(has("f33.script"));
    }
    theApp.m_arrScriptFiles.RemoveAll();
}

TEST_F(DownloaderExchange, TwoQueuedDownloadsReachTheRealDownloaderOneAfterTheOther)
{
    TestHttpServer server;
    ServeToTheRealDownloader(server, {{"/talks/one.mp4", std::string(40000, 'a')},
                                      {"/talks/two.mp4", std::string(50000, 'b')}});
    const CString folder = dir.programPath() + "Playlist";
    for (const char *name : {"one.mp4", "two.mp4"})
        frame->QueueDownloaderCommand("DorvSoftDlAndPlay:    "
                                      + CString(server.Url(std::string("/talks/") + name).c_str())
                                      + "    " + folder + "    " + name);
    ASSERT_FALSE(afxtest::ShellOpens().empty());

    const fs::path second = Os(folder + "\\two.mp4");
    ASSERT_TRUE(WaitFor(
        [&] {
            PollExchange();
            return frame->m_arrStatusLines.GetSize() >= 10 && frame->m_arrStatusLines[6] == "2"
                   && frame->m_strStatusMediaPath == folder + "\\two.mp4";
        },
        60s))
        << "the status of the finished second download";
    EXPECT_EQ(exchangetest::ReadFile(Os(folder + "\\one.mp4")), std::string(40000, 'a'));
    EXPECT_EQ(exchangetest::ReadFile(second), std::string(50000, 'b'));
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << testing::PrintToString(requests);
    EXPECT_EQ(requests[0].path, "/talks/one.mp4");
    EXPECT_EQ(requests[1].path, "/talks/two.mp4");
    EXPECT_EQ(theApp.m_nDlPercent, 100);
    EXPECT_EQ(theApp.m_nDlFileSize, 50000);
    EXPECT_EQ(frame->m_nDlReadyBytes, 50000);
    EXPECT_EQ(frame->m_strDownloadInfo, kDoneText);
}

// Data inside a download request never steers the command: a request whose address or file
// name holds a separator, a line break, a command name or a path, or whose folder is not the
// download folder, is never queued, while the rest of the same batch downloads normally.
TEST_F(DownloaderExchange, ABatchQueuesOnlyTheRequestsTheDownloaderReadsAsMeant)
{
    TestHttpServer server;
    ServeToTheRealDownloader(server, {{"/talks/one.mp4", std::string(30000, 'a')},
                                      {"/talks/two.mp4", std::string(20000, 'b')}});
    const CString folder = theApp.m_strDownloadDir;
    ASSERT_EQ(folder, dir.programPath() + "Playlist");
    const auto request = [&](const CString &url, const CString &target, const CString &name) {
        return "DorvSoftDlAndPlay:    " + url + "    " + target + "    " + name;
    };
    const CString one = server.Url("/talks/one.mp4").c_str();
    const CString two = server.Url("/talks/two.mp4").c_str();
    const CString refused[] = {
        request(one + "a    AppData\\UserData    UnKownWord.mp4", folder,
                "a    AppData\\UserData    UnKownWord.mp4"),
        request(one, folder, "x    y\\StopAllDownloadTask: .mp4"),
        request(one, folder, "x\ny.mp4"),
        request(one, folder, "StopAllDownloadTask:.mp4"),
        request(one, folder, "..\\..\\outside.mp4"),
        request(one, folder, "sub/inner.mp4"),
        request(one + " ", folder, "blank.mp4"), // a link that ended in "%20"
        request(one, folder + "\\..\\AppData", "up.mp4"),
        request(one, dir.programPath() + "AppData", "other.mp4"),
        request(one + "\tx", folder, "tab.mp4"),
        request(one, folder, ""),
        "DorvSoftDlAndPlay:" + one,
    };
    theApp.m_arrBatchDownload.RemoveAll();
    theApp.m_arrBatchDownload.Add(request(one, folder, "one.mp4"));
    for (const CString &text : refused) {
        EXPECT_FALSE(theApp.IsSafeDownloaderCommand(text)) << text.GetString();
        theApp.m_arrBatchDownload.Add(text);
    }
    theApp.m_arrBatchDownload.Add(request(two, folder, "two.mp4"));
    theApp.m_strBatchDownloadCmd = "true";
    frame->PollCommandMailboxes();
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), kUnusableDownloadText);
    EXPECT_EQ(
        ArrayItems(frame->m_arrDownloaderQueue),
        (std::vector<CString>{request(one, folder, "one.mp4"), request(two, folder, "two.mp4")}));

    ASSERT_TRUE(WaitFor(
        [&] {
            PollExchange();
            return fs::exists(Os(folder + "\\two.mp4"))
                   && fs::file_size(Os(folder + "\\two.mp4")) == 20000;
        },
        60s))
        << "the second download";
    EXPECT_EQ(exchangetest::ReadFile(Os(folder + "\\one.mp4")), std::string(30000, 'a'));
    std::vector<std::string> written;
    for (const auto &entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file() && entry.path().extension() == ".mp4")
            written.push_back(fs::relative(entry.path(), dir.path()).generic_string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Playlist/one.mp4", "Playlist/two.mp4"}));
}

// The download-and-play action refuses a forwarded command it would not queue as a whole: no
// "StopAllDownloadTask: " goes ahead of it and no buffering starts.
TEST_F(DownloaderExchange, DownloadAndPlayRefusesAnUnsafeForwardedCommand)
{
    theApp.m_strForwardCommand =
        "DorvSoftDlAndPlay:    http://127.0.0.1/a.mp4     " + theApp.m_strDownloadDir + "    a.mp4";
    theApp.m_strPlayWhileDownloading = "true";
    frame->m_arrDownloaderQueue.RemoveAll();
    frame->DispatchStringCommand("DorvSoftDlAndPlay:", "DorvSoftDlAndPlay:");
    EXPECT_EQ(frame->m_arrDownloaderQueue.GetSize(), 0);
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), kUnusableDownloadText);
    for (UINT_PTR id : afxtest::RunningTimers(frame->GetSafeHwnd()))
        EXPECT_NE(id, 1400u);
    EXPECT_TRUE(afxtest::ShellOpens().empty()) << "the downloader was started for nothing";
    theApp.m_strPlayWhileDownloading.Empty();
}

// A watched download the server answers with 404 fails at once; its failure outlasts the
// statuses the frame drops after a request, ends the wait for the start buffer and is told, and
// the player's state pane no longer says it downloads.
TEST_F(DownloaderExchange, AWatchedDownloadThatFailsEndsTheWaitWithAMessage)
{
    TestHttpServer server;
    server.Route("/talks/missing.mp4", 404, "<html>not found</html>");
    exchangetest::DownloaderProcess::Install(dir);
    afxtest::SetShellStartsPrograms(true);
    TakePendingStatus();
    const CString folder = dir.programPath() + "Playlist";
    CMFCRibbonBaseElement *pStatePane = frame->m_wndStatusBar.FindElement(ID_STATUSBAR_PLAYSTATE);
    ASSERT_NE(pStatePane, nullptr);
    // Nothing is loaded: no player state left by an earlier test in this process.
    theApp.m_strPlayStatusText.Empty();
    const CString idle = pStatePane->GetText();
    // The watch request as the playlist pane hands it over.
    theApp.m_strForwardCommand =
        "DorvSoftDlAndPlay:    " + CString(server.Url("/talks/missing.mp4").c_str()) + "    "
        + folder + "    missing.mp4";
    theApp.m_strPlayWhileDownloading = "true";
    theApp.m_strNetMedia = "true";
    const bool bWatching = frame->DownloadAndPlay();
    theApp.m_strPlayWhileDownloading.Empty();
    ASSERT_TRUE(bWatching);
    EXPECT_EQ(pStatePane->GetText(), "正在下载......");

    CString message;
    ASSERT_TRUE(WaitFor(
        [&] {
            frame->ReadDownloaderCommand();
            frame->ReadDownloaderStatus();
            frame->WriteDownloaderCommand();
            message = TakePendingStatus();
            return !message.IsEmpty();
        },
        60s));
    EXPECT_EQ(message, "下载失败：missing.mp4");
    EXPECT_EQ(pStatePane->GetText(), idle);
    EXPECT_EQ(theApp.m_strNetMedia, "");
    const std::vector<UINT_PTR> timers = afxtest::RunningTimers(frame->m_hWnd);
    EXPECT_EQ(std::find(timers.begin(), timers.end(), UINT_PTR(1400)), timers.end());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(fs::exists(Os(folder + "\\missing.mp4")));
}

} // namespace
