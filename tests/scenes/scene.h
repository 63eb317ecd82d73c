#pragma once
// A scene: the whole program started on the scenes' X server, maximised by the window manager,
// with its windows' timers ticking, on a small program folder whose first talk is a minute of
// real video with seven sentences. The scene plays the learner through the X server (pointer
// moves, clicks, keys) and waits for the program's state after each step on the real event loop
// with the idle scheduling, never longer than the state takes to come.

#include <functional>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/platform.h"
#include "tests/playback/media.h"
#include "tests/scenes/xsession.h"

namespace scenes {

// The input of the run, set by the scenes' main.
void SetInput(XInput *input);
XInput &Input();

class Scene : public testing::Test
{
protected:
    static constexpr int kPlaying = 3, kPaused = 4;
    // The talk's length, and its sentences: one every kSentenceMs.
    static constexpr int kTalkMs = 60000, kSentenceMs = 5000, kSentences = 7;

    void SetUp() override;
    void TearDown() override;

    // The learner's input at screen points. A double click's second click comes as a learner's
    // does, after the program has handled the first.
    void ClickAt(POINT screen);
    void DoubleClickAt(POINT screen);
    void Press(unsigned keysym, bool control = false);
    // Types digits and letters.
    void Type(const char *text);
    // Runs the program until the event loop has waited twice and a learner's pause between two
    // actions (300 ms) has passed: what an action sets off at once has happened.
    void Settle();
    // Runs the program until the condition holds; false when it still does not after the limit.
    bool WaitUntil(const std::function<bool()> &condition, int nLimitMs = 10000);

    // Where things show on the screen.
    static POINT Centre(const RECT &rc)
    {
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    static POINT ScreenPoint(CWnd &wnd, POINT client);
    RECT ElementRect(UINT nID);
    RECT TabRect(int nCategory);

    // The learner double-clicks the playlist's first talk; returns once it plays.
    void OpenFirstTalk();
    CVlcPlayer &Player() { return frame->MainPlayer(); }
    int State() { return Player().GetState(); }
    long long TimeMs() { return Player().GetTime(); }

    PlayerFolder folder;
    CMainFrame *frame = nullptr;
    HWND hWnd = nullptr;
};

} // namespace scenes
