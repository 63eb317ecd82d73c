#include "resources/bitmaps.h"

#include "platform/platform.h"
#include "resources/resource.h"

namespace {

// Seek bar: 15 pixels high; a 5-pixel groove in the middle rows 5 to 9.
void drawGroove(CDC &dc, int cx, int cy, COLORREF groove, COLORREF edge)
{
    dc.FillSolidRect(0, 0, cx, cy, RGB(0, 0, 0));
    dc.FillSolidRect(0, 5, cx, 5, groove);
    dc.FillSolidRect(0, 5, cx, 1, edge);
}

// The thumb: 6 x 12 frames side by side; frame 0 normal (light grey), 1 hover (white with a
// blue rim), 2 pressed (orange). Frames beyond the third repeat the first.
void drawThumbs(CDC &dc, int cx, int cy)
{
    dc.FillSolidRect(0, 0, cx, cy, RGB(0, 0, 0));
    for (int frame = 0; frame * 6 + 6 <= cx; ++frame) {
        const int x = frame * 6;
        switch (frame) {
        case 1:
            dc.FillSolidRect(x, 0, 6, 12, RGB(40, 120, 230));
            dc.FillSolidRect(x + 1, 1, 4, 10, RGB(255, 255, 255));
            break;
        case 2:
            dc.FillSolidRect(x, 0, 6, 12, RGB(255, 140, 0));
            break;
        default:
            dc.FillSolidRect(x, 0, 6, 12, RGB(200, 200, 200));
            dc.FillSolidRect(x, 0, 6, 1, RGB(255, 255, 255));
            break;
        }
    }
}

} // namespace

void RegisterProgramBitmaps()
{
    AfxRegisterBitmapResource(IDB_SEEK_PLAYED, 2005, 15, [](CDC &dc, int cx, int cy) {
        drawGroove(dc, cx, cy, RGB(30, 144, 255), RGB(135, 206, 250));
    });
    AfxRegisterBitmapResource(IDB_SEEK_REST, 2002, 15, [](CDC &dc, int cx, int cy) {
        drawGroove(dc, cx, cy, RGB(80, 80, 80), RGB(120, 120, 120));
    });
    AfxRegisterBitmapResource(IDB_SEEK_THUMB, 2002, 15, drawThumbs);
}
