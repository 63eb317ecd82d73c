// The frame's ribbon and status-bar commands on the started program with the small catalogue:
// the playlist reloads and their marks, the toggles, the subtitle offset steps, the status-bar
// elements and the commands that no element sends.

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "library/updateformview.h"
#include "platform/net/hosts.h"
#include "platform/testing/hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/web/navigation.h"
#include "playback/quillmerereaderview.h"
#include "resources/messageids.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

// Fixture on the started program with the small catalogue. The pending status is drained after
// start, so TakePendingStatus later returns only what a test's own command produced.
class RibbonCommands : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        WriteSmallProgramFolder();
        // ASSERT_NO_FATAL_FAILURE ends SetUp when StartProgram's own assertions failed, so no test
        // runs on a half-started frame.
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        TakePendingStatus();
    }

    CMFCRibbonBar &Ribbon() { return frame->m_wndRibbonBar; }
    // FALSE lifts MFC's visible-only restriction, so elements of inactive categories are found
    // too.
    CMFCRibbonBaseElement *Element(UINT nID) { return Ribbon().FindByID(nID, FALSE); }
    // Clicks an element of the named category as the user would.
    void Click(const char *pszCategory, UINT nID)
    {
        // The matching category is activated so its elements are laid out and can be clicked. When
        // no name matches, the active category stays as it was.
        for (int i = 0; i < Ribbon().GetCategoryCount(); ++i)
            if (Ribbon().GetCategory(i)->GetName() == pszCategory)
                Ribbon().SetActiveCategory(Ribbon().GetCategory(i));
        ASSERT_TRUE(afxtest::ClickElement(Element(nID))) << nID;
    }
    void Command(UINT nID) { frame->SendMessage(WM_COMMAND, nID); }
    // The state the frame's update handler gives a command, with or without an element.
    CCmdUI State(UINT nID)
    {
        CCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(frame, TRUE);
        return state;
    }
    CString PaneTitle()
    {
        CString strTitle;
        frame->m_wndPlaylistPane.GetWindowText(strTitle);
        return strTitle;
    }
};

TEST_F(RibbonCommands, PlaylistCommandsReloadKeepingTheOtherChoiceAndMarkTheirChoice)
{
    // The word pane is shown first so that the reload's new layout can be seen to hide it.
    frame->m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    Click("播放列表", ID_PALYLIST_OTHER);
    EXPECT_EQ(theApp.m_strPlaylistCategory, "99");
    EXPECT_EQ(theApp.m_strPlaylistSortKey, "id");
    // The pane title reports the item count: 0 under the other category here, 1 under all below.
    EXPECT_EQ(PaneTitle(), "共有0项");
    EXPECT_FALSE(frame->m_wndWordPane.IsVisible()); // the panes were laid out again
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());

    Click("播放列表", ID_PLAYLIST_SORTDURATION);
    EXPECT_EQ(theApp.m_strPlaylistSortKey, "duration");
    EXPECT_EQ(theApp.m_strPlaylistCategory, "99");
    Command(ID_PLAYLIST_SORTWORDFRQ);
    EXPECT_EQ(theApp.m_strPlaylistSortKey, "wordfrq");
    Command(ID_PLAYLIST_SORTSPEAKER);
    EXPECT_EQ(theApp.m_strPlaylistSortKey, "speaker");
    Click("播放列表", ID_PLAYLIST_ALL);
    EXPECT_EQ(theApp.m_strPlaylistCategory, "");
    EXPECT_EQ(theApp.m_strPlaylistSortKey, "speaker");
    EXPECT_EQ(PaneTitle(), "共有1项");

    afxtest::RunIdle();
    EXPECT_TRUE(Element(ID_PLAYLIST_ALL)->IsChecked());
    EXPECT_FALSE(Element(ID_PALYLIST_OTHER)->IsChecked());
    // The speaker sort mark is read through its update handler rather than from an element.
    EXPECT_EQ(State(ID_PLAYLIST_SORTSPEAKER).m_nCheck, 1);
    EXPECT_FALSE(Element(ID_PLAYLIST_SORTID)->IsChecked());

    // Other reloads append to the local play list; "已下载" starts it anew.
    theApp.m_arrLocalPlaylist.RemoveAll();
    // A stale entry shows which reloads append, since it stays at index 0, and which start the
    // list anew, since it disappears.
    theApp.m_arrLocalPlaylist.Add("stale.mp4");
    Click("播放列表", ID_PLAYLIST_SCRIPT);
    EXPECT_EQ(theApp.m_strMediaFilter, "Script");
    EXPECT_EQ(theApp.m_arrLocalPlaylist[0], "stale.mp4");
    Command(ID_PLAYLIST_VEDIO);
    EXPECT_EQ(theApp.m_strMediaFilter, "Vedio");
    Click("播放列表", ID_PLAYLISTTH);
    EXPECT_EQ(theApp.m_strMediaFilter, "Both");
    for (INT_PTR i = 0; i < theApp.m_arrLocalPlaylist.GetSize(); ++i)
        EXPECT_NE(theApp.m_arrLocalPlaylist[i], "stale.mp4");
    afxtest::RunIdle();
    EXPECT_TRUE(Element(ID_PLAYLISTTH)->IsChecked());
    EXPECT_FALSE(Element(ID_PLAYLIST_SCRIPT)->IsChecked());

    Click("播放列表", ID_PLAYLISTCHN);
    EXPECT_EQ(theApp.m_strPlaylistLang, "chn");
    afxtest::RunIdle();
    EXPECT_TRUE(Element(ID_PLAYLISTCHN)->IsChecked());
    EXPECT_FALSE(Element(ID_PLAYLISTENG)->IsChecked());
}

TEST_F(RibbonCommands, SearchOpensTheBoxBesideThePointerAndWatchesIt)
{
    Click("播放列表", ID_PLAYLIST_SEARCH);
    CPoint point;
    GetCursorPos(&point);
    CRect rect;
    frame->m_dlgSearch.GetWindowRect(&rect);
    EXPECT_TRUE(frame->m_dlgSearch.IsWindowVisible());
    // The box sits 30 px right of the pointer and 20 px above it, 200 px wide and 30 px high.
    // Timer 700 checks it every second.
    EXPECT_EQ(rect, CRect(point.x + 30, point.y - 20, point.x + 230, point.y + 10));
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 700), 1000u);
}

TEST_F(RibbonCommands, TogglesFlipBetweenTrueAndEmptyAndShowIt)
{
    struct Case
    {
        UINT nID;
        CString *pFlag;
    };
    for (const Case &c :
         {Case{ID_JUMP, &theApp.m_strSkipBlank}, Case{ID_SHOWQORINFO, &theApp.m_strShowTalkInfo},
          Case{ID_FAMOUS_FILTER, &theApp.m_strFamousOnly}}) {
        SCOPED_TRACE(c.nID);
        theApp.m_strNetMedia.Empty();
        // No net media and a real subtitle database keep ID_JUMP enabled in each pass, so its
        // toggle is not refused.
        theApp.m_bHasScript = 1;
        *c.pFlag = "x"; // one byte counts as off
        // The first command turns "x" into "true" with check 1; the second turns it into empty
        // with check 0.
        Command(c.nID);
        EXPECT_EQ(*c.pFlag, "true");
        EXPECT_EQ(State(c.nID).m_nCheck, 1);
        Command(c.nID);
        EXPECT_EQ(*c.pFlag, "");
        EXPECT_EQ(State(c.nID).m_nCheck, 0);
    }
    // Skipping blanks needs a real subtitle database and a file that is not downloading.
    theApp.m_bHasScript = 0;
    EXPECT_FALSE(State(ID_JUMP).m_bEnabled);
    theApp.m_bHasScript = 1;
    theApp.m_strNetMedia = "net.mp4";
    EXPECT_FALSE(State(ID_JUMP).m_bEnabled);
    theApp.m_strNetMedia.Empty();
    EXPECT_TRUE(State(ID_JUMP).m_bEnabled);
}

TEST_F(RibbonCommands, OffsetStepsShowTheOffsetAndRewriteTheFilesOnceAfterTheLastStep)
{
    // With the player stopped, the offset steps and the offset reset are both disabled; playing
    // enables them.
    theApp.m_strPlayerState = "OnStop";
    afxtest::RunIdle();
    EXPECT_TRUE(Element(ID_FAST5)->IsDisabled());
    EXPECT_FALSE(State(ID_SUBTITLE_OFFSET_RESET).m_bEnabled);
    theApp.m_strPlayerState = "OnPlay";
    afxtest::RunIdle();
    ASSERT_FALSE(Element(ID_FAST5)->IsDisabled());

    theApp.m_nSubtitleOffset = 0;
    Click("主页", ID_FAST5);
    Click("主页", ID_FAST5);
    Click("主页", ID_SLOW5);
    // Two fast steps and one slow step leave the offset at -200. The text shows its size without
    // the sign, 200.
    EXPECT_EQ(theApp.m_nSubtitleOffset, -200);
    EXPECT_EQ(theApp.m_strSubtitleOffsetText, "200");
    auto *pEdit = DYNAMIC_DOWNCAST(CMFCRibbonEdit, Element(ID_SCRIPT_DIFF_NEW));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetEditText(), "200");
    // After the steps, timer 6000 runs with a one-second period.
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 6000), 1000u);

    Command(ID_SUBTITLE_OFFSET_RESET);
    EXPECT_EQ(theApp.m_nSubtitleOffset, 0);
    EXPECT_EQ(pEdit->GetEditText(), "200"); // nothing else changes
}

TEST_F(RibbonCommands, StatusBarElementsFollowTheirRules)
{
    struct Case
    {
        const char *state, *view;
        LONGLONG length;
        bool enabled;
    };
    // The progress slider is enabled only while playing in the reading view with a length above
    // 10000: 10001 enables it, 10000 does not.
    for (const Case &c : {Case{"OnPlay", "CQuillmereReaderView", 10001, true},
                          Case{"OnPlay", "CQuillmereReaderView", 10000, false},
                          Case{"OnPause", "CQuillmereReaderView", 20000, false},
                          Case{"OnPlay", "CSpeechFormView", 20000, false}}) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.view << " " << c.length);
        theApp.m_strPlayerState = c.state;
        theApp.m_strActiveViewClass = c.view;
        theApp.m_nMediaLength = c.length;
        EXPECT_EQ(State(ID_PROGRESS_SLIDER).m_bEnabled != FALSE, c.enabled);
    }
    EXPECT_TRUE(State(ID_SENTENCE_PANE).m_bEnabled);
    EXPECT_TRUE(State(ID_DOWNLOAD_PANE).m_bEnabled);

    // The volume slider sets the volume; the pane beside it applies the kept one.
    ASSERT_TRUE(afxtest::MoveSlider(frame->m_pVolumeSlider, 40));
    EXPECT_EQ(theApp.m_nVolume, 40);
    theApp.m_nVolume = 65;
    Command(ID_VOLUME_PANE);
    EXPECT_EQ(frame->m_pVolumeSlider->GetPos(), 65);
}

TEST_F(RibbonCommands, CommandsWithoutAnElement)
{
    // Go to line: the ribbon has no line box, so the command does nothing; given one, a number
    // out of range is refused with the count, one in range keeps the sentence's start.
    theApp.m_nLineCount = 3;
    Command(ID_GOTO_LINE);
    EXPECT_FALSE(Running(2000));
    // An edit with the command's id, added to the first panel, gives the command a box to read.
    auto *pLine = new CMFCRibbonEdit(ID_GOTO_LINE, 60, "行");
    Ribbon().GetCategory(0)->GetPanel(0)->Add(pLine);
    // With three lines, "0" and "4" fall outside [1,3]. Each is refused with a status message
    // naming the range, and timer 2000 is not set.
    for (const char *pszLine : {"0", "4"}) {
        pLine->SetEditText(pszLine);
        Command(ID_GOTO_LINE);
        int nKind = 0;
        EXPECT_EQ(TakePendingStatus(&nKind), "行数范围[1,3]");
        EXPECT_FALSE(Running(2000));
    }
    theApp.m_SentenceTable[1].starttime = 4500;
    pLine->SetEditText("2");
    Command(ID_GOTO_LINE);
    EXPECT_EQ(frame->m_nGotoLineTime, 4500);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 2000), 1000u);

    // The bilingual toggle stays disabled; hiding all panes hides all three.
    EXPECT_FALSE(State(ID_BILINGUAL_VIEW).m_bEnabled);
    frame->m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    Command(ID_HIDE_ALL_PANES);
    EXPECT_FALSE(frame->m_wndWordPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_FALSE(State(ID_REPLAY_FROM_CURRENT).m_bEnabled);
}

TEST_F(RibbonCommands, TheWordFrequencyRebuildRunsOnlyAfterTheUserConfirms)
{
    const std::string catalogue = folder.file("AppData/BasicDict/QORINFO.script").string();
    // Opens the catalogue, optionally runs one statement, and returns "media=score" rows in id
    // order, so the table can be compared before and after.
    const auto scores = [&](const char *sql) {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(catalogue.c_str(), &db), SQLITE_OK);
        if (sql) {
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        std::vector<std::string> out; // "media=score"
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "select vedioname, wordfrq from tablename order by id;", -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.push_back(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))
                          + "=" + reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    };
    // Every score is set to 12345 first, so any rebuilt score differs from its old value.
    const std::vector<std::string> before = scores("update tablename set wordfrq = 12345;");
    EXPECT_TRUE(State(ID_REBUILD_WORDFRQ).m_bEnabled);

    // The queued answer makes the next message box return IDCANCEL without waiting for a person.
    afxtest::QueueMessageBoxAnswer(IDCANCEL);
    Command(ID_REBUILD_WORDFRQ);
    ASSERT_FALSE(afxtest::MessageBoxes().empty());
    const afxtest::MessageBoxRecord &box = afxtest::MessageBoxes().back();
    EXPECT_EQ(box.text, "大约要耗时4个小时，\n您确定要重新生成吗？");
    EXPECT_EQ(box.caption, AfxGetAppName());
    // The low four bits of the type are the button group, here OK and Cancel.
    EXPECT_EQ(box.type & 0xF, UINT(MB_OKCANCEL));
    EXPECT_EQ(scores(nullptr), before);

    // Confirmed: the one talk whose subtitle database lies in the playlist folder is scored.
    afxtest::QueueMessageBoxAnswer(IDOK);
    Command(ID_REBUILD_WORDFRQ);
    const std::vector<std::string> after = scores(nullptr);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    // Only talk1.mp4 may change; a second changed row would mean a talk without a database in the
    // playlist folder was scored.
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_EQ(after[i].rfind("talk1.mp4=", 0), 0u) << after[i];
        }
    EXPECT_EQ(changed, 1);
}

TEST_F(RibbonCommands, FrameOperations)
{
    // Folding the ribbon from the status bar gives the reading view three lines; unfolding
    // takes them back.
    CMFCRibbonStatusBar &bar = frame->m_wndStatusBar;
    const int nLines = theApp.m_nVisibleLines;
    RECT rect;
    // The element's screen rect is taken before folding, so its loss afterwards shows that the
    // ribbon is hidden.
    ASSERT_TRUE(afxtest::ElementScreenRect(Ribbon().FindByID(ID_JUMP), &rect));
    ASSERT_TRUE(afxtest::ClickElement(bar.FindElement(ID_TOGGLE_TOOLBAR)));
    EXPECT_EQ(frame->m_strToolbarShown, "false");
    EXPECT_EQ(theApp.m_nVisibleLines, nLines + 3);
    EXPECT_FALSE(afxtest::ElementScreenRect(Ribbon().FindByID(ID_JUMP), &rect));
    ASSERT_TRUE(afxtest::ClickElement(bar.FindElement(ID_TOGGLE_TOOLBAR)));
    EXPECT_EQ(frame->m_strToolbarShown, "true");
    EXPECT_EQ(theApp.m_nVisibleLines, nLines);
    EXPECT_TRUE(afxtest::ElementScreenRect(Ribbon().FindByID(ID_JUMP), &rect));

    // The talk folder and the home page open in the shell.
    ASSERT_TRUE(afxtest::ClickElement(bar.FindElement(ID_OPEN_MEDIA_FOLDER)));
    ASSERT_FALSE(afxtest::ShellOpens().empty());
    EXPECT_EQ(afxtest::ShellOpens().back().verb, "open");
    // The talk folder is the application folder's Playlist subfolder, ending in a backslash.
    EXPECT_EQ(afxtest::ShellOpens().back().file, theApp.m_strAppDir + "Playlist\\");
    EXPECT_EQ(afxtest::ShellOpens().back().nShowCmd, SW_SHOWNORMAL);
    Command(ID_OPEN_HOMEPAGE);
    EXPECT_EQ(afxtest::ShellOpens().back().file,
              "http://" + AfxGetServerHost(HOST_DOMAIN_SERVER) + "/");
    EXPECT_EQ(afxtest::ShellOpens().back().nShowCmd, SW_SHOWMAXIMIZED);

    // The player window hides and shows the cursor with its controls.
    theApp.m_bControlsShown = 0;
    frame->SendMessage(WM_PLAYER_CURSOR);
    // ShowCursor returns the new display counter. After one hide the counter is -1, and this call
    // raises it back to 0.
    EXPECT_EQ(ShowCursor(TRUE), 0); // it was hidden once
    theApp.m_bControlsShown = 1;
    frame->SendMessage(WM_PLAYER_CURSOR);
    // After one more show the counter is 1, and this call lowers it back to 0.
    EXPECT_EQ(ShowCursor(FALSE), 0); // it was shown once more

    struct Case
    {
        const char *name, *type;
    };
    // Expected types: .mp4 and .rmvb are video and .mp3 is audio. A name that is only ".mp4"
    // counts as audio, and "x.rm.wav" counts as video.
    for (const Case &c :
         {Case{"talk.mp4", "Video"}, Case{"talk.rmvb", "Video"}, Case{"song.mp3", "Audio"},
          Case{".mp4", "Audio"}, Case{"x.rm.wav", "Video"}}) {
        theApp.m_strCurMediaName = c.name;
        frame->SetMediaTypeText();
        EXPECT_EQ(theApp.m_strMediaType, c.type) << c.name;
    }
}

// "配置" holds the update panel and the help panel; its "查看" brings the help view forward with
// the help page, and "主页" brings the reading view back.
TEST_F(RibbonCommands, TheHelpButtonShowsTheHelpViewWithTheHelpPage)
{
    // Category 4 is expected to be "配置", with exactly the update panel and the help panel in that
    // order.
    CMFCRibbonCategory *settings = Ribbon().GetCategory(4);
    ASSERT_EQ(settings->GetName(), "配置");
    ASSERT_EQ(settings->GetPanelCount(), 2);
    EXPECT_EQ(settings->GetPanel(0)->GetName(), "软件更新");
    EXPECT_EQ(settings->GetPanel(1)->GetName(), "帮助");
    EXPECT_EQ(Element(ID_SHOW_HELP)->GetText(), "查看");
    CString strPrompt;
    EXPECT_TRUE(strPrompt.LoadString(ID_SHOW_HELP));
    EXPECT_EQ(strPrompt, "查看帮助文件\nHelp");

    afxtest::ClearNavigations();
    Click("配置", ID_SHOW_HELP);
    afxtest::RunIdle();
    // The help command switches the active view to the form view, records its class name, and
    // navigates to the help page path.
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CUpdateFormView)));
    EXPECT_EQ(theApp.m_strActiveViewClass, "CUpdateFormView");
    ASSERT_FALSE(afxtest::Navigations().empty());
    EXPECT_EQ(afxtest::Navigations().back().url, theApp.m_strHelpHtmlPath);
    EXPECT_EQ(theApp.m_strHelpMark, "help");

    Ribbon().SetActiveCategory(Ribbon().GetCategory(0));
    afxtest::ProcessEvents();
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CQuillmereReaderView)));
    // Child window 424 must still exist but be hidden once the home category brings the reading
    // view back.
    CWnd *pHelp = frame->GetDlgItem(424);
    ASSERT_NE(pHelp, nullptr);
    EXPECT_FALSE(pHelp->IsWindowVisible());
}

} // namespace
