// The frame's string commands: the dispatcher's name test and order, playing a local file with
// its mark in the playlist tree, download and play, the play-list steps, the mini layout, seeking
// from the progress slider and the volume, on a real frame offscreen and real libvlc players.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"
#include "vocabulary/wordonlineview.h"

namespace {

class StringCommands : public StartedProgram
{
protected:
    // The program folder is written before StartProgram so that start-up reads it. After start-up
    // the app-wide state the commands read is reset: player state, playback and net-media flags,
    // line count, and the local playlist with its index. The pending status is drained last, so a
    // test's TakePendingStatus sees only what that test caused.
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        theApp.m_strPlayerState.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strNetMedia.Empty();
        theApp.m_nLineCount = 0;
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_nLocalPlaylistIndex = 0;
        TakePendingStatus();
    }

    // Copies the frame's downloader queue into a vector in queue order, so that whole queues can
    // be compared with one EXPECT_EQ.
    std::vector<CString> Queue() const
    {
        std::vector<CString> items;
        for (INT_PTR i = 0; i < frame->m_arrDownloaderQueue.GetSize(); ++i)
            items.push_back(frame->m_arrDownloaderQueue[i]);
        return items;
    }
    // Reads both the normal and the selected image of a tree item. The tests keep the two equal,
    // so a mismatch fails here and the single value is returned.
    int Image(HTREEITEM hItem)
    {
        int nImage = -1, nSelected = -1;
        frame->m_wndPlaylistPane.m_wndTalkTree.GetItemImage(hItem, nImage, nSelected);
        EXPECT_EQ(nImage, nSelected);
        return nImage;
    }
};

TEST_F(StringCommands, EveryNameInATextRunsInTableOrderUntilAnActionEndsTheDispatch)
{
    // Order 1 steps through the list in sequence, so Next from index 0 moves to 1. Neither listed
    // file exists, so every play here ends in the missing-file status.
    theApp.m_nPlayOrder = 1;
    theApp.m_arrLocalPlaylist.Add(ProgramPath("gone0.mp4"));
    theApp.m_arrLocalPlaylist.Add(ProgramPath("gone1.mp4"));

    // Order in the text does not matter: Stop (10) and Next (17) both run.
    theApp.m_strPlayerState = "OnPlay";
    frame->DispatchStringCommand("DorvSoftPlayerPlayNext: and DorvSoftPlayerStop:", "");
    EXPECT_EQ(theApp.m_strPlayerState, "OnStop");
    // Next ran: index 0 became 1, the current path is the second entry, and its play failed with
    // the missing-file status.
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 1);
    EXPECT_EQ(theApp.m_strCurMediaPath, ProgramPath("gone1.mp4"));
    EXPECT_EQ(TakePendingStatus(), "播放文件不存在！");

    // A progress name while not playing ends the dispatch before Next is tested, and leaves
    // the slider where it was.
    frame->m_pProgressSlider->SetPos(1234);
    // A seek position of 5000 would move the slider if the progress command acted. The slider
    // staying at 1234 and the index staying at 1 show that neither the progress command nor Next
    // ran.
    theApp.m_nSeekPos = 5000;
    frame->DispatchStringCommand("DorvSoftPlayerPlayNext:DorvSoftPlayerPlayProgress:", "");
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 1);
    EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 1234);
    EXPECT_EQ(TakePendingStatus(), "");

    // "DorvSoftPlayerPlay:" is not inside the longer names.
    for (const char *name : {"DorvSoftPlayerPlayProgress:", "DorvSoftPlayerPlayPre:",
                             "DorvSoftPlayerPlayNext:", "DorvSoftPlayerPlayLocalFile:"}) {
        // Each longer name begins with the plain Play name but must not trigger it: the state
        // stays OnPause and timer 300 is not started.
        SCOPED_TRACE(name);
        theApp.m_strPlayerState = "OnPause";
        frame->DispatchStringCommand(name, "");
        EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
        EXPECT_FALSE(Running(300));
    }
    // Text that names no command changes nothing. Only the exact "DorvSoftPlayerPlay:" turns the
    // OnPause left by the loop into OnPlay.
    frame->DispatchStringCommand("no command here", "");
    frame->DispatchStringCommand("DorvSoftPlayerPlay:", "");
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
}

// All five texts are posted before any is processed. This checks that each handler receives its
// own text and that the handlers run in posting order.
TEST_F(StringCommands, PostedCommandsRunInOrderWithTheirOwnTexts)
{
    // Volume 150 lies above the volume slider's range, so the volume command can only show the
    // maximum. "Normal" is the restore mode that the first MainFrameMormalMize consumes.
    theApp.m_nVolume = 150;
    theApp.m_strRestoreMode = "Normal";
    HWND hFrame = frame->GetSafeHwnd();
    ASSERT_TRUE(AfxPostTextMessage(hFrame, WM_STRING_COMMAND, "ManualDorvSoftNoPrdID:"));
    ASSERT_TRUE(AfxPostTextMessage(hFrame, WM_STRING_COMMAND, "DorvSoftPlayerSetVolume:"));
    ASSERT_TRUE(AfxPostTextMessage(hFrame, WM_STRING_COMMAND, "MainFrameMormalMize:"));
    ASSERT_TRUE(AfxPostTextMessage(hFrame, WM_STRING_COMMAND, "MainFrameMormalMize:"));
    ASSERT_TRUE(AfxPostTextMessage(hFrame, WM_STRING_COMMAND, "OpenDownloaderWndFromPlayer:"));
    afxtest::ProcessEvents();
    // Only the last post queued anything for the downloader. The first left its text in the
    // caption bar, and the volume command clamped the slider.
    EXPECT_EQ(Queue(), std::vector<CString>{"ShowDorvSoftDownloader: "});
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "未能获取软件的产品ID，不能更新！");
    EXPECT_EQ(frame->m_pVolumeSlider->GetPos(), frame->m_pVolumeSlider->GetRangeMax());
    // The first restore consumed "Normal"; the second maximises.
    EXPECT_TRUE(theApp.m_strRestoreMode.IsEmpty());
    EXPECT_TRUE(frame->IsZoomed());
    // Sent directly with no text at all, the message is still answered with 1.
    EXPECT_EQ(frame->SendMessage(WM_STRING_COMMAND, 0, 0), 1);
}

// Plays local files while the frame is maximised with the playlist pane open, so that marking,
// scrolling and hiding the pane can all be observed.
class PlayLocalFile : public StringCommands
{
protected:
    void SetUp() override
    {
        StringCommands::SetUp();
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->ShowPane(&frame->m_wndPlaylistPane, TRUE, FALSE, FALSE);
        // talk2.mp3 is written as a real tone file, so the later plays of talk2 find an existing
        // file.
        sampledata::WriteToneWav(folder.file("Playlist/talk2.mp3"), 1000, 8000);
        CLocalViewTree &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
        tree.DeleteAllItems();
        HTREEITEM hCategory = tree.InsertItem("科技", 0, 1);
        // talk2 follows the 11th filler and talk1 the 21st, both far down the category. Scrolling
        // a row to the top is therefore visible through GetFirstVisibleItem. Fillers and talk2
        // carry image 2, talk1 image 3.
        for (int i = 0; i < 200; ++i) { // more rows than the pane shows
            tree.InsertItem(CString("filler") + char('a' + i % 26), 2, 2, hCategory);
            if (i == 10)
                talk2 = tree.InsertItem("2. talk2.mp3", 2, 2, hCategory);
            if (i == 20)
                talk1 = tree.InsertItem("1. talk1.mp4", 3, 3, hCategory);
        }
        // Events are processed so the maximise and the pane show take effect before the visibility
        // asserts.
        afxtest::ProcessEvents();
        ASSERT_TRUE(frame->IsWindowVisible());
        ASSERT_TRUE(frame->m_wndPlaylistPane.IsWindowVisible());
        ASSERT_TRUE(tree.IsWindowVisible());
    }
    // The path reaches the command through theApp.m_strCurMediaPath; the dispatched text carries
    // no path.
    void Play(const CString &strPath)
    {
        theApp.m_strCurMediaPath = strPath;
        frame->DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "");
    }
    CLocalViewTree &tree() { return frame->m_wndPlaylistPane.m_wndTalkTree; }

    // Handles of the two talk rows, set in SetUp. Their images, 3 and 2, are the values a moved
    // mark must restore.
    HTREEITEM talk1 = nullptr, talk2 = nullptr;
};

TEST_F(PlayLocalFile, AMissingFileIsReportedAndNothingElseChanges)
{
    // A script path and a saved play time are set so the test can show that a missing file still
    // clears both.
    theApp.m_strCurScriptPath = "x.script";
    theApp.m_nSavedPlayTime = 700;
    // Both a path that names no file and an empty path take the missing-file branch.
    for (const char *path : {"Playlist\\nothing.mp4", ""}) {
        SCOPED_TRACE(path);
        Play(*path ? ProgramPath(path) : CString());
        int nKind = 0, nSeconds = 0;
        // The status comes with kind 1 and 5 seconds. The remaining checks show nothing was
        // opened: no script timer, no marked row, and the playlist pane stays open.
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "播放文件不存在！");
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 5);
        EXPECT_TRUE(theApp.m_strCurScriptPath.IsEmpty());
        EXPECT_EQ(theApp.m_nSavedPlayTime, 0);
        EXPECT_FALSE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
        EXPECT_EQ(frame->m_hPlayingItem, nullptr);
        EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());
    }
}

TEST_F(PlayLocalFile, ATalkIsMarkedInTheTreeIndexedInTheListAndItsScriptChosen)
{
    // The second entry contains "talk1.mp4" inside a longer name. The index search therefore stops
    // there, at 1, before reaching the exact entry at 2.
    theApp.m_arrLocalPlaylist.Add(ProgramPath("other.mp4"));
    theApp.m_arrLocalPlaylist.Add(ProgramPath("talk1.mp4.part")); // holds the name: first match
    theApp.m_arrLocalPlaylist.Add(ProgramPath("Playlist\\talk1.mp4"));
    // Starting from -1 shows that a file absent from the list sets the index to 0 rather than
    // leaving it unchanged.
    theApp.m_nLocalPlaylistIndex = -1;
    theApp.m_strSpeechPrepared = "true";
    theApp.m_strExercisePoolReady = "true";

    // talk2 is not in the list, yet its row is still marked. Its image 2 is saved, the row shows
    // image 4, and the tree scrolls it to the top.
    Play(ProgramPath("Playlist\\talk2.mp3"));
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 0); // not in the list
    EXPECT_EQ(frame->m_hPlayingItem, talk2);
    EXPECT_EQ(frame->m_nPlayingItemImage, 2);
    EXPECT_EQ(Image(talk2), 4);
    EXPECT_EQ(tree().GetFirstVisibleItem(), talk2);

    const CString strMedia = ProgramPath("Playlist\\talk1.mp4");
    // Playing talk1 moves the mark. talk2 gets its saved image 2 back, then talk1's image 3 is
    // saved and replaced by 4.
    Play(strMedia);
    EXPECT_EQ(TakePendingStatus(), "");
    EXPECT_EQ(theApp.m_strCurMediaName, "talk1.mp4");
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 1);
    EXPECT_EQ(Image(talk2), 2);
    EXPECT_EQ(Image(talk1), 4);
    EXPECT_EQ(frame->m_hPlayingItem, talk1);
    EXPECT_EQ(frame->m_nPlayingItemImage, 3);
    EXPECT_EQ(tree().GetFirstVisibleItem(), talk1);
    // The media waits in m_strPendingMediaPath with the script named beside it (talk1.mp4 gives
    // talk1.script) for the script-media timer, which runs every 1000 ms. The pane closes and both
    // prepared flags are cleared.
    EXPECT_EQ(theApp.m_strPendingMediaPath, strMedia);
    EXPECT_EQ(theApp.m_strCurScriptPath, ProgramPath("Playlist\\talk1.script"));
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), CMainFrame::TIMER_OPEN_SCRIPT_MEDIA),
              1000u);
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_TRUE(theApp.m_strSpeechPrepared.IsEmpty());
    EXPECT_TRUE(theApp.m_strExercisePoolReady.IsEmpty());

    // A refilled tree leaves the old mark pointing at nothing: it is not touched.
    tree().DeleteAllItems();
    // After DeleteAllItems the saved handle is stale. The new row "talk2.mp3", which has no
    // numbered prefix, is still found and marked, and its image 5 becomes the saved image.
    HTREEITEM again = tree().InsertItem("talk2.mp3", 5, 5);
    Play(ProgramPath("Playlist\\talk2.mp3"));
    EXPECT_EQ(frame->m_hPlayingItem, again);
    EXPECT_EQ(frame->m_nPlayingItemImage, 5);
}

TEST_F(PlayLocalFile, ShowingTheFolderOfAFileMakesItThePlayListAndMarksTheFile)
{
    // Only media files lying directly in Music belong in the list; n.txt and the Sub folder's
    // c.mp3 are left out.
    for (const char *name : {"Music/a.mp3", "Music/b.mp4", "Music/n.txt", "Music/Sub/c.mp3"})
        sampledata::WriteFile(folder.file(name), "x");
    // The list node starts with a stale child, old.mp3, which the call must replace with the
    // folder's files.
    tree().DeleteAllItems();
    const HTREEITEM list = tree().InsertItem("当前播放列表", 0, 0);
    tree().InsertItem("old.mp3", 4, 4, list);

    frame->ShowFolderOfMedia(ProgramPath("Music\\b.mp4"));
    std::vector<std::string> entries;
    for (INT_PTR i = 0; i < theApp.m_arrLocalPlaylist.GetSize(); ++i)
        entries.push_back(theApp.m_arrLocalPlaylist[i].GetString());
    // Both the list and the tree rows are sorted because the test does not fix the order in which
    // the folder is read.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{ProgramPath("Music\\a.mp3").GetString(),
                                                 ProgramPath("Music\\b.mp4").GetString()}));
    std::vector<std::string> shown;
    for (HTREEITEM h = tree().GetChildItem(list); h; h = tree().GetNextSiblingItem(h))
        shown.push_back(tree().GetItemText(h).GetString());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"a.mp3", "b.mp4"}));
    // The list node ends expanded with image 1, and the marked row b.mp4 shows 4 while its saved
    // image is 3.
    EXPECT_TRUE(tree().GetItemState(list, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Image(list), 1);
    ASSERT_NE(frame->m_hPlayingItem, nullptr);
    EXPECT_EQ(tree().GetItemText(frame->m_hPlayingItem), "b.mp4");
    EXPECT_EQ(frame->m_nPlayingItemImage, 3); // a video
    EXPECT_EQ(Image(frame->m_hPlayingItem), 4);
}

TEST_F(PlayLocalFile, AWebViewGivesWayToTheReadingView)
{
    // The reader view is swapped out: a web view takes the first-pane ID and becomes active, while
    // the reader is hidden under ID 501.
    CView *reader = frame->GetActiveView();
    ASSERT_NE(reader, nullptr);
    frame->m_pReaderView = reader;
    CCreateContext context;
    context.m_pCurrentDoc = reader->GetDocument();
    auto *web = new CWordOnlineView; // deletes itself with its window
    ASSERT_TRUE(web->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                            32833, &context));
    reader->SetDlgCtrlID(501);
    web->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    frame->SetActiveView(web);
    reader->ShowWindow(SW_HIDE);

    // Playing makes the reader active and visible again and hides the web view, which gets its own
    // ID 32833 back. The script timer still starts.
    Play(ProgramPath("Playlist\\talk1.mp4"));
    EXPECT_EQ(frame->GetActiveView(), reader);
    EXPECT_TRUE(reader->IsWindowVisible());
    EXPECT_FALSE(web->IsWindowVisible());
    EXPECT_EQ(web->GetDlgCtrlID(), 32833);
    EXPECT_EQ(theApp.m_strActiveViewClass, "CQuillmereReaderView");
    EXPECT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
}

TEST_F(PlayLocalFile, ARequestWhileTheOpenedTalkHasNotStartedChangesNothing)
{
    // With the line count at 3, the request is dropped whole. Script, saved time, index, mark,
    // image and pane stay as they were, no timer starts and no status is left.
    theApp.m_nLineCount = 3;
    theApp.m_strCurScriptPath = "keep.script";
    theApp.m_nSavedPlayTime = 700;
    theApp.m_nLocalPlaylistIndex = 2;
    Play(ProgramPath("Playlist\\talk1.mp4"));
    EXPECT_EQ(theApp.m_strCurScriptPath, "keep.script");
    EXPECT_EQ(theApp.m_nSavedPlayTime, 700);
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 2);
    EXPECT_EQ(frame->m_hPlayingItem, nullptr);
    EXPECT_EQ(Image(talk1), 3);
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_FALSE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(TakePendingStatus(), "");

    // Once it plays, or with a single sentence, the request goes through.
    theApp.m_nLineCount = 1;
    // With the count at 1, the same request opens the talk and starts the script timer.
    Play(ProgramPath("Playlist\\talk1.mp4"));
    EXPECT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
}

TEST_F(StringCommands, DownloadAndPlayQueuesTheCommandAndStartsTheBufferOnlyWhenAsked)
{
    // The forwarded command separates its fields by four spaces: address, download directory, file
    // name.
    const CString strForward =
        "DorvSoftDlAndPlay:    http://127.0.0.1/a.mp4    " + theApp.m_strDownloadDir + "    a.mp4";
    theApp.m_strForwardCommand = strForward;
    struct Case
    {
        const char *flag;
        std::vector<CString> queue;
        bool timer;
    };
    // With m_strPlayWhileDownloading empty, only the forwarded command is queued. With "true",
    // StopAllDownloadTask goes ahead of it and the buffer timer 1400 starts.
    for (const Case &c : {Case{"", {strForward}, false},
                          Case{"true", {"StopAllDownloadTask: ", strForward}, true}}) {
        SCOPED_TRACE(c.flag);
        // Queue, timer, retry count and started flag are reset for each case, so one case's
        // effects cannot satisfy the next.
        frame->m_arrDownloaderQueue.RemoveAll();
        frame->KillTimer(1400);
        frame->m_nStatusRetries = 0;
        frame->m_bDlTaskStarted = TRUE;
        theApp.m_strCurScriptPath = "x.script";
        theApp.m_nSavedPlayTime = 700;
        theApp.m_strPlayWhileDownloading = c.flag;
        // The dispatch ends after a download without playing: the mini layout is not reached.
        frame->DispatchStringCommand("DorvSoftDlAndPlay: DorvSoftPlayerSetMiniStytle:", "");
        EXPECT_EQ(Queue(), c.queue);
        EXPECT_EQ(frame->m_wndStatusBar.FindElement(ID_STATUSBAR_PLAYSTATE)->GetText(),
                  "正在下载......");
        EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "成功获取下载地址，正在下载，请稍等......");
        EXPECT_EQ(Running(1400), c.timer);
        // The ribbon is hidden exactly when the buffer timer runs.
        EXPECT_EQ(frame->m_wndRibbonBar.IsWindowVisible(), !c.timer);
        if (c.timer) {
            // Playing while downloading runs timer 1400 every 1000 ms, sets three status retries,
            // clears the started flag and forgets the script and saved time. Without the flag the
            // script stays.
            EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 1400), 1000u);
            EXPECT_EQ(frame->m_nStatusRetries, 3);
            EXPECT_FALSE(frame->m_bDlTaskStarted);
            EXPECT_TRUE(theApp.m_strCurScriptPath.IsEmpty());
            EXPECT_EQ(theApp.m_nSavedPlayTime, 0);
        } else {
            EXPECT_EQ(theApp.m_strCurScriptPath, "x.script");
        }
        // The mini layout is cancelled so the next case starts with the ribbon visible again.
        frame->DispatchStringCommand("DorvSoftPlayerCancelMiniStytle:", "");
    }
}

TEST_F(StringCommands, PreviousAndNextFollowThePlayOrder)
{
    // Five distinct paths, so the resulting current path tells which index was played.
    const std::vector<CString> list{ProgramPath("m0.mp4"), ProgramPath("m1.mp4"),
                                    ProgramPath("m2.mp4"), ProgramPath("m3.mp4"),
                                    ProgramPath("m4.mp4")};
    struct Case
    {
        int order, size, start;
        bool next;
        int index; // afterwards
    };
    // Worked through for order 1: Next from 2 gives 3, and from the last index 4 it wraps to 0.
    // Previous from 2 gives 1 and from 1 gives 0, but from 0 it stays at 0. Order 3 keeps index 2
    // both ways and order 0 keeps it on Next. An empty list keeps index 0 and the current path.
    const Case cases[] = {
        {1, 5, 2, true, 3},  {1, 5, 4, true, 0},  {1, 5, 2, false, 1}, {1, 5, 1, false, 0},
        {1, 5, 0, false, 0}, {3, 5, 2, true, 2},  {3, 5, 2, false, 2}, {0, 5, 2, true, 2},
        {1, 0, 0, true, 0},  {1, 0, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " size " << c.size << " from "
                                        << c.start << (c.next ? " next" : " previous"));
        theApp.m_arrLocalPlaylist.RemoveAll();
        for (int i = 0; i < c.size; ++i)
            theApp.m_arrLocalPlaylist.Add(list[size_t(i)]);
        theApp.m_nPlayOrder = c.order;
        theApp.m_nLocalPlaylistIndex = c.start;
        // The current path is set to a file outside the list, so a step that did not replace it
        // shows up.
        theApp.m_strCurMediaPath = ProgramPath("current.mp4");
        if (c.next)
            frame->PlayNext();
        else
            frame->PlayPrevious();
        EXPECT_EQ(theApp.m_nLocalPlaylistIndex, c.index);
        EXPECT_EQ(theApp.m_strCurMediaPath,
                  c.size ? list[size_t(c.index)] : ProgramPath("current.mp4"));
        EXPECT_EQ(TakePendingStatus(), "播放文件不存在！"); // the step played at once
    }

    // Random order draws from the unseeded classic sequence: 41, 18467, 6334 modulo 5.
    theApp.m_arrLocalPlaylist.RemoveAll();
    for (const CString &path : list)
        theApp.m_arrLocalPlaylist.Add(path);
    theApp.m_nPlayOrder = 2;
    // After the reset the draws are 41, 18467 and 6334, which modulo 5 give 1, 2 and 4. Next,
    // Previous and the dispatched Next take these in turn.
    afxtest::ResetRandomSequence();
    frame->PlayNext();
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 1);
    frame->PlayPrevious();
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 2);
    frame->DispatchStringCommand("DorvSoftPlayerPlayNext:", "");
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 4);
    EXPECT_EQ(theApp.m_strCurMediaPath, list[4]);
}

TEST_F(StringCommands, MiniLayoutShrinksTheWindowAndHidesTheBars)
{
    // The mini layout is sized from the screen: 1280 x 800 gives a 320 x 200 window at (320, 200),
    // a quarter of each side.
    ASSERT_EQ(theApp.m_nScreenCx, 1280);
    ASSERT_EQ(theApp.m_nScreenCy, 800);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->ShowPane(&frame->m_wndPlaylistPane, TRUE, FALSE, FALSE);
    frame->DispatchStringCommand("DorvSoftPlayerSetMiniStytle:", "");
    afxtest::ProcessEvents();
    CRect rect;
    frame->GetWindowRect(rect);
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.Width(), rect.Height()}),
              std::vector<LONG>({320, 200, 320, 200}));
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_FALSE(frame->m_wndRibbonBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndStatusBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_MainButton.IsVisible());
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());

    // Cancelling maximises again and shows the ribbon, status bar and main button, but not the
    // playlist pane. It also starts timer 3500 at 500 ms.
    frame->DispatchStringCommand("DorvSoftPlayerCancelMiniStytle:", "");
    afxtest::ProcessEvents();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(frame->m_wndRibbonBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_MainButton.IsVisible());
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 3500), 500u);

    // MainFrameMiniMize leaves the frame not visible.
    frame->DispatchStringCommand("MainFrameMiniMize:", "");
    EXPECT_FALSE(frame->IsWindowVisible());
}

class SeekAndVolume : public StringCommands
{
protected:
    // Opens and plays the tone until the player reports playing and a length, then pauses it.
    // Seeks then move a paused player whose length is known.
    void SetUp() override
    {
        StringCommands::SetUp();
        sampledata::WriteToneWav(folder.file("tone.wav"), 5000, 8000);
        player().OpenMedia(theApp.FilePathToUtf8(ProgramPath("tone.wav")));
        player().Play();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));
        ASSERT_TRUE(WaitFor([&] { return player().GetLength() > 0; }));
        player().Pause();
        // The pause is awaited until the state reads 4 before the length is kept.
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == 4; }));
        length = player().GetLength();
    }
    // The frame's main player, shared by the seek helper and the tests.
    CVlcPlayer &player() { return frame->MainPlayer(); }
    // Seeks from the position and answers the player's time after it (-1 when it did not move
    // from the start).
    libvlc_time_t SeekTo(int nPos)
    {
        // Resetting to 0 and waiting below 200 ms first lets a real seek be told apart from a
        // player that stayed at the start.
        player().SetTime(0);
        WaitFor([&] { return player().GetTime() < 200; });
        frame->m_pProgressSlider->SetPos(nPos);
        frame->SeekFromProgressSlider();
        if (!WaitFor([&] { return player().GetTime() >= 200; }, std::chrono::milliseconds(700)))
            return -1;
        return player().GetTime();
    }

    libvlc_time_t length = 0;
};

TEST_F(SeekAndVolume, SeekGoesAsFarAsTheDownloadHasArrived)
{
    // A local file is sought by the slider's share alone: 5000 of 10000 is half the length.
    EXPECT_NEAR(double(SeekTo(5000)), double(length) / 2, 150.0); // a local file
    // Now a net medium with 12,000,000 of 30,000,000 bytes arrived, that is 12/30. 3000 gives 3/10
    // of the length, under that share, while 5000 stops at 11/30.
    theApp.m_strNetMedia = "http://127.0.0.1/tone.wav";
    theApp.m_nDlFileSize = 30'000'000;
    frame->m_nDlReadyBytes = 12'000'000;
    EXPECT_NEAR(double(SeekTo(3000)), double(length) * 3 / 10, 150.0);
    EXPECT_NEAR(double(SeekTo(5000)), double(length) * 11 / 30, 150.0);
    // With only 900,000 bytes ready, the seek does not move the player from the start.
    frame->m_nDlReadyBytes = 900'000;
    EXPECT_EQ(SeekTo(5000), -1);
}

TEST_F(SeekAndVolume, ShortMediaCannotBeSoughtAndVolumeReachesBothPlayers)
{
    // The progress command while playing sets the slider and seeks.
    theApp.m_strPlayerState = "OnPlay";
    // The progress command reads m_nSeekPos, so 5000 must put the slider at 5000 and the time near
    // half the length.
    theApp.m_nSeekPos = 5000;
    player().SetTime(0);
    frame->DispatchStringCommand("DorvSoftPlayerPlayProgress:", "");
    EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 5000);
    EXPECT_TRUE(WaitFor([&] { return player().GetTime() >= length / 2 - 150; }));

    // The video host's player plays too; both take the volume.
    CVlcPlayer &host = theApp.m_pPureWmpDlg->m_player;
    // The host player plays the same tone so ApplyVolume can be checked on both players at once.
    host.OpenMedia(theApp.FilePathToUtf8(ProgramPath("tone.wav")));
    host.Play();
    ASSERT_TRUE(WaitFor([&] { return host.GetState() == kPlaying; }));
    player().Play();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));
    theApp.m_nVolume = 150;
    frame->ApplyVolume();
    EXPECT_TRUE(WaitFor([&] { return player().GetVolume() == 150; }));
    EXPECT_TRUE(WaitFor([&] { return host.GetVolume() == 150; }));
    // The volume slider shows the volume clamped to its own maximum.
    EXPECT_EQ(frame->m_pVolumeSlider->GetPos(),
              std::min(150, frame->m_pVolumeSlider->GetRangeMax()));
    host.Stop();

    // Without media the length is unknown: a warning instead of a seek.
    player().Stop();
    // Opening a file that does not exist leaves no length, so the seek shows the caption-bar
    // warning with background 0x1299FF instead of moving.
    player().OpenMedia(theApp.FilePathToUtf8(ProgramPath("missing.wav")));
    frame->SeekFromProgressSlider();
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "当前状态不支持拖放！");
    EXPECT_EQ(frame->m_wndCaptionBar.m_clrBarBackground, 0x1299FFu);
}

} // namespace
