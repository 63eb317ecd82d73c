// Our downloader program killed at chosen and random moments across three runs while the server
// changes the file between runs: whatever the kills, the completed file is one version byte for
// byte, because the bytes on disk and the validator they are continued with always belong
// together.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "downloader/engine.h"
#include "downloader/taskfile.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"

using namespace exchangetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr size_t kFileBytes = 512 * 1024;

// Version v of the served file: its own bytes and ETag.
TestHttpServer::Response Version(char v, bool ranges = true)
{
    TestHttpServer::Response answer;
    answer.body.resize(kFileBytes);
    for (size_t i = 0; i < kFileBytes; ++i)
        answer.body[i] = char((i * (v - 'a' + 3) + i / 1021 + v) % 256);
    answer.ranges = ranges;
    answer.headers = {std::string("ETag: \"") + v + "\""};
    answer.dripBytesPerSecond = 256 * 1024;
    return answer;
}

struct KilledRun
{
    char version;
    bool ranges;
    size_t killAt; // the run is killed once this many bytes of its version are on disk; 0: never
};

struct Case
{
    const char *name;
    KilledRun runs[3];
};

TEST(ResumeAcrossRestarts, TheCompletedFileIsAlwaysOneVersion)
{
    const Case cases[] = {
        // A's bytes, then fewer of B's, then B's tail asked for after A's length.
        {"B shorter than A", {{'a', true, 300 * 1024}, {'b', true, 100 * 1024}, {'b', true, 0}}},
        {"back to A", {{'a', true, 100 * 1024}, {'b', true, 300 * 1024}, {'a', true, 0}}},
        {"A continued, then B", {{'a', true, 150 * 1024}, {'a', true, 350 * 1024}, {'b', true, 0}}},
        {"at the first bytes", {{'a', true, 1}, {'b', true, 1}, {'a', true, 0}}},
        // The same version sent whole again, then a new one sent whole.
        {"a server without ranges",
         {{'a', true, 100 * 1024}, {'a', false, 200 * 1024}, {'b', false, 0}}},
    };
    // Each kill point moves by a random amount, up to 64 KiB further.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramDir dir;
        TestHttpServer server;
        PlayerSide player(dir);
        const fs::path target = dir.path() / "Playlist" / "talk.mp4";
        const fs::path mark = dir.path() / "Playlist" / ".talk.mp4.validator";
        for (int i = 0; i < 3; ++i) {
            const KilledRun &run = c.runs[i];
            SCOPED_TRACE(testing::Message() << "run " << i + 1);
            const TestHttpServer::Response served = Version(run.version, run.ranges);
            server.Route("/talk.mp4", served);
            DownloaderProcess downloader(dir, {"QUILLMERE_RETRY_UNIT_MS=50"});
            if (i == 0) {
                ASSERT_TRUE(player.Send("DorvSoftDlAndPlay:    " + server.Url("/talk.mp4")
                                        + "    Playlist    talk.mp4"));
            }
            // Later runs go on from the task file, with no new request.
            if (run.killAt == 0) {
                ASSERT_TRUE(WaitFor(
                    [&] {
                        return fs::exists(target) && !fs::exists(mark)
                               && fs::file_size(target) == kFileBytes;
                    },
                    40s))
                    << "never completed";
                EXPECT_TRUE(ReadFile(target) == served.body) << "the file mixes versions";
                bool reportedDone = false;
                WaitFor(
                    [&] {
                        for (const Status &status : player.TakeStatuses())
                            reportedDone = reportedDone || status.Line(7) == "2";
                        return reportedDone;
                    },
                    10s);
                EXPECT_TRUE(reportedDone);
                continue;
            }
            const size_t killAt = std::min(kFileBytes - 1, run.killAt + random() % (64 * 1024));
            const std::string etag = std::string("\"") + run.version + "\"";
            // The bytes of this version: its validator is recorded and its bytes follow it.
            ASSERT_TRUE(WaitFor(
                [&] {
                    return ReadFile(mark) == etag && fs::exists(target)
                           && fs::file_size(target) >= killAt;
                },
                40s))
                << "the run never reached " << killAt << " bytes";
            // The downloader is killed with the object.
        }
    }
}

// A downloader killed while writing knows the length of its file only up to the bound its task
// file gave: a partial file within that bound is continued from its end, one that grew past it,
// or one the task file says nothing of (written by an earlier version), is fetched whole.
TEST(ResumeAcrossRestarts, AFileIsContinuedOnlyWithinItsRecordedBound)
{
    struct Case
    {
        const char *name;
        qint64 bound; // -1: a line of an earlier version, without a bound
        const char *range;
    };
    const Case cases[] = {
        {"within.mp4", 100 * 1024, "bytes=51200-"},
        {"past.mp4", 1000, ""},
        {"unknown.mp4", -1, ""},
    };
    TempProgramDir dir;
    TestHttpServer server;
    const std::string program = dir.programPath().GetString();
    std::vector<downloader::SavedTask> saved;
    const TestHttpServer::Response served = Version('a');
    for (const Case &c : cases) {
        server.Route(std::string("/") + c.name, served);
        dir.writeFile((std::string("Playlist\\") + c.name).c_str(),
                      served.body.substr(0, 50 * 1024));
        dir.writeFile((std::string("Playlist\\.") + c.name + ".validator").c_str(), "\"a\"");
        saved.push_back({std::string("1-") + c.name, server.Url(std::string("/") + c.name),
                         program + "Playlist\\" + c.name, c.bound});
    }
    dir.writeFile("AppData\\DataExchange\\DownloaderTasks.data",
                  downloader::FormatTaskFile(saved).toStdString());
    downloader::Engine engine(QString::fromStdString(dir.path().string()));
    engine.Start();
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const auto &task : engine.Tasks())
                if (task->state != downloader::TaskState::Done)
                    return false;
            return engine.Tasks().size() == std::size(cases);
        },
        40s));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ReadFile(dir.path() / "Playlist" / c.name) == served.body);
        for (const auto &request : server.Requests()) {
            if (request.path == std::string("/") + c.name) {
                EXPECT_EQ(request.Header("Range"), c.range);
            }
        }
    }
}

} // namespace
