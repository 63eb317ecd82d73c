// The application object's file, folder, process and window utilities on temporary folders.

#include <filesystem>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/purewmpdialog.h"
#include "tests/support/fixtures.h"
#include "tests/support/sleeper.h"
#include "tests/support/wait.h"

namespace {

// Every test here works on the one global application object, so its source kind and both file
// lists are emptied before and after each test. Each test also gets a fresh temporary program
// folder.
class AppFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strSourceKind.Empty();
        theApp.m_arrScriptFiles.RemoveAll();
        theApp.m_arrDataFiles.RemoveAll();
    }
    void TearDown() override
    {
        theApp.m_strSourceKind.Empty();
        theApp.m_arrScriptFiles.RemoveAll();
        theApp.m_arrDataFiles.RemoveAll();
    }
    TempProgramDir dir;
};

// For source kind "qor" the expected order is Talk.mp4, Talk-480p.mp4, Talk-light.mp4, then
// Talk.avi, .rmvb, .mkv and .mp3. Other kinds skip the reduced copies, and only files named after
// the script count, so Other.mp4 is never found.
TEST_F(AppFiles, MediaForScriptTriesTheCandidatesInOrder)
{
    struct Case
    {
        const char *name;
        const char *sourceKind;
        std::vector<const char *> files;
        const char *found; // "" when none
    };
    const Case cases[] = {
        {"none", "qor", {"Talk.script"}, ""},
        {"mp4 first", "qor", {"Talk.mp4", "Talk-480p.mp4", "Talk.avi"}, "Talk.mp4"},
        {"480p before light", "qor", {"Talk-light.mp4", "Talk-480p.mp4"}, "Talk-480p.mp4"},
        {"light before avi", "qor", {"Talk.avi", "Talk-light.mp4"}, "Talk-light.mp4"},
        {"reduced copies only for qor", "ted", {"Talk-480p.mp4", "Talk.mkv"}, "Talk.mkv"},
        {"avi, rmvb, mkv, mp3", "", {"Talk.mp3", "Talk.mkv", "Talk.rmvb"}, "Talk.rmvb"},
        {"mp3 last", "", {"Talk.mp3", "Other.mp4"}, "Talk.mp3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so files from earlier cases cannot be found.
        TempProgramDir caseDir;
        for (const char *f : c.files)
            caseDir.writeFile((CString("Playlist\\") + f).GetString(), "x");
        theApp.m_strSourceKind = c.sourceKind;
        const CString caseScript = caseDir.programPath() + "Playlist\\Talk.script";
        // An empty found name means no media: the expected path is then empty and m_bFileFound
        // must be FALSE.
        const CString expected = *c.found ? caseDir.programPath() + "Playlist\\" + c.found : "";
        EXPECT_EQ(theApp.FindMediaForScript(caseScript), expected);
        EXPECT_EQ(theApp.m_bFileFound, *c.found ? TRUE : FALSE);
    }
}

// Only the script's extension is replaced; the ".script" inside the folder name stays.
TEST_F(AppFiles, MediaForScriptKeepsFolderNames)
{
    dir.writeFile("my.script.files\\Talk.mp4", "x");
    EXPECT_EQ(theApp.FindMediaForScript(dir.programPath() + "my.script.files\\Talk.script"),
              dir.programPath() + "my.script.files\\Talk.mp4");
}

// Only names that end in ".script" and have something before the dot count. The expected order
// puts a folder's own files before those of its subfolders, and non-ASCII names are found too.
TEST_F(AppFiles, ScansListFilesByTheirEndingRecursivelyAndAppend)
{
    dir.writeFile("List\\a.script", "");
    dir.writeFile("List\\.script", "");              // nothing before the extension
    dir.writeFile("List\\notes.script.bak", "");     // ".script" inside the name
    dir.writeFile("List\\my.script.dir\\x.txt", ""); // ".script" in a folder name
    dir.writeFile("List\\sub\\b.script", "");
    dir.writeFile("List\\sub\\deep\\c.data", "");
    dir.writeFile("List\\sub\\deep\\第二课.script", "");
    const CString list = dir.programPath() + "List\\";

    theApp.FindScriptFiles(list);
    const std::vector<CString> scripts{list + "a.script", list + "sub\\b.script",
                                       list + "sub\\deep\\第二课.script"};
    EXPECT_EQ(ArrayItems(theApp.m_arrScriptFiles), scripts);
    theApp.FindDataFiles(list);
    EXPECT_EQ(ArrayItems(theApp.m_arrDataFiles), std::vector<CString>{list + "sub\\deep\\c.data"});

    // A second scan appends; a folder that cannot be listed changes nothing.
    theApp.FindScriptFiles(list + "sub\\");
    EXPECT_EQ(theApp.m_arrScriptFiles.GetSize(), 5);
    EXPECT_EQ(theApp.m_arrScriptFiles[3], list + "sub\\b.script");
    theApp.FindScriptFiles(dir.programPath() + "missing\\");
    EXPECT_EQ(theApp.m_arrScriptFiles.GetSize(), 5);
}

TEST_F(AppFiles, FileSizeIsZeroForMissingAndEmptyFiles)
{
    dir.writeFile("Download\\talk.mp4", std::string(12345, 'v'));
    dir.writeFile("Download\\empty.mp4", "");
    EXPECT_EQ(theApp.GetFileSize(dir.programPath() + "Download\\talk.mp4"), 12345);
    // The same file given with other letter case in folder and name still yields its size, so the
    // lookup ignores case.
    EXPECT_EQ(theApp.GetFileSize(dir.programPath() + "download\\TALK.mp4"), 12345);
    EXPECT_EQ(theApp.GetFileSize(dir.programPath() + "Download\\empty.mp4"), 0);
    // A missing file also gives 0, so the result cannot tell it from an empty one.
    EXPECT_EQ(theApp.GetFileSize(dir.programPath() + "Download\\missing.mp4"), 0);
}

TEST_F(AppFiles, BrowseForFolderReturnsTheChoiceOrNothing)
{
    afxtest::ClearRecords();
    // Writing a file inside makes the chosen folder exist.
    dir.writeFile("视频\\keep", "");
    afxtest::QueueFolderAnswer(dir.programPath() + "视频");
    EXPECT_EQ(theApp.BrowseForFolder(nullptr, "请选择文件夹"), dir.programPath() + "视频");
    // A null answer stands for a cancelled dialog and gives an empty result. Both dialogs are
    // still recorded, each with the given title.
    afxtest::QueueFolderAnswer(nullptr);
    EXPECT_EQ(theApp.BrowseForFolder(nullptr, "请选择文件夹"), "");
    ASSERT_EQ(afxtest::FolderDialogs().size(), 2u);
    EXPECT_EQ(afxtest::FolderDialogs()[0].title, "请选择文件夹");
    afxtest::ClearRecords();
}

// Two program folders, each with its own downloader running: each is found and ended by its
// full path only, never by its file name.
TEST_F(AppFiles, DownloaderProcessIsFoundAndKilledByItsFullPathOnly)
{
    TempProgramDir other;
    AfxSetProgramDirectory(dir.path().c_str()); // this test's folder stays the program's
    SleeperProcess mine(dir.path(), "DorvSoftDownloader.exe");
    SleeperProcess theirs(other.path(), "DorvSoftDownloader.exe");
    ASSERT_NE(mine.pid(), 0u);
    ASSERT_NE(theirs.pid(), 0u);
    const CString minePath = FromOsPath(mine.path().string());
    const CString theirPath = FromOsPath(theirs.path().string());
    CString otherCase = minePath;
    // Only the file name's letter case differs from the running program's path; this path is
    // neither reported as running nor killed.
    otherCase.Replace("DorvSoftDownloader.exe", "dorvsoftdownloader.exe");

    EXPECT_EQ(theApp.IsProcessRunning(minePath), 1);
    EXPECT_EQ(theApp.IsProcessRunning(theirPath), 1);
    EXPECT_EQ(theApp.IsProcessRunning("DorvSoftDownloader.exe"), 0) << "a bare name is no path";
    EXPECT_EQ(theApp.IsProcessRunning(otherCase), 0);
    theApp.KillProcessByName(otherCase); // other letter case: kills nothing
    // A bare name kills nothing either: the next check still finds this folder's downloader
    // running.
    theApp.KillProcessByName("DorvSoftDownloader.exe");
    EXPECT_EQ(theApp.IsProcessRunning(minePath), 1);
    theApp.KillProcessByName(minePath);
    // The kill waits a bounded time for the end, which a busy machine can outlast.
    EXPECT_TRUE(WaitFor([&] { return theApp.IsProcessRunning(minePath) == 0; }))
        << "this folder's downloader to end";
    // Checked after the kill by full path, to show that ending one folder's downloader leaves the
    // other's running.
    EXPECT_EQ(theApp.IsProcessRunning(theirPath), 1) << "another folder's downloader was ended";
}

// Destroys and deletes whatever dialog CreateVideoDialog left in theApp and restores a 1280 by 800
// screen, so later tests start from that size whatever a test set.
class VideoDialog : public testing::Test
{
protected:
    void TearDown() override
    {
        if (theApp.m_pPureWmpDlg != nullptr) {
            theApp.m_pPureWmpDlg->DestroyWindow();
            delete theApp.m_pPureWmpDlg;
            theApp.m_pPureWmpDlg = nullptr;
        }
        afxtest::SetScreenSize(1280, 800);
    }
};

TEST_F(VideoDialog, CreatedHiddenAtTheRightEdgeOfTheScreen)
{
    afxtest::SetScreenSize(1600, 900);
    theApp.m_strPlayerWndPlaced.Empty();
    theApp.m_bPlayerWndShown = 1;
    // Starts with no saved placement and the shown flag at 1; creation records the placement as
    // "true" and clears the flag, as checked below.
    theApp.CreateVideoDialog();

    CPureWMPDialog *dlg = theApp.m_pPureWmpDlg;
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(IsWindow(dlg->m_hWnd));
    EXPECT_TRUE(dlg->IsKindOf(RUNTIME_CLASS(CPureWMPDialog)));
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetParent(), nullptr);
    EXPECT_TRUE(dlg->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(theApp.m_strPlayerWndPlaced, "true");
    EXPECT_EQ(theApp.m_bPlayerWndShown, 0);

    CRect rc;
    dlg->GetWindowRect(&rc);
    // A 500 by 400 window against the right edge: left = 1600 - 500 = 1100, top 50, bottom 50 +
    // 400 = 450.
    EXPECT_EQ(rc, CRect(1100, 50, 1600, 450));
    ASSERT_NE(dlg->m_staticVideo.m_hWnd, nullptr);
    EXPECT_EQ(dlg->GetDlgItem(1106), &dlg->m_staticVideo);
    CRect video;
    dlg->m_staticVideo.GetWindowRect(&video);
    dlg->ScreenToClient(&video);
    // The video control, item 1106, fills the whole 500 by 400 client area from its origin.
    EXPECT_EQ(video, CRect(0, 0, 500, 400));
}

TEST_F(VideoDialog, EnterAndEscapeLeaveItOpen)
{
    theApp.CreateVideoDialog();
    CPureWMPDialog *dlg = theApp.m_pPureWmpDlg;
    dlg->ShowWindow(SW_SHOW);
    // OK, Cancel and a close message each arrive while the dialog is shown; none of them destroys
    // or hides it.
    dlg->SendMessage(WM_COMMAND, IDOK);
    dlg->SendMessage(WM_COMMAND, IDCANCEL);
    dlg->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(dlg->m_hWnd));
    EXPECT_TRUE(dlg->IsWindowVisible());
}

} // namespace
