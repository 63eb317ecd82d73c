// The video surface: frames written by a decoder thread are painted by the window,
// aspect-fitted on black, offscreen.

#include <atomic>
#include <cstdint>
#include <iterator>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/video/videosurface.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Writes one frame of a plain colour, as a decoder does, and presents it.
void PresentPlainFrame(CVideoSurface &surface, unsigned nWidth, unsigned nHeight, unsigned nPitch,
                       std::uint32_t rgb)
{
    auto *pixels = static_cast<std::uint8_t *>(surface.LockFrame());
    ASSERT_NE(pixels, nullptr);
    for (unsigned y = 0; y < nHeight; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(pixels + size_t(y) * nPitch);
        for (unsigned x = 0; x < nWidth; ++x)
            row[x] = rgb; // the top byte stays 0, as decoders leave it
    }
    surface.PresentFrame();
}

struct VideoWindow
{
    CWnd wnd;
    VideoWindow(int cx, int cy)
    {
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, "video", WS_POPUP | WS_VISIBLE, CRect(0, 0, cx, cy),
                                 nullptr, 0));
    }
    std::optional<COLORREF> Pixel(int x, int y)
    {
        afxtest::ProcessEvents();
        return afxtest::WindowPixel(wnd.GetSafeHwnd(), POINT{x, y});
    }
};

TEST(VideoSurface, OneSurfacePerWindowAndNoneForABadHandle)
{
    VideoWindow a(50, 50), b(50, 50);
    auto surface = AfxGetVideoSurface(a.wnd.GetSafeHwnd());
    ASSERT_TRUE(surface);
    EXPECT_EQ(AfxGetVideoSurface(a.wnd.GetSafeHwnd()), surface);
    EXPECT_NE(AfxGetVideoSurface(b.wnd.GetSafeHwnd()), surface);
    EXPECT_FALSE(AfxGetVideoSurface(nullptr));
    EXPECT_FALSE(AfxGetVideoSurface(reinterpret_cast<HWND>(0x7)));
}

TEST(VideoSurface, PaintsTheLatestFrameAspectFittedOnBlack)
{
    VideoWindow video(100, 100);
    auto surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
    EXPECT_EQ(video.Pixel(50, 50), kBlack); // nothing presented yet

    // A 5 x 2 frame: rows padded beyond the width, fitted as 100 x 40 in the middle.
    unsigned pitch = 0, lines = 0;
    ASSERT_TRUE(surface->Configure(5, 2, pitch, lines));
    EXPECT_GE(pitch, 5u * 4);
    EXPECT_GE(lines, 2u);
    PresentPlainFrame(*surface, 5, 2, pitch, 0x00FF0000);
    EXPECT_EQ(video.Pixel(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(video.Pixel(99, 50), RGB(255, 0, 0));
    EXPECT_EQ(video.Pixel(50, 10), kBlack);
    EXPECT_EQ(video.Pixel(50, 90), kBlack);

    PresentPlainFrame(*surface, 5, 2, pitch, 0x000000FF);
    EXPECT_EQ(video.Pixel(50, 50), RGB(0, 0, 255));
    unsigned cx = 0, cy = 0;
    EXPECT_TRUE(surface->GetFrameSize(cx, cy));
    EXPECT_EQ(cx, 5u);
    EXPECT_EQ(cy, 2u);
    EXPECT_EQ(surface->GetFrameCount(), 2u);

    // A window of another shape: the frame now fills the height with bars at the sides.
    video.wnd.MoveWindow(0, 0, 200, 20);
    EXPECT_EQ(video.Pixel(100, 10), RGB(0, 0, 255));
    EXPECT_EQ(video.Pixel(10, 10), kBlack);

    surface->Reset();
    EXPECT_EQ(video.Pixel(100, 10), kBlack);
    EXPECT_FALSE(surface->GetFrameSize(cx, cy));
}

// What the screen shows, without making the window paint: a new frame repaints only the
// picture, so when the picture changes shape the rest of the window must be painted again too,
// or parts of the old picture and bars would stay on the screen.
TEST(VideoSurface, TheScreenKeepsNoPartOfAnOldPicture)
{
    VideoWindow video(100, 100);
    const HWND hWnd = video.wnd.GetSafeHwnd();
    auto surface = AfxGetVideoSurface(hWnd);
    struct Point
    {
        POINT at;
        COLORREF want;
    };
    const auto expectShown = [&](const char *what, std::initializer_list<Point> points) {
        SCOPED_TRACE(what);
        for (int round = 0; round < 50; ++round) {
            afxtest::ProcessEvents();
            bool all = true;
            for (const Point &p : points)
                all = all && afxtest::ShownPixel(hWnd, p.at) == p.want;
            if (all)
                return;
        }
        for (const Point &p : points)
            EXPECT_EQ(afxtest::ShownPixel(hWnd, p.at), p.want)
                << "the screen at " << p.at.x << "," << p.at.y << " after 50 rounds of events";
    };
    unsigned pitch = 0, lines = 0;
    ASSERT_TRUE(surface->Configure(5, 2, pitch, lines)); // wide: 100 x 40 in the middle
    PresentPlainFrame(*surface, 5, 2, pitch, 0x00FF0000);
    expectShown("a wide frame", {{{50, 50}, RGB(255, 0, 0)}, {{50, 10}, kBlack}});

    ASSERT_TRUE(surface->Configure(2, 5, pitch, lines)); // tall: 40 x 100 in the middle
    PresentPlainFrame(*surface, 2, 5, pitch, 0x000000FF);
    expectShown("a tall frame", {{{50, 10}, RGB(0, 0, 255)}, {{10, 50}, kBlack}});
    PresentPlainFrame(*surface, 2, 5, pitch, 0x0000FF00);
    expectShown("the next tall frame", {{{50, 90}, RGB(0, 255, 0)}, {{90, 50}, kBlack}});

    surface->Reset();
    expectShown("no frame", {{{50, 50}, kBlack}});
}

// The window paints from buffers it trades with the decoder: a new frame size, with frames
// presented while the window still holds one of the old size, paints the new frames whole.
TEST(VideoSurface, PaintsFramesOfANewSizeAfterTheOldOnes)
{
    VideoWindow video(64, 64);
    auto surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
    unsigned pitch = 0, lines = 0;
    ASSERT_TRUE(surface->Configure(64, 64, pitch, lines));
    PresentPlainFrame(*surface, 64, 64, pitch, 0x00FF0000);
    PresentPlainFrame(*surface, 64, 64, pitch, 0x00FF0000);
    EXPECT_EQ(video.Pixel(32, 32), RGB(255, 0, 0));

    const std::pair<unsigned, unsigned> sizes[] = {{200, 200}, {8, 8}, {64, 64}};
    const std::uint32_t colours[] = {0x0000FF00, 0x000000FF, 0x00FFFFFF};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const auto [cx, cy] = sizes[i];
        ASSERT_TRUE(surface->Configure(cx, cy, pitch, lines));
        for (int frame = 0; frame < 3; ++frame) {
            PresentPlainFrame(*surface, cx, cy, pitch, colours[i]);
            const COLORREF want =
                RGB(colours[i] >> 16 & 0xFF, colours[i] >> 8 & 0xFF, colours[i] & 0xFF);
            EXPECT_EQ(video.Pixel(2, 2), want) << cx << " x " << cy << ", frame " << frame;
            EXPECT_EQ(video.Pixel(61, 61), want) << cx << " x " << cy << ", frame " << frame;
        }
    }
}

// The video control of a dialog moves into another window (a pane, a full-screen window) and
// keeps painting the frames; its own text is never drawn over the video.
TEST(VideoSurface, FollowsItsControlIntoAnotherWindow)
{
    VideoWindow dialog(120, 120), fullScreen(300, 200);
    CStatic control;
    ASSERT_TRUE(control.Create("video here", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 90),
                               &dialog.wnd, 1001));
    auto surface = AfxGetVideoSurface(control.GetSafeHwnd());
    unsigned pitch = 0, lines = 0;
    ASSERT_TRUE(surface->Configure(4, 4, pitch, lines));
    PresentPlainFrame(*surface, 4, 4, pitch, 0x00FF0000);
    EXPECT_EQ(dialog.Pixel(50, 50), RGB(255, 0, 0));

    control.SetParent(&fullScreen.wnd);
    control.MoveWindow(0, 0, 300, 200);
    PresentPlainFrame(*surface, 4, 4, pitch, 0x0000FF00);
    EXPECT_EQ(fullScreen.Pixel(150, 100), RGB(0, 255, 0));
    EXPECT_EQ(fullScreen.Pixel(20, 100), kBlack); // bars at the sides
    EXPECT_EQ(AfxGetVideoSurface(control.GetSafeHwnd()), surface);
}

TEST(VideoSurface, RefusesSizesItCannotHold)
{
    CVideoSurface surface;
    unsigned pitch = 1, lines = 1;
    for (auto [cx, cy] : {std::pair{0u, 10u}, {10u, 0u}, {100000u, 10u}}) {
        SCOPED_TRACE(testing::Message() << cx << " x " << cy);
        EXPECT_FALSE(surface.Configure(cx, cy, pitch, lines));
        EXPECT_EQ(pitch, 0u);
        EXPECT_EQ(surface.LockFrame(), nullptr);
        surface.PresentFrame(); // nothing to present: ignored
        EXPECT_EQ(surface.GetFrameCount(), 0u);
    }
}

TEST(VideoSurface, OutlivesItsWindowForTheDecoder)
{
    std::shared_ptr<CVideoSurface> surface;
    {
        VideoWindow video(40, 40);
        surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
        unsigned pitch = 0, lines = 0;
        ASSERT_TRUE(surface->Configure(8, 8, pitch, lines));
        PresentPlainFrame(*surface, 8, 8, pitch, 0x0000FF00);
        video.wnd.DestroyWindow();
        // A repaint request may still be queued for the window that is gone.
        PresentPlainFrame(*surface, 8, 8, pitch, 0x0000FF00);
        afxtest::ProcessEvents();
    }
    unsigned pitch = 0, lines = 0;
    ASSERT_TRUE(surface->Configure(8, 8, pitch, lines));
    PresentPlainFrame(*surface, 8, 8, pitch, 0x0000FF00);
    EXPECT_EQ(surface->GetFrameCount(), 3u);
}

// The decoder runs on its own thread while the window paints: every painted pixel is one of
// the presented colours, never a torn or half-configured frame (run under TSan as well).
TEST(VideoSurface, PaintsWhileADecoderThreadPresents)
{
    VideoWindow video(64, 64);
    auto surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
    std::atomic<bool> done{false};
    std::thread decoder([&] {
        unsigned side = 0, pitch = 0, lines = 0;
        for (int i = 0; i < 300; ++i) {
            if (i % 50 == 0) { // reconfigured now and then
                side = 16 + unsigned(i / 50);
                surface->Configure(side, side, pitch, lines);
            }
            PresentPlainFrame(*surface, side, side, pitch, i % 2 ? 0x00FF0000 : 0x0000FF00);
        }
        done = true;
    });
    int painted = 0;
    while (!done || painted == 0) {
        const std::optional<COLORREF> c = video.Pixel(32, 32);
        EXPECT_TRUE(c == RGB(255, 0, 0) || c == RGB(0, 255, 0) || c == kBlack)
            << std::hex << c.value_or(CLR_INVALID);
        ++painted;
    }
    decoder.join();
    EXPECT_EQ(surface->GetFrameCount(), 300u);
}

} // namespace
