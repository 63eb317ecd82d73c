// Our downloader program started on an exchange area where every file and folder it owns is a
// link to the learner's data: the vocabulary book, the folder that holds it, a folder of command
// files. Nothing is written, read or removed through a link; the downloader starts, replaces
// each link with its own file or folder, and downloads as it always does.

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "downloader/engine.h"
#include "downloader/folderfile.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"

using namespace exchangetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(ExchangeLinks, EveryLinkInTheExchangeIsReplacedNeverFollowed)
{
    TempProgramDir dir;
    TestHttpServer server;
    const std::string body(200 * 1024, 'd');
    server.Route("/talk.mp4", 200, body);
    dir.writeFile("AppData\\UserData\\UnKownWord.script", kBook);
    dir.writeFile("outside\\command.data", "StopAllDownloadTask: ");
    dir.writeFile("outside\\commandcopy.data", "");
    const fs::path userData = dir.path() / "AppData" / "UserData";
    const fs::path book = userData / "UnKownWord.script";
    const fs::path data = dir.path() / "AppData" / "DataExchange";
    const fs::path commands = dir.path() / "AppData" / "CommandExchange";
    fs::create_directories(data);
    fs::create_directories(commands);

    const std::string lock = "Downloader-" + std::to_string(getuid()) + ".lock";
    struct Link
    {
        fs::path at;
        fs::path to;
    };
    std::vector<Link> links = {
        {data / "DownloaderTasks.data", book},
        {data / "DownloaderData", userData},
        {data / lock, book},
        {commands / "Player2Downloader", dir.path() / "outside"},
    };
    // The names an earlier version gave its status files on their way.
    for (int n = 1; n <= 12; ++n)
        links.push_back({data / (".DownloaderData-" + std::to_string(n) + ".tmp"), book});
    for (const Link &link : links)
        fs::create_symlink(link.to, link.at);

    DownloaderProcess downloader(dir);
    PlayerSide player(dir);
    // Taken from a folder of its own: the command files where the link led stay. The link is
    // removed before the folder is made, so the folder itself is awaited.
    ASSERT_TRUE(WaitFor(
        [&] { return fs::is_directory(fs::symlink_status(commands / "Player2Downloader")); }, 60s));
    ASSERT_TRUE(player.WaitTaken());
    ASSERT_TRUE(player.Send("DorvSoftDlAndPlay:    " + server.Url("/talk.mp4")
                            + "    Playlist    talk.mp4"));
    const fs::path target = dir.path() / "Playlist" / "talk.mp4";
    ASSERT_TRUE(WaitFor(
        [&] {
            return fs::exists(target) && fs::file_size(target) == body.size()
                   && !fs::exists(target.parent_path() / ".talk.mp4.validator");
        },
        30s));
    bool done = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const Status &status : player.TakeStatuses())
                done = done || (status.lines.size() >= 10 && status.Line(7) == "2");
            return done;
        },
        10s));

    EXPECT_EQ(ReadFile(book), kBook);
    size_t userFiles = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(userData))
        ++userFiles;
    EXPECT_EQ(userFiles, 1u) << "a file was written into the learner's folder";
    EXPECT_EQ(ReadFile(dir.path() / "outside" / "command.data"), "StopAllDownloadTask: ");
    EXPECT_TRUE(fs::exists(dir.path() / "outside" / "commandcopy.data"));
    // The downloader's own entries are its own now.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "DownloaderTasks.data")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(data / "DownloaderData")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / lock)));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(commands / "Player2Downloader")));

    // It still runs once per user: a second start leaves at once.
    DownloaderProcess second(dir);
    int status = -1;
    ASSERT_TRUE(second.WaitExit(DownloaderProcess::kLeaveLimit, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace

namespace {

// The exchange's folders are made at start and when written, never by the idle downloader: a
// removed command folder stays away, the program folder can be deleted under it, and the
// downloader then leaves.
TEST(ExchangeFolders, DeletedProgramFolderGoesAndTheDownloaderLeaves)
{
    TempProgramDir dir;
    DownloaderProcess downloader(dir);
    PlayerSide player(dir);
    ASSERT_TRUE(player.Send("StopAllDownloadTask: "));
    ASSERT_TRUE(player.WaitTaken());

    const fs::path commands = dir.path() / "AppData" / "CommandExchange";
    fs::remove_all(commands);
    // Five polls of the idle downloader and the watch's report of the removal.
    EXPECT_FALSE(WaitFor([&] { return fs::exists(commands); }, 1s)) << "made again";

    std::error_code error;
    fs::remove_all(dir.path(), error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_FALSE(fs::exists(dir.path()));
    int status = -1;
    ASSERT_TRUE(downloader.WaitExit(DownloaderProcess::kLeaveLimit, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace

namespace {

// The single-instance lock is held on the file under the lock's name: a file removed and made
// anew there after it was opened is told apart.
TEST(ExchangeFolders, TheLockIsKnownForTheFileUnderItsName)
{
    TempProgramDir dir;
    downloader::Folder folder;
    ASSERT_EQ(folder.OpenOwn(QString::fromStdString(dir.path().string()), downloader::DataFolder()),
              downloader::Access::Done);
    int first = -1;
    ASSERT_EQ(folder.OpenFile("x.lock", &first), downloader::Access::Done);
    EXPECT_TRUE(folder.Holds("x.lock", first));
    ASSERT_TRUE(folder.Remove("x.lock"));
    EXPECT_FALSE(folder.Holds("x.lock", first));
    int second = -1;
    ASSERT_EQ(folder.OpenFile("x.lock", &second), downloader::Access::Done);
    EXPECT_FALSE(folder.Holds("x.lock", first));
    EXPECT_TRUE(folder.Holds("x.lock", second));
    close(first);
    close(second);
}

} // namespace
