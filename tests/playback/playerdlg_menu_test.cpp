// The player window's context menu and commands on a generated video: the items built for the
// tracks and the database of the moment, the states shown when each popup opens, and what the
// chosen commands and the strip's buttons do. Menus open by the right button (or directly where
// a test sets the track lists itself) and are answered through the layer's popup-menu hook;
// file dialogs through its file-dialog hook.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/platform.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "playback/playerdlg.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tests/support/text.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

// Stands in for the main window. The player posts string commands to it as WM_STRING_COMMAND with
// the text in wParam, and each one is appended to commands in arrival order, so a test can compare
// the whole sequence.
class CCommandRecorder : public CWnd
{
public:
    Commands commands;
    LRESULT OnStringCommand(WPARAM wParam, LPARAM)
    {
        // The text is copied into a std::string at once, so the record does not depend on how long
        // the sender keeps its buffer.
        commands.push_back(reinterpret_cast<const char *>(wParam));
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandRecorder, CWnd)
    ON_MESSAGE(WM_STRING_COMMAND, &CCommandRecorder::OnStringCommand)
END_MESSAGE_MAP()

struct Item
{
    // Read with GetMenuItemID, which gives UINT(-1) for a popup and 0 for a separator; the layout
    // checks rely on these two values.
    UINT id;
    CString text;
    // Both flags come from GetMenuState while the popup is open: enabled is the absence of
    // MF_GRAYED, checked is the presence of MF_CHECKED.
    bool enabled;
    bool checked;
};
using Items = std::vector<Item>;

// Walks the menu by position. A null menu gives an empty list, so a submenu that GetSubMenu does
// not return compares as having no items instead of crashing.
Items ItemsOf(CMenu *menu)
{
    Items items;
    for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
        items.push_back(
            {menu->GetMenuItemID(int(i)), text, !(state & MF_GRAYED), (state & MF_CHECKED) != 0});
    }
    return items;
}

// Keeps item order, so a whole popup's layout can be compared as one vector of ids.
std::vector<UINT> Ids(const Items &items)
{
    std::vector<UINT> ids;
    for (const Item &item : items)
        ids.push_back(item.id);
    return ids;
}

// Returns the first item with the id. When there is none, the test is marked failed but a static
// blank item (id 0, disabled, unchecked) is returned, so the caller's later expectations still run
// on a valid reference.
const Item &ItemWithId(const Items &items, UINT id)
{
    for (const Item &item : items)
        if (item.id == id)
            return item;
    static const Item none{0, "", false, false};
    ADD_FAILURE() << "no item " << id;
    return none;
}

// The popups of the context menu as they were while it was open.
struct ShownMenu
{
    // The hook's record of the popup's flags, position and owner. The item lists are the submenus
    // by position: 0 open, 1 control, 2 subtitles (its children 3 and 4 are embedded and
    // generated), 3 audio and 4 order.
    afxtest::PopupMenuRecord record{};
    Items top, open, control, subtitles, embedded, generated, audio, order;
};

// Each test gets a fresh program folder as the working directory, a recorder registered as the
// application's main window, and the player dialog created as the recorder's child, filling a 1280
// x 800 screen.
class PlayerMenuTest : public ::testing::Test
{
protected:
    // Declared first, so it is built before and destroyed after the recorder and the dialog; its
    // destructor puts the working directory back.
    PlayerFolder folder;
    CCommandRecorder frame;
    CPlayerDlg dlg;
    CWnd *savedMain = nullptr;

    void SetUp() override
    {
        // theApp is shared by every test, so its state is reset here; values left over from an
        // earlier test would change which items the menu builds and how they are marked.
        afxtest::SetScreenSize(1280, 800);
        afxtest::ClearRecords();
        afxtest::ClearPopupMenus();
        theApp.m_nScreenCx = 1280;
        theApp.m_nScreenCy = 800;
        theApp.m_bControlsShown = 1;
        theApp.m_bMiniStyle = 0;
        theApp.m_arrSubtitleTracks.RemoveAll();
        theApp.m_arrAudioTracks.RemoveAll();
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_strPlayerState.Empty();
        theApp.m_strNetMedia.Empty();
        theApp.m_bNetFileReady = 0;
        theApp.m_strNetPlayCmd.Empty();
        theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_BOTH;
        theApp.m_strDownloadDir = Path("Playlist");
        // The blank script is written and made both the blank and the current database, which the
        // first test expects to yield only the blank placeholder.
        sampledata::WriteBlankScript(folder.file("Blank.script"));
        theApp.m_strBlankScriptPath = Path("Blank.script");
        theApp.m_strCurScriptPath = theApp.m_strBlankScriptPath;
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, 1280, 800), nullptr, 0));
        // With the recorder as m_pMainWnd, the dialog's posts reach it. The previous value is kept
        // for TearDown.
        savedMain = std::exchange(AfxGetApp()->m_pMainWnd, &frame);
        ASSERT_TRUE(dlg.Create(CPlayerDlg::IDD, &frame));
        dlg.ShowWindow(SW_SHOWNORMAL);
        dlg.MoveWindow(0, 0, 1280, 800);
        dlg.m_wndVideo.MoveWindow(0, 0, 1280, 800);
        // Lets creation and layout messages settle before any test reads positions or opens a
        // menu.
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        // A test that entered full screen leaves it here, so the dialog is docked again before the
        // fixture's members are destroyed.
        if (dlg.m_player.IsFullscreen())
            dlg.ExitFullscreen();
        // Restored before the recorder is destroyed, so theApp never points at a window that no
        // longer exists.
        AfxGetApp()->m_pMainWnd = savedMain;
        theApp.m_strCurMediaPath.Empty();
        theApp.m_arrSubtitleTracks.RemoveAll();
        theApp.m_arrAudioTracks.RemoveAll();
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_strPlayerState.Empty();
        afxtest::ClearRecords();
    }

    // Paths go through FromOsPath so they compare equal to the CString paths the dialog itself
    // stores and reports.
    CString Path(const char *name) const { return FromOsPath(folder.file(name).string()); }

    // A ten-second video with sound, playing in the window.
    void PlayVideo()
    {
        sampledata::WriteRawVideo(folder.file("talk.mp4"), 10000);
        theApp.m_strCurMediaPath = Path("talk.mp4");
        dlg.OpenMediaFile(folder.file("talk.mp4").c_str());
        dlg.m_player.Play();
        // Later steps need a running video, so a player that never reaches kPlaying stops the test
        // here.
        ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetState() == kPlaying; }))
            << "the video never played";
    }

    // Opens the context menu, by the right button or (when the test set the track lists itself)
    // directly, and chooses nChoice once it is open; answers what it showed.
    ShownMenu OpenMenu(UINT nChoice = 0, bool bRightButton = true)
    {
        ShownMenu shown;
        // The answer is queued before the menu opens. The hook calls it while the menu is up; it
        // copies every popup's items and returns nChoice as the chosen command id, where 0 means
        // nothing was chosen.
        afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &record) {
            CMenu *menu = CMenu::FromHandle(record.hMenu);
            shown.record = record;
            shown.top = ItemsOf(menu);
            shown.open = ItemsOf(menu->GetSubMenu(0));
            shown.control = ItemsOf(menu->GetSubMenu(1));
            shown.subtitles = ItemsOf(menu->GetSubMenu(2));
            shown.embedded = ItemsOf(menu->GetSubMenu(2)->GetSubMenu(3));
            shown.generated = ItemsOf(menu->GetSubMenu(2)->GetSubMenu(4));
            shown.audio = ItemsOf(menu->GetSubMenu(3));
            shown.order = ItemsOf(menu->GetSubMenu(4));
            return nChoice;
        });
        // Comparing the record count before and after shows that this call opened exactly one
        // popup.
        const size_t before = afxtest::PopupMenus().size();
        if (bRightButton)
            RightClick();
        else
            dlg.ShowContextMenu();
        EXPECT_EQ(afxtest::PopupMenus().size(), before + 1) << "no menu opened";
        // The chosen id reaches the dialog as a command message only after the popup returns, so
        // its effects appear once events are processed.
        afxtest::ProcessEvents(); // the chosen command arrives
        return shown;
    }
    void RightClick()
    {
        // Press and release at (300, 200), inside the dialog's client area, so the dialog's own
        // right-button handling opens the menu.
        afxtest::SimulateMouse(dlg.GetSafeHwnd(), WM_RBUTTONDOWN, POINT{300, 200});
        afxtest::SimulateMouse(dlg.GetSafeHwnd(), WM_RBUTTONUP, POINT{300, 200});
    }
    Commands TakeCommands()
    {
        // Posted commands travel through the queue, so events are processed first. The exchange
        // empties the record, so each call returns only what arrived since the previous one.
        afxtest::ProcessEvents();
        return std::exchange(frame.commands, {});
    }
    void Click(CWnd &button)
    {
        // (4, 4) is in the button's own coordinates, inside even the smallest 16-pixel buttons.
        afxtest::SimulateMouse(button.GetSafeHwnd(), WM_LBUTTONDOWN, POINT{4, 4});
        afxtest::SimulateMouse(button.GetSafeHwnd(), WM_LBUTTONUP, POINT{4, 4});
        afxtest::ProcessEvents();
    }
    // Full screen with the strip shown, so that its buttons can be clicked.
    void ShowStrip()
    {
        dlg.EnterFullscreen();
        // y 760 is near the bottom of the 800-pixel screen, which brings up the strip; the assert
        // makes sure the strip's buttons can then be clicked.
        afxtest::SimulateMouse(dlg.GetSafeHwnd(), WM_MOUSEMOVE, POINT{640, 760});
        ASSERT_TRUE(dlg.m_btnVolumeUp.IsWindowVisible());
    }
};

TEST_F(PlayerMenuTest, ItemsFollowTheTrackListsAndTheCurrentDatabase)
{
    // The blank database and a missing one: only the blank placeholder; no tracks, no items.
    theApp.m_strCurMediaPath = Path("talk.mp4");
    // A blank database and a missing file must produce the same menu.
    for (const char *script : {"Blank.script", "gone.script"}) {
        SCOPED_TRACE(script);
        theApp.m_strCurScriptPath = Path(script);
        // With bRightButton false, OpenMenu calls ShowContextMenu directly. The popup's x and y
        // are then expected to equal this stored point, (120, 340).
        dlg.m_ptCursor = CPoint(120, 340);
        const ShownMenu shown = OpenMenu(0, false);
        // Five popups read as UINT(-1), followed by a separator (0), the downloader item and the
        // mini-style item.
        EXPECT_EQ(Ids(shown.top),
                  (std::vector<UINT>{UINT(-1), UINT(-1), UINT(-1), UINT(-1), UINT(-1), 0,
                                     ID_PLAYER_DOWNLOADER, ID_PLAYER_MINI_STYLE}));
        EXPECT_EQ(shown.top[1].text, "播放控制");
        ASSERT_EQ(shown.generated.size(), 1u);
        EXPECT_EQ(shown.generated[0].id, UINT(ID_PLAYER_ASS_BLANK));
        EXPECT_EQ(shown.generated[0].text, "");
        EXPECT_TRUE(shown.embedded.empty());
        EXPECT_TRUE(shown.audio.empty());
        EXPECT_EQ(shown.record.flags, UINT(TPM_LEFTALIGN));
        EXPECT_EQ(shown.record.x, 120);
        EXPECT_EQ(shown.record.y, 340);
        EXPECT_EQ(shown.record.owner, dlg.GetSafeHwnd());
    }

    // A real database, nine embedded entries (eight are listed) and two audio entries, named by
    // the part before "::" and converted from UTF-8.
    sampledata::WriteBlankScript(folder.file("talk.script"));
    theApp.m_strCurScriptPath = Path("talk.script");
    // Entries have the form name::id. Only the name before "::" is shown, and U8 turns the UTF-8
    // literals into the app's string type.
    theApp.m_arrSubtitleTracks.Add("Disable::-1");
    for (const char8_t *entry :
         {u8"字幕一::2", u8"字幕二::3", u8"c::4", u8"d::5", u8"e::6", u8"f::7", u8"g::8", u8"h::9"})
        theApp.m_arrSubtitleTracks.Add(U8(entry));
    theApp.m_arrAudioTracks.Add("Disable::-1");
    theApp.m_arrAudioTracks.Add(U8(u8"英语::1"));
    const ShownMenu shown = OpenMenu(0, false);
    ASSERT_EQ(shown.embedded.size(), 8u);
    // Ids run from ID_SUBTITLE_TRACK_FIRST by list position, not by the number after "::".
    // Position 7 is "g", so the ninth entry, "h", is left out.
    for (UINT i = 0; i < 8; ++i)
        EXPECT_EQ(shown.embedded[i].id, ID_SUBTITLE_TRACK_FIRST + i);
    EXPECT_EQ(shown.embedded[0].text, "Disable");
    EXPECT_EQ(shown.embedded[1].text, "字幕一");
    EXPECT_EQ(shown.embedded[7].text, "g");
    // The expected layout has 24 entries: three ids, a separator, two order ids, two separators,
    // 2055 to 2064, a separator, then 2065 to 2069.
    std::vector<UINT> generated = {2082, 2083, 2084, 0, 2090, 2091, 0, 0};
    for (UINT id = 2055; id <= 2064; ++id)
        generated.push_back(id);
    generated.push_back(0);
    for (UINT id = 2065; id <= 2069; ++id)
        generated.push_back(id);
    EXPECT_EQ(Ids(shown.generated), generated);
    EXPECT_EQ(shown.generated[0].text, "[字幕显示]中英双语字幕");
    EXPECT_EQ(shown.generated[4].text, "[字幕顺序]中上英下");
    EXPECT_EQ(ItemWithId(shown.generated, 2060).text, "[字幕颜色]青色");
    EXPECT_EQ(ItemWithId(shown.generated, 2069).text, "[字幕字体大小]20号");
    // The two audio entries take consecutive ids by position, 2085 for Disable and 2086 for the
    // second entry.
    EXPECT_EQ(Ids(shown.audio), (std::vector<UINT>{2085, 2086}));
    EXPECT_EQ(shown.audio[1].text, "英语");
}

TEST_F(PlayerMenuTest, AnEmbeddedEntryIsChosenByItsPositionAndKeepsTheMark)
{
    PlayVideo();
    sampledata::WriteAss(folder.file("one.ass"), sampledata::ThreeSentenceTalk(),
                         sampledata::TextEncoding::Utf8);
    sampledata::WriteAss(folder.file("two.ass"), sampledata::ThreeSentenceTalk(),
                         sampledata::TextEncoding::Utf8);
    dlg.m_player.SetSubtitleFile(folder.file("one.ass").c_str());
    dlg.m_player.SetSubtitleFile(folder.file("two.ass").c_str());
    // The count of 3 is the player's Disable entry plus the two files.
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitleCount() == 3; }));

    // The right button lists the player's tracks: Disable and the two files.
    ShownMenu shown = OpenMenu(ID_SUBTITLE_TRACK_FIRST + 2);
    ASSERT_EQ(shown.embedded.size(), 3u);
    EXPECT_EQ(theApp.m_nSubtitleState, 2);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitle() == 2; }))
        << dlg.m_player.GetSubtitle();

    // The menu is rebuilt each time it opens, so the embedded marks follow m_nSubtitleState by
    // position.
    shown = OpenMenu();
    EXPECT_FALSE(shown.embedded[0].checked);
    EXPECT_TRUE(shown.embedded[2].checked);
    EXPECT_FALSE(ItemWithId(shown.subtitles, ID_CLOSE_SUBTITLE).checked);

    // Closing the subtitles marks both the close item and the first entry (both mean state 0).
    theApp.m_strBlankAssPath = Path("Blank.ass");
    // Closing hands over the blank ASS file, so the file is written and its path set before the
    // command is chosen.
    sampledata::WriteBlankAss(folder.file("Blank.ass"));
    OpenMenu(ID_CLOSE_SUBTITLE);
    EXPECT_EQ(theApp.m_nSubtitleState, 0);
    shown = OpenMenu();
    EXPECT_TRUE(ItemWithId(shown.subtitles, ID_CLOSE_SUBTITLE).checked);
    EXPECT_TRUE(shown.embedded[0].checked);
    EXPECT_FALSE(shown.embedded[2].checked);
}

TEST_F(PlayerMenuTest, OrderColourAndSizeRewriteTheFilesAndHandOverTheOneShown)
{
    // The base files sit in the program's temporary script folder. Each rewrite makes a numbered
    // set after its base name: Eng1.ass, Eng2.ass and so on.
    const CString scriptDir = AfxGetProgramDirectory() + "\\AppData\\Temp\\Script\\";
    theApp.m_strAssBothBase = scriptDir + "Both.ass";
    theApp.m_strAssEngBase = scriptDir + "Eng.ass";
    theApp.m_strAssChnBase = scriptDir + "Chn.ass";
    theApp.m_arrEngLines.RemoveAll();
    theApp.m_arrChnLines.RemoveAll();
    // One sentence entry with one English and one Chinese line gives the rewritten files some
    // content.
    theApp.m_SentenceTable[0] = {1, 0, 10000, 0, 0, 0, 0};
    theApp.m_arrEngLines.Add("Hello.\n");
    theApp.m_arrChnLines.Add("你好。\n");
    theApp.m_strSubtitleOrder = "engchn";
    theApp.m_strSubtitleColor = "White";
    theApp.m_strSubtitleFontSize = "16";
    sampledata::WriteBlankScript(folder.file("talk.script"));
    PlayVideo();
    theApp.m_strCurScriptPath = Path("talk.script");

    // An embedded entry is shown: the files are rewritten, nothing is handed over.
    theApp.m_nSubtitleState = 3;
    struct Step
    {
        UINT id;
        const CString *member;
        const char *value;
    } steps[] = {
        {ID_SUBTITLE_ORDER_CHNENG, &theApp.m_strSubtitleOrder, "chneng"},
        {ID_SUBTITLE_ORDER_ENGCHN, &theApp.m_strSubtitleOrder, "engchn"},
        {2060, &theApp.m_strSubtitleColor, "QingSe"},
        {2069, &theApp.m_strSubtitleFontSize, "20"},
    };
    // Counts the rewrites. The k-th command makes set k, so the steps give Eng1 (chneng), Eng2
    // (engchn), Eng3 (colour QingSe) and Eng4 (size 20).
    int set = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.id);
        OpenMenu(s.id, false);
        EXPECT_EQ(*s.member, s.value);
        ++set;
        EXPECT_EQ(theApp.m_strAssEngPath,
                  scriptDir + "Eng" + CString(std::to_string(set).c_str()) + ".ass");
        EXPECT_TRUE(PathFileExists(theApp.m_strAssEngPath));
    }
    // Waiting 700 ms and seeing no track at all shows that no rewrite reached the player.
    EXPECT_FALSE(WaitFor([&] { return dlg.m_player.GetSubtitleCount() > 0; }, 700ms))
        << "a file was handed over";

    // The English file is shown: its new set is handed to the player.
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_ENG;
    // The fifth rewrite sets the colour back to White and writes Eng5.ass. Because the English
    // file is the one shown, it reaches the player as the entry after Disable.
    const ShownMenu shown = OpenMenu(2055, false);
    EXPECT_EQ(theApp.m_strSubtitleColor, "White");
    EXPECT_EQ(theApp.m_strAssEngPath, scriptDir + "Eng5.ass");
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitleCount() == 2; }))
        << "the new English file (after Disable)";
    // The marks as the menu opened: colour, size and order chosen before, the English file.
    EXPECT_TRUE(ItemWithId(shown.generated, 2060).checked);
    EXPECT_FALSE(ItemWithId(shown.generated, 2055).checked);
    EXPECT_TRUE(ItemWithId(shown.generated, 2069).checked);
    EXPECT_TRUE(ItemWithId(shown.generated, ID_SUBTITLE_ORDER_ENGCHN).checked);
    EXPECT_FALSE(ItemWithId(shown.generated, ID_SUBTITLE_ORDER_CHNENG).checked);
    EXPECT_TRUE(ItemWithId(shown.generated, ID_SUBTITLE_ENG).checked);
    EXPECT_FALSE(ItemWithId(shown.generated, ID_SUBTITLE_BOTH).checked);
    theApp.m_arrEngLines.RemoveAll();
    theApp.m_arrChnLines.RemoveAll();
}

TEST_F(PlayerMenuTest, PlayControlStatesFollowThePlayerStateMediaAndNetworkFile)
{
    // Enabled and checked states of 4011 to 4018, in id order.
    struct Case
    {
        const char *state;
        const char *media;
        const char *netMedia;
        int ready;
        const char *enabled;
        const char *checked;
    } cases[] = {
        {"OnPlay", "C:\\a.mp4", "", 0, "01111111", "10000000"},
        {"OnPause", "C:\\a.mp4", "", 0, "10111100", "01000000"},
        {"OnStop", "C:\\a.mp4", "", 0, "10011100", "00100000"},
        {"OnBuffering", "C:\\a.mp4", "", 0, "00000000", "00000000"},
        {"", "C:\\a.mp4", "", 0, "10011100", "00000000"},
        {"OnPause", "x", "", 0, "00000000", "01000000"},
        {"OnPause", "C:\\a.mp4", "net.mp4", 0, "00000000", "01000000"},
        {"OnPlay", "C:\\a.mp4", "net.mp4", 1, "01111111", "10000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.media + " " + c.netMedia);
        theApp.m_strPlayerState = c.state;
        theApp.m_strCurMediaPath = c.media;
        theApp.m_strNetMedia = c.netMedia;
        theApp.m_bNetFileReady = c.ready;
        const ShownMenu shown = OpenMenu(0, false);
        std::string enabled, checked;
        // Relies on the eight play-control ids being consecutive from ID_PLAYER_PLAY to
        // ID_PLAYER_BACKWARD.
        for (UINT id = ID_PLAYER_PLAY; id <= ID_PLAYER_BACKWARD; ++id) {
            enabled += ItemWithId(shown.control, id).enabled ? '1' : '0';
            checked += ItemWithId(shown.control, id).checked ? '1' : '0';
        }
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, c.checked);
        // Loading subtitles is enabled only when the media path is longer than one character, so
        // "x" turns it off.
        EXPECT_EQ(ItemWithId(shown.subtitles, ID_PLAYER_LOAD_SUBTITLE).enabled,
                  theApp.m_strCurMediaPath.GetLength() > 1);
    }
    theApp.m_strNetMedia.Empty();
}

TEST_F(PlayerMenuTest, MenuCommandsPostTheirCommandsAndSetTheirMembers)
{
    theApp.m_strCurMediaPath = Path("talk.mp4");
    // Each case gives the player state when the menu opens, the chosen id and the commands the
    // recorder must receive. Mini style appears twice because the second choice cancels what the
    // first set.
    struct Case
    {
        const char *state;
        UINT id;
        Commands posted;
    } cases[] = {
        {"OnPause", ID_PLAYER_PLAY, {"DorvSoftPlayerPlay:"}},
        {"OnPlay", ID_PLAYER_PAUSE, {"DorvSoftPlayerPause:"}},
        {"OnPlay", ID_PLAYER_STOP, {"DorvSoftPlayerStop:"}},
        {"OnStop", ID_PLAYER_RESET, {"DorvSoftPlayerReset:"}},
        {"OnStop", ID_PLAYER_PREV, {"DorvSoftPlayerPlayPre:"}},
        {"OnStop", ID_PLAYER_NEXT, {"DorvSoftPlayerPlayNext:"}},
        {"OnStop", ID_PLAYER_DOWNLOADER, {"OpenDownloaderWndFromPlayer:"}},
        {"OnStop", ID_PLAYER_MINI_STYLE, {"DorvSoftPlayerSetMiniStytle:"}},
        {"OnStop", ID_PLAYER_MINI_STYLE, {"DorvSoftPlayerCancelMiniStytle:"}},
        {"OnStop", ID_PLAYER_OPEN_NET, {}},
        {"OnStop", ID_PLAYER_ORDER_RANDOM, {}},
        {"OnBuffering", ID_PLAYER_PLAY, {}}, // disabled: nothing is chosen
    };
    // Set to 1 so the check after the loop shows that one of the commands cleared it.
    theApp.m_bTopMost = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        theApp.m_strPlayerState = c.state;
        OpenMenu(c.id, false);
        EXPECT_EQ(TakeCommands(), c.posted);
    }
    EXPECT_EQ(theApp.m_bTopMost, 0);
    EXPECT_EQ(theApp.m_bMiniStyle, 0);
    // Opening network media posts nothing and only leaves "OnOpenNetmedia:" in m_strNetPlayCmd;
    // choosing random order sets m_nPlayOrder to 2.
    EXPECT_EQ(theApp.m_strNetPlayCmd, "OnOpenNetmedia:");
    EXPECT_EQ(theApp.m_nPlayOrder, 2);

    theApp.m_arrAudioTracks.Add("Disable::-1");
    theApp.m_arrAudioTracks.Add("Track 1::1");
    // Choosing the second audio entry sets m_nAudioTrack to its position, 1, and the reopened menu
    // marks that entry only.
    OpenMenu(ID_AUDIO_TRACK_FIRST + 1, false);
    EXPECT_EQ(theApp.m_nAudioTrack, 1);
    const ShownMenu shown = OpenMenu(0, false);
    EXPECT_TRUE(shown.audio[1].checked);
    EXPECT_FALSE(shown.audio[0].checked);
    EXPECT_TRUE(ItemWithId(shown.order, ID_PLAYER_ORDER_RANDOM).checked);
    EXPECT_FALSE(ItemWithId(shown.order, ID_PLAYER_ORDER_SEQUENTIAL).checked);
    // While docked, both items are enabled; the next test shows full screen turning them off.
    EXPECT_TRUE(ItemWithId(shown.top, ID_PLAYER_MINI_STYLE).enabled);
    EXPECT_TRUE(ItemWithId(shown.open, ID_PLAYER_OPEN_NET).enabled);
}

TEST_F(PlayerMenuTest, StripButtonsActAndTheVolumeStaysWithinItsBounds)
{
    // The offscreen window is 800 pixels wide: laid out for 1024, the strip's buttons and the
    // download label's left part are in reach.
    afxtest::SetScreenSize(1024, 800);
    theApp.m_nScreenCx = 1024;
    PlayVideo();
    ShowStrip();
    theApp.m_strPlayerState = "OnPlay";
    // Throws away whatever was posted while the video started and the strip appeared.
    TakeCommands();

    // Full screen disables the network address and the mini layout.
    const ShownMenu shown = OpenMenu(0, false);
    EXPECT_FALSE(ItemWithId(shown.open, ID_PLAYER_OPEN_NET).enabled);
    EXPECT_FALSE(ItemWithId(shown.top, ID_PLAYER_MINI_STYLE).enabled);

    // Each button is clicked in turn. With the state "OnPlay", the play button posts a pause.
    struct Case
    {
        CButtonST *button;
        Commands posted;
    } cases[] = {
        {&dlg.m_btnDownload, {"OpenDownloaderWndFromPlayer:"}},
        {&dlg.m_btnStop, {"DorvSoftPlayerStop:"}},
        {&dlg.m_btnPrev, {"DorvSoftPlayerPlayPre:"}},
        {&dlg.m_btnNext, {"DorvSoftPlayerPlayNext:"}},
        {&dlg.m_btnReset, {"DorvSoftPlayerReset:"}},
        {&dlg.m_btnPlay, {"DorvSoftPlayerPause:"}},
        {&dlg.m_btnOpen, {}}, // a dialog without an answer: cancelled
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->GetDlgCtrlID());
        Click(*c.button);
        EXPECT_EQ(TakeCommands(), c.posted);
    }
    // Only the open button asked for a file, and with no answer queued the dialog counts as
    // cancelled.
    EXPECT_EQ(afxtest::FileDialogs().size(), 1u);
    theApp.m_strPlayerState = "OnStop";
    Click(dlg.m_btnStop);
    EXPECT_TRUE(TakeCommands().empty()) << "already stopped";

    // Up from 185: 195, 200, then nothing; down from 15: 5, 0, then nothing.
    theApp.m_nVolume = 185;
    // Each change moves the volume by up to 10 within 0 to 200 and posts one SetVolume. The third
    // click, at the bound, changes nothing and posts nothing, hence two posts each way.
    for (int i = 0; i < 3; ++i)
        Click(dlg.m_btnVolumeUp);
    EXPECT_EQ(theApp.m_nVolume, 200);
    EXPECT_EQ(TakeCommands(), Commands(2, "DorvSoftPlayerSetVolume:"));
    theApp.m_nVolume = 15;
    for (int i = 0; i < 3; ++i)
        Click(dlg.m_btnVolumeDown);
    EXPECT_EQ(theApp.m_nVolume, 0);
    EXPECT_EQ(TakeCommands(), Commands(2, "DorvSoftPlayerSetVolume:"));

    // Muting silences the player alone; unmuting gives it the kept volume.
    theApp.m_nVolume = 80;
    // Muting drives the player to 0 but keeps m_nVolume at 80, which unmuting hands back to the
    // player.
    Click(dlg.m_btnSound);
    EXPECT_EQ(theApp.m_bMuted, 1);
    EXPECT_EQ(theApp.m_nVolume, 80);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetVolume() == 0; })) << dlg.m_player.GetVolume();
    Click(dlg.m_btnSound);
    EXPECT_EQ(theApp.m_bMuted, 0);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetVolume() == 80; }))
        << dlg.m_player.GetVolume();
    EXPECT_TRUE(TakeCommands().empty()) << "the main window is not told";
}

TEST_F(PlayerMenuTest, OpenLocalMediaKeepsTheMediaFilesAndPlaysTheFirst)
{
    theApp.m_arrLocalPlaylist.Add("C:\\old.mp4");
    // Three files are chosen. The text file is dropped, which leaves the two media files in the
    // order they were chosen.
    afxtest::QueueFileDialogAnswer({Path("a.mp3"), Path("b.txt"), Path("c.mp4")});
    OpenMenu(ID_PLAYER_OPEN_LOCAL, false);
    ASSERT_EQ(afxtest::FileDialogs().size(), 1u);
    const afxtest::FileDialogRecord &asked = afxtest::FileDialogs()[0];
    EXPECT_EQ(asked.flags, DWORD(0x20C));
    EXPECT_EQ(asked.defExt, "媒体文件");
    EXPECT_EQ(asked.initialDir, theApp.m_strDownloadDir);
    EXPECT_EQ(asked.owner, dlg.GetSafeHwnd());
    ASSERT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 2);
    EXPECT_EQ(theApp.m_arrLocalPlaylist[0], Path("a.mp3"));
    EXPECT_EQ(theApp.m_arrLocalPlaylist[1], Path("c.mp4"));
    // The list replaces the old entry: index 0 and the current path point to the first file, then
    // the play and select commands are posted in that order.
    EXPECT_EQ(theApp.m_nLocalPlaylistIndex, 0);
    EXPECT_EQ(theApp.m_strCurMediaPath, Path("a.mp3"));
    EXPECT_EQ(TakeCommands(),
              (Commands{"DorvSoftPlayerPlayLocalFile:", "SelectFirstPlayLocalPlaylistFile:"}));

    // No media file chosen, or the dialog cancelled: an empty list and nothing posted.
    afxtest::QueueFileDialogAnswer({Path("notes.txt")});
    OpenMenu(ID_PLAYER_OPEN_LOCAL, false);
    EXPECT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 0);
    // The old entry is put back to show that a cancelled dialog (no answer queued) also empties
    // the list, while the current path stays at a.mp3.
    theApp.m_arrLocalPlaylist.Add("C:\\old.mp4");
    OpenMenu(ID_PLAYER_OPEN_LOCAL, false);
    EXPECT_EQ(theApp.m_arrLocalPlaylist.GetSize(), 0);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(theApp.m_strCurMediaPath, Path("a.mp3"));
}

TEST_F(PlayerMenuTest, AnExternalSubtitleFileIsHandedOverAndCounted)
{
    PlayVideo();
    sampledata::WriteSrt(folder.file("extra.srt"), sampledata::ThreeSentenceTalk(),
                         sampledata::TextEncoding::Utf8);
    afxtest::QueueFileDialogAnswer({Path("extra.srt")});
    OpenMenu(ID_PLAYER_LOAD_SUBTITLE);
    ASSERT_EQ(afxtest::FileDialogs().size(), 1u);
    // The dialog starts in the media file's folder: the path up to its last backslash.
    EXPECT_EQ(afxtest::FileDialogs()[0].initialDir,
              Path("talk.mp4").Left(Path("talk.mp4").ReverseFind('\\')));
    EXPECT_EQ(afxtest::FileDialogs()[0].flags, DWORD(OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    // After the load the state equals the number of entries in m_arrSubtitleTracks, and the player
    // then holds Disable plus the new file.
    EXPECT_EQ(theApp.m_nSubtitleState, int(theApp.m_arrSubtitleTracks.GetSize()));
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitleCount() == 2; }))
        << "the file was not handed to the player";

    // Without the media file the dialog starts in the program's Playlist folder.
    theApp.m_strCurMediaPath = Path("gone.mp4");
    OpenMenu(ID_PLAYER_LOAD_SUBTITLE, false);
    ASSERT_EQ(afxtest::FileDialogs().size(), 2u);
    EXPECT_EQ(afxtest::FileDialogs()[1].initialDir, theApp.m_strDownloadDir);
}

} // namespace
