// Measuring and painting BCMenu's owner-drawn items in the classic and the XP look.

#include <algorithm>
#include <cstring>

#include "controls/bcmenu.h"

namespace {

// Measures and paints owner-drawn menu items whose item data points at a BCMenuData record.
// DrawItem uses DrawItemClassic on palette devices or without the XP look, and DrawItemXP
// otherwise. Both ask ChooseImage which image and which Kind of slot to draw, then paint the
// background, the image or check mark, and the text through DrawItemText. Unless
// g_BCMenuThemedHiliteDisabled is set, DrawItemXP builds disabled items in a BCMenuMemDC, which
// copies them to the target when it is deleted. The two raster-op constants are used only by
// DrawDisabledImage and DrawDisabledImageRaw, which emboss disabled images.
constexpr DWORD kRopMaskToPattern = 0xE20746; // mask 0: the brush, mask 1: the destination
constexpr DWORD kRopDibToPattern = 0xB8074A;  // the same with the source bits inverted

// The slot ChooseImage picks: None leaves the image column empty, CheckImage draws from the menu's
// check image list, and Hot, Gray and Plain draw the item's image as selected, disabled or normal.
enum class Kind { None, CheckImage, Hot, Gray, Plain };

// Where an item's image comes from and how it is drawn.
struct ItemImage
{
    // The item's image source. A negative value means the item has no image of its own;
    // ChooseImage sets it to 0 when it falls back to the shared list.
    int marker = -1;
    int index = -1;
    CImageList *list = nullptr;
    // True when the list holds a faded copy at index + 1 and a shadow copy at index + 2, as the
    // drawing code reads them.
    bool variants = false;
    Kind kind = Kind::None;
};

// The item data of these menu items is a BCMenuData pointer, the value TakeImagesFromToolBar hands
// to ModifyMenu.
BCMenuData *RecordOf(UINT_PTR itemData)
{
    return reinterpret_cast<BCMenuData *>(itemData);
}

LOGFONT MenuFontDescription()
{
    NONCLIENTMETRICS metrics;
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = sizeof metrics;
    LOGFONT font;
    std::memset(&font, 0, sizeof font);
    // If the system query fails, the description stays zero-filled.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = metrics.lfMenuFont;
    return font;
}

// The item's checked-state bitmap, looked up by command id in the item's menu.
HBITMAP CheckedBitmap(const DRAWITEMSTRUCT &dis)
{
    // For owner-drawn menu items, hwndItem carries the menu handle, not a window.
    CMenu *menu = CMenu::FromHandle(reinterpret_cast<HMENU>(dis.hwndItem));
    MENUITEMINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    // A null result makes DrawClassicCheck and DrawXPCheck paint a tick. An item with its own
    // checked bitmap gets a dot instead.
    if (!menu || !menu->GetMenuItemInfo(dis.itemID, &info, FALSE))
        return nullptr;
    return info.hbmpChecked;
}

void DrawImage(CDC *pDC, CImageList *list, int index, CPoint point)
{
    // A null list draws nothing, so callers need not check it.
    if (list)
        list->Draw(pDC, index, point, ILD_TRANSPARENT);
}

void Frame(CDC *pDC, const CRect &rect, COLORREF colour)
{
    pDC->Draw3dRect(rect, colour, colour);
}

// The label from x and, after a tab, the accelerator right-aligned iw pixels before the right
// edge: the part before the first tab and the part after the last.
void DrawItemText(CDC *pDC, const CRect &item, int x, int iw, const CString &text, COLORREF colour,
                  CPoint offset = CPoint(0, 0))
{
    if (text.IsEmpty())
        return;
    // The rectangle sits one pixel above the item, and offset shifts it for the embossed copy of
    // disabled text.
    CRect rect(x, item.top - 1, item.right, item.bottom - 1);
    rect.OffsetRect(offset.x, offset.y);
    CString label = text, accelerator;
    // With several tabs, only the text before the first and after the last tab is drawn. For
    // example, "a\tb\tc" shows "a" on the left and "c" on the right.
    const int first = text.Find('\t');
    if (first >= 0) {
        label = text.Left(first);
        accelerator = text.Mid(text.ReverseFind('\t') + 1);
        // The accelerator ends iw pixels short of the right edge, which leaves room for a submenu
        // arrow the width of an image.
        rect.right -= iw;
    }
    // The text and background mode of the context are restored afterwards, so the caller's
    // settings are kept.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(colour);
    pDC->DrawText(label, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (first >= 0)
        pDC->DrawText(accelerator, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
}

} // namespace

// ---- off-screen context ---------------------------------------------------------------------

BCMenuMemDC::BCMenuMemDC(CDC *pDC, LPCRECT pRect) : m_pTargetDC(pDC), m_rcArea(*pRect)
{
    // A printer context is drawn on directly. Other contexts get a bitmap the size of the area.
    m_bOffscreen = !pDC->IsPrinting();
    if (m_bOffscreen) {
        CreateCompatibleDC(pDC);
        m_bmOffscreen.CreateCompatibleBitmap(pDC, m_rcArea.Width(), m_rcArea.Height());
        m_pOldBitmap = SelectObject(&m_bmOffscreen);
        // Moving the origin to the area's corner lets callers keep drawing in target coordinates
        // while the pixels land at 0,0 of the bitmap.
        SetWindowOrg(m_rcArea.left, m_rcArea.top);
    } else {
        // This borrows the target's handles, so this object must not delete them.
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }
}

BCMenuMemDC::~BCMenuMemDC()
{
    if (m_bOffscreen) {
        // The finished area is copied back to the same place on the target, and the old bitmap is
        // selected back in before the bitmap is freed.
        m_pTargetDC->BitBlt(m_rcArea.left, m_rcArea.top, m_rcArea.Width(), m_rcArea.Height(), this,
                            m_rcArea.left, m_rcArea.top, SRCCOPY);
        SelectObject(m_pOldBitmap);
    } else {
        m_hDC = m_hAttribDC = nullptr; // the target's; not ours to delete
    }
}

// ---- measuring ------------------------------------------------------------------------------

void BCMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    // Items without a record are left unmeasured.
    const BCMenuData *record = lpMIS ? RecordOf(lpMIS->itemData) : nullptr;
    if (!record)
        return;
    // With the XP look and shaded images, the padding around an image is 7 pixels, else 4.
    const int gap = (UsesXPStyle() && g_BCMenuShadedImages) ? 7 : 4;
    if (record->m_nItemFlags & MF_SEPARATOR) {
        lpMIS->itemWidth = 0;
        // A separator is half a normal row. For example, with a 15-pixel image and a gap of 7, its
        // height is max(SM_CYMENU / 2, 11).
        lpMIS->itemHeight =
            UINT(std::max(GetSystemMetrics(SM_CYMENU) / 2, (m_nImageHeight + gap) / 2));
        return;
    }
    const LOGFONT description = MenuFontDescription();
    CFont font;
    font.CreateFontIndirect(&description);
    CWnd *main = AfxGetMainWnd();
    // Without a main window, the client context of a null window measures on the screen.
    CClientDC dc(main && main->GetSafeHwnd() ? main : nullptr); // the screen when there is none
    // The menu font is selected only with HasModernShell; otherwise the context's own font
    // measures the text.
    CFont *oldFont = HasModernShell() ? dc.SelectObject(&font) : nullptr;
    const CSize text = dc.GetTextExtent(record->GetText());
    if (oldFont)
        dc.SelectObject(oldFont);
    lpMIS->itemWidth =
        UINT(UsesXPStyle() ? m_nImageWidth + gap + text.cx + 8 : text.cx + 2 * m_nImageWidth + 1);
    // Rows are at least as tall as a system menu row, and at least the image height plus the gap.
    lpMIS->itemHeight = UINT(std::max(GetSystemMetrics(SM_CYMENU), m_nImageHeight + gap));
}

// ---- drawing --------------------------------------------------------------------------------

void BCMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS || !RecordOf(lpDIS->itemData))
        return;
    CDC *pDC = CDC::FromHandle(lpDIS->hDC);
    // Palette devices always get the classic look, even when the XP look is on.
    if ((pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) || !UsesXPStyle())
        DrawItemClassic(lpDIS);
    else
        DrawItemXP(lpDIS);
}

namespace {

ItemImage ChooseImage(const BCMenu &menu, const BCMenuData &d, UINT state, bool xp)
{
    ItemImage image;
    image.marker = d.m_nImageSource;
    image.index = d.m_nImageIndex;
    image.list = d.m_pImages;
    // Items with no image source of their own use the shared list entry for their command. In the
    // XP look this happens only when they also have no image index.
    const bool fallBack = image.marker < 0 && d.m_nSharedIndex >= 0 && (!xp || image.index < 0);
    if (fallBack) {
        image.index = d.m_nSharedIndex;
        // Setting the marker to 0 makes the checks below treat the shared image like the item's
        // own.
        image.marker = 0;
        image.list = &g_BCMenuImageList;
    }
    if (xp && g_BCMenuShadedImages) {
        if (fallBack)
            image.variants = const_cast<BCMenu &>(menu).HasShadedVariants(image.index);
        else
            image.variants = image.index == 0 && image.list && image.list->GetImageCount() > 2;
    }
    const bool selected = state & ODS_SELECTED, grayed = state & ODS_GRAYED;
    // Check images replace the drawn check mark only for checked items with no image source, and
    // only when a check bitmap id is set: the hot id counts only while selected.
    if ((state & ODS_CHECKED) && image.marker < 0
        && ((selected && menu.m_nHotCheckBitmap > 0) || menu.m_nCheckBitmap > 0))
        image.kind = Kind::CheckImage;
    else if (image.marker != -1)
        image.kind = (selected && !grayed) ? Kind::Hot : grayed ? Kind::Gray : Kind::Plain;
    return image;
}

} // namespace

void BCMenu::DrawItemClassic(LPDRAWITEMSTRUCT lpDIS)
{
    const BCMenuData &d = *RecordOf(lpDIS->itemData);
    CDC *pDC = CDC::FromHandle(lpDIS->hDC);
    CRect R(lpDIS->rcItem);
    UINT state = lpDIS->itemState;
    // Unless g_BCMenuClassicHiliteDisabled is set, disabled items are drawn unselected.
    // ChooseImage and the text colours then follow from that state.
    if ((state & ODS_GRAYED) && !g_BCMenuClassicHiliteDisabled)
        state &= ~UINT(ODS_SELECTED);
    // With the themed XP look, the button face colour replaces the menu colour as the background.
    const COLORREF B = GetSysColor(IsThemedXP() ? COLOR_BTNFACE : COLOR_MENU);
    if (d.m_nItemFlags & MF_SEPARATOR) {
        pDC->FillSolidRect(R, B);
        // The etched line is drawn at half the item's height.
        R.top += R.Height() / 2;
        pDC->DrawEdge(&R, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool selected = state & ODS_SELECTED, checked = state & ODS_CHECKED;
    const bool grayed = state & ODS_GRAYED;
    // False asks for the classic rules: shared images are used whenever the item has no source,
    // and there are no faded or shadow copies.
    const ItemImage image = ChooseImage(*this, d, state, false);
    const int iw = m_nImageWidth, ih = m_nImageHeight;

    COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
    if (selected) {
        CRect fill = R;
        if (image.kind != Kind::None || checked)
            fill.left = R.left + iw + 5; // the image column keeps the menu's background
        pDC->FillSolidRect(fill, GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        pDC->FillSolidRect(R, B);
        Frame(pDC, R, B);
    }

    // The image is centred vertically in a box 4 pixels taller than it. For example, a 22-pixel
    // row and a 15-pixel image give dy = 1, a 20 x 19 outer box from R.top + 1, and the image at
    // R.left + 2, R.top + 3.
    const int dy = std::max(0, (R.Height() - 4 - ih) / 2);
    const CRect inner(R.left + 1, R.top + dy + 1, R.left + iw + 3, R.top + ih + dy + 3);
    const CRect outer(R.left, R.top + dy, R.left + iw + 4, R.top + ih + dy + 4);
    const CPoint point(R.left + 2, R.top + dy + 2);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (image.kind != Kind::None) {
        Frame(pDC, inner, B);
        // If the check images failed to load, a CheckImage slot falls through to the plain branch
        // below.
        if (image.kind == Kind::CheckImage && m_pCheckImages) {
            pDC->FillSolidRect(inner, B);
            Frame(pDC, outer, B);
            // The check image list holds the selected image at index 1 and the normal one at 0.
            m_pCheckImages->Draw(pDC, selected ? 1 : 0, point, ILD_TRANSPARENT);
        } else if (image.kind == Kind::Gray) {
            Frame(pDC, outer, B);
            if (image.list) {
                CBitmap bitmap;
                // RenderImage draws the image over the button face into a bitmap, which the
                // disabled-image routines emboss onto the background.
                RenderImage(pDC, image.list, image.index, &bitmap);
                if (m_bRawDisabledImages)
                    DrawDisabledImageRaw(pDC->GetSafeHdc(), point.x, point.y, iw, ih, bitmap, 0, 0,
                                         B);
                else
                    DrawDisabledImage(pDC, point.x, point.y, iw, ih, &bitmap, 0, 0, B);
            }
        } else if (image.kind == Kind::Hot) {
            pDC->FillSolidRect(inner, B);
            // A selected image is raised, or sunken when checked. Without HasModernShell it gets
            // no edge.
            if (HasModernShell())
                pDC->Draw3dRect(outer, checked ? shadow : highlight, checked ? highlight : shadow);
            DrawImage(pDC, image.list, image.index, point);
        } else {
            if (checked) {
                // A checked unselected image sits on a lighter well with a sunken edge.
                pDC->FillSolidRect(inner, BlendToWhite(B, 0.6));
                if (HasModernShell())
                    pDC->Draw3dRect(outer, shadow, highlight);
            } else {
                pDC->FillSolidRect(inner, B);
                Frame(pDC, outer, B);
            }
            DrawImage(pDC, image.list, image.index, point);
        }
    }

    // Items without an image source draw their check mark here, unless a check image already stood
    // for it.
    if (image.marker < 0 && checked && image.kind != Kind::CheckImage) {
        const CRect box(R.left + 1, R.top + dy + 2, R.left + iw + 1, R.top + ih + dy + 2);
        DrawClassicCheck(pDC, box, selected, CheckedBitmap(*lpDIS));
    }

    const CString text = d.GetText();
    // Text starts 9 pixels past the image column.
    const int x = R.left + iw + 9;
    if (!grayed) {
        DrawItemText(pDC, R, x, iw, text, textColour);
    } else if (selected) {
        DrawItemText(pDC, R, x, iw, text, B);
    } else {
        // Disabled text is embossed: a highlight copy one pixel down and right, then the gray text
        // on top.
        DrawItemText(pDC, R, x, iw, text, highlight, CPoint(1, 1));
        DrawItemText(pDC, R, x, iw, text, GetSysColor(COLOR_GRAYTEXT));
    }
}

void BCMenu::DrawItemXP(LPDRAWITEMSTRUCT lpDIS)
{
    const BCMenuData &d = *RecordOf(lpDIS->itemData);
    CDC *pTarget = CDC::FromHandle(lpDIS->hDC);
    CDC *pDC = pTarget;
    const CRect R(lpDIS->rcItem);
    UINT state = lpDIS->itemState;
    BCMenuMemDC *memDC = nullptr;
    CFont menuFont;
    CFont *oldFont = nullptr;
    if ((state & ODS_GRAYED) && !g_BCMenuThemedHiliteDisabled) {
        state &= ~UINT(ODS_SELECTED);
        // The off-screen context is composed and copied to the target only when memDC is deleted
        // at the end.
        memDC = new BCMenuMemDC(pTarget, R);
        pDC = memDC;
        const LOGFONT description = MenuFontDescription();
        menuFont.CreateFontIndirect(&description);
        // A fresh memory context has its default font, so the menu font is selected for the text.
        oldFont = pDC->SelectObject(&menuFont);
    }
    const bool selected = state & ODS_SELECTED, checked = state & ODS_CHECKED;
    const bool grayed = state & ODS_GRAYED;
    const int iw = m_nImageWidth, ih = m_nImageHeight;
    const int gap = g_BCMenuShadedImages ? 7 : 4;
    // bw is the width of the image bar on the left. For example, a 16-pixel image with gap 7 gives
    // 23.
    const int bw = iw + gap;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF hilite = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF F = GetSysColor(COLOR_BTNFACE);
    if (!IsThemedXP())
        F = BlendToWhite(F, 0.25);
    // S is the selection fill, derived from the highlight colour with 0.7 when themed and 0.85
    // otherwise.
    const COLORREF S = BlendToWhite(hilite, IsThemedXP() ? 0.7 : 0.85);
    const CRect bar(R.left, R.top, R.left + bw, R.bottom);

    if (d.m_nItemFlags & MF_SEPARATOR) {
        pDC->FillSolidRect(R, window);
        // The etched line starts one gap past the bar, at half the item's height.
        CRect edge(bar.right + gap, R.top + R.Height() / 2, R.right, R.bottom);
        pDC->DrawEdge(&edge, EDGE_ETCHED, BF_TOP);
        pDC->FillSolidRect(bar, F);
        Frame(pDC, bar, F);
    } else {
        const ItemImage image = ChooseImage(*this, d, state, true);
        if (selected) {
            pDC->FillSolidRect(R, S);
            Frame(pDC, R, hilite);
        } else {
            pDC->FillSolidRect(R, window);
            pDC->FillSolidRect(bar, F);
            Frame(pDC, R, window);
            Frame(pDC, bar, F);
        }
        // Offsets are rounded to the nearest pixel. A 22-pixel row and a 15-pixel image give (7 /
        // 2.0 + 0.5) = 4, and a 23-pixel bar and a 16-pixel image give dx = 4.
        const int dy = std::max(0, int((R.Height() - ih) / 2.0 + 0.5));
        const int dx = std::max(0, int((bw - iw) / 2.0 + 0.5));
        // inner is the bar less a one-pixel border, used as the well behind the image.
        const CRect inner(R.left + 1, R.top + 1, R.left + bw - 1, R.bottom - 1);
        CPoint p(R.left + dx, R.top + dy);
        if (image.kind == Kind::CheckImage && m_pCheckImages) {
            pDC->FillSolidRect(inner, F);
            m_pCheckImages->Draw(pDC, selected ? 1 : 0, p, ILD_TRANSPARENT);
        } else if (image.kind == Kind::Gray) {
            if (image.list) {
                CBitmap bitmap;
                RenderImage(pDC, image.list, image.index, &bitmap);
                // The disabled image's background matches the fill under it: selection fill or bar
                // colour.
                const COLORREF background = selected ? S : F;
                if (m_bRawDisabledImages)
                    DrawDisabledImageRaw(pDC->GetSafeHdc(), p.x, p.y, iw, ih, bitmap, 0, 0,
                                         background);
                else
                    DrawDisabledImage(pDC, p.x, p.y, iw, ih, &bitmap, 0, 0, background);
            }
            if (selected)
                Frame(pDC, R, hilite);
        } else if (image.kind == Kind::Hot) {
            pDC->FillSolidRect(inner, S);
            if (checked) {
                Frame(pDC, inner, hilite);
                // A checked hot image moves up and left by one pixel inside its framed well.
                p.Offset(-1, -1);
            }
            // With shaded copies, the shadow at index + 2 is drawn one pixel down and right and
            // the image one pixel up and left, which lifts it.
            if (image.variants && !checked) {
                DrawImage(pDC, image.list, image.index + 2, CPoint(p.x + 1, p.y + 1));
                DrawImage(pDC, image.list, image.index, CPoint(p.x - 1, p.y - 1));
            } else {
                DrawImage(pDC, image.list, image.index, p);
            }
        } else if (image.kind != Kind::None) { // plain, or check images that failed to load
            if (checked) {
                pDC->FillSolidRect(inner, BlendToWhite(hilite, 0.85));
                Frame(pDC, inner, hilite);
                DrawImage(pDC, image.list, image.index, CPoint(p.x - 1, p.y - 1));
            } else {
                pDC->FillSolidRect(inner, F);
                Frame(pDC, inner, F);
                // Unselected, unchecked items with shaded copies show the faded image at index +
                // 1.
                DrawImage(pDC, image.list, image.variants ? image.index + 1 : image.index, p);
            }
        }

        if (image.marker < 0 && checked && image.kind != Kind::CheckImage) {
            // The check box is 16 x 16, centred in the bar. A 22-pixel row and a 23-pixel bar put
            // it at R.left + 4, R.top + 3.
            const int boxDy = std::max(0, int((R.Height() - 16) / 2.0 + 0.5));
            const int boxDx = std::max(0, int((bw - 16) / 2.0 + 0.5));
            const CRect box(CPoint(R.left + boxDx, R.top + boxDy), CSize(16, 16));
            DrawXPCheck(pDC, box, CheckedBitmap(*lpDIS), hilite);
        }

        COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
        if (grayed) {
            textColour = GetSysColor(COLOR_GRAYTEXT);
            // Without the theme, unselected disabled text is lightened further.
            if (!IsThemedXP() && !selected)
                textColour = BlendToWhite(textColour, 0.4);
        }
        // Text starts 8 pixels past the bar.
        DrawItemText(pDC, R, R.left + bw + 8, iw, d.GetText(), textColour);
    }

    // The font is deselected before deleting memDC, and menuFont outlives both.
    if (oldFont)
        pDC->SelectObject(oldFont);
    delete memDC; // copies the off-screen item to the target
}

// ---- check boxes and glyphs -----------------------------------------------------------------

void BCMenu::DrawClassicCheck(CDC *pDC, CRect box, BOOL bSelected, HBITMAP hbmCheck)
{
    // The box shares the classic background. An unselected box is lightened by BlendToWhite with
    // 0.6.
    COLORREF colour = GetSysColor(IsThemedXP() ? COLOR_BTNFACE : COLOR_MENU);
    if (!bSelected)
        colour = BlendToWhite(colour, 0.6);
    pDC->FillSolidRect(box, colour);
    // Without HasModernShell, the box gets no sunken edge.
    if (HasModernShell())
        pDC->DrawEdge(&box, BDR_SUNKENOUTER, BF_RECT);
    // The tick or dot is placed at a fixed offset, so it fits boxes of about 16 pixels.
    if (!hbmCheck)
        PaintTick(pDC, box.left + 4, box.top + 4, GetSysColor(COLOR_MENUTEXT));
    else
        PaintDot(pDC, box.left + 5, box.top + 4, GetSysColor(COLOR_MENUTEXT));
}

void BCMenu::DrawXPCheck(CDC *pDC, CRect box, HBITMAP hbmCheck, COLORREF crFrame)
{
    // The box fill is derived from the frame colour with 0.85, which matches the checked well in
    // DrawItemXP.
    pDC->FillSolidRect(box, BlendToWhite(crFrame, 0.85));
    Frame(pDC, box, crFrame);
    if (!hbmCheck)
        PaintTick(pDC, box.left + 5, box.top + 4, GetSysColor(COLOR_MENUTEXT));
    else
        PaintDot(pDC, box.left + 5, box.top + 4, GetSysColor(COLOR_MENUTEXT));
}

void BCMenu::PaintTick(CDC *pDC, int x, int y, COLORREF crColour)
{
    // The vertical offset of each of the seven columns. The columns step down to the lowest point
    // at the third and then up, which forms the tick.
    static const int kRise[7] = {2, 3, 4, 3, 2, 1, 0};
    CPen pen(PS_SOLID, 1, crColour);
    CPen *oldPen = pDC->SelectObject(&pen);
    // Each column is 3 pixels tall, so the tick fills a 7 x 7 square from x, y.
    for (int i = 0; i < 7; ++i) {
        pDC->MoveTo(x + i, y + kRise[i]);
        pDC->LineTo(x + i, y + kRise[i] + 3); // the end point is not drawn
    }
    pDC->SelectObject(oldPen);
}

void BCMenu::PaintDot(CDC *pDC, int x, int y, COLORREF crColour)
{
    CBrush brush(crColour);
    CPen pen(PS_SOLID, 1, crColour);
    CBrush *oldBrush = pDC->SelectObject(&brush);
    CPen *oldPen = pDC->SelectObject(&pen);
    // The dot is a filled 6 x 6 circle, drawn with a pen of the same colour.
    pDC->Ellipse(x, y, x + 6, y + 6);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// ---- disabled images ------------------------------------------------------------------------

void BCMenu::DrawDisabledImage(CDC *pDC, int x, int y, int cx, int cy, CBitmap *pSource, int sx,
                               int sy, COLORREF crBackground)
{
    CDC maskDC, colourDC;
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap mask;
    // A memory context compatible with the screen starts with a monochrome bitmap, so this mask is
    // one bit per pixel.
    mask.CreateCompatibleBitmap(&maskDC, cx, cy); // monochrome, like the context's own
    CBitmap *oldMask = maskDC.SelectObject(&mask);
    colourDC.CreateCompatibleDC(pDC);
    // The source bitmap is selected here and is painted over by the steps below, so callers pass a
    // scratch bitmap, as RenderImage makes.
    CBitmap *oldSource = colourDC.SelectObject(pSource);

    // White where the source shows the button face or the highlight, black elsewhere.
    maskDC.PatBlt(0, 0, cx, cy, WHITENESS);
    // When a colour bitmap is copied to a monochrome one, pixels equal to the source's background
    // colour become white and all others black. The two copies, OR-ed together, mark both the face
    // and the highlight.
    colourDC.SetBkColor(GetSysColor(COLOR_BTNFACE));
    maskDC.BitBlt(0, 0, cx, cy, &colourDC, sx, sy, SRCCOPY);
    colourDC.SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    maskDC.BitBlt(0, 0, cx, cy, &colourDC, sx, sy, SRCPAINT);

    // The mask now holds the shape, so the colour bitmap is reused as a canvas filled with the
    // background.
    colourDC.FillSolidRect(0, 0, cx, cy, crBackground);
    // When the mask is expanded into colour, its bits take these two colours, which the raster op
    // works on.
    colourDC.SetBkColor(RGB(0, 0, 0));
    colourDC.SetTextColor(RGB(255, 255, 255));
    CBrush highlight(GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush *oldBrush = colourDC.SelectObject(&highlight);
    // The highlight pass is copied to the target one pixel down and right.
    colourDC.BitBlt(0, 0, cx, cy, &maskDC, 0, 0, kRopMaskToPattern);
    pDC->BitBlt(x + 1, y + 1, cx, cy, &colourDC, 0, 0, SRCCOPY);
    // The canvas gets a second highlight pass, offset by one pixel, before the shadow pass on top.
    colourDC.BitBlt(1, 1, cx, cy, &maskDC, 0, 0, kRopMaskToPattern);
    CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
    colourDC.SelectObject(&shadow);
    colourDC.BitBlt(0, 0, cx, cy, &maskDC, 0, 0, kRopMaskToPattern);
    // The shadow pass is copied to the image's own position, so the highlight shows at the lower
    // right edge.
    pDC->BitBlt(x, y, cx, cy, &colourDC, 0, 0, SRCCOPY);

    // All objects are selected back in before the contexts and bitmaps go out of scope and free
    // themselves.
    colourDC.SelectObject(oldBrush);
    colourDC.SelectObject(oldSource);
    maskDC.SelectObject(oldMask);
}

void BCMenu::DrawDisabledImageRaw(HDC hdc, int x, int y, int cx, int cy, HBITMAP hSource, int sx,
                                  int sy, COLORREF crBackground)
{
    // Each failure returns early, and frees what was created before it.
    HDC sourceDC = ::CreateCompatibleDC(hdc);
    if (!sourceDC)
        return;
    HDC bitsDC = ::CreateCompatibleDC(sourceDC);
    if (!bitsDC) {
        ::DeleteDC(sourceDC);
        return;
    }
    // A one-bit plane, filled pixel by pixel below.
    HBITMAP bits = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    if (!bits) {
        ::DeleteDC(bitsDC);
        ::DeleteDC(sourceDC);
        return;
    }
    HGDIOBJ oldBits = ::SelectObject(bitsDC, bits);
    HGDIOBJ oldSource = ::SelectObject(sourceDC, hSource);

    // A one-bit copy with black as 0 and white as 1: each pixel becomes the nearer of the two.
    CDC *source = CDC::FromHandle(sourceDC);
    CDC *target = CDC::FromHandle(bitsDC);
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i) {
            const COLORREF c = source->GetPixel(sx + i, sy + j);
            const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            // The threshold is the mean of the three channels at 128. For example, (128,128,128)
            // sums to 384 and turns white, and (127,127,127) turns black.
            target->SetPixel(i, j, sum >= 3 * 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }

    // The target area is cleared to the background before the embossed passes.
    const RECT area{x, y, x + cx, y + cy};
    HBRUSH background = ::CreateSolidBrush(crBackground);
    ::FillRect(hdc, &area, background);
    ::DeleteObject(background);
    // The bits keep their own colours (0 black, 1 white), whatever the target's text colours.
    const COLORREF oldText = ::SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF oldBk = ::SetBkColor(hdc, RGB(255, 255, 255));
    HBRUSH highlight = ::CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    // Highlight pass one pixel down and right, then the shadow pass in place, each with its own
    // brush.
    HGDIOBJ oldBrush = ::SelectObject(hdc, highlight);
    ::BitBlt(hdc, x + 1, y + 1, cx, cy, bitsDC, 0, 0, kRopDibToPattern);
    // The highlight brush is deleted only after the shadow brush replaces it in the context,
    // because a selected object must not be deleted.
    HBRUSH shadow = ::CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    ::SelectObject(hdc, shadow);
    ::DeleteObject(highlight);
    ::BitBlt(hdc, x, y, cx, cy, bitsDC, 0, 0, kRopDibToPattern);
    ::SelectObject(hdc, oldBrush);
    ::DeleteObject(shadow);
    ::SetTextColor(hdc, oldText);
    ::SetBkColor(hdc, oldBk);

    ::SelectObject(bitsDC, oldBits);
    ::SelectObject(sourceDC, oldSource);
    ::DeleteObject(bits);
    ::DeleteDC(bitsDC);
    ::DeleteDC(sourceDC);
}
