// Shell links saved as desktop launchers, the desktop folder and the shell's change notices.

#include <cstdlib>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "platform/testing/hooks.h"
#include "platform/win/shelllink.h"
#include "tempdir.h"
#include "tests/support/scopedenv.h"

namespace {

// Converts program text from the ANSI code page to the UTF-16 path that IPersistFile::Save takes;
// the result is limited to the MAX_PATH buffer.
std::wstring Wide(const CString &gbk)
{
    wchar_t buffer[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, gbk, -1, buffer, MAX_PATH);
    return buffer;
}

// Builds a link as a program would: create the shell link, set its target and hot key, then
// persist it through IPersistFile. The results of SetPath and SetHotkey are not checked, so the
// returned HRESULT comes from whichever of creation, QueryInterface or Save ran last.
HRESULT SaveLink(const CString &target, WORD hotkey, const CString &linkPath)
{
    IShellLinkA *link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<LPVOID *>(&link));
    if (FAILED(hr))
        return hr;
    link->SetPath(target);
    link->SetHotkey(hotkey);
    IPersistFile *file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (SUCCEEDED(hr)) {
        // TRUE asks Save to make this file the object's current file.
        hr = file->Save(Wide(linkPath).c_str(), TRUE);
        file->Release();
    }
    link->Release();
    return hr;
}

TEST(ShellLink, SavesAnExecutableLauncherWhoseExecLineQuotesTheTarget)
{
    TempDir dir;
    // The target contains a space, a dollar sign and a percent sign, so the expected Exec line has
    // to show both quoting and escaping.
    const CString target = dir.Program("a b\\x$y%z\\Prog");
    const CString link = dir.Program("课程 Reader.lnk");
    // For SetHotkey the low byte is the virtual key and the high byte holds the modifier flags;
    // the expected X-KDE-Shortcuts line reads 0x0352 as Ctrl+Shift+R.
    ASSERT_EQ(SaveLink(target, 0x0352, link), S_OK);

    // The C++ literal gives the text x\\$y%%z, so the dollar sign is preceded by two backslashes
    // and the percent sign is doubled. The whole path is quoted because it contains a space, and
    // the program path's backslashes become slashes under the system form of the folder.
    const std::string expected =
        std::string("[Desktop Entry]\nType=Application\nName=") + U8(u8"课程 Reader") + "\nExec=\""
        + dir.Os() + "/a b/x\\\\$y%%z/Prog\"\nTerminal=false\n" + "X-KDE-Shortcuts=Ctrl+Shift+R\n";
    // The .lnk name is saved as a .desktop file, and its Name line is the link's base name without
    // the extension.
    EXPECT_EQ(dir.ReadFile(U8(u8"课程 Reader.desktop")), expected);
    struct stat st
    {};
    ASSERT_EQ(stat(dir.Os(U8(u8"课程 Reader.desktop")).c_str(), &st), 0);
    // The saved launcher must have the owner's execute bit set.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // Only the .desktop file is written; no .lnk file appears next to it.
    EXPECT_FALSE(std::filesystem::exists(dir.Os(U8(u8"课程 Reader.lnk"))));

    // Saving again replaces the launcher; a plain target needs no quotes, no hot key no line.
    ASSERT_EQ(SaveLink(dir.Program("Prog"), 0, link), S_OK);
    EXPECT_EQ(dir.ReadFile(U8(u8"课程 Reader.desktop")),
              std::string("[Desktop Entry]\nType=Application\nName=") + U8(u8"课程 Reader")
                  + "\nExec=" + dir.Os() + "/Prog\nTerminal=false\n");
}

TEST(ShellLink, UnknownClassesInterfacesAndUnwritableFilesFail)
{
    IUnknown *object = nullptr;
    // A class ID other than the shell link's is refused as unregistered, and the out pointer is
    // still set to null.
    EXPECT_EQ(CoCreateInstance(IID_IPersistFile, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<LPVOID *>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // Asking the shell link class for an interface it does not provide fails with E_NOINTERFACE,
    // again leaving a null out pointer.
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, CLSID_ShellLink,
                               reinterpret_cast<LPVOID *>(&object)),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    TempDir dir;
    // Saving into a folder that does not exist must fail, and the save must not create that
    // folder.
    EXPECT_TRUE(FAILED(SaveLink(dir.Program("Prog"), 0, dir.Program("missing\\x.lnk"))));
    EXPECT_FALSE(std::filesystem::exists(dir.Os("missing")));
}

TEST(DesktopFolder, FollowsUserDirsThenTheEnvironmentThenHomeDesktop)
{
    struct Case
    {
        const char *name;
        const char *userDirs; // nullptr: no file
        const char *env;      // XDG_DESKTOP_DIR, nullptr: unset
        std::string expected; // below the home folder unless absolute
    };
    const Case cases[] = {
        {"home-relative line", "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n", nullptr, "/桌面"},
        {"file wins over env", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/env/desk", "abs:/srv/desk"},
        {"commented line only", "#XDG_DESKTOP_DIR=\"$HOME/x\"\n", "/env/desk", "abs:/env/desk"},
        {"relative value ignored", "XDG_DESKTOP_DIR=\"desk\"\n", nullptr, "/Desktop"},
        {"no file, no env", nullptr, nullptr, "/Desktop"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        // The table's literals are converted with GbkToUtf8 before they are written, the same
        // conversion applied to the expected path below, so both sides are compared in one
        // encoding.
        if (c.userDirs)
            home.WriteFile(".config/user-dirs.dirs", GbkToUtf8(c.userDirs));
        // XDG_CONFIG_HOME is unset so that the config folder is looked for under the temporary
        // HOME, which is where the user-dirs file was written.
        const ScopedEnv h("HOME", home.Os().c_str()), cfg("XDG_CONFIG_HOME", nullptr),
            env("XDG_DESKTOP_DIR", c.env);
        // An "abs:" prefix marks an absolute expectation: "abs:/srv/desk" becomes "/srv/desk",
        // while "/桌面" becomes home.Os() followed by the converted "/桌面".
        const std::string expected = c.expected.rfind("abs:", 0) == 0
                                         ? c.expected.substr(4)
                                         : home.Os() + GbkToUtf8(c.expected);
        EXPECT_EQ(AfxXdgDesktopDirectory(), expected);
    }
}

TEST(DesktopFolder, TestSessionsUseOnlyTheFolderTheTestNames)
{
    // Prefilled so the test can see that a refused lookup clears the buffer to an empty string.
    char path[MAX_PATH] = "garbage";
    afxtest::SetDesktopFolder(nullptr);
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE));
    EXPECT_STREQ(path, "");

    TempDir dir;
    // The trailing backslash given here is dropped from the path that SHGetSpecialFolderPath
    // reports.
    afxtest::SetDesktopFolder(dir.Program("桌面\\"));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE));
    EXPECT_EQ(CString(path), dir.Program("桌面"));
    // Only CSIDL_DESKTOPDIRECTORY is answered; a different CSIDL value is refused even while a
    // desktop folder is set.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x0005, FALSE));
    afxtest::SetDesktopFolder(nullptr);

    afxtest::ClearShellNotifications();
    // The event is recorded with both bits as given, and because of SHCNF_PATHA the first item is
    // taken as narrow path text.
    SHChangeNotify(SHCNE_CREATE | SHCNE_INTERRUPT, SHCNF_PATHA | SHCNF_FLUSH, "\\d\\a.lnk",
                   nullptr);
    ASSERT_EQ(afxtest::ShellNotifications().size(), 1u);
    EXPECT_EQ(afxtest::ShellNotifications()[0].event, SHCNE_CREATE | SHCNE_INTERRUPT);
    EXPECT_EQ(afxtest::ShellNotifications()[0].path, "\\d\\a.lnk");
    afxtest::ClearShellNotifications();
}

} // namespace
