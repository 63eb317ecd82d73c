// The images of the panes' toolbars: 23 x 23 each, side by side in button order on the button
// face's light grey, which the toolbar shows transparent. The word-detail pane's: previous,
// next, online dictionary, local dictionary, save word, delete word; the cloud-disk pane's:
// back, forward, stop, refresh, home page, search.

#include <cstdlib>

#include "platform/platform.h"
#include "resources/bitmaps.h"
#include "resources/resource.h"

namespace {

constexpr int kImage = 23;
constexpr COLORREF kFace = RGB(192, 192, 192);

// An arrow pointing left (or right) in the image at x0: a 15-pixel-high head and a shaft.
void drawArrow(CDC &dc, int x0, bool bLeft, COLORREF colour)
{
    for (int row = 0; row < 15; ++row) {
        const int width = 8 - std::abs(row - 7); // 1 at the ends, 8 in the middle
        const int x = bLeft ? x0 + 4 + (8 - width) : x0 + 11;
        dc.FillSolidRect(x, 4 + row, width, 1, colour);
    }
    dc.FillSolidRect(bLeft ? x0 + 12 : x0 + 5, 9, 6, 5, colour); // the shaft
}

void drawGlobe(CDC &dc, int x0)
{
    CPen pen(PS_SOLID, 1, RGB(0, 90, 170));
    CBrush brush(RGB(120, 190, 240));
    CPen *pOldPen = dc.SelectObject(&pen);
    CBrush *pOldBrush = dc.SelectObject(&brush);
    dc.Ellipse(x0 + 3, 3, x0 + 20, 20);
    dc.MoveTo(x0 + 3, 11);
    dc.LineTo(x0 + 20, 11);
    dc.MoveTo(x0 + 11, 3);
    dc.LineTo(x0 + 11, 20);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

void drawHouse(CDC &dc, int x0)
{
    for (int row = 0; row < 8; ++row) // the roof
        dc.FillSolidRect(x0 + 11 - row, 3 + row, 2 * row + 1, 1, RGB(180, 40, 30));
    dc.FillSolidRect(x0 + 5, 11, 13, 9, RGB(230, 200, 140));
    dc.FillSolidRect(x0 + 10, 14, 3, 6, RGB(120, 70, 30)); // the door
}

void drawSign(CDC &dc, int x0, bool bPlus, COLORREF colour)
{
    dc.FillSolidRect(x0 + 4, 10, 15, 3, colour);
    if (bPlus)
        dc.FillSolidRect(x0 + 10, 4, 3, 15, colour);
}

} // namespace

void RegisterWordToolBarBitmap()
{
    AfxRegisterBitmapResource(IDR_WORD_TOOLBAR, 6 * kImage, kImage, [](CDC &dc, int cx, int cy) {
        dc.FillSolidRect(0, 0, cx, cy, kFace);
        drawArrow(dc, 0, true, RGB(30, 110, 200));
        drawArrow(dc, kImage, false, RGB(30, 110, 200));
        drawGlobe(dc, 2 * kImage);
        drawHouse(dc, 3 * kImage);
        drawSign(dc, 4 * kImage, true, RGB(20, 150, 40));
        drawSign(dc, 5 * kImage, false, RGB(200, 30, 30));
    });
}

void RegisterPanToolBarBitmap()
{
    AfxRegisterBitmapResource(IDR_PAN_TOOLBAR, 6 * kImage, kImage, [](CDC &dc, int cx, int cy) {
        dc.FillSolidRect(0, 0, cx, cy, kFace);
        drawArrow(dc, 0, true, RGB(30, 110, 200));
        drawArrow(dc, kImage, false, RGB(30, 110, 200));
        drawSign(dc, 2 * kImage, false, RGB(200, 30, 30));
        drawGlobe(dc, 3 * kImage);
        drawHouse(dc, 4 * kImage);
        drawSign(dc, 5 * kImage, true, RGB(20, 150, 40));
    });
}
