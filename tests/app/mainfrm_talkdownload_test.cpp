// The playlist pane's talk information and download requests on a real frame offscreen, with the
// small program folder: the cache filled at creation, and the batch and watch requests taken by
// the next one-second tick and written to the downloader's command file in order.

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

constexpr UINT kBatchNormal = 33226, kWatchLow = 33234;

class TalkDownloads : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        setenv("QUILLMERE_HOST_MEDIASERVER", "media.test", 1);
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        for (CString *mailbox : {&theApp.m_strBatchDownloadCmd, &theApp.m_strDlAndPlayCmd,
                                 &theApp.m_strPlayLocalCmd, &theApp.m_strNetPlayCmd})
            mailbox->Empty();
        theApp.m_arrBatchDownload.RemoveAll();
        frame->m_arrDownloaderQueue.RemoveAll();
        TakePendingStatus();
    }
    void TearDown() override
    {
        unsetenv("QUILLMERE_HOST_MEDIASERVER");
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    CLocalViewTree &tree() { return frame->m_wndPlaylistPane.m_wndTalkTree; }
    void command(UINT nID)
    {
        frame->m_wndPlaylistPane.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    }
    // The command the downloader finds in its command file.
    std::string writtenCommand() const
    {
        std::ifstream in(ToOsPath(theApp.m_strPlayer2DlCmdPath), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    CString downloadCommand(const char *address, const char *name) const
    {
        return CString("DorvSoftDlAndPlay:    ") + address + "    " + theApp.m_strDownloadDir
               + "    " + name;
    }
};

TEST_F(TalkDownloads, TheFrameFillsTheTalkInformationCacheAtCreation)
{
    const CPlayListPane &pane = frame->m_wndPlaylistPane;
    const auto talks = sampledata::SmallCatalogue();
    ASSERT_EQ(pane.m_arrTalkSummaries.GetSize(), INT_PTR(talks.size()));
    ASSERT_EQ(pane.m_arrTalkFiles.GetSize(), INT_PTR(3 * talks.size()));
    for (size_t i = 0; i < talks.size(); ++i) {
        SCOPED_TRACE(talks[i].nId);
        const CString id = std::to_string(talks[i].nId).c_str();
        EXPECT_EQ(pane.m_arrTalkSummaries[INT_PTR(i)].Left(id.GetLength() + 1), id + "+");
        EXPECT_EQ(pane.m_arrTalkFiles[INT_PTR(3 * i + 1)], id);
    }
}

TEST_F(TalkDownloads, TheNextTickQueuesTheBatchInDisplayOrder)
{
    const HTREEITEM first = tree().GetRootItem();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(tree().GetItemText(first).Find("[talk1.mp4]"), -1);
    const HTREEITEM second = tree().InsertItem("[9][T][S][second.mp3][01:00]\n");
    ASSERT_TRUE(tree().SelectVisibleRange(first, second));
    command(kBatchNormal);
    ASSERT_EQ(theApp.m_strBatchDownloadCmd, "true");

    ASSERT_TRUE(afxtest::FireTimer(frame->m_hWnd, 1300));
    EXPECT_EQ(theApp.m_strBatchDownloadCmd, "");
    // The first is written at once, the second waits for the downloader to take it.
    EXPECT_EQ(writtenCommand(),
              downloadCommand("http://media.test/talks/talk1.mp4", "talk1.mp4").GetString());
    ASSERT_EQ(frame->m_arrDownloaderQueue.GetSize(), 2);
    EXPECT_EQ(frame->m_arrDownloaderQueue[1],
              downloadCommand("http://media.test/talks/second.mp4", "second.mp3"));
}

TEST_F(TalkDownloads, WatchingStopsTheOtherDownloadsFirst)
{
    tree().SelectItem(tree().GetRootItem());
    command(kWatchLow);
    const CString forward = theApp.m_strForwardCommand;
    ASSERT_NE(forward.Find("-light.mp4    "), -1);

    ASSERT_TRUE(afxtest::FireTimer(frame->m_hWnd, 1300));
    EXPECT_EQ(theApp.m_strDlAndPlayCmd, "");
    EXPECT_EQ(writtenCommand(), "StopAllDownloadTask: ");
    ASSERT_EQ(frame->m_arrDownloaderQueue.GetSize(), 2);
    EXPECT_EQ(frame->m_arrDownloaderQueue[1], forward);
}

// A talk whose media name could split the command, name another command or climb out of the
// playlist folder is not requested, and the request says so; the other talks of the same batch
// are requested as usual.
TEST_F(TalkDownloads, TalksWithUnusableMediaNamesAreNotRequested)
{
    const HTREEITEM first = tree().GetRootItem();
    ASSERT_NE(first, nullptr);
    const char *unusable[] = {
        "[20][T][S][a    AppData\\UserData    UnKownWord.mp4][01:00]\n",
        "[21][T][S][x\ny.mp4][01:00]\n",
        "[22][T][S][StopAllDownloadTask:.mp4][01:00]\n",
        "[23][T][S][..\\..\\outside.mp4][01:00]\n",
    };
    HTREEITEM last = nullptr;
    for (const char *text : unusable)
        last = tree().InsertItem(text);
    last = tree().InsertItem("[9][T][S][second.mp3][01:00]\n");
    ASSERT_TRUE(tree().SelectVisibleRange(first, last));
    command(kBatchNormal);
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), kUnusableDownloadText);
    EXPECT_EQ(nKind, 1);
    ASSERT_EQ(theApp.m_arrBatchDownload.GetSize(), 2);
    EXPECT_EQ(theApp.m_arrBatchDownload[0],
              downloadCommand("http://media.test/talks/talk1.mp4", "talk1.mp4"));
    EXPECT_EQ(theApp.m_arrBatchDownload[1],
              downloadCommand("http://media.test/talks/second.mp4", "second.mp3"));

    for (HTREEITEM item = tree().GetNextSiblingItem(first); item != last;
         item = tree().GetNextSiblingItem(item)) {
        SCOPED_TRACE(tree().GetItemText(item).GetString());
        theApp.m_strForwardCommand.Empty();
        tree().SelectItem(item);
        command(kWatchLow);
        EXPECT_EQ(TakePendingStatus(), kUnusableDownloadText);
        EXPECT_EQ(theApp.m_strDlAndPlayCmd, "");
        EXPECT_EQ(theApp.m_strForwardCommand, "");
    }
}

} // namespace
