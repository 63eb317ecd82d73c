// The playlist pane's local media folders on real folders in a temporary program folder and a
// real user database: adding, filling, deleting and showing folders, the local exports, the
// network-subtitle request, the play history, and the talk tree's folder and file items played
// with real clicks and the tree's timers.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "resources/messageids.h"
#include "resources/resource.h"
#include "tests/library/mainrecorder.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "tools/sampledata.h"

namespace {

namespace fs = std::filesystem;

struct Status
{
    std::string text;
    int kind;
    int seconds;
    bool operator==(const Status &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Status &s)
{
    return os << "(" << s.text << ", " << s.kind << ", " << s.seconds << ")";
}

class LocalFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        // The user database lives under AppData\UserData inside the temporary folder, and the next
        // line creates that folder so the database can be written there.
        theApp.m_strUserDataDbPath = dir.programPath() + "AppData\\UserData\\UserData.script";
        fs::create_directories(dir.path() / "AppData" / "UserData");
        // The local-folder table and the play-history table are the ones that GetLocalFolderPath,
        // KeyValuePut and KeyValueLoad read and write in these tests.
        theApp.m_strLocalFolderTable = "LocalMediaPlaylistTable";
        theApp.m_strPlayHistoryTable = "LocalMediaPlayHistoryTable";
        // The export folder and both subtitle folders point into the temporary folder. Exports
        // land there and can be listed afterwards.
        theApp.m_strDownloadDir = dir.programPath() + "Playlist";
        theApp.m_strTxtLrcDir = theApp.m_strTxtLrcDir2 = dir.programPath() + "TxtLrcFileFolder";
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_arrNetSubtitleMedia.RemoveAll();
        theApp.m_strNetSubtitleCmd.Empty();
        theApp.m_strCurMediaPath.Empty();
        // The index starts at 7, a value no test list can produce. Any later check of the index
        // therefore shows that the play code wrote it.
        theApp.m_nLocalPlaylistIndex = 7;
        // A status left pending by earlier code is taken and dropped, so the first status() call
        // in a test sees only that test's messages.
        TakePendingStatus();

        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
        // The recorder becomes the app's main window, so commands the pane sends to the main
        // window end up in main.commands. The old pointer is restored in TearDown.
        savedMain = std::exchange(AfxGetApp()->m_pMainWnd, &main);
        // The pane is docked in a CFrameWndEx, so a frame is created first and given as the pane's
        // parent.
        frame = new CFrameWndEx;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700),
                                    nullptr, 0));
        ASSERT_TRUE(pane.Create("Playlist", frame, CRect(0, 0, 400, 600), TRUE, 602,
                                WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(CRect(0, 0, 400, 600));
        frame->ShowWindow(SW_SHOW);
        // Pending messages are handled so the frame can lay out its docked pane before the size is
        // forced again below.
        afxtest::ProcessEvents();
        // Once the frame has laid out its docked pane, wide enough for the deepest item clicked.
        pane.MoveWindow(CRect(0, 0, 400, 600));
        afxtest::ProcessEvents();
    }
    // The frame is destroyed first, which also destroys the pane's window. The main-window pointer
    // is restored before the recorder window goes, so the app never points at a destroyed window.
    void TearDown() override
    {
        frame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = savedMain;
        main.DestroyWindow();
        // The path members are emptied so that no later test reaches into a temporary folder that
        // no longer exists.
        for (CString *member : {&theApp.m_strUserDataDbPath, &theApp.m_strDownloadDir,
                                &theApp.m_strTxtLrcDir, &theApp.m_strTxtLrcDir2})
            member->Empty();
        theApp.m_arrLocalPlaylist.RemoveAll();
        afxtest::ClearRecords();
        // Any status raised during teardown is dropped so it cannot reach the next test.
        TakePendingStatus();
    }

    // Relative paths use backslashes and no leading separator, as the folder picker and the stored
    // table return them.
    CString path(const char *relative) const { return dir.programPath() + relative; }
    // SendMessage runs the command handler before it returns, so its effects can be checked right
    // away. The zero notification code is the one a menu sends.
    void command(UINT nID) { pane.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    // Taking the status clears it, so each call sees only what was raised since the previous call.
    // When nothing was raised the result is ("", 0, 0).
    Status status()
    {
        int kind = 0, seconds = 0;
        const CString text = TakePendingStatus(&kind, &seconds);
        return {text.GetString(), kind, seconds};
    }
    // Events are processed first so that messages posted to the main window reach the recorder.
    // The list is then emptied, so each call returns only new commands.
    std::vector<std::string> takeCommands()
    {
        afxtest::ProcessEvents();
        return std::exchange(main.commands, {});
    }
    CLocalViewTree &tree() { return pane.m_wndTalkTree; }
    // Only direct children are searched, and the first exact text match is returned. The result is
    // nullptr when nothing matches, and with duplicate texts only the first is found.
    HTREEITEM child(HTREEITEM hParent, const char *text)
    {
        for (HTREEITEM h = tree().GetChildItem(hParent); h; h = tree().GetNextSiblingItem(h))
            if (tree().GetItemText(h) == text)
                return h;
        return nullptr;
    }
    // Only top-level items are searched, in tree order. A refused second folder of the same name
    // therefore still finds the first one.
    HTREEITEM top(const char *text)
    {
        for (HTREEITEM h = tree().GetRootItem(); h; h = tree().GetNextSiblingItem(h))
            if (tree().GetItemText(h) == text)
                return h;
        return nullptr;
    }
    // The sorted texts of an item's children, each with its picture: "name:image".
    std::vector<std::string> children(HTREEITEM hParent)
    {
        std::vector<std::string> out;
        for (HTREEITEM h = tree().GetChildItem(hParent); h; h = tree().GetNextSiblingItem(h)) {
            int image = -1, selected = -1;
            tree().GetItemImage(h, image, selected);
            // Both images must be equal, so one number stands for both. In these tests folders
            // show 0, video 3 and audio 4.
            EXPECT_EQ(image, selected);
            out.push_back(std::string(tree().GetItemText(h)) + ":" + std::to_string(image));
        }
        // Sorting makes the comparison independent of insertion order. Byte order puts uppercase
        // before lowercase, so "Empty:0" and "Live:0" come before "a.mp3:4".
        std::sort(out.begin(), out.end());
        return out;
    }
    int imageOf(HTREEITEM h)
    {
        int image = -1, selected = -1;
        tree().GetItemImage(h, image, selected);
        return image;
    }
    // The user picks the folder in the picker of the add command.
    HTREEITEM addFolder(const char *relative)
    {
        // The answer must be queued before the command, because the picker is shown inside the
        // handler.
        afxtest::QueueFolderAnswer(path(relative));
        command(ID_PLAYLIST_ADD_FOLDER);
        // The expected item text is the last path segment. For "Other\\Music", ReverseFind gives 5
        // and Mid(6) gives "Music". For "Music", ReverseFind gives -1 and Mid(0) keeps the whole
        // name.
        const CString name = CString(relative).Mid(CString(relative).ReverseFind('\\') + 1);
        return top(name);
    }
    // With TRUE, GetItemRect returns only the label's rectangle. The point 3 pixels in from its
    // left edge, at half its height, lands on the text and not on the indent or button. The item
    // must be visible, which is why tests expand parents first.
    POINT pointOn(HTREEITEM h)
    {
        CRect rc;
        EXPECT_TRUE(tree().GetItemRect(h, &rc, TRUE));
        return POINT{rc.left + 3, (rc.top + rc.bottom) / 2};
    }
    // Passing MK_CONTROL with both button messages adds the item to the tree's multi-selection
    // instead of replacing it.
    void click(HTREEITEM h, UINT keys = 0)
    {
        const POINT at = pointOn(h);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDOWN, at, keys);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at, keys);
    }
    // The messages follow the order Windows sends for a real double-click: a full click, then the
    // double-click message and a second button-up.
    void doubleClick(HTREEITEM h)
    {
        click(h);
        const POINT at = pointOn(h);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDBLCLK, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at);
    }
    // A row is keyed by the shown file name and holds its full path plus four empty values. An
    // ASSERT failure here ends only this helper.
    void addHistory(const char *name, const CString &strPath)
    {
        ASSERT_TRUE(
            theApp.KeyValuePut(theApp.m_strPlayHistoryTable, name, strPath, "", "", "", ""));
    }
    // Copies the app's play list so it can be compared as plain strings.
    std::vector<std::string> playlist() const
    {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < theApp.m_arrLocalPlaylist.GetSize(); ++i)
            out.push_back(theApp.m_arrLocalPlaylist[i].GetString());
        return out;
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the pane and the
    // recorder.
    TempProgramDir dir;
    CMainRecorder main;
    CWnd *savedMain = nullptr;
    CFrameWndEx *frame = nullptr; // deleted with its window
    // The pane object belongs to the fixture, but its window is a child of the heap frame and is
    // destroyed together with it in TearDown.
    CPlayListPane pane;
};

TEST_F(LocalFolders, AddingAFolderStoresItAndShowsItsMediaTree)
{
    // Two media files with differently cased extensions, a text file, a folder whose name has a
    // dot, and an empty folder cover each filtering case.
    dir.writeFile("Music\\a.mp3", "x");
    dir.writeFile("Music\\b.MP4", "x");
    dir.writeFile("Music\\notes.txt", "x");
    dir.writeFile("Music\\Live.2019\\c.flac", "x");
    fs::create_directories(dir.path() / "Music" / "Empty");

    const HTREEITEM music = addFolder("Music");
    ASSERT_NE(music, nullptr);
    // Exactly one picker must have been shown, with the pane as its owner.
    ASSERT_EQ(afxtest::FolderDialogs().size(), 1u);
    EXPECT_EQ(afxtest::FolderDialogs()[0].title, "请选择播放文件所在的文件夹");
    EXPECT_EQ(afxtest::FolderDialogs()[0].owner, pane.GetSafeHwnd());
    // The folder is stored in the table under its last name segment, mapped to its full path.
    EXPECT_EQ(theApp.GetLocalFolderPath("Music"), path("Music"));
    EXPECT_EQ(tree().GetParentItem(music), nullptr);
    // The new folder is a top-level item with image 1 and starts expanded, while its sub-folders
    // carry image 0.
    EXPECT_EQ(imageOf(music), 1);
    EXPECT_TRUE(tree().GetItemState(music, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Folders always, also empty, without their extension; only video and audio files.
    EXPECT_EQ(children(music),
              (std::vector<std::string>{"Empty:0", "Live:0", "a.mp3:4", "b.MP4:3"}));
    // The dotted folder shown as "Live" still holds its file, and the flac file counts as audio
    // (image 4).
    EXPECT_EQ(children(child(music, "Live")), std::vector<std::string>{"c.flac:4"});
    // A successful add raises no status at all.
    EXPECT_EQ(status(), (Status{"", 0, 0}));

    // A second folder of the same name elsewhere is refused; so is the root of the disk.
    fs::create_directories(dir.path() / "Other" / "Music");
    addFolder("Other\\Music");
    EXPECT_EQ(status(), (Status{"有同名文件夹存在，不能重复添加文件夹！", 1, 5}));
    // The refused add leaves the stored path of the first "Music" unchanged.
    EXPECT_EQ(theApp.GetLocalFolderPath("Music"), path("Music"));
    // A bare backslash answer is the root of the current drive. It is refused before anything is
    // stored.
    afxtest::QueueFolderAnswer("\\");
    command(ID_PLAYLIST_ADD_FOLDER);
    EXPECT_EQ(status(), (Status{"由于文件数过大，不能将磁盘作为播放目录！", 1, 5}));
    // A name the table cannot store, and a cancelled picker.
    fs::create_directories(dir.path() / "a*b");
    addFolder("a*b");
    EXPECT_EQ(status(), (Status{"添加播放目录失败！", 1, 5}));
    // A null answer stands for a cancelled picker, which must pass silently.
    afxtest::QueueFolderAnswer(nullptr);
    command(ID_PLAYLIST_ADD_FOLDER);
    EXPECT_EQ(status(), (Status{"", 0, 0}));
    // Six items means Music plus its five shown descendants (Empty, Live, c.flac, a.mp3 and
    // b.MP4), so none of the refused adds inserted anything.
    EXPECT_EQ(tree().GetCount(), 6u);
}

TEST_F(LocalFolders, DeepFoldersHangBelowTheNinthAndTenthLevelsAndLinksEndTheFill)
{
    // L1\L2\...\L12, a file in L3 and in L12, a link from L2 back to the top.
    fs::path deep = dir.path() / "Deep";
    std::string relative = "Deep";
    // The name grows one level per loop: "Deep\\L1", then "Deep\\L1\\L2", and so on. Files are
    // written only at depths 3 and 12.
    for (int i = 1; i <= 12; ++i) {
        relative += "\\L" + std::to_string(i);
        if (i == 3 || i == 12)
            dir.writeFile((relative + "\\f" + std::to_string(i) + ".mp4").c_str(), "x");
    }
    fs::create_directories(dir.path() / "Deep" / "L1" / "L2" / "L3");
    // The link inside L2 points back at Deep, so an unchecked fill would descend without end.
    fs::create_directory_symlink(dir.path() / "Deep", dir.path() / "Deep" / "L1" / "L2" / "up");

    // The root item is inserted by hand, and the pane's fill starts at depth 0 below it.
    const HTREEITEM root = tree().InsertItem("Deep");
    pane.FillFolderNode(0, path("Deep"), root);
    // level[i] holds the item for Li, and level[0] is the root. Each of L1 to L9 must sit directly
    // below the previous level.
    std::vector<HTREEITEM> level{root};
    for (int i = 1; i <= 9; ++i) {
        level.push_back(child(level.back(), ("L" + std::to_string(i)).c_str()));
        ASSERT_NE(level.back(), nullptr) << i;
    }
    // Levels 10 to 12 are all children of level 9; the file of L12 goes below the folder most
    // recently put on the tenth level.
    EXPECT_EQ(children(level[9]), (std::vector<std::string>{"L10:0", "L11:0", "L12:0"}));
    EXPECT_EQ(children(child(level[9], "L12")), std::vector<std::string>{"f12.mp4:3"});
    // L3 shows both its sub-folder and its own video file.
    EXPECT_EQ(children(level[3]), (std::vector<std::string>{"L4:0", "f3.mp4:3"}));
    // The link back up is not entered again.
    EXPECT_EQ(children(level[2]), std::vector<std::string>{"L3:0"});

    // The tree's own fill keeps the folders' whole names.
    dir.writeFile("Dots\\v1.0\\x.mkv", "x");
    const HTREEITEM dots = tree().InsertItem("Dots");
    tree().BuildFolderTree(0, path("Dots"), dots);
    // The name "v1.0" stays whole here, while the pane's fill showed "Live.2019" as "Live".
    EXPECT_EQ(children(dots), std::vector<std::string>{"v1.0:0"});
    EXPECT_EQ(children(child(dots, "v1.0")), std::vector<std::string>{"x.mkv:3"});
}

TEST_F(LocalFolders, TreePathsAndTopLevelItems)
{
    const HTREEITEM music = tree().InsertItem("Music");
    const HTREEITEM live = tree().InsertItem("Live", music);
    const HTREEITEM song = tree().InsertItem("song.mp3", live);
    // A top-level item with empty text, so the path stops before reaching it.
    const HTREEITEM blank = tree().InsertItem("");
    const HTREEITEM under = tree().InsertItem("x.mp3", tree().InsertItem("sub", blank));
    struct Case
    {
        HTREEITEM item;
        const char *path;
        HTREEITEM top;
    };
    // A null item must give an empty path and no top-level item. Paths join texts with backslashes
    // from the top down, so song gives "Music\\Live\\song.mp3".
    const Case cases[] = {
        {song, "Music\\Live\\song.mp3", music},
        {music, "Music", music},
        {under, "sub\\x.mp3", blank}, // an ancestor without text ends the path
        {nullptr, "", nullptr},
    };
    for (const Case &c : cases) {
        // Each failure is labelled with the expected path of its case.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pane.GetItemTreePath(c.item), c.path);
        EXPECT_EQ(pane.GetTopLevelItem(c.item), c.top);
    }
}

TEST_F(LocalFolders, OnlyStoredFoldersOffTheSystemListCanBeDeleted)
{
    dir.writeFile("Music\\Live\\a.mp3", "x");
    const HTREEITEM music = addFolder("Music");
    // These three top-level items count as system items by their text alone; none of them is
    // stored in the folder table.
    const HTREEITEM list = tree().InsertItem("当前播放列表");
    const HTREEITEM history = tree().InsertItem("播放历史");
    const HTREEITEM talks = tree().InsertItem("Playlist");

    // With no selection, the delete command only reports a message.
    tree().SelectItem(nullptr);
    command(ID_PLAYLIST_DELETE_FOLDER);
    EXPECT_EQ(status(), (Status{"请选择要删除的目录！", 1, 5}));
    tree().SelectItem(child(music, "Live"));
    command(ID_PLAYLIST_DELETE_FOLDER);
    EXPECT_EQ(status(), (Status{"由于不是根目录，不能删除！", 1, 5}));
    // Each system item is refused with a six-second message and no confirmation box, which is
    // checked just after the loop.
    for (HTREEITEM h : {list, history, talks}) {
        tree().SelectItem(h);
        command(ID_PLAYLIST_DELETE_FOLDER);
        EXPECT_EQ(status(), (Status{"系统文件夹不能被删除。", 1, 6}));
    }
    EXPECT_TRUE(afxtest::MessageBoxes().empty());

    // The user cancels, then confirms.
    tree().SelectItem(music);
    // The cancelled box must leave both the tree item and the stored row in place.
    afxtest::QueueMessageBoxAnswer(IDCANCEL);
    command(ID_PLAYLIST_DELETE_FOLDER);
    EXPECT_EQ(top("Music"), music);
    EXPECT_EQ(theApp.GetLocalFolderPath("Music"), path("Music"));
    // No answer is queued for this second box, and the checks below require it to count as
    // confirmed.
    command(ID_PLAYLIST_DELETE_FOLDER);
    ASSERT_EQ(afxtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(afxtest::MessageBoxes()[1].text, "您确定要删除目录吗？");
    EXPECT_EQ(afxtest::MessageBoxes()[1].caption, AfxGetAppName());
    // Only the low four bits hold the button set, so icon and other flags are masked off.
    EXPECT_EQ(afxtest::MessageBoxes()[1].type & 0xF, UINT(MB_OKCANCEL));
    EXPECT_EQ(top("Music"), nullptr);
    EXPECT_EQ(theApp.GetLocalFolderPath("Music"), "");
    EXPECT_EQ(status(), (Status{"成功删除目录", 3, 3}));
    // Only the tree item and the stored row are removed.
    EXPECT_TRUE(fs::exists(dir.path() / "Music" / "Live" / "a.mp3")) << "the disk is untouched";
}

TEST_F(LocalFolders, ShowingAnItemSelectsItsFileInTheFileManager)
{
    dir.writeFile("Music\\Live\\a.mp3", "x");
    dir.writeFile("Other\\h.mp4", "x");
    const HTREEITEM music = addFolder("Music");
    const HTREEITEM live = child(music, "Live");
    const HTREEITEM list = tree().InsertItem("当前播放列表");
    const HTREEITEM listed = tree().InsertItem("q.mp3", list);
    const HTREEITEM history = tree().InsertItem("播放历史");
    const HTREEITEM played = tree().InsertItem("h.mp4", history);
    const HTREEITEM unknown = tree().InsertItem("gone.mp4", history);
    // The history row maps the shown name to a real file outside any local folder.
    addHistory("h.mp4", path("Other\\h.mp4"));
    // Records are cleared for each call, so only this command's shell launches are seen. The
    // result is the parameters of the single launch, or empty when nothing was launched.
    const auto show = [&](HTREEITEM h) {
        afxtest::ClearRecords();
        tree().SelectItem(h);
        command(ID_PLAYLIST_OPEN_FOLDER);
        const auto &opens = afxtest::ShellOpens();
        if (opens.empty())
            return std::string();
        EXPECT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].file, "Explorer.exe");
        EXPECT_EQ(opens[0].verb, "open");
        EXPECT_EQ(opens[0].nShowCmd, SW_SHOWNORMAL);
        return std::string(opens[0].parameters);
    };

    // A file under a local folder is found by joining its top-level folder's stored path with the
    // item path below it.
    EXPECT_EQ(show(child(live, "a.mp3")), "/select," + std::string(path("Music\\Live\\a.mp3")));
    EXPECT_EQ(show(music), "/select," + std::string(path("Music")));
    EXPECT_EQ(show(played), "/select," + std::string(path("Other\\h.mp4")));
    // The play list's entry holding the name after its first character.
    EXPECT_EQ(show(listed), "");
    EXPECT_EQ(status(), (Status{"当前播放列表中没有文件！", 1, 5}));
    // "q.mp3" holds the name at position 0 and is skipped. "\\x\\q.mp3" holds it at position 3 and
    // is the one selected.
    theApp.m_arrLocalPlaylist.Add("q.mp3");
    theApp.m_arrLocalPlaylist.Add("\\x\\q.mp3");
    EXPECT_EQ(show(listed), "/select,\\x\\q.mp3");

    struct Refusal
    {
        HTREEITEM item;
        Status message;
    };
    // The file is removed from disk so its still-present item hits the existence check.
    fs::remove(dir.path() / "Music" / "Live" / "a.mp3");
    const Refusal refusals[] = {
        {nullptr, {"请选择播放列表节点", 1, 5}},
        {list, {"[当前播放列表]是虚拟目录，不能被访问！", 1, 5}},
        {history, {"[播放历史]是虚拟目录，不能被访问！", 1, 5}},
        {child(live, "a.mp3"), {"目标文件不存在！", 1, 5}},
        {unknown, {"目标文件不存在！", 1, 5}},
    };
    // The list is reduced to the entry that holds the name only at its start, so the play-list
    // item no longer resolves, as checked after the loop.
    theApp.m_arrLocalPlaylist.RemoveAll();
    theApp.m_arrLocalPlaylist.Add("q.mp3");
    for (const Refusal &r : refusals) {
        // Each failure is labelled with the expected message text.
        SCOPED_TRACE(r.message.text);
        EXPECT_EQ(show(r.item), "");
        EXPECT_EQ(status(), r.message);
    }
    EXPECT_EQ(show(listed), "");
    EXPECT_EQ(status(), (Status{"目标文件不存在！", 1, 5}));
}

TEST_F(LocalFolders, LocalExportsWriteTheDatabasesOfHighlightedFilesAndFolders)
{
    // Two sentences with start and end times in milliseconds, written the same way into each
    // database.
    const std::vector<sampledata::Sentence> sentences = {{0, 1500, "Hello there.", "你好。"},
                                                         {1500, 3000, "Good bye.", "再见。"}};
    // Databases sit beside a.mp4, c.mp3 and d.mp4 by their stems, while b.mp3 and e.mp4 have none.
    for (const char *name : {"Music/a.script", "Music/Live/c.script", "Music/Live/d.script"}) {
        fs::create_directories((dir.path() / name).parent_path());
        sampledata::WriteTalkScript(dir.path() / name, sentences, {});
    }
    for (const char *name : {"Music\\a.mp4", "Music\\b.mp3", "Music\\Live\\c.mp3",
                             "Music\\Live\\d.mp4", "Music\\Live\\e.mp4"})
        dir.writeFile(name, "x");
    const HTREEITEM music = addFolder("Music");
    const HTREEITEM live = child(music, "Live");
    // The export folder is only created by an export, so a missing folder gives an empty list.
    const auto exported = [&] {
        std::vector<std::string> names;
        if (fs::exists(dir.path() / "TxtLrcFileFolder"))
            for (const auto &entry : fs::directory_iterator(dir.path() / "TxtLrcFileFolder"))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // The folder item brings its files' databases; a file without one adds nothing.
    tree().SelectItem(nullptr);
    click(child(music, "a.mp4"), MK_CONTROL);
    click(child(music, "b.mp3"), MK_CONTROL);
    // The folder item contributes c and d through its files, and e adds nothing.
    click(live, MK_CONTROL);
    command(ID_PLAYLIST_EXPORT_LOCAL_LRC);
    // Each output file is named by its database's stem with the lrc extension.
    EXPECT_EQ(exported(), (std::vector<std::string>{"a.lrc", "c.lrc", "d.lrc"}));
    std::vector<std::string> collected;
    for (INT_PTR i = 0; i < pane.m_arrExportScripts.GetSize(); ++i)
        collected.push_back(pane.m_arrExportScripts[i].GetString());
    // Three databases were collected, and the first one is a's, the first file clicked.
    EXPECT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[0], std::string(path("Music\\a.script")));
    // The collected check compares full paths, so the bare stem does not match.
    EXPECT_TRUE(pane.IsScriptCollected(path("Music\\Live\\c.script")));
    EXPECT_FALSE(pane.IsScriptCollected(path("Music\\Live\\c")));
    // After a successful export the export folder is opened once through the shell.
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].file, path("TxtLrcFileFolder"));
    EXPECT_EQ(status(), (Status{"", 0, 0}));

    // The text export reuses the same selection and adds a txt file next to each lrc file.
    command(ID_PLAYLIST_EXPORT_LOCAL_TEXT);
    EXPECT_EQ(exported(),
              (std::vector<std::string>{"a.lrc", "a.txt", "c.lrc", "c.txt", "d.lrc", "d.txt"}));
    std::string text;
    {
        std::ifstream in(dir.path() / "TxtLrcFileFolder" / "a.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The text output numbers the sentences, starting with the first English line as "1.".
    EXPECT_NE(text.find("1.Hello there."), std::string::npos) << text;

    // Nothing to export: each variant says so and opens nothing.
    afxtest::ClearRecords();
    tree().ClearAllSelected();
    // Only b.mp3, which has no database, is selected.
    click(child(music, "b.mp3"), MK_CONTROL);
    command(ID_PLAYLIST_EXPORT_LOCAL_LRC);
    EXPECT_EQ(status(), (Status{"没有发现任何Script字幕文件，不能导出Lrc文件！", 1, 5}));
    command(ID_PLAYLIST_EXPORT_LOCAL_TEXT);
    EXPECT_EQ(status(), (Status{"没有发现任何Script字幕文件，不能导出对白文本！", 1, 5}));
    EXPECT_TRUE(afxtest::ShellOpens().empty());
}

TEST_F(LocalFolders, NetworkSubtitlesAreAskedForHighlightedVideosWithoutDatabase)
{
    // a.mp4 has a database, b.mkv has none, c.mp3 is audio, and d.mp4 sits in a sub-folder.
    for (const char *name :
         {"Music\\a.mp4", "Music\\a.script", "Music\\b.mkv", "Music\\c.mp3", "Music\\Live\\d.mp4"})
        dir.writeFile(name, "x");
    const HTREEITEM music = addFolder("Music");
    const HTREEITEM live = child(music, "Live");
    // The talk item's bracketed text does not name a local file.
    const HTREEITEM talk = tree().InsertItem("[1][T][t][T.mp4][01:00]\n");
    tree().SelectItem(nullptr);
    for (HTREEITEM h :
         {child(music, "a.mp4"), child(music, "b.mkv"), child(music, "c.mp3"), live, talk})
        click(h, MK_CONTROL);
    // The stale entry shows that the command replaces the list instead of appending to it.
    theApp.m_arrNetSubtitleMedia.Add("old");
    command(ID_PLAYLIST_NET_SUBTITLES);
    // Only b.mkv qualifies: a has a database, c is audio, and neither the selected folder nor the
    // talk item adds a file.
    ASSERT_EQ(theApp.m_arrNetSubtitleMedia.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrNetSubtitleMedia[0], path("Music\\b.mkv"));
    EXPECT_EQ(theApp.m_strNetSubtitleCmd, "DorvEnglishGetNetSubtitles:");

    // Folders alone: an empty list, the mailbox set all the same.
    theApp.m_strNetSubtitleCmd.Empty();
    tree().ClearAllSelected();
    click(live, MK_CONTROL);
    command(ID_PLAYLIST_NET_SUBTITLES);
    EXPECT_EQ(theApp.m_arrNetSubtitleMedia.GetSize(), 0);
    EXPECT_EQ(theApp.m_strNetSubtitleCmd, "DorvEnglishGetNetSubtitles:");
}

TEST_F(LocalFolders, DeletingHistoryItemsCountsThemAndAsksForAReload)
{
    addHistory("a.mp4", path("a.mp4"));
    addHistory("b.mp4", path("b.mp4"));
    addHistory("c.mp4", path("c.mp4"));
    const HTREEITEM history = tree().InsertItem("播放历史");
    // The padded text still deletes the a.mp4 row, so the name is matched without the spaces.
    const HTREEITEM a = tree().InsertItem(" a.mp4 ", history);
    const HTREEITEM c = tree().InsertItem("c.mp4", history);
    tree().Expand(history, TVE_EXPAND);
    tree().SelectItem(nullptr);
    click(a, MK_CONTROL);
    click(c, MK_CONTROL);
    command(ID_PLAYLIST_DELETE_HISTORY);
    EXPECT_EQ(status(), (Status{"成功删除了2个选中项目!", 3, 5}));
    // The successful delete posts a refresh request to the main window.
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"LocalMediaPlaylistRefresh:"});
    theApp.KeyValueLoad(theApp.m_strPlayHistoryTable, "");
    // One row is left, loaded as six values (the key and the five values each put stored),
    // starting with its name.
    ASSERT_EQ(theApp.m_arrPlayHistory.GetSize(), 6);
    EXPECT_EQ(theApp.m_arrPlayHistory[0], "b.mp4");

    // Without a user database nothing is deleted.
    theApp.m_strUserDataDbPath = path("missing\\UserData.script");
    command(ID_PLAYLIST_DELETE_HISTORY);
    EXPECT_EQ(status(), (Status{"成功删除了0个选中项目!", 3, 5}));
    // The zero-item delete posted a refresh too, so this command's refresh is the second one.
    command(ID_PLAYLIST_REFRESH_FOLDERS);
    EXPECT_EQ(takeCommands(), (std::vector<std::string>{"LocalMediaPlaylistRefresh:",
                                                        "LocalMediaPlaylistRefresh:"}));
}

TEST_F(LocalFolders, AClickOnAFolderItemReadsItsFolderAgain)
{
    dir.writeFile("Music\\Live\\a.mp3", "x");
    const HTREEITEM music = addFolder("Music");
    HTREEITEM live = child(music, "Live");
    // These files appear after the folder was added, so they are not shown until the folder is
    // read again.
    dir.writeFile("Music\\Live\\b.mp4", "x");
    dir.writeFile("Music\\Live\\Set.1\\c.mp3", "x");
    click(live);
    // A single click acts only when its timer fires, and FireTimer must find that timer pending.
    ASSERT_TRUE(afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_CLICK));
    // One level, folders with their whole names; the item opens.
    EXPECT_EQ(children(live), (std::vector<std::string>{"Set.1:0", "a.mp3:4", "b.mp4:3"}));
    // Set.1 is shown but not filled, because the click reads one level only.
    EXPECT_EQ(children(child(live, "Set.1")), std::vector<std::string>{});
    EXPECT_TRUE(tree().GetItemState(live, TVIS_EXPANDED) & TVIS_EXPANDED);
    // The reopened folder shows the open-folder image 1.
    EXPECT_EQ(imageOf(live), 1);

    // A folder that is gone keeps its items; the click only closes it.
    fs::remove_all(dir.path() / "Music" / "Live");
    // The second click on the open item closes it, and its three items stay because the folder can
    // no longer be read.
    click(live);
    ASSERT_TRUE(afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_CLICK));
    EXPECT_EQ(children(live).size(), 3u);
    EXPECT_FALSE(tree().GetItemState(live, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(LocalFolders, ADoubleClickOnAFileItemPlaysItThroughTheMainWindow)
{
    dir.writeFile("Music\\Live\\ba.mp3", "x");
    dir.writeFile("Music\\Live\\a.mp3", "x");
    dir.writeFile("Music\\Live\\n.txt", "x");
    dir.writeFile("Music\\Live\\Sub\\z.mp4", "x");
    dir.writeFile("Other\\h.mp4", "x");
    const HTREEITEM list = tree().InsertItem("当前播放列表");
    const HTREEITEM history = tree().InsertItem("播放历史");
    const HTREEITEM played = tree().InsertItem("h.mp4", history);
    const HTREEITEM unknown = tree().InsertItem("gone.mp4", history);
    addHistory("h.mp4", path("Other\\h.mp4"));
    tree().Expand(history, TVE_EXPAND);
    const HTREEITEM music = addFolder("Music");
    const HTREEITEM live = child(music, "Live");
    tree().Expand(live, TVE_EXPAND);
    // The double-click timer must be pending. The click timer is fired as well, without a check,
    // so no pending single-click acts later. Then the posted commands are collected.
    const auto play = [&](HTREEITEM h) {
        doubleClick(h);
        EXPECT_TRUE(afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_DBLCLK));
        afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_CLICK);
        return takeCommands();
    };
    const std::vector<std::string> playCommand{"DorvSoftPlayerPlayLocalFile:"};

    // A file of a local folder: its folder's media become the play list, under the play list's
    // item, and the file itself is chosen, not the one whose name holds it.
    EXPECT_EQ(play(child(live, "a.mp3")), playCommand);
    // Only the folder's media go into the list: n.txt and Sub\\z.mp4 are left out.
    std::vector<std::string> entries = playlist();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{std::string(path("Music\\Live\\a.mp3")),
                                                 std::string(path("Music\\Live\\ba.mp3"))}));
    // The play-list item is refilled with the list's files, and its image becomes 1.
    EXPECT_EQ(children(list), (std::vector<std::string>{"a.mp3:4", "ba.mp3:4"}));
    EXPECT_EQ(imageOf(list), 1);
    EXPECT_EQ(theApp.m_strCurMediaPath, path("Music\\Live\\a.mp3"));
    // The index points at the entry of the file just played.
    EXPECT_EQ(theApp.m_arrLocalPlaylist[theApp.m_nLocalPlaylistIndex], theApp.m_strCurMediaPath);

    // An entry of the play list.
    const HTREEITEM ba = child(list, "ba.mp3");
    // Playing from the play-list item selects that entry and moves the index with it.
    EXPECT_EQ(play(ba), playCommand);
    EXPECT_EQ(theApp.m_strCurMediaPath, path("Music\\Live\\ba.mp3"));
    EXPECT_EQ(theApp.m_arrLocalPlaylist[theApp.m_nLocalPlaylistIndex], theApp.m_strCurMediaPath);

    // A file of the play history is the play list alone.
    EXPECT_EQ(play(played), playCommand);
    EXPECT_EQ(playlist(), std::vector<std::string>{std::string(path("Other\\h.mp4"))});
    // After a history file is played, the index reads -1.
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, -1);
    EXPECT_EQ(theApp.m_strCurMediaPath, path("Other\\h.mp4"));

    // Nothing found to play: no request, the current file stays.
    EXPECT_EQ(play(unknown), std::vector<std::string>{});
    // When nothing can be played, the current file stays unchanged.
    EXPECT_EQ(theApp.m_strCurMediaPath, path("Other\\h.mp4"));
    // Folder items and top-level items are not played.
    EXPECT_EQ(play(child(live, "Sub")), std::vector<std::string>{});
    // Neither a sub-folder item nor a top-level folder produces a play request.
    EXPECT_EQ(play(music), std::vector<std::string>{});
}

// "Show" and "Show.bak" are both shown as "Show"; each item still names its own folder, so a
// double-click plays the file of that folder and "show in folder" selects it there.
TEST_F(LocalFolders, FoldersThatShowTheSameTitleEachPlayTheirOwnFile)
{
    dir.writeFile("Lib\\Show\\ep1.mp4", "x");
    dir.writeFile("Lib\\Show.bak\\ep1.mp4", "x");
    // The play-list item is present so that playing refills it, unlike the test that follows.
    tree().InsertItem("当前播放列表");
    const HTREEITEM lib = addFolder("Lib");
    // Both folders show the same text, so only ItemName tells them apart.
    ASSERT_EQ(children(lib), (std::vector<std::string>{"Show:0", "Show:0"}));
    std::vector<std::string> names;
    for (HTREEITEM show = tree().GetChildItem(lib); show; show = tree().GetNextSiblingItem(show))
        names.push_back(tree().ItemName(show).GetString());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"Show", "Show.bak"}));
    // Each pass plays and then shows the ep1 file of one of the two folders.
    for (HTREEITEM show = tree().GetChildItem(lib); show; show = tree().GetNextSiblingItem(show)) {
        const HTREEITEM ep1 = child(show, "ep1.mp4");
        ASSERT_NE(ep1, nullptr);
        const CString strFolder = path("Lib\\") + tree().ItemName(show);
        SCOPED_TRACE(strFolder.GetString());
        // Both levels are expanded so ep1 has a visible rectangle to click.
        tree().Expand(lib, TVE_EXPAND);
        tree().Expand(show, TVE_EXPAND);
        const POINT at = pointOn(ep1);
        click(ep1);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONDBLCLK, at);
        afxtest::SimulateMouse(tree().m_hWnd, WM_LBUTTONUP, at);
        ASSERT_TRUE(afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_DBLCLK));
        afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_CLICK);
        EXPECT_EQ(takeCommands(), std::vector<std::string>{"DorvSoftPlayerPlayLocalFile:"});
        // The played path and the single-entry list are built from the item's own folder name, not
        // from its shown text.
        EXPECT_EQ(theApp.m_strCurMediaPath, strFolder + "\\ep1.mp4");
        EXPECT_EQ(playlist(), std::vector<std::string>{std::string(strFolder + "\\ep1.mp4")});

        afxtest::ClearRecords();
        tree().SelectItem(ep1);
        command(ID_PLAYLIST_OPEN_FOLDER);
        ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
        EXPECT_EQ(afxtest::ShellOpens()[0].parameters, "/select," + strFolder + "\\ep1.mp4");
        // The database path is the file's own folder and stem with the script extension.
        EXPECT_EQ(pane.GetItemScriptPath(ep1), strFolder + "\\ep1.script");
    }
}

TEST_F(LocalFolders, WithoutThePlayListItemTheTreeKeepsItsItems)
{
    dir.writeFile("Music\\a.mp3", "x");
    dir.writeFile("Music\\b.mp3", "x");
    const HTREEITEM music = addFolder("Music");
    // No play-list item exists in this tree, so the double-click cannot refill one.
    doubleClick(child(music, "b.mp3"));
    ASSERT_TRUE(afxtest::FireTimer(tree().m_hWnd, CLocalViewTree::TIMER_DBLCLK));
    // The folder's items are left as they were.
    EXPECT_EQ(children(music), (std::vector<std::string>{"a.mp3:4", "b.mp3:4"}));
    // The play list still receives both files of the folder.
    EXPECT_EQ(playlist().size(), 2u);
    EXPECT_EQ(theApp.m_strCurMediaPath, path("Music\\b.mp3"));
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"DorvSoftPlayerPlayLocalFile:"});
}

// This test runs without the fixture, so it creates its own temporary folder, its own host window
// and a bare tree.
TEST(LocalViewTree, FolderHelpers)
{
    TempProgramDir dir;
    dir.writeFile("F\\a.mp4", "x");
    dir.writeFile("F\\b.txt", "x");
    dir.writeFile("F\\noext", "x");
    dir.writeFile("F\\S\\c.mp3", "x");
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "h", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CLocalViewTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 201));
    const CString folder = dir.programPath() + "F";

    // IsFolder accepts an existing folder with or without a trailing separator, and returns 0 for
    // a file, a missing path or an empty string.
    EXPECT_EQ(tree.IsFolder(folder), 1);
    EXPECT_EQ(tree.IsFolder(folder + "\\"), 1);
    EXPECT_EQ(tree.IsFolder(folder + "\\a.mp4"), 0);
    EXPECT_EQ(tree.IsFolder(folder + "\\missing"), 0);
    EXPECT_EQ(tree.IsFolder(""), 0);

    // The play list gets the folder's media files (a name without extension counts as video),
    // not those of its sub-folders.
    theApp.m_arrLocalPlaylist.RemoveAll();
    const HTREEITEM root = tree.InsertItem("当前播放列表");
    // The folder is given with a trailing separator; b.txt and the S sub-folder's file are left
    // out.
    tree.FillFromFolder(root, folder + "\\");
    std::vector<std::string> names;
    for (HTREEITEM h = tree.GetChildItem(root); h; h = tree.GetNextSiblingItem(h))
        names.push_back(tree.GetItemText(h).GetString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.mp4", "noext"}));
    // The play list gets the same two files as the tree.
    ASSERT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 2);

    // Only the children are removed, so the root remains as the single item.
    tree.DeleteChildren(root);
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    EXPECT_EQ(tree.GetCount(), 1u);
    // The test needs only this call with a null parent to return.
    tree.DeleteChildren(nullptr);
    // The global list is cleared here because no fixture teardown runs for this test.
    theApp.m_arrLocalPlaylist.RemoveAll();
    host.DestroyWindow();
}

} // namespace
