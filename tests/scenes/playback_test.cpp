// Playback steered as a learner steers it: the keys wherever the keyboard focus is in the
// program's windows (Space pauses a playing talk and resumes a paused one, Right jumps ten seconds
// on), and a click on the status bar's progress slider.

#include <functional>

#include "platform/testing/ribbon_hooks.h"
#include "playback/playerdlg.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/scenes/scene.h"

namespace scenes {
namespace {

class Playback : public Scene
{
protected:
    // Space changes the player's state, and a second Space changes it back.
    void ExpectSpaceToggles()
    {
        const int nBefore = State();
        ASSERT_TRUE(nBefore == kPlaying || nBefore == kPaused) << "state " << nBefore;
        const int nOther = nBefore == kPlaying ? kPaused : kPlaying;
        Press(kSpace);
        EXPECT_TRUE(WaitUntil([&] { return State() == nOther; }, 5000))
            << "the first Space left the state at " << State();
        Settle();
        Press(kSpace);
        EXPECT_TRUE(WaitUntil([&] { return State() == nBefore; }, 5000))
            << "the second Space left the state at " << State();
    }
    // The talk plays again if a step left it paused, so the next focus starts from playing.
    void PlayOn()
    {
        if (State() == kPaused)
            frame->OnPlay();
        ASSERT_TRUE(WaitUntil([&] { return State() == kPlaying; }, 5000));
        Settle();
    }
    CQuillmereReaderView &ReadingView() { return *frame->ActiveReaderView(); }
};

// Space from every focus a learner gives the program: right after the talk opened, once the
// playlist pane hid, a click on a blank part of the reading text, on a ribbon tab, on a ribbon
// button, on the video (which the player window handles itself), in the dictionary pane, in the
// playlist, in the word-management view.
TEST_F(Playback, SpacePausesAndResumesFromEveryFocus)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    const struct
    {
        const char *focus;
        std::function<void()> give;
    } steps[] = {
        {"the talk just opened", [] {}},
        {"the playlist pane hid",
         [&] {
             ASSERT_TRUE(WaitUntil([&] { return !frame->m_wndPlaylistPane.IsVisible(); }))
                 << "the playlist pane stays";
         }},
        {"a blank part of the reading text",
         [&] {
             CRect rc;
             ReadingView().GetClientRect(rc);
             ClickAt(ScreenPoint(ReadingView(), {rc.right - 20, rc.bottom - 20}));
         }},
        {"the ribbon tab Home", [&] { ClickAt(Centre(TabRect(0))); }},
        {"the ribbon button Show Chinese", [&] { ClickAt(Centre(ElementRect(ID_SHOWCHN))); }},
        {"the video",
         [&] {
             CWnd &video = frame->m_wndPlayerPane.m_dlgPlayer.m_wndVideo;
             CRect rc;
             video.GetClientRect(rc);
             ClickAt(ScreenPoint(video, rc.CenterPoint()));
             // A single click on the video pauses the talk half a second later.
             ASSERT_TRUE(WaitUntil([&] { return State() == kPaused; }, 5000))
                 << "a click on the video did not pause";
         }},
        {"the dictionary pane",
         [&] {
             ClickAt(Centre(ElementRect(32969))); // "词典窗口"
             CDetailWordPane &pane = frame->m_wndWordPane;
             ASSERT_TRUE(WaitUntil([&] { return pane.IsVisible() != FALSE; }));
             Settle();
             CRect rc;
             pane.m_pWordView->GetClientRect(rc);
             ClickAt(ScreenPoint(*pane.m_pWordView, rc.CenterPoint()));
         }},
        {"the playlist",
         [&] {
             ClickAt(Centre(ElementRect(32899))); // "播放列表"
             CTreeCtrl &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
             ASSERT_TRUE(WaitUntil([&] { return tree.IsWindowVisible() != FALSE; }));
             Settle();
             CRect rc;
             tree.GetClientRect(rc);
             ClickAt(ScreenPoint(tree, {rc.right - 20, rc.bottom - 20}));
         }},
        {"the word-management view",
         [&] {
             ClickAt(Centre(TabRect(2))); // "词汇管理"
             ASSERT_TRUE(WaitUntil([&] {
                 return frame->GetActiveView() != frame->ActiveReaderView();
             })) << "the word-management view never showed";
             Settle();
             CWnd *view = frame->GetActiveView();
             CRect rc;
             view->GetClientRect(rc);
             ClickAt(ScreenPoint(*view, {rc.Width() / 8, rc.Height() / 2}));
         }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.focus);
        step.give();
        Settle();
        ExpectSpaceToggles();
        PlayOn();
    }
}

// Right, with the focus in the reading text, jumps ten seconds on.
TEST_F(Playback, RightJumpsTenSecondsOn)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CRect rc;
    ReadingView().GetClientRect(rc);
    ClickAt(ScreenPoint(ReadingView(), {rc.right - 20, rc.bottom - 20}));
    Settle();
    ASSERT_EQ(State(), kPlaying);
    const long long nFrom = TimeMs();
    Press(kRight);
    EXPECT_TRUE(WaitUntil([&] { return TimeMs() >= nFrom + 9000; }, 5000))
        << "from " << nFrom << " ms to " << TimeMs() << " ms";
    EXPECT_LT(TimeMs(), nFrom + 13000);
}

// A click on the progress slider's channel puts the talk where the click is.
TEST_F(Playback, AClickOnTheProgressChannelSeeksThere)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    // Once the progress shows and the slider is enabled, the slider can seek.
    CMFCRibbonSlider *pSlider = frame->m_pProgressSlider;
    ASSERT_TRUE(WaitUntil([&] { return pSlider->GetPos() > 0 && !pSlider->IsDisabled(); }));
    const RECT rc = ElementRect(ID_PROGRESS_SLIDER);
    ASSERT_LT(pSlider->GetPos(), 2500) << "the thumb is far from the click";
    ClickAt({rc.left + (rc.right - rc.left) * 3 / 4, (rc.top + rc.bottom) / 2});
    const long long nTarget = kTalkMs * 3 / 4;
    EXPECT_TRUE(WaitUntil([&] { return TimeMs() >= nTarget - 6000; }, 5000))
        << "at " << TimeMs() << " ms after the click; the slider at " << pSlider->GetPos();
    EXPECT_LT(TimeMs(), nTarget + 6000);
}

} // namespace
} // namespace scenes
