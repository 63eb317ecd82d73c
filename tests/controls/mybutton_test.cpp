// The colour button: face colour, edge by state and caption colour, drawn into a memory context.

#include <gtest/gtest.h>

#include "controls/mybutton.h"

namespace {

TEST(MyButton, PressedShowsASunkenEdgeAndTheFaceFollowsSetBackColor)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                              nullptr, 0));
    CMyButton button;
    ASSERT_TRUE(button.Create("III", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 30),
                              &host, 500));
    EXPECT_EQ(button.m_crCaption, RGB(220, 0, 0));

    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 60, 30);
    CBitmap *old = dc.SelectObject(&bitmap);
    auto draw = [&](UINT state) {
        DRAWITEMSTRUCT dis{
            ODT_BUTTON,         500, 0, ODA_DRAWENTIRE, state, button.m_hWnd, dc.GetSafeHdc(),
            RECT{0, 0, 60, 30}, 0};
        button.DrawItem(&dis);
    };
    button.SetBackColor(RGB(0, 0, 128));
    button.SetTextColor(RGB(255, 255, 0));
    draw(0);
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(COLOR_3DLIGHT)); // raised
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 128));
    draw(ODS_SELECTED);
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(COLOR_BTNSHADOW)); // sunken
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 128));
    // The caption is drawn in its colour, centred on the face.
    int captionPixels = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 10; x < 50; ++x)
            captionPixels += dc.GetPixel(x, y) == RGB(255, 255, 0);
    EXPECT_GT(captionPixels, 0);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);

    // Painting the window goes through DrawItem too.
    button.SetBackColor(RGB(0, 128, 0));
    button.UpdateWindow();
    CClientDC onWindow(&button);
    EXPECT_EQ(onWindow.GetPixel(5, 5), RGB(0, 128, 0));
    dc.SelectObject(old);
    host.DestroyWindow();
}

} // namespace
