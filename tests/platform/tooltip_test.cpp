// The tooltip control: tips come from relayed mouse moves over registered tools.

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"

namespace {

// Builds a message aimed at a window with the cursor one pixel inside its top-left corner: in
// client coordinates in lParam and in screen coordinates in pt.
MSG moveOver(CWnd &wnd, UINT message = WM_MOUSEMOVE)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    return MSG{wnd.GetSafeHwnd(), message, 0, MAKELPARAM(1, 1), 0, rc.left + 1, rc.top + 1};
}

TEST(ToolTips, RelayedMovesOverAToolShowItsLatestTextUnlessInactive)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 40, nullptr,
                              nullptr));
    CButton button, other;
    ASSERT_TRUE(button.Create("b", WS_VISIBLE, CRect(0, 0, 20, 20), &host, 1));
    ASSERT_TRUE(other.Create("o", WS_VISIBLE, CRect(30, 0, 50, 20), &host, 2));
    host.ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();

    CToolTipCtrl tip;
    // Adding a tool before the control has been created fails.
    EXPECT_FALSE(tip.AddTool(&button, "before Create"));
    ASSERT_TRUE(tip.Create(&host, TTS_ALWAYSTIP));
    ASSERT_TRUE(tip.AddTool(&button, "旧的"));
    // Adding the same window again replaces its text instead of adding a second tool, so the count
    // stays at one and the later tip shows the newer text.
    ASSERT_TRUE(tip.AddTool(&button, "关闭"));
    EXPECT_EQ(tip.GetToolCount(), 1);

    MSG click = moveOver(button, WM_LBUTTONDOWN);
    // A relayed button press shows no tip; only relayed mouse moves do.
    tip.RelayEvent(&click);
    EXPECT_EQ(afxtest::ShownToolTip(), "");
    MSG move = moveOver(button);
    tip.RelayEvent(&move);
    EXPECT_EQ(afxtest::ShownToolTip(), "关闭");
    MSG away = moveOver(other);
    tip.RelayEvent(&away);
    EXPECT_EQ(afxtest::ShownToolTip(), "");

    tip.RelayEvent(&move);
    // Deactivating the control hides the tip being shown, and later moves show nothing until it is
    // activated again.
    tip.Activate(FALSE);
    EXPECT_EQ(afxtest::ShownToolTip(), "");
    tip.RelayEvent(&move);
    EXPECT_EQ(afxtest::ShownToolTip(), "");
    tip.Activate(TRUE);
    tip.RelayEvent(&move);
    EXPECT_EQ(afxtest::ShownToolTip(), "关闭");
    // Pop hides the shown tip at once.
    tip.Pop();
    EXPECT_EQ(afxtest::ShownToolTip(), "");
    host.DestroyWindow();
}

} // namespace
