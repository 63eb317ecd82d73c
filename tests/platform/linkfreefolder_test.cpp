// Reading the files of a shared folder without following a link: what counts as refused (and
// may be removed), the read bound, and the log of a folder that cannot be reached.

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/linkfreefile.h"
#include "platform/core/linkfreefolder.h"
#include "tests/platform/tempdir.h"
#include "tests/platform/tracecapture.h"

namespace fs = std::filesystem;

namespace {

TEST(LinkFreeFolder, OnlyALinkOrNoPlainFileIsRefusedAndReadsStopAtTheBound)
{
    TempDir dir;
    dir.WriteFile("Share/small.data", "12345");
    dir.WriteFile("Share/big.data", std::string(10000, 'b'));
    fs::create_symlink(dir.Os("Share/small.data"), dir.Os("Share/link.data"));
    fs::create_directory(dir.Os("Share/folder.data"));
    ASSERT_EQ(mkfifo(dir.Os("Share/fifo.data").c_str(), 0600), 0);

    CLinkFreeFolder folder;
    ASSERT_TRUE(folder.Open(dir.Program("Share"), 1));
    const struct
    {
        const char *name;
        size_t bound;
        BOOL read;
        BOOL refused;
        size_t size;
    } cases[] = {
        {"small.data", 1 << 20, TRUE, FALSE, 5},   {"big.data", 6000, TRUE, FALSE, 6000},
        {"big.data", 1 << 20, TRUE, FALSE, 10000}, {"missing.data", 100, FALSE, FALSE, 0},
        {"link.data", 100, FALSE, TRUE, 0},        {"folder.data", 100, FALSE, TRUE, 0},
        {"fifo.data", 100, FALSE, TRUE, 0},
    };
    for (const auto &c : cases) {
        std::string text = "stale";
        BOOL refused = !c.refused;
        EXPECT_EQ(folder.ReadFile(c.name, c.bound, text, &refused), c.read) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(text.size(), c.size) << c.name;
    }
}

// A file the other side removed after it was opened is still our own (the downloader removes
// the command marker the moment it sees it, perhaps before the marker's write has checked it);
// a second name is refused.
TEST(LinkFreeFolder, AFileRemovedSinceItsOpenIsOursAndASecondNameIsNot)
{
    TempDir dir;
    dir.WriteFile("Share/marker.data", "");
    dir.WriteFile("Share/twin.data", "");
    fs::create_hard_link(dir.Os("Share/twin.data"), dir.Os("Share/twin2.data"));
    const auto check = [](const std::string &path, bool bRemove) {
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path;
        if (bRemove)
            unlink(path.c_str());
        const LinkFreeCheck result = CheckLinkFreeFile(fd);
        if (result == LinkFreeCheck::Plain)
            close(fd);
        return result;
    };
    EXPECT_EQ(check(dir.Os("Share/marker.data"), true), LinkFreeCheck::Plain);
    EXPECT_EQ(check(dir.Os("Share/twin.data"), false), LinkFreeCheck::Refused);
}

TEST(LinkFreeFolder, AFolderThatCannotBeReachedIsLoggedOnceWithItsCause)
{
    TempDir dir;
    dir.WriteFile("Real/a.data", "a");
    fs::create_directory(dir.Os("Share"));
    fs::create_directory_symlink(dir.Os("Real"), dir.Os("Share/Linked"));
    TraceCapture trace;
    CLinkFreeFolder folder;
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_FALSE(folder.Open(dir.Program("Share\\Linked"), 2));
    // Missing is no fault and not logged.
    EXPECT_FALSE(folder.Open(dir.Program("Share\\Missing"), 2));
    ASSERT_EQ(trace.Count(TraceLevel::Warning), 1) << trace.Text();
    EXPECT_NE(trace.Text().find("Linked in"), std::string::npos) << trace.Text();
    EXPECT_NE(trace.Text().find("is a link or no folder"), std::string::npos) << trace.Text();

    // Reached once, the same cause is logged again when it comes back.
    fs::remove(dir.Os("Share/Linked"));
    fs::create_directory(dir.Os("Share/Linked"));
    EXPECT_TRUE(folder.Open(dir.Program("Share\\Linked"), 2));
    fs::remove(dir.Os("Share/Linked"));
    fs::create_directory_symlink(dir.Os("Real"), dir.Os("Share/Linked"));
    EXPECT_FALSE(folder.Open(dir.Program("Share\\Linked"), 2));
    EXPECT_EQ(trace.Count(TraceLevel::Warning), 2) << trace.Text();
}

} // namespace
