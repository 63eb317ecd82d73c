// The frame's timers on a real frame offscreen with real libvlc players and audio talks: the
// chain that opens a talk, the play progress, the start-up chores, the search box, the z-order
// poll and a new subtitle offset.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/fixtures.h"
#include "tests/support/playerstates.h"
#include "tests/support/sleeper.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Reads a window's caption into a CString so that pane, edit and status texts can be compared
// directly in the expectations.
CString WindowText(const CWnd &wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return str;
}

// Each test starts the program on the small program folder and then resets the app's playback,
// playlist and window-style fields. This keeps values left by start-up out of the timer handlers
// under test. The final TakePendingStatus drops any start-up message, so later calls see only what
// the fired timer posted.
class FrameTimers : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        WriteSmallProgramFolder();
        // ASSERT_NO_FATAL_FAILURE ends SetUp when StartProgram fails. Without it, the resets below
        // would run against a frame that never came up.
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        theApp.m_strPlayerState.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strNetMedia.Empty();
        theApp.m_strCurMediaPath.Empty();
        theApp.m_nLineCount = 0;
        theApp.m_nCurSentence = 0;
        theApp.m_nAssCounter = 0;
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_nLocalPlaylistIndex = 0;
        // The chained assignment zeroes all three flags, so the z-order timer 1300 starts from a
        // plain, non-topmost window in every test.
        theApp.m_bFullscreen = theApp.m_bMiniStyle = theApp.m_bTopMost = 0;
        TakePendingStatus();
    }

    // Looks up the status bar element by its resource id and returns its current text.
    CString Pane(UINT nID) const { return frame->m_wndStatusBar.FindElement(nID)->GetText(); }
    // Gives the frame's main libvlc player, the one the timers query for state, time and length.
    CVlcPlayer &player() { return frame->MainPlayer(); }

    // An audio talk in the playlist folder: a tone of the length, with the kit's three-sentence
    // subtitle database beside it unless bScript is false.
    CString WriteTalk(const char *name, int nLengthMs, bool bScript = true)
    {
        // The tone goes into the program folder's Playlist directory, where the frame looks for
        // talks.
        const fs::path media = folder.file("Playlist") / name;
        sampledata::WriteToneWav(media, nLengthMs, 8000);
        // The kit's talk1.script is copied under the media's own stem, so FindScriptForMedia pairs
        // it with the new talk. Without it, the blank database is chosen, as the second test
        // checks.
        if (bScript)
            fs::copy_file(folder.file("Playlist/talk1.script"),
                          fs::path(media).replace_extension(".script"));
        // Returned in the program's own path form, the same form theApp stores in
        // m_strCurMediaPath.
        return FromOsPath(media.string());
    }
    // What "DorvSoftPlayerPlayLocalFile:" leaves for timer 2300.
    void RequestOpen(const CString &strMedia)
    {
        // Timer 2300 reads the pending path. FindScriptForMedia sets m_strCurScriptPath from
        // whatever database lies beside the media.
        theApp.m_strPendingMediaPath = strMedia;
        frame->FindScriptForMedia(strMedia);
    }
};

TEST(PlayTime, MinutesHaveAtLeastTwoDigits)
{
    // Minutes come from whole seconds, so 999 ms shows 00:00. 9*60000+5000 = 545000 ms shows
    // 09:05. The width is a minimum of two digits: 100 minutes shows all three.
    const std::pair<LONGLONG, const char *> cases[] = {
        {0, "00:00"},
        {999, "00:00"},
        {59999, "00:59"},
        {9 * 60000 + 5000, "09:05"},
        {75 * 60000 + 3000, "75:03"},
        {100 * 60000, "100:00"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(CMainFrame::FormatPlayTime(ms), text) << ms;
}

TEST_F(FrameTimers, OpeningATalkLoadsPlaysRecordsAndAppliesTheGeneratedSubtitles)
{
    const CString strMedia = WriteTalk("speech.wav", 4000);
    // A nonzero offset and the unused kind 99 let the later checks see timer 200 reset the offset
    // to 0 and timer 500 turn 99 into 25.
    theApp.m_nSubtitleOffset = 3;
    theApp.m_nSubtitleState = 99;
    theApp.m_nAudioTrack = 1;
    RequestOpen(strMedia);

    // One tick of the open timer loads the three-sentence database, opens the tone, names the
    // document and writes a history row. It then starts timers 600 and 200 and kills itself.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_FALSE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_strCurMediaPath, strMedia);
    EXPECT_EQ(theApp.m_strCurMediaName, "speech.wav");
    EXPECT_EQ(frame->GetActiveDocument()->GetTitle(), "speech.wav");
    EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlayHistoryTable",
                                    "speech.wav"),
              1);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 600), 200u);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 200), 1000u);
    EXPECT_TRUE(theApp.m_strPlaybackStarted.IsEmpty());

    // Timer 600 waits while the player is not past 100 ms (here stopped, so it stays put).
    player().Stop();
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 600));
    EXPECT_TRUE(Running(600));
    EXPECT_TRUE(theApp.m_strPlaybackStarted.IsEmpty());
    player().Play();
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() > 100; }, 20s)) << "play time past 100";
    // Killing the progress timer here lets the check after the next tick show that timer 600
    // started timer 300 again at a period of 1000 ms.
    frame->KillTimer(300);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 600));
    EXPECT_FALSE(Running(600));
    EXPECT_EQ(theApp.m_strPlaybackStarted, "true");
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(Pane(ID_STATUSBAR_PLAYSTATE), "播放中");
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 300), 1000u);

    // Timer 200 writes the first set and puts the offset back to 0, on the ribbon too.
    auto *pEdit = DYNAMIC_DOWNCAST(CMFCRibbonEdit, frame->m_pRibbonBar->FindByID(33337, FALSE));
    ASSERT_NE(pEdit, nullptr);
    // The edit is given a nonzero text, so reading "0" afterwards proves timer 200 rewrote the
    // ribbon as well as the field.
    pEdit->SetEditText("3");
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 200));
    EXPECT_FALSE(Running(200));
    for (const CString &path :
         {theApp.m_strAssBothPath, theApp.m_strAssEngPath, theApp.m_strAssChnPath})
        EXPECT_TRUE(PathFileExists(path)) << path.GetString();
    // The first set written for a talk carries the number 1. A later offset change writes set 2,
    // as the last test shows.
    EXPECT_TRUE(theApp.m_strAssBothPath.Right(9) == "Both1.ass");
    EXPECT_EQ(theApp.m_nSubtitleOffset, 0);
    EXPECT_EQ(pEdit->GetEditText(), "0");
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 500), 500u);

    // Timer 500: the kinds 26 and 27 keep their file, any other kind takes both languages.
    for (const auto &[before, after] : {std::pair{99, 25}, {26, 26}, {27, 27}, {25, 25}}) {
        theApp.m_nSubtitleState = before;
        frame->SetTimer(500, 500, nullptr);
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 500));
        EXPECT_FALSE(Running(500));
        EXPECT_EQ(theApp.m_nSubtitleState, after) << before;
    }
    // The blank database applies no subtitle file.
    theApp.m_strCurScriptPath = theApp.m_strBlankScriptPath;
    theApp.m_nSubtitleState = 3;
    frame->SetTimer(500, 500, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 500));
    EXPECT_EQ(theApp.m_nSubtitleState, 3);
}

TEST_F(FrameTimers, WithTheBlankDatabaseOnlyTheProgressTimerRuns)
{
    // With bScript false, no database lies beside the tone, so the blank one is used. Only timer
    // 300 is started; the wait and subtitle timers are not.
    RequestOpen(WriteTalk("plain.wav", 2000, false));
    ASSERT_EQ(theApp.m_strCurScriptPath, theApp.m_strBlankScriptPath);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(theApp.m_strCurMediaName, "plain.wav");
    EXPECT_FALSE(Running(600));
    EXPECT_FALSE(Running(200));
    EXPECT_TRUE(Running(300));
    EXPECT_TRUE(theApp.m_strPlaybackStarted.IsEmpty());
}

TEST_F(FrameTimers, AFileThatCannotPlayEndsTheWaitAndLetsTheNextRequestIn)
{
    const CString strBroken = WriteTalk("broken.wav", 1000);
    // The media is overwritten after WriteTalk has copied the database, so the script still loads
    // while the player fails on the file itself.
    media::WriteText(folder.file("Playlist/broken.wav"), "RIFF but not a wave at all");
    RequestOpen(strBroken);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    ASSERT_TRUE(Running(600));
    ASSERT_TRUE(WaitFor([&] { return player().GetState() >= 6; }, 20s))
        << "the player's error or end state";
    // Once the player reports a state at or past 6, timer 600 stops waiting. It posts the
    // cannot-play message as kind 1 for 5 seconds and still marks playback as started.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 600));
    EXPECT_FALSE(Running(600));
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "媒体文件无法播放！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);
    EXPECT_EQ(theApp.m_strPlaybackStarted, "true");
    EXPECT_EQ(theApp.m_strPlayerState, "OnStop");

    // The loaded talk has three sentences: a request is refused only while one has not started.
    ASSERT_GT(theApp.m_nLineCount, 1);
    // The open timer is killed first, so Running afterwards proves that the dispatched command
    // started it again. The string command is accepted here because the started flag is "true" and
    // more than one sentence is loaded.
    frame->KillTimer(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA);
    theApp.m_strCurMediaPath = WriteTalk("good.wav", 1000);
    frame->DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "");
    EXPECT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
}

TEST_F(FrameTimers, AMissingBlankDatabaseIsGivenUpOnTheTenthTick)
{
    ASSERT_TRUE(DeleteFile(theApp.m_strBlankScriptPath));
    // Another request starts the count again.
    RequestOpen(WriteTalk("first.wav", 1000, false));
    // Five ticks are spent on the first request. The second RequestOpen restarts the count,
    // because 5 plus the 10 below would pass ten if it did not.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA)) << i;
    RequestOpen(WriteTalk("plain.wav", 1000, false));
    // Ticks 1 to 9 of the second request keep the timer running and post nothing. The separate
    // firing after them is the tenth, which stops the timer, posts the missing-subtitle message
    // and clears the current media path.
    for (int i = 1; i < 10; ++i)
        ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA)) << i;
    EXPECT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(TakePendingStatus(), "");
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_FALSE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(TakePendingStatus(), "字幕文件不存在！");
    EXPECT_TRUE(theApp.m_strCurMediaPath.IsEmpty());

    // A real database that is not there yet is waited for.
    RequestOpen(WriteTalk("later.wav", 1000, false));
    // The script path points at a database that does not exist yet, with m_bHasScript set. Twelve
    // ticks, more than ten, post nothing, so the give-up count applies only to a missing blank
    // database.
    theApp.m_strCurScriptPath = ProgramPath("Playlist\\later.script");
    theApp.m_bHasScript = 1;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA)) << i;
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST_F(FrameTimers, ANameWithAnAsteriskPlaysWithoutAHistoryRow)
{
    // Playing first.wav first puts one known row into the history, so the later search of the rows
    // has something to find.
    RequestOpen(WriteTalk("first.wav", 1000));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    const CString strStar = WriteTalk("a*b.wav", 1000);
    // Marking the first talk as started lets the second request through instead of having it wait.
    theApp.m_strPlaybackStarted = "true";
    RequestOpen(strStar);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(theApp.m_strCurMediaName, "a*b.wav");
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_TRUE(Running(600));

    // An empty key loads the whole play-history table into m_arrPlayHistory, and the call returns
    // 1.
    ASSERT_EQ(theApp.KeyValueLoad(theApp.m_strPlayHistoryTable, ""), 1);
    std::vector<CString> rows;
    for (INT_PTR i = 0; i < theApp.m_arrPlayHistory.GetSize(); ++i)
        rows.push_back(theApp.m_arrPlayHistory[i]);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "first.wav"), rows.end());
    // No row may hold the starred name, nor the form with an apostrophe in place of the asterisk.
    for (const CString &row : rows)
        EXPECT_LT(row.Find("a'b"), 0) << row.GetString();
    for (const CString &row : rows)
        EXPECT_LT(row.Find("a*b"), 0) << row.GetString();
}

TEST_F(FrameTimers, ProgressShowsTimesSliderAndSentenceAndMovesOnInTheLastSecond)
{
    // No media.
    frame->SetTimer(300, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
    EXPECT_EQ(Pane(ID_STATUSBAR_PROGRESS_PANE), "000:00/000:00");
    EXPECT_EQ(theApp.m_strPlayTimeText, "000:00/000:00");

    struct Case
    {
        int length, seekTo;
        bool next;
    };
    // The cases show that 2400 ms into a 3000 ms tone moves to the next playlist entry, while 0 of
    // 900, 1500 of 2000 and 300 of 3000 stay on it.
    for (const Case &c : {Case{900, 0, false}, Case{3000, 2400, true}, Case{2000, 1500, false},
                          Case{3000, 300, false}}) {
        SCOPED_TRACE(testing::Message() << c.length << " ms at " << c.seekTo);
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_arrLocalPlaylist.Add(ProgramPath("a.wav"));
        // The second entry is a file that is not there. Moving on to it is therefore visible both
        // as index 1 and as the missing-file status.
        theApp.m_arrLocalPlaylist.Add(ProgramPath("missing.wav"));
        theApp.m_nLocalPlaylistIndex = 0;
        theApp.m_nPlayOrder = 1;
        const CString strMedia = WriteTalk(
            ("p" + std::to_string(c.length) + "_" + std::to_string(c.seekTo) + ".wav").c_str(),
            c.length, false);
        theApp.m_strCurMediaPath = strMedia;
        // The tone starts paused and is sought while paused, so a busy machine cannot let it
        // end before the test looks at it.
        player().OpenLocation(("file://" + ToOsPath(strMedia)).c_str(), ":start-paused");
        frame->OnPlay();
        ASSERT_TRUE(WaitFor(
            [&] { return player().GetState() == kPaused && player().GetLength() > 0; }, 20s))
            << "the tone opened paused; state " << player().GetState() << ", length "
            << player().GetLength();
        if (c.seekTo > 0) {
            player().SetTime(c.seekTo);
            ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= c.seekTo; }, 20s))
                << "the seek, at " << player().GetTime();
        }
        ASSERT_EQ(player().GetState(), kPaused) << "sought while paused";
        theApp.m_nLineCount = 3;
        theApp.m_nCurSentence = 0;
        theApp.m_strCurScriptPath = ProgramPath("talk.script");
        theApp.m_strPlaybackStarted = "true";
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
        EXPECT_EQ(theApp.m_nMediaLength, c.length);
        const int nTime = theApp.m_nSavedPlayTime;
        // The slider runs from 0 to 10000: for example, 2400 ms of 3000 gives 2400*10000/3000 =
        // 8000. The cast to LONGLONG keeps the product from overflowing int on long media.
        EXPECT_EQ(frame->m_pProgressSlider->GetPos(), int(LONGLONG(nTime) * 10000 / c.length));
        EXPECT_EQ(theApp.m_nSeekPos, frame->m_pProgressSlider->GetPos());
        EXPECT_EQ(theApp.m_nLocalPlaylistIndex, c.next ? 1 : 0);
        EXPECT_EQ(TakePendingStatus(), c.next ? "播放文件不存在！" : "");
        // A 900 ms tone is under one second, so both times show 00:00. The sentence pane counts
        // from 1, so m_nCurSentence 0 shows as the first of 3.
        if (c.length == 900) {
            EXPECT_EQ(Pane(ID_STATUSBAR_PROGRESS_PANE), "00:00/00:00");
            EXPECT_EQ(Pane(ID_SENTENCE_PANE), "第1句/共3句");
            theApp.m_nLineCount = 0;
            ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
            EXPECT_EQ(Pane(ID_SENTENCE_PANE), "第0句/共0句");
            // A new talk on its way: the sentences still loaded are the talk's before.
            theApp.m_nLineCount = 3;
            // An empty script path while three lines are still loaded gives the four-zero sentence
            // form rather than the counts of the previous talk.
            theApp.m_strCurScriptPath.Empty();
            ASSERT_TRUE(afxtest::FireTimer(hWnd, 300));
            EXPECT_EQ(Pane(ID_SENTENCE_PANE), "第0000句/共0000句");
        }
        if (c.length == 3000 && !c.next) {
            EXPECT_EQ(Pane(ID_STATUSBAR_PROGRESS_PANE), "00:00/00:03");
        }
        // Stopping here means the next case opens its tone on a stopped player.
        frame->OnStop();
    }
}

TEST_F(FrameTimers, StartupChoresSetTheStateShowTheFirstStartTipAndClearTheExchange)
{
    theApp.m_nVolume = 70;
    // The first-start marker makes timer 900 post the long tip as kind 3 for 10 seconds and then
    // delete the marker.
    std::ofstream(ToOsPath(frame->m_strFirstStartMarkerPath)).close();
    // The update data file has 5 bytes, which timer 900 records as the string "5" in
    // m_strLocalUpdateSize.
    std::ofstream(ToOsPath(theApp.m_strUpdateDataPath)) << "12345";
    const std::vector<CString> exchange{theApp.m_strDl2PlayerCmdPath, theApp.m_strPlayer2DlCmdPath,
                                        theApp.m_strPlayer2DlCopyPath,
                                        theApp.m_strDl2PlayerCopyPath};
    for (const CString &path : exchange)
        std::ofstream(ToOsPath(path)) << "x";

    // The playlist pane is hidden first, so seeing it visible afterwards proves that timer 900
    // showed it.
    frame->m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_FALSE(Running(900));
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_EQ(frame->m_pReaderView, frame->GetActiveView());
    EXPECT_EQ(theApp.m_strStartupDone, "true");
    EXPECT_EQ(frame->m_pVolumeSlider->GetPos(), 70);
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds),
              "友情提醒:第一次播放时，由于要配置播放环境，视频会卡住1-2分钟，请耐心等待......");
    EXPECT_EQ(nKind, 3);
    EXPECT_EQ(nSeconds, 10);
    EXPECT_FALSE(PathFileExists(frame->m_strFirstStartMarkerPath));
    for (const CString &path : exchange)
        EXPECT_FALSE(PathFileExists(path)) << path.GetString();
    EXPECT_EQ(theApp.m_strLocalUpdateSize, "5"); // bytes
    EXPECT_FALSE(Running(3200));                 // no new downloader copy

    // A second start: no marker, no tip.
    frame->SetTimer(900, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST_F(FrameTimers, StartupChoresDeleteTheSubRipFilesOfThePlaylistFolder)
{
    const fs::path playlist = folder.file("Playlist");
    // Only files ending exactly in .srt are deleted. A name that merely contains ".srt" and the
    // talk's own files stay.
    for (const char *name : {"a.srt", "b.srt", "X.mp4", "X.script", "notes.srt.txt"})
        std::ofstream(playlist / name) << "x";
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_FALSE(fs::exists(playlist / "a.srt"));
    EXPECT_FALSE(fs::exists(playlist / "b.srt"));
    for (const char *kept : {"X.mp4", "X.script", "notes.srt.txt"})
        EXPECT_TRUE(fs::exists(playlist / kept)) << kept;
}

// Whole-file writes of an earlier run that was ended before their commit leave hidden files in
// the data, talk and export folders; the next start removes them, a running program's stay. A
// learner's own files named like them (an earlier version's names, with no target beside them)
// stay too.
TEST_F(FrameTimers, StartupChoresRemoveTheLeftoversOfEndedWholeFileWrites)
{
    // The forked child exits at once and is reaped, so its pid names a process that has ended,
    // while getpid names the running program.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string strEnded = std::to_string(ended), strRunning = std::to_string(getpid());
    // Each leftover sits in a folder the program writes whole files into and carries the ended
    // pid. The earlier-version name counts only because A.script lies beside it.
    const std::vector<std::string> leftovers{
        "AppData/UserData/.UI.data.quill-" + strEnded + "-0.tmp",
        "AppData/Temp/Script/.Both1.ass.quill-" + strEnded + "-3.tmp",
        "Playlist/talks/.A.srt.quill-" + strEnded + "-1.tmp",
        "Playlist/talks/.A.script." + strEnded + ".5.tmp", // an earlier version's, beside A.script
        "TxtLrcFileFolder/.A.txt.quill-" + strEnded + "-2.tmp",
        ".words.txt.quill-" + strEnded + "-4.tmp",
    };
    // These stay: a temp file of the running pid, the target itself, other hidden names with no
    // target beside them, and a matching name outside the program's folders.
    const std::vector<std::string> kept{
        "AppData/UserData/.UI.data.quill-" + strRunning + "-0.tmp",
        "Playlist/talks/A.script",
        "Playlist/.A.mp4.part",
        "Playlist/My talks/.notes.2024.12.tmp",
        "TxtLrcFileFolder/.draft.99999.0.tmp",
        "other/.x.quill-" + strEnded + "-0.tmp", // no folder the program writes whole files into
    };
    // Parent folders are created first, because the names reach several directory levels below the
    // program folder.
    for (const auto *names : {&leftovers, &kept})
        for (const std::string &name : *names) {
            fs::create_directories(folder.file(name.c_str()).parent_path());
            std::ofstream(folder.file(name.c_str())) << "x";
        }
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    for (const std::string &name : leftovers)
        EXPECT_FALSE(fs::exists(folder.file(name.c_str()))) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(fs::exists(folder.file(name.c_str()))) << name;
}

TEST_F(FrameTimers, ANewDownloaderCopyEndsTheRunningOneAndReplacesIt)
{
    const fs::path dir = folder.file("Downloader");
    fs::create_directories(dir);
    // A sleeper process runs under the downloader's name, so IsProcessRunning sees an old copy
    // before the new file appears.
    SleeperProcess running(dir, "DorvSoftDownloader.exe");
    ASSERT_TRUE(
        WaitFor([] { return theApp.IsProcessRunning(theApp.m_strDownloaderExePath) != 0; }, 10s))
        << "the old downloader running";
    media::WriteText(dir / "DorvSoftDownloaderNew.exe", "new program");

    // Timer 900 ends the old downloader and starts timer 3200 at 6000 ms. Firing 3200 then moves
    // the new file over the old program and kills the timer.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    EXPECT_TRUE(
        WaitFor([] { return theApp.IsProcessRunning(theApp.m_strDownloaderExePath) == 0; }, 10s))
        << "the old downloader ended";
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 3200), 6000u);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 3200));
    EXPECT_FALSE(Running(3200));
    EXPECT_EQ(ReadBytes(dir / "DorvSoftDownloader.exe"), "new program");
    EXPECT_FALSE(fs::exists(dir / "DorvSoftDownloaderNew.exe"));
}

TEST_F(FrameTimers, TheSearchBoxTakesTextsOfThreeBytesAndClosesAfterTenIdleTicks)
{
    CEdit &edit = frame->m_dlgSearch.m_editSearch;
    frame->m_dlgSearch.ShowWindow(SW_SHOW);
    frame->SetTimer(700, 1000, nullptr);
    theApp.m_strPlaylistSearch = "before";

    // One or two bytes (one Chinese character is two) are no search.
    const char *shortTexts[] = {"a", " ab ", "中", "ab", "中", "a", "ab", "中", "a"};
    for (const char *text : shortTexts) {
        edit.SetWindowText(text);
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 700)) << text;
    }
    EXPECT_EQ(theApp.m_strPlaylistSearch, "before");
    EXPECT_TRUE(frame->m_dlgSearch.IsWindowVisible());
    theApp.m_strPlaylistSearch.Empty();

    // A new text lists the playlist with it, which consumes it (talk 1 has both files).
    edit.SetWindowText(" 中a ");
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 700));
    EXPECT_EQ(theApp.m_strPlaylistSearch, "");
    EXPECT_EQ(frame->m_strLastSearchText, "中a");
    EXPECT_EQ(WindowText(frame->m_wndPlaylistPane), "共有0项");
    EXPECT_EQ(frame->m_nSearchIdleTicks, 0);
    edit.SetWindowText("Small");
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 700));
    EXPECT_EQ(WindowText(frame->m_wndPlaylistPane), "共有1项");
    EXPECT_EQ(frame->m_wndPlaylistPane.m_wndTalkTree.GetCount(), 1u);

    // The same text again counts as idle: the tenth idle tick closes the box.
    for (int i = 1; i < 10; ++i)
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 700)) << i;
    EXPECT_TRUE(frame->m_dlgSearch.IsWindowVisible());
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 700));
    EXPECT_FALSE(Running(700));
    EXPECT_FALSE(frame->m_dlgSearch.IsWindowVisible());
    EXPECT_EQ(WindowText(edit), "");
    EXPECT_EQ(frame->m_nSearchIdleTicks, 0);
}

TEST_F(FrameTimers, TheWindowStaysOnTopOnlyWhileFullScreenOrMini)
{
    frame->ShowWindow(SW_SHOW);
    struct Step
    {
        int fullscreen, mini;
        bool topmost;
    };
    // The repeated full-screen step shows that the topmost style holds across ticks. Leaving both
    // modes clears the style each time.
    for (const Step &s : {Step{1, 0, true}, Step{1, 0, true}, Step{0, 0, false}, Step{0, 1, true},
                          Step{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << s.fullscreen << s.mini);
        theApp.m_bFullscreen = s.fullscreen;
        theApp.m_bMiniStyle = s.mini;
        // The player pane is hidden before every tick, so its visibility afterwards shows whether
        // the mini layout brought it back.
        frame->m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
        // The mini layout brings a hidden player pane back.
        EXPECT_EQ(frame->m_wndPlayerPane.IsVisible(), s.mini != 0);
        EXPECT_EQ((frame->GetExStyle() & WS_EX_TOPMOST) != 0, s.topmost);
        EXPECT_EQ(theApp.m_bTopMost, s.topmost ? 1 : 0);
        EXPECT_TRUE(frame->IsWindowVisible());
    }
}

TEST_F(FrameTimers, ANewOffsetWritesTheNextSetAndKeepsTheChosenKind)
{
    const CString strMedia = WriteTalk("speech.wav", 2000);
    RequestOpen(strMedia);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    // Timer 200 writes set 1 for the opened talk, giving the English file the name Eng1.ass.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 200));
    ASSERT_TRUE(theApp.m_strAssEngPath.Right(8) == "Eng1.ass");
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_ENG;
    theApp.m_nSubtitleOffset = 400;
    // Timer 6000 kills itself, so Running is false afterwards. On its tick it writes set 2 with
    // the 400 offset and keeps the English kind chosen above.
    frame->SetTimer(6000, 1000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 6000));
    EXPECT_FALSE(Running(6000));
    EXPECT_TRUE(theApp.m_strAssEngPath.Right(8) == "Eng2.ass");
    EXPECT_TRUE(PathFileExists(theApp.m_strAssEngPath));
    EXPECT_EQ(theApp.m_nSubtitleState, SUBTITLE_STATE_ASS_ENG);
}

} // namespace
