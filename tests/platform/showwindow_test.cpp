// Showing a window without activating it: activation and the focus stay where they were.

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"

namespace {

TEST(ShowWindow, NoActivateLeavesActivationAndFocusWhereTheyWere)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &main, 1));
    main.ShowWindow(SW_SHOW);
    edit.SetFocus();
    afxtest::ProcessEvents();
    ASSERT_EQ(CWnd::GetActiveWindow(), &main);
    ASSERT_EQ(CWnd::GetFocus(), &edit);

    // An owned strip with a control of its own that would take the focus.
    CWnd strip;
    ASSERT_TRUE(strip.CreateEx(0, nullptr, "strip", WS_POPUP, CRect(0, 180, 300, 200), &main, 0));
    CEdit stripEdit;
    ASSERT_TRUE(stripEdit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &strip, 1));
    for (int nCmdShow : {SW_SHOWNOACTIVATE, SW_SHOWNA}) {
        SCOPED_TRACE(nCmdShow);
        strip.ShowWindow(nCmdShow);
        afxtest::ProcessEvents();
        EXPECT_TRUE(strip.IsWindowVisible());
        EXPECT_EQ(CWnd::GetActiveWindow(), &main);
        EXPECT_EQ(CWnd::GetFocus(), &edit);
        strip.ShowWindow(SW_HIDE);
        afxtest::ProcessEvents();
    }

    // A plain show activates the window as before.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    other.ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();
    EXPECT_EQ(CWnd::GetActiveWindow(), &other);
    other.DestroyWindow();
    strip.DestroyWindow();
    main.DestroyWindow();
}

} // namespace
