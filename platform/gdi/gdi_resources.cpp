#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "platform/gdi/gdi_p.h"
#include "platform/gdi/icons.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

std::unordered_set<const void *> &liveObjects()
{
    static std::unordered_set<const void *> set;
    return set;
}

std::unordered_set<const void *> &liveDCs()
{
    static std::unordered_set<const void *> set;
    return set;
}

std::unordered_set<const void *> &liveIcons()
{
    static std::unordered_set<const void *> set;
    return set;
}

template <class T> T *newObject()
{
    T *o = new T;
    liveObjects().insert(static_cast<GdiObject *>(o));
    return o;
}

// The fixed system colours (0x00BBGGRR).
COLORREF sysColor(int nIndex)
{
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
    static HBITMAP b = [] {
        HBITMAP bm = CreateBitmap(1, 1, 1, 1, nullptr);
        bm->stock = true;
        return bm;
    }();
    return b;
}

// Wrapper objects for handles that no C++ object owns (FromHandle); they live for the run.
std::unordered_map<HGDIOBJ, CGdiObject *> &gdiOwners()
{
    static std::unordered_map<HGDIOBJ, CGdiObject *> map;
    return map;
}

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

std::unordered_map<HDC, CDC *> &dcOwners()
{
    static std::unordered_map<HDC, CDC *> map;
    return map;
}

QImage *targetOf(HDC dc)
{
    if (!LiveDC(dc))
        return nullptr;
    if (dc->memory)
        return dc->bitmap ? &dc->bitmap->image : nullptr;
    if (dc->window && Record(dc->window))
        return &WindowSurface(dc->window);
    return nullptr;
}

bool isMono(HDC dc)
{
    return dc && dc->memory && dc->bitmap && dc->bitmap->mono;
}

QRgb monoOf(QRgb c)
{
    int sum = qRed(c) + qGreen(c) + qBlue(c);
    return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

// A colour as it lands on the context's surface.
QRgb surfaceColor(HDC dc, COLORREF c)
{
    QRgb rgb = ToRgb(c) & 0xFFFFFF;
    return isMono(dc) ? monoOf(rgb) : rgb;
}

QPoint toDevice(HDC dc, int x, int y)
{
    return QPoint(x - dc->windowOrg.x + dc->viewportOrg.x, y - dc->windowOrg.y + dc->viewportOrg.y);
}

QRect deviceRect(HDC dc, int l, int t, int r, int b)
{
    QPoint tl = toDevice(dc, l, t), br = toDevice(dc, r, b);
    return QRect(tl, QSize(br.x() - tl.x(), br.y() - tl.y()));
}

QRect clipOf(HDC dc, const QImage &img)
{
    QRect c = img.rect();
    if (dc->clipped)
        c = c.intersected(
            QRect(QPoint(dc->clip.left, dc->clip.top),
                  QSize(dc->clip.right - dc->clip.left, dc->clip.bottom - dc->clip.top)));
    return c;
}

inline QRgb &pixelAt(QImage &img, int x, int y)
{
    return reinterpret_cast<QRgb *>(img.scanLine(y))[x];
}

// One ternary raster operation over 24 bits: bit i of the code is the result for the
// combination (pattern << 2 | source << 1 | destination) == i.
inline QRgb rop3(unsigned code, QRgb p, QRgb s, QRgb d)
{
    QRgb r = 0;
    for (unsigned i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r & 0xFFFFFF;
}

void fillDevice(HDC dc, QImage &img, QRect r, QRgb color)
{
    r = r.normalized().intersected(clipOf(dc, img));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            pixelAt(img, x, y) = 0xFF000000 | color;
}

// Runs fn(painter) with the context's clip; the painter draws without smoothing.
template <class F> void paintOn(HDC dc, F fn)
{
    QImage *img = targetOf(dc);
    if (!img || img->isNull())
        return;
    QPainter p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, !isMono(dc));
    p.setClipRect(clipOf(dc, *img));
    p.translate(dc->viewportOrg.x - dc->windowOrg.x, dc->viewportOrg.y - dc->windowOrg.y);
    fn(p);
}

QFont fontOf(HDC dc)
{
    HFONT f = dc->font ? dc->font : static_cast<HFONT>(stockObject(DEFAULT_GUI_FONT));
    return f->font;
}

QImage iconComposite(HICON icon, int w, int h, QRgb background)
{
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x * icon->color.width() / w, sy = y * icon->color.height() / h;
            QRgb m = icon->mask.pixel(sx, sy) & 0xFFFFFF;
            QRgb c = icon->color.pixel(sx, sy) & 0xFFFFFF;
            out.setPixel(x, y, 0xFF000000 | ((background & m) ^ c));
        }
    return out;
}

// The disabled look: every pixel that is not white in the image is drawn in highlight one
// pixel down and right, then in shadow in place.
void drawDisabled(HDC dc, const QImage &image, int x, int y)
{
    QImage *img = targetOf(dc);
    if (!img)
        return;
    QRect clip = clipOf(dc, *img);
    QPoint origin = toDevice(dc, x, y);
    const QRgb colors[2] = {surfaceColor(dc, sysColor(COLOR_BTNHIGHLIGHT)),
                            surfaceColor(dc, sysColor(COLOR_BTNSHADOW))};
    for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? 1 : 0;
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i) {
                if ((image.pixel(i, j) & 0xFFFFFF) == 0xFFFFFF)
                    continue;
                QPoint p = origin + QPoint(i + off, j + off);
                if (clip.contains(p))
                    pixelAt(*img, p.x(), p.y()) = 0xFF000000 | colors[pass];
            }
    }
}

QString withoutPrefixes(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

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
    COLORREF transparent;
    const char *themeName = nullptr;
    const char *const *xpm = nullptr;
};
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
    std::map<QRgb, QRgb> nearest;
    for (int y = 0; y < bm->image.height(); ++y)
        for (int x = 0; x < bm->image.width(); ++x) {
            QRgb &p = pixelAt(bm->image, x, y);
            auto it = nearest.find(p);
            if (it == nearest.end()) {
                QRgb best = 0;
                long bestDistance = -1;
                for (int i = 0; i < entries; ++i) {
                    const QRgb c = afx::ToRgb(palette[i]);
                    const long dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p),
                               db = qBlue(c) - qBlue(p);
                    const long d = dr * dr + dg * dg + db * db;
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = c | 0xFF000000u;
                    }
                }
                it = nearest.emplace(p, best).first;
            }
            p = it->second;
        }
    return bm;
}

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

HCURSOR currentCursor = nullptr;

} // namespace

GdiObject *LiveObject(HGDIOBJ h)
{
    return h && liveObjects().count(h) ? static_cast<GdiObject *>(h) : nullptr;
}

bool LiveDC(HDC h)
{
    return h && liveDCs().count(h);
}

QRgb ToRgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromRgb(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

static HDC newDC()
{
    HDC dc = new HDC__;
    liveDCs().insert(dc);
    dc->pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    dc->brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    dc->font = static_cast<HFONT>(stockObject(DEFAULT_GUI_FONT));
    return dc;
}

HDC NewWindowDC(HWND hWnd)
{
    HDC dc = newDC();
    dc->window = hWnd;
    return dc;
}

void FreeDC(HDC h)
{
    if (!LiveDC(h))
        return;
    for (GdiObject *o : {static_cast<GdiObject *>(h->bitmap), static_cast<GdiObject *>(h->pen),
                         static_cast<GdiObject *>(h->brush), static_cast<GdiObject *>(h->font)})
        if (LiveObject(o))
            --o->selections;
    liveDCs().erase(h);
    dcOwners().erase(h);
    delete h;
}

QImage &WindowSurface(HWND hWnd)
{
    static QImage none;
    WndRecord *rec = Record(hWnd);
    if (!rec) {
        none = QImage(1, 1, QImage::Format_RGB32);
        return none;
    }
    QWidget *w = rec->client ? rec->client.data() : rec->widget.data();
    QSize size = w ? w->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
    QImage &s = rec->surface;
    if (s.size() != size) {
        QImage fresh(size, QImage::Format_RGB32);
        fresh.fill(0xFF000000 | ToRgb(sysColor(COLOR_BTNFACE)));
        if (!s.isNull()) {
            QPainter p(&fresh);
            p.drawImage(0, 0, s);
        }
        s = fresh;
    }
    return s;
}

} // namespace afx

using namespace afx;

// ---- objects --------------------------------------------------------------------------------

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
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
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS || !Attach(::CreateSolidBrush(crColor)))
        return FALSE;
    static_cast<HBRUSH>(m_hObject)->hatch = nIndex;
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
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
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    QFont font = QApplication::font();
    if (f->log.lfFaceName[0])
        font.setFamily(ToQString(f->log.lfFaceName));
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

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    auto it = bitmapResources().find(nIDResource);
    if (it == bitmapResources().end() || m_hObject)
        return FALSE;
    return Attach(drawBitmapResource(it->second));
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
    if (!GetBitmap(&bm))
        return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

CBitmap *CBitmap::FromHandle(HBITMAP hBitmap)
{
    return wrapperFor<CBitmap>(hBitmap);
}

// ---- device contexts ------------------------------------------------------------------------

CDC::~CDC()
{
    if (m_bOwnsDC)
        DeleteDC();
    else if (m_hDC)
        Detach();
}

CDC *CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    auto it = dcOwners().find(hDC);
    if (it != dcOwners().end())
        return it->second;
    static std::unordered_map<HDC, CDC *> temporary;
    CDC *&w = temporary[hDC];
    if (!w)
        w = new CDC;
    w->m_hDC = w->m_hAttribDC = hDC;
    return w;
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    dcOwners()[hDC] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    auto it = dcOwners().find(h);
    if (it != dcOwners().end() && it->second == this)
        dcOwners().erase(it);
    m_hDC = m_hAttribDC = nullptr;
    m_bOwnsDC = false;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC *pDC)
{
    HDC h = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    if (!h || !Attach(h)) {
        ::DeleteDC(h);
        return FALSE;
    }
    m_bOwnsDC = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    HDC h = m_hDC;
    Detach();
    FreeDC(h);
    return TRUE;
}

CBitmap *CDC::SelectObject(CBitmap *pBitmap)
{
    if (!pBitmap)
        return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(pBitmap->m_hObject)));
}

CPen *CDC::SelectObject(CPen *pPen)
{
    if (!pPen)
        return nullptr;
    return CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->m_hObject)));
}

CBrush *CDC::SelectObject(CBrush *pBrush)
{
    if (!pBrush)
        return nullptr;
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->m_hObject)));
}

CFont *CDC::SelectObject(CFont *pFont)
{
    if (!pFont)
        return nullptr;
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    return ::SelectObject(m_hDC, hObject);
}

CGdiObject *CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ h = stockObject(nIndex);
    GdiObject *o = LiveObject(h);
    if (!o)
        return nullptr;
    HGDIOBJ old = SelectObject(h);
    switch (o->kind) {
    case GdiKind::Pen:
        return CPen::FromHandle(static_cast<HPEN>(old));
    case GdiKind::Brush:
        return CBrush::FromHandle(static_cast<HBRUSH>(old));
    case GdiKind::Font:
        return CFont::FromHandle(static_cast<HFONT>(old));
    default:
        return nullptr;
    }
}

CBitmap *CDC::GetCurrentBitmap() const
{
    return LiveDC(m_hDC) ? CBitmap::FromHandle(m_hDC->bitmap) : nullptr;
}

CFont *CDC::GetCurrentFont() const
{
    return LiveDC(m_hDC) ? CFont::FromHandle(m_hDC->font) : nullptr;
}

COLORREF CDC::SetTextColor(COLORREF c)
{
    return ::SetTextColor(m_hDC, c);
}
COLORREF CDC::GetTextColor() const
{
    return LiveDC(m_hDC) ? m_hDC->text : 0;
}
COLORREF CDC::SetBkColor(COLORREF c)
{
    return ::SetBkColor(m_hDC, c);
}
COLORREF CDC::GetBkColor() const
{
    return LiveDC(m_hDC) ? m_hDC->bk : 0;
}

int CDC::SetBkMode(int nBkMode)
{
    if (!LiveDC(m_hDC))
        return 0;
    return std::exchange(m_hDC->bkMode, nBkMode);
}

int CDC::GetBkMode() const
{
    return LiveDC(m_hDC) ? m_hDC->bkMode : 0;
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    if (!LiveDC(m_hDC))
        return 0;
    return std::exchange(m_hDC->stretchMode, nStretchMode);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    if (!LiveDC(m_hDC))
        return 0;
    QWidget *window = m_hDC->window ? Widget(m_hDC->window) : nullptr;
    switch (nIndex) {
    case BITSPIXEL:
        return isMono(m_hDC) ? 1 : 32;
    case PLANES:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
        return window ? window->logicalDpiX() : m_hDC->dpiX;
    case LOGPIXELSY:
        return window ? window->logicalDpiY() : m_hDC->dpiY;
    case HORZRES:
        return window ? window->width() : m_hDC->cx;
    case VERTRES:
        return window ? window->height() : m_hDC->cy;
    default:
        return 0;
    }
}

BOOL CDC::IsPrinting() const
{
    return LiveDC(m_hDC) && m_hDC->printing;
}

HDC CDC::AfxCreateContext(int dpiX, int dpiY, int cx, int cy, bool printing)
{
    HDC dc = newDC();
    dc->dpiX = dpiX;
    dc->dpiY = dpiY;
    dc->cx = cx;
    dc->cy = cy;
    dc->printing = printing;
    return dc;
}

void CDC::AfxDeleteContext(HDC hDC)
{
    FreeDC(hDC);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    if (!LiveDC(m_hDC))
        return CPoint();
    return CPoint(std::exchange(m_hDC->windowOrg, POINT{x, y}));
}

CPoint CDC::GetWindowOrg() const
{
    return LiveDC(m_hDC) ? CPoint(m_hDC->windowOrg) : CPoint();
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    if (!LiveDC(m_hDC))
        return CPoint();
    return CPoint(std::exchange(m_hDC->viewportOrg, POINT{x, y}));
}

CPoint CDC::GetViewportOrg() const
{
    return LiveDC(m_hDC) ? CPoint(m_hDC->viewportOrg) : CPoint();
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    if (!LiveDC(m_hDC))
        return 0;
    QRect r = deviceRect(m_hDC, x1, y1, x2, y2);
    RECT d{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    if (m_hDC->clipped) {
        CRect merged;
        merged.IntersectRect(&m_hDC->clip, &d);
        d = merged;
    }
    m_hDC->clip = d;
    m_hDC->clipped = true;
    return CRect(d).IsRectEmpty() ? 1 : 2; // NULLREGION : SIMPLEREGION
}

int CDC::IntersectClipRect(LPCRECT r)
{
    return IntersectClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::SelectClipRgn(void *pRgn)
{
    if (!LiveDC(m_hDC) || pRgn)
        return 0;
    m_hDC->clipped = false;
    return 2;
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    if (!lpRect || !LiveDC(m_hDC))
        return 0;
    QImage *img = targetOf(m_hDC);
    QRect box;
    if (img)
        box = clipOf(m_hDC, *img);
    else if (m_hDC->cx > 0 && m_hDC->cy > 0)
        box = QRect(0, 0, m_hDC->cx, m_hDC->cy);
    else
        return 0;
    const int dx = m_hDC->windowOrg.x - m_hDC->viewportOrg.x;
    const int dy = m_hDC->windowOrg.y - m_hDC->viewportOrg.y;
    *lpRect = RECT{box.left() + dx, box.top() + dy, box.left() + box.width() + dx,
                   box.top() + box.height() + dy};
    return box.isEmpty() ? 1 : 2;
}

void CDC::FillRect(LPCRECT r, CBrush *pBrush)
{
    ::FillRect(m_hDC, r, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF clr)
{
    FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    SetBkColor(clr);
    QImage *img = targetOf(m_hDC);
    if (!img)
        return;
    fillDevice(m_hDC, *img, deviceRect(m_hDC, x, y, x + cx, y + cy), surfaceColor(m_hDC, clr));
}

void CDC::FrameRect(LPCRECT r, CBrush *pBrush)
{
    auto *b = pBrush ? static_cast<HBRUSH>(LiveObject(pBrush->m_hObject)) : nullptr;
    QImage *img = targetOf(m_hDC);
    if (!b || b->hollow || !img)
        return;
    QRgb c = surfaceColor(m_hDC, b->color);
    CRect rc(r);
    fillDevice(m_hDC, *img, deviceRect(m_hDC, rc.left, rc.top, rc.right, rc.top + 1), c);
    fillDevice(m_hDC, *img, deviceRect(m_hDC, rc.left, rc.bottom - 1, rc.right, rc.bottom), c);
    fillDevice(m_hDC, *img, deviceRect(m_hDC, rc.left, rc.top, rc.left + 1, rc.bottom), c);
    fillDevice(m_hDC, *img, deviceRect(m_hDC, rc.right - 1, rc.top, rc.right, rc.bottom), c);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br)
{
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    FillSolidRect(x + cx - 1, y, 1, cy, br);
    FillSolidRect(x, y + cy - 1, cx, 1, br);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    if (!LiveDC(m_hDC) || !lpRect)
        return FALSE;
    const COLORREF saved = GetBkColor();
    CRect r(lpRect);
    auto side = [&](CRect rc, COLORREF tl, COLORREF br) {
        if (nFlags & BF_TOP)
            FillSolidRect(rc.left, rc.top, rc.Width() - 1, 1, tl);
        if (nFlags & BF_LEFT)
            FillSolidRect(rc.left, rc.top, 1, rc.Height() - 1, tl);
        if (nFlags & BF_RIGHT)
            FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), br);
        if (nFlags & BF_BOTTOM)
            FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, br);
    };
    int width = 0;
    if (nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (nEdge & BDR_RAISEDOUTER)
            side(r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else
            side(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        ++width;
    }
    if (nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        CRect inner = r;
        inner.DeflateRect(width, width);
        if (nEdge & BDR_RAISEDINNER)
            side(inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        else
            side(inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        ++width;
    }
    SetBkColor(saved);
    if (nFlags & BF_ADJUST) {
        if (nFlags & BF_LEFT)
            lpRect->left += width;
        if (nFlags & BF_TOP)
            lpRect->top += width;
        if (nFlags & BF_RIGHT)
            lpRect->right -= width;
        if (nFlags & BF_BOTTOM)
            lpRect->bottom -= width;
    }
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT r)
{
    QImage *img = targetOf(m_hDC);
    if (!img)
        return;
    QRect d = deviceRect(m_hDC, r->left, r->top, r->right, r->bottom).normalized();
    QRect clip = clipOf(m_hDC, *img);
    auto flip = [&](int x, int y) {
        if (((x + y) & 1) == 0 && clip.contains(x, y))
            pixelAt(*img, x, y) ^= 0xFFFFFF;
    };
    for (int x = d.left(); x <= d.right(); ++x) {
        flip(x, d.top());
        if (d.bottom() != d.top())
            flip(x, d.bottom());
    }
    for (int y = d.top() + 1; y < d.bottom(); ++y) {
        flip(d.left(), y);
        if (d.right() != d.left())
            flip(d.right(), y);
    }
}

CPoint CDC::MoveTo(int x, int y)
{
    if (!LiveDC(m_hDC))
        return CPoint();
    return CPoint(std::exchange(m_hDC->current, POINT{x, y}));
}

BOOL CDC::LineTo(int x, int y)
{
    if (!LiveDC(m_hDC))
        return FALSE;
    POINT from = m_hDC->current;
    m_hDC->current = POINT{x, y};
    HPEN pen = m_hDC->pen;
    QImage *img = targetOf(m_hDC);
    if (!img || !pen || pen->style == PS_NULL)
        return TRUE;
    const QRgb c = 0xFF000000 | surfaceColor(m_hDC, pen->color);
    if (pen->width > 1) {
        paintOn(m_hDC, [&](QPainter &p) {
            p.setPen(QPen(QColor::fromRgb(c), pen->width));
            p.drawLine(from.x, from.y, x, y);
        });
        return TRUE;
    }
    // Bresenham without the last point, as the original draws.
    QPoint a = toDevice(m_hDC, from.x, from.y), b = toDevice(m_hDC, x, y);
    QRect clip = clipOf(m_hDC, *img);
    int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
    int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy, px = a.x(), py = a.y();
    while (px != b.x() || py != b.y()) {
        if (clip.contains(px, py))
            pixelAt(*img, px, py) = c;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!LiveDC(m_hDC))
        return FALSE;
    QImage *img = targetOf(m_hDC);
    if (!img)
        return TRUE;
    if (m_hDC->brush && !m_hDC->brush->hollow && m_hDC->brush->hatch >= 0) {
        const int hatch = m_hDC->brush->hatch;
        const QRgb line = 0xFF000000 | surfaceColor(m_hDC, m_hDC->brush->color);
        const QRgb back = 0xFF000000 | surfaceColor(m_hDC, m_hDC->bk);
        const QRect r =
            deviceRect(m_hDC, x1, y1, x2, y2).normalized().intersected(clipOf(m_hDC, *img));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const bool across = y % 8 == 0, down = x % 8 == 0;
                const bool fall = (x - y) % 8 == 0, rise = (x + y) % 8 == 0;
                const bool on = hatch == HS_HORIZONTAL  ? across
                                : hatch == HS_VERTICAL  ? down
                                : hatch == HS_FDIAGONAL ? fall
                                : hatch == HS_BDIAGONAL ? rise
                                : hatch == HS_CROSS     ? across || down
                                                        : fall || rise;
                if (on)
                    pixelAt(*img, x, y) = line;
                else if (m_hDC->bkMode == OPAQUE)
                    pixelAt(*img, x, y) = back;
            }
    } else if (m_hDC->brush && !m_hDC->brush->hollow) {
        fillDevice(m_hDC, *img, deviceRect(m_hDC, x1, y1, x2, y2),
                   surfaceColor(m_hDC, m_hDC->brush->color));
    }
    if (m_hDC->pen && m_hDC->pen->style != PS_NULL) {
        CBrush frame(m_hDC->pen->color);
        CRect r(x1, y1, x2, y2);
        const COLORREF saved = GetBkColor();
        FrameRect(r, &frame);
        SetBkColor(saved);
    }
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT r)
{
    return Rectangle(r->left, r->top, r->right, r->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!LiveDC(m_hDC))
        return FALSE;
    HDC dc = m_hDC;
    paintOn(dc, [&](QPainter &p) {
        if (dc->pen && dc->pen->style != PS_NULL)
            p.setPen(QPen(QColor::fromRgb(surfaceColor(dc, dc->pen->color)), dc->pen->width));
        else
            p.setPen(Qt::NoPen);
        if (dc->brush && !dc->brush->hollow)
            p.setBrush(QColor::fromRgb(surfaceColor(dc, dc->brush->color)));
        p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    });
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT r)
{
    return Ellipse(r->left, r->top, r->right, r->bottom);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    QImage *img = targetOf(m_hDC);
    if (!img)
        return CLR_INVALID;
    QPoint p = toDevice(m_hDC, x, y);
    if (!img->rect().contains(p))
        return 0xFFFFFFFF;
    return FromRgb(img->pixel(p));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    QImage *img = targetOf(m_hDC);
    if (!img)
        return 0xFFFFFFFF;
    QPoint p = toDevice(m_hDC, x, y);
    if (!clipOf(m_hDC, *img).contains(p))
        return 0xFFFFFFFF;
    QRgb c = surfaceColor(m_hDC, crColor);
    pixelAt(*img, p.x(), p.y()) = 0xFF000000 | c;
    return FromRgb(c);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!LiveDC(m_hDC) || !lpRect || !lpszString)
        return 0;
    QString text = ToQString(
        nCount < 0
            ? CString(lpszString)
            : CString(lpszString, int(std::min<size_t>(size_t(nCount), std::strlen(lpszString)))));
    if (!(nFormat & DT_NOPREFIX))
        text = withoutPrefixes(text);
    int flags = 0;
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (nFormat & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (nFormat & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (nFormat & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (nFormat & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (nFormat & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    const QFont font = fontOf(m_hDC);
    QFontMetrics fm(font);
    QRect box(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
              lpRect->bottom - lpRect->top);
    QRect bound = fm.boundingRect(box, flags, text);
    if (text.isEmpty())
        bound = QRect(box.topLeft(), QSize(0, fm.height()));
    if (nFormat & DT_CALCRECT) {
        lpRect->right = lpRect->left + bound.width();
        lpRect->bottom = lpRect->top + bound.height();
        return bound.height();
    }
    HDC dc = m_hDC;
    paintOn(dc, [&](QPainter &p) {
        if (dc->bkMode == OPAQUE)
            p.fillRect(bound.intersected(box), QColor::fromRgb(surfaceColor(dc, dc->bk)));
        if (!(nFormat & DT_NOCLIP))
            p.setClipRect(box, Qt::IntersectClip);
        p.setFont(font);
        p.setPen(QColor::fromRgb(surfaceColor(dc, dc->text)));
        p.drawText(box, flags, text);
    });
    return bound.height();
}

int CDC::DrawText(const CString &str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!LiveDC(m_hDC) || !lpszString)
        return FALSE;
    QString text = ToQString(CString(lpszString, std::max(0, nCount)));
    const QFont font = fontOf(m_hDC);
    QFontMetrics fm(font);
    QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    HDC dc = m_hDC;
    paintOn(dc, [&](QPainter &p) {
        if (dc->bkMode == OPAQUE)
            p.fillRect(box, QColor::fromRgb(surfaceColor(dc, dc->bk)));
        p.setFont(font);
        p.setPen(QColor::fromRgb(surfaceColor(dc, dc->text)));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    });
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString &str)
{
    return TextOut(x, y, str.GetString(), str.GetLength());
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (!LiveDC(m_hDC) || !lpszString)
        return CSize();
    QFontMetrics fm(fontOf(m_hDC));
    return CSize(fm.horizontalAdvance(ToQString(CString(lpszString, std::max(0, nCount)))),
                 fm.height());
}

CSize CDC::GetTextExtent(const CString &str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

// The one block transfer behind BitBlt, StretchBlt and PatBlt.
static BOOL transfer(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                     DWORD rop)
{
    if (!LiveDC(dst))
        return FALSE;
    const unsigned code = (rop >> 16) & 0xFF;
    const bool usesS = ((code >> 2) & 0x33) != (code & 0x33);
    QImage *D = targetOf(dst);
    if (usesS && !LiveDC(src))
        return FALSE;
    QImage *S = usesS ? targetOf(src) : nullptr;
    if (!D)
        return TRUE; // the screen: nothing to draw on
    if (usesS && !S)
        return FALSE;
    if (w <= 0 || h <= 0 || (usesS && (ws <= 0 || hs <= 0)))
        return w == 0 || h == 0;
    const bool dMono = isMono(dst), sMono = usesS && isMono(src);
    QImage sourceCopy;
    if (S == D) {
        sourceCopy = S->copy();
        S = &sourceCopy;
    }
    QRgb P = 0;
    if (dst->brush && !dst->brush->hollow)
        P = surfaceColor(dst, dst->brush->color);
    const QRgb dText = surfaceColor(dst, dst->text), dBk = surfaceColor(dst, dst->bk);
    const QRgb sBk = usesS ? (ToRgb(src->bk) & 0xFFFFFF) : 0;
    const QPoint d0 = toDevice(dst, x, y);
    const QPoint s0 = usesS ? toDevice(src, xs, ys) : QPoint();
    const QRect clip = clipOf(dst, *D);
    for (int j = 0; j < h; ++j) {
        const int py = d0.y() + j;
        if (py < clip.top() || py > clip.bottom())
            continue;
        for (int i = 0; i < w; ++i) {
            const int px = d0.x() + i;
            if (px < clip.left() || px > clip.right())
                continue;
            QRgb s = 0;
            if (usesS) {
                const int sx = s0.x() + (w == ws ? i : int(qint64(i) * ws / w));
                const int sy = s0.y() + (h == hs ? j : int(qint64(j) * hs / h));
                if (sx < 0 || sy < 0 || sx >= S->width() || sy >= S->height())
                    continue;
                s = reinterpret_cast<const QRgb *>(S->constScanLine(sy))[sx] & 0xFFFFFF;
                if (sMono && !dMono)
                    s = s ? dBk : dText;
                else if (!sMono && dMono)
                    s = s == sBk ? 0xFFFFFF : 0;
            }
            QRgb &d = pixelAt(*D, px, py);
            d = 0xFF000000 | rop3(code, P, s, d & 0xFFFFFF);
        }
    }
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC *pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop)
{
    return transfer(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC *pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    return transfer(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return transfer(m_hDC, x, y, nWidth, nHeight, nullptr, 0, 0, nWidth, nHeight, dwRop);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH)
{
    if (!hIcon || !liveIcons().count(hIcon) || !LiveDC(m_hDC))
        return FALSE;
    int w = size.cx ? size.cx : hIcon->color.width();
    int h = size.cy ? size.cy : hIcon->color.height();
    if (nFlags & DSS_DISABLED) {
        drawDisabled(m_hDC, iconComposite(hIcon, w, h, 0xFFFFFF), pt.x, pt.y);
        return TRUE;
    }
    return DrawIconEx(m_hDC, pt.x, pt.y, hIcon, w, h, 0, nullptr, DI_NORMAL);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH)
{
    auto *bm = static_cast<HBITMAP>(LiveObject(hBitmap));
    if (!bm || bm->kind != GdiKind::Bitmap || !LiveDC(m_hDC))
        return FALSE;
    int w = size.cx ? size.cx : bm->image.width();
    int h = size.cy ? size.cy : bm->image.height();
    if (nFlags & DSS_DISABLED) {
        drawDisabled(m_hDC, bm->image.copy(0, 0, w, h), pt.x, pt.y);
        return TRUE;
    }
    CDC mem;
    mem.CreateCompatibleDC(this);
    HGDIOBJ old = mem.SelectObject(hBitmap);
    BOOL ok = BitBlt(pt.x, pt.y, w, h, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    return ok;
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap *pBitmap, UINT nFlags, HBRUSH hBrush)
{
    return pBitmap ? DrawState(pt, size, static_cast<HBITMAP>(pBitmap->m_hObject), nFlags, hBrush)
                   : FALSE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    return DrawIconEx(m_hDC, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

CPaintDC::CPaintDC(CWnd *pWnd)
{
    m_hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    Attach(NewWindowDC(m_hWnd));
    m_bOwnsDC = true;
    m_ps.hdc = m_hDC;
    m_ps.fErase = TRUE;
    if (pWnd)
        pWnd->GetClientRect(&m_ps.rcPaint);
}

CPaintDC::~CPaintDC()
{
    DeleteDC();
    if (!InPaint(m_hWnd))
        if (QWidget *w = ClientWidget(m_hWnd))
            w->update();
}

CClientDC::CClientDC(CWnd *pWnd)
{
    m_hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    Attach(NewWindowDC(m_hWnd));
    m_bOwnsDC = true;
}

CClientDC::~CClientDC()
{
    DeleteDC();
    if (!InPaint(m_hWnd))
        if (QWidget *w = ClientWidget(m_hWnd))
            w->update();
}

// ---- free functions -----------------------------------------------------------------------

COLORREF GetSysColor(int nIndex)
{
    return sysColor(nIndex);
}

HBRUSH GetSysColorBrush(int nIndex)
{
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
        if (!lpObject)
            return sizeof(BITMAP);
        if (nCount < int(sizeof(BITMAP)))
            return 0;
        auto *bm = static_cast<HBITMAP>(o);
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
    return 0;
}

HDC GetDC(HWND hWnd)
{
    return NewWindowDC(hWnd);
}

int ReleaseDC(HWND, HDC hDC)
{
    if (!LiveDC(hDC))
        return 0;
    FreeDC(hDC);
    return 1;
}

HDC CreateCompatibleDC(HDC)
{
    HDC dc = newDC();
    dc->memory = true;
    dc->bitmap = stockMonoBitmap();
    ++dc->bitmap->selections;
    return dc;
}

BOOL DeleteDC(HDC hDC)
{
    if (!LiveDC(hDC))
        return FALSE;
    FreeDC(hDC);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ hObject)
{
    GdiObject *o = LiveObject(hObject);
    if (!LiveDC(dc) || !o)
        return nullptr;
    GdiObject *old = nullptr;
    switch (o->kind) {
    case GdiKind::Bitmap:
        if (!dc->memory)
            return nullptr;
        if (o->selections > 0 && !o->stock && o != dc->bitmap)
            return nullptr; // a bitmap is selected into one context at a time
        old = dc->bitmap;
        dc->bitmap = static_cast<HBITMAP>(o);
        break;
    case GdiKind::Pen:
        old = dc->pen;
        dc->pen = static_cast<HPEN>(o);
        break;
    case GdiKind::Brush:
        old = dc->brush;
        dc->brush = static_cast<HBRUSH>(o);
        break;
    case GdiKind::Font:
        old = dc->font;
        dc->font = static_cast<HFONT>(o);
        break;
    }
    ++o->selections;
    if (LiveObject(old))
        --old->selections;
    return old;
}

COLORREF SetBkColor(HDC dc, COLORREF c)
{
    if (!LiveDC(dc))
        return 0xFFFFFFFF;
    return std::exchange(dc->bk, c & 0xFFFFFF);
}

COLORREF SetTextColor(HDC dc, COLORREF c)
{
    if (!LiveDC(dc))
        return 0xFFFFFFFF;
    return std::exchange(dc->text, c & 0xFFFFFF);
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    return transfer(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

int FillRect(HDC dc, const RECT *r, HBRUSH hbr)
{
    auto *b = static_cast<HBRUSH>(LiveObject(hbr));
    if (!LiveDC(dc) || !r || !b || b->kind != GdiKind::Brush)
        return 0;
    QImage *img = targetOf(dc);
    if (img && !b->hollow)
        fillDevice(dc, *img, deviceRect(dc, r->left, r->top, r->right, r->bottom),
                   surfaceColor(dc, b->color));
    return 1;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void *lpBits)
{
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    auto *bm = newObject<HBITMAP__>();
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
        auto *pixels = static_cast<const quint32 *>(lpBits);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                pixelAt(bm->image, x, y) = 0xFF000000 | (pixels[y * nWidth + x] & 0xFFFFFF);
    }
    return bm;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    const bool mono = LiveDC(hdc) && isMono(hdc);
    return CreateBitmap(cx, cy, 1, mono ? 1 : 32, nullptr);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto *b = newObject<HBRUSH__>();
    b->color = color & 0xFFFFFF;
    return b;
}

// ---- icons and cursors ----------------------------------------------------------------------

namespace afx {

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

HICON CopyIcon(HICON hIcon)
{
    if (!hIcon || !liveIcons().count(hIcon))
        return nullptr;
    auto *copy = new HICON__(*hIcon);
    copy->system = false;
    liveIcons().insert(copy);
    return copy;
}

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
    iconResources()[icon.nID] = IconResource{32, 32, {}, 0, icon.lpszThemeName, icon.xpm};
}

HINSTANCE AfxGetResourceHandle()
{
    static int program;
    return &program;
}

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName)
{
    return static_cast<HICON>(LoadImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, 0));
}

HANDLE LoadImage(HINSTANCE hInst, LPCTSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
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
        HICON made = MakeSharedIcon(icon.pixmap(cx ? cx : res.cx, cy ? cy : res.cy).toImage());
        made->system = false; // the caller's own copy
        return made;
    }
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
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}
