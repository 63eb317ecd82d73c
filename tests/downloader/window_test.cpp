// The downloader's window on an engine run in this process against a local server: the state
// texts a learner reads are the program's own, whatever the network library says.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "downloader/command.h"
#include "downloader/engine.h"
#include "downloader/window.h"
#include "platform/core/codepage.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

TEST(DownloaderWindow, FailuresAndRetriesAreToldInTheProgramsOwnWords)
{
    TempProgramDir dir;
    TestHttpServer server;
    server.Route("/missing.mp4", 404, "<html>not found</html>");
    server.Route("/private.mp4", 403, "<html>forbidden</html>");
    // A long first wait keeps the refused connection's task waiting while it is looked at.
    setenv("QUILLMERE_RETRY_UNIT_MS", "60000", 1);
    downloader::Engine engine(QString::fromStdString(dir.path().string()));
    unsetenv("QUILLMERE_RETRY_UNIT_MS");
    downloader::Window window(engine);

    struct Case
    {
        std::string url;
        const char *expected;
    };
    const Case cases[] = {
        {server.Url("/missing.mp4"), "下载失败：服务器没有这个文件 (404)"},
        {server.Url("/private.mp4"), "下载失败：服务器拒绝下载这个文件 (403)"},
        {"http://127.0.0.1:1/gone.mp4", "等待重试：无法连接服务器"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        engine.Execute(downloader::ParseCommand("DorvSoftDlAndPlay:    " + cases[i].url
                                                + "    Playlist    file" + std::to_string(i)
                                                + ".mp4"));
        const std::string expected = GbkToUtf8(cases[i].expected);
        EXPECT_TRUE(WaitFor(
            [&] {
                window.Refresh();
                return window.ShownState(int(i)) == expected;
            },
            20s))
            << window.ShownState(int(i));
    }
}

} // namespace
