// The player window's icons, drawn by code: the buttons of the full-screen strip (a brighter
// picture while the pointer is over the button, a dimmer one otherwise) and the three labels.
// Every picture is drawn on a 32-unit grid scaled to the icon's size.

#include "platform/platform.h"
#include "resources/icons.h"
#include "resources/resource.h"

namespace {

// Grid's constructor paints the whole icon in this colour first, and add passes it along with
// every drawing, so any pixel no shape covers keeps it and marks the background; a shape drawn in
// this colour would read as background too.
constexpr COLORREF kClear = RGB(255, 0, 255);
// kBright draws the picture shown while the pointer is over a strip button and kDim its _AWAY
// picture; the three labels use kBright and kAccent.
constexpr COLORREF kBright = RGB(255, 255, 255);
constexpr COLORREF kDim = RGB(170, 180, 190);
constexpr COLORREF kAccent = RGB(70, 160, 255);

// Draws on a 32 x 32 grid scaled to the icon's size.
class Grid
{
public:
    // The Grid keeps a reference to dc, so the dc must outlive it; building one wipes the whole cx
    // by cy area, so each draw function makes one Grid before its first shape.
    Grid(CDC &dc, int cx, int cy) : m_dc(dc), m_cx(cx), m_cy(cy)
    {
        dc.FillSolidRect(0, 0, cx, cy, kClear);
    }
    void Rect(int x, int y, int w, int h, COLORREF c)
    {
        // Both corners are scaled and rounded down separately, so shapes that touch on the grid
        // still touch in pixels; at 16 pixels, Rect(6, 13, 20, 6) spans x 3 to 13 and y 6 to 9, a
        // 10 by 3 block.
        const int x0 = x * m_cx / 32, y0 = y * m_cy / 32;
        const int x1 = (x + w) * m_cx / 32, y1 = (y + h) * m_cy / 32;
        // A span that scales to nothing still paints one pixel: at 16 pixels a row from y 14 to 15
        // maps to 7 and 7, so it is drawn 1 pixel high instead of vanishing.
        m_dc.FillSolidRect(x0, y0, x1 > x0 ? x1 - x0 : 1, y1 > y0 ? y1 - y0 : 1, c);
    }
    // A triangle pointing right (or left) with its flat side at x and its tip w units away.
    void Triangle(int x, int y, int w, int h, bool right, COLORREF c)
    {
        // Each row is a bar whose length grows with its distance from the nearer end row; for h 20
        // and w 16, half is 10, row 0 gets 16 * 1 / 11 = 1 and rows 9 and 10 both get 16 * 10 / 11
        // = 14, so with an even h the bar never reaches the full w, while an odd h gives one
        // middle row of full length.
        for (int row = 0; row < h; ++row) {
            const int half = h / 2;
            const int dist = row < half ? row : h - 1 - row;
            const int len = w * (dist + 1) / (half + 1);
            // Left-pointing rows all end at x + w, so that edge is the flat side and the tip lies
            // at x.
            Rect(right ? x : x + w - len, y + row, len, 1, c);
        }
    }

private:
    CDC &m_dc;
    int m_cx, m_cy;
};

void drawPlay(CDC &dc, int cx, int cy, COLORREF c)
{
    Grid g(dc, cx, cy);
    g.Triangle(9, 6, 16, 20, true, c);
}

void drawOpen(CDC &dc, int cx, int cy, COLORREF c)
{
    Grid g(dc, cx, cy);
    g.Rect(4, 9, 10, 3, c);
    g.Rect(4, 12, 24, 13, c);
    g.Rect(12, 4, 8, 4, kAccent);
    g.Rect(14, 2, 4, 2, kAccent);
}

void drawStop(CDC &dc, int cx, int cy, COLORREF c)
{
    Grid g(dc, cx, cy);
    g.Rect(8, 8, 16, 16, c);
}

// Next puts the right-pointing triangle first with the bar at its tip; previous mirrors it, with
// the bar at 7 to 10 and the left-pointing triangle's tip at 11 beside it.
void drawStep(CDC &dc, int cx, int cy, COLORREF c, bool next)
{
    Grid g(dc, cx, cy);
    g.Triangle(next ? 7 : 11, 8, 14, 16, next, c);
    g.Rect(next ? 22 : 7, 8, 3, 16, c);
}

void drawReset(CDC &dc, int cx, int cy, COLORREF c)
{
    Grid g(dc, cx, cy);
    g.Rect(8, 7, 16, 3, c);
    g.Rect(8, 22, 16, 3, c);
    g.Rect(6, 9, 3, 14, c);
    g.Rect(23, 13, 3, 10, c);
    g.Triangle(20, 4, 8, 9, true, c);
}

// The speaker is a box plus a left-pointing cone with its flat side at 16 and tip at 6; on adds
// two bars, off adds a red cross of 2 by 2 squares stepped down two diagonals between 19 and 27.
void drawSound(CDC &dc, int cx, int cy, COLORREF c, bool on)
{
    Grid g(dc, cx, cy);
    g.Rect(5, 12, 6, 8, c);
    g.Triangle(6, 6, 10, 20, false, c);
    if (on) {
        g.Rect(20, 12, 2, 8, c);
        g.Rect(24, 9, 2, 14, c);
    } else {
        for (int i = 0; i < 9; ++i) {
            g.Rect(19 + i, 11 + i, 2, 2, RGB(220, 60, 60));
            g.Rect(27 - i, 11 + i, 2, 2, RGB(220, 60, 60));
        }
    }
}

// A minus sign; up adds a vertical bar across its middle to make a plus.
void drawVolume(CDC &dc, int cx, int cy, COLORREF c, bool up)
{
    Grid g(dc, cx, cy);
    g.Rect(6, 13, 20, 6, c);
    if (up)
        g.Rect(13, 6, 6, 20, c);
}

void drawState(CDC &dc, int cx, int cy)
{
    Grid g(dc, cx, cy);
    g.Rect(4, 4, 24, 24, kAccent);
    g.Triangle(12, 9, 10, 14, true, kBright);
}

// The arrowhead narrows by one unit on each side per row: row 0 spans 6 to 26 and row 9 spans 15
// to 17, ending inside the shaft's 13 to 19.
void drawDownload(CDC &dc, int cx, int cy)
{
    Grid g(dc, cx, cy);
    g.Rect(13, 3, 6, 12, kAccent);
    for (int row = 0; row < 10; ++row)
        g.Rect(6 + row, 15 + row, 20 - 2 * row, 1, kAccent);
    g.Rect(4, 27, 24, 3, kBright);
}

void drawTime(CDC &dc, int cx, int cy)
{
    Grid g(dc, cx, cy);
    g.Rect(4, 4, 24, 24, kBright);
    g.Rect(7, 7, 18, 18, kAccent);
    g.Rect(15, 9, 2, 8, kBright);
    g.Rect(15, 15, 7, 2, kBright);
}

// Each picture is registered at one square size and hands kClear over with its draw callback.
void add(UINT nID, int size, AfxDrawResource draw)
{
    AfxRegisterIconResource(nID, size, size, std::move(draw), kClear);
}

} // namespace

// The volume pair is registered at 16 pixels, the three labels at 24 and the strip buttons at 32.
void RegisterPlayerIcons()
{
    add(IDI_PLAYER_VOLUP, 16,
        [](CDC &dc, int cx, int cy) { drawVolume(dc, cx, cy, kBright, true); });
    add(IDI_PLAYER_VOLUP_AWAY, 16,
        [](CDC &dc, int cx, int cy) { drawVolume(dc, cx, cy, kDim, true); });
    add(IDI_PLAYER_VOLDOWN, 16,
        [](CDC &dc, int cx, int cy) { drawVolume(dc, cx, cy, kBright, false); });
    add(IDI_PLAYER_VOLDOWN_AWAY, 16,
        [](CDC &dc, int cx, int cy) { drawVolume(dc, cx, cy, kDim, false); });
    add(IDI_PLAYER_DOWNLOAD, 24, drawDownload);
    add(IDI_PLAYER_STATE, 24, drawState);
    add(IDI_PLAYER_TIME, 24, drawTime);
    add(IDI_PLAYER_OPEN, 32, [](CDC &dc, int cx, int cy) { drawOpen(dc, cx, cy, kBright); });
    add(IDI_PLAYER_OPEN_AWAY, 32, [](CDC &dc, int cx, int cy) { drawOpen(dc, cx, cy, kDim); });
    add(IDI_PLAYER_NEXT, 32, [](CDC &dc, int cx, int cy) { drawStep(dc, cx, cy, kBright, true); });
    add(IDI_PLAYER_NEXT_AWAY, 32,
        [](CDC &dc, int cx, int cy) { drawStep(dc, cx, cy, kDim, true); });
    add(IDI_PLAYER_PREV, 32, [](CDC &dc, int cx, int cy) { drawStep(dc, cx, cy, kBright, false); });
    add(IDI_PLAYER_PREV_AWAY, 32,
        [](CDC &dc, int cx, int cy) { drawStep(dc, cx, cy, kDim, false); });
    add(IDI_PLAYER_PLAY, 32, [](CDC &dc, int cx, int cy) { drawPlay(dc, cx, cy, kBright); });
    add(IDI_PLAYER_PLAY_AWAY, 32, [](CDC &dc, int cx, int cy) { drawPlay(dc, cx, cy, kDim); });
    add(IDI_PLAYER_RESET, 32, [](CDC &dc, int cx, int cy) { drawReset(dc, cx, cy, kBright); });
    add(IDI_PLAYER_RESET_AWAY, 32, [](CDC &dc, int cx, int cy) { drawReset(dc, cx, cy, kDim); });
    add(IDI_PLAYER_STOP, 32, [](CDC &dc, int cx, int cy) { drawStop(dc, cx, cy, kBright); });
    add(IDI_PLAYER_STOP_AWAY, 32, [](CDC &dc, int cx, int cy) { drawStop(dc, cx, cy, kDim); });
    // The sound button's _AWAY picture is the muted one in kDim, so it differs from the bright
    // picture in shape as well as colour.
    add(IDI_PLAYER_SOUND, 32,
        [](CDC &dc, int cx, int cy) { drawSound(dc, cx, cy, kBright, true); });
    add(IDI_PLAYER_SOUND_AWAY, 32,
        [](CDC &dc, int cx, int cy) { drawSound(dc, cx, cy, kDim, false); });
}
