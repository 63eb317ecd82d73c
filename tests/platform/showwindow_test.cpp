// Showing a window without activating it: activation and the focus stay where they were; a
// maximised window takes the screen the layer reports.

#include <vector>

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

// The hide hook calls back once, at the next hide of its own window only.
TEST(ShowWindow, TheHideHookCallsBackOnceAsItsWindowHides)
{
    CWnd main, other;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    main.ShowWindow(SW_SHOW);
    other.ShowWindow(SW_SHOW);
    std::vector<bool> visibleWhenCalled;
    afxtest::WhenHidden(main.m_hWnd, [&] { visibleWhenCalled.push_back(main.IsWindowVisible()); });
    other.ShowWindow(SW_HIDE);
    main.ShowWindow(SW_SHOW);
    EXPECT_TRUE(visibleWhenCalled.empty());
    main.ShowWindow(SW_HIDE);
    EXPECT_EQ(visibleWhenCalled, std::vector<bool>{false});
    main.ShowWindow(SW_SHOW);
    main.ShowWindow(SW_HIDE);
    afxtest::ProcessEvents();
    EXPECT_EQ(visibleWhenCalled.size(), 1u);
    other.DestroyWindow();
    main.DestroyWindow();
}

// A test session's screen is the one the layer reports, not the toolkit's own: a maximised
// frame window covers its client area at that size, and restoring gives its place back.
TEST(ShowWindow, MaximisedFrameCoversTheReportedScreen)
{
    afxtest::SetScreenSize(1024, 700);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 20, 310, 220),
                               nullptr, 0));
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(frame.IsZoomed());
    CRect client;
    frame.GetClientRect(client);
    EXPECT_EQ(client.Width(), 1024);
    EXPECT_EQ(client.Height(), 700);

    frame.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(frame.IsZoomed());
    frame.GetClientRect(client);
    EXPECT_EQ(client.Width(), 300);
    EXPECT_EQ(client.Height(), 200);
    frame.DestroyWindow();
    afxtest::SetScreenSize(1280, 800);
}

} // namespace
