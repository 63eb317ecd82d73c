// Click-to-read in the reading view on a real libvlc player: the mouse is played through the
// window-system path, the view's timers are fired through the layer's hook.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/input.h"
#include "playback/showchndlg.h"
#include "resources/resource.h"
#include "tests/playback/readingview.h"

namespace {

// Fixture for click-to-read: it loads a three-sentence talk, creates the Chinese tip window and
// turns click-to-read on through its command. The assertion confirms that the command switched the
// mode on. Tests that later send the same command switch it off again.
class ClickToRead : public ReadingViewTest
{
protected:
    void SetUp() override
    {
        ReadingViewTest::SetUp();
        // Sentence 1 runs from 12000 to 15000, so the click cases below expect a seek to 11500 and
        // a stop at 15000 when there is no offset.
        LoadTalk({
            {2000, 5000, "Alpha one.", "甲句。"},
            {12000, 15000, "Bravo two is longer.", "乙句。"},
            {16000, 18000, "Charlie three.", "丙句。"},
        });
        // The tip window must exist before any hover, because the hover fills m_pChnTip's
        // rich-edit control and TipText reads it.
        view->CreateChnTipWindow();
        Command(ID_CLICKMODE);
        ASSERT_EQ(theApp.m_strClickMode, "true");
    }
    void TearDown() override
    {
        // The player is paused and left settled before the base fixture tears down. A fatal
        // failure while pausing still ends the teardown here.
        ASSERT_NO_FATAL_FAILURE(PauseSettled());
        ReadingViewTest::TearDown();
    }
    HWND hWnd() const { return view->GetSafeHwnd(); }
    bool TimerRunning(UINT_PTR nID) const
    {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(hWnd());
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }
    // A press and a release at the same point, with no move between them. Tests move the mouse
    // first so that the hovered sentence is the one clicked.
    void Click(CPoint pt)
    {
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    }
    // Reads the tip's text whether or not the tip window is shown.
    CString TipText() const
    {
        CString strText;
        view->m_pChnTip->m_richChn.GetWindowText(strText);
        return strText;
    }
};

TEST_F(ClickToRead, HoverSelectsTheSentenceUnderTheMouse)
{
    // In the "script" layout each sentence is its own line, so LineIndex(1) is the first character
    // of "Bravo…", and +5 falls inside it.
    const int nBravo = edit().LineIndex(1);
    afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, PointOf(nBravo + 5));
    EXPECT_EQ(view->m_nHoverSentence, 1);
    // The selection covers the whole sentence, including its "\r" line end.
    EXPECT_EQ(SelectedText(), "Bravo two is longer.\r");
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    EXPECT_EQ(TipText(), "乙句。\r\n");
    EXPECT_FALSE(view->m_pChnTip->IsWindowVisible()) << "filled, not shown";

    // A paragraph's indent is in no sentence: nothing changes.
    Command(ID_SCRIPT_PARA);
    // Character 1 lies in the indent of the "para" layout, so the hovered sentence stays at 1 from
    // the previous move. Character 5 falls in sentence 0, whose selection ends with the space
    // before the next sentence.
    afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, PointOf(1));
    EXPECT_EQ(view->m_nHoverSentence, 1);
    afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, PointOf(5));
    EXPECT_EQ(view->m_nHoverSentence, 0);
    EXPECT_EQ(SelectedText(), "Alpha one. ");

    // Without click-to-read the mouse selects nothing.
    Command(ID_CLICKMODE);
    // With the mode off, the move leaves the hovered sentence at 0 and the control's I-beam cursor
    // comes back.
    afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, PointOf(18));
    EXPECT_EQ(view->m_nHoverSentence, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_IBEAM)) << "the text's own cursor again";
}

// The click seeks to the start minus five margin units (plus the offset) and, in "Pause" mode,
// stops at the sentence's shifted end: the offset is counted once.
TEST_F(ClickToRead, ClickPlaysTheSentenceAndPausesAtItsEnd)
{
    struct Case
    {
        int nOffset, nSeekMs, nStopMs;
    };
    // Worked numbers: 12000 − 500 = 11500 and the stop is 15000. With an offset of 200 they become
    // 11700 and 15200, so the offset is added once to each.
    const Case cases[] = {{0, 11500, 15000}, {200, 11700, 15200}};
    const CPoint ptBravo = PointOf(edit().LineIndex(1) + 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nOffset);
        theApp.m_nSubtitleOffset = c.nOffset;
        At(0);
        // The move sets the hovered sentence before the click, so the click plays Bravo and not
        // whatever was hovered before.
        afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, ptBravo);
        Click(ptBravo);
        EXPECT_EQ(theApp.m_nCurSentence, 0) << "the next step highlights sentence 1 again";
        EXPECT_EQ(view->m_nClickStopTime, c.nStopMs);
        // Player state and time change asynchronously on the real player, so both are polled
        // instead of read once.
        ASSERT_TRUE(WaitFor([] { return player().GetState() == kPlaying; }));
        EXPECT_TRUE(WaitFor([&] { return player().GetTime() >= c.nSeekMs; }));
        // The upper bound shows the seek landed near the sentence's start and did not play on past
        // it.
        EXPECT_LT(player().GetTime(), c.nSeekMs + 1000);
        EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 400), 50u);

        // The first firing comes before the stop time, so the check timer keeps the player
        // playing. The second firing, after the SetTime to the stop time, pauses it and the timer
        // is gone.
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 400));
        EXPECT_EQ(player().GetState(), kPlaying) << "before the end it plays on";
        player().SetTime(c.nStopMs);
        ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= c.nStopMs; }));
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 400));
        EXPECT_TRUE(WaitFor([] { return player().GetState() == kPaused; }));
        EXPECT_FALSE(TimerRunning(400));
    }
}

TEST_F(ClickToRead, ContinueModePlaysOnAndTheCommandResumes)
{
    // In "Continue" mode the click plays on and no stop-check timer 400 is started.
    theApp.m_strClickPauseMode = "Continue";
    const CPoint ptCharlie = PointOf(edit().LineIndex(2) + 3);
    afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, ptCharlie);
    Click(ptCharlie);
    EXPECT_TRUE(WaitFor([] { return player().GetState() == kPlaying; }));
    EXPECT_FALSE(TimerRunning(400));
    // Pausing by hand makes the command's resume visible in the next step.
    player().Pause();
    ASSERT_TRUE(WaitFor([] { return player().GetState() == kPaused; }));

    // Switching click-to-read off plays again; on again ends a repeat.
    Command(ID_CLICKMODE);
    EXPECT_TRUE(theApp.m_strClickMode.IsEmpty());
    EXPECT_TRUE(WaitFor([] { return player().GetState() == kPlaying; }));
    // A pending repeat count is reset to 0 when the mode is switched back on.
    theApp.m_nRepeatCount = 4;
    Command(ID_CLICKMODE);
    EXPECT_EQ(theApp.m_nRepeatCount, 0);
}

TEST_F(ClickToRead, TheCommandIsEnabledWhileAStartedTalkPlaysFromItsDatabase)
{
    struct Case
    {
        const char *started, *repeatOn, *netMedia;
        int hasScript;
        BOOL enabled;
    };
    // The first case meets every condition. Each later case breaks exactly one: not started, a
    // repeat on, net media, or no script. Only the first is enabled. The check stays 1 because the
    // mode is still on from SetUp.
    const Case cases[] = {{"true", "", "", 1, TRUE},
                          {"", "", "", 1, FALSE},
                          {"true", "true", "", 1, FALSE},
                          {"true", "", "true", 1, FALSE},
                          {"true", "", "", 0, FALSE}};
    for (const Case &c : cases) {
        theApp.m_strPlaybackStarted = c.started;
        theApp.m_strRepeatOn = c.repeatOn;
        theApp.m_strNetMedia = c.netMedia;
        theApp.m_bHasScript = c.hasScript;
        CCmdUI ui;
        ui.m_nID = ID_CLICKMODE;
        ASSERT_TRUE(ui.DoUpdate(view, FALSE));
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.started << c.repeatOn << c.netMedia << c.hasScript;
        EXPECT_EQ(ui.m_nCheck, 1);
    }
    // These two app strings are emptied so that later tests don't see them set from the cases.
    theApp.m_strRepeatOn.Empty();
    theApp.m_strNetMedia.Empty();
}

// A double click starts the one-shot timer 100, which runs whatever the play state.
TEST_F(ClickToRead, ADoubleClickStartsTheLookUpTimer)
{
    // Click-to-read is switched off first. The double click then goes through the control's plain
    // mouse path.
    Command(ID_CLICKMODE); // off
    const CPoint pt = PointOf(2);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDBLCLK, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    // The double click has started the look-up timer 100 with a period of 200.
    EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 100), 200u);
    // Firing timer 100 with the player in "OnPause" still runs it once, and afterwards it is no
    // longer running.
    theApp.m_strPlayerState = "OnPause";
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
    EXPECT_FALSE(TimerRunning(100));
}

} // namespace
