// The owner-drawn menu's images: the shared image list keyed by command, shaded variants,
// system-colour bitmaps, toolbar images, check images and colour swatches.

#include <gtest/gtest.h>

#include "controls/bcmenu.h"

namespace {

// Ids of the fake resources registered in SetUpTestSuite; 9459, used below as the id that fails to
// load, is not registered here.
constexpr UINT kRed = 9451, kBlue = 9452, kButtons16 = 9453, kButtons256 = 9454;
constexpr UINT kToolBar24 = 9455, kToolBar16 = 9456;

// A 16 x 15 square of one colour on the 192-grey that becomes transparent.
void DrawSquare(CDC &dc, int cx, int cy, COLORREF colour)
{
    // The grey fills the whole cell first, so only the 8 x 7 block from (4, 4) to (11, 10) keeps
    // the colour; the tests sample (8, 8) inside it and (1, 1) on the grey.
    dc.FillSolidRect(0, 0, cx, cy, RGB(192, 192, 192));
    dc.FillSolidRect(4, 4, 8, 7, colour);
}

// Columns of black, 128-grey, 192-grey, white and red, 3 pixels each.
void DrawButtonColours(CDC &dc, int, int cy)
{
    // Five 3-pixel columns cover x 0 to 14 of the 15-pixel-wide bitmap, so their middles fall at x
    // = 1, 4, 7, 10 and 13, the points the sixteen-colour test samples.
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192),
                                RGB(255, 255, 255), RGB(255, 0, 0)};
    for (int i = 0; i < 5; ++i)
        dc.FillSolidRect(i * 3, 0, 3, cy, colours[i]);
}

// Toolbar images side by side: red, green, blue squares on 192-grey.
void DrawToolbarImages(CDC &dc, int cx, int cy)
{
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // A third of the strip per image: 72 / 3 = 24 for the 24 x 24 toolbar and 48 / 3 = 16 for the
    // 16 x 15 one, each with a 2-pixel grey frame around its colour.
    const int cell = cx / 3;
    dc.FillSolidRect(0, 0, cx, cy, RGB(192, 192, 192));
    for (int i = 0; i < 3; ++i)
        dc.FillSolidRect(i * cell + 2, 2, cell - 4, cy - 4, colours[i]);
}

// The previous object is selected back before the memory context is destroyed, so the bitmap is
// not left selected in it.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(bitmap);
    const COLORREF c = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return c;
}

// An image's colour at a point, or 0xFFFFFFFF where it is transparent.
COLORREF ImagePixel(CImageList &list, int image, int x, int y)
{
    // The icon and the two bitmaps GetIconInfo returns are freed below; 0xFFFFFFFE marks a failed
    // GetIconInfo, so it cannot be mistaken for the transparent marker.
    HICON icon = list.ExtractIcon(image);
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return 0xFFFFFFFE;
    // A white mask pixel means transparent, so the colour bitmap is read only where the mask is
    // not white.
    const COLORREF c = PixelOf(info.hbmMask, x, y) == RGB(255, 255, 255)
                           ? 0xFFFFFFFF
                           : PixelOf(info.hbmColor, x, y);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return c;
}

class BCMenuImagesTest : public ::testing::Test
{
protected:
    // Registers the resources once for the whole suite. kButtons16 and kButtons256 use the same
    // drawing and differ only in the last argument, and the sixteen-colour test relies on exactly
    // that difference.
    static void SetUpTestSuite()
    {
        auto square = [](COLORREF colour) {
            return [colour](CDC &dc, int cx, int cy) { DrawSquare(dc, cx, cy, colour); };
        };
        AfxRegisterBitmapResource(kRed, 16, 15, square(RGB(255, 0, 0)), 4);
        AfxRegisterBitmapResource(kBlue, 16, 15, square(RGB(0, 0, 255)), 4);
        AfxRegisterBitmapResource(kButtons16, 15, 2, DrawButtonColours, 4);
        AfxRegisterBitmapResource(kButtons256, 15, 2, DrawButtonColours, 8);
        // The leading 0 occupies a button slot, so 8001 is the second entry but takes the first
        // (red) image of the strip, a shift the toolbar test checks.
        AfxRegisterToolBarTemplate({kToolBar24, 24, 24, {0, 8001, 8002, 8003}});
        AfxRegisterBitmapResource(kToolBar24, 72, 24, DrawToolbarImages, 4);
        // Only 8101 is listed, so the item carrying 8101 gets the red first image when this
        // toolbar is loaded.
        AfxRegisterToolBarTemplate({kToolBar16, 16, 15, {8101}});
        AfxRegisterBitmapResource(kToolBar16, 48, 15, DrawToolbarImages, 4);
    }
    // The draw styles are class-wide globals; restoring them stops the XP look set in one test
    // from leaking into the next.
    void TearDown() override
    {
        g_BCMenuClassicDrawStyle = STYLE_CLASSIC;
        g_BCMenuThemedDrawStyle = STYLE_XP;
    }

    // One image of the bitmap resource in a 16 x 15 list.
    static void AddImage(BCMenu &menu, CImageList &list, UINT bitmap)
    {
        // An ASSERT in a void helper only returns from the helper, so the calling test carries on
        // after a failure.
        ASSERT_TRUE(list.Create(16, 15, ILC_COLORDDB | ILC_MASK, 1, 1));
        ASSERT_TRUE(menu.AddBitmapResource(&list, bitmap));
    }
};

TEST_F(BCMenuImagesTest, SharedImagesAreReplacedInPlaceAndShadedOnlyWhenAddedShaded)
{
    BCMenu menu;
    CImageList red, blue;
    AddImage(menu, red, kRed);
    AddImage(menu, blue, kBlue);
    ASSERT_EQ(red.GetImageCount(), 1); // classic look: no variants

    // The shared list and the id array are globals that other tests may already have filled, so
    // the expected values are taken relative to the count read after this add.
    const int first = menu.AddSharedImage(&red, 0, 7001);
    ASSERT_GE(first, 0);
    const int count = g_BCMenuImageList.GetImageCount();
    EXPECT_EQ(g_BCMenuImageIds.GetSize(), count);
    // Adding command 7001 a second time overwrites its slot with the blue image in place: the same
    // index comes back and the count does not grow.
    EXPECT_EQ(menu.AddSharedImage(&blue, 0, 7001), first);
    EXPECT_EQ(g_BCMenuImageList.GetImageCount(), count);
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, first, 8, 8), RGB(0, 0, 255));
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, first, 1, 1), 0xFFFFFFFF);
    EXPECT_EQ(menu.FindSharedImage(7001), first);

    BCMenu::SetDrawStyle(STYLE_XP);
    // In the XP look a new command takes three consecutive slots at the end: the image, a copy
    // blended 0.3 toward white, and the shadow colour blended 0.49. It is appended, so its index
    // equals the old count.
    const int shaded = menu.AddSharedImage(&red, 0, 7002);
    EXPECT_EQ(shaded, count);
    EXPECT_EQ(g_BCMenuImageList.GetImageCount(), count + 3);
    EXPECT_EQ(g_BCMenuImageIds.GetSize(), count + 3);
    EXPECT_TRUE(menu.HasShadedVariants(shaded));
    // Only the base slot of the triple reports variants; shaded + 2 is the last member of the
    // triple, not an entry of its own.
    EXPECT_FALSE(menu.HasShadedVariants(shaded + 2));
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, shaded + 1, 8, 8),
              BCMenu::BlendToWhite(RGB(255, 0, 0), 0.3));
    // The third slot paints the whole shape in the blended shadow colour but keeps the original's
    // transparent border, as (1, 1) shows.
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, shaded + 2, 8, 8),
              BCMenu::BlendToWhite(GetSysColor(COLOR_BTNSHADOW), 0.49));
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, shaded + 2, 1, 1), 0xFFFFFFFF);

    // Replaced in the XP look, the variants follow the new image.
    EXPECT_EQ(menu.AddSharedImage(&blue, 0, 7002), shaded);
    // The light variant is recomputed from the blue replacement rather than kept from the red
    // original.
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, shaded + 1, 8, 8),
              BCMenu::BlendToWhite(RGB(0, 0, 255), 0.3));

    // The classic entry keeps its single image.
    EXPECT_EQ(menu.AddSharedImage(&red, 0, 7001), first);
    // Still in the XP look, yet replacing 7001, which was added without variants, writes one image
    // and adds no slots.
    EXPECT_EQ(g_BCMenuImageList.GetImageCount(), count + 3);
    EXPECT_FALSE(menu.HasShadedVariants(first));
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, first, 8, 8), RGB(255, 0, 0));

    // Source index 5 does not exist in a one-image list, so -1 comes back and no id is recorded
    // for 7003.
    EXPECT_EQ(menu.AddSharedImage(&red, 5, 7003), -1);
    EXPECT_EQ(menu.FindSharedImage(7003), -1);

    // AddBitmapResource in the XP look makes the variants of image 0.
    CImageList withVariants;
    AddImage(menu, withVariants, kRed);
    // In the XP look the list gets the plain image plus its two variants.
    EXPECT_EQ(withVariants.GetImageCount(), 3);
}

TEST_F(BCMenuImagesTest, SixteenColourBitmapsTakeTheButtonColoursOthersStayAsTheyAre)
{
    // Each case samples the middle of one column: mapped is the colour expected after
    // system-colour mapping, plain is the bitmap's own colour.
    struct Case
    {
        int x;
        COLORREF mapped;
        COLORREF plain;
    } cases[] = {
        {1, GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0)},
        {4, GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128)},
        {7, GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192)},
        {10, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255)},
        {13, RGB(255, 0, 0), RGB(255, 0, 0)},
    };
    // Only the sixteen-colour resource is mapped; the 256-colour one and the unregistered 9459
    // both give null.
    HBITMAP mapped = BCMenu::LoadSysColourBitmap(kButtons16);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(BCMenu::LoadSysColourBitmap(kButtons256), nullptr);
    EXPECT_EQ(BCMenu::LoadSysColourBitmap(9459), nullptr);

    // Added to lists: the mapped 192-grey is the button face and so transparent.
    BCMenu menu;
    CImageList sixteen, many;
    ASSERT_TRUE(sixteen.Create(15, 2, ILC_COLORDDB | ILC_MASK, 1, 1));
    ASSERT_TRUE(many.Create(15, 2, ILC_COLORDDB | ILC_MASK, 1, 1));
    ASSERT_TRUE(menu.AddBitmapResource(&sixteen, kButtons16));
    ASSERT_TRUE(menu.AddBitmapResource(&many, kButtons256));
    EXPECT_FALSE(menu.AddBitmapResource(&many, 9459));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(PixelOf(mapped, c.x, 1), c.mapped);
        // Mapping turns the 192-grey column into COLOR_BTNFACE, which the list then masks out, so
        // the transparent marker is expected there instead of a colour.
        const COLORREF listed = c.mapped == GetSysColor(COLOR_BTNFACE) ? 0xFFFFFFFF : c.mapped;
        EXPECT_EQ(ImagePixel(sixteen, 0, c.x, 0), listed);
        // The 256-colour bitmap is left unmapped, so all five original colours survive, including
        // an opaque 192-grey.
        EXPECT_EQ(ImagePixel(many, 0, c.x, 0), c.plain);
    }
    // The bitmap from LoadSysColourBitmap belongs to the caller.
    DeleteObject(mapped);

    // A transparent colour of the menu's own.
    menu.SetMaskColour(RGB(255, 0, 0));
    CImageList masked;
    ASSERT_TRUE(masked.Create(15, 2, ILC_COLORDDB | ILC_MASK, 1, 1));
    // With red as the mask colour, red at x = 13 turns transparent while the 192-grey at x = 7
    // stays opaque.
    ASSERT_TRUE(menu.AddBitmapResource(&masked, kButtons256));
    EXPECT_EQ(ImagePixel(masked, 0, 13, 0), 0xFFFFFFFF);
    EXPECT_EQ(ImagePixel(masked, 0, 7, 0), RGB(192, 192, 192));

    BITMAPINFOHEADER header{};
    struct Depth
    {
        WORD bits;
        DWORD used;
        int entries;
    } depths[] = {{1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {24, 0, 0}, {8, 5, 5}};
    for (const Depth &d : depths) {
        header.biBitCount = d.bits;
        header.biClrUsed = d.used;
        EXPECT_EQ(BCMenu::ColourTableSize(&header), d.entries) << d.bits;
    }
}

TEST_F(BCMenuImagesTest, ToolbarImagesGoToTheItemsThatCarryTheirCommands)
{
    struct Case
    {
        UINT toolbar;
        int width, height;
    } cases[] = {{kToolBar24, 24, 24}, {kToolBar16, 16, 15}};
    // Each toolbar sets the menu's image size to its own button size, 24 x 24 or 16 x 15.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toolbar);
        BCMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 8001, "One");
        menu.AppendMenu(MF_STRING, 8002, "Two");
        menu.AppendMenu(MF_STRING, 8101, "Three");
        EXPECT_TRUE(menu.LoadToolbarImages(c.toolbar));
        EXPECT_EQ(menu.m_nImageWidth, c.width);
        EXPECT_EQ(menu.m_nImageHeight, c.height);
    }

    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 8001, "One");
    menu.AppendMenu(MF_STRING, 8002, "Two");
    const UINT ids[] = {kToolBar24, 9459};
    // False comes back because 9459 fails, yet the images of kToolBar24 are still applied, as the
    // checks on one and two show.
    EXPECT_FALSE(menu.LoadToolbarImages(ids, 2)); // the second one is missing
    const int one = menu.FindRecord(8001)->m_nSharedIndex;
    const int two = menu.FindRecord(8002)->m_nSharedIndex;
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    int cx = 0, cy = 0;
    // Sampling at the middle of the list's own icon size works whatever size the shared list was
    // created with.
    g_BCMenuImageList.GetIconSize(cx, cy);
    // Behind the leading separator: the button's own image, not the one at its button index.
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, one, cx / 2, cy / 2), RGB(255, 0, 0));
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, two, cx / 2, cy / 2), RGB(0, 255, 0));
    // 8003 is on the toolbar, but since no item carries it, no shared image is made for it.
    EXPECT_EQ(menu.FindSharedImage(8003), -1); // no item carries it
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);

    int index = 0;
    // 8002 sits in the template's third slot but is image 1, because the leading separator has no
    // image; on a miss the out-parameter is left untouched.
    EXPECT_TRUE(menu.GetToolbarImageIndex(8002, kToolBar24, &index));
    EXPECT_EQ(index, 1);
    index = 0;
    EXPECT_FALSE(menu.GetToolbarImageIndex(8009, kToolBar24, &index));
    EXPECT_EQ(index, 0);

    // An item appended with a toolbar id takes its image from there.
    EXPECT_TRUE(menu.AppendItem(L"Two again", MF_STRING, 8002, int(kToolBar24)));
    EXPECT_EQ(menu.m_ItemRecords[2]->m_nSharedIndex, two);
}

TEST_F(BCMenuImagesTest, TakeImagesFromToolBarGivesEachItemItsOwnList)
{
    CToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(kToolBar24));
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The image size matches the 24 x 24 buttons of the toolbar the images come from.
    menu.SetImageSize(24, 24);
    menu.AppendMenu(MF_STRING, 8002, "Two");
    // 4 equals the number of entries in the kToolBar24 template, the leading separator included.
    EXPECT_EQ(menu.TakeImagesFromToolBar(&bar, kToolBar24), 4);
    // The record keeps the toolbar id as its image source, image index 1 and an image list of its
    // own, in which image 1 is the green one of 8002; no records are added.
    const BCMenuData *record = menu.m_ItemRecords[0];
    EXPECT_EQ(record->m_nImageSource, int(kToolBar24));
    EXPECT_EQ(record->m_nImageIndex, 1);
    ASSERT_NE(record->m_pImages, nullptr);
    EXPECT_EQ(ImagePixel(*record->m_pImages, 1, 12, 12), RGB(0, 255, 0));
    EXPECT_EQ(menu.m_ItemRecords.GetSize(), 1);
}

TEST_F(BCMenuImagesTest, SwatchesAreCentredInTheCell)
{
    BCMenu menu;
    CClientDC screen(nullptr);
    CBitmap swatch;
    // A 10 x 6 swatch in a 16 x 15 cell is offset by (16 - 10) / 2 = 3 and (15 - 6) / 2 = 4, so
    // its border runs from (3, 4) to (12, 9) around the red fill, and COLOR_MENU lies outside it.
    menu.MakeSwatchBitmap(&screen, &swatch, CSize(10, 6), CSize(16, 15), RGB(200, 0, 0),
                          RGB(0, 0, 100), -1);
    EXPECT_EQ(PixelOf(swatch, 3, 4), RGB(0, 0, 100));
    EXPECT_EQ(PixelOf(swatch, 12, 9), RGB(0, 0, 100));
    EXPECT_EQ(PixelOf(swatch, 4, 5), RGB(200, 0, 0));
    EXPECT_EQ(PixelOf(swatch, 2, 4), GetSysColor(COLOR_MENU));
    EXPECT_EQ(PixelOf(swatch, 13, 10), GetSysColor(COLOR_MENU));

    // A swatch given to an item becomes its shared image.
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7101, "Red");
    // With two colours, ModifyItem builds a swatch and stores it as the item's shared image; its
    // centre shows the fill colour.
    EXPECT_TRUE(menu.ModifyItem("Red", 7101, RGB(200, 0, 0), RGB(0, 0, 100)));
    const int image = menu.FindRecord(7101)->m_nSharedIndex;
    ASSERT_GE(image, 0);
    int cx = 0, cy = 0;
    g_BCMenuImageList.GetIconSize(cx, cy);
    EXPECT_EQ(ImagePixel(g_BCMenuImageList, image, cx / 2, cy / 2), RGB(200, 0, 0));
}

TEST_F(BCMenuImagesTest, CheckImagesOfASubmenuNeverReplaceTheBorrowedOnes)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    // Two bitmap ids make a two-image list, with image 1 taken from the second id (blue).
    menu.SetCheckImages(int(kRed), int(kBlue));
    ASSERT_NE(menu.m_pCheckImages, nullptr);
    EXPECT_EQ(menu.m_pCheckImages->GetImageCount(), 2);
    EXPECT_EQ(ImagePixel(*menu.m_pCheckImages, 1, 8, 8), RGB(0, 0, 255));

    // A submenu appended afterwards starts out pointing at the parent's list.
    BCMenu *sub = menu.AppendSubMenu("Sub");
    EXPECT_EQ(sub->m_pCheckImages, menu.m_pCheckImages);
    // The submenu gets a list of its own instead of overwriting the one it shared, so the parent's
    // image 1 is still blue.
    sub->SetCheckImages(int(kBlue), int(kRed));
    EXPECT_NE(sub->m_pCheckImages, menu.m_pCheckImages);
    EXPECT_EQ(ImagePixel(*menu.m_pCheckImages, 1, 8, 8), RGB(0, 0, 255));

    menu.SetCheckImages(0, int(kRed)); // ignored
    // With a zero first id the call changes nothing, so m_nCheckBitmap still holds kRed from the
    // first call.
    EXPECT_EQ(menu.m_nCheckBitmap, int(kRed));
    // An unregistered second id leaves no list, yet the id is still recorded in m_nHotCheckBitmap.
    menu.SetCheckImages(int(kRed), 9459); // a missing bitmap: no check images
    EXPECT_EQ(menu.m_pCheckImages, nullptr);
    EXPECT_EQ(menu.m_nHotCheckBitmap, 9459);
}

} // namespace
