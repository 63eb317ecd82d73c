// Input from the window system: each event reaches its window once, with the keys held.

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

// One record per input message the probe handles. Each record is filled in while the message is
// being handled, so ctrlDown matches that moment.
struct Received
{
    UINT message;
    // For mouse messages this carries the MK_ flags; for WM_KEYDOWN it carries the key code.
    WPARAM wParam;
    bool ctrlDown; // GetKeyState(VK_CONTROL) while the message was handled
};

// Records the input messages it handles and those it pre-translates for its children.
class CInputProbe : public CWnd
{
public:
    std::vector<Received> handled;
    std::vector<UINT> preTranslated;
    // One handler serves all six mapped messages. GetCurrentMessage tells them apart, because
    // ON_MESSAGE passes only wParam and lParam.
    LRESULT OnInput(WPARAM wParam, LPARAM)
    {
        handled.push_back(Received{GetCurrentMessage()->message, wParam,
                                   (GetKeyState(VK_CONTROL) & 0x8000) != 0});
        return 0;
    }
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        // Every message offered is recorded, including ones the probe does not handle, such as
        // WM_KEYUP. The tests filter those out.
        preTranslated.push_back(pMsg->message);
        return FALSE;
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const Received &r : handled)
            n += r.message == message;
        return n;
    }
    DECLARE_MESSAGE_MAP()
};

// WM_KEYUP and the right-button messages are not mapped, so they never appear in handled.
BEGIN_MESSAGE_MAP(CInputProbe, CWnd)
    ON_MESSAGE(WM_MOUSEMOVE, &CInputProbe::OnInput)
    ON_MESSAGE(WM_LBUTTONDOWN, &CInputProbe::OnInput)
    ON_MESSAGE(WM_LBUTTONUP, &CInputProbe::OnInput)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CInputProbe::OnInput)
    ON_MESSAGE(WM_MOUSEWHEEL, &CInputProbe::OnInput)
    ON_MESSAGE(WM_KEYDOWN, &CInputProbe::OnInput)
END_MESSAGE_MAP()

// A bare window between the two that handles nothing, so the toolkit hands its input on.
struct InputFixture
{
    // Declared outer, middle, inner, so the members are destroyed inner first.
    CInputProbe outer;
    CWnd middle;
    CInputProbe inner;
    InputFixture()
    {
        EXPECT_TRUE(outer.CreateEx(0, nullptr, "outer", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, 200, 200), nullptr, 0));
        EXPECT_TRUE(middle.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 190),
                                  &outer, 1));
        // Inner sits at (10, 10) in middle, which sits at (10, 10) in outer, so inner's origin is
        // (20, 20) in outer's client area.
        EXPECT_TRUE(inner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110),
                                 &middle, 2));
        afxtest::ProcessEvents();
    }
};

TEST(Input, EachMoveNotchAndClickArrivesOnceAndIsPreTranslatedOnce)
{
    InputFixture f;
    for (int i = 0; i < 5; ++i)
        afxtest::SimulateMouse(f.inner.m_hWnd, WM_MOUSEMOVE, POINT{10 + i, 20});
    for (int i = 0; i < 4; ++i)
        afxtest::SimulateWheel(f.inner.m_hWnd, POINT{20, 20}, -120);
    afxtest::SimulateMouse(f.inner.m_hWnd, WM_LBUTTONDOWN, POINT{20, 20});
    afxtest::SimulateMouse(f.inner.m_hWnd, WM_LBUTTONUP, POINT{20, 20});
    afxtest::PressKey(f.inner.m_hWnd, 'A');

    EXPECT_EQ(f.inner.Count(WM_MOUSEMOVE), 5);
    EXPECT_EQ(f.inner.Count(WM_MOUSEWHEEL), 4);
    EXPECT_EQ(f.inner.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(f.inner.Count(WM_LBUTTONUP), 1);
    EXPECT_EQ(f.inner.Count(WM_KEYDOWN), 1);
    EXPECT_TRUE(f.outer.handled.empty()) << "handed on to the outer window as its own input";
    // The inner window and the outer one each pre-translate every message once.
    std::vector<UINT> expected;
    for (const Received &r : f.inner.handled)
        expected.push_back(r.message);
    std::vector<UINT> outerSeen;
    for (UINT m : f.outer.preTranslated)
        if (m != WM_KEYUP)
            outerSeen.push_back(m);
    EXPECT_EQ(outerSeen, expected);
    // Equal totals, key-ups included, show that neither window saw a message twice.
    EXPECT_EQ(f.inner.preTranslated.size(), f.outer.preTranslated.size());
}

TEST(Input, InputToTheBareWindowReachesItsParentsOnlyThroughPreTranslate)
{
    InputFixture f;
    for (int i = 0; i < 3; ++i)
        afxtest::SimulateMouse(f.middle.m_hWnd, WM_MOUSEMOVE, POINT{150, 150 + i});
    EXPECT_TRUE(f.outer.handled.empty());
    EXPECT_EQ(f.outer.preTranslated, (std::vector<UINT>(3, WM_MOUSEMOVE)));
}

TEST(Input, ADoubleClickWithCtrlHeldArrivesAsDoubleClickWithTheControlFlag)
{
    InputFixture f;
    const HWND h = f.inner.m_hWnd;
    afxtest::SimulateMouse(h, WM_LBUTTONDOWN, POINT{30, 30}, MK_CONTROL);
    afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{30, 30}, MK_CONTROL);
    afxtest::SimulateMouse(h, WM_LBUTTONDBLCLK, POINT{30, 30}, MK_CONTROL);
    afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{30, 30}, MK_CONTROL);
    std::vector<UINT> order;
    for (const Received &r : f.inner.handled)
        if (r.message != WM_MOUSEMOVE) // the pointer moving there first
            order.push_back(r.message);
    EXPECT_EQ(order,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    // Every record, the pointer's first moves included, is expected to carry MK_CONTROL in wParam
    // and to see Ctrl down in GetKeyState.
    for (const Received &r : f.inner.handled) {
        SCOPED_TRACE(r.message);
        EXPECT_TRUE(r.wParam & MK_CONTROL);
        EXPECT_TRUE(r.ctrlDown);
    }
    // The second-last record is expected to be the WM_LBUTTONDBLCLK, which should still report the
    // left button down.
    EXPECT_TRUE(f.inner.handled[f.inner.handled.size() - 2].wParam & MK_LBUTTON);

    // Two clicks apart in time stay two clicks.
    f.inner.handled.clear();
    for (int i = 0; i < 2; ++i) {
        afxtest::SimulateMouse(h, WM_LBUTTONDOWN, POINT{30, 30});
        afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{30, 30});
    }
    EXPECT_EQ(f.inner.Count(WM_LBUTTONDOWN), 2);
    EXPECT_EQ(f.inner.Count(WM_LBUTTONDBLCLK), 0);
    // These clicks pass no flags, so the last record must no longer show Ctrl.
    EXPECT_FALSE(f.inner.handled.back().wParam & MK_CONTROL);
}

TEST(Input, ThePointerLeavingAndComingBackToItsPointMovesAgain)
{
    InputFixture f;
    afxtest::SimulateMouse(f.inner.m_hWnd, WM_MOUSEMOVE, POINT{5, 5});
    afxtest::SimulateMouseLeave(f.inner.m_hWnd);
    afxtest::SimulateMouse(f.inner.m_hWnd, WM_MOUSEMOVE, POINT{5, 5});
    // The move back to the same point after the leave is delivered, not dropped as a repeat of the
    // last position.
    EXPECT_EQ(f.inner.Count(WM_MOUSEMOVE), 2);
}

// Paints a black 20x20 square, which covers the whole client area of the 20x20 window it is
// created as.
class CBlackWnd : public CWnd
{
public:
    void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBlackWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(WindowPixel, AFailedReadIsNoColour)
{
    CBlackWnd black;
    ASSERT_TRUE(black.CreateEx(0, nullptr, "black", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20),
                               nullptr, 0));
    EXPECT_EQ(afxtest::WindowPixel(black.m_hWnd, POINT{5, 5}), RGB(0, 0, 0));
    // x = 25 lies past the 20-pixel width.
    EXPECT_EQ(afxtest::WindowPixel(black.m_hWnd, POINT{25, 5}), std::nullopt) << "outside";
    const HWND gone = black.m_hWnd;
    black.DestroyWindow();
    // After DestroyWindow the saved handle no longer names a window.
    EXPECT_EQ(afxtest::WindowPixel(gone, POINT{5, 5}), std::nullopt);
    EXPECT_EQ(afxtest::WindowPixel(nullptr, POINT{5, 5}), std::nullopt);
}

} // namespace
