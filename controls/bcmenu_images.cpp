// BCMenu's images: the shared image list keyed by command id, bitmap resources with a transparent
// colour and system-colour mapping, the faded and shadow variants of the XP look, toolbar images,
// check images and colour swatches.

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/bcmenu.h"

namespace {

// Builds the images BCMenu items draw: bitmap resources loaded into masked image lists with a
// transparent colour, a shared list g_BCMenuImageList with one command id per image in the
// parallel g_BCMenuImageIds, check images, toolbar images and colour swatches. With the XP look
// and shaded images, AddSharedImage and CopyImage put a faded and a shadow copy right after an
// image, at i + 1 and i + 2. AddBitmapResource appends the copies of cell 0 after the whole strip.
// MakeVariants makes both copies from a RenderImage bitmap drawn over the button face, and
// RecolourBitmap rewrites every pixel that is not the face colour.
constexpr UINT kListFlags = ILC_COLORDDB | ILC_MASK;

// A temporary toolbar needs a parent window; without a main window it uses the desktop.
CWnd *MainOrDesktop()
{
    CWnd *main = AfxGetMainWnd();
    return main ? main : CWnd::GetDesktopWindow();
}

bool Shaded()
{
    return BCMenu::UsesXPStyle() && g_BCMenuShadedImages;
}

// The colour a pixel of COLOR_BTNFACE reads back as in a bitmap of the given size.
COLORREF BackgroundValue(CDC &mem, CDC *pScreen, int cx, int cy)
{
    CBitmap back;
    back.CreateCompatibleBitmap(pScreen, cx, cy);
    CBitmap *old = mem.SelectObject(&back);
    mem.FillSolidRect(0, 0, cx, cy, GetSysColor(COLOR_BTNFACE));
    // Filling a bitmap and reading it back gives the face colour as this device stores it, so it
    // compares equal with GetPixel results.
    const COLORREF value = mem.GetPixel(1, 1);
    mem.SelectObject(old);
    return value;
}

// Replaces every pixel that is not the background by what recolour makes of it.
template <class Recolour> void RecolourBitmap(CBitmap *pBitmap, Recolour recolour)
{
    BITMAP info{};
    // A null, empty or unreadable bitmap is left unchanged.
    if (!pBitmap || !pBitmap->GetSafeHandle() || !pBitmap->GetBitmap(&info))
        return;
    CClientDC screen(AfxGetMainWnd());
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    const COLORREF background = BackgroundValue(mem, &screen, info.bmWidth, info.bmHeight);
    CBitmap *old = mem.SelectObject(pBitmap);
    for (int x = 0; x < info.bmWidth; ++x)
        for (int y = 0; y < info.bmHeight; ++y) {
            const COLORREF pixel = mem.GetPixel(x, y);
            // Pixels in the face colour stay, which keeps the area RenderImage filled around the
            // image.
            if (pixel != background)
                mem.SetPixel(x, y, recolour(pixel));
        }
    mem.SelectObject(old);
}

} // namespace

// ---- BCMenuToolBar --------------------------------------------------------------------------

BOOL BCMenuToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC hRsrc = FindResource(hInst, lpszResourceName, RT_TOOLBAR);
    HGLOBAL hGlobal = hRsrc ? LoadResource(hInst, hRsrc) : nullptr;
    // Without a found and locked resource, the load fails.
    const auto *data = static_cast<const WORD *>(LockResource(hGlobal));
    if (!data)
        return FALSE;
    const DWORD size = SizeofResource(hInst, hRsrc);
    BOOL result = FALSE;
    // The toolbar resource holds WORD fields: version 1, image width, image height, button count,
    // then one command id per button. Its size must cover that count; for example, 10 buttons need
    // 28 bytes.
    if (size >= 8 && data[0] == 1 && size >= 8 + 2 * DWORD(data[3])) {
        std::vector<UINT> ids(data + 4, data + 4 + data[3]);
        result = SetButtons(ids.data(), int(ids.size()));
        if (result) {
            const int cx = data[1], cy = data[2];
            // Buttons are 7 pixels larger than their images; 16 x 15 images give 23 x 22 buttons.
            SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
            m_nButtonImageWidth = cx;
            m_nButtonImageHeight = cy;
            // The bitmap with the same resource name as the toolbar provides the button images.
            result = LoadBitmap(lpszResourceName);
        }
    }
    FreeResource(hGlobal);
    return result;
}

BOOL BCMenuToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HRSRC hRsrc = FindResource(hInst, lpszResourceName, RT_BITMAP);
    if (!hRsrc)
        return FALSE;
    // The bitmap's system colours are mapped to the current ones as it loads.
    HBITMAP bitmap = AfxLoadSysColorBitmap(hInst, hRsrc, FALSE);
    // A bitmap the toolbar would not take is deleted, so it does not leak.
    if (!SetBitmap(bitmap)) {
        DeleteObject(bitmap);
        return FALSE;
    }
    m_hInstImageWell = hInst;
    m_hRsrcImageWell = hRsrc;
    return TRUE;
}

void BCMenuToolBar::GetButtonImageSize(int &cx, int &cy) const
{
    cx = m_nButtonImageWidth;
    cy = m_nButtonImageHeight;
}

// ---- settings -------------------------------------------------------------------------------

void BCMenu::SetImageSize(int cx, int cy)
{
    m_nImageWidth = cx;
    m_nImageHeight = cy;
}

void BCMenu::SetMaskColour(COLORREF crMask)
{
    m_crMaskColour = crMask;
    m_bMaskColourSet = TRUE;
}

void BCMenu::ClearMaskColour()
{
    m_bMaskColourSet = FALSE;
}

COLORREF BCMenu::TransparentColour() const
{
    // With no mask colour set, the button face is treated as transparent.
    return m_bMaskColourSet ? m_crMaskColour : GetSysColor(COLOR_BTNFACE);
}

void BCMenu::CreateCellList(CImageList &list) const
{
    // The list's cells take the menu's current image size and grow one image at a time.
    list.Create(m_nImageWidth, m_nImageHeight, kListFlags, 1, 1);
}

// ---- bitmaps --------------------------------------------------------------------------------

BOOL BCMenu::AddBitmapResource(CImageList *pList, UINT nBitmapID)
{
    if (!pList)
        return FALSE;
    if (m_bImagesAreIcons) {
        pList->Add(reinterpret_cast<HICON>(UINT_PTR(nBitmapID)));
        return TRUE;
    }
    BOOL added = FALSE;
    CBitmap bitmap;
    // Only 16-colour bitmaps get system-colour mapping. Others, or ones whose mapping fails, load
    // as they are.
    if (HBITMAP mapped = LoadSysColourBitmap(nBitmapID))
        bitmap.Attach(mapped);
    else
        bitmap.LoadBitmap(nBitmapID);
    if (bitmap.GetSafeHandle())
        added = pList->Add(&bitmap, TransparentColour()) >= 0;
    // Image list Add copies the pixels, so the loaded bitmap can be freed.
    bitmap.DeleteObject();
    if (added && Shaded()) {
        CBitmap faded, shadow;
        // The copies are made of cell 0 and appended after all cells of the strip.
        MakeVariants(pList, 0, faded, shadow);
        pList->Add(&faded, GetSysColor(COLOR_BTNFACE));
        pList->Add(&shadow, GetSysColor(COLOR_BTNFACE));
    }
    return added;
}

HBITMAP BCMenu::LoadSysColourBitmap(UINT nBitmapID)
{
    LPCTSTR name = MAKEINTRESOURCE(nBitmapID);
    HINSTANCE hInst = AfxFindResourceHandle(name, RT_BITMAP);
    HRSRC hRsrc = FindResource(hInst, name, RT_BITMAP);
    if (!hRsrc)
        return nullptr;
    HGLOBAL hGlobal = LoadResource(hInst, hRsrc);
    const void *data = LockResource(hGlobal);
    // A missing resource or one too small for a header gives nullptr, and AddBitmapResource then
    // loads the bitmap plainly.
    if (!data || SizeofResource(hInst, hRsrc) < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    const int entries = ColourTableSize(&header);
    FreeResource(hGlobal);
    // Bitmaps with any other colour table size return nullptr, so the caller loads them without
    // mapping.
    return entries == 16 ? AfxLoadSysColorBitmap(hInst, hRsrc, FALSE) : nullptr;
}

int BCMenu::ColourTableSize(const BITMAPINFOHEADER *pHeader)
{
    if (!pHeader)
        return 0;
    // A nonzero biClrUsed overrides the count implied by the bit depth.
    if (pHeader->biClrUsed)
        return int(pHeader->biClrUsed);
    // 1, 4 and 8 bits per pixel imply 2, 16 and 256 entries; other depths have no table here and
    // give 0.
    switch (pHeader->biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

BOOL BCMenu::RenderImage(CDC *pDC, CImageList *pList, int nIndex, CBitmap *pBitmap)
{
    HICON icon = pList ? pList->ExtractIcon(nIndex) : nullptr;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    // The previous bitmap is freed, so one CBitmap can be reused for several renders.
    pBitmap->DeleteObject();
    pBitmap->CreateCompatibleBitmap(pDC, m_nImageWidth, m_nImageHeight);
    CBitmap *old = mem.SelectObject(pBitmap);
    // The icon is stretched to the menu image size and drawn over the button face. That face is
    // the background RecolourBitmap later skips.
    DrawIconEx(mem.GetSafeHdc(), 0, 0, icon, m_nImageWidth, m_nImageHeight, 0,
               GetSysColorBrush(COLOR_BTNFACE), DI_NORMAL);
    mem.SelectObject(old);
    mem.DeleteDC();
    DestroyIcon(icon);
    // The result is TRUE whether or not an icon could be extracted.
    return TRUE;
}

void BCMenu::MakeFadedVariant(CBitmap *pBitmap)
{
    // Every image pixel is replaced by BlendToWhite of itself with 0.3.
    RecolourBitmap(pBitmap, [](COLORREF pixel) { return BlendToWhite(pixel, 0.3); });
}

void BCMenu::MakeShadowVariant(CBitmap *pBitmap)
{
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (!IsThemedXP())
        shadow = BlendToWhite(shadow, 0.49);
    // Every image pixel becomes a single shadow colour. Without the theme, that colour is
    // lightened with 0.49.
    RecolourBitmap(pBitmap, [shadow](COLORREF) { return shadow; });
}

void BCMenu::MakeVariants(CImageList *pSource, int nIndex, CBitmap &faded, CBitmap &shadow)
{
    CClientDC dc(AfxGetMainWnd());
    // Both copies are rendered from the same image before each is recoloured.
    RenderImage(&dc, pSource, nIndex, &faded);
    RenderImage(&dc, pSource, nIndex, &shadow);
    MakeFadedVariant(&faded);
    MakeShadowVariant(&shadow);
}

// ---- the shared image list ------------------------------------------------------------------

int BCMenu::FindSharedImage(UINT nCommand)
{
    // A linear search for the first image for the command. Because ids run parallel to images, the
    // position is also the image index.
    for (INT_PTR i = 0; i < g_BCMenuImageIds.GetSize(); ++i)
        if (UINT(g_BCMenuImageIds[i]) == nCommand)
            return int(i);
    return -1;
}

BOOL BCMenu::HasShadedVariants(int nIndex)
{
    // Three equal ids in a row mark an image followed by its faded and shadow copies. Indices too
    // close to the end give FALSE.
    if (nIndex < 0 || nIndex + 2 >= g_BCMenuImageIds.GetSize())
        return FALSE;
    return g_BCMenuImageIds[nIndex] == g_BCMenuImageIds[nIndex + 1]
           && g_BCMenuImageIds[nIndex] == g_BCMenuImageIds[nIndex + 2];
}

int BCMenu::AddSharedImage(CImageList *pSource, int nIndex, UINT nCommand)
{
    // The shared list is created on first use, with the menu's image size at that time.
    if (!g_BCMenuImageList.GetSafeHandle())
        g_BCMenuImageList.Create(m_nImageWidth, m_nImageHeight, kListFlags, 1, 1);
    HICON icon = pSource ? pSource->ExtractIcon(nIndex) : nullptr;
    // When no icon can be extracted, nothing is added and -1 is returned.
    if (!icon)
        return -1;
    const bool shaded = Shaded();
    CBitmap faded, shadow;
    if (shaded)
        MakeVariants(pSource, nIndex, faded, shadow);
    // For example, adding command 100 to an empty list with shading gives images 0, 1 and 2, ids
    // [100, 100, 100], and a result of 0.
    int result = FindSharedImage(nCommand);
    if (result < 0) {
        result = g_BCMenuImageList.Add(icon);
        if (result >= 0) { // the id list stays parallel to the images
            // An id is recorded only after its image was added, so ids and images keep the same
            // count.
            g_BCMenuImageIds.Add(int(nCommand));
            if (shaded) {
                g_BCMenuImageList.Add(&faded, GetSysColor(COLOR_BTNFACE));
                g_BCMenuImageList.Add(&shadow, GetSysColor(COLOR_BTNFACE));
                g_BCMenuImageIds.Add(int(nCommand));
                g_BCMenuImageIds.Add(int(nCommand));
            }
        }
    } else {
        // A command already present keeps its index, and its image is replaced in place.
        g_BCMenuImageList.Replace(result, icon);
        // Copies are replaced only if they were stored the first time. An image added without
        // shading stays without copies.
        if (shaded && HasShadedVariants(result)) {
            // Replace takes icons, so the faded and shadow bitmaps first pass through a temporary
            // list to become icons.
            CImageList variants;
            CreateCellList(variants);
            variants.Add(&faded, GetSysColor(COLOR_BTNFACE));
            variants.Add(&shadow, GetSysColor(COLOR_BTNFACE));
            for (int i = 0; i < 2; ++i) {
                HICON variant = variants.ExtractIcon(i);
                g_BCMenuImageList.Replace(result + 1 + i, variant);
                DestroyIcon(variant);
            }
        }
    }
    DestroyIcon(icon);
    return result;
}

BOOL BCMenu::CopyImage(CImageList *pSource, int nIndex, CImageList *pTarget)
{
    // Both lists and a non-negative index are needed, otherwise FALSE and nothing is created.
    if (!pSource || !pTarget || nIndex < 0)
        return FALSE;
    IMAGEINFO info{};
    HICON icon = pSource->ExtractIcon(nIndex);
    if (!icon || !pSource->GetImageInfo(nIndex, &info)) {
        DestroyIcon(icon);
        return FALSE;
    }
    // The target list takes the size of this one source image, not the menu's image size.
    pTarget->Create(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top,
                    kListFlags, 1, 1);
    pTarget->Add(icon);
    DestroyIcon(icon);
    // With shading, the target holds the image at 0, the faded copy at 1 and the shadow at 2.
    if (Shaded()) {
        CBitmap faded, shadow;
        MakeVariants(pSource, nIndex, faded, shadow);
        pTarget->Add(&faded, GetSysColor(COLOR_BTNFACE));
        pTarget->Add(&shadow, GetSysColor(COLOR_BTNFACE));
    }
    return TRUE;
}

// ---- check images ---------------------------------------------------------------------------

void BCMenu::SetCheckImages(int nNormalBitmap, int nHotBitmap)
{
    // Both ids must be positive; otherwise the menu's check settings stay as they were.
    if (nNormalBitmap <= 0 || nHotBitmap <= 0)
        return;
    m_nHotCheckBitmap = nHotBitmap;
    m_nCheckBitmap = nNormalBitmap;
    // An owned list is emptied and reused.
    if (m_pCheckImages && !m_bCheckImagesBorrowed) {
        m_pCheckImages->DeleteImageList();
    } else {
        // A borrowed list stays its owner's: this menu makes its own.
        m_pCheckImages = new CImageList;
        m_bCheckImagesBorrowed = FALSE;
    }
    m_pCheckImages->Create(m_nImageWidth, m_nImageHeight, ILC_MASK, 2, 1);
    // The normal image is added first and the hot image after it. If either add fails, the list is
    // freed and set to null, and the drawing code falls back to its plain branch.
    if (!AddBitmapResource(m_pCheckImages, UINT(nNormalBitmap))
        || !AddBitmapResource(m_pCheckImages, UINT(nHotBitmap))) {
        delete m_pCheckImages;
        m_pCheckImages = nullptr;
    }
}

// ---- toolbars -------------------------------------------------------------------------------

BOOL BCMenu::LoadToolbarImages(UINT nToolBarID)
{
    BCMenuToolBar bar;
    // The toolbar is only used to read the resource, and is destroyed after the loop.
    bar.Create(MainOrDesktop(), WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR);
    if (!bar.LoadToolBar(nToolBarID))
        return FALSE;
    int cx = 0, cy = 0;
    bar.GetButtonImageSize(cx, cy);
    // Image sizes only grow, so images from several toolbars fit the largest.
    m_nImageWidth = std::max(m_nImageWidth, cx);
    m_nImageHeight = std::max(m_nImageHeight, cy);
    CImageList images;
    CreateCellList(images);
    // The whole toolbar bitmap becomes one list, one cell per button image.
    if (!AddBitmapResource(&images, nToolBarID))
        return FALSE;
    // Separators have id 0, and ids missing from this menu make GetMenuState return 0xFFFFFFFF;
    // both are skipped.
    for (int i = 0; i < bar.GetCount(); ++i) {
        const UINT nID = bar.GetItemID(i);
        if (nID == 0 || GetMenuState(nID, MF_BYCOMMAND) == 0xFFFFFFFF)
            continue;
        UINT id = 0, style = 0;
        int image = 0;
        bar.GetButtonInfo(bar.CommandToIndex(nID), id, style, image);
        // The button's own image: buttons after a separator are not at their image's index.
        ModifyItem(static_cast<const wchar_t *>(nullptr), nID, &images, image);
    }
    bar.DestroyWindow();
    return TRUE;
}

BOOL BCMenu::LoadToolbarImages(const UINT *pToolBarIDs, int nCount)
{
    // Every toolbar is tried even after a failure. The result is TRUE only if all succeed, and
    // TRUE for a null array.
    BOOL all = TRUE;
    for (int i = 0; pToolBarIDs && i < nCount; ++i)
        if (!LoadToolbarImages(pToolBarIDs[i]))
            all = FALSE;
    return all;
}

BOOL BCMenu::GetToolbarImageIndex(UINT nCommand, UINT nToolBarID, int *pIndex)
{
    CToolBar bar;
    bar.Create(MainOrDesktop(), WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR);
    if (!bar.LoadToolBar(nToolBarID))
        return FALSE;
    const int button = bar.CommandToIndex(nCommand);
    if (button < 0)
        return FALSE;
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(button, id, style, image);
    // *pIndex is written only for an image index above zero. For index 0, it keeps its value while
    // TRUE is still returned.
    if (image > 0 && pIndex)
        *pIndex = image;
    return TRUE;
}

int BCMenu::TakeImagesFromToolBar(CToolBar *pToolBar, UINT nBitmapID)
{
    if (!pToolBar)
        return 0;
    for (int i = 0; i < pToolBar->GetCount(); ++i) {
        const UINT nID = pToolBar->GetItemID(i);
        if (nID == 0 || GetMenuState(nID, MF_BYCOMMAND) == 0xFFFFFFFF)
            continue;
        UINT id = 0, style = 0;
        int image = 0;
        pToolBar->GetButtonInfo(i, id, style, image);
        int position = -1;
        // The command may belong to this menu or a submenu; FindCommand gives the menu holding it
        // and its position there.
        BCMenu *holder = FindCommand(nID, position);
        BCMenuData *record = nullptr;
        if (holder && position < holder->m_ItemRecords.GetSize())
            record = holder->m_ItemRecords[position];
        // A command with no record gets a new one, owned by this menu's record array.
        if (!record) {
            record = new BCMenuData;
            m_ItemRecords.Add(record);
        }
        record->m_nImageSource = int(nBitmapID);
        record->m_nItemCommand = nID;
        record->m_nItemFlags = MF_OWNERDRAW;
        // The image index is the button's own image within the strip loaded below.
        record->m_nImageIndex = image;
        if (record->m_pImages)
            record->m_pImages->DeleteImageList();
        else
            record->m_pImages = new CImageList;
        CreateCellList(*record->m_pImages);
        // If the bitmap cannot be added, the record loses its image and ChooseImage treats the
        // item as having none.
        if (!AddBitmapResource(record->m_pImages, nBitmapID)) {
            delete record->m_pImages;
            record->m_pImages = nullptr;
            record->m_nImageSource = -1;
            record->m_nImageIndex = -1;
        }
        // For an owner-drawn item, the last argument becomes the item data, which the measure and
        // draw code read back as the record.
        ModifyMenu(nID, MF_BYCOMMAND | MF_OWNERDRAW, nID, reinterpret_cast<LPCTSTR>(record));
    }
    // The count covers every button, including separators and skipped buttons.
    return pToolBar->GetCount();
}

// ---- colour swatches ------------------------------------------------------------------------

void BCMenu::MakeSwatchBitmap(CDC *pDC, CBitmap *pBitmap, CSize swatch, CSize cell, COLORREF crFill,
                              COLORREF crBorder, int nHatchStyle)
{
    const COLORREF background = GetSysColor(IsThemedXP() ? COLOR_BTNFACE : COLOR_MENU);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    // The bitmap is in the given context's format and cell-sized.
    pBitmap->CreateCompatibleBitmap(pDC, cell.cx, cell.cy);
    CBitmap *oldBitmap = mem.SelectObject(pBitmap);
    CPoint at(0, 0);
    if (swatch != cell) {
        mem.FillSolidRect(0, 0, cell.cx, cell.cy, background);
        // A smaller swatch is centred on the menu background. For example, a 12 x 12 swatch in a
        // 16 x 15 cell is drawn from (2, 1).
        at = CPoint((cell.cx - swatch.cx) / 2, (cell.cy - swatch.cy) / 2);
    }
    CPen pen(PS_SOLID, 1, crBorder);
    CBrush brush;
    // A hatch style of -1 means a solid fill.
    if (nHatchStyle == -1)
        brush.CreateSolidBrush(crFill);
    else
        brush.CreateHatchBrush(nHatchStyle, crFill);
    CPen *oldPen = mem.SelectObject(&pen);
    CBrush *oldBrush = mem.SelectObject(&brush);
    // The border colour draws the outline and the brush fills the inside.
    mem.Rectangle(at.x, at.y, at.x + swatch.cx, at.y + swatch.cy);
    mem.SelectObject(oldPen);
    mem.SelectObject(oldBrush);
    mem.SelectObject(oldBitmap);
}
