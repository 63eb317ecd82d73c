// The playlist tree's search for an item by a part of its text.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "resources/resource.h"
#include "tests/platform/tracecapture.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

TEST(LocalViewTree, FindItemByTextSearchesDepthFirstFromTheStartOn)
{
    // The tree must be a child window, so a plain parent is created first.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    CLocalViewTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 4));
    // Layout: 科技 holds Rain.mp4, which holds a Rainbow.mp4; 设计 holds another Rainbow.mp4. Because
    // the two share a name, the search order decides which one is found.
    HTREEITEM science = tree.InsertItem("科技");
    HTREEITEM rain = tree.InsertItem("Rain.mp4", science);
    HTREEITEM deep = tree.InsertItem("Rainbow.mp4", rain);
    HTREEITEM design = tree.InsertItem("设计");
    HTREEITEM rainbow = tree.InsertItem("Rainbow.mp4", design);

    struct Case
    {
        HTREEITEM start;
        const char *text;
        HTREEITEM found;
    };
    // Matching is by substring, and the start item itself is tested first. The empty text is part
    // of every string, so it matches the start; a null start finds nothing.
    const Case cases[] = {
        {science, "Rain", rain},    // a child before the start's later siblings
        {science, "bow.mp4", deep}, // a grandchild before the next top-level item
        {design, "bow", rainbow},   // the earlier siblings are not searched
        {science, "设计", design},  // on over the later siblings
        {science, "rain", nullptr}, // letter case counts
        {science, "", science},     // an empty text matches the start
        {nullptr, "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tree.FindItemByText(c.start, c.text), c.found);
    }
    // Destroying the parent also destroys the child tree window.
    parent.DestroyWindow();
}

} // namespace

// The playlist pane on a real catalogue written by the sample-data kit, with media and subtitle
// files placed in the playlist folder as each case needs: the listing and its filters, the famous
// talks, the double-click play request, the context menu and the folder listings.

namespace {

namespace fs = std::filesystem;

// Writes the small sample catalogue with talk 2 marked famous, creates an empty Playlist folder
// for media and subtitle files, and resets every app setting the listing reads. Each test
// therefore starts from the "Both" filter with no search and no famous-only mode.
class PlaylistPane : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(dir.path() / "AppData" / "BasicDict");
        fs::create_directories(dir.path() / "Playlist");
        sampledata::WriteCatalogue(dir.path() / "AppData" / "BasicDict" / "QORINFO.script",
                                   sampledata::SmallCatalogue(), {2});
        theApp.m_strTalkDbPath = dir.programPath() + "AppData\\BasicDict\\QORINFO.script";
        // The trailing backslash lets playlistPath append a file name directly.
        theApp.m_strPlaylistDir = dir.programPath() + "Playlist\\";
        theApp.m_strMediaFilter = "Both";
        theApp.m_strPlaylistLang = "eng";
        theApp.m_strFamousOnly.Empty();
        theApp.m_strPlaylistSearch.Empty();
        theApp.m_strPlaylistCountText.Empty();
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_strCurMediaPath.Empty();
        theApp.m_strPlayLocalCmd.Empty();
        // The tree font is scaled by this factor; the shell test expects a height of 20 x 1.5 =
        // 30.
        theApp.m_dScaleX = 1.5;
        TakePendingStatus();
        // Clears the recorded popup menus, so the menu test sees only the ones it causes.
        afxtest::ClearPopupMenus();

        frame = new CFrameWnd;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700),
                                    nullptr, 0));
        ASSERT_TRUE(pane.Create("Playlist(播放列表)", frame, CRect(0, 0, 400, 600), TRUE, 602,
                                WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(CRect(0, 0, 400, 600));
        frame->ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        theApp.m_strTalkDbPath.Empty();
        theApp.m_strPlaylistDir.Empty();
        theApp.m_arrLocalPlaylist.RemoveAll();
        TakePendingStatus();
        // Each test must leave the pane with its catalogue connection closed.
        EXPECT_EQ(pane.m_pTalkDb, nullptr) << "a catalogue connection was left open";
    }

    void place(std::initializer_list<const char *> names) const
    {
        for (const char *name : names)
            dir.writeFile((std::string("Playlist\\") + name).c_str(), "x");
    }
    CString playlistPath(const char *name) const { return theApp.m_strPlaylistDir + name; }
    // The talk ids of the tree's items, in order.
    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        // Only the top-level items are walked; talk listings have no children.
        for (HTREEITEM h = tree().GetRootItem(); h; h = tree().GetNextSiblingItem(h))
            out.push_back(TalkIdOfItem(tree().GetItemText(h)).GetString());
        return out;
    }
    HTREEITEM itemOf(const char *id) const
    {
        // Returns the first top-level item whose id matches, or nullptr when none does.
        for (HTREEITEM h = tree().GetRootItem(); h; h = tree().GetNextSiblingItem(h))
            if (TalkIdOfItem(tree().GetItemText(h)) == id)
                return h;
        return nullptr;
    }
    CString caption() const
    {
        CString text;
        pane.GetWindowText(text);
        return text;
    }
    // The tree's accessors are not const, while these helpers are.
    CLocalViewTree &tree() const { return const_cast<CLocalViewTree &>(pane.m_wndTalkTree); }
    // A point on the item's text (the docked pane is narrow).
    POINT pointOn(HTREEITEM hItem) const
    {
        CRect rc;
        EXPECT_TRUE(tree().GetItemRect(hItem, &rc, TRUE));
        // The label rectangle (TRUE) is used, not the full row, so the point falls on the text.
        return POINT{rc.left + 3, rc.top + 5};
    }
    // A double-click, as the user makes it.
    void doubleClick(HTREEITEM hItem)
    {
        const POINT at = pointOn(hItem);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDBLCLK, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at);
    }

    TempProgramDir dir;
    CFrameWnd *frame = nullptr; // deleted with its window
    CPlayListPane pane;
};

TEST_F(PlaylistPane, TheShellHasTheTreeItsPicturesAndItsFont)
{
    // The tree's control id is checked as 201.
    EXPECT_EQ(tree().GetDlgCtrlID(), 201);
    // The low word holds the tree-specific styles: only lines, and lines at the root.
    EXPECT_EQ(tree().GetStyle() & 0xFFFF,
              DWORD(TVS_HASLINES | TVS_LINESATROOT)); // no buttons, no kept selection
    // Five images are loaded; the tests use 1 for media files, 2 for talks with media and 3 for
    // subtitle-only talks.
    EXPECT_EQ(pane.m_imgTree.GetImageCount(), 5);
    EXPECT_EQ(tree().GetImageList(TVSIL_NORMAL), &pane.m_imgTree);
    ASSERT_NE(tree().GetFont(), nullptr);
    LOGFONT lf{};
    tree().GetFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 30); // 20 x 1.5
    CRect rcTree, rcPane;
    tree().GetWindowRect(rcTree);
    pane.GetClientRect(rcPane);
    pane.ClientToScreen(rcPane);
    // The tree fills the pane's client area exactly.
    EXPECT_EQ(rcTree, rcPane);
}

TEST_F(PlaylistPane, TheMediaFilterChoosesTalksByTheirFilesAndImages)
{
    // 1 and 4 have media and subtitles (4 as its -480p file), 2 only subtitles, 3 only media.
    place({"talk1.mp4", "talk1.script", "talk2.script", "talk3.mp4", "talk4-480p.mp4",
           "talk4.script"});
    struct Case
    {
        const char *filter;
        std::vector<std::string> ids;
        int image;
    };
    // "Both" lists talks that have media and subtitles, "Script" those with subtitles only, and
    // "Vedio" those with media only. Each mode has its own image.
    const Case cases[] = {
        {"Both", {"4", "1"}, 2},
        {"Script", {"2"}, 3},
        {"Vedio", {"3"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        theApp.m_arrLocalPlaylist.RemoveAll();
        // This pre-filled entry shows whether a load appends to the list or replaces it.
        theApp.m_arrLocalPlaylist.Add("earlier");
        theApp.m_strMediaFilter = c.filter;
        pane.LoadPlaylist("", "");
        // An empty sort key falls back to "id".
        EXPECT_EQ(theApp.m_strPlaylistSortKey, "id");
        EXPECT_EQ(ids(), c.ids);
        for (HTREEITEM h = tree().GetRootItem(); h; h = tree().GetNextSiblingItem(h)) {
            int image = -1, selected = -1;
            tree().GetItemImage(h, image, selected);
            EXPECT_EQ(image, c.image);
            EXPECT_EQ(selected, c.image);
        }
        // Only "Both" appends what it lists, to what was there.
        const bool both = std::string(c.filter) == "Both";
        // "Both" appends one path per listed talk, so 1 + 2 = 3; the other filters leave the
        // single earlier entry.
        ASSERT_EQ(theApp.m_arrLocalPlaylist.GetSize(), both ? 3 : 1);
        if (both) {
            // The appended paths follow the tree order, and talk 4's path is the -480p file it was
            // listed with.
            EXPECT_EQ(theApp.m_arrLocalPlaylist[1], playlistPath("talk4-480p.mp4"));
            EXPECT_EQ(theApp.m_arrLocalPlaylist[2], playlistPath("talk1.mp4"));
            EXPECT_NE(tree().GetItemText(itemOf("4")).Find("[talk4-480p.mp4]"), -1);
        }
    }
    // A category: only its talks.
    theApp.m_strMediaFilter = "Both";
    // Restricting to category 99 leaves only talk 4, and the category is recorded in the app.
    pane.LoadPlaylist("99", "id");
    EXPECT_EQ(ids(), std::vector<std::string>{"4"});
    EXPECT_EQ(theApp.m_strPlaylistCategory, "99");
}

// A media file the downloader still writes (its mark beside it) is not downloaded: its talk is
// listed under "Script", not "Both", a downloaded variant is taken in its place, and a
// double-click does not play it. Once the mark is gone, the reverse.
TEST_F(PlaylistPane, AFileStillBeingDownloadedCountsAsNotDownloaded)
{
    // The dot-prefixed validator files mark talk1.mp4 and talk4.mp4 as still being written.
    place({"talk1.mp4", ".talk1.mp4.validator", "talk1.script", "talk2.script", "talk4.mp4",
           ".talk4.mp4.validator", "talk4-480p.mp4", "talk4.script"});
    theApp.m_strMediaFilter = "Script";
    pane.LoadPlaylist("", "id");
    // Talk 1's only media file is marked, so talk 1 counts as subtitle-only.
    EXPECT_EQ(ids(), (std::vector<std::string>{"2", "1"}));
    theApp.m_strMediaFilter = "Both";
    pane.LoadPlaylist("", "id");
    EXPECT_EQ(ids(), std::vector<std::string>{"4"});
    // Talk 4's marked file is skipped and the complete -480p variant is listed in its place.
    EXPECT_NE(tree().GetItemText(itemOf("4")).Find("[talk4-480p.mp4]"), -1);

    for (const char *mark : {".talk1.mp4.validator", ".talk4.mp4.validator"})
        fs::remove(dir.path() / "Playlist" / mark);
    pane.LoadPlaylist("", "id");
    EXPECT_EQ(ids(), (std::vector<std::string>{"4", "1"}));
    // Once both files are complete, talk4.mp4 is chosen over the -480p variant.
    EXPECT_NE(tree().GetItemText(itemOf("4")).Find("[talk4.mp4]"), -1);
    theApp.m_strMediaFilter = "Script";
    pane.LoadPlaylist("", "id");
    EXPECT_EQ(ids(), std::vector<std::string>{"2"});

    // Listed while complete, then written again: not played.
    theApp.m_strMediaFilter = "Both";
    pane.LoadPlaylist("", "id");
    // The mark is added after listing, so the check is repeated at double-click time.
    place({".talk1.mp4.validator"});
    doubleClick(itemOf("1"));
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "");
    EXPECT_EQ(TakePendingStatus(), "没有视频文件！");
}

TEST_F(PlaylistPane, ASearchIsCaseSensitiveAppliesOnceAndTheCaptionCountsEveryListing)
{
    place({"talk1.mp4", "talk1.script", "talk4-480p.mp4", "talk4.script"});
    struct Case
    {
        const char *search;
        std::vector<std::string> ids;
        const char *caption;
    };
    // The search matches the item text with letter case kept. An empty result still sets the
    // caption to a count of 0, and "][" matches every item because the brackets are part of the
    // text.
    const Case cases[] = {
        {"Small", {"1"}, "共有1项"},      // a title
        {"small", {}, "共有0项"},         // letter case counts; an empty result is counted too
        {"4-480p.mp4", {"4"}, "共有1项"}, // the media name
        {"][", {"4", "1"}, "共有2项"},    // the brackets are part of the text
        {"", {"4", "1"}, "共有2项"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        theApp.m_strPlaylistSearch = c.search;
        pane.LoadPlaylist("", "id");
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(theApp.m_strPlaylistCountText, c.caption);
        EXPECT_EQ(pane.m_nShownCount, int(c.ids.size()));
        // A successful load consumes the search, so the next load lists everything.
        EXPECT_EQ(theApp.m_strPlaylistSearch, "");
    }

    // Without the catalogue: the message, and the tree, caption and search stay.
    fs::remove(dir.path() / "AppData" / "BasicDict" / "QORINFO.script");
    theApp.m_strPlaylistSearch = "Small";
    pane.LoadPlaylist("", "id");
    int kind = 0, seconds = 0;
    // The failure message is kind 1 and shown for 5 seconds. The previous tree and caption stay,
    // the search is kept unconsumed, and no catalogue file is created.
    EXPECT_EQ(TakePendingStatus(&kind, &seconds), "打开播放列表数据库失败！");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(seconds, 5);
    EXPECT_EQ(ids(), (std::vector<std::string>{"4", "1"}));
    EXPECT_EQ(caption(), "共有2项");
    EXPECT_EQ(theApp.m_strPlaylistSearch, "Small");
    EXPECT_FALSE(fs::exists(dir.path() / "AppData" / "BasicDict" / "QORINFO.script"));
}

TEST_F(PlaylistPane, TheFamousFilterListsOnlyFamousIdsReadOncePerRun)
{
    place({"talk1.mp4", "talk1.script", "talk2.script"});
    pane.LoadFamousIds();
    ASSERT_EQ(pane.m_arrFamousIds.GetSize(), 1);
    // The item text must begin with "[2]" exactly: "[22]" is a different id, and a leading space
    // does not match.
    EXPECT_EQ(pane.IsFamousTalk("[2][Quiet Stars]"), 1);
    EXPECT_EQ(pane.IsFamousTalk("[22][x]"), 0);
    EXPECT_EQ(pane.IsFamousTalk(" [2][x]"), 0);

    struct Case
    {
        const char *famousOnly;
        const char *filter;
        std::vector<std::string> ids;
    };
    // Famous-only with "Both" lists nothing, because talk 2 has no media and talk 1 is not famous.
    // A one-byte switch value leaves the filter off.
    const Case cases[] = {
        {"true", "Both", {}},
        {"true", "Script", {"2"}},
        {"t", "Both", {"1"}}, // one byte is no switch
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.famousOnly) + " " + c.filter);
        theApp.m_strFamousOnly = c.famousOnly;
        theApp.m_strMediaFilter = c.filter;
        pane.LoadPlaylist("", "id");
        EXPECT_EQ(ids(), c.ids);
    }
    // Read once: a changed catalogue does not change the list.
    sampledata::WriteCatalogue(dir.path() / "AppData" / "BasicDict" / "QORINFO.script",
                               sampledata::SmallCatalogue(), {1, 3});
    pane.LoadFamousIds();
    ASSERT_EQ(pane.m_arrFamousIds.GetSize(), 1);
    EXPECT_EQ(pane.m_arrFamousIds[0], "2");
}

TEST_F(PlaylistPane, ADoubleClickOnATalkAsksTheFrameToPlayItsMediaFile)
{
    place({"talk1.mp4", "talk1.script", "talk2.script", "talk4-480p.mp4", "talk4.script"});
    pane.LoadPlaylist("", "id");
    // Set beforehand so the test can see that a play request clears it.
    theApp.m_strNetMedia = "true";
    doubleClick(itemOf("4"));
    EXPECT_TRUE(pane.m_bDblClick);
    // The frame is asked to play talk 4's listed -480p file through the play command and the
    // current media path.
    EXPECT_EQ(theApp.m_strCurMediaPath, playlistPath("talk4-480p.mp4"));
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "true");
    EXPECT_EQ(theApp.m_strNetMedia, "");
    EXPECT_EQ(TakePendingStatus(), "");

    // The file went away since the listing.
    theApp.m_strPlayLocalCmd.Empty();
    // Removed after listing, so the file check happens at double-click time.
    fs::remove(dir.path() / "Playlist" / "talk1.mp4");
    doubleClick(itemOf("1"));
    int kind = 0, seconds = 0;
    EXPECT_EQ(TakePendingStatus(&kind, &seconds), "没有视频文件！");
    EXPECT_EQ(kind, 1);
    // The missing-file message is kind 1 and shown for 3 seconds. No play command is set, and the
    // previous media path stays.
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "");
    EXPECT_EQ(theApp.m_strCurMediaPath, playlistPath("talk4-480p.mp4"));

    // Under "Script" nothing is asked, and the tree still has the double-click.
    theApp.m_strMediaFilter = "Script";
    pane.LoadPlaylist("", "id");
    ASSERT_EQ(ids(), (std::vector<std::string>{"2", "1"}));
    theApp.m_strCurMediaPath.Empty();
    // Talk 2 has no media. The double-click is still marked and the tree's double-click timer
    // runs, but nothing is asked of the frame.
    doubleClick(itemOf("2"));
    EXPECT_TRUE(pane.m_bDblClick);
    EXPECT_EQ(theApp.m_strCurMediaPath, "");
    EXPECT_EQ(theApp.m_strPlayLocalCmd, "");
    EXPECT_EQ(TakePendingStatus(), "");
    const std::vector<UINT_PTR> treeTimers = afxtest::RunningTimers(tree().m_hWnd);
    EXPECT_NE(
        std::find(treeTimers.begin(), treeTimers.end(), UINT_PTR(CLocalViewTree::TIMER_DBLCLK)),
        treeTimers.end());

    // A press clears the double-click mark and starts the popup's timer, which runs once.
    afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, POINT{5, 5});
    EXPECT_FALSE(pane.m_bDblClick);
    EXPECT_EQ(afxtest::TimerPeriod(pane.m_hWnd, CPlayListPane::TIMER_PRESS), 500u);
    EXPECT_TRUE(afxtest::FireTimer(pane.m_hWnd, CPlayListPane::TIMER_PRESS));
    EXPECT_FALSE(afxtest::FireTimer(pane.m_hWnd, CPlayListPane::TIMER_PRESS));
}

TEST_F(PlaylistPane, ARightClickOnTheTreeShowsTheDownloadMenuOnlyWithACaretItem)
{
    place({"talk1.mp4", "talk1.script"});
    pane.LoadPlaylist("", "id");
    const POINT at = pointOn(tree().GetRootItem());
    const auto rightClick = [&] {
        afxtest::SimulateMouse(tree().m_hWnd, WM_RBUTTONDOWN, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_RBUTTONUP, at);
    };

    // A right-click below the items leaves the tree without a caret: no menu.
    tree().SelectItem(nullptr);
    CRect rcItem;
    ASSERT_TRUE(tree().GetItemRect(tree().GetRootItem(), &rcItem, FALSE));
    const POINT below{5, rcItem.bottom + 5};
    afxtest::SimulateMouse(tree().m_hWnd, WM_RBUTTONDOWN, below);
    afxtest::SimulateMouse(tree().m_hWnd, WM_RBUTTONUP, below);
    EXPECT_TRUE(afxtest::PopupMenus().empty());
    EXPECT_EQ(tree().GetSelectedItem(), nullptr);

    std::vector<CString> groups;
    // The recorded answer lists the top-level menu texts and returns 0, so no command is chosen.
    afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &shown) {
        CMenu *menu = CMenu::FromHandle(shown.hMenu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            groups.push_back(text);
        }
        return 0u;
    });
    rightClick();
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    const afxtest::PopupMenuRecord &shown = afxtest::PopupMenus()[0];
    CPoint screen = at;
    tree().ClientToScreen(&screen);
    // The menu opens at the click point converted to screen coordinates, with flags 0 and the pane
    // as its owner.
    EXPECT_EQ(CPoint(shown.x, shown.y), screen);
    EXPECT_EQ(shown.flags, 0u);
    EXPECT_EQ(shown.owner, pane.m_hWnd);
    EXPECT_EQ(groups, (std::vector<CString>{"导出文本资料", "批量下载视频", "边下边看",
                                            "导出视频下载地址"}));
}

TEST(PlaylistPaneMenu, EachDownloadGroupListsLowNormalHigh)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PLAYLIST_POPUP));
    CMenu *popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The expected command ids of each submenu, in menu order; the popup must have exactly this
    // many submenus.
    const std::vector<std::vector<UINT>> groups = {
        {33221, 33222}, {33236, 33226, 33227}, {33234, 33231, 33232}, {33358, 33356, 33359}};
    ASSERT_EQ(popup->GetMenuItemCount(), groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        CMenu *group = popup->GetSubMenu(int(g));
        ASSERT_NE(group, nullptr) << g;
        std::vector<UINT> ids;
        for (UINT i = 0; i < group->GetMenuItemCount(); ++i)
            ids.push_back(group->GetMenuItemID(int(i)));
        EXPECT_EQ(ids, groups[g]) << g;
    }
}

TEST_F(PlaylistPane, TreeCreationFailureFailsThePaneWithAWarning)
{
    CPlayListPane failing;
    TraceCapture traces;
    // Makes creation of the tree control fail, so the pane's Create must fail as well.
    afxtest::FailWindowCreation(CPlayListPane::IDC_TALK_TREE);
    EXPECT_FALSE(failing.Create("Playlist(播放列表)", frame, CRect(0, 0, 100, 100), TRUE, 602,
                                WS_CHILD | WS_VISIBLE));
    // Log lines are UTF-8.
    EXPECT_NE(traces.Text().find(reinterpret_cast<const char *>(u8"未能创建playlist视图")),
              std::string::npos)
        << traces.Text();
    // Exactly one warning is logged for the failure.
    EXPECT_EQ(traces.Count(TraceLevel::Warning), 1) << traces.Text();
}

TEST_F(PlaylistPane, FolderListingsGoByTheFileNameEnding)
{
    // The names test the ending rule: "B.SRT" matches whatever its letter case, while
    // "notes.srt.txt", ".srt" and "t.script.bak" do not match. The folder's own name ends in
    // ".srt.d", so the folder name plays no part.
    for (const char *name : {"a.srt", "B.SRT", "notes.srt.txt", ".srt", "t.script", "t.script.bak"})
        dir.writeFile((std::string("x.srt.d\\") + name).c_str(), "x");
    // A folder whose name ends in ".srt" is not listed.
    fs::create_directories(dir.path() / "x.srt.d" / "sub.srt");
    const auto sorted = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < pane.m_arrFileList.GetSize(); ++i)
            names.push_back(pane.m_arrFileList[i].GetString());
        // Sorted so the test does not depend on the order the listing returns.
        std::sort(names.begin(), names.end());
        return names;
    };
    const CString folder = dir.programPath() + "x.srt.d";
    pane.ListSrtFiles(folder);
    EXPECT_EQ(sorted(), (std::vector<std::string>{(folder + "\\B.SRT").GetString(),
                                                  (folder + "\\a.srt").GetString()}));
    // The script listing is given a trailing backslash and still yields single-separator paths; it
    // also replaces the srt results rather than adding to them.
    pane.ListScriptFiles(folder + "\\");
    EXPECT_EQ(sorted(), std::vector<std::string>{(folder + "\\t.script").GetString()});
}

TEST_F(PlaylistPane, TheFolderScanBuildsTheTreeAndEndsOnLinksAndDepth)
{
    const fs::path root = dir.path() / "scan";
    dir.writeFile("scan\\A\\v.mp4", "x");
    dir.writeFile("scan\\A\\s.mp3", "x");
    dir.writeFile("scan\\A\\n.txt", "x");
    dir.writeFile("scan\\top.mp3", "x");
    // A link back to the scan's start; the scan must not descend into it.
    fs::create_directory_symlink(root, root / "A" / "back"); // a link to the start
    fs::path deep = root / "deep";
    // Forty nested "d" folders, deeper than the scan goes.
    for (int i = 0; i < 40; ++i)
        deep /= "d";
    fs::create_directories(deep);

    // Builds the tree from the folder, starting at the root level.
    pane.ScanFolderTree(0, dir.programPath() + "scan");
    std::map<std::string, std::vector<std::string>> children; // item text -> child texts
    int deepFolders = 0;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM h) {
        for (; h; h = tree().GetNextSiblingItem(h)) {
            const std::string text = tree().GetItemText(h).GetString();
            deepFolders += text == "d";
            for (HTREEITEM c = tree().GetChildItem(h); c; c = tree().GetNextSiblingItem(c))
                children[text].push_back(tree().GetItemText(c).GetString());
            walk(tree().GetChildItem(h));
        }
    };
    walk(tree().GetRootItem());
    std::vector<std::string> a = children["A"];
    std::sort(a.begin(), a.end());
    // Folder A lists only its media files, without the text file or the link.
    EXPECT_EQ(a, (std::vector<std::string>{"s.mp3", "v.mp4"})); // no link back, no text file
    HTREEITEM top = tree().FindItemByText(tree().GetRootItem(), "top.mp3");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tree().GetParentItem(top), nullptr);
    int image = -1, selected = -1;
    tree().GetItemImage(top, image, selected);
    // Media files take image 1, and top.mp3 sits at the top level with no parent.
    EXPECT_EQ(image, 1);
    // "deep" is the first level; 31 more levels are entered.
    EXPECT_EQ(deepFolders, 31);
}

} // namespace
