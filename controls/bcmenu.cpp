/*
 * Keeps each item record's text as an owned wide-character copy, converted to and from the ANSI
 * code page, and holds the class-wide state all BCMenu objects share: submenu handles, the shared
 * image list with its command ids, and the look flags. DestroyMenu tears a menu down in order: its
 * handle and each owned submenu leave the shared handle list, owned BCMenu submenu objects are
 * deleted, records and owned check images are freed, and then the handle goes. The look depends on
 * the shell type, detected during static initialisation, and on a registry theme check cached
 * after its first use.
 */
#include "controls/bcmenu.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include <strings.h>

// ---- item records ---------------------------------------------------------------------------

BCMenuData::~BCMenuData()
{
    delete m_pImages;
    delete[] m_pszItemText;
}

// Frees any earlier text first, so a null argument leaves the record with no text at all.
void BCMenuData::SetText(const wchar_t *lpszText)
{
    delete[] m_pszItemText;
    m_pszItemText = nullptr;
    if (!lpszText)
        return;
    const size_t n = std::wcslen(lpszText);
    m_pszItemText = new wchar_t[n + 1];
    // Copies n + 1 characters so the terminator comes along.
    std::wmemcpy(m_pszItemText, lpszText, n + 1);
}

void BCMenuData::SetText(const char *lpszText)
{
    if (!lpszText) {
        SetText(static_cast<const wchar_t *>(nullptr));
        return;
    }
    // With length -1 the count includes the terminator ("Open" gives 5). On failure n is 0, and
    // the one-element zeroed buffer stores an empty text rather than null.
    int n = MultiByteToWideChar(CP_ACP, 0, lpszText, -1, nullptr, 0);
    std::vector<wchar_t> wide(size_t(std::max(n, 1)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, lpszText, -1, wide.data(), n);
    SetText(wide.data());
}

CString BCMenuData::GetText() const
{
    // Null and empty text both give an empty CString.
    if (!m_pszItemText || !*m_pszItemText)
        return CString();
    int n = WideCharToMultiByte(CP_ACP, 0, m_pszItemText, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return CString();
    std::string text(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, m_pszItemText, -1, text.data(), n, nullptr, nullptr);
    return CString(text.c_str());
}

const wchar_t *BCMenuData::GetWideText() const
{
    return m_pszItemText;
}

// ---- class-wide state -----------------------------------------------------------------------

CArray<HMENU, HMENU> g_BCMenuSubMenus;
CArray<int, int> g_BCMenuImageIds;
CImageList g_BCMenuImageList;
int g_BCMenuShellType = BCMenu::DetectShellType();
int g_BCMenuClassicDrawStyle = STYLE_CLASSIC;
int g_BCMenuThemedDrawStyle = STYLE_XP;
BOOL g_BCMenuClassicHiliteDisabled = TRUE;
BOOL g_BCMenuThemedHiliteDisabled = FALSE;
BOOL g_BCMenuShadedImages = TRUE;
BOOL g_BCMenuClassicThemeKnown = FALSE;
BOOL g_BCMenuClassicTheme = FALSE;

namespace {

void removeSubMenuEntries(HMENU hMenu)
{
    // Walks backwards so RemoveAt does not skip the entry that follows, and removes every
    // duplicate of the handle.
    for (INT_PTR i = g_BCMenuSubMenus.GetUpperBound(); i >= 0; --i)
        if (g_BCMenuSubMenus[i] == hMenu)
            g_BCMenuSubMenus.RemoveAt(i);
}

} // namespace

// ---- BCMenu ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(BCMenu, CMenu)

BCMenu::BCMenu() = default;

BCMenu::~BCMenu()
{
    DestroyMenu();
}

BOOL BCMenu::DestroyMenu()
{
    removeSubMenuEntries(m_hMenu);
    for (INT_PTR i = m_OwnSubMenus.GetUpperBound(); i >= 0; --i) {
        HMENU sub = m_OwnSubMenus[i];
        removeSubMenuEntries(sub);
        CMenu *object = CMenu::FromHandlePermanent(sub);
        // Deletes only permanent objects of BCMenu's class; other handles are merely dropped from
        // the list.
        if (object && object->IsKindOf(RUNTIME_CLASS(BCMenu)))
            delete object; // its destructor releases its own submenus
    }
    m_OwnSubMenus.RemoveAll();
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
        delete m_ItemRecords[i];
    m_ItemRecords.RemoveAll();
    // Borrowed check images are left to the menu they came from.
    if (m_pCheckImages && !m_bCheckImagesBorrowed) {
        delete m_pCheckImages;
        m_pCheckImages = nullptr;
    }
    return CMenu::DestroyMenu();
}

int BCMenu::DetectShellType()
{
    const DWORD version = GetVersion();
    // If the allocation fails, only GetVersion decides, and the result falls back to the family
    // default.
    auto *info = new (std::nothrow) OSVERSIONINFO;
    int result;
    // On the NT family, major version 4 gives NT4, 5.0 gives 2000 and 5.1 gives XP; any other
    // version stays SHELL_NT_OTHER. Otherwise a low byte below 4 means Win32s.
    if (!(version & 0x80000000)) { // the NT family
        result = SHELL_NT_OTHER;
        if (info) {
            std::memset(info, 0, sizeof *info);
            info->dwOSVersionInfoSize = sizeof *info;
            GetVersionEx(info);
            if (info->dwMajorVersion == 4)
                result = SHELL_NT4;
            else if (info->dwMajorVersion == 5 && info->dwMinorVersion == 0)
                result = SHELL_WIN2000;
            else if (info->dwMajorVersion == 5 && info->dwMinorVersion == 1)
                result = SHELL_WINXP;
        }
    } else if (BYTE(version & 0xFF) < 4) {
        result = SHELL_WIN32S;
    } else {
        result = SHELL_WIN95;
        if (info) {
            std::memset(info, 0, sizeof *info);
            info->dwOSVersionInfoSize = sizeof *info;
            GetVersionEx(info);
            if (info->dwMajorVersion == 4 && info->dwMinorVersion == 10)
                result = SHELL_WIN98;
            else if (info->dwMajorVersion == 4 && info->dwMinorVersion == 90)
                result = SHELL_WINME;
        }
    }
    delete info;
    return result;
}

BOOL BCMenu::IsClassicThemeActive()
{
    // The first answer is cached even when the key cannot be opened, so later calls keep returning
    // FALSE.
    if (g_BCMenuClassicThemeKnown)
        return g_BCMenuClassicTheme;
    g_BCMenuClassicThemeKnown = TRUE;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ,
                     &key)
        != ERROR_SUCCESS)
        return FALSE;
    char value[260] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size)
        == ERROR_SUCCESS) {
        // Terminates the buffer in case the stored value fills it without a terminator.
        value[sizeof value - 1] = '\0';
        const char *suffix = "Windows Classic.theme";
        const size_t n = std::strlen(value), m = std::strlen(suffix);
        // Case-insensitive suffix test on the current theme's file path.
        if (n >= m && strcasecmp(value + n - m, suffix) == 0)
            g_BCMenuClassicTheme = TRUE;
    }
    RegCloseKey(key);
    return g_BCMenuClassicTheme;
}

BOOL BCMenu::HasModernShell()
{
    // Depends on the enum order: every value above SHELL_NT_OTHER counts as modern, so only Win32s
    // and unrecognised NT versions do not.
    return g_BCMenuShellType > SHELL_NT_OTHER;
}

BOOL BCMenu::IsThemedXP()
{
    return g_BCMenuShellType == SHELL_WINXP && !IsClassicThemeActive();
}

int BCMenu::CurrentDrawStyle()
{
    return IsThemedXP() ? g_BCMenuThemedDrawStyle : g_BCMenuClassicDrawStyle;
}

BOOL BCMenu::UsesXPStyle()
{
    return CurrentDrawStyle() == STYLE_XP;
}

void BCMenu::SetDrawStyle(int style)
{
    // Setting both keeps the style in force whichever theme is active.
    g_BCMenuClassicDrawStyle = style;
    g_BCMenuThemedDrawStyle = style;
}

BOOL BCMenu::CurrentHiliteDisabled()
{
    return UsesXPStyle() ? g_BCMenuThemedHiliteDisabled : g_BCMenuClassicHiliteDisabled;
}

BOOL BCMenu::IsBCSubMenu(HMENU hMenu)
{
    for (INT_PTR i = 0; i < g_BCMenuSubMenus.GetSize(); ++i)
        if (g_BCMenuSubMenus[i] == hMenu)
            return TRUE;
    return FALSE;
}

BOOL BCMenu::IsBCSubMenu(CMenu *pMenu)
{
    return pMenu ? IsBCSubMenu(pMenu->m_hMenu) : FALSE;
}

COLORREF BCMenu::BlendToWhite(COLORREF crColor, double dFactor)
{
    // A factor outside (0, 1], or NaN, returns the colour unchanged.
    if (!(dFactor > 0.0 && dFactor <= 1.0))
        return crColor;
    // Moves each channel toward 255 by the factor: 100 at 0.5 gives 155 × 0.5 + 100 = 177.5,
    // truncated to 177.
    auto blend = [dFactor](BYTE x) { return int((255 - x) * dFactor + x); };
    return RGB(blend(GetRValue(crColor)), blend(GetGValue(crColor)), blend(GetBValue(crColor)));
}

COLORREF BCMenu::BlendToBlack(COLORREF crColor, double dFactor)
{
    if (!(dFactor > 0.0 && dFactor <= 1.0))
        return crColor;
    // Scales each channel toward 0: 200 at 0.25 gives 150.
    auto blend = [dFactor](BYTE x) { return int(x - dFactor * x); };
    return RGB(blend(GetRValue(crColor)), blend(GetGValue(crColor)), blend(GetBValue(crColor)));
}
