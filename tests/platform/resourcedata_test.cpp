// Resource data in the standard byte layouts, system-colour bitmap loading, image-list
// information and hatched brushes.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

constexpr UINT kMenu = 9461, kToolBarId = 9462, kBitmap16 = 9463, kBitmap256 = 9464;

// Reads the resource as 16-bit words. A null lock gives an empty vector, and an odd trailing byte
// is dropped by the halving.
std::vector<WORD> Words(HRSRC res)
{
    const auto *data = static_cast<const WORD *>(LockResource(LoadResource(nullptr, res)));
    const DWORD size = SizeofResource(nullptr, res);
    return data ? std::vector<WORD>(data, data + size / 2) : std::vector<WORD>();
}

// Columns of black, 128-grey, 192-grey, white and red, one pixel each, two rows.
void DrawButtonColours(CDC &dc, int, int cy)
{
    // Each colour fills one full-height column, so pixel x of every row has colour x.
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192),
                                RGB(255, 255, 255), RGB(250, 10, 5)};
    for (int x = 0; x < 5; ++x)
        dc.FillSolidRect(x, 0, 1, cy, colours[x]);
}

// Selects the bitmap into a memory DC only long enough to read one pixel. The old selection is put
// back so the bitmap can be selected or deleted elsewhere.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(bitmap);
    const COLORREF c = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return c;
}

class ResourceDataTest : public ::testing::Test
{
protected:
    // Registered once for the whole suite, so every test below finds the same menu, toolbar and
    // bitmaps.
    static void SetUpTestSuite()
    {
        AfxRegisterMenuTemplate(
            {kMenu, {{0, "中A", {{5, "b", {}}, {0, nullptr, {}}}}, {7, "C", {}}}});
        AfxRegisterToolBarTemplate({kToolBarId, 24, 22, {31, 0, 32}});
        // The same 5 × 2 drawing is registered twice, with 4 and 8 as the last argument. The first
        // one's header reports biBitCount 4.
        AfxRegisterBitmapResource(kBitmap16, 5, 2, DrawButtonColours, 4);
        AfxRegisterBitmapResource(kBitmap256, 5, 2, DrawButtonColours, 8);
    }
};

TEST_F(ResourceDataTest, MenuTemplateBytes)
{
    HRSRC res = FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(kMenu), RT_MENU);
    ASSERT_NE(res, nullptr);
    const std::vector<WORD> expected = {0,    0,               // header
                                        0x10, 0x4E2D, 'A', 0,  // popup "中A"
                                        0,    5,      'b', 0,  // "b", id 5
                                        0x80, 0,      0,       // the popup's last item: a separator
                                        0x80, 7,      'C', 0}; // the bar's last item
    // The words follow the registered order: a two-word header, then each item's word fields and
    // NUL-terminated text.
    EXPECT_EQ(Words(res), expected);
    // The "#" plus decimal string form finds the same resource as the integer id.
    EXPECT_EQ(FindResource(nullptr, "#9461", RT_MENU), res);
}

TEST_F(ResourceDataTest, ToolBarBytes)
{
    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(kToolBarId), RT_TOOLBAR);
    // The toolbar's 24 and 22 and its three ids appear as registered, with the count 3 in between.
    EXPECT_EQ(Words(res), (std::vector<WORD>{1, 24, 22, 3, 31, 0, 32}));
}

TEST_F(ResourceDataTest, MissingResourcesAndOtherModulesFindNothing)
{
    int other;
    // Each lookup misses for its own reason: a registered id under the wrong type, an unregistered
    // id, a module handle other than the program's, and a name that was never registered. A null
    // resource loads to nothing.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(kMenu), RT_TOOLBAR), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(9469), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(&other, MAKEINTRESOURCE(kMenu), RT_MENU), nullptr);
    EXPECT_EQ(FindResource(nullptr, "IDR_MENU", RT_MENU), nullptr);
    EXPECT_EQ(LockResource(LoadResource(nullptr, nullptr)), nullptr);
}

TEST_F(ResourceDataTest, SixteenColourBitmapHasItsPaletteAndIndexedRows)
{
    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(kBitmap16), RT_BITMAP);
    const auto *bytes = static_cast<const BYTE *>(LockResource(LoadResource(nullptr, res)));
    ASSERT_NE(bytes, nullptr);
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 5);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biClrUsed, 0u);
    // The colour table follows the 40-byte header. Entries are four bytes each, in blue, green,
    // red, reserved order, so offset 7 × 4 + 2 is entry 7's red byte.
    const BYTE *table = bytes + 40;
    EXPECT_EQ(table[7 * 4 + 2], 192); // entry 7, red byte: the 192-grey
    // Each byte holds two pixels, high nibble first. The five pixels black 0, grey 8, light grey
    // 7, white 15 and red 9 pack into 08 7F 90.
    const BYTE *row = table + 16 * 4; // 4 bytes a row: five nibbles padded
    // black 0, grey 8, light grey 7, white 15, red (nearest) 9
    EXPECT_EQ(row[0], 0x08);
    EXPECT_EQ(row[1], 0x7F);
    EXPECT_EQ(row[2], 0x90);
    // Total size: 40 header bytes, 16 × 4 table bytes, and two rows of 4 bytes each.
    EXPECT_EQ(SizeofResource(nullptr, res), DWORD(40 + 64 + 2 * 4));

    // The bitmap itself loads with the same reduced colours.
    CBitmap plain;
    ASSERT_TRUE(plain.LoadBitmap(kBitmap16));
    // The drawn red (250, 10, 5) comes back as pure red after reduction to the 16-entry table.
    EXPECT_EQ(PixelOf(plain, 4, 1), RGB(255, 0, 0));
}

TEST_F(ResourceDataTest, SysColourLoadingMapsTheButtonColours)
{
    struct Case
    {
        UINT id;
        int x;
        COLORREF colour;
    } cases[] = {
        {kBitmap16, 0, GetSysColor(COLOR_BTNTEXT)},
        {kBitmap16, 1, GetSysColor(COLOR_BTNSHADOW)},
        {kBitmap16, 2, GetSysColor(COLOR_BTNFACE)},
        {kBitmap16, 3, GetSysColor(COLOR_BTNHIGHLIGHT)},
        {kBitmap16, 4, RGB(255, 0, 0)},
        {kBitmap256, 1, GetSysColor(COLOR_BTNSHADOW)},
        {kBitmap256, 4, RGB(255, 0, 0)},
    };
    // Both rows are checked because DrawButtonColours fills whole columns.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " x " << c.x);
        HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(c.id), RT_BITMAP);
        // The grey, black and white button colours are replaced by the current system colours,
        // while red is kept.
        HBITMAP bitmap = AfxLoadSysColorBitmap(nullptr, res);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(PixelOf(bitmap, c.x, 0), c.colour);
        EXPECT_EQ(PixelOf(bitmap, c.x, 1), c.colour);
        DeleteObject(bitmap);
    }
    HBITMAP mono = AfxLoadSysColorBitmap(nullptr, FindResource(nullptr, "#9463", RT_BITMAP), TRUE);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(PixelOf(mono, 1, 0), RGB(255, 255, 255)); // shadow 160 is light
    EXPECT_EQ(PixelOf(mono, 0, 0), RGB(0, 0, 0));
    DeleteObject(mono);
    // A null resource handle yields no bitmap.
    EXPECT_EQ(AfxLoadSysColorBitmap(nullptr, nullptr), nullptr);
}

TEST(ImageListInfo, GivesTheImagesSideBySideAndTheCell)
{
    CBitmap strip;
    const DWORD pixels[] = {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00};
    // A 4 × 1 strip at 32 bits. The first two pixels read back as blue and the last two as green.
    ASSERT_TRUE(strip.CreateBitmap(4, 1, 1, 32, pixels));
    CImageList list;
    // Cells 2 pixels wide, so Add splits the 4-pixel strip into images 0 and 1 and returns the
    // first index, 0.
    ASSERT_TRUE(list.Create(2, 1, ILC_COLORDDB | ILC_MASK, 1, 1));
    ASSERT_EQ(list.Add(&strip, RGB(1, 2, 3)), 0);
    IMAGEINFO info{};
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    // Image 1 occupies x 2 to 4 of the list's bitmap. That is why pixel 2 is green and pixel 1,
    // from image 0, is blue.
    EXPECT_EQ(info.rcImage.left, 2);
    EXPECT_EQ(info.rcImage.right, 4);
    EXPECT_EQ(info.rcImage.bottom, 1);
    EXPECT_EQ(PixelOf(info.hbmImage, 2, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(info.hbmImage, 1, 0), RGB(0, 0, 255));
    // Only two images were added, so index 2 fails.
    EXPECT_FALSE(list.GetImageInfo(2, &info));
}

TEST(HatchBrush, RectangleDrawsItsLinesOnTheBackgroundColour)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(16, 16, 1, 32, nullptr);
    CBitmap *old = dc.SelectObject(&bitmap);
    CBrush brush;
    ASSERT_TRUE(brush.CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));
    EXPECT_FALSE(CBrush().CreateHatchBrush(6, 0));
    dc.SelectObject(&brush);
    dc.SelectStockObject(NULL_PEN);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.Rectangle(0, 0, 16, 16);
    // The cross lines at (8, 3) and (3, 8) take the brush colour, while (3, 3) falls between them
    // and shows the background colour.
    EXPECT_EQ(dc.GetPixel(8, 3), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 8), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectObject(old);
}

TEST(NonClientMetrics, GiveTheMenuFontOnlyForTheRightSize)
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_NE(metrics.lfMenuFont.lfHeight, 0);
    EXPECT_NE(metrics.lfMenuFont.lfFaceName[0], '\0');
    // With a size that does not match the structure, the call fails instead of filling it.
    metrics.cbSize = 340;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0));
}

} // namespace
