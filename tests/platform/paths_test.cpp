/*
 * Checks how the layer handles paths. It converts between program-form paths (narrow strings with
 * backslash separators) and system paths (UTF-8 with forward slashes). It also resolves names
 * whose case differs from the disk, and covers the program directory and module file name, the
 * Win32-style file calls and the current directory. TempDir gives a scratch folder and spells each
 * location both ways: Os() for the system form and Program() for the program form. So each
 * expectation compares one converted spelling with the other. ScopedCurrentDirectory moves the
 * process's working directory for the relative-path checks and puts it back at scope exit.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/testing/hooks.h"
#include "tempdir.h"

namespace {

// Runs a test from inside a folder and restores the current directory afterwards.
class ScopedCurrentDirectory
{
public:
    // The previous directory is captured in the initializer, before the change. If
    // std::filesystem::current_path throws because the folder is missing, nothing has changed yet
    // and no destructor runs.
    explicit ScopedCurrentDirectory(const std::string &osPath)
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(osPath);
    }
    // Restoring in the destructor also covers a test that stops early on a failed ASSERT, so later
    // tests still see the original working directory.
    ~ScopedCurrentDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

} // namespace

TEST(Paths, ConversionKeepsGbkTrailBytesAndSeparators)
{
    // One conversion case: the program-form spelling and the system spelling that must map to each
    // other in both directions.
    struct Case
    {
        const char *name;
        const char *program;
        // Given as char8_t so the literal is UTF-8 whatever the compiler's narrow encoding; U8
        // turns it into the narrow string type the calls take.
        const char8_t *os;
    };
    const Case cases[] = {
        {"relative", "AppData\\UserData\\UI.data", u8"AppData/UserData/UI.data"},
        {"absolute", "\\nonexistent-root\\x", u8"/nonexistent-root/x"},
        {"trail byte 5C is no separator", "乗\\表乗.txt", u8"乗/表乗.txt"},
        {"Chinese folders", "播放\\目录\\", u8"播放/目录/"},
    };
    // Each case is checked both ways, so a conversion that loses a byte fails in one of the two
    // directions.
    for (const Case &c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported inside this loop iteration.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToOsPath(c.program), U8(c.os));
        EXPECT_EQ(FromOsPath(U8(c.os)), c.program);
    }
}

TEST(Paths, MissingNamesAreMatchedIgnoringCase)
{
    // The scratch folder is created fresh per test, so the on-disk spellings below are the only
    // ones the lookup can find.
    TempDir dir;
    dir.WriteFile("AppData/Temp/x.txt", "x");
    dir.WriteFile(U8(u8"数据/Notes.TXT"), "n");
    // Two siblings that differ only in case, so the lookup has to choose between them and the
    // exact spelling can be shown to win.
    dir.WriteFile("Both/TEMP/a", "");
    dir.WriteFile("Both/Temp/a", "");

    // A differently cased request is answered with the spelling found on disk, component by
    // component.
    EXPECT_EQ(ToOsPath(dir.Program("AppData\\TEMP\\x.txt")), dir.Os("AppData/Temp/x.txt"));
    EXPECT_EQ(ToOsPath(dir.Program("APPDATA\\temp\\X.TXT")), dir.Os("AppData/Temp/x.txt"));
    // Case folding also works next to a non-ASCII folder name: the folder matches exactly and only
    // the file name differs in case.
    EXPECT_EQ(ToOsPath(dir.Program("数据\\notes.txt")), dir.Os(U8(u8"数据/Notes.TXT")));
    // A path being created: the existing prefix is resolved, the rest kept as given.
    EXPECT_EQ(ToOsPath(dir.Program("appdata\\TEMP\\New\\y.txt")), dir.Os("AppData/Temp/New/y.txt"));
    // An exact name wins over another spelling.
    EXPECT_EQ(ToOsPath(dir.Program("Both\\Temp\\a")), dir.Os("Both/Temp/a"));

    // The following checks use relative paths, so the working directory becomes the scratch folder
    // until the end of the test.
    ScopedCurrentDirectory cwd(dir.Os());
    // A relative request stays relative: only the existing components are replaced by their
    // on-disk spelling, and no folder prefix is added.
    EXPECT_EQ(ToOsPath("AppData\\TEMP\\x.txt"), "AppData/Temp/x.txt");
    // PathFileExists goes through the same case-insensitive lookup, so an all-lowercase name still
    // finds the file.
    EXPECT_TRUE(PathFileExists("appdata\\temp\\x.txt"));
}

TEST(Paths, ProgramDirectoryDefaultsAndOverrides)
{
    // Saved so it can be put back at the end: other tests in the same run may rely on the
    // directory set by the test main.
    const CString previous = AfxGetProgramDirectory(); // the test main may have set one
    // /proc/self/exe is the running test binary, the base for both the default directory and the
    // expected module file name.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    CString defaultDir = FromOsPath(std::filesystem::path(exe).parent_path().string());
    // The expected default mirrors the rule under test: the executable's folder, unless
    // QUILLMERE_PROGRAM_DIR is set to a non-empty value.
    if (const char *env = std::getenv("QUILLMERE_PROGRAM_DIR"); env != nullptr && *env)
        defaultDir = FromOsPath(env);
    // Passing nullptr drops any override and falls back to the default computed above.
    AfxSetProgramDirectory(nullptr);
    EXPECT_EQ(AfxGetProgramDirectory(), defaultDir);

    TempDir dir;
    // A system-form path with a trailing slash is stored in program form without the trailing
    // separator.
    AfxSetProgramDirectory((dir.Os() + "/").c_str()); // system form, trailing slash
    EXPECT_EQ(AfxGetProgramDirectory(), dir.Program());
    // A program-form value is accepted too, and its trailing backslash is dropped in the same way.
    AfxSetProgramDirectory(dir.Program("sub\\")); // program form
    EXPECT_EQ(AfxGetProgramDirectory(), dir.Program("sub"));

    char name[MAX_PATH] = {};
    // The module file name is the configured program directory joined to the real executable's
    // file name. dir.Program("sub\\") already ends in a separator, so none is added.
    CString expected =
        dir.Program("sub\\") + FromOsPath(std::filesystem::path(exe).filename().string());
    // With room to spare, the returned count is the length without the terminating NUL.
    EXPECT_EQ(GetModuleFileName(nullptr, name, MAX_PATH), DWORD(expected.GetLength()));
    EXPECT_EQ(CString(name), expected);
    char small[5];
    // With a 5-byte buffer the call returns the buffer size 5 and copies 4 characters plus the
    // NUL, as the next check confirms.
    EXPECT_EQ(GetModuleFileName(nullptr, small, 5), 5u); // cut to fit, still terminated
    EXPECT_EQ(CString(small), expected.Left(4));

    // The test hook makes the module name unreadable. It must be switched off again before the
    // test ends, or later calls would keep failing.
    afxtest::FailModuleFileName(true); // a name that cannot be read gives 0
    EXPECT_EQ(GetModuleFileName(nullptr, name, MAX_PATH), 0u);
    afxtest::FailModuleFileName(false);

    // Restores the directory saved at the start; this still runs after failed EXPECT checks
    // because those do not return.
    AfxSetProgramDirectory(previous);
}

TEST(Paths, FileCallsReportTheOriginalResults)
{
    TempDir dir;
    dir.WriteFile("a.txt", "aaa");
    dir.WriteFile("ro.txt", "r");
    // The read-only mode is what GetFileAttributes is expected to report as
    // FILE_ATTRIBUTE_READONLY below.
    chmod(dir.Os("ro.txt").c_str(), 0444);

    // The scratch folder itself reports only the directory attribute.
    EXPECT_EQ(GetFileAttributes(dir.Program()), FILE_ATTRIBUTE_DIRECTORY);
    // The uppercase request finds a.txt, and a writable regular file reports
    // FILE_ATTRIBUTE_NORMAL.
    EXPECT_EQ(GetFileAttributes(dir.Program("A.TXT")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(dir.Program("ro.txt")), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributes(dir.Program("missing")), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(PathFileExists(dir.Program("missing")));

    // Links are reported as reparse points, with what they point at; a dangling one too.
    std::filesystem::create_directory_symlink(dir.Os(""), dir.Os("dirlink"));
    // Links are created with std::filesystem so the test controls exactly what each one points at.
    std::filesystem::create_symlink(dir.Os("a.txt"), dir.Os("filelink"));
    std::filesystem::create_symlink(dir.Os("missing"), dir.Os("dangling"));
    // A link to a folder carries both the directory and the reparse-point bits. A file link and a
    // dangling link carry only the reparse-point bit.
    EXPECT_EQ(GetFileAttributes(dir.Program("dirlink")),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributes(dir.Program("filelink")), FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributes(dir.Program("dangling")), FILE_ATTRIBUTE_REPARSE_POINT);
    // A path through a link reports the target's attributes, not the link's.
    EXPECT_EQ(GetFileAttributes(dir.Program("dirlink\\a.txt")), FILE_ATTRIBUTE_NORMAL);
    // std::filesystem::remove deletes the links themselves and leaves their targets alone.
    for (const char *link : {"dirlink", "filelink", "dangling"})
        std::filesystem::remove(dir.Os(link));

    // The first creation succeeds and the second fails because the folder exists. Creation does
    // not make missing parents, so "no\\parent" fails.
    EXPECT_TRUE(CreateDirectory(dir.Program("新建"), nullptr));
    EXPECT_FALSE(CreateDirectory(dir.Program("新建"), nullptr)); // exists
    EXPECT_FALSE(CreateDirectory(dir.Program("no\\parent"), nullptr));
    // The program-form Chinese name reaches the disk as its UTF-8 spelling.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Os(U8(u8"新建"))));

    // With bFailIfExists set to TRUE, copying onto an existing file fails.
    EXPECT_FALSE(CopyFile(dir.Program("a.txt"), dir.Program("ro.txt"), TRUE));
    // Copying into the newly created folder succeeds, and the content is checked on disk.
    EXPECT_TRUE(CopyFile(dir.Program("a.txt"), dir.Program("新建\\b.txt"), TRUE));
    EXPECT_EQ(dir.ReadFile(U8(u8"新建/b.txt")), "aaa");

    // The existing b.txt counts as the target even though the request spells it B.TXT, so the move
    // is refused.
    EXPECT_FALSE(MoveFile(dir.Program("a.txt"), dir.Program("新建\\B.TXT"))); // exists
    EXPECT_TRUE(MoveFile(dir.Program("a.txt"), dir.Program("c.txt")));
    // A rename that only changes case succeeds: the source's own name is not treated as an
    // existing target.
    EXPECT_TRUE(MoveFile(dir.Program("c.txt"), dir.Program("C.TXT"))); // case only
    EXPECT_TRUE(std::filesystem::exists(dir.Os("C.TXT")));
    EXPECT_FALSE(std::filesystem::exists(dir.Os("c.txt")));

    // Replacing: the target's content is the moved file's; a folder is never replaced, and a
    // failed move leaves both names as they were.
    dir.WriteFile("new.exe", "new");
    dir.WriteFile("old.exe", "old");
    // Flags 0 do not allow replacing, so an existing target makes the move fail.
    EXPECT_FALSE(MoveFileEx(dir.Program("new.exe"), dir.Program("old.exe"), 0));
    EXPECT_FALSE(
        MoveFileEx(dir.Program("new.exe"), dir.Program("新建"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(
        MoveFileEx(dir.Program("gone.exe"), dir.Program("old.exe"), MOVEFILE_REPLACE_EXISTING));
    // None of the three failed moves touched the target's content.
    EXPECT_EQ(dir.ReadFile("old.exe"), "old");
    // Replacing through a differently cased name writes into the existing old.exe. The next checks
    // show the source is gone and no second spelling was created.
    EXPECT_TRUE(
        MoveFileEx(dir.Program("new.exe"), dir.Program("OLD.EXE"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(dir.ReadFile("old.exe"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.Os("new.exe")));
    EXPECT_FALSE(std::filesystem::exists(dir.Os("OLD.EXE")));

    // RemoveDirectory refuses a non-empty folder and DeleteFile refuses a folder. Once b.txt is
    // deleted the folder can be removed, and deleting a missing file fails.
    EXPECT_FALSE(RemoveDirectory(dir.Program("新建"))); // not empty
    EXPECT_FALSE(DeleteFile(dir.Program("新建")));      // a folder
    EXPECT_TRUE(DeleteFile(dir.Program("新建\\b.txt")));
    EXPECT_TRUE(RemoveDirectory(dir.Program("新建")));
    EXPECT_FALSE(DeleteFile(dir.Program("missing")));
}

TEST(Paths, CurrentDirectoryInProgramForm)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Os(U8(u8"播放")));
    // SetCurrentDirectory below changes the process's directory; the scoped object restores the
    // directory from before the test when the test ends.
    ScopedCurrentDirectory cwd(dir.Os());
    // The relative name is resolved against the scratch folder, which is the current directory at
    // this point.
    ASSERT_TRUE(SetCurrentDirectory("播放"));

    CString expected = dir.Program("播放");
    // A size query with no buffer returns the length plus one for the NUL.
    DWORD needed = GetCurrentDirectory(0, nullptr);
    EXPECT_EQ(needed, DWORD(expected.GetLength() + 1));
    char buffer[MAX_PATH];
    // With a large enough buffer, the return value is the length without the NUL.
    EXPECT_EQ(GetCurrentDirectory(MAX_PATH, buffer), DWORD(expected.GetLength()));
    EXPECT_EQ(CString(buffer), expected);
    EXPECT_FALSE(SetCurrentDirectory("missing"));
}
