// GDI objects: pens, brushes, fonts and bitmaps behind their handles, the stock objects and
// the system colours.

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include <QApplication>

#include "platform/gdi/gdi_internal.h"
#include "platform/win/wnd_p.h"

namespace afx {

std::unordered_set<const void *> &liveObjects()
{
    // Addresses of the GDI objects that exist. LiveObject accepts a handle only when its address
    // is in this set, so a deleted or unknown handle is refused rather than cast.
    static std::unordered_set<const void *> set;
    return set;
}

std::unordered_set<const void *> &liveIcons()
{
    static std::unordered_set<const void *> set;
    return set;
}

// The fixed system colours (0x00BBGGRR).
COLORREF sysColor(int nIndex)
{
    // An index that isn't listed gives 0, which is black.
    switch (nIndex) {
    case COLOR_SCROLLBAR:
        return RGB(200, 200, 200);
    case COLOR_BACKGROUND:
        return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION:
        return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION:
        return RGB(191, 205, 219);
    case COLOR_MENU:
        return RGB(240, 240, 240);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
        return RGB(100, 100, 100);
    case COLOR_MENUTEXT:
        return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT:
        return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER:
        return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER:
        return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE:
        return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    case COLOR_INFOTEXT:
        return RGB(0, 0, 0);
    case COLOR_INFOBK:
        return RGB(255, 255, 225);
    case COLOR_HOTLIGHT:
        return RGB(0, 102, 204);
    case COLOR_MENUHILIGHT:
        return RGB(51, 153, 255);
    case COLOR_MENUBAR:
        return RGB(240, 240, 240);
    default:
        return 0;
    }
}

// Each stock object is built on the first request for its index and then cached; because it is
// marked stock, DeleteObject leaves it alone. An unknown index gives nullptr and caches nothing.
HGDIOBJ stockObject(int nIndex)
{
    static std::map<int, GdiObject *> stock;
    auto it = stock.find(nIndex);
    if (it != stock.end())
        return it->second;
    GdiObject *o = nullptr;
    auto brush = [](bool hollow, COLORREF c) {
        auto *b = newObject<HBRUSH__>();
        b->hollow = hollow;
        b->color = c;
        return b;
    };
    auto pen = [](int style, COLORREF c) {
        auto *p = newObject<HPEN__>();
        p->style = style;
        p->color = c;
        return p;
    };
    switch (nIndex) {
    case WHITE_BRUSH:
        o = brush(false, RGB(255, 255, 255));
        break;
    case LTGRAY_BRUSH:
        o = brush(false, RGB(192, 192, 192));
        break;
    case GRAY_BRUSH:
        o = brush(false, RGB(128, 128, 128));
        break;
    case DKGRAY_BRUSH:
        o = brush(false, RGB(64, 64, 64));
        break;
    case BLACK_BRUSH:
        o = brush(false, RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        o = brush(true, 0);
        break;
    case WHITE_PEN:
        o = pen(PS_SOLID, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        o = pen(PS_SOLID, 0);
        break;
    case NULL_PEN:
        o = pen(PS_NULL, 0);
        break;
    case SYSTEM_FONT:
    // Both indexes build the font the same way, but each gets its own cached object. It is the
    // application font at 12 pixels, with a LOGFONT of height -12 and the font's family as the
    // face name, for GetObject to report.
    case DEFAULT_GUI_FONT: {
        auto *f = newObject<HFONT__>();
        QFont font = QApplication::font();
        font.setPixelSize(12);
        f->font = font;
        f->log.lfHeight = -12;
        f->log.lfWeight = FW_NORMAL;
        f->log.lfCharSet = DEFAULT_CHARSET;
        CString face = FromQString(font.family());
        std::strncpy(f->log.lfFaceName, face.GetString(), LF_FACESIZE - 1);
        o = f;
        break;
    }
    default:
        return nullptr;
    }
    o->stock = true;
    stock[nIndex] = o;
    return o;
}

HBITMAP stockMonoBitmap()
{
    // A 1 by 1 monochrome bitmap, made once and marked stock so that DeleteObject never frees it.
    static HBITMAP b = [] {
        HBITMAP bm = CreateBitmap(1, 1, 1, 1, nullptr);
        bm->stock = true;
        return bm;
    }();
    return b;
}

namespace {

// Wrapper objects for handles that no C++ object owns (FromHandle); they live for the run.
std::unordered_map<HGDIOBJ, CGdiObject *> &gdiOwners()
{
    // Maps a handle to the C++ object that attached it; Attach fills an entry and Detach clears
    // it.
    static std::unordered_map<HGDIOBJ, CGdiObject *> map;
    return map;
}

// Returns the attached owner when it is a T. Otherwise it returns one wrapper per handle and type,
// made on the first request, reused afterwards and never freed. That wrapper's m_hObject is set
// directly rather than through Attach, so it never enters gdiOwners; a null handle gives nullptr.
template <class T> T *wrapperFor(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    static std::unordered_map<HGDIOBJ, T *> temporary;
    auto owner = gdiOwners().find(h);
    if (owner != gdiOwners().end())
        if (auto *t = dynamic_cast<T *>(owner->second))
            return t;
    T *&w = temporary[h];
    if (!w)
        w = new T;
    w->m_hObject = h;
    return w;
}

} // namespace
GdiObject *LiveObject(HGDIOBJ h)
{
    return h && liveObjects().count(h) ? static_cast<GdiObject *>(h) : nullptr;
}

QRgb ToRgb(COLORREF c)
{
    // qRgb adds full alpha: RGB(255, 0, 0), stored with red in the low byte, becomes 0xFFFF0000.
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromRgb(QRgb c)
{
    // The alpha byte is dropped.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

} // namespace afx

using namespace afx;

// ---- objects --------------------------------------------------------------------------------

CGdiObject::~CGdiObject()
{
    // Deletion follows DeleteObject's rules, so an object that is still selected is not freed
    // here.
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A null handle, or a wrapper that already holds one, is refused. Otherwise this wrapper
    // becomes the handle's registered owner, replacing any earlier owner.
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    gdiOwners()[hObject] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        auto it = gdiOwners().find(h);
        // The owner entry is removed only when it names this wrapper, so detaching one wrapper
        // doesn't unregister another attached to the same handle.
        if (it != gdiOwners().end() && it->second == this)
            gdiOwners().erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    HGDIOBJ h = m_hObject;
    // A non-stock object that is still selected is kept, and the wrapper keeps its handle. A stock
    // object is detached, and ::DeleteObject reports success without freeing it.
    if (GdiObject *o = LiveObject(h); o && o->selections > 0 && !o->stock)
        return FALSE;
    Detach();
    return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    HGDIOBJ h = stockObject(nIndex);
    return h ? Attach(h) : FALSE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    auto *p = newObject<HPEN__>();
    p->style = nPenStyle;
    // Widths below 1, zero included, become 1.
    p->width = std::max(1, nWidth);
    p->color = crColor;
    return Attach(p);
}

CPen *CPen::FromHandle(HPEN hPen)
{
    return wrapperFor<CPen>(hPen);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    // A hatch index outside HS_HORIZONTAL to HS_DIAGCROSS fails before any brush is made. A valid
    // index gives a solid brush of the colour with its hatch field set.
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS || !Attach(::CreateSolidBrush(crColor)))
        return FALSE;
    static_cast<HBRUSH>(m_hObject)->hatch = nIndex;
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // Makes a new brush of its own, unlike the shared brush from GetSysColorBrush.
    return CreateSolidBrush(GetSysColor(nIndex));
}

CBrush *CBrush::FromHandle(HBRUSH hBrush)
{
    return wrapperFor<CBrush>(hBrush);
}

BOOL CFont::CreateFontIndirect(const LOGFONT *lf)
{
    if (!lf)
        return FALSE;
    auto *f = newObject<HFONT__>();
    f->log = *lf;
    // The face name is cut to LF_FACESIZE - 1 characters even when the caller's copy isn't
    // terminated.
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    QFont font = QApplication::font();
    if (f->log.lfFaceName[0])
        font.setFamily(ToQString(f->log.lfFaceName));
    // The sign of the height is ignored and 0 means 12 pixels; weights of 600 and above are bold.
    // Width, escapement, charset and the other fields are only kept in the LOGFONT.
    font.setPixelSize(lf->lfHeight ? std::abs(int(lf->lfHeight)) : 12);
    font.setBold(lf->lfWeight >= 600);
    font.setItalic(lf->lfItalic);
    font.setUnderline(lf->lfUnderline);
    font.setStrikeOut(lf->lfStrikeOut);
    f->font = font;
    return Attach(f);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCTSTR lpszFacename)
{
    // The fields are in LOGFONT order. The face name starts zeroed, so a copy of up to LF_FACESIZE
    // - 1 characters stays terminated.
    LOGFONT lf{nHeight,         nWidth,     nEscapement, nOrientation,  nWeight,        bItalic,
               bUnderline,      cStrikeOut, nCharSet,    nOutPrecision, nClipPrecision, nQuality,
               nPitchAndFamily, {}};
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC *)
{
    LOGFONT lf{};
    // nPointSize is in tenths of a point and is rounded to the nearest pixel: 90 gives (8640 +
    // 360) / 720 = 12, so the height is -12.
    lf.lfHeight = -((nPointSize * 96 + 360) / 720); // 96 pixels per inch
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT *pLogFont) const
{
    return ::GetObject(m_hObject, sizeof(LOGFONT), pLogFont);
}

CFont *CFont::FromHandle(HFONT hFont)
{
    return wrapperFor<CFont>(hFont);
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void *lpBits)
{
    HBITMAP h = ::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits);
    return h ? Attach(h) : FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC *pDC, int nWidth, int nHeight)
{
    HBITMAP h = ::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight);
    return h ? Attach(h) : FALSE;
}

int CBitmap::GetBitmap(BITMAP *pBitMap) const
{
    return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap);
}

CSize CBitmap::GetBitmapDimension() const
{
    BITMAP bm{};
    // A handle that is not a live bitmap gives an empty size.
    if (!GetBitmap(&bm))
        return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

CBitmap *CBitmap::FromHandle(HBITMAP hBitmap)
{
    return wrapperFor<CBitmap>(hBitmap);
}

COLORREF GetSysColor(int nIndex)
{
    return sysColor(nIndex);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // Keeps one brush per index, made on the first request and kept after that; it is marked
    // stock, so DeleteObject doesn't free it. An unlisted index gives a cached black brush.
    static std::map<int, HBRUSH> brushes;
    HBRUSH &b = brushes[nIndex];
    if (!b) {
        b = CreateSolidBrush(sysColor(nIndex));
        b->stock = true;
    }
    return b;
}

HGDIOBJ GetStockObject(int nIndex)
{
    return stockObject(nIndex);
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    // An unknown handle gives FALSE, a stock object gives TRUE but stays, and a selected object
    // gives FALSE. Otherwise the address leaves the live set before the delete, so the stale
    // handle is refused afterwards.
    GdiObject *o = LiveObject(hObject);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selections > 0)
        return FALSE;
    liveObjects().erase(o);
    delete o;
    return TRUE;
}

int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    GdiObject *o = LiveObject(hObject);
    if (!o)
        return 0;
    if (o->kind == GdiKind::Bitmap) {
        // A null buffer asks for the size; a buffer smaller than the structure gives 0 and is not
        // written.
        if (!lpObject)
            return sizeof(BITMAP);
        if (nCount < int(sizeof(BITMAP)))
            return 0;
        auto *bm = static_cast<HBITMAP>(o);
        // Row bytes: a monochrome row is padded to 16 bits, so 20 pixels take 4 bytes, and a
        // colour row takes 4 bytes per pixel. bmBits is always null.
        BITMAP info{0,
                    bm->image.width(),
                    bm->image.height(),
                    bm->mono ? ((bm->image.width() + 15) / 16) * 2 : bm->image.width() * 4,
                    1,
                    WORD(bm->mono ? 1 : 32),
                    nullptr};
        std::memcpy(lpObject, &info, sizeof info);
        return sizeof(BITMAP);
    }
    if (o->kind == GdiKind::Font) {
        if (!lpObject)
            return sizeof(LOGFONT);
        if (nCount < int(sizeof(LOGFONT)))
            return 0;
        std::memcpy(lpObject, &static_cast<HFONT>(o)->log, sizeof(LOGFONT));
        return sizeof(LOGFONT);
    }
    // Pens, brushes and all other kinds give 0.
    return 0;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void *lpBits)
{
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    auto *bm = newObject<HBITMAP__>();
    // The bitmap is monochrome when planes times bits is 1. Either way the image is 32-bit RGB,
    // first filled with opaque black.
    bm->mono = nPlanes * nBitCount == 1;
    bm->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    bm->image.fill(0xFF000000);
    if (lpBits && bm->mono) {
        // Rows of bits, most significant first, each row padded to 16 bits.
        const int stride = ((nWidth + 15) / 16) * 2;
        auto *bytes = static_cast<const unsigned char *>(lpBits);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                if (bytes[y * stride + x / 8] & (0x80 >> (x % 8)))
                    pixelAt(bm->image, x, y) = 0xFFFFFFFF;
    } else if (lpBits && nBitCount == 32) {
        // The top byte of each source pixel is discarded and the pixel is made opaque. Any other
        // bit count leaves lpBits unused and the bitmap black.
        auto *pixels = static_cast<const quint32 *>(lpBits);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                pixelAt(bm->image, x, y) = 0xFF000000 | (pixels[y * nWidth + x] & 0xFFFFFF);
    }
    return bm;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    // The bitmap is monochrome only for a live DC that isMono reports as monochrome; a null or
    // unknown DC gives a colour bitmap.
    const bool mono = LiveDC(hdc) && isMono(hdc);
    return CreateBitmap(cx, cy, 1, mono ? 1 : 32, nullptr);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto *b = newObject<HBRUSH__>();
    // The top byte of the COLORREF is dropped.
    b->color = color & 0xFFFFFF;
    return b;
}
