// The main frame's start-up set-up: data paths, defaults, the hidden windows and first timers.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "resources/resource.h"
#include "tests/support/fixtures.h"

namespace {

// Tests what theApp.InitInstance sets up through CMainFrame: each data path as the program
// directory plus a fixed tail, reset string and number defaults, the first frame timers, the
// hidden update window and address bar, and the start-up listing of script files. FramePaths
// installs the program in a folder whose name holds Chinese characters and a blank, clears
// recorded hook calls and sets the screen width start-up would have read. start() runs
// InitInstance and returns the main window as a frame. TearDown undoes the failing module-name
// hook and destroys the main window, so each test builds a fresh frame.
class FramePaths : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        // An empty command line keeps start-up from acting on arguments left by an earlier test.
        AfxSetCommandLine({});
        // Installed in a folder with Chinese characters and a blank in its name.
        app = dir.programPath() + "英语 学习\\";
        std::filesystem::create_directories(ToOsPath(app));
        AfxSetProgramDirectory(app);
        theApp.m_nScreenCx = 1280; // read from the screen earlier in the frame's creation
    }
    void TearDown() override
    {
        // Reset first, so a test that failed the module name cannot leave later tests without a
        // program folder.
        afxtest::FailModuleFileName(false);
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }
    CMainFrame *start()
    {
        // EXPECT rather than ASSERT lets a failed InitInstance still hand back whatever main
        // window exists; callers then assert it is non-null.
        EXPECT_TRUE(theApp.InitInstance());
        // dynamic_cast yields nullptr when the main window is not a CMainFrame, which the callers'
        // checks catch.
        return dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    }

    TempProgramDir dir;
    CString app;
};

TEST_F(FramePaths, EveryPathIsTheProgramDirectoryFollowedByItsFixedPart)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    struct Case
    {
        const char *member;
        // A reference, so the table reads each member's current value after start() has run.
        const CString &value;
        const char *relative;
    };
    // Trailing backslashes differ by member: the playlist dir ends in one, the download and txt
    // lrc dirs do not, and an empty part expects the program directory itself.
    const Case cases[] = {
        {"frame app dir", frame->m_strAppDir, ""},
        {"app dir", theApp.m_strAppDir, ""},
        {"frame playlist dir", frame->m_strPlaylistDir, "Playlist\\"},
        {"playlist dir", theApp.m_strPlaylistDir, "Playlist\\"},
        {"base dict", theApp.m_strBaseDictPath, "AppData\\BasicDict\\theBaseDict.script"},
        {"word html", theApp.m_strWordHtmlPath, "AppData\\BasicDict\\theDectWord.html"},
        {"talk info html", theApp.m_strTalkInfoHtmlPath, "AppData\\BasicDict\\theQorInfo.html"},
        {"word root html", theApp.m_strWordRootHtmlPath,
         "AppData\\BasicDict\\theWordRootHTMLPath.html"},
        {"help html", theApp.m_strHelpHtmlPath, "AppData\\Help\\Help.html"},
        {"exercise db", theApp.m_strExerciseDbPath, "AppData\\BasicDict\\ClissifiedWord.script"},
        {"word root db", theApp.m_strWordRootDbPath, "AppData\\BasicDict\\WordRoot.script"},
        {"talk db", theApp.m_strTalkDbPath, "AppData\\BasicDict\\QORINFO.script"},
        {"vocabulary db", theApp.m_strVocabDbPath, "AppData\\UserData\\UnKownWord.script"},
        {"unit db", theApp.m_strUnitDbPath, "AppData\\UserData\\UNIT.script"},
        {"word page", theApp.m_strWordPagePath, "AppData\\BasicDict\\theDectWord.html"},
        {"UI data", theApp.m_strUiDataPath, "AppData\\UserData\\UI.data"},
        {"record wav", theApp.m_strRecordWavPath, "AppData\\TEMP\\record.wav"},
        {"replay wav", theApp.m_strReplayWavPath, "AppData\\TEMP\\replay.wav"},
        {"tmp record wav", theApp.m_strTmpRecordWavPath, "AppData\\TEMP\\tmprecord.wav"},
        {"complete wav", theApp.m_strCompleteWavPath, "AppData\\CommonData\\complete.wav"},
        {"downloader exe", theApp.m_strDownloaderExePath, "Downloader\\DorvSoftDownloader.exe"},
        {"new downloader exe", frame->m_strNewDownloaderExePath,
         "Downloader\\DorvSoftDownloaderNew.exe"},
        {"txt lrc dir", theApp.m_strTxtLrcDir, "TxtLrcFileFolder"},
        {"txt lrc dir 2", theApp.m_strTxtLrcDir2, "TxtLrcFileFolder"},
        {"product id", theApp.m_strPrdIdPath, "AppData\\CommonData\\PrdID.data"},
        {"ass both base", theApp.m_strAssBothBase, "AppData\\Temp\\Script\\Both.ass"},
        {"ass eng base", theApp.m_strAssEngBase, "AppData\\Temp\\Script\\Eng.ass"},
        {"ass chn base", theApp.m_strAssChnBase, "AppData\\Temp\\Script\\Chn.ass"},
        {"ass both", theApp.m_strAssBothPath, "AppData\\Temp\\Script\\Both.ass"},
        {"ass eng", theApp.m_strAssEngPath, "AppData\\Temp\\Script\\Eng.ass"},
        {"ass chn", theApp.m_strAssChnPath, "AppData\\Temp\\Script\\Chn.ass"},
        {"blank ass", theApp.m_strBlankAssPath, "AppData\\CommonData\\Blank.ass"},
        {"blank script", theApp.m_strBlankScriptPath, "AppData\\CommonData\\Blank.script"},
        {"file info dir", theApp.m_strFileInfoDir, "AppData\\Temp\\FileInfo\\"},
        {"subtitles dir", theApp.m_strSubtitlesDir, "SubTitles\\"},
        {"user data db", theApp.m_strUserDataDbPath, "AppData\\UserData\\UserData.script"},
        {"download dir", theApp.m_strDownloadDir, "Playlist"},
        {"sha1 tmp", theApp.m_strSha1TmpPath, "AppData\\Temp\\sha1hash.data"},
        {"sha1 tmp 2", theApp.m_strSha1TmpPath2, "AppData\\Temp\\sha1hash2.data"},
        {"subtitle store", theApp.m_strSubtitleStorePath, "SubTitles\\DorvEngSub.data"},
        {"tmp jpg", theApp.m_strTmpJpgPath, "AppData\\Temp\\tmpjpg.jpg"},
        {"tmp script", theApp.m_strTmpScriptPath, "AppData\\Temp\\tmpscript.script"},
        {"player to downloader", theApp.m_strPlayer2DlCmdPath,
         "AppData\\CommandExchange\\Player2Downloader\\command.data"},
        {"player to downloader copy", theApp.m_strPlayer2DlCopyPath,
         "AppData\\CommandExchange\\Player2Downloader\\commandcopy.data"},
        {"downloader to player", theApp.m_strDl2PlayerCmdPath,
         "AppData\\CommandExchange\\Downloader2Player\\command.data"},
        {"downloader to player copy", theApp.m_strDl2PlayerCopyPath,
         "AppData\\CommandExchange\\Downloader2Player\\commandcopy.data"},
        {"downloader data dir", theApp.m_strDownloaderDataDir,
         "AppData\\DataExchange\\DownloaderData\\"},
        {"update data", theApp.m_strUpdateDataPath, "AppData\\CommonData\\update.data"},
        {"first start marker", frame->m_strFirstStartMarkerPath,
         "AppData\\Temp\\firstupstartup.data"},
    };
    // Each value must be the program directory followed by its part, character for character,
    // including the Chinese folder name and its blank.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(c.value, app + c.relative);
    }
}

TEST_F(FramePaths, StringAndNumericDefaults)
{
    // Left-overs that the set-up must reset.
    theApp.m_strPlayerState = "OnPlay";
    theApp.m_strCurMediaPath = "\\x.mp4";
    theApp.m_nLineCount = 12;
    theApp.m_nCurSentence = 4;
    // Dirtying the last table entry shows the whole sentence table is cleared, not only its first
    // records.
    theApp.m_SentenceTable[MAX_SENTENCE_COUNT - 1].endtime = 9;
    theApp.m_SentenceTable[0].linecnt = 3;
    theApp.m_arrLocalPlaylist.Add("\\a.mp4");
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);

    struct Text
    {
        const char *member;
        const CString &value;
        const char *expected;
    };
    const Text texts[] = {
        {"pan table", theApp.m_strPanAddressTable, "PanAdressTable"},
        {"local folder table", theApp.m_strLocalFolderTable, "LocalMediaPlaylistTable"},
        {"play history table", theApp.m_strPlayHistoryTable, "LocalMediaPlayHistoryTable"},
        {"dict source", theApp.m_strDictSource, "OnWordHome"},
        {"player state", theApp.m_strPlayerState, ""},
        {"media length", theApp.m_strMediaLengthText, "00:00"},
        {"cur media", theApp.m_strCurMediaPath, ""},
        {"toolbar shown", frame->m_strToolbarShown, "true"},
        {"active view", theApp.m_strActiveViewClass, "CQuillmereReaderView"},
        {"skip blank", theApp.m_strSkipBlank, "true"},
        {"sort key", theApp.m_strPlaylistSortKey, "id"}, // "asc" until the first listing
        {"pure wmp subtitle", theApp.m_strPureWmpSubtitle, "Both"},
        {"media filter", theApp.m_strMediaFilter, "Both"},
        {"source kind", theApp.m_strSourceKind, "qor"},
        {"product id", theApp.m_strProductId, "*********"},
        {"speech enabled", theApp.m_strSpeechEnabled, "true"},
        {"display mode", theApp.m_strDisplayMode, "script"},
        {"show chn", theApp.m_strShowChn, ""},
        {"playlist lang", theApp.m_strPlaylistLang, "eng"},
        {"subtitle order", theApp.m_strSubtitleOrder, "engchn"},
        {"subtitle colour", theApp.m_strSubtitleColor, "White"},
        {"subtitle size", theApp.m_strSubtitleFontSize, "16"},
        {"play while downloading", theApp.m_strPlayWhileDownloading, "true"},
        {"click pause mode", theApp.m_strClickPauseMode, "Pause"},
        {"clip text", frame->m_strClipText, ""},
        {"web lookup url", frame->m_strWebLookupUrl, ""},
    };
    for (const Text &t : texts) {
        SCOPED_TRACE(t.member);
        EXPECT_EQ(t.value, t.expected);
    }
    // The pan home address only has to be set; its text is not fixed here.
    EXPECT_FALSE(theApp.m_strPanHomeUrl.IsEmpty());

    // long long lets ints, bools, colours and array sizes share one table without sign or width
    // warnings.
    struct Number
    {
        const char *member;
        long long value;
        long long expected;
    };
    const Number numbers[] = {
        {"volume", theApp.m_nVolume, 75},
        {"visible lines", theApp.m_nVisibleLines, 15},
        {"line count", theApp.m_nLineCount, 0},
        {"read mode", theApp.m_nReadMode, 1},
        {"listen level", theApp.m_nListenLevel, 1},
        {"skip blank gap", theApp.m_nSkipBlankGap, 3000},
        {"auto change interval", theApp.m_nAutoChangeWordInterval, 6000},
        {"downloader restart", theApp.m_bDownloaderRestartAllowed, 1},
        {"subtitle state", theApp.m_nSubtitleState, 25},
        {"audio track", theApp.m_nAudioTrack, 1},
        {"controls shown", theApp.m_bControlsShown, 1},
        {"ribbon category", theApp.m_nRibbonCategory, 1},
        {"play order", theApp.m_nPlayOrder, 1},
        {"margin unit", theApp.m_nMarginUnit, 100},
        {"colour version", theApp.m_nColorVersion, 0},
        // The reading view took its look when it was first updated, at start.
        {"view colour version", theApp.m_nViewColorVersion, 0},
        {"word view colour version", theApp.m_nWordViewColorVersion, 1},
        {"exercise colour version", theApp.m_nExerciseColorVersion, 1},
        {"speech colour version", theApp.m_nSpeechColorVersion, 1},
        {"current sentence", theApp.m_nCurSentence, -1},
        {"media length", theApp.m_nMediaLength, 1},
        {"red", theApp.m_crRed, 0x0000FF},
        {"white", theApp.m_crWhite, 0xFFFFFF},
        {"green", theApp.m_crGreen, 0x007700},
        {"orange", theApp.m_crOrange, 0x1299FF},
        {"local playlist", theApp.m_arrLocalPlaylist.GetSize(), 0},
        {"downloader queue", frame->m_arrDownloaderQueue.GetSize(), 0},
    };
    for (const Number &n : numbers) {
        SCOPED_TRACE(n.member);
        EXPECT_EQ(n.value, n.expected);
    }
    EXPECT_EQ(theApp.m_dPauseFactor, 0.0);
    // Every record, including the first and last that were dirtied before start, must have all
    // seven fields zero.
    EXPECT_TRUE(std::all_of(std::begin(theApp.m_SentenceTable), std::end(theApp.m_SentenceTable),
                            [](const SentenceRecord &r) {
                                return r.linecnt == 0 && r.starttime == 0 && r.endtime == 0
                                       && r.fgnstartpos == 0 && r.fgntxtlen == 0
                                       && r.chnstartpos == 0 && r.chntxtlen == 0;
                            }));
    // No settings file yet: the text gets the look the first save writes.
    EXPECT_EQ(theApp.m_strFontName, "Arial");
    EXPECT_EQ(theApp.m_nFontSize, 16);
}

TEST_F(FramePaths, TimersAndTheHiddenUpdateWindowAndAddressBar)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    // Timers 5000, 2400 and 2500 must all run on the frame, each with a 1000 ms period.
    auto running = afxtest::RunningTimers(frame->m_hWnd);
    for (UINT_PTR id : {5000u, 2400u, 2500u}) {
        SCOPED_TRACE(id);
        EXPECT_NE(std::find(running.begin(), running.end(), id), running.end());
        EXPECT_EQ(afxtest::TimerPeriod(frame->m_hWnd, id), 1000u);
    }

    // The update window exists from start but stays hidden and has no parent window.
    ASSERT_TRUE(IsWindow(frame->m_dlgUpdate.m_hWnd));
    EXPECT_FALSE(frame->m_dlgUpdate.IsWindowVisible());
    EXPECT_NE(frame->m_dlgUpdate.GetDlgItem(IDC_EXPLORER1), nullptr); // the help form's template
    EXPECT_EQ(frame->m_dlgUpdate.GetParent(), nullptr);

    CInputNetAdressDlg &bar = frame->m_dlgNetAddress;
    ASSERT_TRUE(IsWindow(bar.m_hWnd));
    EXPECT_FALSE(bar.IsWindowVisible());
    // The address bar is a hidden topmost window.
    EXPECT_NE(bar.GetExStyle() & WS_EX_TOPMOST, 0u);
    struct Place
    {
        CWnd &control;
        UINT id;
        CRect rect;
        UINT icon;
    };
    // Three controls on one 25-pixel row: the edit is 640 wide, then the go and hide buttons, 25
    // each, at 640 and 665, ending at 690.
    const Place places[] = {
        {bar.m_editAddress, IDC_EDIT_NETADRESS, CRect(0, 0, 640, 25), 0},
        {bar.m_btnGo, IDC_BUTTON_NETGO, CRect(640, 0, 665, 25), IDI_ICON_NETGO},
        {bar.m_btnHide, IDC_BUTTON_NETHIDE, CRect(665, 0, 690, 25), IDI_ICON_NETHIDE},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.id);
        // GetDlgItem must return the member object itself, so each control id is tied to the
        // member that handles it.
        EXPECT_EQ(bar.GetDlgItem(int(p.id)), &p.control);
        CRect rc;
        p.control.GetWindowRect(&rc);
        // Window rectangles are in screen coordinates; converting them makes them comparable to
        // the bar's client layout.
        bar.ScreenToClient(&rc);
        EXPECT_EQ(rc, p.rect);
        // The edit has no icon, marked by 0, so only the buttons' icons are checked.
        if (p.icon != 0) {
            EXPECT_EQ(AfxIconResourceId(static_cast<CButton &>(p.control).GetIcon()), p.icon);
        }
    }
}

TEST_F(FramePaths, UnreadableProgramNameLeavesAnErrorAndPathsWithoutTheirFolder)
{
    // With the program's own file name unreadable, start-up still builds the frame, but every path
    // loses its folder.
    afxtest::FailModuleFileName(true);
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    // The first listing then finds no catalogue either: its message is the one left pending.
    EXPECT_EQ(theApp.m_strStatusText, "打开播放列表数据库失败！");
    theApp.m_strStatusText.Empty();
    // GetAppDirectory returns an empty string and posts its error as kind 1 for 5 seconds, so the
    // paths become bare relative parts.
    EXPECT_EQ(CMainFrame::GetAppDirectory(), "");
    EXPECT_EQ(theApp.m_strStatusText, "  获取当前目录失败！");
    EXPECT_EQ(theApp.m_nStatusKind, 1);
    EXPECT_EQ(theApp.m_nStatusSeconds, 5);
    EXPECT_EQ(frame->m_strAppDir, "");
    EXPECT_EQ(theApp.m_strUiDataPath, "AppData\\UserData\\UI.data");
    EXPECT_EQ(theApp.m_strPlaylistDir, "Playlist\\");
}

TEST_F(FramePaths, DeepInstallFolderIsNotCutShort)
{
    // Eight levels of 80 characters plus a backslash add 648 characters, far beyond MAX_PATH's
    // 260, to check that no fixed-size buffer cuts the directory.
    CString deep = dir.programPath();
    for (int i = 0; i < 8; ++i)
        deep += CString('d', 80) + "\\";
    AfxSetProgramDirectory(deep);
    ASSERT_GT(deep.GetLength(), 600);
    EXPECT_EQ(CMainFrame::GetAppDirectory(), deep);
}

// A Playlist folder holding a link to itself and one to its parent: the start-up listing of
// talk files enters each real folder once and ends.
TEST_F(FramePaths, StartUpListingEntersEachFolderOnceThroughLinkLoops)
{
    namespace fs = std::filesystem;
    const fs::path appDir = ToOsPath(app);
    const fs::path playlist = appDir / "Playlist";
    fs::create_directories(playlist / "sub");
    for (const fs::path &file :
         {playlist / "a.script", playlist / "sub" / "b.script", appDir / "top.script"})
        std::ofstream(file) << "";
    // self points back at Playlist, up at the program folder, and sub/back at Playlist, so
    // following links naively would loop forever.
    fs::create_directory_symlink(".", playlist / "self");
    fs::create_directory_symlink("..", playlist / "up");
    fs::create_directory_symlink("..", playlist / "sub" / "back");

    ASSERT_NE(start(), nullptr);
    std::set<fs::path> files;
    for (INT_PTR i = 0; i < theApp.m_arrScriptFiles.GetSize(); ++i) {
        const CString &listed = theApp.m_arrScriptFiles[i];
        // "Playlist\\" is 9 characters. Every listed file, even top.script reached through the up
        // link, must be named under the Playlist folder.
        EXPECT_EQ(listed.Left(app.GetLength() + 9), app + "Playlist\\") << listed.GetString();
        // canonical resolves links, so two names for one real file collide, and insert returning
        // false marks that file as listed twice.
        EXPECT_TRUE(files.insert(fs::canonical(ToOsPath(listed))).second)
            << "listed twice: " << listed.GetString();
    }
    const std::set<fs::path> expected{fs::canonical(playlist / "a.script"),
                                      fs::canonical(playlist / "sub" / "b.script"),
                                      fs::canonical(appDir / "top.script")};
    // Each of the three real script files must be listed exactly once.
    for (const fs::path &file : expected)
        EXPECT_EQ(files.count(file), 1u) << file;
    // Each is listed under its own folder, not through a link back to it.
    for (const char *direct : {"Playlist\\a.script", "Playlist\\sub\\b.script"}) {
        bool found = false;
        for (INT_PTR i = 0; i < theApp.m_arrScriptFiles.GetSize(); ++i)
            found = found || theApp.m_arrScriptFiles[i] == app + direct;
        EXPECT_TRUE(found) << direct;
    }
}

} // namespace
