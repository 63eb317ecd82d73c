// Icons and cursors, and the program's bitmap and icon resources.

#include <map>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/icons.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

// A bitmap registered by id: its size, the callback that paints it, and the colour depth whose
// standard palette drawBitmapResource reduces it to; a depth with no standard palette leaves the
// drawn colours as they are.
struct BitmapResource
{
    int cx, cy;
    AfxDrawResource draw;
    int bitCount;
};
// The one table of the program's icons: drawn by code, or a theme name with a picture of our
// own in XPM rows. LoadImage, LoadIcon and AfxLoadIcon all load from it.
struct IconResource
{
    int cx, cy;
    AfxDrawResource draw; // empty for a theme icon
    // Key colour kept to its low 24 bits (AfxRegisterIconResource masks it), so LoadImage can
    // compare it directly with a pixel's masked RGB.
    COLORREF transparent;
    const char *themeName = nullptr;
    const char *const *xpm = nullptr;
};
// Function-local statics are built on first use, so a registration made from any static
// initialiser finds the table ready.
std::map<UINT, BitmapResource> &bitmapResources()
{
    static std::map<UINT, BitmapResource> map;
    return map;
}
std::map<UINT, IconResource> &iconResources()
{
    static std::map<UINT, IconResource> map;
    return map;
}

// Paints a resource into a new 32-bit bitmap through a memory DC. The previous object is selected
// back before returning so the bitmap is not left selected into the temporary DC. The caller owns
// the returned bitmap.
HBITMAP drawResource(int cx, int cy, const AfxDrawResource &draw)
{
    HBITMAP bm = CreateBitmap(cx, cy, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(bm);
    draw(dc, cx, cy);
    dc.SelectObject(old);
    return bm;
}

// A bitmap resource as drawn, its colours reduced to the palette of its depth.
HBITMAP drawBitmapResource(const BitmapResource &res)
{
    HBITMAP bm = drawResource(res.cx, res.cy, res.draw);
    const COLORREF *palette = nullptr;
    const int entries = AfxStandardPalette(res.bitCount, &palette);
    if (!bm || entries == 0)
        return bm;
    // Each distinct colour is matched once; later pixels of the same colour reuse the stored
    // answer.
    std::map<QRgb, QRgb> nearest;
    for (int y = 0; y < bm->image.height(); ++y)
        for (int x = 0; x < bm->image.width(); ++x) {
            QRgb &p = pixelAt(bm->image, x, y);
            auto it = nearest.find(p);
            if (it == nearest.end()) {
                QRgb best = 0;
                long bestDistance = -1;
                // Nearest entry by squared RGB distance; on a tie the earlier entry wins, because
                // only a strictly smaller distance replaces it. With the 16-colour palette a pixel
                // (200,200,200) is 3*8*8 = 192 from (192,192,192) and 3*55*55 = 9075 from white,
                // so it becomes (192,192,192).
                for (int i = 0; i < entries; ++i) {
                    const QRgb c = afx::ToRgb(palette[i]);
                    const long dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p),
                               db = qBlue(c) - qBlue(p);
                    const long d = dr * dr + dg * dg + db * db;
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        // The chosen palette colour is forced opaque.
                        best = c | 0xFF000000u;
                    }
                }
                it = nearest.emplace(p, best).first;
            }
            p = it->second;
        }
    return bm;
}

// Builds one handle per known cursor id and caches it, so repeated LoadCursor calls return the
// same pointer; ids outside the nine listed give nullptr.
HCURSOR systemCursor(UINT id)
{
    static std::map<UINT, HICON__ *> cursors;
    Qt::CursorShape shape;
    switch (id) {
    case 32512:
        shape = Qt::ArrowCursor;
        break;
    case 32513:
        shape = Qt::IBeamCursor;
        break;
    case 32514:
        shape = Qt::WaitCursor;
        break;
    case 32515:
        shape = Qt::CrossCursor;
        break;
    case 32644:
        shape = Qt::SizeHorCursor;
        break;
    case 32645:
        shape = Qt::SizeVerCursor;
        break;
    case 32646:
        shape = Qt::SizeAllCursor;
        break;
    case 32648:
        shape = Qt::ForbiddenCursor;
        break;
    case 32649:
        shape = Qt::PointingHandCursor;
        break;
    default:
        return nullptr;
    }
    // The handle records only the toolkit shape; its images are a plain 32×32 placeholder with an
    // all-white mask. It is marked system so DestroyIcon refuses it, and entered in liveIcons so
    // SetCursor and the other icon calls accept it.
    HICON__ *&c = cursors[id];
    if (!c) {
        c = new HICON__;
        c->cursor = true;
        c->system = true;
        c->shape = int(shape);
        c->color = QImage(32, 32, QImage::Format_RGB32);
        c->color.fill(0xFF000000);
        c->mask = QImage(32, 32, QImage::Format_RGB32);
        c->mask.fill(0xFFFFFFFF);
        liveIcons().insert(c);
    }
    return c;
}

// The handle SetCursor last accepted; DestroyIcon clears it when that handle is destroyed, so
// GetCursor never returns a deleted pointer.
HCURSOR currentCursor = nullptr;

} // namespace
} // namespace afx

using namespace afx;

// Fails for an unregistered id or when this object already holds a bitmap; otherwise attaches a
// freshly drawn, palette-reduced bitmap.
BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    auto it = bitmapResources().find(nIDResource);
    if (it == bitmapResources().end() || m_hObject)
        return FALSE;
    return Attach(drawBitmapResource(it->second));
}

namespace afx {

// Alpha below 128 becomes a transparent pixel (black colour, white mask); anything else becomes an
// opaque colour pixel over a black mask. The hotspot is the centre, and the handle is marked
// system, so DestroyIcon will not free it unless the caller clears that flag.
HICON MakeSharedIcon(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    auto *icon = new HICON__;
    icon->color = QImage(argb.size(), QImage::Format_RGB32);
    icon->mask = QImage(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            const bool clear = qAlpha(p) < 128;
            icon->color.setPixel(x, y, clear ? qRgb(0, 0, 0) : (p | 0xFF000000u));
            icon->mask.setPixel(x, y, clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    icon->hotX = argb.width() / 2;
    icon->hotY = argb.height() / 2;
    icon->system = true;
    liveIcons().insert(icon);
    return icon;
}

// Rebuilds an ARGB picture from the colour and mask images: a mask pixel whose red exceeds 127
// gives a fully transparent pixel, and pixels beyond the mask's size stay opaque. Handles not in
// liveIcons give a null icon.
QIcon QIconOf(HICON hIcon)
{
    if (!hIcon || !liveIcons().count(hIcon))
        return QIcon();
    QImage picture(hIcon->color.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool clear = x < hIcon->mask.width() && y < hIcon->mask.height()
                               && qRed(hIcon->mask.pixel(x, y)) > 127;
            picture.setPixel(x, y, clear ? 0u : (hIcon->color.pixel(x, y) | 0xFF000000u));
        }
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace afx

// Both handles must be live GDI bitmaps. Their images are copied, so the caller may delete the
// bitmaps right after; the mask is cut to the colour image's size. For an icon (fIcon true) the
// given hotspot is ignored and the centre is used.
HICON CreateIconIndirect(PICONINFO ii)
{
    if (!ii)
        return nullptr;
    auto *mask = static_cast<HBITMAP>(LiveObject(ii->hbmMask));
    auto *color = static_cast<HBITMAP>(LiveObject(ii->hbmColor));
    if (!mask || mask->kind != GdiKind::Bitmap || !color || color->kind != GdiKind::Bitmap)
        return nullptr;
    auto *icon = new HICON__;
    icon->color = color->image.copy();
    icon->mask = mask->image.copy(0, 0, color->image.width(), color->image.height());
    icon->cursor = !ii->fIcon;
    icon->hotX = ii->fIcon ? icon->color.width() / 2 : int(ii->xHotspot);
    icon->hotY = ii->fIcon ? icon->color.height() / 2 : int(ii->yHotspot);
    liveIcons().insert(icon);
    return icon;
}

// Hands the caller two new bitmaps holding copies of the icon's images.
BOOL GetIconInfo(HICON hIcon, PICONINFO ii)
{
    if (!hIcon || !liveIcons().count(hIcon) || !ii)
        return FALSE;
    ii->fIcon = !hIcon->cursor;
    ii->xHotspot = DWORD(hIcon->hotX);
    ii->yHotspot = DWORD(hIcon->hotY);
    HBITMAP mask = CreateBitmap(hIcon->mask.width(), hIcon->mask.height(), 1, 1, nullptr);
    mask->image = hIcon->mask.copy();
    HBITMAP color = CreateBitmap(hIcon->color.width(), hIcon->color.height(), 1, 32, nullptr);
    color->image = hIcon->color.copy();
    ii->hbmMask = mask;
    ii->hbmColor = color;
    return TRUE;
}

// System handles (cursors, shared icons and MakeSharedIcon results) are never deleted and report
// FALSE.
BOOL DestroyIcon(HICON hIcon)
{
    if (!hIcon || !liveIcons().count(hIcon) || hIcon->system)
        return FALSE;
    if (currentCursor == hIcon)
        currentCursor = nullptr;
    liveIcons().erase(hIcon);
    delete hIcon;
    return TRUE;
}

// The copy is a separate, destroyable handle even when the source is a system one.
HICON CopyIcon(HICON hIcon)
{
    if (!hIcon || !liveIcons().count(hIcon))
        return nullptr;
    auto *copy = new HICON__(*hIcon);
    copy->system = false;
    liveIcons().insert(copy);
    return copy;
}

// Sizes of 0 mean the icon's own size. Each destination pixel inside the clip is sampled by
// nearest neighbour: a 16-pixel icon drawn 32 wide reads source column 31*16/32 = 15 at i = 31.
// DI_MASK ANDs the mask into the destination and DI_IMAGE then XORs the colour, so a transparent
// pixel (white mask, black colour) leaves the destination unchanged and an opaque one (black mask)
// becomes the colour; DI_IMAGE alone copies the colour.
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    if (!hIcon || !liveIcons().count(hIcon) || !LiveDC(hdc))
        return FALSE;
    const int w = cxWidth ? cxWidth : hIcon->color.width();
    const int h = cyWidth ? cyWidth : hIcon->color.height();
    if (hbrFlickerFreeDraw) {
        RECT r{xLeft, yTop, xLeft + w, yTop + h};
        FillRect(hdc, &r, hbrFlickerFreeDraw);
    }
    // A DC without an image target still reports success after the optional background fill.
    QImage *img = targetOf(hdc);
    if (!img)
        return TRUE;
    const QRect clip = clipOf(hdc, *img);
    const QPoint origin = toDevice(hdc, xLeft, yTop);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            QPoint p = origin + QPoint(i, j);
            if (!clip.contains(p))
                continue;
            const int sx = i * hIcon->color.width() / w, sy = j * hIcon->color.height() / h;
            QRgb m = hIcon->mask.pixel(sx, sy) & 0xFFFFFF;
            QRgb c = hIcon->color.pixel(sx, sy) & 0xFFFFFF;
            if (isMono(hdc))
                c = monoOf(c);
            QRgb &d = pixelAt(*img, p.x(), p.y());
            QRgb v = d & 0xFFFFFF;
            if (diFlags & DI_MASK)
                v &= m;
            if ((diFlags & DI_IMAGE) && (diFlags & DI_MASK))
                v ^= c;
            else if (diFlags & DI_IMAGE)
                v = c;
            d = 0xFF000000 | v;
        }
    return TRUE;
}

// Only the layer's own cursors load: hInstance must be null and the name an integer id.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName)
{
    if (hInstance || !IS_INTRESOURCE(lpCursorName))
        return nullptr;
    return systemCursor(UINT(reinterpret_cast<UINT_PTR>(lpCursorName)));
}

namespace afx {

// The window whose WM_SETCURSOR is being answered: SetCursor shows the cursor there.
QPointer<QWidget> cursorTarget;

} // namespace afx

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = currentCursor;
    // A handle not in liveIcons is treated as null. A system cursor shows its shape, any other
    // icon shows the arrow, and null hides the cursor.
    currentCursor = hCursor && liveIcons().count(hCursor) ? hCursor : nullptr;
    if (afx::cursorTarget) {
        if (currentCursor && currentCursor->system)
            afx::cursorTarget->setCursor(Qt::CursorShape(currentCursor->shape));
        else if (currentCursor)
            afx::cursorTarget->setCursor(Qt::ArrowCursor);
        else
            afx::cursorTarget->setCursor(Qt::BlankCursor);
    }
    return old;
}

HCURSOR GetCursor()
{
    return currentCursor;
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    return DestroyIcon(hCursor);
}

// The override cursor is only set when a QApplication, not just a core application, exists; the
// previous handle is kept for Restore.
CWaitCursor::CWaitCursor()
{
    m_hOld = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    m_bShown = true;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    Restore();
}

void CWaitCursor::Restore()
{
    // m_bShown makes Restore act once, so an explicit Restore before the destructor does not
    // restore twice.
    if (!m_bShown)
        return;
    m_bShown = false;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
    SetCursor(m_hOld);
}

// ---- resources ------------------------------------------------------------------------------

void AfxRegisterBitmapResource(UINT nID, int cx, int cy, AfxDrawResource draw, int nBitCount)
{
    bitmapResources()[nID] = BitmapResource{cx, cy, std::move(draw), nBitCount};
}

int AfxBitmapResourceBitCount(UINT nID)
{
    auto it = bitmapResources().find(nID);
    return it == bitmapResources().end() ? 0 : it->second.bitCount;
}

// Returns the entry count and sets *ppColours to the table: 16 colours for depth 4; 256 for depth
// 8 (the 16, a 6×6×6 cube in steps of 51, and 24 greys from 8 to 238 in steps of 10); 0 and
// nullptr for any other depth.
int AfxStandardPalette(int nBitCount, const COLORREF **ppColours)
{
    static const COLORREF sixteen[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    static const std::vector<COLORREF> full = [] {
        std::vector<COLORREF> v(sixteen, sixteen + 16);
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    v.push_back(RGB(r * 51, g * 51, b * 51));
        for (int i = 0; i < 24; ++i)
            v.push_back(RGB(8 + i * 10, 8 + i * 10, 8 + i * 10));
        return v;
    }();
    if (ppColours)
        *ppColours = nBitCount == 4 ? sixteen : nBitCount == 8 ? full.data() : nullptr;
    return nBitCount == 4 ? 16 : nBitCount == 8 ? int(full.size()) : 0;
}

void AfxRegisterIconResource(UINT nID, int cx, int cy, AfxDrawResource draw, COLORREF crTransparent)
{
    iconResources()[nID] = IconResource{cx, cy, std::move(draw), crTransparent & 0xFFFFFF};
}

void AfxRegisterIcon(const AfxIconResource &icon)
{
    // A theme icon is 32×32 by default and has no draw callback, which is what sends LoadImage
    // down the theme path.
    iconResources()[icon.nID] = IconResource{32, 32, {}, 0, icon.lpszThemeName, icon.xpm};
}

HINSTANCE AfxGetResourceHandle()
{
    // A fixed, non-null pointer; LoadImage does not look at the handle's value.
    static int program;
    return &program;
}

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName)
{
    return static_cast<HICON>(LoadImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, 0));
}

HANDLE LoadImage(HINSTANCE hInst, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // Shared loads are cached by name pointer and requested size. The real load runs without
    // LR_SHARED; a failed load leaves a null entry, so it is tried again next time. Marking the
    // result system keeps DestroyIcon from freeing the cached handle.
    if (type == IMAGE_ICON && (fuLoad & LR_SHARED)) {
        static std::map<std::tuple<LPCTSTR, int, int>, HANDLE> shared;
        HANDLE &icon = shared[{name, cx, cy}];
        if (!icon) {
            icon = LoadImage(hInst, name, type, cx, cy, fuLoad & ~UINT(LR_SHARED));
            if (icon)
                static_cast<HICON>(icon)->system = true; // shared: DestroyIcon leaves it
        }
        return icon;
    }
    // Only integer ids name resources here.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = UINT(reinterpret_cast<UINT_PTR>(name));
    if (type == IMAGE_BITMAP) {
        auto it = bitmapResources().find(id);
        return it == bitmapResources().end() ? nullptr : drawBitmapResource(it->second);
    }
    if (type != IMAGE_ICON)
        return nullptr;
    auto it = iconResources().find(id);
    if (it == iconResources().end())
        return nullptr;
    const IconResource &res = it->second;
    if (!res.draw) {
        // The desktop's icon theme has it, else our own picture.
        const QIcon fallback = res.xpm ? QIcon(QPixmap(res.xpm)) : QIcon();
        const QIcon icon = res.themeName
                               ? QIcon::fromTheme(QString::fromLatin1(res.themeName), fallback)
                               : fallback;
        if (icon.isNull())
            return nullptr;
        // A requested size of 0 takes the registered size; MakeSharedIcon marks the handle system,
        // so the flag is cleared next to make it destroyable.
        HICON made = MakeSharedIcon(icon.pixmap(cx ? cx : res.cx, cy ? cy : res.cy).toImage());
        made->system = false; // the caller's own copy
        return made;
    }
    // Pixels equal to the key colour are made transparent (white mask, black colour) before any
    // scaling, so the match is on the exact drawn colours.
    HBITMAP color = drawResource(res.cx, res.cy, res.draw);
    HBITMAP mask = CreateBitmap(res.cx, res.cy, 1, 1, nullptr);
    const QRgb key = ToRgb(res.transparent) & 0xFFFFFF;
    for (int y = 0; y < res.cy; ++y)
        for (int x = 0; x < res.cx; ++x)
            if ((color->image.pixel(x, y) & 0xFFFFFF) == key) {
                pixelAt(mask->image, x, y) = 0xFFFFFFFF;
                pixelAt(color->image, x, y) = 0xFF000000;
            }
    if ((cx && cx != res.cx) || (cy && cy != res.cy)) {
        const int w = cx ? cx : res.cx, h = cy ? cy : res.cy;
        color->image = color->image.scaled(w, h);
        mask->image = mask->image.scaled(w, h);
    }
    // CreateIconIndirect copies both images, so the temporary bitmaps are deleted here; fIcon TRUE
    // puts the hotspot at the centre.
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}
