#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "platform/core/wholefile.h"
#include "platform/core/wholefileleftovers.h"
#include "tempdir.h"
#include "tracecapture.h"

namespace {

namespace fs = std::filesystem;

// The names in a folder, to show that no temporary file stays behind.
std::vector<std::string> Names(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Both commits keep every promise of a whole file; they differ only in whether the system is
// made to write the new data out before the name changes.
struct CommitKind
{
    const char *name;
    BOOL (CWholeFile::*commit)();
};

class CWholeFileCommitTest : public testing::TestWithParam<CommitKind>
{
protected:
    BOOL Commit(CWholeFile &file) { return (file.*GetParam().commit)(); }
};

INSTANTIATE_TEST_SUITE_P(
    , CWholeFileCommitTest,
    testing::Values(CommitKind{"Commit", &CWholeFile::Commit},
                    CommitKind{"CommitWithoutWriteOut", &CWholeFile::CommitWithoutWriteOut}),
    [](const testing::TestParamInfo<CommitKind> &info) { return std::string(info.param.name); });

// The system's bound on process ids: every id it gives lies below it.
long long ProcessIdLimit()
{
    std::ifstream in("/proc/sys/kernel/pid_max");
    long long nLimit = 0;
    in >> nLimit;
    return nLimit;
}

// A target name of nBytes bytes: ASCII, or 3-byte characters ("词") and ASCII after them, with
// a short extension.
std::string LongName(size_t nBytes, bool bWide)
{
    const std::string strEnding = ".txt";
    std::string name;
    const size_t nBody = nBytes - strEnding.size();
    if (bWide)
        for (size_t n = 0; n < nBody / 3; ++n)
            name += "\xE8\xAF\x8D"; // 词, U+8BCD
    name += std::string(nBody - name.size(), 'a');
    return name + strEnding;
}

// Whether the bytes are UTF-8 with no character cut.
bool IsWholeUtf8(const std::string &text)
{
    return GbkToUtf8(Utf8ToGbk(text).GetString()) == text;
}

} // namespace

TEST_P(CWholeFileCommitTest, ReplacesTheFileAndNothingBeforeIt)
{
    TempDir dir;
    dir.WriteFile("UI.data", "old\r\n");
    const CString path = dir.Program("UI.data");
    CWholeFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(file.GetFilePath(), path);
    file.WriteString("new\nlines\n");
    file.Flush();
    // Written and flushed, but not committed: the old file is still there, whole.
    EXPECT_EQ(dir.ReadFile("UI.data"), "old\r\n");
    EXPECT_TRUE(Commit(file));
    EXPECT_EQ(file.m_pStream, nullptr);
    EXPECT_EQ(dir.ReadFile("UI.data"), "new\r\nlines\r\n"); // text mode, as CStdioFile
    EXPECT_EQ(Names(dir.Os()), std::vector<std::string>{"UI.data"});
    EXPECT_FALSE(Commit(file)); // closed already

    // Opening again drops what was written; binary mode passes bytes unchanged; a file that
    // did not exist is created.
    ASSERT_TRUE(file.Open(dir.Program("page.html"), CFile::modeCreate | CFile::modeWrite));
    file.Write("dropped", 7);
    ASSERT_TRUE(file.Open(dir.Program("page.html"),
                          CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    file.Write("a\nb", 3);
    EXPECT_TRUE(Commit(file));
    EXPECT_EQ(dir.ReadFile("page.html"), "a\nb");
    EXPECT_EQ(Names(dir.Os()), (std::vector<std::string>{"UI.data", "page.html"}));
}

TEST(CWholeFileTest, WithoutCommitTheOldFileStays)
{
    TempDir dir;
    dir.WriteFile("a.txt", "old");
    for (int nEnd = 0; nEnd < 3; ++nEnd) {
        SCOPED_TRACE(nEnd);
        {
            CWholeFile file;
            ASSERT_TRUE(file.Open(dir.Program("a.txt"), CFile::modeCreate | CFile::modeWrite));
            file.WriteString(std::string(100000, 'x').c_str());
            if (nEnd == 0)
                file.Close();
            else if (nEnd == 1)
                file.Abort();
        } // nEnd == 2: destroyed while open
        EXPECT_EQ(dir.ReadFile("a.txt"), "old");
        EXPECT_EQ(Names(dir.Os()), std::vector<std::string>{"a.txt"});
    }
}

TEST_P(CWholeFileCommitTest, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    TempDir dir;
    TraceCapture trace;
    CWholeFile file;
    // No folder to put the temporary file in; modes other than a plain write.
    EXPECT_FALSE(file.Open(dir.Program("missing\\a.txt"), CFile::modeCreate | CFile::modeWrite));
    dir.WriteFile("a.txt", "old");
    EXPECT_FALSE(file.Open(dir.Program("a.txt"),
                           CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_FALSE(file.Open(dir.Program("a.txt"), CFile::modeRead));
    EXPECT_EQ(dir.ReadFile("a.txt"), "old");

    // A folder of the target's name is not replaced.
    fs::create_directory(dir.Os("folder"));
    EXPECT_FALSE(file.Open(dir.Program("folder"), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(fs::is_directory(dir.Os("folder")));

    // A rename that fails (the folder appeared meanwhile) fails the commit.
    ASSERT_TRUE(file.Open(dir.Program("late"), CFile::modeCreate | CFile::modeWrite));
    file.WriteString("x");
    fs::create_directory(dir.Os("late"));
    fs::create_directory(dir.Os("late/inside"));
    EXPECT_FALSE(Commit(file));
    EXPECT_TRUE(fs::is_directory(dir.Os("late/inside")));
    EXPECT_EQ(Names(dir.Os()), (std::vector<std::string>{"a.txt", "folder", "late"}));
    EXPECT_GE(trace.Count(TraceLevel::Error), 1) << trace.Text();
}

TEST_P(CWholeFileCommitTest, KeepsLinksPermissionsAndFoldersOfOtherCase)
{
    TempDir dir;
    // A link is followed: the file it points to gets the content, the link stays a link.
    dir.WriteFile("real/page.html", "old");
    fs::create_symlink(dir.Os("real/page.html"), dir.Os("page.html"));
    chmod(dir.Os("real/page.html").c_str(), 0640);
    CWholeFile file;
    ASSERT_TRUE(file.Open(dir.Program("page.html"), CFile::modeCreate | CFile::modeWrite));
    file.WriteString("new");
    ASSERT_TRUE(Commit(file));
    EXPECT_TRUE(fs::is_symlink(dir.Os("page.html")));
    EXPECT_EQ(dir.ReadFile("real/page.html"), "new");
    struct stat st = {};
    ASSERT_EQ(stat(dir.Os("real/page.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Os("real")), std::vector<std::string>{"page.html"});

    // A folder named in another letter case is the existing one.
    fs::create_directory(dir.Os("Temp"));
    ASSERT_TRUE(file.Open(dir.Program("TEMP\\x.ass"), CFile::modeCreate | CFile::modeWrite));
    file.WriteString("ass");
    ASSERT_TRUE(Commit(file));
    EXPECT_EQ(dir.ReadFile("Temp/x.ass"), "ass");
}

// Temporary files of writers that ended before their Commit go; a running writer's, and every
// other name, stay. Unmarked names of earlier versions go only beside their target, so a
// learner's own files named like them stay. Links are not followed out of the folder.
TEST(CWholeFileTest, LeftoversOfEndedProcessesAreRemovedAndNothingElse)
{
    TempDir dir;
    TempDir outside;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    dir.WriteFile("UI.data", "target");
    dir.WriteFile("talk/talk.srt", "target");
    const std::vector<std::string> removed{
        ".UI.data.quill-" + ended + "-0.tmp",
        ".UI.data." + ended + ".3.tmp", // an earlier version's, beside its target
        "talk/.talk.srt." + ended + ".17.tmp",
        "talk/.gone.ass.quill-" + ended + "-12.tmp", // marked: no target needed
    };
    const std::vector<std::string> kept{
        ".UI.data.quill-" + running + "-1.tmp", // a write under way
        ".UI.data." + running + ".1.tmp",
        "UI.data",
        ".UI.data.tmp",
        ".quill-" + ended + "-0.tmp",         // no name before the mark
        "." + ended + ".0.tmp",               // no name before the numbers
        ".UI.data." + ended + ".tmp",         // no counter
        ".UI.data.quill-" + ended + ".tmp",   // no counter
        ".UI.data.quill-" + ended + "-x.tmp", // not a number
        ".UI.data.x" + ended + ".0.tmp",      // not a number
        "UI.data." + ended + ".0.tmp",        // not hidden
        ".UI.data." + ended + ".0.tmp.bak",   // another ending
        ".UI.data.0.0.tmp",                   // no process 0
        ".UI.data.quill-0-0.tmp",
        ".draft.99999.0.tmp",            // a learner's: no "draft" beside it
        "My talks/.notes.2024.12.tmp",   // a learner's: no "notes" beside it
        ".talk.srt." + ended + ".5.tmp", // its target lies in another folder
        // A learner's, beside files of theirs: every file written whole has an extension.
        "learner/.notes.2024.12.tmp",
        "learner/.notes." + ended + ".12.tmp",
        "learner/.notes.quill-2024-12.tmp",
        "learner/.notes.quill-" + ended + "-12.tmp",
        // Numbers no writer writes: a process id past the system's range or with a leading
        // zero, a counter past the writer's count or with a leading zero.
        "learner/.report.docx.20241213.1.tmp",
        "learner/.a.2147483647.0.tmp",
        "learner/.a.0000004242.0.tmp",
        "learner/.a.txt.2147483647.0.tmp",
        "learner/.a.txt.0" + ended + ".0.tmp",
        "learner/.a.txt." + ended + ".4294967296.tmp",
        "learner/.a.txt." + ended + ".01.tmp",
        "learner/.a.txt.quill-" + std::to_string(ProcessIdLimit()) + "-0.tmp",
        "learner/.a.txt.quill-0" + ended + "-0.tmp",
        "learner/.a.txt.quill-" + ended + "-4294967296.tmp",
        "learner/.a.txt.quill-" + ended + "-01.tmp",
    };
    for (const char *target : {"notes", "report.docx", "a", "a.txt"})
        dir.WriteFile(std::string("learner/") + target, "target");
    for (const std::string &name : removed)
        dir.WriteFile(name, "left");
    for (const std::string &name : kept)
        dir.WriteFile(name, "kept");
    fs::create_directory(dir.Os(".folder.quill-" + ended + "-2.tmp"));
    fs::create_directory(dir.Os("folder"));
    dir.WriteFile(".folder." + ended + ".2.tmp", "kept"); // its target is no regular file
    outside.WriteFile(".x.quill-" + ended + "-3.tmp", "outside");
    fs::create_symlink(outside.Os(), dir.Os("link"));
    fs::create_symlink(outside.Os(".x.quill-" + ended + "-3.tmp"),
                       dir.Os(".y.quill-" + ended + "-4.tmp"));

    // Without subfolders only the folder's own leftovers go.
    EXPECT_EQ(AfxRemoveWholeFileLeftovers(dir.Program(), FALSE), 2);
    EXPECT_FALSE(fs::exists(dir.Os(removed[0])));
    EXPECT_FALSE(fs::exists(dir.Os(removed[1])));
    EXPECT_TRUE(fs::exists(dir.Os(removed[2])));
    EXPECT_EQ(AfxRemoveWholeFileLeftovers(dir.Program(), TRUE), 2);
    for (const std::string &name : removed)
        EXPECT_FALSE(fs::exists(dir.Os(name))) << name;
    for (const std::string &name : kept)
        EXPECT_EQ(dir.ReadFile(name), "kept") << name;
    EXPECT_EQ(dir.ReadFile(".folder." + ended + ".2.tmp"), "kept");
    EXPECT_TRUE(fs::is_directory(dir.Os(".folder.quill-" + ended + "-2.tmp")));
    EXPECT_TRUE(fs::is_symlink(dir.Os(".y.quill-" + ended + "-4.tmp")));
    EXPECT_EQ(outside.ReadFile(".x.quill-" + ended + "-3.tmp"), "outside");
    EXPECT_EQ(AfxRemoveWholeFileLeftovers(dir.Program("missing"), TRUE), 0);
}

// A write killed in a folder the start-up clean-up never visits (an export elsewhere) leaves its
// temporary file only until the next whole-file write into that folder; an unmarked name there
// is a learner's and stays.
TEST(CWholeFileTest, TheNextWriteInAFolderRemovesItsLeftovers)
{
    TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    dir.WriteFile(".words.txt.quill-" + ended + "-0.tmp", "killed export");
    dir.WriteFile(".other.txt.quill-" + ended + "-1.tmp", "killed print");
    dir.WriteFile("words.txt", "old");
    dir.WriteFile(".words.txt." + ended + ".2.tmp", "kept");
    CWholeFile file;
    ASSERT_TRUE(file.Open(dir.Program("words.txt"), CFile::modeCreate | CFile::modeWrite));
    file.WriteString("new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Names(dir.Os()),
              (std::vector<std::string>{".words.txt." + ended + ".2.tmp", "words.txt"}));
}

// Temporary names fit in the 255 bytes of a name whatever the target's name: a long one is cut
// to whole characters and keeps its extension, so a write of it works, and a killed writer's
// leftover is still known for one and removed.
TEST(CWholeFileTest, TemporaryNamesOfLongTargetsFitAndAreStillKnown)
{
    TempDir dir;
    for (const bool bWide : {false, true}) {
        for (size_t nBytes = 222; nBytes <= 255; ++nBytes) {
            const std::string name = LongName(nBytes, bWide);
            SCOPED_TRACE(std::to_string(nBytes) + (bWide ? " bytes, wide" : " bytes, ASCII"));
            const std::string temp = AfxWholeFileTemporaryName(name);
            EXPECT_LE(temp.size(), 255u) << temp;
            EXPECT_TRUE(temp.starts_with("." + name.substr(0, 100))) << temp;
            EXPECT_TRUE(IsWholeUtf8(temp)) << temp;

            const CString path = dir.Program(Utf8ToGbk(name).GetString());
            CWholeFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
            file.WriteString("whole");
            ASSERT_TRUE(file.Commit());
            EXPECT_EQ(dir.ReadFile(name), "whole");

            // A writer killed before its commit; the clean-up takes its file and nothing else.
            const pid_t writer = fork();
            if (writer == 0) {
                CWholeFile killed;
                killed.Open(path, CFile::modeCreate | CFile::modeWrite);
                killed.WriteString("cut");
                killed.Flush();
                _exit(0);
            }
            waitpid(writer, nullptr, 0);
            EXPECT_EQ(Names(dir.Os()).size(), 2u);
            EXPECT_EQ(AfxRemoveWholeFileLeftovers(dir.Program(), FALSE), 1);
            EXPECT_EQ(Names(dir.Os()), std::vector<std::string>{name});
            fs::remove(dir.Os(name));
        }
    }
}
