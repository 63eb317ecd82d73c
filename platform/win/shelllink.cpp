/*
 * Writes a desktop launcher in place of a shell link. CoCreateInstance builds a ShellLink; the
 * caller sets the target and hot key through IShellLinkA, then calls IPersistFile::Save, which
 * writes an executable ".desktop" file named after the link. SHGetSpecialFolderPath answers only
 * the desktop folder, which is looked up from user-dirs.dirs, from XDG_DESKTOP_DIR, or as
 * HOME/Desktop; in test mode it comes from afxtest::SetDesktopFolder. SHChangeNotify only records
 * calls, and only in test mode.
 */
#include "platform/win/shelllink.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <sstream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/testing/hooks.h"

const CLSID CLSID_ShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IID_IShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IID_IPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

// Test-mode state: the flag tells an unset desktop folder apart from one set to an empty string.
bool testDesktopSet = false;
CString testDesktopFolder;
std::vector<afxtest::ShellNotifyRecord> notifications;

// A value of a launcher's string key: backslash, line breaks and tabs escaped.
std::string EscapeValue(const std::string &text)
{
    std::string out;
    for (char c : text) {
        // Carriage returns, line feeds and tabs are escaped as well, so every value stays on its
        // own single line of the file.
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One argument of an Exec line: quoted when it holds a reserved character, with '"', '`', '$'
// and '\' escaped inside the quotes; '%' doubled, since a single one starts a field code.
std::string QuoteExecArgument(const std::string &arg)
{
    // An empty argument is quoted so it still counts as one argument. For example, "/opt/my
    // app/run" becomes a quoted string, and 50% stays unquoted but becomes 50%%.
    const bool quote =
        arg.empty() || arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string out = quote ? "\"" : "";
    for (char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        else if (c == '%')
            out += '%';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

// "Ctrl+Shift+R" for a hot key of a letter, a digit or F1 to F12; empty otherwise.
std::string HotkeyText(WORD wHotkey)
{
    // The low byte is the key and the high byte holds the HOTKEYF_ modifiers, written in the order
    // Ctrl, Alt, Shift. For example, 0x71 with HOTKEYF_CONTROL gives "Ctrl+F2". A key outside the
    // handled ranges gives no shortcut even when modifiers are set.
    const unsigned vk = wHotkey & 0xFF, mods = wHotkey >> 8;
    std::string key;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = std::string(1, char(vk));
    else if (vk >= 0x70 && vk <= 0x7B)
        key = "F" + std::to_string(vk - 0x70 + 1);
    else
        return std::string();
    std::string text;
    if (mods & HOTKEYF_CONTROL)
        text += "Ctrl+";
    if (mods & HOTKEYF_ALT)
        text += "Alt+";
    if (mods & HOTKEYF_SHIFT)
        text += "Shift+";
    return text + key;
}

class ShellLink final : public IShellLinkA, public IPersistFile
{
public:
    HRESULT QueryInterface(REFIID riid, void **ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        // IUnknown is answered with the IShellLinkA base, so every IUnknown query returns the same
        // pointer. Each success adds a reference.
        if (riid == IID_IUnknown || riid == IID_IShellLinkA)
            *ppvObject = static_cast<IShellLinkA *>(this);
        else if (riid == IID_IPersistFile)
            *ppvObject = static_cast<IPersistFile *>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        // The count is kept in a local because the object may already be deleted when it is
        // returned.
        const ULONG n = --m_nRefs;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT SetPath(LPCSTR pszFile) override
    {
        if (!pszFile)
            return E_INVALIDARG;
        m_strTarget = pszFile;
        return S_OK;
    }
    HRESULT SetHotkey(WORD wHotkey) override
    {
        m_wHotkey = wHotkey;
        return S_OK;
    }
    HRESULT Save(LPCOLESTR pszFileName, BOOL) override;

private:
    // Starts at one for the creator's reference, which CoCreateInstance drops after its
    // QueryInterface.
    ULONG m_nRefs = 1;
    CString m_strTarget;
    WORD m_wHotkey = 0;
};

HRESULT ShellLink::Save(LPCOLESTR pszFileName, BOOL)
{
    if (!pszFileName || !*pszFileName)
        return E_INVALIDARG;
    // The first call only measures the byte count, terminator included. A count of 1 or less means
    // the name converted to nothing.
    const int nBytes =
        WideCharToMultiByte(CP_ACP, 0, pszFileName, -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 1)
        return E_INVALIDARG;
    std::string name(size_t(nBytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, pszFileName, -1, name.data(), nBytes, nullptr, nullptr);
    CString strLink(name.c_str());
    CString strLower = strLink;
    strLower.MakeLower();
    // A trailing ".lnk" is removed in any letter case, so "Tool.LNK" becomes "Tool.desktop" and
    // "a.txt" becomes "a.txt.desktop".
    if (strLower.GetLength() > 4 && strLower.Right(4) == ".lnk")
        strLink = strLink.Left(strLink.GetLength() - 4);
    // With no backslash, ReverseFind gives -1 and Mid(0) keeps the whole name as the title.
    const CString strTitle = strLink.Mid(strLink.ReverseFind('\\') + 1);
    strLink += ".desktop";

    std::ostringstream text;
    // The target is quoted for the command line first and then escaped as a string value, so one
    // backslash in the target ends up as four in the file.
    text << "[Desktop Entry]\nType=Application\nName="
         << EscapeValue(GbkToUtf8(strTitle.GetString()))
         << "\nExec=" << EscapeValue(QuoteExecArgument(ToOsPath(m_strTarget)))
         << "\nTerminal=false\n";
    if (const std::string hotkey = HotkeyText(m_wHotkey); !hotkey.empty())
        text << "X-KDE-Shortcuts=" << hotkey << "\n";

    const std::string osPath = ToOsPath(strLink);
    std::ofstream file(osPath, std::ios::binary | std::ios::trunc);
    file << text.str();
    file.close();
    // The stream state after close catches a failed open or write. A launcher that cannot be made
    // executable (0755) also fails with E_FAIL.
    if (!file || chmod(osPath.c_str(), 0755) != 0) {
        AfxTrace(TraceLevel::Warning, "shell link: cannot write %s", osPath.c_str());
        return E_FAIL;
    }
    return S_OK;
}

std::string HomeDirectory()
{
    // HOME wins when it is set and non-empty. Otherwise the password entry of the real user id is
    // used, and the result is empty when neither is available.
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::string();
}

// The XDG_DESKTOP_DIR value of user-dirs.dirs: "$HOME/..." or an absolute path in quotes.
std::string DesktopFromUserDirs(const std::string &home)
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is an absolute path. A missing file yields no lines and
    // so an empty result.
    const std::string folder = config && config[0] == '/' ? std::string(config) : home + "/.config";
    std::ifstream file(folder + "/user-dirs.dirs");
    std::string line, found;
    while (std::getline(file, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 16, "XDG_DESKTOP_DIR=") != 0)
            continue;
        // 16 is the length of "XDG_DESKTOP_DIR=". The value must be quoted: with home "/home/u",
        // "$HOME/Desktop" gives "/home/u/Desktop", and a relative value is skipped.
        std::string value = line.substr(start + 16);
        if (value.size() < 2 || value.front() != '"')
            continue;
        const size_t end = value.find('"', 1);
        if (end == std::string::npos)
            continue;
        value = value.substr(1, end - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        found = value; // the last line wins, as when the file is read by a shell
    }
    return found;
}

} // namespace

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID *ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Only in-process creation of a shell link without an outer object is served; anything else
    // reports the class as not registered.
    if (!(rclsid == CLSID_ShellLink) || pUnkOuter || !(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    auto *link = new ShellLink;
    // On success QueryInterface adds the caller's reference and the Release drops the creator's,
    // leaving the caller as the only holder. On failure the Release deletes the object.
    const HRESULT hr = static_cast<IShellLinkA *>(link)->QueryInterface(riid, ppv);
    static_cast<IShellLinkA *>(link)->Release();
    return hr;
}

std::string AfxXdgDesktopDirectory()
{
    const std::string home = HomeDirectory();
    // The HOME/Desktop fallback is returned even when it does not exist; SHGetSpecialFolderPath
    // checks it.
    if (std::string fromFile = DesktopFromUserDirs(home); !fromFile.empty())
        return fromFile;
    if (const char *env = std::getenv("XDG_DESKTOP_DIR"); env && *env)
        return env;
    return home + "/Desktop";
}

BOOL SHGetSpecialFolderPath(HWND, LPSTR pszPath, int csidl, BOOL)
{
    if (!pszPath)
        return FALSE;
    pszPath[0] = '\0';
    if (csidl != CSIDL_DESKTOPDIRECTORY)
        return FALSE;
    CString folder;
    if (afxtest::IsTestMode()) {
        // In test mode no real folder is consulted, and with no folder set the call fails.
        if (!testDesktopSet)
            return FALSE;
        folder = testDesktopFolder;
    } else {
        const std::string os = AfxXdgDesktopDirectory();
        struct stat st
        {};
        if (os.empty() || stat(os.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return FALSE;
        folder = FromOsPath(os);
    }
    // Trailing backslashes are dropped except a lone one. The result must fit MAX_PATH together
    // with the terminator, which the memcpy also copies.
    while (folder.GetLength() > 1 && folder.Right(1) == "\\")
        folder = folder.Left(folder.GetLength() - 1);
    if (folder.IsEmpty() || folder.GetLength() >= MAX_PATH)
        return FALSE;
    std::memcpy(pszPath, folder.GetString(), size_t(folder.GetLength()) + 1);
    return TRUE;
}

void SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID)
{
    if (!afxtest::IsTestMode())
        return;
    // The low byte of uFlags gives the item kind. Only a SHCNF_PATHA item is kept as text; other
    // kinds are recorded with an empty path.
    const bool path = (uFlags & 0xFF) == SHCNF_PATHA && dwItem1;
    notifications.push_back(
        {wEventId, uFlags, path ? CString(static_cast<const char *>(dwItem1)) : CString()});
}

namespace afxtest {

void SetDesktopFolder(const char *programPath)
{
    // nullptr unsets the folder. An empty string counts as set, but SHGetSpecialFolderPath still
    // fails for it because it rejects an empty folder.
    testDesktopSet = programPath != nullptr;
    testDesktopFolder = programPath ? programPath : "";
}

const std::vector<ShellNotifyRecord> &ShellNotifications()
{
    return notifications;
}

void ClearShellNotifications()
{
    notifications.clear();
}

} // namespace afxtest
