// Drawing primitives: fills, frames, edges, lines, shapes, pixels and text.

#include <algorithm>
#include <cstring>

#include <QFontMetrics>
#include <QPainter>

#include "platform/gdi/gdi_internal.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

// Strips mnemonic markers: an ampersand drops out and the character after it is kept as is, so
// "&File" gives "File", "A&&B" gives "A&B", and a lone trailing ampersand is removed.
QString withoutPrefixes(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Jumping to i + 1 is what lets a doubled ampersand survive as one. For "A&&B" at i = 1,
        // the loop moves to the second ampersand and appends it.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace
} // namespace afx

using namespace afx;

// A null CBrush pointer becomes a null handle, which the free FillRect below rejects without
// drawing.
void CDC::FillRect(LPCRECT r, CBrush *pBrush)
{
    ::FillRect(m_hDC, r, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF clr)
{
    // Right and bottom are exclusive, so {2, 3, 10, 8} becomes a fill 8 wide and 5 high starting
    // at (2, 3).
    FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // The background colour changes as a side effect and stays changed, even when there is no
    // image. DrawEdge saves and restores it around its calls for that reason.
    SetBkColor(clr);
    QImage *img = targetOf(m_hDC);
    if (!img)
        return;
    fillDevice(m_hDC, *img, deviceRect(m_hDC, x, y, x + cx, y + cy), surfaceColor(m_hDC, clr));
}

void CDC::FrameRect(LPCRECT r, CBrush *pBrush)
{
    // Only a brush that is still live counts. A hollow brush or a context without an image draws
    // nothing.
    auto *b = pBrush ? static_cast<HBRUSH>(LiveObject(pBrush->m_hObject)) : nullptr;
    QImage *img = targetOf(m_hDC);
    if (!b || b->hollow || !img)
        return;
    QRgb c = surfaceColor(m_hDC, b->color);
    CRect rc(r);
    // Draws four one-pixel strips inside the rectangle: top row, bottom row, left column and right
    // column, each over the full span, so the corners are painted twice in the same colour. For
    // {0, 0, 10, 5} the rows are y 0 and 4 and the columns x 0 and 9.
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
    // The top and left edges stop one pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corners. With cx = 4 the top edge covers x to x + 2, and the right column at
    // x + 3 runs the full height. The background colour is left set to br.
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
    // Draws one ring of the border on the sides picked by nFlags, with the same corner split as
    // Draw3dRect.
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
    // Counts the rings drawn, from 0 to 2. The count sets the inset of the inner ring and how far
    // BF_ADJUST moves the edges.
    int width = 0;
    if (nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        // If both the raised and sunken bits of a ring are set, the raised colours win.
        if (nEdge & BDR_RAISEDOUTER)
            side(r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else
            side(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        ++width;
    }
    if (nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        CRect inner = r;
        // The inner ring sits one pixel inside the outer one only when an outer ring was drawn;
        // otherwise it lies on the rectangle's own edge.
        inner.DeflateRect(width, width);
        if (nEdge & BDR_RAISEDINNER)
            side(inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        else
            side(inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        ++width;
    }
    // FillSolidRect overwrote the background colour, so the caller's colour is put back.
    SetBkColor(saved);
    // Only the sides that were drawn move inward. With both rings and all four sides, {0, 0, 20,
    // 10} becomes {2, 2, 18, 8}.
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
        // Only pixels with an even x + y are inverted, which gives the dotted look. XOR with white
        // flips the colour bits and leaves the top byte, so drawing the same rectangle twice
        // restores the pixels.
        if (((x + y) & 1) == 0 && clip.contains(x, y))
            pixelAt(*img, x, y) ^= 0xFFFFFF;
    };
    for (int x = d.left(); x <= d.right(); ++x) {
        flip(x, d.top());
        // Without this test, a one-row rectangle would invert the same pixels twice and cancel
        // itself out.
        if (d.bottom() != d.top())
            flip(x, d.bottom());
    }
    // The columns skip the top and bottom rows, which the loop above already inverted, so no pixel
    // is flipped twice.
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
    // Returns the previous current position. A dead context returns a default point and stores
    // nothing.
    return CPoint(std::exchange(m_hDC->current, POINT{x, y}));
}

BOOL CDC::LineTo(int x, int y)
{
    if (!LiveDC(m_hDC))
        return FALSE;
    // The current position moves to the end point before any check, so it advances even when
    // nothing is drawn for lack of an image or pen.
    POINT from = m_hDC->current;
    m_hDC->current = POINT{x, y};
    HPEN pen = m_hDC->pen;
    QImage *img = targetOf(m_hDC);
    if (!img || !pen || pen->style == PS_NULL)
        return TRUE;
    // The top byte is set so every pixel written here is opaque.
    const QRgb c = 0xFF000000 | surfaceColor(m_hDC, pen->color);
    if (pen->width > 1) {
        // Wider pens are drawn by QPainter in logical coordinates, because paintOn applies the
        // origin offset itself.
        paintOn(m_hDC, [&](QPainter &p) {
            p.setPen(QPen(QColor::fromRgb(c), pen->width));
            p.drawLine(from.x, from.y, x, y);
        });
        return TRUE;
    }
    // Bresenham without the last point, as the original draws.
    QPoint a = toDevice(m_hDC, from.x, from.y), b = toDevice(m_hDC, x, y);
    QRect clip = clipOf(m_hDC, *img);
    // Error-term Bresenham in device pixels. From (0, 0) to (3, 1): dx = 3, dy = -1 and err starts
    // at 2. The loop plots (0, 0), (1, 0) and (2, 1), then stops on reaching (3, 1) without
    // plotting it. A line to its own start plots nothing.
    int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
    int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy, px = a.x(), py = a.y();
    while (px != b.x() || py != b.y()) {
        // Clipping is per pixel, so a line partly outside the clip still draws its inside part.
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
    // A hatched brush is drawn pixel by pixel. A solid brush goes to the fill below, and a hollow
    // or missing brush leaves the interior untouched.
    if (m_hDC->brush && !m_hDC->brush->hollow && m_hDC->brush->hatch >= 0) {
        const int hatch = m_hDC->brush->hatch;
        const QRgb line = 0xFF000000 | surfaceColor(m_hDC, m_hDC->brush->color);
        const QRgb back = 0xFF000000 | surfaceColor(m_hDC, m_hDC->bk);
        const QRect r =
            deviceRect(m_hDC, x1, y1, x2, y2).normalized().intersected(clipOf(m_hDC, *img));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                // The pattern is keyed to device coordinates (every eighth row, column or
                // diagonal), so neighbouring hatched fills line up.
                const bool across = y % 8 == 0, down = x % 8 == 0;
                const bool fall = (x - y) % 8 == 0, rise = (x + y) % 8 == 0;
                // Any hatch other than the five named here falls to the last branch, both
                // diagonals.
                const bool on = hatch == HS_HORIZONTAL  ? across
                                : hatch == HS_VERTICAL  ? down
                                : hatch == HS_FDIAGONAL ? fall
                                : hatch == HS_BDIAGONAL ? rise
                                : hatch == HS_CROSS     ? across || down
                                                        : fall || rise;
                // Pixels off the hatch lines get the background colour only in OPAQUE mode;
                // otherwise they keep their value.
                if (on)
                    pixelAt(*img, x, y) = line;
                else if (m_hDC->bkMode == OPAQUE)
                    pixelAt(*img, x, y) = back;
            }
    } else if (m_hDC->brush && !m_hDC->brush->hollow) {
        fillDevice(m_hDC, *img, deviceRect(m_hDC, x1, y1, x2, y2),
                   surfaceColor(m_hDC, m_hDC->brush->color));
    }
    // The outline is one pixel wide in the pen colour, whatever the pen width. It is drawn after
    // the fill so it sits on top.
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
        // With a hollow or missing brush no brush is set, so the fresh painter's default of no
        // fill applies.
        if (dc->brush && !dc->brush->hollow)
            p.setBrush(QColor::fromRgb(surfaceColor(dc, dc->brush->color)));
        // The box is one pixel smaller each way than the corners describe: Ellipse(0, 0, 10, 10)
        // hands QPainter QRect(0, 0, 9, 9).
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
    // Tests the whole image, not the clip, so a point outside the clip still reads back. Only a
    // point off the image gives 0xFFFFFFFF.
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
    // Unlike GetPixel, this refuses writes outside the clip.
    if (!clipOf(m_hDC, *img).contains(p))
        return 0xFFFFFFFF;
    QRgb c = surfaceColor(m_hDC, crColor);
    pixelAt(*img, p.x(), p.y()) = 0xFF000000 | c;
    // Returns the colour as it landed on the surface after surfaceColor, which can differ from the
    // one asked for.
    return FromRgb(c);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!LiveDC(m_hDC) || !lpRect || !lpszString)
        return 0;
    // A negative count takes the whole null-terminated string. A non-negative count is capped at
    // the string's length, so a count of 10 on "abc" takes 3 characters.
    QString text = ToQString(
        nCount < 0
            ? CString(lpszString)
            : CString(lpszString, int(std::min<size_t>(size_t(nCount), std::strlen(lpszString)))));
    // Ampersands are treated as mnemonic markers unless DT_NOPREFIX is given.
    if (!(nFormat & DT_NOPREFIX))
        text = withoutPrefixes(text);
    int flags = 0;
    // For horizontal alignment, centre wins over right; otherwise the text is left-aligned.
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical alignment is honoured only for single-line text. Multi-line text is always set from
    // the top and wraps only with DT_WORDBREAK.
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
    // The box sets where the text is laid out; the bound is the area the text takes within it
    // under these flags.
    QRect bound = fm.boundingRect(box, flags, text);
    // Empty text still reports one line's height with zero width, so DT_CALCRECT on "" gives a
    // rectangle one line tall.
    if (text.isEmpty())
        bound = QRect(box.topLeft(), QSize(0, fm.height()));
    // Measuring only: right and bottom are moved to fit the text from the rectangle's top-left
    // corner, and nothing is drawn.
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
    // Returns the text height even when the context has no image to draw on.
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
    // A negative count gives an empty string rather than reading to the terminator, unlike
    // DrawText.
    QString text = ToQString(CString(lpszString, std::max(0, nCount)));
    const QFont font = fontOf(m_hDC);
    QFontMetrics fm(font);
    // The box is exactly one line: the text's advance by the font height. An opaque background
    // fills this same area.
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
    // The width is the advance of the first nCount characters and the height is the font's line
    // height. A negative count measures nothing.
    return CSize(fm.horizontalAdvance(ToQString(CString(lpszString, std::max(0, nCount)))),
                 fm.height());
}

CSize CDC::GetTextExtent(const CString &str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

int FillRect(HDC dc, const RECT *r, HBRUSH hbr)
{
    // Unlike CDC::FillRect, this checks that the handle is a live brush. It fails with 0 for a
    // dead context, a null rectangle or a handle of another kind.
    auto *b = static_cast<HBRUSH>(LiveObject(hbr));
    if (!LiveDC(dc) || !r || !b || b->kind != GdiKind::Brush)
        return 0;
    QImage *img = targetOf(dc);
    if (img && !b->hollow)
        fillDevice(dc, *img, deviceRect(dc, r->left, r->top, r->right, r->bottom),
                   surfaceColor(dc, b->color));
    // A hollow brush or a context without an image still counts as success.
    return 1;
}
