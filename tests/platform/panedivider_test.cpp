// Dividers of the extended frame's docking sides: finding a docked pane's container, and moving
// the divider by an offset within what the frame can give.

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// The fixture is a 1280-by-800 frame that accepts docking on every side. Its central view takes
// whatever width the docked panes leave.
class PaneDividers : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CFrameWndEx;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 1280, 800), nullptr, 0));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        // The id AFX_IDW_PANE_FIRST makes the view the frame's central pane, so RecalcLayout sizes
        // it into the space left between docked panes.
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                    AFX_IDW_PANE_FIRST);
    }
    void TearDown() override
    {
        // The check skips DestroyWindow when the frame has no window left.
        if (IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow(); // deletes the frame
    }
    void Dock(CDockablePane &pane, UINT nID, DWORD dwSide, int nWidth)
    {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        // Any side other than left gets CBRS_RIGHT, so only left and right docking are covered.
        ASSERT_TRUE(pane.Create("pane", frame, CRect(0, 0, nWidth, 400), TRUE, nID,
                                style | (dwSide == CBRS_ALIGN_LEFT ? CBRS_LEFT : CBRS_RIGHT)));
        pane.EnableDocking(dwSide);
        frame->DockPane(&pane);
        pane.ShowPane(TRUE, FALSE, FALSE);
        // The width is set after docking, then RecalcLayout applies it, so the pane measures
        // nWidth before the test reads any size.
        pane.SetPaneWidth(nWidth);
        frame->RecalcLayout();
    }
    // The outermost container of the pane's divider.
    static CPaneContainer *Outermost(CDockablePane &pane)
    {
        CPaneDivider *divider = pane.GetDefaultPaneDivider();
        if (!divider)
            return nullptr;
        BOOL bLeft = FALSE;
        CPaneContainer *container = divider->FindPaneContainer(&pane, bLeft);
        // The loop climbs parent links until a container has no parent, which gives the container
        // of the whole side.
        while (container && container->GetParentContainer())
            container = container->GetParentContainer();
        return container;
    }
    static int Width(CWnd &wnd)
    {
        CRect rect;
        wnd.GetWindowRect(rect);
        return rect.Width();
    }

    CFrameWndEx *frame = nullptr;
    CWnd view;
};

TEST_F(PaneDividers, DividerMovesBySideAndTheCentralViewFollows)
{
    struct Case
    {
        DWORD dwSide;
        int nOffsetX; // the offset that widens a 300-pixel pane to 640
    };
    // Moving the left divider right widens the left pane. The right pane widens when its divider
    // moves left, hence -340 for the same 340 pixels.
    for (const Case c : {Case{CBRS_ALIGN_LEFT, 340}, Case{CBRS_ALIGN_RIGHT, -340}}) {
        SCOPED_TRACE(c.dwSide);
        CDockablePane pane;
        Dock(pane, 601, c.dwSide, 300);
        CPaneDivider *divider = pane.GetDefaultPaneDivider();
        ASSERT_NE(divider, nullptr);
        EXPECT_EQ(divider->GetCurrentAlignment(), c.dwSide);
        // The value 2 is neither TRUE nor FALSE, so the check proves FindPaneContainer wrote
        // bLeft.
        BOOL bLeft = 2;
        CPaneContainer *container = divider->FindPaneContainer(&pane, bLeft);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(bLeft, c.dwSide == CBRS_ALIGN_LEFT);
        CPaneContainer *outer = Outermost(pane);
        CRect rect;
        outer->GetWindowRect(rect);
        // Before moving, the side's outer container is exactly as wide as its single 300-pixel
        // pane.
        EXPECT_EQ(rect.Width(), 300);
        const int nViewBefore = Width(view);

        divider->Move(CPoint(c.nOffsetX, 0), TRUE);
        EXPECT_EQ(Width(pane), 640);
        outer->GetWindowRect(rect);
        EXPECT_EQ(rect.Width(), 640);
        EXPECT_EQ(Width(view), nViewBefore - 340) << "the view gives the room";
        // The pane's window is destroyed before the next case, so the side is empty again when the
        // other side is docked.
        pane.DestroyWindow();
    }
}

TEST_F(PaneDividers, FloatingOrUndockedPaneHasNoDividerAndHiddenPanesTakeNoRoom)
{
    CDockablePane pane;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT;
    ASSERT_TRUE(pane.Create("pane", frame, CRect(0, 0, 300, 400), TRUE, 601, style));
    // A pane that has not been docked has no divider.
    EXPECT_EQ(pane.GetDefaultPaneDivider(), nullptr) << "never docked";
    pane.EnableDocking(CBRS_ALIGN_LEFT);
    frame->DockPane(&pane);
    pane.ShowPane(TRUE, FALSE, FALSE);
    ASSERT_NE(pane.GetDefaultPaneDivider(), nullptr);

    CPaneContainer *outer = Outermost(pane);
    pane.ShowPane(FALSE, FALSE, FALSE);
    CRect rect;
    outer->GetWindowRect(rect);
    // While the pane is hidden, its container reports an empty rectangle, so it takes no room. The
    // TRUE form still reports a non-empty one.
    EXPECT_TRUE(rect.IsRectEmpty());
    outer->GetWindowRect(rect, TRUE);
    EXPECT_FALSE(rect.IsRectEmpty());
    pane.ShowPane(TRUE, FALSE, FALSE);

    // A floating pane loses its divider and its docked state, and docking it again gives it a
    // divider back.
    pane.FloatPane(CRect(100, 100, 400, 500));
    EXPECT_EQ(pane.GetDefaultPaneDivider(), nullptr);
    EXPECT_FALSE(pane.IsDocked());
    frame->DockPane(&pane);
    EXPECT_NE(pane.GetDefaultPaneDivider(), nullptr) << "docked again";
}

TEST_F(PaneDividers, AWidthBeyondTheFrameIsClampedToWhatItCanGive)
{
    CDockablePane left, right;
    Dock(left, 601, CBRS_ALIGN_LEFT, 300);
    Dock(right, 602, CBRS_ALIGN_RIGHT, 200);
    // An offset of 5000 is far beyond the 1280-pixel frame. The left pane still grows past 640,
    // but both panes together stay within the frame, the right pane keeps its 200, and the view's
    // width never goes negative.
    left.GetDefaultPaneDivider()->Move(CPoint(5000, 0), TRUE);
    EXPECT_GT(Width(left), 640);
    EXPECT_LE(Width(left) + Width(right), Width(*frame)); // the client area is the central part
    EXPECT_EQ(Width(right), 200) << "the other side keeps its width";
    EXPECT_GE(Width(view), 0);

    // A move of -5000 cannot make the width negative. It narrows the pane only to the limit the
    // pane allows, which is under 300.
    left.GetDefaultPaneDivider()->Move(CPoint(-5000, 0), TRUE);
    EXPECT_LT(Width(left), 300) << "narrowed as far as the pane allows";
}

} // namespace
