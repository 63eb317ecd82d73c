// The runtime folder named for the toolkit when the session names none: a private folder of the
// user's own, never one that anyone else could have prepared.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/runtimedir.h"
#include "tests/platform/tempdir.h"
#include "tests/support/scopedenv.h"

namespace fs = std::filesystem;

namespace {

bool IsPrivate(const std::string &path)
{
    struct stat st
    {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()
           && (st.st_mode & 07777) == 0700;
}

// Makes a folder with exactly this mode.
void MakeFolder(const std::string &path, mode_t mode)
{
    fs::create_directory(path);
    chmod(path.c_str(), mode);
}

TEST(RuntimeDirectory, AMissingFolderIsNamedPrivateAndANamedOneIsKept)
{
    TempDir temp;
    const ScopedEnv tmpdir("TMPDIR", temp.Os().c_str());
    const std::string usual = temp.Os("runtime-" + std::to_string(geteuid()));
    const struct
    {
        const char *name;
        // Puts what the case finds under the usual name; false when the test cannot.
        bool (*prepare)(const std::string &usual);
        bool fresh; // a new folder beside the usual name is named
    } cases[] = {
        {"missing", [](const std::string &) { return true; }, false},
        {"private",
         [](const std::string &p) {
             MakeFolder(p, 0700);
             return true;
         },
         false},
        {"open to others",
         [](const std::string &p) {
             MakeFolder(p, 0777);
             return true;
         },
         true},
        {"a file",
         [](const std::string &p) {
             std::ofstream(p) << "x";
             return true;
         },
         true},
        {"a link to a private folder",
         [](const std::string &p) {
             MakeFolder(p + "-target", 0700);
             return symlink((p + "-target").c_str(), p.c_str()) == 0;
         },
         true},
        {"another user's",
         [](const std::string &p) {
             MakeFolder(p, 0700);
             return chown(p.c_str(), geteuid() + 1, gid_t(-1)) == 0; // needs root
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string &p : {usual, usual + "-target"})
            fs::remove_all(p);
        if (!c.prepare(usual))
            continue;
        const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        ASSERT_TRUE(AfxPrepareRuntimeDirectory());
        const std::string named = std::getenv("XDG_RUNTIME_DIR");
        EXPECT_TRUE(IsPrivate(named)) << named;
        if (c.fresh) {
            EXPECT_EQ(named.rfind(usual + "-", 0), 0u) << named;
            EXPECT_NE(named, usual + "-target");
        } else {
            EXPECT_EQ(named, usual);
        }
    }

    // An empty name counts as none; a folder the session names stays as it is.
    fs::remove_all(usual);
    {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", "");
        ASSERT_TRUE(AfxPrepareRuntimeDirectory());
        EXPECT_STREQ(std::getenv("XDG_RUNTIME_DIR"), usual.c_str());
    }
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/somewhere/else");
    EXPECT_TRUE(AfxPrepareRuntimeDirectory());
    EXPECT_STREQ(std::getenv("XDG_RUNTIME_DIR"), "/somewhere/else");
}

} // namespace
