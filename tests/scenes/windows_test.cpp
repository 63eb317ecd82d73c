// What only showed wrong in a real window: a size typed into the ribbon's size box, a colour
// picked from a colour button's palette, the word-management view's size on its first entry,
// full screen and back keeping the main window's native window, and the example video window
// staying above the main window.

#include "platform/testing/hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/playerdlg.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "tests/scenes/scene.h"
#include "vocabulary/wordmanagementview.h"

namespace scenes {
namespace {

class Windows : public Scene
{
protected:
    // The middle of the picture where it shows (the player window may show only part of it).
    POINT VideoCentre()
    {
        CPlayerDlg &dlg = frame->m_wndPlayerPane.m_dlgPlayer;
        CRect rcDlg, rcVideo, rc;
        dlg.GetWindowRect(rcDlg);
        dlg.m_wndVideo.GetWindowRect(rcVideo);
        rc.IntersectRect(rcDlg, rcVideo);
        return rc.CenterPoint();
    }
    // The learner clicks the "词汇管理" tab; the word-management view is then the active view.
    void EnterWordView(CWordManagementView *&words)
    {
        ClickAt(Centre(TabRect(2)));
        ASSERT_TRUE(WaitUntil([&] {
            words = DYNAMIC_DOWNCAST(CWordManagementView, frame->GetActiveView());
            return words != nullptr;
        }));
        Settle();
    }
};

// "24" typed into the size box and Enter: the reading text at 24 points, the box showing "24".
TEST_F(Windows, TheSizeBoxTakesATypedSizeOnEnter)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    ASSERT_NE(theApp.m_nFontSize, 24);
    CMFCRibbonBaseElement *pSize = frame->m_wndRibbonBar.FindByID(ID_FONT_FONTSIZE);
    ClickAt(Centre(ElementRect(ID_FONT_FONTSIZE)));
    ASSERT_TRUE(WaitUntil([&] { return pSize->HasFocus() != FALSE; }, 3000))
        << "the box never took the focus";
    Press('a', true);
    Type("24");
    Press(kReturn);
    EXPECT_TRUE(WaitUntil([&] { return theApp.m_nFontSize == 24; }, 3000))
        << "the text is at " << theApp.m_nFontSize << " points";
    Settle();
    EXPECT_STREQ(afxtest::ShownText(pSize), "24");
}

// A click on "字体颜色" drops its palette; a click on red there colours the text red.
TEST_F(Windows, APaletteColourColoursTheText)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CMFCRibbonBaseElement *pColour = frame->m_wndRibbonBar.FindByID(ID_FONT_COLOR);
    const COLORREF crRed = RGB(255, 0, 0);
    ASSERT_NE(theApp.m_crText, crRed);
    ClickAt(Centre(ElementRect(ID_FONT_COLOR)));
    RECT rc{};
    ASSERT_TRUE(
        WaitUntil([&] { return afxtest::PaletteEntryScreenRect(pColour, crRed, &rc); }, 3000))
        << "no palette";
    ClickAt(Centre(rc));
    EXPECT_TRUE(WaitUntil([&] { return theApp.m_crText == crRed; }, 3000));
    EXPECT_TRUE(
        WaitUntil([&] { return !afxtest::PaletteEntryScreenRect(pColour, crRed, &rc); }, 3000))
        << "the palette stays";
}

// The word-management view fills the central area on its first entry, its lists laid out at
// its size.
TEST_F(Windows, TheWordViewFillsTheCentralAreaOnItsFirstEntry)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CWordManagementView *words = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWordView(words));
    CRect rcFrame, rcView, rcList;
    frame->GetClientRect(rcFrame);
    words->GetClientRect(rcView);
    EXPECT_EQ(rcView.Width(), rcFrame.Width());
    EXPECT_GT(rcView.Height(), rcFrame.Height() / 2);
    words->m_editWordList.GetWindowRect(rcList);
    words->ScreenToClient(rcList);
    EXPECT_EQ(rcList, CRect(0, 0, 180, rcView.Height() - 30));
}

// A double click on the video takes it to full screen and hides the main window; a second brings
// both back. The main window keeps its native window throughout.
TEST_F(Windows, FullScreenAndBackKeepTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CPlayerDlg &dlg = frame->m_wndPlayerPane.m_dlgPlayer;
    ASSERT_TRUE(WaitUntil([&] { return dlg.IsWindowVisible() != FALSE; }));
    const unsigned long long nFrameId = afxtest::NativeWindowId(hWnd);
    ASSERT_NE(nFrameId, 0u);
    DoubleClickAt(VideoCentre());
    ASSERT_TRUE(WaitUntil([&] { return theApp.m_bFullscreen == 1 && !frame->IsWindowVisible(); }))
        << "full screen " << theApp.m_bFullscreen;
    EXPECT_NE(afxtest::NativeWindowId(dlg.m_hWnd), nFrameId) << "full screen: a window of its own";
    Settle();
    DoubleClickAt(VideoCentre());
    EXPECT_TRUE(WaitUntil([&] { return theApp.m_bFullscreen == 0 && frame->IsWindowVisible(); }))
        << "full screen " << theApp.m_bFullscreen;
    EXPECT_EQ(afxtest::NativeWindowId(hWnd), nFrameId);
    EXPECT_EQ(afxtest::NativeWindowId(dlg.m_hWnd), nFrameId) << "the video is back inside";
    EXPECT_EQ(State(), kPlaying);
}

// The word view's "视频窗口" shows the example video window over the main window; clicks on the
// examples and on "自动播放", which activate the main window, leave it there.
TEST_F(Windows, TheExampleVideoWindowStaysAboveTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CWordManagementView *words = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWordView(words));
    CPureWMPDialog *video = theApp.m_pPureWmpDlg;
    ASSERT_NE(video, nullptr);
    ClickAt(Centre(ElementRect(ID_OPENPLAYERWND)));
    ASSERT_TRUE(WaitUntil([&] { return video->IsWindowVisible() != FALSE; }));
    const unsigned long long nVideo = afxtest::NativeWindowId(video->m_hWnd);
    const unsigned long long nFrame = afxtest::NativeWindowId(hWnd);
    auto above = [&] {
        const int nVideoPlace = Input().StackingPlace(nVideo);
        return nVideoPlace >= 0 && nVideoPlace > Input().StackingPlace(nFrame);
    };
    EXPECT_TRUE(WaitUntil(above)) << "shown behind the main window";
    CRect rcExamples;
    words->m_editExamples.GetWindowRect(rcExamples);
    const struct
    {
        const char *name;
        POINT at;
    } clicks[] = {{"the examples", rcExamples.CenterPoint()},
                  {"自动播放", Centre(ElementRect(ID_PLAYEXAMPLESENTENCE))}};
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.name);
        ClickAt(click.at);
        ASSERT_TRUE(WaitUntil([&] { return CWnd::GetActiveWindow() == frame; }))
            << "the click did not reach the main window";
        Settle();
        EXPECT_TRUE(above()) << "video window " << Input().StackingPlace(nVideo) << ", main window "
                             << Input().StackingPlace(nFrame);
        EXPECT_TRUE(video->IsWindowVisible());
    }
}

} // namespace
} // namespace scenes
