// The main frame's playback commands on a real libvlc player (WAV tones the tests write), their
// enable rules read on the status bar after an idle update, and the opening of a talk into the
// reading view from real subtitle databases. Waits for the player are bounded.

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace {

using namespace std::chrono_literals;

// Fixture that starts the real application before each test and makes a tone written into a
// temporary folder the current media. It clears the state, started and click-mode fields that the
// enable rules read, so each case starts from nothing.
class FramePlayback : public testing::Test
{
protected:
    void SetUp() override
    {
        // Records are cleared before InitInstance, so dialogs, timers and shell opens recorded by
        // an earlier test cannot be read as this one's.
        afxtest::ClearRecords();
        AfxSetCommandLine({});
        ASSERT_TRUE(theApp.InitInstance());
        // dynamic_cast gives null if the main window is not a CMainFrame, and the ASSERT then ends
        // SetUp before any test dereferences frame.
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        sampledata::WriteToneWav(folder.file("tone.wav"), 5000, 8000);
        // ProgramPath turns the OS path into the CString form the application itself builds, so
        // later path comparisons match character for character.
        theApp.m_strCurMediaPath = ProgramPath("tone.wav");
        theApp.m_strPlayerState.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strClickMode.Empty();
        theApp.m_nLineCount = 0;
        TakePendingStatus(); // nothing left from other tests
    }
    void TearDown() override
    {
        // SetUp can fail before InitInstance makes a window, so the window is destroyed only when
        // one exists.
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    CString ProgramPath(const char *name) const { return FromOsPath(folder.file(name).string()); }
    CVlcPlayer &player() { return frame->MainPlayer(); }
    CString PaneText(UINT nID) { return frame->m_wndStatusBar.FindElement(nID)->GetText(); }
    bool TimerRunning(UINT_PTR nID)
    {
        // The hooks report the ids of the timers now set on the frame's window; an id counts as
        // running only if it is in that list.
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(frame->GetSafeHwnd());
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }
    // Opens the tone and plays it through the frame's command until libvlc plays.
    void PlayTone()
    {
        // OpenMedia takes a UTF-8 path, so the CString path goes through FilePathToUtf8 first;
        // OnPlay then plays whatever is open.
        player().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
        frame->OnPlay();
        // WaitFor is bounded, so a player that never reaches kPlaying fails the test instead of
        // hanging it; every later step needs the tone playing.
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }))
            << "the tone never played";
    }

    PlayerFolder folder;
    CMainFrame *frame = nullptr;
};

TEST_F(FramePlayback, PlayPauseAndStopKeepStateTextsTheProgressTimerAndSlider)
{
    PlayTone();
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(PaneText(ID_STATUSBAR_PLAYSTATE), "播放中");
    EXPECT_STREQ(afxtest::ShownText(frame->m_wndStatusBar.FindElement(ID_STATUSBAR_PLAYSTATE)),
                 "播放中");
    EXPECT_EQ(theApp.m_strPlayStatusText, "播放中");
    // Play must set timer 300 on the frame with a period of 1000 ms.
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 300), 1000u);

    // The seek is awaited before pausing, so the time saved by OnPause is at least 2000. Because
    // the pause follows within a second, it stays below 3000.
    player().SetTime(2000);
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= 2000; }));
    frame->OnPause();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; })) << "never paused";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    EXPECT_EQ(PaneText(ID_STATUSBAR_PLAYSTATE), "暂停");
    EXPECT_EQ(theApp.m_strPlayStatusText, "暂停");
    EXPECT_GE(theApp.m_nSavedPlayTime, 2000);
    EXPECT_LT(theApp.m_nSavedPlayTime, 3000);
    EXPECT_TRUE(TimerRunning(300)); // pause keeps the progress display running

    // Play resumes where the pause left the player, not from the start.
    frame->OnPlay();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; })) << "never resumed";
    // The bounds allow the resumed position to land a little before the saved time, as low as
    // 1900, and for the time played before the check, below 3500.
    EXPECT_GE(player().GetTime(), 1900);
    EXPECT_LT(player().GetTime(), 3500);

    // FireTimer runs the timer-300 handler once by hand. That handler moves the progress slider
    // from the player's time, so a position above 0 shows it read a nonzero time.
    ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 300));
    ASSERT_NE(frame->m_pProgressSlider, nullptr);
    EXPECT_GT(frame->m_pProgressSlider->GetPos(), 0);
    // Stop is enabled only once playback has started. Setting the flag and running an idle update
    // enables the ID_STOP element, so the click reaches the stop handler.
    theApp.m_strPlaybackStarted = "true";
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(frame->m_wndStatusBar.FindElement(ID_STOP)));
    EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 0);
    EXPECT_EQ(theApp.m_strPlayerState, "OnStop");
    EXPECT_EQ(PaneText(ID_STATUSBAR_PLAYSTATE), "停止");
    EXPECT_EQ(theApp.m_strPlayStatusText, "停止");
    EXPECT_EQ(PaneText(ID_STATUSBAR_PROGRESS_PANE), "00:00/00:00");
    EXPECT_FALSE(TimerRunning(300));
}

TEST_F(FramePlayback, PauseNeverResumesAPlayerPausedElsewhere)
{
    PlayTone();
    player().Pause(); // as the reading view does on its own
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }));
    frame->OnPause();
    // The player has to stay paused for the whole 700 ms bound. A pause command that toggled would
    // resume a player that was already paused.
    EXPECT_FALSE(WaitFor([&] { return player().GetState() == kPlaying; }, 700ms))
        << "the pause toggle resumed the player";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    EXPECT_EQ(PaneText(ID_STATUSBAR_PLAYSTATE), "暂停");
}

TEST_F(FramePlayback, StatusBarCommandsFollowTheEnableRulesAfterAnIdleUpdate)
{
    struct Case
    {
        const char *state, *clickMode, *started;
        bool play, pauseStop;
    };
    // Each row gives state, click mode and started flag, then whether play and pause/stop are
    // enabled. Play needs a started talk, no click mode and a set state other than OnPlay. Pause
    // and stop need the same conditions but with OnPlay.
    const Case cases[] = {
        {"", "", "true", false, false},
        {"X", "", "true", false, false}, // a one-byte state counts as unset
        {"OnPlay", "", "true", false, true},
        {"OnPause", "", "true", true, false},
        {"OnStop", "", "true", true, false},
        {"OnBuffering", "", "true", true, false},
        {"OnPlay", "true", "true", false, false}, // click-to-read drives the player
        {"OnPause", "true", "true", false, false},
        {"OnPlay", "", "", false, false}, // not started yet
        {"OnPause", "", "", false, false},
    };
    CMFCRibbonStatusBar &bar = frame->m_wndStatusBar;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.clickMode << "/" << c.started);
        theApp.m_strPlayerState = c.state;
        theApp.m_strClickMode = c.clickMode;
        theApp.m_strPlaybackStarted = c.started;
        // The idle update is what refreshes the elements' enabled state from the update handlers.
        // Without it, IsDisabled would report the previous row's state.
        afxtest::RunIdle();
        EXPECT_EQ(!bar.FindElement(ID_PLAY)->IsDisabled(), c.play);
        EXPECT_EQ(!bar.FindElement(ID_PAUSE)->IsDisabled(), c.pauseStop);
        EXPECT_EQ(!bar.FindElement(ID_STOP)->IsDisabled(), c.pauseStop);
    }

    struct ResetCase
    {
        const char *media;
        bool enabled;
    };
    // Reset is enabled only when the media path has more than one character: "" and "a" give
    // disabled, "ab" gives enabled.
    const ResetCase resetCases[] = {{"", false}, {"a", false}, {"ab", true}};
    for (const ResetCase &c : resetCases) {
        SCOPED_TRACE(c.media);
        theApp.m_strCurMediaPath = c.media;
        afxtest::RunIdle();
        EXPECT_EQ(!bar.FindElement(ID_RESET_PLAYER)->IsDisabled(), c.enabled);
    }

    // The dictionary commands have no element: their handlers' state, through the routing.
    struct DictCase
    {
        const char *source;
        int webMark, localMark;
    };
    const DictCase dictCases[] = {{"OnWordWeb", 1, 0}, {"OnWordHome", 0, 1}, {"", 0, 0}};
    for (const DictCase &c : dictCases) {
        SCOPED_TRACE(c.source);
        theApp.m_strDictSource = c.source;
        const std::pair<UINT, int> marks[] = {{ID_USE_WEBDICT, c.webMark},
                                              {ID_USE_LOCALDICT, c.localMark}};
        for (auto [nID, nMark] : marks) {
            // A bare CCmdUI carrying only the id, updated through the frame, records what the
            // routed update handler sets in m_bEnabled and m_nCheck.
            CCmdUI state;
            state.m_nID = nID;
            state.DoUpdate(frame, TRUE);
            EXPECT_TRUE(state.m_bEnabled);
            // Both dictionary commands are always enabled; the check follows m_strDictSource.
            // OnWordWeb checks only the web one, OnWordHome only the local one, and an empty
            // source checks neither.
            EXPECT_EQ(state.m_nCheck, nMark);
        }
    }
    CCmdUI saveFile;
    saveFile.m_nID = ID_SAVE_FILE;
    saveFile.DoUpdate(frame, TRUE);
    // Saving is reported disabled whatever state the earlier loops left.
    EXPECT_FALSE(saveFile.m_bEnabled);
    afxtest::RunIdle();
    EXPECT_FALSE(bar.FindElement(ID_VOLUME_SLIDER)->IsDisabled()); // its handler does nothing
}

TEST_F(FramePlayback, DictionarySourceSwitchesTheWordBox)
{
    CComboBox &combo = frame->m_wndWordPane.m_comboWord;
    ASSERT_TRUE(IsWindow(combo.GetSafeHwnd()));
    // The commands go through WM_COMMAND as a menu or ribbon click would. The web source disables
    // the word combo and the local source enables it again.
    frame->SendMessage(WM_COMMAND, ID_USE_WEBDICT);
    EXPECT_EQ(theApp.m_strDictSource, "OnWordWeb");
    EXPECT_FALSE(combo.IsWindowEnabled());
    frame->SendMessage(WM_COMMAND, ID_USE_LOCALDICT);
    EXPECT_EQ(theApp.m_strDictSource, "OnWordHome");
    EXPECT_TRUE(combo.IsWindowEnabled());
}

TEST_F(FramePlayback, ADisabledPlayButtonRunsNoCommand)
{
    CMFCRibbonBaseElement *play = frame->m_wndStatusBar.FindElement(ID_PLAY);
    theApp.m_strPlayerState = "OnPause";
    theApp.m_strPlaybackStarted = "true";
    theApp.m_strClickMode = "true";
    afxtest::RunIdle();
    // The click on a disabled element must not reach the play handler: the state stays OnPause and
    // no progress timer starts. Once click mode is cleared and idle runs again, the same click
    // plays.
    ASSERT_TRUE(afxtest::ClickElement(play));
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    EXPECT_FALSE(TimerRunning(300));

    theApp.m_strClickMode.Empty();
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(play));
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_TRUE(TimerRunning(300));
}

TEST_F(FramePlayback, ResetReplaysFromTheSavedTimeAndAsksForARestartOnlyWhenAllowed)
{
    // Two passes, restart allowed and then not. Each pass resets the saved time to 3000 and
    // empties the queue. It sets timers 1400 and 1500 and kills 400, so the reset's effect on each
    // of them can be seen.
    for (int nAllowed : {1, 0}) {
        SCOPED_TRACE(nAllowed);
        theApp.m_bDownloaderRestartAllowed = nAllowed;
        theApp.m_nSavedPlayTime = 3000;
        frame->m_arrDownloaderQueue.RemoveAll();
        frame->SetTimer(1400, 1000, nullptr);
        frame->SetTimer(1500, 1000, nullptr);
        frame->KillTimer(400);

        // The reset kills timers 1400 and 1500 and queues a downloader restart request only when
        // allowed. It then replays the current file and sets timer 400 at 200 ms.
        frame->OnResetPlayer();
        EXPECT_FALSE(TimerRunning(1400));
        EXPECT_FALSE(TimerRunning(1500));
        if (nAllowed) {
            ASSERT_EQ(frame->m_arrDownloaderQueue.GetSize(), 1);
            EXPECT_EQ(frame->m_arrDownloaderQueue[0], "RestartDorvSoftDownloader: ");
        } else {
            EXPECT_EQ(frame->m_arrDownloaderQueue.GetSize(), 0);
        }
        EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
        EXPECT_EQ(PaneText(ID_STATUSBAR_PLAYSTATE), "播放中");
        EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 400), 200u);
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }))
            << "the current file was not replayed";
        ASSERT_TRUE(WaitFor([&] { return player().GetTime() > 0; }));
        // The replay starts from the saved 3000; the lower bound of 2900 allows the seek to land
        // slightly before it.
        EXPECT_GE(player().GetTime(), 2900);
    }
}

// Adds writing a three-sentence talk with a small lexicon into a subtitle database, and reading
// back what the reading view shows.
class FrameOpensTalk : public FramePlayback
{
protected:
    void WriteTalk(const char *name)
    {
        sampledata::WriteTalkScript(folder.file(name), sampledata::ThreeSentenceTalk(),
                                    sampledata::SmallLexicon());
    }
    // ActiveReaderView can be null when another view is active, so tests assert it before calling
    // through it.
    CQuillmereReaderView *view() { return frame->ActiveReaderView(); }
    CString ViewText()
    {
        CString strText;
        CRichEditCtrl &edit = view()->GetRichEditCtrl();
        // The range from 0 to the text length reads the whole rich-edit content in one call.
        edit.GetTextRange(0, edit.GetTextLength(), strText);
        return strText;
    }
};

TEST_F(FrameOpensTalk, ScriptOpensIntoTheReadingViewAndTheTipWindowIsMadeOnce)
{
    WriteTalk("talk.script");
    theApp.m_strCurScriptPath = ProgramPath("talk.script");
    theApp.m_strDocLoaded.Empty();
    ASSERT_NE(view(), nullptr);
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    CMFCRibbonCategory *pCategoryBefore = ribbon.GetActiveCategory();

    frame->OpenScriptInReader();
    // The reading view was already active, so opening must not switch the ribbon category.
    EXPECT_EQ(ribbon.GetActiveCategory(), pCategoryBefore); // the reading view was active
    EXPECT_EQ(frame->m_strScriptPath, theApp.m_strCurScriptPath);
    ASSERT_EQ(theApp.m_nLineCount, 3);
    const CString strText = ViewText();
    for (const char *sentence :
         {"Don't stop running.", "She studies words.", "We made bread together."})
        EXPECT_GE(strText.Find(sentence), 0) << sentence;
    EXPECT_EQ(theApp.m_strDocLoaded, "true");
    EXPECT_TRUE(view()->GetStyle() & ES_READONLY);
    EXPECT_EQ(view()->GetRichEditCtrl().GetFirstVisibleLine(), 0);
    EXPECT_GT(theApp.m_nLineHeight, 0);
    // Timer 300 here belongs to the reading view's window, not the frame's.
    const std::vector<UINT_PTR> timers = afxtest::RunningTimers(view()->GetSafeHwnd());
    EXPECT_NE(std::find(timers.begin(), timers.end(), 300u), timers.end());
    EXPECT_EQ(theApp.m_strChnTipCreated, "true");
    ASSERT_NE(view()->m_pChnTip, nullptr);

    // The second open has to reuse this tip window. A new pointer would mean the tip was created
    // again.
    CShowChnDlg *pTip = view()->m_pChnTip;
    frame->OpenScriptInReader();
    EXPECT_EQ(view()->m_pChnTip, pTip);
    EXPECT_EQ(theApp.m_strChnTipCreated, "true");
}

TEST_F(FrameOpensTalk, ScriptOpenedWhileAnotherViewIsActiveGoesBackToTheReadingView)
{
    WriteTalk("talk.script");
    theApp.m_strCurScriptPath = ProgramPath("talk.script");
    CView *reader = frame->GetActiveView();
    ASSERT_NE(reader, nullptr);
    // The context carries the reader's document, so the extra view is attached to the same
    // document as the reading view.
    CCreateContext context;
    context.m_pCurrentDoc = reader->GetDocument();
    auto *other = new CView; // deletes itself with its window
    ASSERT_TRUE(other->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                              417, &context));
    // The ids as a switch to the other view leaves them.
    reader->SetDlgCtrlID(501);
    other->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    frame->SetActiveView(other);
    // The class name is set by hand to what a switch to the form view records; the open must
    // overwrite it.
    theApp.m_strActiveViewClass = "CSpeechFormView";
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    // Category 2 is made sure not to be active beforehand, so the check after the open shows that
    // the open selected it.
    ASSERT_NE(ribbon.GetActiveCategory(), ribbon.GetCategory(2));

    frame->OpenScriptInReader();
    EXPECT_EQ(frame->GetActiveView(), reader); // the existing reading view, not a new one
    EXPECT_EQ(reader->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(other->GetDlgCtrlID(), 501); // a class without a view id of its own
    EXPECT_FALSE(other->IsWindowVisible());
    EXPECT_EQ(theApp.m_strActiveViewClass, "CQuillmereReaderView");
    EXPECT_EQ(ribbon.GetActiveCategory(), ribbon.GetCategory(2));
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_strDocLoaded, "true");
}

TEST_F(FrameOpensTalk, LocalMediaOpensTheDatabaseNamedAfterItsFile)
{
    WriteTalk("Foo.script");
    // The tone is written under an .mp4 name because the player opens the file's content, not its
    // extension.
    sampledata::WriteToneWav(folder.file("Foo-480p.mp4"), 3000, 8000); // players probe the content
    theApp.m_strPlaybackStarted = "true";
    const CString strMedia = ProgramPath("Foo-480p.mp4");

    // Here Foo-480p.mp4 leads to the database Foo.script in the same folder. Opening also clears
    // the started flag, shows the player pane, and sets timer 600 at 200 ms.
    frame->OpenLocalMedia(strMedia);
    EXPECT_EQ(theApp.m_strCurMediaPath, strMedia);
    EXPECT_EQ(theApp.m_strCurMediaName, "Foo-480p.mp4");
    EXPECT_EQ(theApp.m_strCurScriptPath, ProgramPath("Foo.script"));
    EXPECT_TRUE(theApp.m_strPlaybackStarted.IsEmpty());
    EXPECT_EQ(theApp.m_strActiveViewClass, "CQuillmereReaderView");
    EXPECT_EQ(frame->GetActiveDocument()->GetTitle(), "Foo-480p.mp4");
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 600), 200u);
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_strDocLoaded, "true");
    EXPECT_GT(theApp.m_nLineHeight, 0);
    EXPECT_EQ(theApp.m_strPlayerShown, "true"); // an .mp4 counts as video
    EXPECT_TRUE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_EQ(frame->m_wndRibbonBar.GetActiveCategory(), frame->m_wndRibbonBar.GetCategory(2));
    EXPECT_TRUE(afxtest::ShellOpens().empty());
    EXPECT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; })) << "never played";
}

TEST_F(FrameOpensTalk, LocalMediaWithoutDatabaseGoesToTheShell)
{
    sampledata::WriteToneWav(folder.file("Bar.mp3"), 1000, 8000);
    const CString strMedia = ProgramPath("Bar.mp3");
    const CString strScriptBefore = theApp.m_strCurScriptPath;

    frame->OpenLocalMedia(strMedia);
    EXPECT_EQ(theApp.m_strCurMediaPath, strMedia);
    EXPECT_EQ(theApp.m_strCurScriptPath, strScriptBefore);
    CString strText;
    int nKind = 0, nSeconds = 0;
    // TakeStatusMessage returns false when nothing is queued, so the ASSERT fails instead of
    // comparing empty fields.
    ASSERT_TRUE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
    EXPECT_EQ(strText, "  没有相匹配的字幕文件！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].verb, "open");
    EXPECT_EQ(afxtest::ShellOpens()[0].file, strMedia);
    // Without a database nothing starts timer 600. The file is handed to the shell's "open" verb
    // instead.
    EXPECT_FALSE(TimerRunning(600));
}

TEST_F(FrameOpensTalk, ATalkThatHasNotStartedIsNotReplaced)
{
    WriteTalk("Foo.script");
    sampledata::WriteToneWav(folder.file("Foo.mp4"), 1000, 8000);
    // A talk is loaded (three lines) but playback has not started, so the open must leave both
    // paths alone. It must not hand the file to the shell or start the player either.
    theApp.m_strPlaybackStarted.Empty();
    theApp.m_nLineCount = 3;
    const CString strMediaBefore = theApp.m_strCurMediaPath;
    const CString strScriptBefore = theApp.m_strCurScriptPath;

    frame->OpenLocalMedia(ProgramPath("Foo.mp4"));
    EXPECT_EQ(theApp.m_strCurMediaPath, strMediaBefore);
    EXPECT_EQ(theApp.m_strCurScriptPath, strScriptBefore);
    EXPECT_TRUE(afxtest::ShellOpens().empty());
    EXPECT_FALSE(TimerRunning(600));
    EXPECT_NE(player().GetState(), kPlaying);
}

} // namespace
