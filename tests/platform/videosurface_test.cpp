// The video surface: frames written by a decoder thread are painted by the window,
// aspect-fitted on black, offscreen.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Writes one planar YUV 4:2:0 frame of a plain colour and presents it.
void PresentPlainYuvFrame(CVideoSurface &surface, unsigned nWidth, unsigned nHeight,
                          const unsigned nPitches[3], std::uint8_t y, std::uint8_t u,
                          std::uint8_t v)
{
    void *planes[3] = {};
    surface.LockPlanes(planes);
    const std::uint8_t values[3] = {y, u, v};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(planes[i], nullptr);
        const unsigned cx = i ? (nWidth + 1) / 2 : nWidth, cy = i ? (nHeight + 1) / 2 : nHeight;
        for (unsigned row = 0; row < cy; ++row)
            std::memset(static_cast<std::uint8_t *>(planes[i]) + size_t(row) * nPitches[i],
                        values[i], cx);
    }
    surface.PresentFrame();
}

// Video-range white and black.
constexpr std::uint8_t kYuvWhite[3] = {235, 128, 128};
constexpr std::uint8_t kYuvBlack[3] = {16, 128, 128};

bool Near(std::optional<COLORREF> c, COLORREF want)
{
    if (!c)
        return false;
    for (int shift : {0, 8, 16})
        if (std::abs(int(*c >> shift & 0xFF) - int(want >> shift & 0xFF)) > 8)
            return false;
    return true;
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

// Planar frames are scaled to the size the window shows them at before they reach it, follow
// the window's size from one frame to the next, and the last one stays, scaled, when the
// window changes size without a new frame (a paused video).
TEST(VideoSurface, PlanarFramesArriveAtThePicturesSize)
{
    VideoWindow video(100, 100);
    auto surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
    unsigned pitches[3] = {}, lines[3] = {};
    ASSERT_TRUE(surface->ConfigureYuv(17, 9, pitches, lines)); // odd sizes: half planes round up
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(pitches[i], i ? 9u : 17u);
    EXPECT_GE(lines[0], 9u);
    EXPECT_GE(lines[1], 5u);

    struct Case
    {
        int cx, cy;                // window
        unsigned frameCx, frameCy; // the frame as it arrives
        POINT inside, bar;
    };
    const Case cases[] = {{100, 100, 100, 52, {50, 50}, {50, 10}},
                          {200, 20, 37, 20, {100, 10}, {10, 10}},
                          {40, 300, 40, 21, {20, 150}, {20, 20}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
        video.wnd.MoveWindow(0, 0, c.cx, c.cy);
        afxtest::ProcessEvents();
        PresentPlainYuvFrame(*surface, 17, 9, pitches, 82, 90, 240); // red
        unsigned cx = 0, cy = 0;
        EXPECT_TRUE(surface->GetFrameSize(cx, cy));
        EXPECT_EQ(cx, c.frameCx);
        EXPECT_EQ(cy, c.frameCy);
        EXPECT_TRUE(Near(video.Pixel(c.inside.x, c.inside.y), RGB(255, 0, 0)))
            << std::hex << video.Pixel(c.inside.x, c.inside.y).value_or(CLR_INVALID);
        EXPECT_EQ(video.Pixel(c.bar.x, c.bar.y), kBlack);
    }

    PresentPlainYuvFrame(*surface, 17, 9, pitches, kYuvWhite[0], kYuvWhite[1], kYuvWhite[2]);
    EXPECT_TRUE(Near(video.Pixel(20, 150), RGB(255, 255, 255)));
    video.wnd.MoveWindow(0, 0, 300, 100); // no new frame: the last one, scaled
    EXPECT_TRUE(Near(video.Pixel(150, 50), RGB(255, 255, 255)));
    EXPECT_EQ(video.Pixel(10, 50), kBlack);

    // Frames scaled up when the window is larger than they are.
    ASSERT_TRUE(surface->ConfigureYuv(196, 100, pitches, lines));
    video.wnd.MoveWindow(0, 0, 600, 400);
    afxtest::ProcessEvents();
    PresentPlainYuvFrame(*surface, 196, 100, pitches, 82, 90, 240);
    unsigned cx = 0, cy = 0;
    EXPECT_TRUE(surface->GetFrameSize(cx, cy));
    EXPECT_EQ(cx, 600u);
    EXPECT_EQ(cy, 306u);
    EXPECT_TRUE(Near(video.Pixel(300, 200), RGB(255, 0, 0)));
    EXPECT_EQ(video.Pixel(300, 20), kBlack);

    surface->Reset();
    EXPECT_EQ(video.Pixel(300, 200), kBlack);
    void *planes[3] = {};
    surface->LockPlanes(planes);
    EXPECT_EQ(planes[0], nullptr);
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
        unsigned side = 0, pitch = 0, lines = 0, pitches[3] = {}, planeLines[3] = {};
        for (int i = 0; i < 300; ++i) {
            // Reconfigured now and then, in turn for 32-bit and for planar frames.
            const bool planar = i / 50 % 2;
            if (i % 50 == 0) {
                side = 16 + unsigned(i / 50);
                if (planar)
                    surface->ConfigureYuv(side, side, pitches, planeLines);
                else
                    surface->Configure(side, side, pitch, lines);
            }
            const std::uint8_t *yuv = i % 2 ? kYuvWhite : kYuvBlack;
            if (planar)
                PresentPlainYuvFrame(*surface, side, side, pitches, yuv[0], yuv[1], yuv[2]);
            else
                PresentPlainFrame(*surface, side, side, pitch, i % 2 ? 0x00FF0000 : 0x0000FF00);
        }
        done = true;
    });
    int painted = 0;
    while (!done || painted == 0) {
        // The window changes size while planar frames are scaled to it.
        video.wnd.MoveWindow(0, 0, 64 + painted % 3 * 8, 64);
        const std::optional<COLORREF> c = video.Pixel(32, 32);
        EXPECT_TRUE(c == RGB(255, 0, 0) || c == RGB(0, 255, 0) || Near(c, kBlack)
                    || Near(c, RGB(255, 255, 255)))
            << std::hex << c.value_or(CLR_INVALID);
        ++painted;
    }
    decoder.join();
    EXPECT_EQ(surface->GetFrameCount(), 300u);
}

} // namespace
