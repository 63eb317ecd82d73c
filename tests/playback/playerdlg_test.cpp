// The player window on a generated clip, inside a parent that stands in for the main frame: it
// records the string commands and cursor messages it receives and the keys it pre-translates.
// Timers are fired by id; the mouse and keys are real toolkit input.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/mouse_hooks.h"
#include "platform/video/videosurface.h"
#include "playback/playerdlg.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"

namespace {

// Stands in for the main frame. It records each string command, counts WM_PLAYER_CURSOR messages,
// and counts space key-downs that reach its PreTranslateMessage.
class CFrameRecorder : public CWnd
{
public:
    std::vector<std::string> commands;
    int cursorMessages = 0;
    int spaceKeys = 0;

    LRESULT OnStringCommand(WPARAM wParam, LPARAM lParam)
    {
        const char *first = reinterpret_cast<const char *>(wParam);
        const char *second = reinterpret_cast<const char *>(lParam);
        // A command carries its text twice, in wParam and in lParam. The two must read the same
        // but lie at different addresses.
        EXPECT_STREQ(first, second);
        EXPECT_NE(first, second) << "two copies";
        commands.push_back(first);
        return 1;
    }
    LRESULT OnPlayerCursor(WPARAM, LPARAM)
    {
        ++cursorMessages;
        return 0;
    }
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE)
            ++spaceKeys;
        // Returning FALSE leaves every message to normal dispatch; the recorder only counts.
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameRecorder, CWnd)
    ON_MESSAGE(WM_STRING_COMMAND, &CFrameRecorder::OnStringCommand)
    ON_MESSAGE(WM_PLAYER_CURSOR, &CFrameRecorder::OnPlayerCursor)
END_MESSAGE_MAP()

// A 1280 x 800 screen with the frame stand-in filling it and the player window docked in it,
// playing a ten-second red clip.
class PlayerDlgTest : public ::testing::Test
{
protected:
    // Built first and destroyed last, so the working directory is restored after the dialog and
    // the recorder are gone.
    PlayerFolder folder;
    CFrameRecorder frame;
    CPlayerDlg dlg;
    CWnd *savedMain = nullptr;

    void SetUp() override
    {
        afxtest::SetScreenSize(1280, 800);
        theApp.m_nScreenCx = 1280;
        theApp.m_nScreenCy = 800;
        theApp.m_bControlsShown = 1;
        theApp.m_bMiniStyle = 0;
        // Kept at 0 so that timer 500 posts no seek unless a test sets a click position.
        theApp.m_nSliderClickPos = 0;
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, 1280, 800), nullptr, 0));
        savedMain = std::exchange(AfxGetApp()->m_pMainWnd, &frame);
        ASSERT_TRUE(dlg.Create(CPlayerDlg::IDD, &frame));
        dlg.ShowWindow(SW_SHOWNORMAL);
        dlg.MoveWindow(0, 0, 1280, 800);
        dlg.m_wndVideo.MoveWindow(0, 0, 1280, 800);
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = savedMain;
        theApp.m_strCurMediaPath.Empty();
    }

    void Play(int nFrames = 100)
    {
        // A 64 x 48 clip at 10 fps is nFrames / 10 seconds long: 100 frames give 10 s and 300 give
        // 30 s. Each frame is 3072 luma bytes plus 2 x 768 chroma bytes, 4608 in all.
        media::WriteY4m(folder.file("red.y4m"), 64, 48, 10, nFrames, media::kRed);
        theApp.m_strCurMediaPath = folder.file("red.y4m").c_str();
        dlg.OpenMediaFile(folder.file("red.y4m").c_str());
        dlg.m_player.Play();
        ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetState() == kPlaying; }));
    }
    std::vector<std::string> TakeCommands()
    {
        afxtest::ProcessEvents();
        return std::exchange(frame.commands, {});
    }
    // Reads the live timers of the dialog, so a one-shot timer that has killed itself reads as not
    // running.
    bool TimerRuns(UINT_PTR id)
    {
        for (UINT_PTR t : afxtest::RunningTimers(dlg.GetSafeHwnd()))
            if (t == id)
                return true;
        return false;
    }
    void Click(UINT message, POINT pt) { afxtest::SimulateMouse(dlg.GetSafeHwnd(), message, pt); }
    // Sends the message sequence the system sends for two quick clicks: down, up, double-click,
    // up.
    void DoubleClick(POINT pt)
    {
        Click(WM_LBUTTONDOWN, pt);
        Click(WM_LBUTTONUP, pt);
        Click(WM_LBUTTONDBLCLK, pt);
        Click(WM_LBUTTONUP, pt);
    }
};

using Commands = std::vector<std::string>;

TEST_F(PlayerDlgTest, InitialisationStartsItsTimersAndHidesTheStrip)
{
    // Timers 300, 400 and 500 start at 1000 ms when the dialog initialises; the strip stays hidden
    // until full screen.
    EXPECT_EQ(afxtest::TimerPeriod(dlg, 300), 1000u);
    EXPECT_EQ(afxtest::TimerPeriod(dlg, 400), 1000u);
    EXPECT_EQ(afxtest::TimerPeriod(dlg, 500), 1000u);
    EXPECT_EQ(theApp.m_bFullscreen, 0);
    EXPECT_TRUE(dlg.m_wndVideo.IsWindowVisible());
    EXPECT_FALSE(dlg.m_sliderSeek.IsWindowVisible());
    EXPECT_FALSE(dlg.m_btnPlay.IsWindowVisible());
    EXPECT_EQ(dlg.m_tipCtrl.GetToolCount(), 12);
    CString tip;
    dlg.m_tipCtrl.GetText(tip, &dlg.m_btnReset);
    EXPECT_EQ(tip, CString("重置播放,有播放异常时使用"));
    EXPECT_NE(dlg.m_btnPrev.m_icons[0].hIcon, nullptr);
    EXPECT_NE(dlg.m_btnPrev.m_icons[1].hIcon, nullptr);
    // The icon widths set by the three button sizes: 16 for the volume buttons, 24 for the time
    // button and 32 for play.
    EXPECT_EQ(dlg.m_btnVolumeUp.m_icons[0].dwWidth, 16u);
    EXPECT_EQ(dlg.m_btnTime.m_icons[0].dwWidth, 24u);
    EXPECT_EQ(dlg.m_btnPlay.m_icons[1].dwWidth, 32u);
}

TEST_F(PlayerDlgTest, ASingleClickTogglesAfterTimer100UnlessDoubleOrNearTheBottom)
{
    Play();
    // Near the bottom of the screen, or without a media path, a press starts nothing.
    Click(WM_LBUTTONDOWN, {400, 800 - 110});
    Click(WM_LBUTTONUP, {400, 800 - 110});
    EXPECT_FALSE(TimerRuns(100));
    const CString path = theApp.m_strCurMediaPath;
    // A one-character path counts as having no media.
    theApp.m_strCurMediaPath = "x";
    Click(WM_LBUTTONDOWN, {400, 300});
    Click(WM_LBUTTONUP, {400, 300});
    EXPECT_FALSE(TimerRuns(100));
    theApp.m_strCurMediaPath = path;

    Click(WM_LBUTTONDOWN, {400, 300});
    Click(WM_LBUTTONUP, {400, 300});
    // A click starts the one-shot timer 100 at 500 ms, and the toggle waits for it, so a double
    // click arriving in between can cancel it.
    EXPECT_EQ(afxtest::TimerPeriod(dlg, 100), 500u);
    EXPECT_TRUE(TakeCommands().empty()) << "not before the timer";
    ASSERT_TRUE(afxtest::FireTimer(dlg, 100));
    EXPECT_EQ(TakeCommands(), Commands{"DorvSoftPlayerPause:"});
    EXPECT_FALSE(TimerRuns(100)) << "one-shot";

    // A double click near the bottom does nothing but cancel the single clicks until a double
    // click higher up has run its course.
    DoubleClick({400, 800 - 100});
    EXPECT_FALSE(dlg.m_player.IsFullscreen());
    EXPECT_FALSE(TimerRuns(200));
    EXPECT_EQ(dlg.m_bDblClick, 1);
    // While m_bDblClick is 1, a later press and timer 100 post nothing.
    Click(WM_LBUTTONDOWN, {400, 300});
    afxtest::FireTimer(dlg, 100);
    EXPECT_TRUE(TakeCommands().empty()) << "still cancelled";

    // Each post carries its own text, even when several wait in the queue.
    dlg.OnPlayPre();
    dlg.OnPlayNext();
    EXPECT_EQ(TakeCommands(), (Commands{"DorvSoftPlayerPlayPre:", "DorvSoftPlayerPlayNext:"}));
}

TEST_F(PlayerDlgTest, DoubleClickGoesFullScreenAndBackWithTheVideoPlaying)
{
    Play();
    // Counts the frames drawn into the video child, which shows that playback continues across
    // each change of parent.
    auto surface = AfxGetVideoSurface(dlg.m_wndVideo.GetSafeHwnd());
    ASSERT_TRUE(WaitFor([&] { return surface->GetFrameCount() > 0; }));

    DoubleClick({400, 300});
    EXPECT_TRUE(dlg.m_player.IsFullscreen());
    EXPECT_EQ(theApp.m_bFullscreen, 1);
    EXPECT_TRUE(dlg.GetStyle() & WS_POPUP);
    EXPECT_FALSE(dlg.GetStyle() & WS_CHILD);
    EXPECT_EQ(dlg.GetParent(), nullptr);
    EXPECT_TRUE(dlg.IsZoomed());
    EXPECT_TRUE(dlg.IsWindowVisible());
    CRect video;
    dlg.m_wndVideo.GetWindowRect(video);
    EXPECT_EQ(video.Size(), CSize(1280, 800));
    EXPECT_EQ(dlg.m_bDblClick, 1);
    EXPECT_EQ(afxtest::TimerPeriod(dlg, 200), 1000u);
    // The click's pending toggle is cancelled by the double click.
    afxtest::FireTimer(dlg, 100);
    EXPECT_TRUE(TakeCommands().empty());
    // Once in full screen, timer 600 posts "MainFrameMiniMize:" to the frame.
    ASSERT_TRUE(afxtest::FireTimer(dlg, 600));
    EXPECT_EQ(TakeCommands(), Commands{"MainFrameMiniMize:"});
    // Timer 200 closes the double-click window and sets m_bDblClick back to 0.
    afxtest::FireTimer(dlg, 200);
    EXPECT_EQ(dlg.m_bDblClick, 0);

    const auto frames = surface->GetFrameCount();
    EXPECT_TRUE(WaitFor([&] { return surface->GetFrameCount() > frames + 2; }))
        << "still playing in full screen";

    // The second double click docks the dialog under the frame again, and timer 700 then posts
    // "MainFrameMormalMize:".
    DoubleClick({400, 300});
    EXPECT_FALSE(dlg.m_player.IsFullscreen());
    EXPECT_EQ(theApp.m_bFullscreen, 0);
    EXPECT_EQ(dlg.GetParent(), &frame);
    EXPECT_TRUE(dlg.GetStyle() & WS_CHILD);
    EXPECT_FALSE(dlg.GetStyle() & WS_POPUP);
    ASSERT_TRUE(afxtest::FireTimer(dlg, 700));
    EXPECT_EQ(TakeCommands(), Commands{"MainFrameMormalMize:"});
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.m_wndVideo.IsWindowVisible());
    const auto docked = surface->GetFrameCount();
    EXPECT_TRUE(WaitFor([&] { return surface->GetFrameCount() > docked + 2; }))
        << "still playing docked";
    EXPECT_EQ(dlg.m_player.GetState(), kPlaying);
}

TEST_F(PlayerDlgTest, LeavingFullScreenRestoresTheDockedPlace)
{
    Play();
    // The docked place is 500 x 400 at (20, 30) in the frame's client area. Entering full screen
    // keeps it, and leaving full screen must give back this rectangle and the video's (0, 0, 500,
    // 400).
    dlg.MoveWindow(20, 30, 500, 400);
    dlg.m_wndVideo.MoveWindow(0, 0, 500, 400);
    afxtest::ProcessEvents();
    DoubleClick({250, 200});
    ASSERT_TRUE(dlg.m_player.IsFullscreen());
    afxtest::ProcessEvents();
    DoubleClick({250, 200});
    afxtest::ProcessEvents();
    CRect rect;
    dlg.GetWindowRect(rect);
    frame.ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(20, 30, 520, 430));
    dlg.m_wndVideo.GetWindowRect(rect);
    dlg.ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(0, 0, 500, 400));
}

TEST_F(PlayerDlgTest, TheStripTakesItsPlaceAtTheBottomOfA1280By800Screen)
{
    Play();
    dlg.ShowControls();
    EXPECT_FALSE(dlg.m_btnPlay.IsWindowVisible()) << "only in full screen";
    dlg.EnterFullscreen();
    // The pointer coming near the bottom shows the strip.
    Click(WM_MOUSEMOVE, {640, 760});
    struct Case
    {
        CWnd *wnd;
        CRect rect;
    };
    // x0 = 640 - 128 = 512. Seven 32-pixel buttons cover 512 to 736, and the volume pair stacks 16
    // x 16 in the last 16 pixels up to 752.
    const int x0 = 1280 / 2 - 128;
    // Vertically, the video takes 735 pixels, the seek bar 15 (735 to 750) and the bar background
    // the last 50; the buttons sit at 754 to 786.
    const Case cases[] = {
        {&dlg.m_wndVideo, {0, 0, 1280, 735}},
        {&dlg.m_sliderSeek, {0, 735, 1280, 750}},
        {&dlg.m_wndBarBack, {0, 750, 1280, 800}},
        {&dlg.m_btnState, {10, 754, 110, 786}},
        {&dlg.m_btnOpen, {x0, 754, x0 + 32, 786}},
        {&dlg.m_btnStop, {x0 + 32, 754, x0 + 64, 786}},
        {&dlg.m_btnPrev, {x0 + 64, 754, x0 + 96, 786}},
        {&dlg.m_btnPlay, {x0 + 96, 754, x0 + 128, 786}},
        {&dlg.m_btnNext, {x0 + 128, 754, x0 + 160, 786}},
        {&dlg.m_btnReset, {x0 + 160, 754, x0 + 192, 786}},
        {&dlg.m_btnSound, {x0 + 192, 754, x0 + 224, 786}},
        {&dlg.m_btnVolumeUp, {x0 + 224, 754, x0 + 240, 770}},
        {&dlg.m_btnVolumeDown, {x0 + 224, 770, x0 + 240, 786}},
        {&dlg.m_btnTime, {1145, 754, 1270, 786}},
        {&dlg.m_btnDownload, {905, 754, 1145, 786}},
    };
    for (const Case &c : cases) {
        CRect rect;
        c.wnd->GetWindowRect(rect);
        dlg.ScreenToClient(rect);
        EXPECT_EQ(rect, c.rect) << c.wnd->GetDlgCtrlID();
        EXPECT_TRUE(c.wnd->IsWindowVisible()) << c.wnd->GetDlgCtrlID();
    }
    EXPECT_FALSE(dlg.m_btnNone.IsWindowVisible());

    // Hiding gives the video the whole 1280 x 800 screen again and hides every strip control.
    dlg.HideControls();
    CRect video;
    dlg.m_wndVideo.GetWindowRect(video);
    EXPECT_EQ(video.Size(), CSize(1280, 800));
    for (const Case &c : cases) {
        if (c.wnd != &dlg.m_wndVideo) {
            EXPECT_FALSE(c.wnd->IsWindowVisible()) << c.wnd->GetDlgCtrlID();
        }
    }
    dlg.ExitFullscreen();
}

TEST_F(PlayerDlgTest, TheCursorHidesAfterSixIdleTicksAndShowsOnMovement)
{
    Play();
    dlg.EnterFullscreen();
    // One tick fires timer 400, which reads the cursor, then timer 300, and lets any posted
    // messages arrive.
    auto tick = [&] {
        afxtest::FireTimer(dlg, 400);
        afxtest::FireTimer(dlg, 300);
        afxtest::ProcessEvents();
    };
    ::SetCursorPos(400, 300);
    afxtest::FireTimer(dlg, 400); // the first reading only records the position
    // Five idle ticks after the first reading leave the controls shown and send no cursor message.
    for (int i = 1; i <= 5; ++i)
        tick();
    EXPECT_EQ(theApp.m_bControlsShown, 1) << "five ticks";
    EXPECT_EQ(frame.cursorMessages, 0);
    tick();
    EXPECT_EQ(theApp.m_bControlsShown, 0) << "the sixth tick hides";
    EXPECT_EQ(frame.cursorMessages, 1);

    ::SetCursorPos(409, 309); // less than 10 pixels either way
    tick();
    EXPECT_EQ(theApp.m_bControlsShown, 0);
    ::SetCursorPos(419, 309);
    afxtest::FireTimer(dlg, 400);
    afxtest::ProcessEvents();
    EXPECT_EQ(theApp.m_bControlsShown, 1);
    EXPECT_EQ(frame.cursorMessages, 2);

    // Resting near the strip keeps the cursor.
    ::SetCursorPos(419, 720);
    for (int i = 0; i < 15; ++i)
        tick();
    EXPECT_EQ(theApp.m_bControlsShown, 1);
    EXPECT_EQ(frame.cursorMessages, 2);
    dlg.ExitFullscreen();
}

TEST_F(PlayerDlgTest, EscapeIsConsumedAndSpaceTogglesOnce)
{
    Play();
    // Docked, Escape and Enter do not close or undock the dialog.
    afxtest::PressKey(dlg, VK_ESCAPE);
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Escape does not close the window";
    EXPECT_EQ(dlg.GetParent(), &frame);
    afxtest::PressKey(dlg, VK_RETURN);
    EXPECT_TRUE(dlg.IsWindowVisible()) << "nor does Enter";

    // While playing, space posts one pause command. The handling happens before the frame's
    // PreTranslateMessage sees the key, so the frame counts none.
    afxtest::PressKey(dlg, VK_SPACE);
    EXPECT_EQ(TakeCommands(), Commands{"DorvSoftPlayerPause:"});
    EXPECT_EQ(frame.spaceKeys, 0) << "the dialog keeps its keys from the frame";

    dlg.m_player.Stop();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetState() != kPlaying; }));
    afxtest::PressKey(dlg, VK_SPACE);
    EXPECT_TRUE(TakeCommands().empty()) << "neither playing nor paused";

    // In full screen Escape leaves it.
    dlg.EnterFullscreen();
    afxtest::PressKey(dlg, VK_ESCAPE);
    EXPECT_FALSE(dlg.m_player.IsFullscreen());
    EXPECT_EQ(dlg.GetParent(), &frame);
}

TEST_F(PlayerDlgTest, ArrowKeysSeekByTenSecondsWhilePlaying)
{
    // 300 frames give a 30-second clip, leaving room to seek forward by 10 s; the left arrow must
    // then land below 5 s.
    Play(300);
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetTime() > 0; }));
    afxtest::PressKey(dlg, VK_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetTime() >= 10000; })) << dlg.m_player.GetTime();
    afxtest::PressKey(dlg, VK_LEFT);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetTime() < 5000; })) << dlg.m_player.GetTime();
}

TEST_F(PlayerDlgTest, TheSeekBarsClickIsPostedByTimer500)
{
    // Timer 500 copies m_nSeekPos to the slider and m_strPlayTimeText to the time button, and with
    // no click position it posts nothing.
    theApp.m_strPlayTimeText = "00:01/00:10";
    theApp.m_nSeekPos = 1234;
    afxtest::FireTimer(dlg, 500);
    EXPECT_EQ(dlg.m_sliderSeek.GetPos(), 1234);
    CString text;
    dlg.m_btnTime.GetWindowText(text);
    EXPECT_EQ(text, CString("00:01/00:10"));
    EXPECT_TRUE(TakeCommands().empty());

    dlg.m_sliderSeek.SetPos(4000);
    // With a click position set, the timer moves m_nSeekPos to it, clears it and posts one
    // PlayProgress command.
    theApp.m_nSliderClickPos = 4000;
    afxtest::FireTimer(dlg, 500);
    EXPECT_EQ(theApp.m_nSeekPos, 4000);
    EXPECT_EQ(theApp.m_nSliderClickPos, 0);
    EXPECT_EQ(TakeCommands(), Commands{"DorvSoftPlayerPlayProgress:"});
}

// The generated files and the blank one reach the player as new subtitle tracks, each shown
// at once; the menu commands arrive as the window system sends them.
TEST_F(PlayerDlgTest, SubtitleCommandsHandTheirFileToThePlayerAndShowIt)
{
    const CString scriptDir = AfxGetProgramDirectory() + "\\AppData\\Temp\\Script\\";
    theApp.m_strAssBothBase = scriptDir + "Both.ass";
    theApp.m_strAssEngBase = scriptDir + "Eng.ass";
    theApp.m_strAssChnBase = scriptDir + "Chn.ass";
    theApp.m_strBlankAssPath = AfxGetProgramDirectory() + "\\AppData\\CommonData\\Blank.ass";
    sampledata::WriteBlankAss(folder.file("AppData/CommonData/Blank.ass"));
    theApp.m_arrEngLines.RemoveAll();
    theApp.m_arrChnLines.RemoveAll();
    theApp.m_SentenceTable[0] = {1, 0, 10000, 0, 0, 0, 0};
    theApp.m_arrEngLines.Add("Hello.\n");
    theApp.m_arrChnLines.Add("你好。\n");

    sampledata::WriteRawVideo(folder.file("talk.mp4"), 10000);
    // Opening a media file resets the counter from 7 to 0, so the next WriteAssFiles makes set 1,
    // Both1.ass.
    theApp.m_nAssCounter = 7;
    dlg.OpenMediaFile(folder.file("talk.mp4").c_str());
    EXPECT_EQ(theApp.m_nAssCounter, 0) << "a new media file starts the sets again";
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    ASSERT_EQ(theApp.m_strAssBothPath, scriptDir + "Both1.ass");
    dlg.m_player.Play();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetState() == kPlaying; }));
    // Before any command the player has no subtitle track, and none is selected (-1).
    EXPECT_EQ(dlg.m_player.GetSubtitleCount(), 0);
    EXPECT_EQ(dlg.m_player.GetSubtitle(), -1);

    // The states for bilingual, English and Chinese are 25, 26 and 27; closing hands over the
    // blank file and sets state 0.
    const struct
    {
        const char *name;
        UINT id;
        int state;
    } steps[] = {
        {"bilingual", ID_SUBTITLE_BOTH, 25},
        {"English", ID_SUBTITLE_ENG, 26},
        {"Chinese", ID_SUBTITLE_CHN, 27},
        {"closed: the blank file", ID_CLOSE_SUBTITLE, 0},
    };
    int position = 0; // the first track added follows the Disable entry
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        ++position;
        // -5 is preset so that a command that fails to set the state is caught.
        theApp.m_nSubtitleState = -5;
        dlg.SendMessage(WM_COMMAND, s.id, 0);
        EXPECT_EQ(theApp.m_nSubtitleState, s.state);
        // Each command adds one track: after the k-th, the count is k + 1 (Disable plus k files)
        // and track k is selected.
        EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitleCount() == position + 1; }))
            << dlg.m_player.GetSubtitleCount();
        EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitle() == position; }))
            << dlg.m_player.GetSubtitle();
    }
    // Refreshes m_arrSubtitleTracks from the player: Disable plus the four added files makes 5.
    dlg.m_player.ListSubtitleTracks();
    EXPECT_EQ(theApp.m_arrSubtitleTracks.GetSize(), 5);

    // Switched off, the player reads back no entry.
    dlg.m_player.SetSubtitle(-1);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitle() == -1; }));
    dlg.m_player.SetSubtitle(2);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitle() == 2; }));
    theApp.m_arrEngLines.RemoveAll();
    theApp.m_arrChnLines.RemoveAll();
}

TEST_F(PlayerDlgTest, LeavingFullScreenTheShortWayDocksWithTheStripHidden)
{
    Play();
    DoubleClick({400, 300});
    ASSERT_TRUE(dlg.m_player.IsFullscreen());
    dlg.ShowControls();
    ASSERT_TRUE(dlg.m_sliderSeek.IsWindowVisible());
    // Timer 200 closes the double-click window before the dialog leaves full screen.
    afxtest::FireTimer(dlg, 200);

    // The short way docks the dialog with the strip hidden and starts no timer 700.
    dlg.LeaveFullscreen();
    EXPECT_FALSE(dlg.m_player.IsFullscreen());
    EXPECT_EQ(theApp.m_bFullscreen, 0);
    EXPECT_EQ(dlg.GetParent(), &frame);
    EXPECT_TRUE(dlg.GetStyle() & WS_CHILD);
    EXPECT_FALSE(dlg.m_sliderSeek.IsWindowVisible());
    EXPECT_FALSE(dlg.m_btnPlay.IsWindowVisible());
    EXPECT_FALSE(TimerRuns(700)) << "the short way asks nothing of the main window";
}

TEST_F(PlayerDlgTest, MarksKeepThePlayersTimeAndTheirItemsAreTicked)
{
    Play();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetTime() > 0; }));
    // All four marks start at 0, so each check below sees only what the commands set.
    theApp.m_nMark1A = theApp.m_nMark1B = theApp.m_nMark2A = theApp.m_nMark2B = 0;
    // Builds a CCmdUI for an id, runs the dialog's update handler through DoUpdate and returns the
    // check state it set.
    auto ticked = [&](UINT nID) {
        CCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(&dlg, FALSE);
        return state.m_nCheck;
    };
    EXPECT_EQ(ticked(4030), 0);

    // 4030 stores the player's current time in m_nMark1A, so the value lies between 0 and the time
    // read just after; 4034 stores a later time in m_nMark2B.
    dlg.SendMessage(WM_COMMAND, 4030);
    const LONGLONG nMarkMs = theApp.m_nMark1A;
    EXPECT_GT(nMarkMs, 0);
    EXPECT_LE(nMarkMs, dlg.m_player.GetTime());
    dlg.SendMessage(WM_COMMAND, 4034);
    EXPECT_GE(theApp.m_nMark2B, nMarkMs);
    const int want[] = {1, 0, 0, 1};
    const UINT marks[] = {4030, 4031, 4033, 4034};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ticked(marks[i]), want[i]) << marks[i];

    // 4035 clears only the second pair and 4032 clears the first, after which item 4030 is no
    // longer ticked.
    dlg.SendMessage(WM_COMMAND, 4035);
    EXPECT_EQ(theApp.m_nMark2B, 0);
    EXPECT_EQ(theApp.m_nMark1A, nMarkMs) << "the second pair only";
    dlg.SendMessage(WM_COMMAND, 4032);
    EXPECT_EQ(theApp.m_nMark1A, 0);
    EXPECT_EQ(ticked(4030), 0);
}

TEST_F(PlayerDlgTest, CursorStepDragIconAndTipSide)
{
    SetCursorPos(100, 200);
    dlg.SetTimer(800, 1000, nullptr); // nothing in the program starts it
    // Firing timer 800 moves the cursor down by 30 pixels, from (100, 200) to (100, 230).
    ASSERT_TRUE(afxtest::FireTimer(dlg, 800));
    CPoint pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt, CPoint(100, 230));
    EXPECT_EQ(dlg.SendMessage(WM_QUERYDRAGICON), 0) << "the window's icon is never loaded";
    // SetTipSide returns the previous side, which is the top.
    EXPECT_EQ(dlg.m_sliderSeek.SetTipSide(TBTS_BOTTOM), TBTS_TOP);
}

} // namespace
