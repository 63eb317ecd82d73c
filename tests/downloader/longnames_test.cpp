// Media names near the 255 bytes a file system gives a name: the file, its hidden mark
// ".<name>.validator" and the temporary file the mark is written through must all fit, so a name
// is either downloaded whole or refused when it is asked for, never accepted and failed later.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "downloader/command.h"
#include "downloader/engine.h"
#include "platform/core/codepage.h"
#include "tests/downloader/exchange.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using downloader::TaskState;

// A media name of nBytes bytes on disk: ASCII, or 3-byte characters ("讲") padded with ASCII.
std::string MediaName(size_t nBytes, bool bWide)
{
    const std::string strEnding = ".mp4";
    std::string name;
    const size_t nBody = nBytes - strEnding.size();
    if (bWide)
        for (size_t n = 0; n < nBody / 3; ++n)
            name += "\xE8\xAE\xB2"; // 讲, U+8BB2
    name += std::string(nBody - name.size(), 'a');
    return name + strEnding;
}

// Names whose mark fits are downloaded, whatever room their temporary files need; longer ones
// (the mark, 11 bytes more, would pass 255 bytes) are refused at once with their own message
// and nothing is asked for or written.
TEST(LongNamesTest, ANameIsDownloadedWholeOrRefusedWhenAskedFor)
{
    TempProgramDir dir;
    const fs::path playlist = dir.path() / "Playlist";
    fs::create_directories(playlist);
    TestHttpServer server;
    downloader::Engine engine(QString::fromStdString(dir.path().string()));
    engine.Start();
    int nRequest = 0;
    for (const bool bWide : {false, true}) {
        for (size_t nBytes = 222; nBytes <= 256; ++nBytes) {
            const std::string name = MediaName(nBytes, bWide);
            SCOPED_TRACE(std::to_string(nBytes) + (bWide ? " bytes, wide" : " bytes, ASCII"));
            const std::string path = "/talks/" + std::to_string(++nRequest);
            server.Route(path, 200, "served bytes " + name);
            engine.Execute(downloader::ParseCommand("DorvSoftDlAndPlay:    " + server.Url(path)
                                                    + "    Playlist    "
                                                    + Utf8ToGbk(name).GetString()));
            const downloader::Task *task = engine.Tasks().back().get();
            if (nBytes > 244) {
                EXPECT_EQ(task->state, TaskState::Failed); // at once, not later
                EXPECT_EQ(task->message, downloader::LocalText("文件名过长"));
                continue;
            }
            ASSERT_TRUE(WaitFor(
                [&] {
                    return task->state != TaskState::Running && task->state != TaskState::Queued;
                },
                30s));
            EXPECT_EQ(task->state, TaskState::Done) << task->message.toStdString();
            EXPECT_EQ(exchangetest::ReadFile(playlist / name), "served bytes " + name);
            fs::remove(playlist / name);
        }
    }
    size_t nEntries = 0; // no mark, no temporary file, no refused name left behind
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(playlist))
        ++nEntries;
    EXPECT_EQ(nEntries, 0u);
    EXPECT_EQ(server.Requests().size(), size_t(2 * (244 - 222 + 1)));
}

} // namespace
