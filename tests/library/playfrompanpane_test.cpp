// The cloud-disk pane in a frame on a temporary program folder: download links handed to the
// downloader, typed and chosen addresses, and the history of visited pages in the user-data
// database.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playfrompanpane.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/web/navigation.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"

namespace {

class CloudPane : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        afxtest::ClearNavigations();
        std::filesystem::create_directories(dir.path() / "AppData" / "UserData");
        theApp.m_strUserDataDbPath = dir.programPath() + "AppData\\UserData\\UserData.script";
        theApp.m_strPanAddressTable = "PanAdressTable";
        theApp.m_strDownloadDir = dir.programPath() + "Downloads\\";
        theApp.m_strForwardCommand.Empty();
        TakePendingStatus();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 600),
                                    nullptr, 0));
        ASSERT_TRUE(
            pane.Create("网盘", frame, CRect(0, 0, 600, 500), TRUE, 33246, WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(CRect(0, 0, 600, 500));
        frame->ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        theApp.m_strUserDataDbPath.Empty();
        theApp.m_arrPanAddress.RemoveAll();
        afxtest::ClearRecords();
    }
    // The address typed into the box and entered.
    void Enter(const char *pszText)
    {
        pane.m_comboAddress.SetWindowText(pszText);
        afxtest::PressKey(pane.m_comboAddress.GetSafeHwnd(), VK_RETURN);
    }
    bool Running(UINT_PTR nID) const
    {
        for (UINT_PTR n : afxtest::RunningTimers(pane.GetSafeHwnd()))
            if (n == nID)
                return true;
        return false;
    }
    CString LastNavigation() const
    {
        const auto &records = afxtest::Navigations();
        return records.empty() ? CString() : records.back().url;
    }
    std::vector<CString> HistoryRows()
    {
        theApp.KeyValueLoad(theApp.m_strPanAddressTable, "");
        std::vector<CString> keys;
        for (INT_PTR i = 0; i + 5 < theApp.m_arrPanAddress.GetSize(); i += 6)
            keys.push_back(theApp.m_arrPanAddress[i]);
        return keys;
    }

    TempProgramDir dir;
    CFrameWnd *frame = nullptr; // deleted with its window
    CPlayFromPanPane pane;
};

TEST_F(CloudPane, DownloadLinksGoToTheDownloaderAndOtherLinksAreFollowed)
{
    struct Case
    {
        const char *url;
        bool intercepted;
    };
    const Case cases[] = {
        {"http://a.example/file/x?expires=1", true},
        {"http://a.example/get?fid=7", true},
        {"http://a.example/api?method=Share.download&fhash=ab", true},
        {"http://d.netdisk.example.com/x?f=1&h=2", true},
        {"http://netdisk.example.com/netdisk/index.html#http://d.netdisk.example.com/?f=1&h=2",
         false},
        {"http://203.0.113.7:8080/cdlnode/dl/abc", true},
        {"http://a.example/x?cts=1&ctk=2", true},
        {"http://a.example/talk.mp4", true},
        {"http://a.example/page.html", false},
        {"https://a.example/get?fid=7", false}, // the download rules ask for http
    };
    for (const Case &c : cases)
        EXPECT_EQ(CPanHtmlView::IsInterceptedLink(c.url), c.intercepted) << c.url;

    BOOL bCancel = FALSE;
    theApp.m_nSavedPlayTime = 500;
    pane.m_wndPage.OnBeforeNavigate2("http://198.51.100.10/get?fid=7", 0, nullptr, nullptr, nullptr,
                                     &bCancel);
    EXPECT_TRUE(bCancel);
    EXPECT_EQ(theApp.m_strForwardCommand, "DorvSoftDlAndPlay:    http://198.51.100.20/get?fid=7    "
                                              + theApp.m_strDownloadDir + "    dorvsoft.mp4");
    EXPECT_EQ(theApp.m_nSavedPlayTime, 0);

    // The browser reports a link ending in "%20" with a blank: the address is sent trimmed, so
    // the folder field stays the download folder.
    pane.m_wndPage.OnBeforeNavigate2("http://a.example/a.mp4 ", 0, nullptr, nullptr, nullptr,
                                     &bCancel);
    EXPECT_EQ(theApp.m_strForwardCommand, "DorvSoftDlAndPlay:    http://a.example/a.mp4    "
                                              + theApp.m_strDownloadDir + "    dorvsoft.mp4");

    // A link that would be read as more than an address is refused: not followed, not sent.
    for (const char *link : {"http://a.example/get?fid=7&DorvSoftPlayerPlayLocalFile:",
                             "http://a.example/get?fid=7&StopAllDownloadTask:",
                             "http://a.example/x    y.mp4", "http://a.example/x\ty.mp4"}) {
        SCOPED_TRACE(link);
        theApp.m_strForwardCommand.Empty();
        bCancel = FALSE;
        pane.m_wndPage.OnBeforeNavigate2(link, 0, nullptr, nullptr, nullptr, &bCancel);
        EXPECT_TRUE(bCancel);
        EXPECT_EQ(theApp.m_strForwardCommand, "");
        EXPECT_EQ(TakePendingStatus(), "输入的网址错误！");
    }

    bCancel = FALSE;
    pane.m_wndPage.OnBeforeNavigate2("http://a.example/page.html", 0, nullptr, nullptr, nullptr,
                                     &bCancel);
    EXPECT_FALSE(bCancel);
    EXPECT_EQ(theApp.m_strForwardCommand, "");

    // A link asking for a new window opens in the view itself.
    bCancel = FALSE;
    pane.m_wndPage.OnNewWindow3(nullptr, &bCancel, 0, "", "http://a.example/other.html");
    EXPECT_TRUE(bCancel);
    EXPECT_EQ(LastNavigation(), "http://a.example/other.html");
}

TEST_F(CloudPane, EnteredAddressesAreShownAndRememberedOnceLoaded)
{
    Enter("a.example/page");
    EXPECT_EQ(LastNavigation(), "http://a.example/page");
    ASSERT_TRUE(Running(CPlayFromPanPane::TIMER_HISTORY));
    afxtest::FireTimer(pane.GetSafeHwnd(), CPlayFromPanPane::TIMER_HISTORY);
    EXPECT_FALSE(Running(CPlayFromPanPane::TIMER_HISTORY));
    EXPECT_EQ(HistoryRows(), std::vector<CString>{"http://a.example/page"});
    EXPECT_EQ(theApp.m_arrPanAddress[1], "http://a.example/page"); // a blank page's title

    // The same address again is shown but not written again; a short text is not an address.
    Enter("a.example/page");
    EXPECT_FALSE(Running(CPlayFromPanPane::TIMER_HISTORY));
    const size_t nBefore = afxtest::Navigations().size();
    Enter("a.ex");
    EXPECT_EQ(afxtest::Navigations().size(), nBefore);

    // An entry chosen from the list shows its address alone.
    pane.m_comboAddress.SetWindowText("http://b.example/x  (Title B)");
    pane.OnComboCloseUp();
    afxtest::FireTimer(pane.GetSafeHwnd(), CPlayFromPanPane::TIMER_CHOSEN);
    EXPECT_EQ(LastNavigation(), "http://b.example/x");
    // Something that cannot become a web address is reported.
    pane.m_comboAddress.SetWindowText("abc");
    pane.OnComboCloseUp();
    afxtest::FireTimer(pane.GetSafeHwnd(), CPlayFromPanPane::TIMER_CHOSEN);
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), "输入的网址错误！");
    EXPECT_EQ(nKind, 1);
}

// A page whose title cannot be stored (it holds "*") keeps the address's earlier row.
TEST_F(CloudPane, APageTitleThatCannotBeStoredKeepsTheAddressInTheHistory)
{
    Enter("a.example/page");
    afxtest::FireTimer(pane.GetSafeHwnd(), CPlayFromPanPane::TIMER_HISTORY);
    ASSERT_EQ(HistoryRows(), std::vector<CString>{"http://a.example/page"});

    pane.m_comboAddress.SetWindowText("http://a.example/page  (http://a.example/page)");
    pane.OnComboCloseUp();
    afxtest::FireTimer(pane.GetSafeHwnd(), CPlayFromPanPane::TIMER_CHOSEN);
    afxtest::ProcessEvents();
    ASSERT_TRUE(Running(CPlayFromPanPane::TIMER_HISTORY));
    pane.m_wndPage.OnTitleChange("Sale *today*");
    pane.m_wndPage.m_bDocumentComplete = 1;
    afxtest::FireTimer(pane.GetSafeHwnd(), CPlayFromPanPane::TIMER_HISTORY);
    EXPECT_EQ(HistoryRows(), std::vector<CString>{"http://a.example/page"});
    EXPECT_EQ(theApp.m_arrPanAddress[1], "http://a.example/page");
}

TEST_F(CloudPane, TheHistoryListsTheNewestFirstAndDropsTheOldestFiftyPastAHundred)
{
    for (int i = 0; i < 101; ++i) {
        CString strAddress;
        strAddress.Format("http://h.example/%d/", i);
        theApp.KeyValuePut(theApp.m_strPanAddressTable, strAddress, "T", "", "", "", "");
    }
    pane.OnComboDropDown();
    ASSERT_EQ(pane.m_comboAddress.GetCount(), 101);
    EXPECT_EQ(pane.m_comboAddress.GetLBText(0), "http://h.example/100/  (T)");
    EXPECT_EQ(pane.m_comboAddress.GetLBText(100), "http://h.example/0/  (T)");
    const std::vector<CString> rows = HistoryRows();
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows.front(), "http://h.example/50/");
}

} // namespace
