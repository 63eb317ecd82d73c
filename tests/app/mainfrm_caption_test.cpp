// The caption bar: its set-up, the colour and icon of each message kind, the countdown on timer
// 2400, messages dropped while the player is full screen, and the pending status message handed
// over by the one-second timers.

#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "resources/resource.h"
#include "tests/support/fixtures.h"

namespace {

class CaptionBar : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        afxtest::SetScreenSize(1280, 800);
        AfxSetCommandLine({});
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        theApp.m_bFullscreen = 0;
        theApp.m_strStatusText.Empty();
    }
    void TearDown() override
    {
        theApp.m_bFullscreen = 0;
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }
    void fire(UINT_PTR nID, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i)
            ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), nID)) << nID;
    }
    // The colour the bar shows near its right end, where neither icon nor text is drawn.
    std::optional<COLORREF> shownBackground()
    {
        CRect rc;
        frame->m_wndCaptionBar.GetClientRect(rc);
        return afxtest::WindowPixel(frame->m_wndCaptionBar.GetSafeHwnd(),
                                    POINT{rc.right - 8, rc.Height() / 2});
    }
    static HICON sharedIcon(UINT nID)
    {
        return static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nID),
                                            IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                            GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    TempProgramDir dir;
    CMainFrame *frame = nullptr;
};

TEST_F(CaptionBar, IsCreatedHiddenBottomAlignedWithItsPlaceholderAndFont)
{
    CMyCaptionBar &bar = frame->m_wndCaptionBar;
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CMFCCaptionBar)));
    EXPECT_EQ(bar.GetDlgCtrlID(), 2014);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_TRUE(bar.IsMessageBarMode());
    EXPECT_EQ(bar.GetPaneAlignment(), DWORD(CBRS_ALIGN_BOTTOM));
    EXPECT_FALSE(bar.IsFlatBorder());
    EXPECT_EQ(bar.GetMargin(), 0);
    EXPECT_EQ(bar.GetText(), "这是一个例子！");
    EXPECT_EQ(bar.GetTextAlignment(), CMFCCaptionBar::ALIGN_LEFT);
    EXPECT_EQ(bar.GetBitmapResource(), UINT(IDB_CAPTION_INFO));
    ASSERT_NE(bar.GetFont(), nullptr);
    LOGFONT lf{}, regular{};
    bar.GetFont()->GetLogFont(&lf);
    GetGlobalData()->fontRegular.GetLogFont(&regular);
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_STREQ(lf.lfFaceName, regular.lfFaceName);

    // The font is made once: a second frame's bar writes with the same font object.
    CFont *first = bar.GetFont();
    theApp.m_pMainWnd->DestroyWindow();
    ASSERT_TRUE(theApp.InitInstance());
    frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_wndCaptionBar.GetFont(), first);
}

TEST_F(CaptionBar, EachKindHasItsBackgroundAndIcon)
{
    struct Case
    {
        int kind;
        COLORREF background;
        UINT icon;
    };
    const Case cases[] = {
        {1, 0x0000FF, 453}, {2, 0x1299FF, 455}, {3, 0x007700, 454},
        {0, 0x007700, 454}, {7, 0x007700, 454}, {-1, 0x007700, 454},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        CString text;
        text.Format("消息 %d", c.kind);
        frame->ShowCaptionMessage(c.kind, text, 5);
        CMyCaptionBar &bar = frame->m_wndCaptionBar;
        EXPECT_TRUE(bar.IsVisible());
        EXPECT_EQ(bar.GetText(), text);
        EXPECT_EQ(bar.m_clrBarBackground, c.background);
        EXPECT_EQ(bar.m_clrBarText, 0xFFFFFFu);
        ASSERT_NE(frame->m_hStatusIcon, nullptr);
        EXPECT_EQ(frame->m_hStatusIcon, sharedIcon(c.icon));
        EXPECT_EQ(bar.GetIcon(), frame->m_hStatusIcon);
        EXPECT_EQ(shownBackground(), c.background);
        EXPECT_EQ(theApp.m_nCaptionCountdown, 5);
    }
}

TEST_F(CaptionBar, MessageHidesOnTheTickAfterItsSecondsRunOut)
{
    for (int seconds : {0, 1, 3}) {
        SCOPED_TRACE(seconds);
        frame->ShowCaptionMessage(3, "倒计时", seconds);
        fire(2400, seconds);
        EXPECT_TRUE(frame->m_wndCaptionBar.IsVisible());
        fire(2400);
        EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
        fire(2400);
        EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
    }

    // A new message replaces the text and colour at once and counts its own seconds.
    frame->ShowCaptionMessage(1, "第一条", 5);
    fire(2400, 4);
    frame->ShowCaptionMessage(2, "第二条", 2);
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "第二条");
    EXPECT_EQ(frame->m_wndCaptionBar.m_clrBarBackground, 0x1299FFu);
    fire(2400, 2);
    EXPECT_TRUE(frame->m_wndCaptionBar.IsVisible());
    fire(2400);
    EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
}

TEST_F(CaptionBar, MessagesWhileFullScreenAreDroppedForGood)
{
    theApp.m_bFullscreen = 1;
    frame->ShowCaptionMessage(1, "全屏时的消息", 5);
    EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "这是一个例子！");

    theApp.PostStatusMessageKind(2, "全屏时的状态", 5);
    fire(5000);
    EXPECT_TRUE(theApp.m_strStatusText.IsEmpty());

    theApp.m_bFullscreen = 0;
    fire(1300);
    fire(5000);
    EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "这是一个例子！");
}

TEST_F(CaptionBar, OneSecondTimersHandOverThePendingStatusMessage)
{
    for (UINT_PTR timer : {UINT_PTR(1300), UINT_PTR(5000)}) {
        SCOPED_TRACE(timer);
        frame->m_wndCaptionBar.ShowPane(FALSE, FALSE, FALSE);

        // One byte stays pending and is not shown.
        theApp.PostStatusMessageKind(1, "x", 4);
        fire(timer);
        EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
        EXPECT_EQ(theApp.m_strStatusText, "x");

        // Two bytes (one Chinese character) are shown with the kind and seconds, then cleared.
        theApp.PostStatusMessage("错", "warning", 4999);
        fire(timer);
        EXPECT_TRUE(frame->m_wndCaptionBar.IsVisible());
        EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "错");
        EXPECT_EQ(frame->m_wndCaptionBar.m_clrBarBackground, 0x1299FFu);
        EXPECT_EQ(theApp.m_nCaptionCountdown, 4);
        EXPECT_TRUE(theApp.m_strStatusText.IsEmpty());
        EXPECT_EQ(theApp.m_nStatusKind, 2);
        EXPECT_EQ(theApp.m_nStatusSeconds, 4);
    }
}

// The bar lies across the frame under the ribbon, so a message shows while the playlist spans
// the frame and the central view has no width: a screenshot shows the message's white text on
// the bar's red.
TEST_F(CaptionBar, AMessageShowsAcrossTheFrameWhileThePlaylistSpansIt)
{
    frame->Relayout();
    theApp.PostStatusMessageKind(1, "没有视频文件！", 5);
    fire(1300);
    CMyCaptionBar &bar = frame->m_wndCaptionBar;
    ASSERT_TRUE(bar.IsVisible());

    CRect rcBar, rcRibbon, rcPlaylist, rcFrame;
    bar.GetWindowRect(rcBar);
    frame->m_wndRibbonBar.GetWindowRect(rcRibbon);
    frame->m_wndPlaylistPane.GetWindowRect(rcPlaylist);
    frame->GetWindowRect(rcFrame);
    EXPECT_GT(rcBar.Height(), 0);
    EXPECT_EQ(rcBar.top, rcRibbon.bottom);
    EXPECT_TRUE(rcFrame.PtInRect(rcBar.TopLeft()) && rcFrame.PtInRect(rcBar.BottomRight()));
    EXPECT_EQ(rcBar.left, rcRibbon.left);
    EXPECT_EQ(rcBar.right, rcRibbon.right);
    EXPECT_EQ(rcBar.left, rcPlaylist.left);
    EXPECT_GE(rcPlaylist.top, rcBar.bottom);
    EXPECT_GT(rcPlaylist.Width(), rcBar.Width() - 10);

    const std::vector<COLORREF> shot = afxtest::Screenshot(frame->GetSafeHwnd(), rcBar);
    ASSERT_EQ(shot.size(), size_t(rcBar.Width()) * size_t(rcBar.Height()));
    // The text starts after the icon; count its white pixels there.
    int nWhite = 0, nRed = 0;
    for (int y = 0; y < rcBar.Height(); ++y)
        for (int x = 40; x < 200; ++x) {
            const COLORREF c = shot[size_t(y) * size_t(rcBar.Width()) + size_t(x)];
            nWhite += c == RGB(255, 255, 255);
            nRed += c == RGB(255, 0, 0);
        }
    EXPECT_GT(nWhite, 30) << "no text shows";
    EXPECT_GT(nRed, 100) << "no bar shows";
}

} // namespace
