// The downloader's engine, run in this process against a local server, with links and look-alike
// names placed in its download folder. The folder lies where anyone may write, so a link found
// when a file is opened (placed after the request was checked), and a file the program would
// take for the target because their names differ only in case, refuse the task with
// "不允许的保存位置" and change nothing.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "downloader/command.h"
#include "downloader/engine.h"
#include "downloader/taskfile.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using downloader::TaskState;
using exchangetest::kBook;
using exchangetest::ReadFile;

class LinksTest : public ::testing::Test
{
protected:
    LinksTest()
    {
        dir.writeFile("AppData\\UserData\\UnKownWord.script", kBook);
        fs::create_directories(Playlist());
        fs::create_directories(Outside());
    }

    // Asks for the file; the task, as the engine lists it.
    const downloader::Task *Request(const std::string &name)
    {
        engine->Execute(downloader::ParseCommand(
            "DorvSoftDlAndPlay:    " + server.Url("/talks/" + name) + "    Playlist    " + name));
        return engine->Tasks().back().get();
    }
    static bool Ended(const downloader::Task *task)
    {
        return task->state != TaskState::Running && task->state != TaskState::Queued;
    }
    // The task ended refused, as a refused request does.
    static void ExpectRefused(const downloader::Task *task)
    {
        ASSERT_TRUE(WaitFor([&] { return Ended(task); }, 30s));
        EXPECT_EQ(task->state, TaskState::Failed);
        EXPECT_EQ(task->message, downloader::LocalText("不允许的保存位置"));
    }
    bool Asked(const std::string &name) const
    {
        for (const auto &request : server.Requests())
            if (request.path == "/talks/" + name)
                return true;
        return false;
    }
    fs::path Playlist() const { return dir.path() / "Playlist"; }
    fs::path Book() const { return dir.path() / "AppData" / "UserData" / "UnKownWord.script"; }
    // A folder of the test's own outside the download folder.
    fs::path Outside() const { return dir.path() / "outside"; }

    TempProgramDir dir;
    TestHttpServer server;
    std::unique_ptr<downloader::Engine> engine =
        std::make_unique<downloader::Engine>(QString::fromStdString(dir.path().string()));
};

// A link placed after the request was queued, while its answer is on its way, is found where the
// file is opened: the served bytes go nowhere, a link to nothing makes no file where it points,
// and a linked side file or a linked download folder are links as well.
TEST_F(LinksTest, ALinkPlacedWhileTheAnswerIsOnItsWayIsRefusedWhereTheFileIsOpened)
{
    struct Case
    {
        const char *name;
        std::function<void()> place; // after the request reached the server
        fs::path notMade;            // where the link leads to nothing
    };
    const auto linkToBook = [this](const char *name) {
        return [this, name] { fs::create_symlink(Book(), Playlist() / name); };
    };
    const Case cases[] = {
        {"race.mp4", linkToBook("race.mp4"), {}},
        {"dangling.mp4",
         [this] { fs::create_symlink(Outside() / "made.mp4", Playlist() / "dangling.mp4"); },
         Outside() / "made.mp4"},
        {"mark.mp4", linkToBook(".mark.mp4.validator"), {}},
        {"late.mp4", [this] { std::ofstream(Playlist() / "LATE.mp4") << kBook; }, {}},
        // The download folder itself becomes a link to another folder.
        {"moved.mp4",
         [this] {
             fs::rename(Playlist(), dir.path() / "Playlist.real");
             fs::create_symlink(Outside(), Playlist());
         },
         Outside() / "moved.mp4"},
    };
    TestHttpServer::Response slow;
    slow.body = "served bytes";
    slow.headers = {"ETag: \"s1\""};
    slow.headerDelayMs = 1000;
    engine->Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.Route(std::string("/talks/") + c.name, slow);
        const downloader::Task *task = Request(c.name);
        ASSERT_TRUE(WaitFor([&] { return Asked(c.name); }, 20s));
        c.place();
        ExpectRefused(task);
        EXPECT_EQ(ReadFile(Book()), kBook);
        if (!c.notMade.empty()) {
            EXPECT_FALSE(fs::exists(c.notMade));
        }
    }
    EXPECT_EQ(ReadFile(dir.path() / "Playlist.real" / "LATE.mp4"), kBook);
    EXPECT_FALSE(fs::exists(dir.path() / "Playlist.real" / "late.mp4"));
    EXPECT_TRUE(fs::is_empty(Outside()));
    // Refused, never tried again, never resumed.
    EXPECT_EQ(ReadFile(dir.path() / "AppData" / "DataExchange" / "DownloaderTasks.data"), "");
}

// A task waiting behind another is checked again when it begins (so is every retry and every
// task resumed at start): a link placed meanwhile is refused before anything is fetched.
TEST_F(LinksTest, AQueuedTaskIsCheckedAgainWhenItBegins)
{
    TestHttpServer::Response slow;
    slow.body = "first";
    slow.headerDelayMs = 1000;
    server.Route("/talks/first.mp4", slow);
    server.Route("/talks/queued.mp4", 200, "served bytes");
    // A task of an earlier run, whose file became a link while the program was closed.
    fs::create_symlink(Book(), Playlist() / "resumed.mp4");
    dir.writeFile("AppData\\DataExchange\\DownloaderTasks.data",
                  downloader::FormatTaskFile(
                      {{"1-1", server.Url("/talks/resumed.mp4"),
                        std::string(dir.programPath().GetString()) + "Playlist\\resumed.mp4"}})
                      .toStdString());
    engine->Start();
    ExpectRefused(engine->Tasks().front().get());

    const downloader::Task *first = Request("first.mp4");
    const downloader::Task *queued = Request("queued.mp4");
    ASSERT_TRUE(WaitFor([&] { return Asked("first.mp4"); }, 20s));
    EXPECT_EQ(queued->state, TaskState::Queued);
    fs::create_symlink(Book(), Playlist() / "queued.mp4");
    ExpectRefused(queued);
    EXPECT_EQ(first->state, TaskState::Done);
    EXPECT_EQ(ReadFile(Playlist() / "first.mp4"), "first");
    EXPECT_EQ(ReadFile(Book()), kBook);
    EXPECT_FALSE(Asked("queued.mp4"));
    EXPECT_FALSE(Asked("resumed.mp4"));
}

// The program takes a name for any file whose name differs from it only in case, so a download
// never lands beside such a file, and only media files are downloaded: the talk's subtitle
// database and the learner's other files beside it are never replaced, whatever the case of
// their names.
TEST_F(LinksTest, NamesOfOtherFilesAreRefusedWhateverTheirCase)
{
    const char kScript[] = "the talk's subtitle database";
    std::ofstream(Playlist() / "talk.script") << kScript;
    std::ofstream(Playlist() / "talk.mp4") << "the talk's video";
    std::ofstream(Playlist() / "notes.txt") << "notes";
    engine->Start();
    for (const char *name : {"TALK.SCRIPT", "talk.script", "TALK.mp4", "Talk.mp4", "notes.txt",
                             "talk.mp4.validator", "talk.srt"}) {
        SCOPED_TRACE(name);
        server.Route(std::string("/talks/") + name, 200, "served bytes");
        ExpectRefused(Request(name));
        EXPECT_FALSE(Asked(name));
    }
    EXPECT_EQ(ReadFile(Playlist() / "talk.script"), kScript);
    EXPECT_EQ(ReadFile(Playlist() / "talk.mp4"), "the talk's video");
    EXPECT_EQ(ReadFile(Playlist() / "notes.txt"), "notes");
    size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(Playlist()))
        ++entries;
    EXPECT_EQ(entries, 3u);

    // The same name as given is the download's own file, which it replaces.
    server.Route("/talks/talk.mp4", 200, "served bytes");
    const downloader::Task *task = Request("talk.mp4");
    ASSERT_TRUE(WaitFor([&] { return Ended(task); }, 30s));
    EXPECT_EQ(task->state, TaskState::Done);
    EXPECT_EQ(ReadFile(Playlist() / "talk.mp4"), "served bytes");
}

} // namespace
