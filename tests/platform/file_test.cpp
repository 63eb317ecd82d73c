/*
 * Tests the file layer against a TempDir. Program paths are written with backslashes and GBK
 * names, while names handed to the TempDir's write and read helpers are on-disk names with '/'
 * separators and UTF-8 text. The tests cover CFile reads, writes, seeks and open errors;
 * CStdioFile text and binary line handling; CFileFind wildcard matching and entry details; the
 * folder walk's guards against link loops and deep nesting; and CFolderSnapshot lookups, which are
 * checked against GetFileAttributes.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/file.h"
#include "tempdir.h"

TEST(CFileTest, ReadWriteSeekAndLength)
{
    TempDir dir;
    CString path = dir.Program("数据.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    EXPECT_NE(file.m_hFile, CFile::hFileNull);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Seeking 4 back from the end of a 10-byte file lands at 6.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char buf[16] = {};
    // Only bytes 6 to 9 are left, so 4 of the 16 requested bytes are read.
    EXPECT_EQ(file.Read(buf, sizeof buf), 4u); // short read at the end
    EXPECT_STREQ(buf, "6789");
    EXPECT_EQ(file.Seek(-100, CFile::current), 10u); // before the start: position kept
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    // SetLength(3) truncates the file, so SeekToEnd returns 3.
    file.SetLength(3);
    EXPECT_EQ(file.SeekToEnd(), 3u);
    EXPECT_EQ(file.GetFileName(), "数据.bin");
    // GetFileTitle is the file name without its extension.
    EXPECT_EQ(file.GetFileTitle(), "数据");
    EXPECT_EQ(file.GetFilePath(), path);
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    // ReadFile takes the UTF-8 name, while path holds the same name as GBK.
    EXPECT_EQ(dir.ReadFile(U8(u8"数据.bin")), "012");

    // modeNoTruncate keeps the content; without modeCreate the file must exist.
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    file.SeekToEnd();
    // modeNoTruncate kept "012", so writing at the end gives "0123".
    file.Write("3", 1);
    file.Close();
    EXPECT_EQ(dir.ReadFile(U8(u8"数据.bin")), "0123");
}

TEST(CFileTest, OpenFailuresFillTheException)
{
    TempDir dir;
    struct Case
    {
        const char *name;
        CString path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {"missing file", dir.Program("missing.txt"), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", dir.Program("no\\x.txt"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
        {"a folder", dir.Program(), CFile::modeRead, CFileException::accessDenied},
    };
    // Each failed Open fills in the exception's cause and the path that was asked for, and leaves
    // the handle null. A Read on the unopened file then returns 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_strFileName, c.path);
        EXPECT_EQ(HANDLE(file), CFile::hFileNull);
        EXPECT_EQ(file.Read(nullptr, 0), 0u);
    }
}

TEST(CFileTest, OpensAnotherSpellingOfAnExistingPath)
{
    TempDir dir;
    // The file is written as AppData/Temp, and the open below spells it AppData\\TEMP. An existing
    // path is found regardless of letter case and separator.
    dir.WriteFile("AppData/Temp/x.txt", "content");
    CFile file;
    ASSERT_TRUE(file.Open(dir.Program("AppData\\TEMP\\x.txt"), CFile::modeRead));
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, 7), 7u);
    EXPECT_STREQ(buf, "content");
}

TEST(CStdioFileTest, TextModeWritesCrLfAndReadsLinesWithoutEnds)
{
    TempDir dir;
    CString path = dir.Program("lines.txt");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        // In text mode each "\n" is written as "\r\n", which is what the file holds afterwards.
        file.WriteString("播放\n\nlast");
    }
    EXPECT_EQ(dir.ReadFile("lines.txt"), "播放\r\n\r\nlast");

    // Lines ending in CR LF, LF alone, and none at the end of the file.
    dir.WriteFile("mixed.txt", "a\r\nb\nc\r\r\nend");
    CStdioFile file(dir.Program("mixed.txt"), CFile::modeRead); // text is the default
    std::vector<CString> lines;
    CString line;
    // ReadString returns FALSE at the end of the file and leaves line empty. Line ends are
    // removed, including the extra CR in "c\r\r\n".
    while (file.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<CString>{"a", "b", "c", "end"}));
    EXPECT_EQ(line, "");

    file.SeekToBegin();
    char buf[8];
    // The buffer form keeps the line end, which text mode reads back as a plain "\n".
    ASSERT_NE(file.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "a\n"); // this form keeps the line end
    // A buffer of 2 holds one character and the terminator, so only "b" is returned.
    ASSERT_NE(file.ReadString(buf, 2), nullptr);
    EXPECT_STREQ(buf, "b"); // cut to the buffer
}

TEST(CStdioFileTest, EmptyLinesAreLinesAndBinaryModeIsUnchanged)
{
    TempDir dir;
    dir.WriteFile("empty-lines.txt", "\n\r\n");
    CStdioFile text(dir.Program("empty-lines.txt"), CFile::modeRead);
    CString line("x");
    // An empty line still counts as a line. "\n\r\n" gives two empty lines and then FALSE.
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_FALSE(text.ReadString(line));

    CString path = dir.Program("binary.txt");
    {
        CStdioFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
        // In binary mode the text is written unchanged, and ReadString splits only on "\n".
        file.WriteString("a\nb\r\n");
        file.SeekToBegin();
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, "a");
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, "b\r"); // binary mode keeps the CR, as the original
    }
    EXPECT_EQ(dir.ReadFile("binary.txt"), "a\nb\r\n");
}

class CFileFindTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture holds five 5-byte files, one file with a Chinese name, and a folder Sub that
        // contains inner.txt.
        for (const char *name : {"a.txt", "B.TXT", "c.dat", "readme", "x.tx"})
            dir.WriteFile(name, "12345");
        dir.WriteFile(U8(u8"播放.txt"), "1");
        dir.WriteFile("Sub/inner.txt", "");
    }

    // Names found with the usual loop: FindNextFile before each entry.
    std::vector<CString> Find(const char *mask)
    {
        // FindFile only starts the search. Each FindNextFile fetches one entry and returns FALSE
        // when that entry was the last one, so the loop still records the entry fetched by the
        // call that returned FALSE.
        std::vector<CString> names;
        CFileFind finder;
        BOOL working = finder.FindFile(dir.Program() + "\\" + mask);
        while (working) {
            working = finder.FindNextFile();
            names.push_back(finder.GetFileName());
        }
        return names;
    }

    TempDir dir;
};

TEST_F(CFileFindTest, WildcardsMatchIgnoringCase)
{
    using V = std::vector<CString>;
    EXPECT_EQ(Find("*.txt"), (V{"a.txt", "B.TXT", "播放.txt"}));
    // '?' must match one character, and "x.tx" has none after "tx", so it is not listed.
    EXPECT_EQ(Find("*.TX?"), (V{"a.txt", "B.TXT", "播放.txt"}));
    // "?.T*" needs a one-character name, so "播放.txt" with its two characters is not listed.
    EXPECT_EQ(Find("?.T*"), (V{"a.txt", "B.TXT", "x.tx"}));
    // "*.*" also matches names without a dot, such as readme and Sub, and it includes "." and
    // "..".
    EXPECT_EQ(Find("*.*"),
              (V{".", "..", "a.txt", "B.TXT", "c.dat", "readme", "Sub", "x.tx", "播放.txt"}));
    EXPECT_EQ(Find("README.*"), (V{"readme"}));
    EXPECT_EQ(Find("sub"), (V{"Sub"}));
    EXPECT_EQ(Find("??.txt"), (V{"播放.txt"})); // '?' is one character, not one byte
    EXPECT_EQ(Find("*.none"), V{});
    EXPECT_EQ(Find("SUB\\*.txt"), (V{"inner.txt"})); // folder matched ignoring case too
}

TEST_F(CFileFindTest, EntryDetailsAndLoopEnd)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(dir.Program("*.dat")));
    EXPECT_EQ(finder.GetFileName(), ""); // nothing fetched yet
    EXPECT_FALSE(finder.FindNextFile()); // fetched the only (last) one
    EXPECT_EQ(finder.GetFileName(), "c.dat");
    EXPECT_EQ(finder.GetFileTitle(), "c");
    // GetRoot is the searched folder with a trailing backslash.
    EXPECT_EQ(finder.GetRoot(), dir.Program() + "\\");
    EXPECT_EQ(finder.GetFilePath(), dir.Program("c.dat"));
    EXPECT_EQ(finder.GetLength(), 5u);
    EXPECT_FALSE(finder.IsDirectory());
    EXPECT_FALSE(finder.FindNextFile());

    // "*" lists ".", ".." and Sub as folders, so there are 2 dots entries and 3 folders.
    ASSERT_TRUE(finder.FindFile(dir.Program("*")));
    int dots = 0, folders = 0;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        dots += finder.IsDots() ? 1 : 0;
        folders += finder.IsDirectory() ? 1 : 0;
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(folders, 3);

    // A search in a missing folder fails, and FindNextFile after that failure returns FALSE.
    EXPECT_FALSE(finder.FindFile(dir.Program("missing\\*.*")));
    EXPECT_FALSE(finder.FindNextFile());
}

// A name holding a backslash would read as a folder and a file in the program's paths: deleting
// what is listed as "..\victim.srt" would reach the parent's victim.srt.
TEST_F(CFileFindTest, NamesWithABackslashAreNotListed)
{
    // WriteFile separates folders with '/', so these calls make top-level entries whose names
    // contain a backslash.
    dir.WriteFile("..\\victim.srt", "x");
    dir.WriteFile("Sub\\inner.txt", "x");
    dir.WriteFile(U8(u8"誠.srt"), "kept"); // its GBK trail byte is 0x5C
    using V = std::vector<CString>;
    // 誠.srt is still listed, so the check does not mistake a GBK trail byte 5C for a backslash in
    // the name.
    EXPECT_EQ(Find("*.srt"), (V{"誠.srt"}));
    EXPECT_EQ(Find("*.txt"), (V{"a.txt", "B.TXT", "播放.txt"}));
}

// Files a folder walk reports, as paths below the temporary folder.
std::vector<std::string> Walk(const TempDir &dir, const char *start)
{
    std::vector<std::string> files;
    const CString strRoot = dir.Program() + "\\";
    AfxWalkFolder(dir.Program(start), [&](const CString &strFolder, const CFileFind &finder) {
        // strFolder ends in a backslash, so adding the name gives a full program path. Mid drops
        // the TempDir prefix, which leaves a path like "List\\a.script".
        files.push_back((strFolder + finder.GetFileName()).Mid(strRoot.GetLength()).GetString());
    });
    return files;
}

TEST(FolderWalk, EntersEachFolderOnceThroughLinkLoops)
{
    TempDir dir;
    dir.WriteFile("List/a.script", "");
    dir.WriteFile("List/sub/b.script", "");
    // up points back to List and self points to List itself. A walk that followed links blindly
    // would never end.
    std::filesystem::create_directory_symlink(dir.Os("List"), dir.Os("List/sub/up"));
    std::filesystem::create_directory_symlink(".", dir.Os("List/self"));
    // The link to the parent is seen first or last depending on the listing order; either way
    // every file is reported once.
    std::vector<std::string> files = Walk(dir, "List");
    // The walk order depends on the listing order, so the results are sorted before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"List\\a.script", "List\\sub\\b.script"}));
}

TEST(FolderWalk, StopsAtItsDepthLimit)
{
    TempDir dir;
    std::string chain = "Deep";
    // This builds 40 nested "d" folders under Deep and puts the file f<i> in the folder at depth
    // i.
    for (int i = 1; i <= 40; ++i) {
        chain += "/d";
        dir.WriteFile(chain + "/f" + std::to_string(i), "");
    }
    const std::vector<std::string> files = Walk(dir, "Deep\\");
    std::vector<std::string> names;
    for (const std::string &file : files)
        names.push_back(file.substr(file.rfind('\\') + 1));
    // There is one file per level, so the file count equals the number of levels entered. Finding
    // f32 but not f33 pins where the walk stops. The start path's trailing backslash is accepted.
    EXPECT_EQ(names.size(), size_t(kMaxFolderWalkDepth));
    EXPECT_NE(std::find(names.begin(), names.end(), "f32"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "f33"), names.end());
    EXPECT_TRUE(Walk(dir, "Missing").empty());
}

TEST(CFolderSnapshotTest, AnswersForTheFolderItsRegularFilesIgnoringLetterCase)
{
    TempDir dir;
    dir.WriteFile("Talk.MP4", "x");
    dir.WriteFile("\xe8\xae\xb2.script", "x"); // a non-ASCII name (UTF-8 on disk)
    dir.WriteFile("sub/inner.mp4", "x");
    // This adds a folder whose name looks like a file name, a link to a real file, and a link to a
    // target that does not exist.
    std::filesystem::create_directories(dir.Os("folder.mp4"));
    std::filesystem::create_symlink(dir.Os("Talk.MP4"), dir.Os("link.mp4"));
    std::filesystem::create_symlink(dir.Os("gone"), dir.Os("dangling.mp4"));

    // HasFile answers for regular files directly in this folder, including links to files, and
    // ignores letter case. Folders, dangling links, names with either separator, and empty names
    // all give false.
    const CFolderSnapshot snapshot(dir.Program());
    struct Case
    {
        const char *name;
        bool found;
    };
    const Case cases[] = {
        {"talk.mp4", true},        {"TALK.mp4", true},       {"\xbd\xb2.script", true}, // GBK
        {"link.mp4", true},        {"dangling.mp4", false},  {"folder.mp4", false},
        {"sub\\inner.mp4", false}, {"sub/inner.mp4", false}, {"", false},
        {"missing.mp4", false},    {"talk.mp", false},       {"talk.mp4x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(snapshot.HasFile(c.name), c.found);
        // The same answer as the file call it stands in for; that call cannot tell a link to
        // nothing from a link to a file.
        const DWORD attributes = GetFileAttributes(dir.Program() + "\\" + c.name);
        // Only names that GetFileAttributes can be asked about directly are compared: empty names,
        // the dangling link and names with a separator are skipped.
        if (*c.name && std::string(c.name) != "dangling.mp4" && std::strchr(c.name, '\\') == nullptr
            && std::strchr(c.name, '/') == nullptr) {
            EXPECT_EQ(c.found, attributes != INVALID_FILE_ATTRIBUTES
                                   && !(attributes & FILE_ATTRIBUTE_DIRECTORY));
        }
    }
    EXPECT_FALSE(CFolderSnapshot(dir.Program("none")).HasFile("talk.mp4"));
}

TEST(CFolderSnapshotTest, FindsEveryFileOfALargeFolder)
{
    TempDir dir;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        dir.WriteFile("talk" + std::to_string(i) + ".mp4", "");
    const CFolderSnapshot snapshot(dir.Program());
    int nFound = 0, nMissingFound = 0;
    for (int i = 0; i < kFiles; ++i) {
        // HasFile returns a bool that counts as 0 or 1. Every upper-case spelling must match, and
        // no ".mp3" name may match.
        nFound += snapshot.HasFile("TALK" + std::to_string(i) + ".mp4");
        nMissingFound += snapshot.HasFile("talk" + std::to_string(i) + ".mp3");
    }
    EXPECT_EQ(nFound, kFiles);
    EXPECT_EQ(nMissingFound, 0);
    // The view has an embedded NUL after a real name. It is not cut at the NUL, so the full 11
    // bytes match nothing.
    EXPECT_FALSE(snapshot.HasFile(std::string_view("talk1.mp4\0x", 11)));
}
