// The bitmap seek bar: frames of the program's bitmaps, the thumb's frames by mouse state,
// click-to-seek, the wheel and the time tip.

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/mouse_hooks.h"
#include "playback/bitslider.h"
#include "resources/resource.h"

namespace {

TEST(BitItem, ProgramBitmapsSplitIntoFrames)
{
    CBitItem played(IDB_SEEK_PLAYED);
    EXPECT_EQ(played.GetBitmapWidth(), 2005);
    EXPECT_EQ(played.GetBitmapHeight(), 15);
    EXPECT_EQ(played.GetFrameCount(), 1);
    EXPECT_EQ(played.GetFrameWidth(), 2005);
    CBitItem thumb(IDB_SEEK_THUMB, 6, 12);
    EXPECT_EQ(thumb.GetFrameCount(), 333);
    CRect r;
    ASSERT_TRUE(thumb.GetFrameRect(r, 2));
    EXPECT_EQ(r, CRect(12, 0, 18, 12));
    CPoint offset(1, 2);
    ASSERT_TRUE(thumb.GetFrameRect(r, 2, FALSE, &offset));
    EXPECT_EQ(r, CRect(13, 2, 19, 14));
    EXPECT_FALSE(thumb.GetFrameRect(r, 333));

    // The three frames differ; frame 2 copied to (0, 0) of a context.
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&screen, 6, 12);
    CBitmap *old = dc.SelectObject(&bm);
    COLORREF centre[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(thumb.DrawFrame(&dc, i));
        centre[i] = dc.GetPixel(3, 6);
    }
    EXPECT_NE(centre[0], centre[1]);
    EXPECT_NE(centre[1], centre[2]);
    EXPECT_NE(centre[0], centre[2]);
    EXPECT_FALSE(thumb.DrawFrame(&dc, 400));
    dc.SelectObject(old);
}

// The player window's set-up of the bar: a 516-pixel client gives a 500-pixel channel.
struct SliderFixture
{
    CWnd host;
    CBitSlider slider;
    CBitItem played{IDB_SEEK_PLAYED};
    CBitItem rest{IDB_SEEK_REST};
    CBitItem thumb{IDB_SEEK_THUMB, 6, 12};
    SliderFixture()
    {
        host.CreateEx(0, nullptr, "player", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 100), nullptr,
                      0);
        slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 516, 55), &host, 1016);
        slider.SetThumb(&thumb);
        slider.SetBitmapItems(&rest, &played);
        slider.SetThumbOffset(0);
        slider.SetRange(0, 10000);
        // The items' frame size is larger than the screen; the test keeps the bar 516 wide.
        slider.SetWindowPos(nullptr, 0, 40, 516, 15, SWP_NOZORDER);
        theApp.m_nScreenCx = 1280;
        theApp.m_nSliderClickPos = 0;
    }
    ~SliderFixture()
    {
        host.DestroyWindow();
        theApp.m_nMediaLength = 0;
    }
};

TEST(BitSlider, ClickSeeksToTheChannelShareAndLeavesThePosition)
{
    SliderFixture f;
    CRect channel;
    f.slider.GetChannelRect(channel);
    ASSERT_EQ(channel.Width(), 500);
    const int y = channel.CenterPoint().y;
    afxtest::SimulateMouse(f.slider.m_hWnd, WM_LBUTTONDOWN, POINT{channel.left + 250, y});
    afxtest::SimulateMouse(f.slider.m_hWnd, WM_LBUTTONUP, POINT{channel.left + 250, y});
    EXPECT_EQ(theApp.m_nSliderClickPos, 4981);
    EXPECT_EQ(f.slider.GetPos(), 4981);

    // The channel's first pixel: a unit below one pixel gives a negative position.
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(channel.left, y));
    EXPECT_EQ(theApp.m_nSliderClickPos, -19);
    EXPECT_EQ(f.slider.GetPos(), 0);

    // Without a screen width the release is ignored.
    theApp.m_nScreenCx = 0;
    theApp.m_nSliderClickPos = 0;
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(channel.left + 100, y));
    EXPECT_EQ(theApp.m_nSliderClickPos, 0);
}

TEST(BitSlider, WheelChangesNothingAndTheThumbFollowsThePosition)
{
    SliderFixture f;
    f.slider.SetPos(5000);
    afxtest::SimulateWheel(f.slider.m_hWnd, POINT{100, 7}, -240);
    afxtest::SimulateWheel(f.slider.m_hWnd, POINT{100, 7}, 120);
    EXPECT_EQ(f.slider.GetPos(), 5000);

    f.slider.UpdateWindow(); // paints the channel and moves the thumb window
    CRect thumbWnd, trackbarThumb;
    f.slider.m_thumb.GetWindowRect(thumbWnd);
    f.slider.ScreenToClient(thumbWnd);
    f.slider.CSliderCtrl::GetThumbRect(trackbarThumb);
    EXPECT_EQ(thumbWnd.Width(), 6);
    EXPECT_EQ(thumbWnd.Height(), 12);
    EXPECT_EQ(thumbWnd.top, 0);
    EXPECT_EQ(thumbWnd.left, trackbarThumb.left + (6 - trackbarThumb.Width()) / 2);
    // Played colour left of the thumb, the rest's colour right of it (groove row 7).
    CClientDC dc(&f.slider);
    EXPECT_EQ(dc.GetPixel(thumbWnd.left - 5, 7), RGB(30, 144, 255));
    EXPECT_EQ(dc.GetPixel(thumbWnd.right + 5, 7), RGB(80, 80, 80));
}

TEST(BitSlider, ThumbShowsFrameOneOnHoverTwoOnPressAndZeroOnLeave)
{
    SliderFixture f;
    CBitWnd &thumb = f.slider.m_thumb;
    auto centre = [&] {
        thumb.UpdateWindow();
        CClientDC dc(&thumb);
        return dc.GetPixel(3, 6);
    };
    CBitItem reference(IDB_SEEK_THUMB, 6, 12);
    CClientDC screen(nullptr);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&screen, 6, 12);
    CBitmap *old = mem.SelectObject(&bm);
    COLORREF frame[3];
    for (int i = 0; i < 3; ++i) {
        reference.DrawFrame(&mem, i);
        frame[i] = mem.GetPixel(3, 6);
    }
    mem.SelectObject(old);

    EXPECT_EQ(centre(), frame[0]);
    afxtest::SimulateMouse(thumb.m_hWnd, WM_MOUSEMOVE, POINT{3, 6});
    ASSERT_TRUE(afxtest::FireMouseHover(thumb.m_hWnd));
    EXPECT_EQ(thumb.m_nState, 1);
    EXPECT_EQ(centre(), frame[1]);
    afxtest::SimulateMouse(thumb.m_hWnd, WM_LBUTTONDOWN, POINT{3, 6});
    EXPECT_EQ(centre(), frame[2]);
    afxtest::SimulateMouse(thumb.m_hWnd, WM_LBUTTONUP, POINT{3, 6});
    EXPECT_EQ(thumb.m_nState, 1);
    afxtest::SimulateMouseLeave(thumb.m_hWnd);
    EXPECT_EQ(centre(), frame[0]);
    EXPECT_FALSE(thumb.m_bTracking);
}

TEST(BitSlider, DraggingTheThumbDragsTheTrackbar)
{
    SliderFixture f;
    f.slider.UpdateWindow();
    CBitWnd &thumb = f.slider.m_thumb;
    // The thumb sits at position 0; 125 pixels of a 500-pixel channel are a quarter.
    afxtest::SimulateMouse(thumb.m_hWnd, WM_LBUTTONDOWN, POINT{3, 6});
    afxtest::SimulateMouse(thumb.m_hWnd, WM_MOUSEMOVE, POINT{3 + 125, 6});
    EXPECT_EQ(f.slider.GetPos(), 2500);
    // The release seeks to the pointer's pixel (bar x 129): (121 + 0.05 - 1) / 0.05.
    afxtest::SimulateMouse(thumb.m_hWnd, WM_LBUTTONUP, POINT{3 + 125, 6});
    EXPECT_EQ(theApp.m_nSliderClickPos, 2401);
    EXPECT_EQ(f.slider.GetPos(), 2401);
}

TEST(BitSlider, EveryMoveOfADragMovesTheThumbAndThePlayedPart)
{
    SliderFixture f;
    f.slider.UpdateWindow();
    // What the played and the rest bitmaps show along the bar's middle line.
    CClientDC screen(nullptr);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&screen, 516, 30);
    CBitmap *old = mem.SelectObject(&bm);
    f.played.Draw(&mem, 0, 0, 516, 15, 0, 0);
    f.rest.Draw(&mem, 0, 15, 516, 15, 0, 0);
    const HWND bar = f.slider.m_hWnd;
    CRect thumb;
    f.slider.GetThumbRect(thumb);
    afxtest::SimulateMouse(f.slider.m_thumb.m_hWnd, WM_LBUTTONDOWN, POINT{3, 6});
    int before = f.slider.GetPos();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        afxtest::SimulateMouse(bar, WM_MOUSEMOVE, POINT{thumb.left + 3 + 30 * i, 7});
        EXPECT_GT(f.slider.GetPos(), before);
        before = f.slider.GetPos();
        CRect now;
        f.slider.GetThumbRect(now);
        const int x = now.left - 2;
        ASSERT_NE(mem.GetPixel(x, 7), mem.GetPixel(x, 15 + 7));
        EXPECT_EQ(afxtest::WindowPixel(bar, POINT{x, 7}), mem.GetPixel(x, 7));
    }
    afxtest::SimulateMouse(bar, WM_LBUTTONUP, POINT{thumb.left + 3 + 150, 7});
    mem.SelectObject(old);
}

TEST(BitSlider, TimeTipFollowsTheCursorsShareOfTheScreen)
{
    SliderFixture f;
    CString text;
    f.slider.m_tip.GetText(text, &f.slider);
    EXPECT_TRUE(text.IsEmpty()); // no media: callback text, nobody answers

    theApp.m_nMediaLength = 999;
    SetCursorPos(640, 45);
    f.slider.UpdateTimeTip();
    f.slider.m_tip.GetText(text, &f.slider);
    EXPECT_TRUE(text.IsEmpty());

    theApp.m_nMediaLength = 600000; // 10 minutes over 1280 pixels: 468 ms per pixel
    f.slider.UpdateTimeTip();
    f.slider.m_tip.GetText(text, &f.slider);
    EXPECT_EQ(text, CString("04:59")); // 640 x 468 = 299520 ms
    f.slider.m_tip.GetText(text, &f.slider.m_thumb);
    EXPECT_EQ(text, CString("04:59"));

    // A move over the bar updates it from the pointer's position.
    afxtest::SimulateMouse(f.slider.m_hWnd, WM_MOUSEMOVE, POINT{128, 7});
    f.slider.m_tip.GetText(text, &f.slider);
    EXPECT_EQ(text, CString("00:59")); // 128 x 468 = 59904 ms
}

} // namespace
