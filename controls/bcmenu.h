#pragma once
// The owner-drawn icon menu: its item records, the class-wide lists and flags, the choice of
// look (classic or XP), its lifetime and colour blending. Measuring, drawing, image lists and
// item operations build on this.

#include <string>

#include "platform/platform.h"

// One item's record: its text (wide characters, owned), image source and flags.
class BCMenuData
{
public:
    BCMenuData() = default;
    ~BCMenuData();
    BCMenuData(const BCMenuData &) = delete;
    BCMenuData &operator=(const BCMenuData &) = delete;

    void SetText(const wchar_t *lpszText);
    void SetText(const char *lpszText); // converted with the ANSI code page
    CString GetText() const;
    const wchar_t *GetWideText() const;

    wchar_t *m_pszItemText = nullptr;
    int m_nImageIndex = -1;
    int m_nSharedIndex = -1;
    int m_nImageSource = -1;
    UINT m_nItemFlags = 0;
    UINT_PTR m_nItemCommand = 0;
    BOOL m_bMatched = FALSE;
    CImageList *m_pImages = nullptr;
};

// Shell families of DetectShellType.
enum
{
    SHELL_WIN32S = 0,
    SHELL_NT_OTHER = 1,
    SHELL_WIN95 = 2,
    SHELL_WIN98 = 3,
    SHELL_WINME = 4,
    SHELL_NT4 = 5,
    SHELL_WIN2000 = 6,
    SHELL_WINXP = 7,
};

// Looks.
enum
{
    STYLE_CLASSIC = 0,
    STYLE_XP = 1,
};

class BCMenu : public CMenu
{
    DECLARE_DYNAMIC(BCMenu)
public:
    BCMenu();
    ~BCMenu() override;

    // Releases the submenus this menu made, the item records and the check images it owns,
    // then the handle.
    BOOL DestroyMenu() override;

    static int DetectShellType();
    static BOOL IsClassicThemeActive();
    static BOOL HasModernShell();
    static BOOL IsThemedXP();
    static BOOL UsesXPStyle();
    static void SetDrawStyle(int style);
    static int CurrentDrawStyle();
    static BOOL CurrentHiliteDisabled();
    static BOOL IsBCSubMenu(HMENU hMenu);
    static BOOL IsBCSubMenu(CMenu *pMenu);
    static COLORREF BlendToWhite(COLORREF crColor, double dFactor);
    static COLORREF BlendToBlack(COLORREF crColor, double dFactor);

    CArray<BCMenuData *, BCMenuData *> m_ItemRecords;
    CArray<HMENU, HMENU> m_OwnSubMenus;
    int m_nImageWidth = 16;
    int m_nImageHeight = 15;
    COLORREF m_crMaskColour = RGB(192, 192, 192);
    BOOL m_bMaskColourSet = FALSE;
    BOOL m_bRawDisabledImages = FALSE;
    CImageList *m_pCheckImages = nullptr;
    BOOL m_bCheckImagesBorrowed = FALSE;
    int m_nHotCheckBitmap = -1;
    int m_nCheckBitmap = -1;
    BOOL m_bImagesAreIcons = FALSE;
    BOOL m_bFromResource = FALSE;
};

extern CArray<HMENU, HMENU> g_BCMenuSubMenus;
extern CArray<int, int> g_BCMenuImageIds;
extern CImageList g_BCMenuImageList;
extern int g_BCMenuShellType;
extern int g_BCMenuClassicDrawStyle;
extern int g_BCMenuThemedDrawStyle;
extern BOOL g_BCMenuClassicHiliteDisabled;
extern BOOL g_BCMenuThemedHiliteDisabled;
extern BOOL g_BCMenuShadedImages;
extern BOOL g_BCMenuClassicThemeKnown;
extern BOOL g_BCMenuClassicTheme;
