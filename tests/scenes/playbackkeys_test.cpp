// The playback keys as a learner presses them, wherever the keyboard focus is in the program's
// windows: Space pauses a playing talk and resumes a paused one, Right jumps ten seconds on.

#include <functional>

#include "platform/testing/ribbon_hooks.h"
#include "playback/playerdlg.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/scenes/scene.h"

namespace scenes {
namespace {

class PlaybackKeys : public Scene
{
protected:
    // Space changes the player's state, and a second Space changes it back.
    void ExpectSpaceToggles()
    {
        const int nBefore = State();
        ASSERT_TRUE(nBefore == kPlaying || nBefore == kPaused) << "state " << nBefore;
        const int nOther = nBefore == kPlaying ? kPaused : kPlaying;
        Press(kSpace);
        EXPECT_TRUE(WaitUntil([&] { return State() == nOther; }, 3000))
            << "the first Space left the state at " << State();
        Settle();
        Press(kSpace);
        EXPECT_TRUE(WaitUntil([&] { return State() == nBefore; }, 3000))
            << "the second Space left the state at " << State();
    }
    // The talk plays again if a step left it paused, so the next focus starts from playing.
    void PlayOn()
    {
        if (State() == kPaused)
            frame->OnPlay();
        ASSERT_TRUE(WaitUntil([&] { return State() == kPlaying; }, 3000));
        Settle();
    }
    CQuillmereReaderView &ReadingView() { return *frame->ActiveReaderView(); }
};

// Space from every focus a learner gives the program: right after the talk opened, once the
// playlist pane hid, a click on a blank part of the reading text, on a ribbon tab, on a ribbon
// button, on the video (which the player window handles itself), in the dictionary pane, in the
// playlist, in the word-management view.
TEST_F(PlaybackKeys, SpacePausesAndResumesFromEveryFocus)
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
             ASSERT_TRUE(WaitUntil([&] { return State() == kPaused; }, 3000))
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

} // namespace
} // namespace scenes
