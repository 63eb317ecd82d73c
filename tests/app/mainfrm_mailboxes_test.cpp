// The frame's command mailboxes on a real frame offscreen, with the small program folder (talk 1
// has its media and subtitle database): the first listing, a talk double-clicked in the playlist
// and played by the one-second poll, the exact-text and flag rules, the order of the poll, the
// batch queue, the network subtitles and the network-address bar.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "library/talkcatalogue.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;

namespace {

class Mailboxes : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        WriteSmallProgramFolder();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // Every mailbox is emptied so a poll acts only on what the test writes into it.
        for (CString *mailbox :
             {&theApp.m_strNetPlayCmd, &theApp.m_strNetSubtitleCmd, &theApp.m_strBatchDownloadCmd,
              &theApp.m_strDlAndPlayCmd, &theApp.m_strPlayLocalCmd, &theApp.m_strCurMediaPath,
              &theApp.m_strPlaybackStarted, &theApp.m_strNetMedia})
            mailbox->Empty();
        theApp.m_arrBatchDownload.RemoveAll();
        theApp.m_arrNetSubtitleMedia.RemoveAll();
        theApp.m_nLineCount = 0;
        TakePendingStatus();
    }

    // The window text of wnd, here the pane's caption.
    CString CaptionText(const CWnd &wnd) const
    {
        CString text;
        wnd.GetWindowText(text);
        return text;
    }
};

TEST_F(Mailboxes, ATalkDoubleClickedInThePlaylistIsPlayedByTheNextPoll)
{
    // The first listing ran with the frame.
    CPlayListPane &pane = frame->m_wndPlaylistPane;
    // The first listing ran with the frame: the caption shows a count of one and the tree holds
    // the single talk.
    EXPECT_EQ(CaptionText(pane), "共有1项");
    ASSERT_EQ(pane.m_wndTalkTree.GetCount(), 1u);

    // The start-up chores show the pane; the user double-clicks the talk.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    afxtest::ProcessEvents();
    ASSERT_TRUE(pane.IsVisible());
    CRect rc;
    // The text rectangle of the first item; the click lands 3 by 5 pixels inside it.
    ASSERT_TRUE(pane.m_wndTalkTree.GetItemRect(pane.m_wndTalkTree.GetRootItem(), &rc, TRUE));
    const POINT at{rc.left + 3, rc.top + 5};
    const HWND tree = pane.m_wndTalkTree.m_hWnd;
    // Down, up, double click, up: the message sequence a real double click gives.
    afxtest::SimulateMouse(tree, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(tree, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(tree, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(tree, WM_LBUTTONUP, at);
    // The double click only posts "true" to the play-local mailbox and sets the media path;
    // nothing plays until the poll.
    ASSERT_EQ(theApp.m_strPlayLocalCmd, "true");
    EXPECT_EQ(theApp.m_strCurMediaPath, ProgramPath("Playlist/talk1.mp4"));

    // Timer 1300 runs the poll: the mailbox is taken, the pane hides, the script path is set and
    // the open timer is armed.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "");
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(theApp.m_strCurScriptPath, ProgramPath("Playlist/talk1.script"));
    ASSERT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    // The open timer fires once and stops itself; the opened talk has 3 lines.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_FALSE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(theApp.m_strCurMediaName, "talk1.mp4");
    EXPECT_EQ(theApp.m_nLineCount, 3);
}

TEST_F(Mailboxes, ExactTextsFlagsAndTheEndOfAPollOnAMissingNetFile)
{
    // Foreign texts and one-byte flags stay where they are.
    theApp.m_strNetPlayCmd = "DorvEnglishPlayNetFile: ";
    theApp.m_strNetSubtitleCmd = "x";
    theApp.m_strPlayLocalCmd = "t";
    frame->PollCommandMailboxes();
    EXPECT_EQ(theApp.m_strNetPlayCmd, "DorvEnglishPlayNetFile: ");
    EXPECT_EQ(theApp.m_strNetSubtitleCmd, "x");
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "t");
    EXPECT_EQ(TakePendingStatus(), "");

    // The downloaded file is not there: the message, and the play request waits a tick.
    const CString media = ProgramPath("Playlist/talk9.wav");
    theApp.m_strCurMediaPath = media;
    theApp.m_strNetPlayCmd = "DorvEnglishPlayNetFile:";
    theApp.m_strPlayLocalCmd = "true";
    frame->PollCommandMailboxes();
    int kind = 0, seconds = 0;
    EXPECT_EQ(TakePendingStatus(&kind, &seconds), "没有视频文件！");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(seconds, 5);
    // The net play command is taken and marks the media as net, while the play request waits for a
    // later tick.
    EXPECT_EQ(theApp.m_strNetPlayCmd, "");
    EXPECT_EQ(theApp.m_strNetMedia, "true");
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "true");
    EXPECT_FALSE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));

    // It arrives meanwhile: the next tick plays it.
    sampledata::WriteToneWav(folder.file("Playlist/talk9.wav"), 1500, 8000);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "");
    EXPECT_EQ(TakePendingStatus(), "");
    EXPECT_EQ(theApp.m_strPendingMediaPath, media);
    EXPECT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));

    // A play request for a file that is gone is taken once, with the message.
    theApp.m_strPlaybackStarted = "true";
    theApp.m_strCurMediaPath = ProgramPath("Playlist/gone.mp4");
    theApp.m_strPlayLocalCmd = "true";
    frame->PollCommandMailboxes();
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "");
    EXPECT_EQ(TakePendingStatus(&kind), "没有视频文件！");
    EXPECT_EQ(kind, 1);
}

TEST_F(Mailboxes, BatchDownloadsAreQueuedInOrderAndNetSubtitlesStartTheirTimer)
{
    // The fields of a download command are separated by four spaces.
    theApp.m_arrBatchDownload.Add("DorvSoftDlAndPlay:    a    " + theApp.m_strDownloadDir
                                  + "    a.mp4");
    theApp.m_arrBatchDownload.Add("DorvSoftDlAndPlay:    c    " + theApp.m_strDownloadDir
                                  + "    c.mp4");
    theApp.m_strBatchDownloadCmd = "true";
    frame->m_arrDownloaderQueue.RemoveAll();
    frame->PollCommandMailboxes();
    EXPECT_EQ(theApp.m_strBatchDownloadCmd, "");
    // The queue keeps the batch order, and the batch array itself is left filled.
    ASSERT_EQ(frame->m_arrDownloaderQueue.GetSize(), 2);
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], theApp.m_arrBatchDownload[0]);
    EXPECT_EQ(frame->m_arrDownloaderQueue[1], theApp.m_arrBatchDownload[1]);
    EXPECT_EQ(theApp.m_arrBatchDownload.GetSize(), 2);
    EXPECT_EQ(frame->m_wndCaptionBar.GetText(), "成功获取下载地址，正在下载......");
    // The caption shows the download message with a countdown of 3.
    EXPECT_EQ(theApp.m_nCaptionCountdown, 3);

    // Nothing to fetch: the message only.
    theApp.m_strNetSubtitleCmd = "DorvEnglishGetNetSubtitles:";
    frame->PollCommandMailboxes();
    int kind = 0, seconds = 0;
    EXPECT_EQ(TakePendingStatus(&kind, &seconds), "有0个视频需要获取字幕......");
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(seconds, 5);
    EXPECT_FALSE(Running(3300));

    theApp.m_arrNetSubtitleMedia.Add("a.mp4");
    theApp.m_arrNetSubtitleMedia.Add("b.mp4");
    // A stale index of 5 is reset to 0 and timer 3300 runs every 1000 ms.
    frame->m_nNetSubtitleIndex = 5;
    theApp.m_strNetSubtitleCmd = "DorvEnglishGetNetSubtitles:";
    frame->PollCommandMailboxes();
    EXPECT_EQ(TakePendingStatus(), "有2个视频需要获取字幕......");
    EXPECT_EQ(theApp.m_strNetSubtitleCmd, "");
    EXPECT_EQ(frame->m_nNetSubtitleIndex, 0);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 3300), 1000u);

    // Download and play hands the forward command to the downloader queue.
    theApp.m_strForwardCommand =
        "DorvSoftDlAndPlay:    e    " + theApp.m_strDownloadDir + "    e.mp4";
    // With PlayWhileDownloading empty, download-and-play queues the forward command unchanged.
    theApp.m_strPlayWhileDownloading.Empty();
    theApp.m_strDlAndPlayCmd = "true";
    frame->m_arrDownloaderQueue.RemoveAll();
    frame->PollCommandMailboxes();
    EXPECT_EQ(theApp.m_strDlAndPlayCmd, "");
    ASSERT_EQ(frame->m_arrDownloaderQueue.GetSize(), 1);
    EXPECT_EQ(frame->m_arrDownloaderQueue[0], theApp.m_strForwardCommand);
}

TEST_F(Mailboxes, TheAddressBarOpensEmptyAtTheCursorsHeight)
{
    CInputNetAdressDlg &bar = frame->m_dlgNetAddress;
    bar.m_editAddress.SetWindowText("http://old.example/");
    // The cursor sits at (100, 300); the bar takes the cursor's height, not its x.
    SetCursorPos(100, 300);
    theApp.m_strNetPlayCmd = "OnOpenNetmedia:";
    frame->PollCommandMailboxes();
    EXPECT_EQ(theApp.m_strNetPlayCmd, "");
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.m_nHideCountdown, 6);
    CRect rc;
    bar.GetWindowRect(rc);
    // The bar is 690 by 25 at x 320, split into the address box of 640 and two 25-wide buttons.
    EXPECT_EQ(rc, CRect(320, 300, 320 + 690, 300 + 25));
    const auto placed = [&](CWnd &control) {
        CRect r;
        control.GetWindowRect(r);
        bar.ScreenToClient(r);
        return r;
    };
    EXPECT_EQ(placed(bar.m_editAddress), CRect(0, 0, 640, 25));
    EXPECT_EQ(placed(bar.m_btnGo), CRect(640, 0, 665, 25));
    EXPECT_EQ(placed(bar.m_btnHide), CRect(665, 0, 690, 25));
    CString text;
    bar.m_editAddress.GetWindowText(text);
    // The old address is cleared when the bar opens.
    EXPECT_EQ(text, "");
}

} // namespace
