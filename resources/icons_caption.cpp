// The caption bar's pictures, 16 x 16, drawn in white so that they stand out on the bar's red,
// orange and green: a cross in a ring (error), an "i" in a ring (notice), an "!" in a triangle
// (warning). Magenta is the transparent colour of the icons.

#include "platform/platform.h"
#include "resources/icons.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void drawRing(CDC &dc, int cx, int cy)
{
    dc.FillSolidRect(0, 0, cx, cy, kKey);
    CPen pen(PS_SOLID, 2, kWhite);
    CPen *oldPen = dc.SelectObject(&pen);
    CGdiObject *oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(1, 1, cx - 1, cy - 1);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void drawError(CDC &dc, int cx, int cy)
{
    drawRing(dc, cx, cy);
    CPen pen(PS_SOLID, 2, kWhite);
    CPen *old = dc.SelectObject(&pen);
    dc.MoveTo(5, 5);
    dc.LineTo(11, 11);
    dc.MoveTo(11, 5);
    dc.LineTo(5, 11);
    dc.SelectObject(old);
}

void drawNotice(CDC &dc, int cx, int cy)
{
    drawRing(dc, cx, cy);
    dc.FillSolidRect(7, 4, 2, 2, kWhite);
    dc.FillSolidRect(7, 7, 2, 5, kWhite);
}

void drawWarning(CDC &dc, int cx, int cy)
{
    dc.FillSolidRect(0, 0, cx, cy, kKey);
    // A filled triangle, row by row, with the mark cut out in the key colour's place (orange
    // through the mark, which is left in the transparent colour).
    for (int y = 1; y < 15; ++y) {
        const int half = y / 2 + 1;
        dc.FillSolidRect(8 - half, y, 2 * half, 1, kWhite);
    }
    dc.FillSolidRect(7, 5, 2, 5, kKey);
    dc.FillSolidRect(7, 11, 2, 2, kKey);
}

// The bar's first picture (replaced by an icon with the first message): a blue "i" on white.
void drawInfoBitmap(CDC &dc, int cx, int cy)
{
    dc.FillSolidRect(0, 0, cx, cy, kWhite);
    dc.FillSolidRect(7, 2, 3, 3, RGB(40, 90, 200));
    dc.FillSolidRect(7, 6, 3, 8, RGB(40, 90, 200));
}

} // namespace

void RegisterCaptionImages()
{
    AfxRegisterIconResource(IDI_CAPTION_ERROR, 16, 16, drawError, kKey);
    AfxRegisterIconResource(IDI_CAPTION_NOTICE, 16, 16, drawNotice, kKey);
    AfxRegisterIconResource(IDI_CAPTION_WARNING, 16, 16, drawWarning, kKey);
    AfxRegisterBitmapResource(IDB_CAPTION_INFO, 16, 16, drawInfoBitmap);
}
