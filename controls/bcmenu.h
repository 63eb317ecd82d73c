#pragma once
// The owner-drawn icon menu: its item records, the class-wide lists and flags, the choice of
// look (classic or XP), its lifetime and colour blending (bcmenu.cpp); its images: the shared
// image list keyed by command id, bitmaps, toolbars, check images and swatches
// (bcmenu_images.cpp); loading from a menu resource (bcmenu_load.cpp); adding, changing and
// removing items (bcmenu_items.cpp); searches, record resynchronisation and mnemonics
// (bcmenu_search.cpp).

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
enum {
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
enum {
    STYLE_CLASSIC = 0,
    STYLE_XP = 1,
};

// The hidden toolbar that reads a toolbar resource and its bitmap; it keeps the image size.
class BCMenuToolBar : public CToolBar
{
public:
    ~BCMenuToolBar() override = default;
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    void GetButtonImageSize(int &cx, int &cy) const;

    int m_nButtonImageWidth = 0;
    int m_nButtonImageHeight = 0;
};

// Collects drawing off screen and copies it to the target at the area when it is destroyed;
// drawing uses the target's coordinates. A printing target is drawn on directly.
class BCMenuMemDC : public CDC
{
public:
    BCMenuMemDC(CDC *pDC, LPCRECT pRect);
    ~BCMenuMemDC() override;

    CBitmap m_bmOffscreen;
    CBitmap *m_pOldBitmap = nullptr;
    CDC *m_pTargetDC = nullptr;
    CRect m_rcArea;
    BOOL m_bOffscreen = FALSE;
};

class BCMenu;
using BCMenuList = CArray<BCMenu *, BCMenu *>;
using BCMenuPositions = CArray<int, int>;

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

    // ---- images ----
    void SetImageSize(int cx, int cy);
    void SetMaskColour(COLORREF crMask);
    void ClearMaskColour();
    void EnableRawDisabledImages() { m_bRawDisabledImages = TRUE; }
    void DisableRawDisabledImages() { m_bRawDisabledImages = FALSE; }
    BOOL IsRawDisabledImages() const { return m_bRawDisabledImages; }
    // Adds the bitmap resource's images with the transparent colour; in the XP look with shaded
    // images also the faded and shadow variants of image 0.
    BOOL AddBitmapResource(CImageList *pList, UINT nBitmapID);
    // A 16-colour bitmap resource with the button colours mapped to the system's; NULL for any
    // other bitmap.
    static HBITMAP LoadSysColourBitmap(UINT nBitmapID);
    static int ColourTableSize(const BITMAPINFOHEADER *pHeader);
    void MakeFadedVariant(CBitmap *pBitmap);
    void MakeShadowVariant(CBitmap *pBitmap);
    int FindSharedImage(UINT nCommand);
    BOOL HasShadedVariants(int nIndex);
    // The command's image in the shared list, replacing an earlier one in place; -1 on failure.
    int AddSharedImage(CImageList *pSource, int nIndex, UINT nCommand);
    BOOL CopyImage(CImageList *pSource, int nIndex, CImageList *pTarget);
    void SetCheckImages(int nNormalBitmap, int nHotBitmap);
    BOOL LoadToolbarImages(UINT nToolBarID);
    BOOL LoadToolbarImages(const UINT *pToolBarIDs, int nCount);
    BOOL GetToolbarImageIndex(UINT nCommand, UINT nToolBarID, int *pIndex);
    int TakeImagesFromToolBar(CToolBar *pToolBar, UINT nBitmapID);
    void MakeSwatchBitmap(CDC *pDC, CBitmap *pBitmap, CSize swatch, CSize cell, COLORREF crFill,
                          COLORREF crBorder, int nHatchStyle);
    // Draws one image of the list on COLOR_BTNFACE into a new bitmap of the cell size.
    BOOL RenderImage(CDC *pDC, CImageList *pList, int nIndex, CBitmap *pBitmap);

    // ---- measuring and drawing (bcmenu_draw.cpp) ----
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void DrawItemClassic(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void DrawItemXP(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void DrawClassicCheck(CDC *pDC, CRect box, BOOL bSelected, HBITMAP hbmCheck);
    void DrawXPCheck(CDC *pDC, CRect box, HBITMAP hbmCheck, COLORREF crFrame);
    void PaintTick(CDC *pDC, int x, int y, COLORREF crColour);
    void PaintDot(CDC *pDC, int x, int y, COLORREF crColour);
    // Embosses the source's dark pixels: highlight one pixel right and down, shadow in place,
    // on the background colour. The first routine leaves the source filled with the background.
    void DrawDisabledImage(CDC *pDC, int x, int y, int cx, int cy, CBitmap *pSource, int sx, int sy,
                           COLORREF crBackground);
    void DrawDisabledImageRaw(HDC hdc, int x, int y, int cx, int cy, HBITMAP hSource, int sx,
                              int sy, COLORREF crBackground);

    // ---- items ----
    virtual BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
    virtual BOOL LoadMenu(LPCTSTR lpszResourceName);
    // Pads the labels of the items that carry an accelerator (after a tab) to one width.
    void AlignAccelerators();

    BOOL AppendItem(const wchar_t *lpszText, UINT nFlags, UINT_PTR nID, int nToolBarID = -1);
    BOOL AppendItem(const char *lpszText, UINT nFlags, UINT_PTR nID, int nToolBarID = -1);
    BOOL AppendItem(const wchar_t *lpszText, UINT nFlags, UINT_PTR nID, CImageList *pImages,
                    int nIndex);
    BOOL AppendItem(const char *lpszText, UINT nFlags, UINT_PTR nID, CImageList *pImages,
                    int nIndex);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nID, const wchar_t *lpszText, int nToolBarID = -1);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nID = 0, const char *lpszText = nullptr,
                    int nToolBarID = -1);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nID, const wchar_t *lpszText, CImageList *pImages,
                    int nIndex);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nID, const char *lpszText, CImageList *pImages,
                    int nIndex);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nID, const wchar_t *lpszText, CBitmap *pBitmap);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nID, const char *lpszText, CBitmap *pBitmap);
    // Position 0xFFFFFFFF appends; without MF_BYPOSITION the position is a command id and the
    // item goes in front of it, in the menu that holds it.
    BOOL InsertItem(UINT nPosition, const wchar_t *lpszText, UINT nFlags, UINT_PTR nID,
                    int nToolBarID = -1);
    BOOL InsertItem(UINT nPosition, const char *lpszText, UINT nFlags, UINT_PTR nID,
                    int nToolBarID = -1);
    BOOL InsertItem(UINT nPosition, const wchar_t *lpszText, UINT nFlags, UINT_PTR nID,
                    CImageList *pImages, int nIndex);
    BOOL InsertItem(UINT nPosition, const char *lpszText, UINT nFlags, UINT_PTR nID,
                    CImageList *pImages, int nIndex);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const wchar_t *lpszText,
                    int nToolBarID = -1);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID = 0, const char *lpszText = nullptr,
                    int nToolBarID = -1);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const wchar_t *lpszText,
                    CImageList *pImages, int nIndex);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const char *lpszText,
                    CImageList *pImages, int nIndex);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const wchar_t *lpszText,
                    CBitmap *pBitmap);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const char *lpszText,
                    CBitmap *pBitmap);
    // A new popup owned by this menu, sharing its check images.
    BCMenu *AppendSubMenu(const wchar_t *lpszText);
    BCMenu *AppendSubMenu(const char *lpszText);

    // Every item with the command gets the image (and the text unless it is NULL). The menu
    // item itself is modified by command: the first one found, with the last record handled.
    BOOL ModifyItem(const wchar_t *lpszText, UINT nID, int nToolBarID = -1);
    BOOL ModifyItem(const char *lpszText, UINT nID, int nToolBarID = -1);
    BOOL ModifyItem(const wchar_t *lpszText, UINT nID, CImageList *pImages, int nIndex);
    BOOL ModifyItem(const char *lpszText, UINT nID, CImageList *pImages, int nIndex);
    BOOL ModifyItem(const wchar_t *lpszText, UINT nID, CBitmap *pBitmap);
    BOOL ModifyItem(const char *lpszText, UINT nID, CBitmap *pBitmap);
    BOOL ModifyItem(const wchar_t *lpszText, UINT nID, COLORREF crFill, COLORREF crBorder,
                    int nHatchStyle = -1, CSize *pSwatchSize = nullptr);
    BOOL ModifyItem(const char *lpszText, UINT nID, COLORREF crFill, COLORREF crBorder,
                    int nHatchStyle = -1, CSize *pSwatchSize = nullptr);
    BOOL ModifyItemByText(const wchar_t *lpszOldText, const wchar_t *lpszNewText,
                          int nBitmapID = -1);
    BOOL ModifyItemByText(const char *lpszOldText, const char *lpszNewText, int nBitmapID = -1);
    BOOL SetItemText(UINT nItem, CString strText, UINT nFlags = MF_BYPOSITION);
    BOOL GetItemText(UINT nItem, CString &strText, UINT nFlags = MF_BYPOSITION);

    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // Removes the item with the text and, by rule, its neighbours: 1 and 2 the item before it,
    // 3 the items before and after it. Returns the item's position, -1 when none.
    int RemoveMenu(const wchar_t *lpszText, int nRule);
    int RemoveMenu(const char *lpszText, int nRule);
    int DeleteMenu(const wchar_t *lpszText, int nRule);
    int DeleteMenu(const char *lpszText, int nRule);

    CMenu *FindSubMenu(const char *lpszText);
    BCMenu *FindSubBCMenu(const wchar_t *lpszText);
    BCMenu *FindSubBCMenu(const char *lpszText);
    int FindItemPosition(const wchar_t *lpszText);
    int FindItemPosition(const char *lpszText);
    BCMenu *FindCommand(UINT nID, int &nPosition);
    BCMenu *FindNextCommand(UINT nID, int &nPosition, BCMenuList &visitedMenus,
                            BCMenuPositions &visitedPositions);
    BCMenuData *FindRecord(UINT nID);
    BCMenuData *FindRecordByText(const wchar_t *lpszText);
    BCMenuData *FindRecordByText(const char *lpszText);
    // Rebuilds the records from the live menu: one owner-drawn record per item.
    void ResyncRecords();
    static void ResyncIfBCMenu(CMenu *pMenu);
    // WM_MENUCHAR: the first item whose text holds "&" and the character, as position |
    // MNC_EXECUTE << 16; 0 when none or when the menu is not one of ours.
    static LRESULT HandleMenuChar(UINT nChar, UINT nFlags, CMenu *pMenu);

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

private:
    COLORREF TransparentColour() const;
    void CreateCellList(CImageList &list) const;
    void SetSharedImage(BCMenuData *pRecord, UINT_PTR nID, int nToolBarID);
    void MakeVariants(CImageList *pSource, int nIndex, CBitmap &faded, CBitmap &shadow);
    void BorrowCheckImages(BCMenu *pSubMenu) const;
    UINT ItemFlags(UINT nFlags, UINT_PTR nID);
    template <class Remove> BOOL RemoveByPosition(UINT nPosition, Remove remove, bool deleting);
    int CountLeadingForeignItems();
    void ResyncTopLevelPopups();
    BCMenuData *TakeUnmatchedRecord(UINT_PTR nKey);
    BCMenuData *CreateRecordAt(UINT nPosition, UINT nFlags, UINT_PTR nID, const CString &text);
    BCMenu *FindCommandIn(UINT nID, int &nPosition, BCMenuList *pVisitedMenus,
                          BCMenuPositions *pVisitedPositions);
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
