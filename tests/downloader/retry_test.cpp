// The downloader's engine, run in this process against a local server that misbehaves. Only an
// attempt that moves the file forward renews the retries, so a download whose every attempt
// brings some bytes and then breaks fails with its reason after a bounded number of requests,
// while one that moves on with every attempt completes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "downloader/command.h"
#include "downloader/engine.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using downloader::TaskState;

// The network library sends a request again, up to twice, when its connection closes before any
// answer: one attempt of the engine may be three requests.
constexpr size_t kRequestsPerAttempt = 3;

std::string PatternedBody(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = char((i * 7 + i / 509) % 256);
    return body;
}

class RetryTest : public ::testing::Test
{
protected:
    // An engine whose retry waits and period the environment shortens, serving from now on.
    std::unique_ptr<downloader::Engine> StartEngine(const char *unitMs, const char *periodMs)
    {
        setenv("QUILLMERE_RETRY_UNIT_MS", unitMs, 1);
        setenv("QUILLMERE_RETRY_FOR_MS", periodMs, 1);
        auto engine =
            std::make_unique<downloader::Engine>(QString::fromStdString(dir.path().string()));
        unsetenv("QUILLMERE_RETRY_UNIT_MS");
        unsetenv("QUILLMERE_RETRY_FOR_MS");
        engine->Start();
        return engine;
    }
    // Asks for the file at the path and waits until its task ends; the task, or nullptr when it
    // did not end in time.
    const downloader::Task *Download(downloader::Engine &engine, const std::string &path)
    {
        const std::string name = path.substr(path.rfind('/') + 1);
        engine.Execute(downloader::ParseCommand("DorvSoftDlAndPlay:    " + server.Url(path)
                                                + "    Playlist    " + name));
        const downloader::Task *task = engine.Tasks().back().get();
        if (!WaitFor(
                [&] {
                    return task->state != TaskState::Running && task->state != TaskState::Queued;
                },
                40s))
            return nullptr;
        return task;
    }
    size_t RequestsOf(const std::string &path) const
    {
        size_t count = 0;
        for (const auto &request : server.Requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    fs::path Target(const std::string &name) const { return dir.path() / "Playlist" / name; }

    TempProgramDir dir;
    TestHttpServer server;
};

TEST_F(RetryTest, AttemptsThatBreakWithoutMovingOnFailWithTheirReasonAfterThirty)
{
    struct Fault
    {
        const char *path;
        TestHttpServer::Response answer;
        const char *reason;
        size_t attempts;
    };
    TestHttpServer::Response shortBody; // drops after half of its announced length
    shortBody.body = PatternedBody(200 * 1024);
    shortBody.cutAfterBytes = 100 * 1024;
    TestHttpServer::Response noRanges = shortBody; // and sends the whole file to a range request
    noRanges.headers = {"ETag: \"r1\""};
    TestHttpServer::Response hugeHeader = shortBody; // behind a header of 1 MiB
    hugeHeader.headers = {"X-Padding: " + std::string(1024 * 1024, 'a')};
    TestHttpServer::Response manyHeaders = shortBody; // behind 20,000 headers
    for (int i = 0; i < 20000; ++i)
        manyHeaders.headers.push_back("X-Header-" + std::to_string(i) + ": v");
    // Headers the network library will not keep, the length among them: such an answer fails
    // at once, as an error page does.
    const Fault faults[] = {
        {"/short.mp4", shortBody, "连接中断", downloader::kMaxFailures},
        {"/noranges.mp4", noRanges, "连接中断", downloader::kMaxFailures},
        {"/hugeheader.mp4", hugeHeader, "服务器的回答无效", 1},
        {"/manyheaders.mp4", manyHeaders, "服务器的回答无效", 1},
    };
    for (const Fault &fault : faults)
        server.Route(fault.path, fault.answer);
    // Waits of a millisecond and a period that never ends first: the attempts bound the task.
    auto engine = StartEngine("1", "600000");

    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.path);
        const downloader::Task *task = Download(*engine, fault.path);
        ASSERT_NE(task, nullptr) << "still running after 40 s";
        EXPECT_EQ(task->state, TaskState::Failed);
        EXPECT_EQ(task->message, downloader::LocalText(fault.reason));
        EXPECT_GE(RequestsOf(fault.path), fault.attempts);
        EXPECT_LE(RequestsOf(fault.path), kRequestsPerAttempt * fault.attempts);
    }
}

// The retry period counts from the first failed attempt after the last progress: with a period
// of a millisecond, a download that does not move on fails at its second failed attempt, and
// one that moves at least 64 KiB further with every attempt is never given up.
TEST_F(RetryTest, OnlyProgressRenewsTheRetryPeriod)
{
    TestHttpServer::Response stuck;
    stuck.body = PatternedBody(200 * 1024);
    stuck.cutAfterBytes = 100 * 1024;
    server.Route("/stuck.mp4", stuck);
    TestHttpServer::Response moving;
    moving.body = PatternedBody(1024 * 1024);
    moving.ranges = true;
    moving.headers = {"ETag: \"m1\""};
    moving.cutAfterBytes = 100 * 1024;
    server.Route("/moving.mp4", moving);
    auto engine = StartEngine("20", "1");

    const downloader::Task *failed = Download(*engine, "/stuck.mp4");
    ASSERT_NE(failed, nullptr) << "still running after 40 s";
    EXPECT_EQ(failed->state, TaskState::Failed);
    EXPECT_GE(RequestsOf("/stuck.mp4"), 2u);
    EXPECT_LE(RequestsOf("/stuck.mp4"), 3 * 2u);

    const downloader::Task *done = Download(*engine, "/moving.mp4");
    ASSERT_NE(done, nullptr) << "still running after 40 s";
    EXPECT_EQ(done->state, TaskState::Done) << done->message.toStdString();
    EXPECT_LE(RequestsOf("/moving.mp4"), 3 * 11u);
    EXPECT_TRUE(exchangetest::ReadFile(Target("moving.mp4")) == moving.body);
}

// A length that is negative or no number is unknown: the body as it came is the file, and the
// total is never reported below 0.
TEST_F(RetryTest, AnUnusableContentLengthCountsAsUnknown)
{
    auto engine = StartEngine("1", "600000");
    for (const char *length : {"-5", "five", "18446744073709551621"}) {
        SCOPED_TRACE(length);
        TestHttpServer::Response answer;
        answer.framing = TestHttpServer::Response::Framing::None;
        answer.headers = {std::string("Content-Length: ") + length};
        answer.body = "8 bytes.";
        const std::string name = std::string("len") + length + ".mp4";
        server.Route("/" + name, answer);
        const downloader::Task *task = Download(*engine, "/" + name);
        ASSERT_NE(task, nullptr) << "still running after 40 s";
        EXPECT_EQ(task->state, TaskState::Done) << task->message.toStdString();
        EXPECT_EQ(task->total, 8);
        EXPECT_EQ(exchangetest::ReadFile(Target(name)), "8 bytes.");
    }
}

// Bytes another program adds to a partial file, or writes over it, while its transfer waits to be
// tried again are not the downloader's: the file is fetched whole and ends as the server's
// bytes, where a resume from the changed length would keep them and report the wrong file done.
TEST_F(RetryTest, AFileChangedBetweenTwoAnswersIsFetchedWhole)
{
    struct Change
    {
        const char *name;
        std::function<void(const fs::path &)> apply;
    };
    const Change changes[] = {
        {"appended.mp4",
         [](const fs::path &file) {
             std::ofstream(file, std::ios::binary | std::ios::app) << std::string(1000, 'x');
         }},
        {"replaced.mp4",
         [](const fs::path &file) {
             std::ofstream(file, std::ios::binary) << std::string(150 * 1024, 'y');
         }},
    };
    // The first wait (2 s) leaves the test time to change the file.
    auto engine = StartEngine("2000", "600000");
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        const std::string path = std::string("/") + change.name;
        TestHttpServer::Response answer;
        answer.body = PatternedBody(200 * 1024);
        answer.ranges = true;
        answer.headers = {"ETag: \"c1\""};
        answer.cutAfterBytes = 100 * 1024;
        server.Route(path, answer);
        engine->Execute(downloader::ParseCommand("DorvSoftDlAndPlay:    " + server.Url(path)
                                                 + "    Playlist    " + change.name));
        const downloader::Task *task = engine->Tasks().back().get();
        ASSERT_TRUE(WaitFor([&] { return task->Waiting(); }, 20s));
        ASSERT_EQ(fs::file_size(Target(change.name)), 100u * 1024);
        change.apply(Target(change.name));
        answer.cutAfterBytes = 0;
        server.Route(path, answer);
        ASSERT_TRUE(WaitFor([&] { return task->state != TaskState::Running; }, 20s));
        EXPECT_EQ(task->state, TaskState::Done) << task->message.toStdString();
        EXPECT_TRUE(exchangetest::ReadFile(Target(change.name)) == answer.body);
        const std::vector<TestHttpServer::Request> requests = server.Requests();
        EXPECT_EQ(requests.back().path, path);
        EXPECT_EQ(requests.back().Header("Range"), "");
    }
}

} // namespace
