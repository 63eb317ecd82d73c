// The playlist pane's download requests on a real pane in a frame: the address of each quality,
// the command text, the batch over the highlighted visible talks, watching while downloading,
// the addresses on the clipboard, and the two helpers without a caller.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "tests/support/fixtures.h"
#include "tests/support/sleeper.h"
#include "tests/support/status.h"

namespace {

// Command ids from the pane's context menu, one per quality for each of the three actions: batch
// download, watching while downloading and copying addresses. The tests send these ids to the pane
// as WM_COMMAND.
constexpr UINT kBatchNormal = 33226, kBatchHigh = 33227, kBatchLow = 33236;
constexpr UINT kWatchNormal = 33231, kWatchHigh = 33232, kWatchLow = 33234;
constexpr UINT kCopyNormal = 33356, kCopyHigh = 33359, kCopyLow = 33358;

// Resets the app-wide download state, points both hosts at test names through the environment, and
// builds a shown pane in a frame so that simulated clicks and popup menus reach its tree.
class Downloads : public testing::Test
{
protected:
    void SetUp() override
    {
        // Hook records such as menus, shell opens and the clipboard last across tests. They are
        // cleared here, and clipboard opening is made to succeed again in case a test left it
        // failing.
        afxtest::ClearRecords();
        afxtest::ClearPopupMenus();
        afxtest::FailClipboardOpen(false);
        // The pane takes its hosts from these variables when it builds an address; the media host
        // keeps its port, as the expected addresses show.
        setenv("QUILLMERE_HOST_MEDIASERVER", "media.test:8080", 1);
        setenv("QUILLMERE_HOST_PODCASTSERVER", "podcast.test", 1);
        // The folder holds blanks, so the expected commands show the four-blank separators on both
        // sides of it, with no quoting.
        theApp.m_strDownloadDir = "\\home\\u\\my talks\\Playlist";
        // The pane fills these members for the frame to pick up. Each starts empty, so any "true"
        // seen later can only come from the command under test.
        for (CString *member :
             {&theApp.m_strBatchDownloadCmd, &theApp.m_strForwardCommand, &theApp.m_strDlAndPlayCmd,
              &theApp.m_strNetMedia, &theApp.m_strPlayWhileDownloading})
            member->Empty();
        // Starts as "true" so that the watch test can see the pane empty it.
        theApp.m_strSkipBlank = "true";
        theApp.m_arrBatchDownload.RemoveAll();
        // Drains any leftover status message so that later checks see only this test's messages.
        TakePendingStatus();

        frame = new CFrameWndEx;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                    nullptr, 0));
        // A visible pane of real size gives the tree item rectangles for the clicks to aim at.
        // ProcessEvents lets the show and layout messages run first.
        ASSERT_TRUE(pane.Create("Playlist", frame, CRect(0, 0, 300, 500), TRUE, 602,
                                WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(CRect(0, 0, 300, 500));
        frame->ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        // Undoes SetUp's environment and shared app state so that the next test starts from the
        // same baseline.
        unsetenv("QUILLMERE_HOST_MEDIASERVER");
        unsetenv("QUILLMERE_HOST_PODCASTSERVER");
        afxtest::FailClipboardOpen(false);
        frame->DestroyWindow();
        theApp.m_strDownloadDir.Empty();
        theApp.m_arrBatchDownload.RemoveAll();
        afxtest::ClearRecords();
        TakePendingStatus();
    }

    CLocalViewTree &tree() { return pane.m_wndTalkTree; }
    // Each talk goes at the end of its parent with image 2, so tree order is insertion order.
    HTREEITEM add(const char *text, HTREEITEM parent = TVI_ROOT)
    {
        return tree().InsertItem(text, 2, 2, parent, TVI_LAST);
    }
    // A click with Ctrl held adds the item to the highlighted ones, as the user does it.
    void ctrlClick(HTREEITEM hItem)
    {
        CRect rc;
        ASSERT_TRUE(tree().GetItemRect(hItem, &rc, TRUE));
        // Three pixels in from the label's left edge, at its vertical middle, so that the click
        // lands on the label itself.
        const POINT at{rc.left + 3, (rc.top + rc.bottom) / 2};
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDOWN, at, MK_CONTROL);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at, MK_CONTROL);
    }
    void command(UINT nID) { pane.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    // Copies the app's batch list into a vector so that EXPECT_EQ can compare it whole and print
    // it on failure.
    std::vector<CString> batch() const
    {
        std::vector<CString> out;
        for (INT_PTR i = 0; i < theApp.m_arrBatchDownload.GetSize(); ++i)
            out.push_back(theApp.m_arrBatchDownload[i]);
        return out;
    }

    CFrameWndEx *frame = nullptr; // deleted with its window
    CPlayListPane pane;
};

TEST_F(Downloads, EachQualityNamesItsFileOnTheMediaServer)
{
    using Q = CPlayListPane::DownloadQuality;
    // Each row is a media name with the files expected for normal, high and low quality. Every
    // variant of one stem maps to the same three files. For example, "A_talk-light-480p.mp3" loses
    // "-light", "-480p" and ".mp3", giving A_talk.mp4, A_talk-480p.mp4 and A_talk-light.mp4.
    struct Case
    {
        const char *name;
        const char *normal, *high, *low;
    };
    const Case cases[] = {
        {"X.mp3", "X.mp4", "X-480p.mp4", "X-light.mp4"},
        {"X.mp4", "X.mp4", "X-480p.mp4", "X-light.mp4"},
        {"X-480p.mp4", "X.mp4", "X-480p.mp4", "X-light.mp4"},
        {"X-light.mp4", "X.mp4", "X-480p.mp4", "X-light.mp4"},
        {"A_talk-light-480p.mp3", "A_talk.mp4", "A_talk-480p.mp4", "A_talk-light.mp4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CString base = "http://media.test:8080/talks/";
        EXPECT_EQ(CPlayListPane::BuildDownloadUrl(c.name, Q::QualityNormal), base + c.normal);
        EXPECT_EQ(CPlayListPane::BuildDownloadUrl(c.name, Q::QualityHigh), base + c.high);
        EXPECT_EQ(CPlayListPane::BuildDownloadUrl(c.name, Q::QualityLow), base + c.low);
        // The file keeps the media name whatever the quality; four blanks around the folder
        // that holds blanks itself.
        EXPECT_EQ(CPlayListPane::BuildDownloadCommand(c.name, Q::QualityLow),
                  "DorvSoftDlAndPlay:    " + base + c.low + "    \\home\\u\\my talks\\Playlist    "
                      + c.name);
    }

    // The quality rule leaves the server's name alone.
    setenv("QUILLMERE_HOST_MEDIASERVER", "cdn-light.mp3.test", 1);
    // The host contains "-light" and ".mp3", which the quality rule strips from file names; the
    // expected address keeps them, so only the file name is rewritten.
    EXPECT_EQ(CPlayListPane::BuildDownloadUrl("X.mp3", Q::QualityHigh),
              "http://cdn-light.mp3.test/talks/X-480p.mp4");
}

TEST_F(Downloads, ABatchTakesTheHighlightedVisibleTalksTopToBottom)
{
    // The fourth bracketed field of an item's text is the media file name that the commands read.
    const HTREEITEM a = add("[1][A][a][A.mp4][01:00]\n");
    const HTREEITEM folder = add("folder");
    const HTREEITEM inside = add("[2][B][b][B.mp4][01:00]\n", folder);
    const HTREEITEM noMedia = add("[3][C][c][notes][01:00]\n");
    const HTREEITEM d = add("[4][D][d][D-480p.mp4][01:00]\n");
    tree().Expand(folder, TVE_EXPAND);
    // Clicked in the order d, inside, noMedia, a, yet the batch lists A before D, because the
    // order comes from the tree, top to bottom. noMedia yields no entry because it names no media
    // file.
    for (HTREEITEM h : {d, inside, noMedia, a})
        ctrlClick(h);
    // Collapsing hides "inside" while it stays highlighted, and the batch leaves it out.
    tree().Expand(folder, TVE_COLLAPSE);

    command(kBatchHigh);
    const CString tail = "    \\home\\u\\my talks\\Playlist    ";
    EXPECT_EQ(batch(),
              (std::vector<CString>{"DorvSoftDlAndPlay:    http://media.test:8080/talks/A-480p.mp4"
                                        + tail + "A.mp4",
                                    "DorvSoftDlAndPlay:    http://media.test:8080/talks/D-480p.mp4"
                                        + tail + "D-480p.mp4"}));
    // The pane signals the frame that a batch is waiting by setting this member to "true".
    EXPECT_EQ(theApp.m_strBatchDownloadCmd, "true");

    // A second batch before the frame took the first replaces it.
    command(kBatchNormal);
    ASSERT_EQ(batch().size(), 2u);
    // Normal quality strips "-480p" from the address but not from the saved file, which keeps the
    // item's own name D-480p.mp4.
    EXPECT_EQ(batch()[1],
              "DorvSoftDlAndPlay:    http://media.test:8080/talks/D.mp4" + tail + "D-480p.mp4");
    command(kBatchLow);
    EXPECT_EQ(batch()[0],
              "DorvSoftDlAndPlay:    http://media.test:8080/talks/A-light.mp4" + tail + "A.mp4");

    // Nothing highlighted: the list is emptied and the mailbox not set.
    theApp.m_strBatchDownloadCmd.Empty();
    tree().ClearAllSelected();
    command(kBatchNormal);
    EXPECT_TRUE(batch().empty());
    EXPECT_EQ(theApp.m_strBatchDownloadCmd, "");
}

TEST_F(Downloads, WatchingForwardsTheCaretTalksCommandThroughTheMenu)
{
    const HTREEITEM talk = add("[7][T][t][Talk.mp3][01:00]\n");
    const HTREEITEM noMedia = add("[8][N][n][none][01:00]\n");
    // A stale entry, to show that watching empties the pending batch list.
    theApp.m_arrBatchDownload.Add("old");
    tree().SelectItem(talk);

    // The user chooses the item from the context menu.
    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return kWatchHigh; });
    CRect rc;
    ASSERT_TRUE(tree().GetItemRect(talk, &rc, TRUE));
    const POINT at{rc.left + 3, (rc.top + rc.bottom) / 2};
    afxtest::SimulateMouse(tree().m_hWnd, WM_RBUTTONDOWN, at);
    afxtest::SimulateMouse(tree().m_hWnd, WM_RBUTTONUP, at);
    // The chosen menu command arrives through the message queue, so events must be processed
    // before the checks.
    afxtest::ProcessEvents();
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);

    // Same format as a batch entry: the high-quality address, the download folder, then the item's
    // own name, Talk.mp3.
    EXPECT_EQ(theApp.m_strForwardCommand,
              "DorvSoftDlAndPlay:    http://media.test:8080/talks/Talk-480p.mp4"
              "    \\home\\u\\my talks\\Playlist    Talk.mp3");
    EXPECT_EQ(theApp.m_strDlAndPlayCmd, "true");
    EXPECT_EQ(theApp.m_strNetMedia, "true");
    EXPECT_EQ(theApp.m_strPlayWhileDownloading, "true");
    // Watching sets three flags to "true" and empties this one, which SetUp had set to "true".
    EXPECT_EQ(theApp.m_strSkipBlank, "");
    EXPECT_TRUE(batch().empty());

    // Normal and low quality differ only in the address.
    command(kWatchNormal);
    // The search includes the trailing blanks, so the address must end exactly at ".mp4".
    EXPECT_NE(theApp.m_strForwardCommand.Find("/talks/Talk.mp4    "), -1);
    command(kWatchLow);
    EXPECT_NE(theApp.m_strForwardCommand.Find("/talks/Talk-light.mp4    "), -1);

    // A caret item that names no media file, and no caret item: nothing but the emptied list.
    for (HTREEITEM caret : {noMedia, static_cast<HTREEITEM>(nullptr)}) {
        // The flag is emptied first so that a "true" could only come from this round's command.
        theApp.m_strDlAndPlayCmd.Empty();
        theApp.m_arrBatchDownload.Add("old");
        // On the second round SelectItem(nullptr) leaves the tree with no caret item.
        tree().SelectItem(caret);
        command(kWatchNormal);
        EXPECT_EQ(theApp.m_strDlAndPlayCmd, "");
        // The forward command still holds the low-quality text from before, so neither case wrote
        // a new one.
        EXPECT_NE(theApp.m_strForwardCommand.Find("Talk-light.mp4"), -1);
        EXPECT_TRUE(batch().empty());
    }
}

TEST_F(Downloads, CopiedAddressesEachEndInALineFeedAndAreConfirmed)
{
    const HTREEITEM a = add("[1][A][a][演讲A.mp4][01:00]\n");
    const HTREEITEM b = add("[2][B][b][B.mp3][01:00]\n");
    add("[3][C][c][C.mp4][01:00]\n");
    // Clicked b then a, but the clipboard lists A first because the order follows the tree. The
    // third talk, never clicked, is absent.
    for (HTREEITEM h : {b, a})
        ctrlClick(h);

    command(kCopyLow);
    EXPECT_EQ(afxtest::ClipboardText(), "http://media.test:8080/talks/演讲A-light.mp4\n"
                                        "http://media.test:8080/talks/B-light.mp4\n");
    // TakePendingStatus also reports the pending message's kind and display seconds; here both are
    // 3.
    int kind = 0, seconds = 0;
    EXPECT_EQ(TakePendingStatus(&kind, &seconds), "下载地址已经复制到了剪贴板。");
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(seconds, 3);
    command(kCopyHigh);
    const CString high = "http://media.test:8080/talks/演讲A-480p.mp4\n"
                         "http://media.test:8080/talks/B-480p.mp4\n";
    EXPECT_EQ(afxtest::ClipboardText(), high);
    // Drains this message so that the failed-open case below can show that it posts none.
    TakePendingStatus();

    // Another program holds the clipboard: nothing is written and nothing confirmed.
    afxtest::FailClipboardOpen(true);
    // Opening the clipboard fails, so the previous high-quality text must still be there
    // afterwards.
    command(kCopyNormal);
    afxtest::FailClipboardOpen(false);
    EXPECT_EQ(afxtest::ClipboardText(), high);
    EXPECT_EQ(TakePendingStatus(), "");

    // Nothing highlighted: the clipboard is emptied, without a message.
    tree().ClearAllSelected();
    // Unlike the failed open, a successful open with nothing highlighted leaves the clipboard
    // empty.
    command(kCopyNormal);
    EXPECT_EQ(afxtest::ClipboardText(), "");
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST_F(Downloads, ThePodcastAddressAndTheDownloaderStart)
{
    struct Case
    {
        const char *name, *url;
    };
    // In each row, one path segment comes from the media name and the whole media name ends the
    // address. The third row shows that segment can come out empty, leaving "//".
    const Case cases[] = {
        {"Jane_Doe_Rain.mp4", "http://podcast.test/talk/podcast/Rain/None/Jane_Doe_Rain.mp4"},
        {"Rain.mp4", "http://podcast.test/talk/podcast/Rain/None/Rain.mp4"},
        {"a.b_c.mp4", "http://podcast.test/talk/podcast//None/a.b_c.mp4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The builder both returns the address and stores it on the pane, so both are checked.
        EXPECT_EQ(pane.BuildPodcastUrl(c.name), c.url);
        EXPECT_EQ(pane.m_strPodcastUrl, c.url);
    }

    // The pane starts its own downloader only when it does not run; one of the same name
    // elsewhere is not its own.
    TempProgramDir dir;
    // A live process with the downloader's file name, but in a folder other than the configured
    // path.
    SleeperProcess elsewhere(dir.path(), "DorvSoftDownloader.exe");
    theApp.m_strDownloaderExePath = "\\opt\\q\\Downloader\\DorvSoftDownloader.exe";
    // The same-named process elsewhere is not counted, so the flag is 0 and the pane opens the
    // configured program hidden.
    pane.EnsureDownloaderRunning();
    EXPECT_EQ(pane.m_nDownloaderRunning, 0);
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].file, theApp.m_strDownloaderExePath);
    EXPECT_EQ(afxtest::ShellOpens()[0].verb, "open");
    EXPECT_EQ(afxtest::ShellOpens()[0].nShowCmd, SW_HIDE);
    // Pointing the configured path at the running process makes it match: the flag becomes 1 and
    // no second open is recorded.
    theApp.m_strDownloaderExePath = FromOsPath(elsewhere.path().string());
    pane.EnsureDownloaderRunning();
    EXPECT_EQ(pane.m_nDownloaderRunning, 1);
    EXPECT_EQ(afxtest::ShellOpens().size(), 1u) << "started while it runs";
    theApp.m_strDownloaderExePath.Empty();
}

} // namespace
