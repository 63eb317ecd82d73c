// Toolbar button images: the bitmap of the toolbar's id, one image per button in order, with
// the button face's light grey transparent.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

constexpr UINT kToolBar = 9130;

TEST(MfcToolBar, ButtonsShowTheirImagesFromTheBitmapOfTheToolbar)
{
    // The template makes 16-by-15 buttons for ids 9001, 0 and 9002. The 0 entry takes no image, so
    // the two buttons that do have images take the two 16-pixel slices of the 32-pixel bitmap, in
    // order.
    AfxRegisterToolBarTemplate({kToolBar, 16, 15, {9001, 0, 9002}});
    // The bitmap holds two images side by side. The first has red at x 4 to 11, and the second has
    // blue at x 20 to 27, which is 4 to 11 inside its own slice. Everything else is the light grey
    // that the toolbar must draw as transparent.
    AfxRegisterBitmapResource(kToolBar, 32, 15, [](CDC &dc, int, int) {
        dc.FillSolidRect(0, 0, 32, 15, RGB(192, 192, 192));
        dc.FillSolidRect(4, 4, 8, 7, RGB(255, 0, 0));
        dc.FillSolidRect(20, 4, 8, 7, RGB(0, 0, 255));
    });
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0));
    CMFCToolBar bar;
    ASSERT_TRUE(bar.Create(&host, AFX_DEFAULT_TOOLBAR_STYLE, kToolBar));
    ASSERT_TRUE(bar.LoadToolBar(kToolBar));
    // The bar's height comes from its own layout, so the row sampled at size.cy / 2 runs through
    // the middle of the 7-pixel-high coloured squares.
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    bar.MoveWindow(CRect(0, 0, 200, size.cy));
    afxtest::ProcessEvents();

    // Along the middle row: the red image, then the blue one; never the grey around them.
    std::vector<COLORREF> seen;
    for (int x = 0; x < 200; ++x) {
        const std::optional<COLORREF> pixel =
            afxtest::WindowPixel(bar.m_hWnd, POINT{x, size.cy / 2});
        ASSERT_TRUE(pixel.has_value());
        EXPECT_NE(*pixel, RGB(192, 192, 192)) << "at " << x;
        // A colour is recorded only when it differs from the last one recorded, so each run of red
        // or blue pixels counts once. The expected list of exactly red then blue checks both the
        // order of the images and that no image is drawn twice.
        if ((*pixel == RGB(255, 0, 0) || *pixel == RGB(0, 0, 255))
            && (seen.empty() || seen.back() != *pixel))
            seen.push_back(*pixel);
    }
    EXPECT_EQ(seen, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255)}));
    host.DestroyWindow();
}

} // namespace

namespace {

constexpr UINT kCommand = 9011;

class CCountingFrame : public CFrameWnd
{
public:
    int commands = 0;
    void OnCommand9011() { ++commands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingFrame, CFrameWnd)
    ON_COMMAND(kCommand, &CCountingFrame::OnCommand9011)
END_MESSAGE_MAP()

class CCountingPane : public CWnd
{
public:
    int commands = 0;
    void OnCommand9011() { ++commands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingPane, CWnd)
    ON_COMMAND(kCommand, &CCountingPane::OnCommand9011)
END_MESSAGE_MAP()

TEST(MfcToolBar, AClickGoesThroughTheFrameUnlessRoutedToTheOwner)
{
    auto *frame = new CCountingFrame; // deleted with its window
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(0, 0, 400, 300), nullptr, 0));
    CCountingPane pane;
    ASSERT_TRUE(
        pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, 5));
    CMFCToolBar bar;
    ASSERT_TRUE(bar.Create(&pane));
    // The owner is the pane, yet the first click is still expected at the frame. The pane gets the
    // command only after routing through the frame is turned off.
    bar.SetOwner(&pane);
    bar.InsertButton(CMFCToolBarButton(kCommand, -1, "go"));
    bar.MoveWindow(CRect(0, 0, 100, 30));
    afxtest::ProcessEvents();
    // The press and release land at the same point, x 10 of the 100-pixel-wide bar, which is
    // inside the first and only button. ProcessEvents lets the command be delivered before the
    // counts are checked.
    auto click = [&] {
        afxtest::SimulateMouse(bar.m_hWnd, WM_LBUTTONDOWN, POINT{10, 15});
        afxtest::SimulateMouse(bar.m_hWnd, WM_LBUTTONUP, POINT{10, 15});
        afxtest::ProcessEvents();
    };
    click();
    EXPECT_EQ(frame->commands, 1);
    EXPECT_EQ(pane.commands, 0);
    // After this, the frame's count stays at 1 and the pane's count rises. This shows that the
    // same button now reaches only its owner.
    bar.SetRouteCommandsViaFrame(FALSE);
    click();
    EXPECT_EQ(frame->commands, 1);
    EXPECT_EQ(pane.commands, 1);
    frame->DestroyWindow();
}

} // namespace
