// The idle work in the event loop: it runs once the loop waits after input, a timer or a posted
// message, at most once in each gap, and never for a video frame or a repaint alone.

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/video/videosurface.h"

namespace {

struct CountingApp : CWinApp
{
    CountingApp() : CWinApp("QuillIdleTest") {}
    BOOL OnIdle(LONG) override
    {
        ++nRounds;
        return FALSE;
    }
    int nRounds = 0;
};

struct IdleLoop : ::testing::Test
{
    CountingApp app;
    CWnd wnd;

    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "idle", WS_POPUP | WS_VISIBLE, CRect(0, 0, 64, 48),
                                 nullptr, 0));
        // Whatever came before this test (the window's activation among it) gets its round once
        // the gap after an earlier one is over, then the gap after this round passes too.
        afxtest::ProcessEvents();
        PassTheGap();
        wnd.PostMessage(WM_NULL, 0, 0);
        afxtest::ProcessEvents();
        afxtest::RunEventLoop(1);
        ASSERT_EQ(app.nRounds, 1);
        PassTheGap();
        app.nRounds = 0;
    }

    static void PassTheGap() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

TEST_F(IdleLoop, VideoFramesAndRepaintsNeverRunIt)
{
    std::shared_ptr<CVideoSurface> surface = AfxGetVideoSurface(wnd.GetSafeHwnd());
    unsigned nPitch = 0, nLines = 0;
    ASSERT_TRUE(surface->Configure(64, 48, nPitch, nLines));
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(surface->LockFrame(), nullptr);
        surface->PresentFrame(); // wakes the loop, which repaints the window
        afxtest::RunEventLoop(2);
    }
    wnd.Invalidate();
    afxtest::RunEventLoop(2);
    EXPECT_EQ(app.nRounds, 0);
}

TEST_F(IdleLoop, InputAndPostedMessagesRunItOnceInEachGap)
{
    afxtest::SimulateMouse(wnd.GetSafeHwnd(), WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(wnd.GetSafeHwnd(), WM_LBUTTONUP, POINT{5, 5});
    afxtest::ProcessEvents();
    afxtest::RunEventLoop(1);
    ASSERT_EQ(app.nRounds, 1) << "after a click";
    const auto first = std::chrono::steady_clock::now();

    // A message posted within the gap runs it once the gap is over, once.
    wnd.PostMessage(WM_NULL, 0, 0);
    wnd.PostMessage(WM_NULL, 0, 0);
    afxtest::ProcessEvents();
    afxtest::RunEventLoop(1);
    EXPECT_EQ(app.nRounds, 1) << "within the gap";
    afxtest::RunEventLoop(2); // the end of the gap wakes the loop from its first wait
    EXPECT_EQ(app.nRounds, 2);
    EXPECT_GE(std::chrono::steady_clock::now() - first, std::chrono::milliseconds(200));
}

TEST_F(IdleLoop, TheTestHookStillRunsItAtOnce)
{
    afxtest::RunIdle();
    afxtest::RunIdle();
    EXPECT_EQ(app.nRounds, 2);
}

} // namespace
