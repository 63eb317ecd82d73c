// Our downloader program, run as a process on a temporary program folder and fed commands the
// way the main window writes them, against a local HTTP server.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "downloader/taskfile.h"
#include "platform/core/paths.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"

using namespace exchangetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string Bytes(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = char((i * 31 + i / 251) % 256);
    return body;
}

std::string DownloadCommand(const std::string &url, const CString &folder, const char *name)
{
    return "DorvSoftDlAndPlay:    " + url + "    " + std::string(folder.GetString()) + "    "
           + name;
}

// A saved task whose length bound does not read as one is kept without a bound (fetched
// whole), never dropped.
TEST(DownloaderTaskFile, ABadLengthBoundKeepsTheTaskWithoutOne)
{
    const struct
    {
        const char *bound;
        qint64 expected;
    } cases[] = {{"", -1},    {" 4096", 4096}, {" +5", -1},
                 {" -1", -1}, {" 12ab", -1},   {" 99999999999999999999", -1}};
    for (const auto &c : cases) {
        const std::vector<downloader::SavedTask> tasks =
            downloader::ParseTaskFile(QByteArray("1-1 http%3A%2F%2Fh%2Fa.mp4 a.mp4") + c.bound);
        ASSERT_EQ(tasks.size(), 1u) << c.bound;
        EXPECT_EQ(tasks[0].lengthBound, c.expected) << c.bound;
    }
}

class DownloaderTest : public ::testing::Test
{
protected:
    // The folder the program downloads into, the only one the downloader writes.
    CString Folder() const { return dir.programPath() + "Playlist"; }
    fs::path Target(const char *name) const { return ToOsPath(Folder() + "\\" + name); }
    CString ProgramTarget(const char *name) const { return Folder() + "\\" + name; }

    TempProgramDir dir;
    TestHttpServer server;
    PlayerSide player{dir};
};

TEST_F(DownloaderTest, DownloadsTheRequestedFileAndRunsOncePerUser)
{
    const std::string body = Bytes(300 * 1024);
    server.Route("/talks/one.mp4", 200, body);
    DownloaderProcess downloader(dir);

    // The main window's process test finds it by its full path.
    const CString exe = FromOsPath(DownloaderProcess::Install(dir).string());
    ASSERT_TRUE(WaitFor([&] { return theApp.IsProcessRunning(exe) != 0; }, 20s));

    // Once it serves (an unknown command is taken and ignored), a second start for the same
    // user leaves at once and the first keeps running.
    ASSERT_TRUE(player.Send("NoSuchCommand: "));
    ASSERT_TRUE(player.WaitTaken());
    DownloaderProcess second(dir);
    int status = -1;
    ASSERT_TRUE(second.WaitExit(DownloaderProcess::kLeaveLimit, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_TRUE(player.Send("ShowDorvSoftDownloader: "));
    ASSERT_TRUE(
        player.Send(DownloadCommand(server.Url("/talks/one.mp4"), Folder(), "演讲 一.mp4")));
    ASSERT_TRUE(player.WaitTaken());

    fs::path target = Target("演讲 一.mp4");
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(target) && fs::file_size(target) == body.size(); }, 30s));
    EXPECT_EQ(ReadFile(target), body);
    int ended = 0;
    EXPECT_FALSE(downloader.WaitExit(0ms, &ended)) << "the downloader ended";
}

TEST_F(DownloaderTest, StartsAgainAfterBeingKilled)
{
    {
        DownloaderProcess killed(dir);
        ASSERT_TRUE(player.Send("NoSuchCommand: "));
        ASSERT_TRUE(player.WaitTaken());
    }
    DownloaderProcess again(dir);
    ASSERT_TRUE(player.Send("NoSuchCommand: "));
    EXPECT_TRUE(player.WaitTaken());
    int status = 0;
    EXPECT_FALSE(again.WaitExit(0ms, &status)) << "the downloader ended";
}

TEST_F(DownloaderTest, StatusFilesFollowASlowDownload)
{
    const std::string body = Bytes(120 * 1024);
    TestHttpServer::Response slow;
    slow.body = body;
    slow.dripBytesPerSecond = 40 * 1024;
    server.Route("/talks/slow.mp4", slow);
    server.Redirect("/moved/slow.mp4", "/talks/slow.mp4");
    DownloaderProcess downloader(dir);

    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/moved/slow.mp4"), Folder(), "slow.mp4")));
    fs::path target = Target("slow.mp4");
    const std::string expectedPath(ProgramTarget("slow.mp4").GetString());

    std::vector<Status> seen;
    unsigned long long lastReady = 0;
    int progressing = 0;
    bool done = false;
    WaitFor(
        [&] {
            for (Status &status : player.TakeStatuses()) {
                // Taken as the reader takes it: complete, never half-written.
                EXPECT_GE(status.lines.size(), 12u) << "status " << status.number;
                if (status.lines.size() < 12)
                    continue;
                EXPECT_EQ(status.Line(1), expectedPath);
                EXPECT_EQ(status.Line(2), std::to_string(body.size()));
                unsigned long long ready = status.ReadyBytes();
                EXPECT_GE(ready, lastReady) << "status " << status.number;
                lastReady = ready;
                // The bytes named ready are in the file already, and they are the served ones.
                std::string head = ReadFile(target).substr(0, ready);
                EXPECT_EQ(head, body.substr(0, ready)) << "status " << status.number;
                if (status.Line(9) == "1" && ready > 0 && ready < body.size())
                    ++progressing;
                if (status.Line(5) == "100") {
                    EXPECT_EQ(status.Line(9), "0");
                    EXPECT_EQ(ready, body.size());
                    done = true;
                }
                seen.push_back(std::move(status));
            }
            return done;
        },
        60s);
    ASSERT_TRUE(done) << seen.size() << " statuses taken, the last: "
                      << (seen.empty() ? std::string("none")
                                       : seen.back().Line(5) + "% state " + seen.back().Line(7));
    EXPECT_GE(progressing, 2);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].number, i + 1);
        EXPECT_EQ(seen[i].Line(10), seen[0].Line(10)) << "one task, one id";
    }
    EXPECT_EQ(ReadFile(target), body);
}

TEST_F(DownloaderTest, StopAllEndsRunningAndQueuedTasksWithinASecond)
{
    TestHttpServer::Response slow;
    slow.body = Bytes(2 * 1024 * 1024);
    slow.dripBytesPerSecond = 32 * 1024;
    server.Route("/talks/long.mp4", slow);
    server.Route("/talks/next.mp4", 200, Bytes(1000));
    DownloaderProcess downloader(dir);

    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/talks/long.mp4"), Folder(), "long.mp4")));
    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/talks/next.mp4"), Folder(), "next.mp4")));
    fs::path target = Target("long.mp4");
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(target) && fs::file_size(target) > 16 * 1024; }, 20s));
    player.TakeStatuses();

    ASSERT_TRUE(player.Send("StopAllDownloadTask: "));
    bool stopped = false;
    WaitFor(
        [&] {
            for (const Status &status : player.TakeStatuses())
                stopped = stopped
                          || (status.lines.size() >= 10 && status.Line(7) == "4"
                              && status.Line(9) == "0");
            return stopped;
        },
        10s);
    ASSERT_TRUE(stopped);

    // Nothing more arrives; what did arrive is kept; the queued task never started.
    auto size = fs::file_size(target);
    EXPECT_GT(size, 0u);
    EXPECT_FALSE(WaitFor([&] { return fs::file_size(target) != size; }, 1500ms));
    EXPECT_FALSE(fs::exists(Target("next.mp4")));
    for (const auto &request : server.Requests())
        EXPECT_NE(request.path, "/talks/next.mp4");
}

// Error answers fail at once; network failures are tried again, here for a short while only,
// before they fail too.
TEST_F(DownloaderTest, FailedRequestsLeaveNoFileAndTheQueueGoesOn)
{
    server.Route("/missing.mp4", 404, "<html>not found</html>");
    server.Route("/broken.mp4", 500, "<html>server error</html>");
    TestHttpServer::Response silent;
    silent.body = "late";
    silent.headerDelayMs = 10000;
    server.Route("/silent.mp4", silent);
    TestHttpServer::Response stalled;
    stalled.body = "late body";
    stalled.bodyDelayMs = 10000;
    server.Route("/stalled.mp4", stalled);
    server.Route("/good.mp4", 200, Bytes(5000));
    DownloaderProcess downloader(dir, {"QUILLMERE_NET_TIMEOUT_MS=1000",
                                       "QUILLMERE_RETRY_UNIT_MS=50", "QUILLMERE_RETRY_FOR_MS=300"});

    struct Case
    {
        std::string url;
        const char *name;
    };
    const Case failures[] = {
        {server.Url("/missing.mp4"), "missing.mp4"}, {server.Url("/broken.mp4"), "broken.mp4"},
        {server.Url("/silent.mp4"), "silent.mp4"},   // no answer in time
        {server.Url("/stalled.mp4"), "stalled.mp4"}, // headers, then no body in time
        {"http://127.0.0.1:1/gone.mp4", "gone.mp4"}, // no server at all
    };
    for (const Case &failure : failures)
        ASSERT_TRUE(player.Send(DownloadCommand(failure.url, Folder(), failure.name)));
    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/good.mp4"), Folder(), "good.mp4")));

    fs::path good = Target("good.mp4");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(good) && fs::file_size(good) == 5000; }, 60s));
    int failedStatuses = 0;
    for (const Status &status : player.TakeStatuses()) {
        if (status.Line(7) == "3") {
            EXPECT_EQ(status.Line(9), "0");
            ++failedStatuses;
        }
    }
    EXPECT_EQ(failedStatuses, 6 * int(std::size(failures))) << "each failure ends with its status";
    for (const Case &failure : failures)
        EXPECT_FALSE(fs::exists(Target(failure.name))) << failure.name;
    std::map<std::string, int> requests;
    for (const auto &request : server.Requests())
        ++requests[request.path];
    EXPECT_EQ(requests["/missing.mp4"], 1);
    EXPECT_EQ(requests["/broken.mp4"], 1);
    EXPECT_GE(requests["/silent.mp4"], 2) << "a time-out is tried again";
    EXPECT_GE(requests["/stalled.mp4"], 2);
}

// Bytes on disk without the validator of their version cannot be continued: the file is
// fetched from byte 0 and what lay past its end is dropped.
TEST_F(DownloaderTest, APartialFileWithoutItsValidatorIsFetchedWhole)
{
    const std::string body = Bytes(5000);
    struct Case
    {
        const char *name;
        std::string onDisk;
        TestHttpServer::Response answer;
    };
    TestHttpServer::Response ranged;
    ranged.body = body;
    ranged.ranges = true;
    ranged.headers = {"ETag: \"v1\""};
    TestHttpServer::Response whole;
    whole.body = body; // a server without ranges answers with the whole file
    TestHttpServer::Response broken;
    broken.status = 206; // a part, whatever was asked
    broken.headers = {"Content-Range: bytes 1000-4999/5000"};
    broken.body = body.substr(1000);
    Case cases[] = {
        {"ranged.mp4", std::string(1000, 'x'), ranged},
        {"whole.mp4", std::string(7000, 'x'), whole},
    };
    for (Case &c : cases)
        server.Route(std::string("/talks/") + c.name, c.answer);
    server.Route("/talks/broken.mp4", broken);
    DownloaderProcess downloader(dir);

    for (Case &c : cases) {
        fs::path target = Target(c.name);
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << c.onDisk;
        ASSERT_TRUE(player.Send(
            DownloadCommand(server.Url(std::string("/talks/") + c.name), Folder(), c.name)));
        EXPECT_TRUE(WaitFor([&] { return ReadFile(target) == body; }, 30s)) << c.name;
    }
    for (const auto &request : server.Requests())
        EXPECT_EQ(request.Header("Range"), "") << request.path;

    // A server that answers a request for the whole file with a part fails the task (once)
    // and leaves no file.
    player.TakeStatuses();
    ASSERT_TRUE(
        player.Send(DownloadCommand(server.Url("/talks/broken.mp4"), Folder(), "broken.mp4")));
    bool failed = false;
    WaitFor(
        [&] {
            for (const Status &status : player.TakeStatuses())
                failed = failed || (status.lines.size() >= 10 && status.Line(7) == "3");
            return failed;
        },
        30s);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(fs::exists(Target("broken.mp4")));
    size_t brokenRequests = 0;
    for (const auto &request : server.Requests())
        brokenRequests += request.path == "/talks/broken.mp4" ? 1 : 0;
    EXPECT_EQ(brokenRequests, 1u);
}

// A download killed midway goes on after a restart only while the server still has the same
// version of the file (If-Range with the kept validator); a changed file is fetched whole.
TEST_F(DownloaderTest, AfterAKillOnlyTheSameVersionIsContinued)
{
    const std::string first = Bytes(256 * 1024);
    const std::string changed(first.rbegin(), first.rend());
    for (bool serverChanged : {false, true}) {
        SCOPED_TRACE(serverChanged ? "changed" : "same");
        const char *name = serverChanged ? "changed.mp4" : "same.mp4";
        const std::string path = std::string("/talks/") + name;
        TestHttpServer::Response slow;
        slow.body = first;
        slow.ranges = true;
        slow.headers = {"ETag: \"v1\""};
        slow.dripBytesPerSecond = 64 * 1024;
        server.Route(path, slow);
        const fs::path target = Target(name);
        const fs::path validator = target.parent_path() / ("." + std::string(name) + ".validator");
        {
            DownloaderProcess killed(dir);
            ASSERT_TRUE(player.Send(DownloadCommand(server.Url(path), Folder(), name)));
            ASSERT_TRUE(WaitFor(
                [&] { return fs::exists(target) && fs::file_size(target) > 32 * 1024; }, 30s));
        }
        const auto partial = fs::file_size(target);
        ASSERT_LT(partial, first.size());
        EXPECT_EQ(ReadFile(validator), "\"v1\"");

        TestHttpServer::Response now;
        now.body = serverChanged ? changed : first;
        now.ranges = true;
        now.headers = {serverChanged ? "ETag: \"v2\"" : "ETag: \"v1\""};
        server.Route(path, now);
        DownloaderProcess again(dir);
        ASSERT_TRUE(player.Send(DownloadCommand(server.Url(path), Folder(), name)));
        EXPECT_TRUE(WaitFor([&] { return ReadFile(target) == now.body; }, 30s));
        EXPECT_TRUE(WaitFor([&] { return !fs::exists(validator); }, 10s))
            << "the validator outlived the download";

        std::vector<TestHttpServer::Request> requests;
        for (const auto &request : server.Requests())
            if (request.path == path)
                requests.push_back(request);
        ASSERT_EQ(requests.size(), 2u) << testing::PrintToString(requests);
        EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(partial) + "-");
        EXPECT_EQ(requests[1].Header("If-Range"), "\"v1\"");
    }
}

// Only files directly in the download folder are written. Targets outside the program folder,
// elsewhere in it (the program's data, the downloader itself), in a sub-folder or with a hidden
// name, and folders or names that would break the status file's lines are refused: nothing is
// fetched or written, and the task ends failed. A task-file line is checked the same way.
TEST_F(DownloaderTest, RefusesTargetsOutsideTheDownloadFolder)
{
    server.Route("/bad.mp4", 200, "must not be fetched");
    server.Route("/good.mp4", 200, "fetched");
    const std::string bad = server.Url("/bad.mp4");
    const std::string program(dir.programPath().GetString());
    // The program's files a download must never replace, with what they hold.
    std::map<fs::path, std::string> kept;
    for (const char *file :
         {"AppData\\UserData\\UnKownWord.script", "AppData\\UserData\\UI.data"}) {
        dir.writeFile(file, std::string("kept ") + file);
        kept[ToOsPath((program + file).c_str())] = std::string("kept ") + file;
    }
    const fs::path exe = DownloaderProcess::Install(dir);
    kept[exe] = ReadFile(exe);
    dir.writeFile(
        "AppData\\DataExchange\\DownloaderTasks.data",
        downloader::FormatTaskFile({{"1-1", bad, program + "AppData\\UserData\\UnKownWord.script"}})
            .toStdString());
    DownloaderProcess downloader(dir);
    // Unique names, so that a leak would be seen and would not meet another test's files.
    const std::string unique = "fault-" + dir.path().filename().string();
    const fs::path outside = dir.path().parent_path();
    const std::string absolute(FromOsPath((outside / unique).string()).GetString());
    const std::string folder(Folder().GetString());
    const std::string name = unique + ".mp4";
    const std::string requests[] = {
        "DorvSoftDlAndPlay:    " + bad + "    " + program
            + "AppData\\UserData    UnKownWord.script",
        "DorvSoftDlAndPlay:    " + bad + "    AppData\\UserData    UI.data",
        "DorvSoftDlAndPlay:    " + bad + "    " + program + "Downloader    DorvSoftDownloader.exe",
        "DorvSoftDlAndPlay:    " + bad + "    " + program + "    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "\\sub    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    .good.mp4.validator",
        "DorvSoftDlAndPlay:    " + bad + "    ..\\outside    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    ..\\..\\x    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "\\..\\..    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    " + absolute + "    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    line\nbreak.mp4",
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "\nx    " + name,
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    nul" + std::string(1, '\0')
            + ".mp4",
    };
    for (const std::string &request : requests)
        ASSERT_TRUE(player.Send(request));
    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/good.mp4"), Folder(), "good.mp4")));
    ASSERT_TRUE(WaitFor([&] { return ReadFile(Target("good.mp4")) == "fetched"; }, 30s));

    int refused = 0;
    for (const Status &status : player.TakeStatuses()) {
        ASSERT_EQ(status.lines.size(), 12u) << "one value per line";
        if (status.Line(7) == "3") {
            EXPECT_EQ(status.Line(9), "0");
            ++refused;
        }
    }
    EXPECT_EQ(refused, 6 * int(std::size(requests) + 1)) << "each refusal ends with its status";
    for (const auto &request : server.Requests())
        EXPECT_EQ(request.path, "/good.mp4");
    for (const auto &[file, content] : kept)
        EXPECT_TRUE(ReadFile(file) == content) << file << " changed";
    EXPECT_FALSE(fs::exists(Target("sub"))) << "a sub-folder was made";
    for (const fs::path &leak : {outside / "outside" / name, outside.parent_path() / "x" / name,
                                 outside / name, outside / unique / name, outside / unique})
        EXPECT_FALSE(fs::exists(leak)) << leak;
    for (const auto &entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string file = entry.path().filename().string();
        EXPECT_EQ(file.find_first_of(std::string("\n\0", 2)), std::string::npos) << file;
        EXPECT_FALSE(file.starts_with("nul")) << file;
    }
}

TEST_F(DownloaderTest, UpdateReplacesTheUpdateFileOnlyWithAGoodAnswer)
{
    dir.writeFile("AppData\\CommonData\\PrdID.data", "QR2016\n");
    dir.writeFile("AppData\\CommonData\\update.data", "old");
    fs::path update = dir.path() / "AppData" / "CommonData" / "update.data";
    server.Route("/update/QR2016/update.data", 200, "version 2 of the update file");
    DownloaderProcess downloader(dir, {"QUILLMERE_HOST_UPDATESERVER=" + server.HostSetting()});

    ASSERT_TRUE(player.Send("DorvSoftUpdate: "));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(update) == "version 2 of the update file"; }, 20s));
    // The program's name, as the program's own update checks send it.
    EXPECT_EQ(server.Requests().at(0).Header("User-Agent"), "QuillmereReader");

    // An error page is not taken as the update file.
    server.Route("/update/QR2016/update.data", 404, "<html>gone</html>");
    ASSERT_TRUE(player.Send("DorvSoftUpdate: "));
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }, 20s));
    EXPECT_FALSE(WaitFor([&] { return ReadFile(update) != "version 2 of the update file"; }, 1s));

    // An update file that is a link is not written through, nor replaced.
    const fs::path book = dir.path() / "AppData" / "UserData" / "UnKownWord.script";
    dir.writeFile("AppData\\UserData\\UnKownWord.script", "the book");
    fs::remove(update);
    fs::create_symlink(book, update);
    server.Route("/update/QR2016/update.data", 200, "version 3 of the update file");
    ASSERT_TRUE(player.Send("DorvSoftUpdate: "));
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 3; }, 20s));
    EXPECT_FALSE(WaitFor([&] { return ReadFile(book) != "the book"; }, 1s));
    EXPECT_TRUE(fs::is_symlink(update));
}

} // namespace

namespace {

// A restart request re-opens only a transfer on which nothing arrived for a while: one that
// moves keeps its connection. The task keeps its id either way.
TEST_F(DownloaderTest, RestartReopensOnlyAQuietTransferAndKeepsTheTask)
{
    const std::string body = Bytes(64 * 1024);
    TestHttpServer::Response moving;
    moving.body = body;
    moving.dripBytesPerSecond = 32 * 1024;
    server.Route("/talks/moving.mp4", moving);
    TestHttpServer::Response quiet;
    quiet.body = body;
    quiet.bodyDelayMs = 30000; // headers, then nothing
    server.Route("/talks/quiet.mp4", quiet);
    DownloaderProcess downloader(dir, {"QUILLMERE_STALLED_MS=3000"});

    ASSERT_TRUE(
        player.Send(DownloadCommand(server.Url("/talks/moving.mp4"), Folder(), "moving.mp4")));
    const fs::path moved = Target("moving.mp4");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(moved) && fs::file_size(moved) > 8 * 1024; }, 20s));
    ASSERT_TRUE(player.Send("RestartDorvSoftDownloader: "));
    ASSERT_TRUE(WaitFor([&] { return ReadFile(moved) == body; }, 30s));

    ASSERT_TRUE(
        player.Send(DownloadCommand(server.Url("/talks/quiet.mp4"), Folder(), "quiet.mp4")));
    auto requestsOf = [&](const std::string &path) {
        std::vector<TestHttpServer::Request> found;
        for (const auto &request : server.Requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return requestsOf("/talks/quiet.mp4").size() == 1; }, 20s));
    player.TakeStatuses();
    ASSERT_TRUE(player.Send("RestartDorvSoftDownloader: ")); // too early: still within 3 s
    ASSERT_TRUE(player.WaitTaken());
    std::this_thread::sleep_for(3500ms); // the transfer grows quiet for longer than 3 s
    // The reopened transfer is answered after 2.5 s: a restart meanwhile finds a transfer that
    // began too lately to have been answered, however long the task has had no byte.
    TestHttpServer::Response slow;
    slow.body = body;
    slow.headerDelayMs = 2500;
    server.Route("/talks/quiet.mp4", slow);
    ASSERT_TRUE(player.Send("RestartDorvSoftDownloader: "));
    ASSERT_TRUE(WaitFor([&] { return requestsOf("/talks/quiet.mp4").size() == 2; }, 20s));
    ASSERT_TRUE(player.Send("RestartDorvSoftDownloader: "));
    ASSERT_TRUE(WaitFor([&] { return ReadFile(Target("quiet.mp4")) == body; }, 30s));

    EXPECT_EQ(requestsOf("/talks/moving.mp4").size(), 1u) << "a moving transfer was restarted";
    EXPECT_EQ(requestsOf("/talks/quiet.mp4").size(), 2u)
        << testing::PrintToString(requestsOf("/talks/quiet.mp4"));
    std::set<std::string> ids;
    WaitFor(
        [&] {
            bool done = false;
            for (const Status &status : player.TakeStatuses()) {
                ids.insert(status.Line(10));
                done = done || status.Line(5) == "100";
            }
            return done;
        },
        10s);
    EXPECT_EQ(ids.size(), 1u) << "the player keeps following the same task";
}

// A transfer cut by the network (the server gone for a while) goes on by itself from the bytes
// on disk with the kept validator once the server is back; meanwhile the task reports running
// and a clean-up request leaves it alone.
TEST_F(DownloaderTest, ADroppedTransferGoesOnFromTheFileWhenTheServerIsBack)
{
    const std::string body = Bytes(160 * 1024);
    TestHttpServer::Response slow;
    slow.body = body;
    slow.ranges = true;
    slow.headers = {"ETag: \"e1\""};
    slow.dripBytesPerSecond = 64 * 1024;
    server.Route("/talks/cut.mp4", slow);
    DownloaderProcess downloader(dir, {"QUILLMERE_RETRY_UNIT_MS=200"});

    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/talks/cut.mp4"), Folder(), "cut.mp4")));
    const fs::path target = Target("cut.mp4");
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(target) && fs::file_size(target) > 32 * 1024; }, 20s));
    server.SetDown(true);
    ASSERT_TRUE(player.Send("Delete0N1DownloaderTask: "));
    int waiting = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const Status &status : player.TakeStatuses()) {
                EXPECT_EQ(status.Line(7), "1") << "status " << status.number;
                EXPECT_EQ(status.Line(9), "1") << "status " << status.number;
                ++waiting;
            }
            return waiting >= 2;
        },
        20s))
        << "two statuses of the waiting task, " << waiting << " came";
    EXPECT_LT(fs::file_size(target), body.size());
    server.SetDown(false);

    ASSERT_TRUE(WaitFor([&] { return ReadFile(target) == body; }, 40s));
    const fs::path validator = target.parent_path() / ".cut.mp4.validator";
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(validator); }, 10s));
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests.front().Header("Range"), "");
    EXPECT_TRUE(requests.back().Header("Range").starts_with("bytes="))
        << requests.back().Header("Range");
    EXPECT_NE(requests.back().Header("Range"), "bytes=0-");
    EXPECT_EQ(requests.back().Header("If-Range"), "\"e1\"");
}

// A transfer that keeps failing from the network reports running until the retry period is
// over, then fails for good.
TEST_F(DownloaderTest, ATransferThatKeepsFailingFailsAfterTheRetryPeriod)
{
    DownloaderProcess downloader(dir,
                                 {"QUILLMERE_RETRY_UNIT_MS=100", "QUILLMERE_RETRY_FOR_MS=2000"});
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.Send(DownloadCommand("http://127.0.0.1:1/gone.mp4", Folder(), "gone.mp4")));
    bool failed = false;
    int running = 0;
    WaitFor(
        [&] {
            for (const Status &status : player.TakeStatuses()) {
                if (status.Line(7) == "3")
                    failed = true;
                else if (!failed && status.Line(7) == "1" && status.Line(9) == "1")
                    ++running;
            }
            return failed;
        },
        30s);
    ASSERT_TRUE(failed);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 2s);
    EXPECT_GE(running, 1);
}

// A downloader killed midway goes on with its unfinished tasks when it is started again, with
// no new request: the one it was running from the bytes on disk, then the queued one.
TEST_F(DownloaderTest, AKilledDownloaderGoesOnWithItsTasksOnStart)
{
    const std::string first = Bytes(192 * 1024);
    const std::string second = Bytes(3000);
    TestHttpServer::Response slow;
    slow.body = first;
    slow.ranges = true;
    slow.headers = {"ETag: \"k1\""};
    slow.dripBytesPerSecond = 64 * 1024;
    server.Route("/talks/first.mp4", slow);
    server.Route("/talks/second.mp4", 200, second);
    {
        DownloaderProcess killed(dir);
        ASSERT_TRUE(
            player.Send(DownloadCommand(server.Url("/talks/first.mp4"), Folder(), "first.mp4")));
        ASSERT_TRUE(
            player.Send(DownloadCommand(server.Url("/talks/second.mp4"), Folder(), "second.mp4")));
        ASSERT_TRUE(player.WaitTaken());
        ASSERT_TRUE(WaitFor(
            [&] {
                return fs::exists(Target("first.mp4"))
                       && fs::file_size(Target("first.mp4")) > 32 * 1024;
            },
            20s));
    }
    const auto partial = fs::file_size(Target("first.mp4"));
    ASSERT_LT(partial, first.size());

    DownloaderProcess again(dir);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(Target("first.mp4")) == first; }, 30s));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(Target("second.mp4")) == second; }, 30s));
    const std::vector<TestHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u) << testing::PrintToString(requests);
    EXPECT_EQ(requests[1].path, "/talks/first.mp4");
    EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(partial) + "-");
    EXPECT_EQ(requests[2].path, "/talks/second.mp4");

    // Nothing is left to go on with: a third start fetches nothing.
    const fs::path tasks = dir.path() / "AppData" / "DataExchange" / "DownloaderTasks.data";
    EXPECT_TRUE(WaitFor([&] { return fs::exists(tasks) && fs::file_size(tasks) == 0; }, 10s));
}

TEST_F(DownloaderTest, IgnoresIncompleteOrUnsafeRequests)
{
    server.Route("/bad.mp4", 200, "must not be fetched");
    server.Route("/good.mp4", 200, "fetched");
    DownloaderProcess downloader(dir);
    const std::string bad = server.Url("/bad.mp4");
    const std::string folder(Folder().GetString());
    const std::string requests[] = {
        "DorvSoftDlAndPlay:",
        "DorvSoftDlAndPlay:    " + bad,
        "DorvSoftDlAndPlay:    " + bad + "    x.mp4",              // no folder
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    ", // no name
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    ..",
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    sub\\x.mp4",
        "DorvSoftDlAndPlay:    " + bad + "    " + folder + "    ../x.mp4",
    };
    for (const std::string &request : requests)
        ASSERT_TRUE(player.Send(request)) << request;
    ASSERT_TRUE(player.Send(DownloadCommand(server.Url("/good.mp4"), Folder(), "good.mp4")));
    ASSERT_TRUE(WaitFor([&] { return ReadFile(Target("good.mp4")) == "fetched"; }, 30s));
    for (const auto &request : server.Requests())
        EXPECT_EQ(request.path, "/good.mp4");
    EXPECT_FALSE(fs::exists(dir.path() / "x.mp4"));
}

} // namespace
