// The owner-drawn menu's measuring and painting: item sizes per look, highlight and check
// glyph positions, embossed disabled images and the label with its accelerator, checked by a
// few pixels of items painted into memory contexts.

#include <algorithm>

#include <gtest/gtest.h>

#include "controls/bcmenu.h"

namespace {

const COLORREF kSentinel = RGB(1, 2, 3);

bool Dark(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
}

// A colour bitmap that items are painted into, prefilled with a colour no look uses.
struct Canvas
{
    CDC dc;
    CBitmap bitmap;
    CBitmap *old;
    explicit Canvas(int cx = 220, int cy = 24)
    {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, cx, cy);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, cx, cy, kSentinel);
    }
    ~Canvas() { dc.SelectObject(old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Leftmost and rightmost columns with a dark pixel in [x0, x1), or -1.
    std::pair<int, int> DarkColumns(int x0, int x1, int y0, int y1) const
    {
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (Dark(At(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return {first, last};
    }
};

// The brightest pixel of the area: the text colour of light text on the highlight.
COLORREF Brightest(const Canvas &c, const CRect &area)
{
    COLORREF best = 0;
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y) {
            const COLORREF p = c.At(x, y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p)
                > GetRValue(best) + GetGValue(best) + GetBValue(best))
                best = p;
        }
    return best;
}

class BCMenuDrawTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(menu.CreatePopupMenu()); }
    void TearDown() override
    {
        BCMenu::SetDrawStyle(STYLE_CLASSIC);
        g_BCMenuShadedImages = TRUE;
        g_BCMenuClassicHiliteDisabled = TRUE;
    }

    BCMenuData *Append(UINT flags, UINT id, const char *text, CBitmap *image = nullptr)
    {
        EXPECT_TRUE(image ? menu.AppendMenu(flags, id, text, image)
                          : menu.AppendMenu(flags, id, text));
        return menu.m_ItemRecords[menu.m_ItemRecords.GetUpperBound()];
    }
    void Draw(Canvas &canvas, BCMenuData *record, UINT id, UINT state, CRect rect)
    {
        DRAWITEMSTRUCT dis{ODT_MENU,
                           0,
                           id,
                           ODA_DRAWENTIRE,
                           state,
                           reinterpret_cast<HWND>(menu.GetSafeHmenu()),
                           canvas.dc.GetSafeHdc(),
                           rect,
                           reinterpret_cast<UINT_PTR>(record)};
        menu.DrawItem(&dis);
    }
    MEASUREITEMSTRUCT Measure(BCMenuData *record)
    {
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, UINT(record->m_nItemCommand),
                              0,        0, reinterpret_cast<UINT_PTR>(record)};
        menu.MeasureItem(&mis);
        return mis;
    }

    BCMenu menu;
};

TEST_F(BCMenuDrawTest, MeasureItemPerLookAgainstTheMenuBarHeight)
{
    const int bar = GetSystemMetrics(SM_CYMENU);
    ASSERT_GT(bar, 0);
    CClientDC screen(nullptr);
    const int text = screen.GetTextExtent(CString("Open")).cx;
    ASSERT_GT(text, 0);
    struct Case
    {
        int style;
        BOOL shaded;
        int imageSize; // square images; the default is 16 x 15
        int separator, item, width;
    } cases[] = {
        {STYLE_CLASSIC, TRUE, 0, std::max(bar / 2, 9), std::max(bar, 19), text + 33},
        {STYLE_XP, TRUE, 0, std::max(bar / 2, 11), std::max(bar, 22), 16 + 7 + text + 8},
        {STYLE_XP, FALSE, 0, std::max(bar / 2, 9), std::max(bar, 19), 16 + 4 + text + 8},
        {STYLE_CLASSIC, TRUE, 32, 18, 36, text + 65},
    };
    BCMenuData *separator = Append(MF_SEPARATOR, 0, nullptr);
    BCMenuData *item = Append(MF_STRING, 7, "Open");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "style " << c.style << " shaded " << c.shaded << " image " << c.imageSize);
        BCMenu::SetDrawStyle(c.style);
        g_BCMenuShadedImages = c.shaded;
        if (c.imageSize)
            menu.SetImageSize(c.imageSize, c.imageSize);
        const MEASUREITEMSTRUCT s = Measure(separator);
        EXPECT_EQ(s.itemWidth, 0u);
        EXPECT_EQ(int(s.itemHeight), c.separator);
        const MEASUREITEMSTRUCT i = Measure(item);
        EXPECT_EQ(int(i.itemHeight), c.item);
        EXPECT_EQ(int(i.itemWidth), c.width);
    }
}

TEST_F(BCMenuDrawTest, ClassicHighlightSparesTheImageColumnOfCheckedAndImageItems)
{
    const COLORREF menuColour = GetSysColor(COLOR_MENU), hilite = GetSysColor(COLOR_HIGHLIGHT);
    BCMenuData *item = Append(MF_STRING, 7, "Open");
    {
        Canvas c;
        Draw(c, item, 7, ODS_SELECTED | ODS_CHECKED, CRect(0, 0, 200, 20));
        EXPECT_EQ(c.At(20, 10), kSentinel); // left of the highlight: the menu's own background
        EXPECT_EQ(c.At(21, 10), hilite);
        EXPECT_EQ(c.At(199, 19), hilite);
        EXPECT_EQ(c.At(2, 3), menuColour); // the check box, not blended while selected
    }
    {
        Canvas c;
        Draw(c, item, 7, ODS_CHECKED, CRect(0, 0, 200, 20));
        EXPECT_EQ(c.At(2, 3), BCMenu::BlendToWhite(menuColour, 0.6));
        EXPECT_EQ(c.At(21, 10), menuColour);
    }
    {
        Canvas c;
        Draw(c, item, 7, ODS_SELECTED, CRect(0, 0, 200, 20));
        EXPECT_EQ(c.At(0, 10), hilite);
        EXPECT_EQ(c.At(20, 10), hilite);
        EXPECT_EQ(Brightest(c, CRect(25, 0, 80, 20)), GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    {
        // Grayed and selected: the highlight stays and the text takes the menu colour.
        Canvas c;
        Draw(c, item, 7, ODS_SELECTED | ODS_GRAYED, CRect(0, 0, 200, 20));
        EXPECT_EQ(c.At(0, 10), hilite);
        EXPECT_EQ(Brightest(c, CRect(25, 0, 80, 20)), menuColour);
    }
    {
        // Without keeping the highlight, the grayed item is drawn unselected and embossed.
        g_BCMenuClassicHiliteDisabled = FALSE;
        Canvas c;
        Draw(c, item, 7, ODS_SELECTED | ODS_GRAYED, CRect(0, 0, 200, 20));
        EXPECT_EQ(c.At(0, 10), menuColour);
        EXPECT_NE(c.DarkColumns(25, 200, 0, 20).first, -1);
    }
}

// The tick's stroke i covers column x + i, rows y + t to y + t + 2, t = 2, 3, 4, 3, 2, 1, 0.
void ExpectTickAt(const Canvas &c, int x, int y)
{
    static const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "stroke " << i);
        EXPECT_NE(c.At(x + i, y + rise[i] - 1), ink);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(c.At(x + i, y + rise[i] + r), ink);
        EXPECT_NE(c.At(x + i, y + rise[i] + 3), ink);
    }
    EXPECT_NE(c.At(x + 7, y + 1), ink);
}

TEST_F(BCMenuDrawTest, TickAndRadioDotSitInTheCheckBoxOfEitherLook)
{
    CBitmap radio;
    radio.CreateBitmap(8, 8, 1, 1, nullptr);
    BCMenuData *tick = Append(MF_STRING, 7, "Tick");
    BCMenuData *dot = Append(MF_STRING, 8, "Dot");
    ASSERT_TRUE(menu.SetMenuItemBitmaps(8, MF_BYCOMMAND, nullptr, &radio));
    struct Case
    {
        int style;
        int height;
        CPoint tick, dot; // the glyph origins
    } cases[] = {
        // classic: box at (1, dy + 2), dy = (height - 4 - 15) / 2; tick +4 +4, dot +5 +4
        {STYLE_CLASSIC, 20, CPoint(5, 6), CPoint(6, 6)},
        {STYLE_CLASSIC, 26, CPoint(5, 9), CPoint(6, 9)},
        // XP: a 16 x 16 box centred in the 23-pixel bar; both glyphs +5 +4
        {STYLE_XP, 22, CPoint(9, 7), CPoint(9, 7)},
    };
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "style " << k.style << " height " << k.height);
        BCMenu::SetDrawStyle(k.style);
        Canvas withTick;
        Draw(withTick, tick, 7, ODS_CHECKED, CRect(0, 0, 200, k.height));
        ExpectTickAt(withTick, k.tick.x, k.tick.y);

        Canvas withDot;
        Draw(withDot, dot, 8, ODS_CHECKED, CRect(0, 0, 200, k.height));
        // A 6 x 6 ellipse: its middle is inked, the corners of its square are not.
        EXPECT_EQ(withDot.At(k.dot.x + 2, k.dot.y + 2), ink);
        EXPECT_EQ(withDot.At(k.dot.x + 3, k.dot.y + 3), ink);
        EXPECT_NE(withDot.At(k.dot.x - 1, k.dot.y + 2), ink);
        EXPECT_NE(withDot.At(k.dot.x + 6, k.dot.y + 2), ink);
        EXPECT_NE(withDot.At(k.dot.x + 2, k.dot.y + 6), ink);
    }
}

TEST_F(BCMenuDrawTest, DisabledImagesAreEmbossedByBothRoutines)
{
    // A 16 x 15 image: one black pixel at (5, 5) on the transparent button face.
    CClientDC screen(nullptr);
    CBitmap image;
    image.CreateCompatibleBitmap(&screen, 16, 15);
    {
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap *old = dc.SelectObject(&image);
        dc.FillSolidRect(0, 0, 16, 15, GetSysColor(COLOR_BTNFACE));
        dc.SetPixel(5, 5, RGB(0, 0, 0));
        dc.SelectObject(old);
    }
    BCMenuData *item = Append(MF_STRING | MF_GRAYED, 7, "Print", &image);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    struct Case
    {
        int style;
        BOOL raw;
        int height;
        CPoint origin; // where the image is drawn
        COLORREF background;
    } cases[] = {
        {STYLE_CLASSIC, FALSE, 22, CPoint(2, 3), GetSysColor(COLOR_MENU)},
        {STYLE_CLASSIC, TRUE, 22, CPoint(2, 3), GetSysColor(COLOR_MENU)},
        // XP: the bar's face blended to white; drawn off screen as the item is grayed
        {STYLE_XP, FALSE, 22, CPoint(4, 4), BCMenu::BlendToWhite(GetSysColor(COLOR_BTNFACE), 0.25)},
        {STYLE_XP, TRUE, 22, CPoint(4, 4), BCMenu::BlendToWhite(GetSysColor(COLOR_BTNFACE), 0.25)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "style " << k.style << " raw " << k.raw);
        BCMenu::SetDrawStyle(k.style);
        if (k.raw)
            menu.EnableRawDisabledImages();
        else
            menu.DisableRawDisabledImages();
        EXPECT_EQ(menu.IsRawDisabledImages(), k.raw);
        Canvas c;
        Draw(c, item, 7, ODS_GRAYED, CRect(0, 0, 200, k.height));
        const int x = k.origin.x + 5, y = k.origin.y + 5;
        EXPECT_EQ(c.At(x, y), shadow);
        EXPECT_EQ(c.At(x + 1, y + 1), highlight);
        EXPECT_EQ(c.At(x - 1, y - 1), k.background);
        EXPECT_EQ(c.At(x + 1, y), k.background);
    }
}

TEST_F(BCMenuDrawTest, AcceleratorEndsAnImageWidthBeforeTheRightEdge)
{
    BCMenuData *oneTab = Append(MF_STRING, 7, "Open\tCtrl+O");
    BCMenuData *twoTabs = Append(MF_STRING, 8, "Open\tMiddle part\tCtrl+O");
    BCMenuData *label = Append(MF_STRING, 9, "Open");
    const CRect rect(0, 0, 200, 20);
    Canvas one, two, plain;
    Draw(one, oneTab, 7, 0, rect);
    Draw(two, twoTabs, 8, 0, rect);
    Draw(plain, label, 9, 0, rect);

    // The label starts at the text start (image width + 9) in both.
    const auto labelColumns = plain.DarkColumns(0, 200, 0, 20);
    EXPECT_GE(labelColumns.first, 25);
    EXPECT_LE(labelColumns.first, 27);
    // The accelerator is right-aligned on 200 - 16.
    const auto accelerator = one.DarkColumns(labelColumns.second + 4, 200, 0, 20);
    EXPECT_LE(accelerator.second, 183);
    EXPECT_GE(accelerator.second, 180);
    // Two tabs show the part before the first and the part after the last: the same pixels.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(two.At(x, y), one.At(x, y)) << x << ", " << y;
}

} // namespace
