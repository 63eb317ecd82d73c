#pragma once
// Private to the files of the drawing layer: the bookkeeping of objects and icons, the stock
// objects, and where a device context's drawing lands.

#include <unordered_set>

#include <QImage>
#include <QPainter>

#include "platform/gdi/gdi_p.h"

namespace afx {

std::unordered_set<const void *> &liveObjects();
std::unordered_set<const void *> &liveIcons();

template <class T> T *newObject()
{
    T *o = new T;
    liveObjects().insert(static_cast<GdiObject *>(o));
    return o;
}

// The fixed system colours (0x00BBGGRR).
COLORREF sysColor(int nIndex);
HGDIOBJ stockObject(int nIndex);
HBITMAP stockMonoBitmap();

// The image a context draws on; null for none.
QImage *targetOf(HDC dc);
bool isMono(HDC dc);
QRgb monoOf(QRgb c);
// A colour as it lands on the context's surface.
QRgb surfaceColor(HDC dc, COLORREF c);
QPoint toDevice(HDC dc, int x, int y);
QRect deviceRect(HDC dc, int l, int t, int r, int b);
QRect clipOf(HDC dc, const QImage &img);
void fillDevice(HDC dc, QImage &img, QRect r, QRgb color);
QFont fontOf(HDC dc);

inline QRgb &pixelAt(QImage &img, int x, int y)
{
    return reinterpret_cast<QRgb *>(img.scanLine(y))[x];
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

} // namespace afx
