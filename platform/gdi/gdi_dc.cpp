// Device contexts: memory, window and paint contexts, the objects selected into them, their
// state, coordinates and clip, and the surface their drawing lands on.

#include <unordered_map>
#include <unordered_set>

#include <QPainter>

#include "platform/gdi/gdi_internal.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

// Registry of every context handle made by newDC and not yet freed; LiveDC checks it so that a
// freed or unknown handle is refused before any of its fields is read.
std::unordered_set<const void *> &liveDCs()
{
    static std::unordered_set<const void *> set;
    return set;
}

// Maps a handle to the CDC wrapper that attached it, so FromHandle can return that wrapper instead
// of a temporary one.
std::unordered_map<HDC, CDC *> &dcOwners()
{
    static std::unordered_map<HDC, CDC *> map;
    return map;
}

// Each new context starts with the stock black pen, white brush and default GUI font selected.
static HDC newDC()
{
    HDC dc = new HDC__;
    liveDCs().insert(dc);
    dc->pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    dc->brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    dc->font = static_cast<HFONT>(stockObject(DEFAULT_GUI_FONT));
    return dc;
}

} // namespace
// A memory context draws into the image of its selected bitmap, and a window context into the
// window's cached surface while the window's record exists. Any other context, such as one from
// AfxCreateContext, has no surface and answers null.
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

// Only a memory context holding a monochrome bitmap counts; window contexts and a null handle
// answer false.
bool isMono(HDC dc)
{
    return dc && dc->memory && dc->bitmap && dc->bitmap->mono;
}

// The mean of 128 or more is tested as a sum of 384 or more: 128,128,128 sums to 384 and gives
// white, while 128,128,127 sums to 383 and gives black.
QRgb monoOf(QRgb c)
{
    int sum = qRed(c) + qGreen(c) + qBlue(c);
    return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

// A colour as it lands on the context's surface.
QRgb surfaceColor(HDC dc, COLORREF c)
{
    // Masked to 24 bits so no alpha comes through; writers such as fillDevice add the opaque alpha
    // themselves.
    QRgb rgb = ToRgb(c) & 0xFFFFFF;
    return isMono(dc) ? monoOf(rgb) : rgb;
}

// Logical to device: subtract the window origin, then add the viewport origin. With window origin
// (10,0) and viewport origin (0,5), logical (15,3) becomes (5,8).
QPoint toDevice(HDC dc, int x, int y)
{
    return QPoint(x - dc->windowOrg.x + dc->viewportOrg.x, y - dc->windowOrg.y + dc->viewportOrg.y);
}

// Right and bottom are exclusive: logical 0,0,4,4 gives a 4 x 4 QRect whose right() is 3. Reversed
// corners give a negative size, which fillDevice normalizes.
QRect deviceRect(HDC dc, int l, int t, int r, int b)
{
    QPoint tl = toDevice(dc, l, t), br = toDevice(dc, r, b);
    return QRect(tl, QSize(br.x() - tl.x(), br.y() - tl.y()));
}

// The clip is kept in device coordinates (IntersectClipRect converts it when set), so it is
// intersected with the image bounds directly; with no clip the whole image is drawable.
QRect clipOf(HDC dc, const QImage &img)
{
    QRect c = img.rect();
    if (dc->clipped)
        c = c.intersected(
            QRect(QPoint(dc->clip.left, dc->clip.top),
                  QSize(dc->clip.right - dc->clip.left, dc->clip.bottom - dc->clip.top)));
    return c;
}

// Normalizing lets a rectangle given right to left still fill. The loops include right() and
// bottom() because QRect treats those as the last pixels.
void fillDevice(HDC dc, QImage &img, QRect r, QRgb color)
{
    r = r.normalized().intersected(clipOf(dc, img));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            pixelAt(img, x, y) = 0xFF000000 | color;
}

// A context without a font falls back to the stock default GUI font.
QFont fontOf(HDC dc)
{
    HFONT f = dc->font ? dc->font : static_cast<HFONT>(stockObject(DEFAULT_GUI_FONT));
    return f->font;
}

bool LiveDC(HDC h)
{
    return h && liveDCs().count(h);
}

// Not a memory context, so SelectObject refuses bitmaps on it and its drawing goes to
// WindowSurface.
HDC NewWindowDC(HWND hWnd)
{
    HDC dc = newDC();
    dc->window = hWnd;
    return dc;
}

// Releases the selection counts of the live objects the context holds, so they can be deleted
// afterwards. The handle leaves both registries before it is deleted, so stale copies fail LiveDC.
// Unknown handles are ignored.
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

// The window's backing image matches the client widget (or the widget) and is at least 1 x 1. On a
// resize, a new image filled with the button face colour gets the old pixels at its top-left:
// growing keeps what was drawn, shrinking crops it. An unknown window gets a shared 1 x 1 image
// that is rebuilt on every call.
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

// An owned handle is freed; a borrowed one is only detached, so the context outlives the wrapper.
CDC::~CDC()
{
    if (m_bOwnsDC)
        DeleteDC();
    else if (m_hDC)
        Detach();
}

// An attached wrapper wins. Otherwise one temporary wrapper per handle is kept in a static map and
// reused. It is not entered in dcOwners and does not own the handle.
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

// Refuses a null handle and a wrapper that already holds one; a later Attach of the same handle
// replaces the owner entry.
BOOL CDC::Attach(HDC hDC)
{
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    dcOwners()[hDC] = this;
    return TRUE;
}

// The owner entry is erased only when it points at this wrapper, so another wrapper attached later
// to the same handle stays registered. Clearing m_bOwnsDC keeps the destructor from freeing the
// handle.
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

// If Attach fails because this wrapper already holds a handle, the new context is deleted again
// rather than left unreachable.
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

// Detaching first leaves the owner map clean before FreeDC deletes the handle.
BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    HDC h = m_hDC;
    Detach();
    FreeDC(h);
    return TRUE;
}

// A null object answers null without touching the context; otherwise the previous bitmap is
// wrapped through FromHandle.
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

// For a stock object that is not a pen, brush or font the selection is still attempted, but null
// is returned.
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

// Answers the previous mode; the new value is stored unchecked.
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

// Window contexts answer DPI and size from their widget; other contexts answer the values
// AfxCreateContext stored. BITSPIXEL is 1 only for a monochrome memory context.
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

// Neither memory nor window, so it has no surface: GetClipBox answers the cx by cy page.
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

// Changes where later drawing lands, but not the clip, which was stored in device coordinates.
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

// Converted to device coordinates now, so later origin changes do not move the clip. An existing
// clip (0,0,10,10) with (5,5,20,20) becomes (5,5,10,10) and answers 2.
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

// Only lifting the clip is supported; a non-null region answers 0 and changes nothing.
int CDC::SelectClipRgn(void *pRgn)
{
    if (!LiveDC(m_hDC) || pRgn)
        return 0;
    m_hDC->clipped = false;
    return 2;
}

// The device box is turned back into logical coordinates by adding window origin minus viewport
// origin, the inverse of toDevice. A 100 x 50 surface with window origin (10,0) gives
// (10,0,110,50).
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

// Attaches and owns a fresh window context; rcPaint is the whole client rectangle and fErase is
// always TRUE.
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

// Outside the window's paint handler, asking the client widget to update makes the drawn surface
// appear.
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

// A fresh context on every call; ReleaseDC frees it and ignores the window argument.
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

// The argument is ignored; the stock monochrome bitmap starts selected and counted.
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

// The new object is counted before the old one is released, so reselecting the same object leaves
// its count unchanged. Answers the previous handle, or null when the context or object is unknown
// or the bitmap is refused.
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

// Stores 24 bits and answers the previous colour, or 0xFFFFFFFF for an unknown context.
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
