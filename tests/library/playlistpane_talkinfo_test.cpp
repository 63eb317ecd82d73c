// The talk-information popup on a real pane in a frame and a catalogue written by the sample-data
// kit: the cache, the press and its half-second timer, the page, the placement of the mini word
// window and its hiding once the cursor left it.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/web/navigation.h"
#include "resources/resource.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "tools/sampledata.h"
#include "vocabulary/minihtmldlg.h"

namespace fs = std::filesystem;

namespace {

// Timer ids the pane runs its press timer and its popup-hide timer under. The tests fire them
// directly through afxtest::FireTimer instead of waiting out their periods.
constexpr UINT_PTR kPressTimer = 100, kHideTimer = 300;

// Builds the exact bytes the pane must write for a talk: a fixed GB2312 head, then the talk text
// and the speaker text, each after its own blue bold heading. Pages are compared byte for byte, so
// a change in the pane's template must be matched here.
std::string Page(const std::string &talk, const std::string &speaker)
{
    return "<html><head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" />"
           "</head><body style=\"font-size:20px\"><b style=\"color:blue;\">演讲内容简介:</b> "
           + talk + "<br><b style=\"color:blue;\">演讲者简介:</b> " + speaker + "</body></html>";
}

// Writes a two-talk catalogue into a temporary program folder and points the app's catalogue and
// page paths at it. It then builds a real frame, pane and mini HTML dialog, so presses, timers and
// placement run as in the application.
class TalkInfo : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist before WriteCatalogue writes into it, and before the pane writes
        // its page beside the catalogue.
        fs::create_directories(dir.path() / "AppData" / "BasicDict");
        sampledata::TalkRecord one;
        one.nId = 1;
        one.nWordCount = 300;
        one.strVedioName = "one.mp4";
        // The spaces and the apostrophe are there to be transformed. The cache stores "1+ It*s
        // 1+1, said the talk. ": the leading space is kept and the apostrophe becomes '*'. The
        // written page shows "It's 1+1, said the talk.", trimmed, with the apostrophe back.
        one.strTalkInfo = " It's 1+1, said the talk. ";
        // The asterisks show that the page turns every '*' into an apostrophe. The cache keeps
        // "She*s a *maker*.", and the page reads "She's a 'maker'.".
        one.strSpeakerInfo = "She's a *maker*.";
        sampledata::TalkRecord twelve;
        twelve.nId = 12;
        twelve.nWordCount = 1200;
        // Talk twelve has no speaker text, so its speaker entry in the cache is an empty string.
        twelve.strVedioName = "twelve.mp3";
        twelve.strTalkInfo = "Talk twelve.";
        // Passed as twelve, then one, yet the cache test finds talk 1 first, so the order reaching
        // the cache is not this vector's. The empty last list marks no talk as famous.
        sampledata::WriteCatalogue(catalogue(), {twelve, one}, {});
        // These are the same two files that catalogue() and page() return, written here in the
        // app's backslash form.
        theApp.m_strTalkDbPath = dir.programPath() + "AppData\\BasicDict\\QORINFO.script";
        theApp.m_strTalkInfoHtmlPath = dir.programPath() + "AppData\\BasicDict\\theQorInfo.html";
        // "true" switches the popup on. The off cases show that a one-character value such as "t"
        // counts as off.
        theApp.m_strShowTalkInfo = "true";
        // Cleared so a test can see the pane set it to "true" when a page is shown.
        theApp.m_strMiniDlgTalkInfo.Empty();
        // Drains any status message an earlier test left, so each test reads only its own.
        TakePendingStatus();

        frame = new CFrameWndEx;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 700),
                                    nullptr, 0));
        ASSERT_TRUE(pane.Create("Playlist", frame, CRect(0, 0, 300, 600), TRUE, 602,
                                WS_CHILD | WS_VISIBLE));
        // A client area of known size (300 by 600) makes the popup's width and its above-or-below
        // choice predictable.
        pane.MoveWindow(CRect(0, 0, 300, 600));
        frame->ShowWindow(SW_SHOW);
        // The dialog must exist, hidden, before any press, because popupShown and popupRect read
        // this window.
        ASSERT_TRUE(theApp.m_dlgMiniHtml.Create(IDD_MINIHTML, nullptr));
        theApp.m_dlgMiniHtml.ShowWindow(SW_HIDE);
        // Lets the windows finish their layout before the cache loads and before any item
        // rectangle is measured.
        afxtest::ProcessEvents();
        // Loaded once per test, so each test starts from the same two-row cache.
        pane.LoadTalkInfoCache();
    }
    void TearDown() override
    {
        // The app-wide strings are emptied so that no later fixture inherits these paths or the
        // popup mark.
        theApp.m_dlgMiniHtml.DestroyWindow();
        frame->DestroyWindow();
        theApp.m_strTalkDbPath.Empty();
        theApp.m_strTalkInfoHtmlPath.Empty();
        theApp.m_strShowTalkInfo.Empty();
        theApp.m_strMiniDlgTalkInfo.Empty();
        TakePendingStatus();
    }

    fs::path catalogue() const { return dir.path() / "AppData" / "BasicDict" / "QORINFO.script"; }
    fs::path page() const { return dir.path() / "AppData" / "BasicDict" / "theQorInfo.html"; }
    CLocalViewTree &tree() { return pane.m_wndTalkTree; }
    HTREEITEM add(const char *text, HTREEITEM parent = TVI_ROOT)
    {
        // Appended last with image 2 for both states, so the order of add calls is the order on
        // screen.
        return tree().InsertItem(text, 2, 2, parent, TVI_LAST);
    }
    // A press and release on the item, as the user makes it; the pane's press timer starts.
    void click(HTREEITEM hItem)
    {
        CRect rc;
        ASSERT_TRUE(tree().GetItemRect(hItem, &rc, TRUE));
        // Three pixels into the label, at its vertical centre, so the press lands on the item's
        // text.
        const POINT at{rc.left + 3, (rc.top + rc.bottom) / 2};
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at);
    }
    void doubleClick(HTREEITEM hItem)
    {
        // Follows the message order of a real double-click: press and release, then the
        // double-click press and its release.
        click(hItem);
        CRect rc;
        ASSERT_TRUE(tree().GetItemRect(hItem, &rc, TRUE));
        const POINT at{rc.left + 3, (rc.top + rc.bottom) / 2};
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDBLCLK, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at);
    }
    bool popupShown() const { return theApp.MiniHtmlWindow().IsWindowVisible(); }
    CRect popupRect() const
    {
        CRect rc;
        theApp.MiniHtmlWindow().GetWindowRect(rc);
        return rc;
    }
    CRect paneClient() const
    {
        CRect rc;
        pane.GetClientRect(rc);
        return rc;
    }

    // Declared before pane, so the pane is destroyed before the temporary folder it writes into.
    TempProgramDir dir;
    CFrameWndEx *frame = nullptr; // deleted with its window
    CPlayListPane pane;
};

TEST_F(TalkInfo, TheCacheHoldsEveryRowsSummariesAndFilesInCatalogueOrder)
{
    ASSERT_EQ(pane.m_arrTalkSummaries.GetSize(), 2);
    // Each summary is the id, a '+', then the text, so a lookup can match the id and '+' at the
    // start of an entry.
    EXPECT_EQ(pane.m_arrTalkSummaries[0], "1+ It*s 1+1, said the talk. ");
    EXPECT_EQ(pane.m_arrTalkSummaries[1], "12+Talk twelve.");
    ASSERT_EQ(pane.m_arrSpeakerSummaries.GetSize(), 2);
    EXPECT_EQ(pane.m_arrSpeakerSummaries[0], "She*s a *maker*.");
    // Talk twelve had no speaker text, so its speaker entry is empty rather than missing, and both
    // arrays keep the same indices.
    EXPECT_EQ(pane.m_arrSpeakerSummaries[1], "");
    std::vector<CString> files;
    for (INT_PTR i = 0; i < pane.m_arrTalkFiles.GetSize(); ++i)
        files.push_back(pane.m_arrTalkFiles[i]);
    // The files are kept flat, three entries per talk in cache order: media name, id and word
    // count.
    EXPECT_EQ(files, (std::vector<CString>{"one.mp4", "1", "300", "twelve.mp3", "12", "1200"}));
    // The catalogue connection is closed once the cache is filled.
    EXPECT_EQ(pane.m_pTalkDb, nullptr);

    // Loaded again it starts afresh; without a catalogue it stays empty, with the message.
    pane.LoadTalkInfoCache();
    // Still six entries, not twelve: a second load replaces the arrays rather than appending to
    // them.
    EXPECT_EQ(pane.m_arrTalkFiles.GetSize(), 6);
    fs::remove(catalogue());
    // Without a catalogue the load empties the cache and posts the failure message with kind 1. It
    // does not create a catalogue file.
    pane.LoadTalkInfoCache();
    EXPECT_EQ(pane.m_arrTalkSummaries.GetSize(), 0);
    EXPECT_EQ(pane.m_arrTalkFiles.GetSize(), 0);
    int kind = 0;
    EXPECT_EQ(TakePendingStatus(&kind), "打开播放列表数据库失败！");
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(fs::exists(catalogue()));
}

TEST_F(TalkInfo, APressOnATalkShowsItsPageHalfASecondLater)
{
    const HTREEITEM talk = add("[1][Title][Speaker][one.mp4][01:00]\n");
    afxtest::ClearNavigations();
    click(talk);
    // A press only starts the 500 ms timer; the page is written when it fires.
    ASSERT_EQ(afxtest::TimerPeriod(pane.m_hWnd, kPressTimer), 500u);
    // The popup is placed from the cursor's y. Here 600 - 200 = 400 pixels remain below, so the
    // popup opens 20 below the cursor: top 220, bottom 370, 150 high.
    SetCursorPos(40, 200);
    ASSERT_TRUE(afxtest::FireTimer(pane.m_hWnd, kPressTimer));
    // The timer kills itself on firing, so a second fire finds nothing to run.
    EXPECT_FALSE(afxtest::FireTimer(pane.m_hWnd, kPressTimer)) << "the press timer runs once";

    EXPECT_EQ(ReadBytes(page()), Page("It's 1+1, said the talk.", "She's a 'maker'."));
    // The pane marks that the mini window currently shows talk information.
    EXPECT_EQ(theApp.m_strMiniDlgTalkInfo, "true");
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(popupRect(), CRect(0, 220, paneClient().Width(), 370));
    ASSERT_FALSE(afxtest::Navigations().empty());
    EXPECT_EQ(afxtest::Navigations().back().url, theApp.m_strTalkInfoHtmlPath);
    EXPECT_EQ(afxtest::Navigations().back().window, theApp.MiniHtmlBrowser()->GetSafeHwnd());
    // Laid out for a talk: the browser alone fills the window.
    CRect rcBrowser;
    theApp.MiniHtmlBrowser()->GetWindowRect(rcBrowser);
    EXPECT_EQ(rcBrowser, popupRect());
    // After showing, a 2000 ms hide timer starts; it checks whether the cursor is still over the
    // popup.
    EXPECT_EQ(afxtest::TimerPeriod(pane.m_hWnd, kHideTimer), 2000u);
}

TEST_F(TalkInfo, NothingShowsWhenSwitchedOffOnADoubleClickOrForAFolder)
{
    const HTREEITEM talk = add("[1][Title][Speaker][one.mp4][01:00]\n");
    const HTREEITEM folder = add("folder");
    add("[12][T][S][twelve.mp3][01:00]\n", folder);
    const HTREEITEM unknown = add("[99][T][S][x.mp4][01:00]\n");

    struct Case
    {
        const char *name;
        const char *showTalkInfo;
        HTREEITEM item;
        bool twice;
    };
    // In every case the press timer still starts and fires; only the page and the popup must not
    // appear. Talk 99 has no cached summary.
    const Case cases[] = {
        {"switched off", "", talk, false},
        {"one character is off too", "t", talk, false},
        {"double-click", "true", talk, true},
        {"folder", "true", folder, false},
        {"talk without a summary", "true", unknown, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_strShowTalkInfo = c.showTalkInfo;
        if (c.twice)
            doubleClick(c.item);
        else
            click(c.item);
        ASSERT_TRUE(afxtest::FireTimer(pane.m_hWnd, kPressTimer));
        // The page never existed in this fixture, so any case that wrote it would fail here.
        EXPECT_FALSE(fs::exists(page()));
        EXPECT_FALSE(popupShown());
    }
}

TEST_F(TalkInfo, TheFirstEntryOfTheIdIsShownWhateverTheCacheOrder)
{
    // Talk 12's summary mentions "1+" and stands first.
    pane.m_arrTalkSummaries.RemoveAll();
    pane.m_arrSpeakerSummaries.RemoveAll();
    pane.m_arrTalkSummaries.Add("12+Twelve, not 1+1.");
    pane.m_arrSpeakerSummaries.Add("S12");
    pane.m_arrTalkSummaries.Add("1+One: 1+1=2.");
    pane.m_arrSpeakerSummaries.Add("S1");
    // Id 1 is matched only where "1+" starts an entry, so "12+Twelve, not 1+1." is passed over.
    pane.ShowTalkInfo("[1][T][S][one.mp4][01:00]\n");
    EXPECT_EQ(ReadBytes(page()), Page("One: 1+1=2.", "S1"));
    // The spaces around the id are dropped, so "[ 12 ]" still finds talk 12.
    pane.ShowTalkInfo("[ 12 ][T][S][twelve.mp3][01:00]\n");
    EXPECT_EQ(ReadBytes(page()), Page("Twelve, not 1+1.", "S12"));
}

TEST_F(TalkInfo, ThePopupOpensAboveNearTheBottomAndHidesOnceTheCursorLeftIt)
{
    // With the 300 by 600 client area, h is 600 and w is 300.
    const int h = paneClient().Height(), w = paneClient().Width();
    struct Place
    {
        int y, top;
    };
    // Less than 100 pixels of client height below the cursor's y: above it.
    for (const Place &p : {Place{h - 100, h - 100 + 20}, Place{h - 99, h - 99 - 170}}) {
        SCOPED_TRACE(p.y);
        SetCursorPos(10, p.y);
        pane.ShowTalkInfo("[1][T][S][one.mp4][01:00]\n");
        EXPECT_EQ(popupRect(), CRect(0, p.top, w, p.top + 150));
    }

    // Shown at (0, top, w, 150): only a cursor strictly inside keeps it.
    const int top = h - 99 - 170;
    for (const POINT inside : {POINT{1, top + 1}, POINT{w - 1, top + 149}}) {
        SetCursorPos(inside.x, inside.y);
        // With the cursor inside, the hide check leaves the popup shown and the timer running, so
        // both points fire it.
        ASSERT_TRUE(afxtest::FireTimer(pane.m_hWnd, kHideTimer));
        EXPECT_TRUE(popupShown());
    }
    for (const POINT outside :
         {POINT{0, top + 1}, POINT{w, top + 1}, POINT{5, top}, POINT{5, top + 150}}) {
        SCOPED_TRACE(testing::Message() << outside.x << "," << outside.y);
        // The popup is shown afresh in the same place, because the previous case hid it.
        SetCursorPos(10, h - 99);
        pane.ShowTalkInfo("[1][T][S][one.mp4][01:00]\n");
        ASSERT_TRUE(popupShown());
        SetCursorPos(outside.x, outside.y);
        ASSERT_TRUE(afxtest::FireTimer(pane.m_hWnd, kHideTimer));
        EXPECT_FALSE(popupShown());
        // Hiding also kills the hide timer.
        EXPECT_FALSE(afxtest::FireTimer(pane.m_hWnd, kHideTimer)) << "the timer stopped";
    }
}

TEST_F(TalkInfo, APageThatCannotBeWrittenShowsNothing)
{
    // The folder does not exist, so the page cannot be written.
    theApp.m_strTalkInfoHtmlPath = dir.programPath() + "missing\\theQorInfo.html";
    pane.ShowTalkInfo("[1][T][S][one.mp4][01:00]\n");
    EXPECT_FALSE(popupShown());
    // The period reads 0, unlike the 2000 after a successful show: the hide timer was never
    // started.
    EXPECT_EQ(afxtest::TimerPeriod(pane.m_hWnd, kHideTimer), 0u);
}

} // namespace
