// Bitmaps and raster operations: block transfers and drawn states of bitmaps and icons.

#include "platform/gdi/gdi_internal.h"

namespace afx {
namespace {

// One ternary raster operation over 24 bits: bit i of the code is the result for the
// combination (pattern << 2 | source << 1 | destination) == i.
inline QRgb rop3(unsigned code, QRgb p, QRgb s, QRgb d)
{
    // Each set bit i of the code adds the bits where pattern, source and destination match
    // combination i. For SRCCOPY, 0xCC, bits 2, 3, 6 and 7 are set, all with the source bit on, so
    // the union is s. PATCOPY, 0xF0, gives p the same way.
    QRgb r = 0;
    for (unsigned i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    // Inverting the inputs also sets the top byte, so only the 24 colour bits are kept.
    return r & 0xFFFFFF;
}

// Renders an icon onto a solid background at w by h. Each output pixel takes the nearest icon
// pixel by integer scaling, then applies the AND mask and XOR image.
QImage iconComposite(HICON icon, int w, int h, QRgb background)
{
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Scaling a 16-wide icon to 32 maps x = 31 to sx = 31 * 16 / 32 = 15.
            int sx = x * icon->color.width() / w, sy = y * icon->color.height() / h;
            QRgb m = icon->mask.pixel(sx, sy) & 0xFFFFFF;
            QRgb c = icon->color.pixel(sx, sy) & 0xFFFFFF;
            // Where the mask is white, the background passes and the colour is XORed onto it;
            // where the mask is black, only the colour remains.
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
        // The shadow pass comes second, so it overwrites the highlight wherever the two overlap.
        // Highlight stays visible only where the shifted shape sticks out.
        int off = pass == 0 ? 1 : 0;
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i) {
                // The skip test reads the source image, so white areas, including an icon's
                // transparent parts composited on white, leave the target as is.
                if ((image.pixel(i, j) & 0xFFFFFF) == 0xFFFFFF)
                    continue;
                QPoint p = origin + QPoint(i + off, j + off);
                if (clip.contains(p))
                    pixelAt(*img, p.x(), p.y()) = 0xFF000000 | colors[pass];
            }
    }
}

} // namespace
} // namespace afx

using namespace afx;

// The one block transfer behind BitBlt, StretchBlt and PatBlt.
static BOOL transfer(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                     DWORD rop)
{
    if (!LiveDC(dst))
        return FALSE;
    // Bits 16 to 23 of the raster operation hold the 8-bit code that rop3 evaluates.
    const unsigned code = (rop >> 16) & 0xFF;
    // Compares the code's results with the source bit set (bits 2, 3, 6 and 7, shifted down)
    // against those with it clear (bits 0, 1, 4 and 5). If they match, the source never matters.
    // PATCOPY, 0xF0, gives 0x30 on both sides and needs no source; SRCCOPY, 0xCC, gives 0x33
    // against 0, so it does.
    const bool usesS = ((code >> 2) & 0x33) != (code & 0x33);
    QImage *D = targetOf(dst);
    if (usesS && !LiveDC(src))
        return FALSE;
    QImage *S = usesS ? targetOf(src) : nullptr;
    if (!D)
        return TRUE; // the screen: nothing to draw on
    if (usesS && !S)
        return FALSE;
    // Non-positive sizes draw nothing. A zero destination width or height counts as success; a
    // negative one, or a non-positive source size, counts as failure.
    if (w <= 0 || h <= 0 || (usesS && (ws <= 0 || hs <= 0)))
        return w == 0 || h == 0;
    const bool dMono = isMono(dst), sMono = usesS && isMono(src);
    QImage sourceCopy;
    // Copying a surface onto itself reads from a snapshot, so overlapping areas see the pixels as
    // they were before the copy.
    if (S == D) {
        sourceCopy = S->copy();
        S = &sourceCopy;
    }
    // The pattern is the brush's single colour; a hollow or missing brush gives black (0).
    QRgb P = 0;
    if (dst->brush && !dst->brush->hollow)
        P = surfaceColor(dst, dst->brush->color);
    const QRgb dText = surfaceColor(dst, dst->text), dBk = surfaceColor(dst, dst->bk);
    // The source background colour stays raw, not passed through surfaceColor, because it is
    // compared with the source's stored pixels.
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
                // Nearest-neighbour stretch, computed in 64 bits so i * ws cannot overflow. With w
                // = 4 and ws = 2, i = 0 to 3 maps onto source columns 0, 0, 1, 1.
                const int sx = s0.x() + (w == ws ? i : int(qint64(i) * ws / w));
                const int sy = s0.y() + (h == hs ? j : int(qint64(j) * hs / h));
                // Destination pixels whose source falls off the source image keep their value.
                if (sx < 0 || sy < 0 || sx >= S->width() || sy >= S->height())
                    continue;
                s = reinterpret_cast<const QRgb *>(S->constScanLine(sy))[sx] & 0xFFFFFF;
                // Monochrome to colour: white source pixels take the destination's background
                // colour and black ones its text colour. Colour to monochrome: pixels matching the
                // source's background colour become white and all others black.
                if (sMono && !dMono)
                    s = s ? dBk : dText;
                else if (!sMono && dMono)
                    s = s == sBk ? 0xFFFFFF : 0;
            }
            QRgb &d = pixelAt(*D, px, py);
            // Each result is stored opaque.
            d = 0xFF000000 | rop3(code, P, s, d & 0xFFFFFF);
        }
    }
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC *pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop)
{
    // A null source becomes a null HDC, which transfer looks at only when the raster operation
    // uses a source.
    return transfer(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC *pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    // The source size can differ from the destination's here, so transfer scales.
    return transfer(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    // Passes no source context, so only the pattern and the destination feed the result.
    return transfer(m_hDC, x, y, nWidth, nHeight, nullptr, 0, 0, nWidth, nHeight, dwRop);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH)
{
    if (!hIcon || !liveIcons().count(hIcon) || !LiveDC(m_hDC))
        return FALSE;
    // A zero size takes the icon's own size. The brush argument is ignored.
    int w = size.cx ? size.cx : hIcon->color.width();
    int h = size.cy ? size.cy : hIcon->color.height();
    if (nFlags & DSS_DISABLED) {
        // Compositing on white turns the icon's transparent parts white, which drawDisabled then
        // skips.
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
        // Only the top-left w by h of the bitmap is used for the disabled look.
        drawDisabled(m_hDC, bm->image.copy(0, 0, w, h), pt.x, pt.y);
        return TRUE;
    }
    // The normal look selects the bitmap into a memory context and copies it with SRCCOPY, so
    // mono-to-colour conversion uses this context's text and background colours. The old selection
    // is put back before mem goes away.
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

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    // The free form copies at the same size, like CDC::BitBlt, with handles in place of CDC
    // pointers.
    return transfer(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}
