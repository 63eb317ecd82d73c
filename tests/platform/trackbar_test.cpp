// The trackbar: its documented geometry, paging, dragging and the notifications to its parent.

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/mouse_hooks.h"

namespace {

class CScrollProbe : public CWnd
{
public:
    std::vector<std::pair<int, int>> scrolls; // code, position
    LRESULT OnScroll(WPARAM w, LPARAM)
    {
        scrolls.emplace_back(LOWORD(w), HIWORD(w));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollProbe, CWnd)
    ON_MESSAGE(WM_HSCROLL, &CScrollProbe::OnScroll)
END_MESSAGE_MAP()

TEST(Trackbar, GeometryPagingAndDragging)
{
    CScrollProbe parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 216, 30), &parent, 77));
    slider.SetRange(0, 100);
    slider.SetPos(50);
    CRect channel, thumb;
    slider.GetChannelRect(channel);
    slider.GetThumbRect(thumb);
    EXPECT_EQ(channel, CRect(8, 13, 208, 17));
    EXPECT_EQ(thumb, CRect(103, 5, 114, 25)); // centre 8 + 50 * 200 / 100
    EXPECT_EQ(slider.GetPageSize(), 20);
    slider.SetPos(500);
    EXPECT_EQ(slider.GetPos(), 100);
    slider.SetPos(50);

    // A press right of the thumb pages down; the release ends the track.
    afxtest::SimulateMouse(slider.m_hWnd, WM_LBUTTONDOWN, POINT{180, 15});
    afxtest::SimulateMouse(slider.m_hWnd, WM_LBUTTONUP, POINT{180, 15});
    EXPECT_EQ(slider.GetPos(), 70);
    std::vector<std::pair<int, int>> want = {{TB_PAGEDOWN, 70}, {TB_ENDTRACK, 70}};
    EXPECT_EQ(parent.scrolls, want);

    // Dragging the thumb by 40 pixels moves 20 positions.
    parent.scrolls.clear();
    slider.GetThumbRect(thumb);
    const int x = thumb.CenterPoint().x;
    afxtest::SimulateMouse(slider.m_hWnd, WM_LBUTTONDOWN, POINT{x, 15});
    afxtest::SimulateMouse(slider.m_hWnd, WM_MOUSEMOVE, POINT{x - 40, 15});
    afxtest::SimulateMouse(slider.m_hWnd, WM_LBUTTONUP, POINT{x - 40, 15});
    EXPECT_EQ(slider.GetPos(), 50);
    want = {{TB_THUMBTRACK, 50}, {TB_THUMBPOSITION, 50}, {TB_ENDTRACK, 50}};
    EXPECT_EQ(parent.scrolls, want);

    // The wheel moves one line per notch.
    afxtest::SimulateWheel(slider.m_hWnd, POINT{20, 15}, -120);
    EXPECT_EQ(slider.GetPos(), 51);
    parent.DestroyWindow();
}

} // namespace
