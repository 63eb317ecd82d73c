// Files dropped on the main window, the playback keys, the dictionary-source and click-to-read
// items and the desktop shortcut of the first start, on a real frame offscreen with real libvlc.
// Drops and keys come in through the window system.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A child window of the frame that counts the key presses reaching it.
class CKeyProbe : public CWnd
{
public:
    // Counts every WM_KEYDOWN that reaches the probe, whether or not the frame also acted on it;
    // the tests compare it with the number of presses to show the frame passes keys on rather than
    // swallowing them.
    int keyDowns = 0;
    LRESULT OnKey(WPARAM, LPARAM)
    {
        ++keyDowns;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes WM_KEYDOWN to OnKey; without this entry key presses on the probe would not be counted.
BEGIN_MESSAGE_MAP(CKeyProbe, CWnd)
    ON_MESSAGE(WM_KEYDOWN, &CKeyProbe::OnKey)
END_MESSAGE_MAP()

class FrameInput : public StartedProgram
{
protected:
    // The program folder is written before StartProgram so the frame finds it while starting; the
    // theApp fields reset afterwards are ones the tests read or set by hand, so no test sees
    // values left by start-up or by an earlier test.
    void SetUp() override
    {
        PrepareStart();
        // Emptied before the start so the shortcut test can count exactly the notifications its
        // own timer firing produces.
        afxtest::ClearShellNotifications();
        WriteSmallProgramFolder();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // With the player state strings empty, keys act only where a test sets "OnPlay" or
        // "OnPause" itself.
        theApp.m_strPlayerState.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strCurMediaPath.Empty();
        theApp.m_nLineCount = 0;
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_nLocalPlaylistIndex = 0;
        // The chained assignment clears both flags, so Escape and key handling start from the
        // normal windowed layout.
        theApp.m_bFullscreen = theApp.m_bMiniStyle = 0;
        theApp.m_nPlayOrder = 1;
        // A visible 40 by 40 child of the frame with id 9999; key presses sent to it pass through
        // the frame's keyboard handling and still reach a window that counts them.
        ASSERT_TRUE(probe.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40),
                                 frame, 9999));
        afxtest::ProcessEvents();
        // Drops any status message left from start-up, so each test's TakePendingStatus sees only
        // messages its own steps caused.
        TakePendingStatus();
    }
    void TearDown() override
    {
        // The desktop override is reset before the base teardown, and notifications are cleared
        // after it, so the next test starts with neither.
        afxtest::SetDesktopFolder(nullptr);
        StartedProgram::TearDown();
        afxtest::ClearShellNotifications();
    }

    // Writes a one-byte file holding "x" under the temporary folder and returns its path in the
    // program's own form; the drop tests accept such an .mp3 although it is no real audio.
    CString WriteFile(const char *name)
    {
        std::ofstream(folder.file(name)) << "x";
        return ProgramPath(name);
    }
    // Drops the files at the centre of the frame's client area through the window system; the
    // result only says whether the drop was delivered.
    bool Drop(const std::vector<CString> &files)
    {
        CRect client;
        frame->GetClientRect(&client);
        return afxtest::SimulateDrop(hWnd, POINT{client.Width() / 2, client.Height() / 2}, files);
    }
    CVlcPlayer &player() { return frame->MainPlayer(); }
    // Writes a real WAV tone of nLengthMs at 8000 samples per second, opens it by its UTF-8 path
    // and plays it, then waits for libvlc to report playing; a failed wait records a fatal failure
    // and returns from this helper only.
    void PlayTone(int nLengthMs)
    {
        const fs::path media = folder.file("Playlist/tone.wav");
        sampledata::WriteToneWav(media, nLengthMs, 8000);
        player().OpenMedia(theApp.FilePathToUtf8(FromOsPath(media.string())));
        player().Play();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; })) << "never played";
    }

    CKeyProbe probe;
};

TEST_F(FrameInput, StartupChoresMakeTheDesktopShortcutOnTheFirstStartOnly)
{
    fs::create_directories(folder.file("Desk"));
    const CString strDesk = ProgramPath("Desk");
    afxtest::SetDesktopFolder(strDesk);
    // An empty marker file at the frame's first-start path; the start-up chores make the shortcut
    // only while it exists.
    std::ofstream(ToOsPath(frame->m_strFirstStartMarkerPath)).close();

    // Fires timer 900, the start-up chores, at once instead of waiting for it.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    const fs::path launcher = folder.file("Desk") / (std::string(AfxGetAppName()) + ".desktop");
    std::ifstream in(launcher, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // The launcher's Exec line must begin with the application folder in the OS form of the path.
    EXPECT_NE(text.find("\nExec=" + ToOsPath(theApp.m_strAppDir)), std::string::npos) << text;
    EXPECT_NE(text.find("\nX-KDE-Shortcuts=Ctrl+Shift+R\n"), std::string::npos) << text;
    // The notifications name a backslash .lnk path in the desktop folder, although the file
    // written on disk is the .desktop launcher.
    const CString strLink = strDesk + "\\" + AfxGetAppName() + ".lnk";
    const auto &notes = afxtest::ShellNotifications();
    // Exactly two notifications in order: the link created, then the desktop folder updated with a
    // flushed path notification.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].event, SHCNE_CREATE | SHCNE_INTERRUPT);
    EXPECT_EQ(notes[0].path, strLink);
    EXPECT_EQ(notes[1].event, SHCNE_UPDATEDIR | SHCNE_INTERRUPT);
    EXPECT_EQ(notes[1].path, strDesk);
    EXPECT_EQ(notes[1].flags, UINT(SHCNF_PATHA | SHCNF_FLUSH));

    // Later starts have no marker and make none.
    fs::remove(launcher);
    // Timer 900 is set again so the chores run a second time, now without a marker.
    frame->SetTimer(900, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_FALSE(fs::exists(launcher));
    EXPECT_EQ(afxtest::ShellNotifications().size(), 2u);
}

TEST_F(FrameInput, DroppedMediaBecomeThePlayListWhichPlaysFromItsFirstEntry)
{
    // Net download state set beforehand, to show that a drop clears it.
    theApp.m_nDlFileSize = 1234;
    theApp.m_strNetMedia = "net.mp4";
    // A non-ASCII name, a text file and a video: the text file is left out and the other two keep
    // their drop order.
    const CString mp3 = WriteFile("Playlist/一.mp3"), txt = WriteFile("Playlist/notes.txt"),
                  mp4 = WriteFile("Playlist/two.mp4");
    ASSERT_TRUE(Drop({mp3, txt, mp4}));

    ASSERT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 2);
    EXPECT_EQ(theApp.m_arrLocalPlaylist[0], mp3);
    EXPECT_EQ(theApp.m_arrLocalPlaylist[1], mp4);
    EXPECT_EQ(theApp.m_nDlFileSize, 0);
    EXPECT_TRUE(theApp.m_strNetMedia.IsEmpty());
    // The first entry waits as the pending media at index 0, and timer TIMER_OPEN_SCRIPT_MEDIA,
    // armed at 1000 ms, opens it later rather than at once.
    EXPECT_EQ(theApp.m_strPendingMediaPath, mp3);
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 0);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA), 1000u);
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST_F(FrameInput, AFolderOrMissingPathEndsTheDropAndKeepsTheFilesBeforeIt)
{
    fs::create_directories(folder.file("Playlist/sub"));
    const CString mp3 = WriteFile("Playlist/a.mp3"), mp4 = WriteFile("Playlist/b.mp4");
    // mp3, folder, mp4: only the mp3 before the folder is kept, and the mp4 after it is dropped
    // with the rest.
    ASSERT_TRUE(Drop({mp3, ProgramPath("Playlist/sub"), mp4}));
    ASSERT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 1);
    EXPECT_EQ(theApp.m_strPendingMediaPath, mp3);
    int nKind = 0, nSeconds = 0;
    // The folder message is shown as kind 1 for 5 seconds.
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "不支持文件夹拖放！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);

    // Nothing playable and no current media: an empty list, the index kept, the play request
    // reports the missing file.
    theApp.m_nLocalPlaylistIndex = 5;
    theApp.m_strCurMediaPath.Empty();
    ASSERT_TRUE(Drop({WriteFile("Playlist/c.txt")}));
    EXPECT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 0);
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 5);
    EXPECT_EQ(TakePendingStatus(), "播放文件不存在！");
}

TEST_F(FrameInput, SpacePausesAndResumesThePlayerAndLeavesItStopped)
{
    PlayTone(20000);
    // Keys go to the probe, a plain child, so they pass the frame's keyboard handling on their
    // way.
    afxtest::PressKey(probe.m_hWnd, VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; })) << "never paused";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    afxtest::PressKey(probe.m_hWnd, VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; })) << "never resumed";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    // Two counts for two presses: the frame toggled the player and still let each key go on to the
    // probe.
    EXPECT_EQ(probe.keyDowns, 2) << "keys go on to the focused window";

    player().Stop();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() != kPlaying; }));
    // Stop on the player does not set the frame's state string here, so the test sets "OnStop"
    // itself; Space must then not start playback within 500 ms.
    theApp.m_strPlayerState = "OnStop";
    afxtest::PressKey(probe.m_hWnd, VK_SPACE);
    EXPECT_FALSE(WaitFor([&] { return player().GetState() == kPlaying; }, 500ms));
    EXPECT_EQ(theApp.m_strPlayerState, "OnStop");

    // The player window handles its own keys: Space there pauses once, not twice.
    player().Play();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));
    // The player pane is shown so its dialog window can take the key directly.
    frame->m_wndPlayerPane.ShowPane(TRUE, FALSE, TRUE);
    afxtest::PressKey(frame->m_wndPlayerPane.m_dlgPlayer.m_hWnd, VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; })) << "never paused";
    // A second toggle would bring playing back within 500 ms; none must come.
    EXPECT_FALSE(WaitFor([&] { return player().GetState() == kPlaying; }, 500ms));
}

TEST_F(FrameInput, ArrowsSeekAndStepThePlayListOnlyWhilePlaying)
{
    PlayTone(30000);
    // Pausing keeps the time still, so nStart is a fixed base for the seek checks.
    player().Pause();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }));
    const libvlc_time_t nStart = player().GetTime();

    // The frame goes by the state string, not by libvlc: with "OnPause" Right must not move the
    // time 5 s ahead.
    theApp.m_strPlayerState = "OnPause";
    afxtest::PressKey(probe.m_hWnd, VK_RIGHT);
    EXPECT_FALSE(WaitFor([&] { return player().GetTime() > nStart + 5000; }, 500ms));

    theApp.m_strPlayerState = "OnPlay";
    afxtest::PressKey(probe.m_hWnd, VK_RIGHT);
    // Right moves 10 s; 9000 leaves 1 s of slack, and Left must come back to within 1 s of nStart.
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= nStart + 9000; })) << "10 s ahead";
    afxtest::PressKey(probe.m_hWnd, VK_LEFT);
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() <= nStart + 1000; })) << "10 s back";

    // Down and Up ask the frame for the next and the previous entry of the play list.
    const CString a = WriteFile("Playlist/a.mp3"), b = WriteFile("Playlist/b.mp3");
    theApp.m_arrLocalPlaylist.Add(a);
    theApp.m_arrLocalPlaylist.Add(b);
    theApp.m_nLocalPlaylistIndex = 0;
    // Down is ignored while the state reads "OnPause", so the index stays 0.
    theApp.m_strPlayerState = "OnPause";
    afxtest::PressKey(probe.m_hWnd, VK_DOWN);
    afxtest::ProcessEvents();
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 0);
    theApp.m_strPlayerState = "OnPlay";
    afxtest::PressKey(probe.m_hWnd, VK_DOWN);
    // Down under "OnPlay" steps to index 1 and makes b the pending media.
    ASSERT_TRUE(WaitFor([&] { return theApp.m_strPendingMediaPath == b; })) << "next entry";
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 1);
    theApp.m_strPlayerState = "OnPlay";
    afxtest::PressKey(probe.m_hWnd, VK_UP);
    ASSERT_TRUE(WaitFor([&] { return theApp.m_strPendingMediaPath == a; })) << "previous entry";
    // Six presses reached the probe, Right twice, Left, Down twice and Up, counting the ones the
    // frame ignored.
    EXPECT_EQ(probe.keyDowns, 6);
}

// Keys typed into a text field (the word pane's box, an edit box) are its text: while a talk
// plays, Space, Left, Right and Down there neither pause, seek nor step the play list.
TEST_F(FrameInput, KeysTypedIntoATextFieldSteerNothing)
{
    // Opens the dictionary so the word pane's combo box exists to type into.
    frame->OnOpenDict();
    CComboBox &wordBox = frame->m_wndWordPane.m_comboWord;
    CEdit edit;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(50, 0, 150, 20), frame, 9998));
    theApp.m_arrLocalPlaylist.Add(WriteFile("Playlist/a.mp3"));
    theApp.m_arrLocalPlaylist.Add(WriteFile("Playlist/b.mp3"));
    // A two-entry play list and a tone at 15 s, so a step, a seek back or a seek ahead would each
    // show.
    PlayTone(30000);
    player().SetTime(15000);
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= 15000; }));
    theApp.m_strPlayerState = "OnPlay";
    // Kept to detect a play-list step, which would change the pending media.
    const CString strPending = theApp.m_strPendingMediaPath;

    for (CWnd *pBox : {static_cast<CWnd *>(&wordBox), static_cast<CWnd *>(&edit)}) {
        SCOPED_TRACE(pBox == &edit ? "edit box" : "word box");
        pBox->SetWindowText("");
        const libvlc_time_t nStart = player().GetTime();
        // "a b" is typed first, so the Space pressed after it must add a blank and give "a b ".
        afxtest::TypeText(pBox->m_hWnd, "a b");
        for (UINT vk : {UINT(VK_SPACE), UINT(VK_LEFT), UINT(VK_RIGHT), UINT(VK_DOWN)})
            afxtest::PressKey(pBox->m_hWnd, vk);
        // For 500 ms none of these may happen: a pause, a seek back, a jump of more than 5 s ahead
        // or a new pending media.
        EXPECT_FALSE(WaitFor(
            [&] {
                const libvlc_time_t nTime = player().GetTime();
                return player().GetState() != kPlaying || nTime < nStart || nTime > nStart + 5000
                       || theApp.m_strPendingMediaPath != strPending;
            },
            500ms))
            << "state " << player().GetState() << ", time " << player().GetTime();
        EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
        EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 0);
        CString strText;
        pBox->GetWindowText(strText);
        EXPECT_EQ(strText, "a b ") << "the space bar types a blank";
    }
    // The same key on another window acts.
    afxtest::PressKey(probe.m_hWnd, VK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return player().GetState() == kPaused; })) << "never paused";
}

// A click on the middle of the progress slider's channel moves the thumb there and seeks the
// talk to the middle; one on the volume slider's sets the volume to half.
TEST_F(FrameInput, AClickOnASlidersChannelSeeksOrSetsTheVolumeThere)
{
    PlayTone(20000);
    theApp.m_strPlayerState = "OnPlay";
    // Active view class, media length and an idle pass make the frame's idle update enable the
    // progress slider.
    theApp.m_strActiveViewClass = "CQuillmereReaderView";
    theApp.m_nMediaLength = 20000;
    afxtest::RunIdle();
    ASSERT_FALSE(frame->m_pProgressSlider->IsDisabled());
    // Clicks at the screen centre of the ribbon element's rectangle, through the window system.
    auto clickMiddle = [](CMFCRibbonSlider *pSlider) {
        RECT rc{};
        ASSERT_TRUE(afxtest::ElementScreenRect(pSlider, &rc));
        ASSERT_TRUE(afxtest::SimulateScreenClick(
            POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    };
    ASSERT_LT(player().GetTime(), 5000);
    ASSERT_NO_FATAL_FAILURE(clickMiddle(frame->m_pProgressSlider));
    // The thumb lands near 5000 while the talk of 20000 ms seeks to about 10 s, so the slider
    // position and the media time are on different scales.
    EXPECT_NEAR(frame->m_pProgressSlider->GetPos(), 5000, 200);
    EXPECT_TRUE(WaitFor([&] {
        const libvlc_time_t nTime = player().GetTime();
        return nTime >= 9500 && nTime < 12000;
    })) << "at "
        << player().GetTime() << " ms";

    // From 75, a click in the middle of the channel sets the volume to about 50, and the thumb
    // shows that same value.
    theApp.m_nVolume = 75;
    ASSERT_NO_FATAL_FAILURE(clickMiddle(frame->m_pVolumeSlider));
    EXPECT_NEAR(theApp.m_nVolume, 50, 3);
    EXPECT_EQ(frame->m_pVolumeSlider->GetPos(), theApp.m_nVolume);
}

TEST_F(FrameInput, EscapeLeavesTheMiniLayoutOnlyWhenNotFullScreen)
{
    struct Case
    {
        const char *name;
        int mini, fullscreen;
        bool leaves;
    };
    for (const Case &c : {Case{"mini", 1, 0, true}, Case{"mini in full screen", 1, 1, false},
                          Case{"normal layout", 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        // Timer 3500 is killed before each case, so its period afterwards comes from this Escape
        // alone.
        frame->KillTimer(3500);
        theApp.m_bMiniStyle = c.mini;
        theApp.m_bFullscreen = c.fullscreen;
        // The status bar is hidden first, so its visibility afterwards shows whether leaving the
        // mini layout restored it.
        frame->ShowPane(&frame->m_wndStatusBar, FALSE, TRUE, FALSE);
        afxtest::PressKey(probe.m_hWnd, VK_ESCAPE);
        EXPECT_EQ(theApp.m_bMiniStyle, c.leaves ? 0 : c.mini);
        // Only leaving arms timer 3500 at 500 ms; in the other cases no timer is running.
        EXPECT_EQ(afxtest::TimerPeriod(hWnd, 3500), c.leaves ? 500u : 0u);
        EXPECT_EQ(frame->m_wndStatusBar.IsWindowVisible() != FALSE, c.leaves);
    }
}

TEST_F(FrameInput, DictionarySourceAndClickToReadItemsSetAndCheckTheirModes)
{
    CMFCRibbonBar &bar = frame->m_wndRibbonBar;
    CMFCRibbonBaseElement *dict = bar.FindByID(ID_OPENDICT);
    CMFCRibbonBaseElement *click = bar.FindByID(ID_CLICKMODE);
    ASSERT_NE(dict, nullptr);
    ASSERT_NE(click, nullptr);

    ASSERT_TRUE(afxtest::ChooseSubItem(dict, ID_MAIN_ONLINE_WORD));
    EXPECT_EQ(theApp.m_strDictSource, "OnWordWeb");
    ASSERT_TRUE(afxtest::ChooseSubItem(dict, ID_MAIN_LOCAL_WORD));
    EXPECT_EQ(theApp.m_strDictSource, "OnWordHome");
    // Checks follow the state when the menu was shown: online stays checked although local was
    // chosen last.
    EXPECT_TRUE(bar.FindByID(ID_MAIN_ONLINE_WORD)->IsChecked()); // as the menu was shown
    EXPECT_FALSE(bar.FindByID(ID_MAIN_LOCAL_WORD)->IsChecked());

    // While click-to-read is off both sub-modes are greyed and a choice does nothing.
    theApp.m_strClickMode.Empty();
    theApp.m_strClickPauseMode = "Continue";
    // Not asserted, since choosing a greyed item may be refused; the pause mode must stay
    // "Continue" either way.
    afxtest::ChooseSubItem(click, ID_CLICKMODE_PAUSE);
    EXPECT_EQ(theApp.m_strClickPauseMode, "Continue");
    EXPECT_TRUE(bar.FindByID(ID_CLICKMODE_PAUSE)->IsDisabled());
    EXPECT_TRUE(bar.FindByID(ID_CLICKMODE_CONTINUE)->IsDisabled());

    // A click mode of "true" enables both sub-modes, and choosing them now sets the pause mode.
    theApp.m_strClickMode = "true";
    ASSERT_TRUE(afxtest::ChooseSubItem(click, ID_CLICKMODE_PAUSE));
    EXPECT_EQ(theApp.m_strClickPauseMode, "Pause");
    ASSERT_TRUE(afxtest::ChooseSubItem(click, ID_CLICKMODE_CONTINUE));
    EXPECT_EQ(theApp.m_strClickPauseMode, "Continue");
    // Pause was the mode when the menu was last shown, so it is still the checked item.
    EXPECT_TRUE(bar.FindByID(ID_CLICKMODE_PAUSE)->IsChecked()); // as the menu was shown
    EXPECT_FALSE(bar.FindByID(ID_CLICKMODE_PAUSE)->IsDisabled());
}

} // namespace
