// The main road end to end: from a fresh start on a small program folder, a double-click on a
// talk in the playlist pane plays it in the player pane, its sentences highlighted one after the
// other in the reading view and its Chinese lines in the caption strip. The real application
// object starts through InitInstance; the timers are fired in the order the program runs them,
// the double-click enters through the window-system path, the player is real libvlc on the
// folder's raw video, and its times are set by pausing and seeking.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "data/sqltable.h"
#include "library/talkcatalogue.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/playerdlg.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/support/playerstates.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class MainRoad : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        // The sample kit's program folder, beside the player folder's Player.cfg.
        sampledata::WriteSmallProgramFolder(folder.file(""));
        StartProgram();
    }

    CVlcPlayer &player() { return frame->MainPlayer(); }
    static int Width(CWnd &wnd)
    {
        CRect rect;
        wnd.GetWindowRect(rect);
        return rect.Width();
    }
    static CString TextOf(CWnd &wnd)
    {
        CString text;
        wnd.GetWindowText(text);
        return text;
    }
    CString PaneText(UINT nID) { return frame->m_wndStatusBar.FindElement(nID)->GetText(); }

    // The tree item of a talk id, as the listing wrote it.
    HTREEITEM TalkItem(const char *id)
    {
        CTreeCtrl &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
        for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
            if (TalkIdOfItem(tree.GetItemText(h)) == id)
                return h;
        return nullptr;
    }
    // A double-click on the item's text, as the user makes it.
    void DoubleClick(HTREEITEM hItem)
    {
        CTreeCtrl &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
        CRect rc;
        ASSERT_TRUE(tree.GetItemRect(hItem, &rc, TRUE));
        const POINT at{rc.left + 3, rc.top + rc.Height() / 2};
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, at);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDBLCLK, at);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, at);
    }
    // The paused player at a time.
    void PauseAt(int nMs)
    {
        if (player().GetState() == kPlaying)
            player().Pause();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }))
            << "the player never paused; state " << player().GetState();
        player().SetTime(nMs);
        ASSERT_TRUE(WaitFor([&] {
            const long long nTime = player().GetTime();
            return nTime >= nMs && nTime < nMs + 300;
        })) << "the player never reached "
            << nMs << " ms; at " << player().GetTime();
    }
    // The play-history row of a media file name: its stored path, or none.
    std::optional<CString> HistoryPath(const char *name)
    {
        sqlite3 *pDb = nullptr;
        const std::string file = folder.file("AppData/UserData/UserData.script").string();
        std::optional<CString> path;
        if (sqlite3_open_v2(file.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            SqlTable table;
            if (RunSqlTable(pDb,
                            "select strContentInfo1 from LocalMediaPlayHistoryTable "
                            "where strKeyWord = ?;",
                            {name}, table, "test")
                    == SQLITE_OK
                && table.nRow == 1 && table.Cell(0, 0))
                path = table.Cell(0, 0);
        }
        sqlite3_close(pDb);
        return path;
    }
    // The selected text of the reading view and a client point inside it: the middle of the
    // space after its first word, a cell the selection fills without a glyph.
    CString SelectedText(CQuillmereReaderView &view) { return view.GetRichEditCtrl().GetSelText(); }
    CPoint PointInSelection(CQuillmereReaderView &view, int nSpaceOffset)
    {
        CRichEditCtrl &edit = view.GetRichEditCtrl();
        long nStart = 0, nEnd = 0;
        edit.GetSel(nStart, nEnd);
        const CPoint space = edit.PosFromChar(UINT(nStart + nSpaceOffset));
        const CPoint next = edit.PosFromChar(UINT(nStart + nSpaceOffset + 1));
        return CPoint((space.x + next.x) / 2, space.y + theApp.m_nLineHeight / 2);
    }
    // Talk1 opened from the catalogue and playing, as the learner starts it: the double-click,
    // then the timers that open it and bring the player forward.
    void PlayTalk1()
    {
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
        HTREEITEM hTalk1 = TalkItem("1");
        ASSERT_NE(hTalk1, nullptr);
        DoubleClick(hTalk1);
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
        ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
        ASSERT_TRUE(WaitFor([&] { return player().GetTime() > 100; })) << "talk1 never played";
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 600));
        ASSERT_EQ(theApp.m_strPlayerState, "OnPlay");
    }
    // Fires the reading view's following step and the frame's progress display.
    void Follow(CQuillmereReaderView &view)
    {
        ASSERT_TRUE(afxtest::FireTimer(view.GetSafeHwnd(), 300)) << "the view does not follow";
        ASSERT_TRUE(afxtest::FireTimer(hWnd, 300)) << "no progress display";
    }
};

TEST_F(MainRoad, ADoubleClickedTalkPlaysWithItsSentencesFollowed)
{
    // Start-up: the catalogue across the screen, the reading view without a talk.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 900));
    CPlayListPane &playlist = frame->m_wndPlaylistPane;
    EXPECT_TRUE(playlist.IsVisible());
    // The full screen width as far as the frame gives it: the divider and the reading view's
    // last pixel stay.
    EXPECT_GT(Width(playlist), theApp.m_nScreenCx - 10);
    EXPECT_EQ(TextOf(playlist), "共有1项") << "only talk1 has both media and database";
    CQuillmereReaderView *view = frame->ActiveReaderView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_LE(Width(*view), 1);
    EXPECT_NE(TextOf(*frame).Find("未载入文件"), -1) << TextOf(*frame);

    // The double-click asks for the talk; the one-second poll takes the request.
    HTREEITEM hTalk1 = TalkItem("1");
    ASSERT_NE(hTalk1, nullptr);
    DoubleClick(hTalk1);
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
    ASSERT_TRUE(Running(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA))
        << "the request did not reach the play command";
    // Until the talk's text is laid out, the reading view that took the pane's place shows its
    // background colour.
    afxtest::ProcessEvents();
    afxtest::RunIdle();
    CRect rcView;
    view->GetWindowRect(rcView);
    rcView.DeflateRect(2, 2);
    const std::vector<COLORREF> shot = afxtest::Screenshot(hWnd, rcView);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(std::count(shot.begin(), shot.end(), theApp.m_crBack), std::ssize(shot));

    // Timer 2300 loads the sentences, opens and plays the media and records the play.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, CMainFrame::TIMER_OPEN_SCRIPT_MEDIA));
    EXPECT_EQ(theApp.m_nLineCount, 3);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }))
        << "talk1 never played; state " << player().GetState();
    const CString strMedia = FromOsPath(folder.file("Playlist/talk1.mp4").string());
    EXPECT_EQ(theApp.m_strCurMediaPath.CompareNoCase(strMedia), 0) << theApp.m_strCurMediaPath;
    EXPECT_EQ(HistoryPath("talk1.mp4"), std::optional<CString>(theApp.m_strCurMediaPath));

    // Timer 600 once playing: the player pane takes half the screen and shows the video.
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() > 100; })) << "no play time";
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 600));
    EXPECT_FALSE(Running(600));
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_FALSE(playlist.IsVisible());
    CPlayerPane &playerPane = frame->m_wndPlayerPane;
    EXPECT_TRUE(playerPane.IsVisible());
    EXPECT_EQ(Width(playerPane), theApp.m_nScreenCx / 2);
    CWnd &video = playerPane.m_dlgPlayer.m_wndVideo;
    CRect rcVideo;
    video.GetClientRect(rcVideo);
    ASSERT_FALSE(rcVideo.IsRectEmpty());
    const CPoint centre = rcVideo.CenterPoint();
    EXPECT_TRUE(WaitFor([&] {
        const std::optional<COLORREF> pixel = afxtest::WindowPixel(video.GetSafeHwnd(), centre);
        return pixel && *pixel != kBlack;
    })) << "the video area stays black";

    // Timers 200 and 500: the generated subtitle files, the bilingual one chosen.
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 200));
    const fs::path both = folder.file("AppData/Temp/Script/Both1.ass");
    EXPECT_TRUE(fs::exists(both));
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 500));
    EXPECT_TRUE(WaitFor([&] {
        return player().GetSubtitleCount() == 2 && player().GetSubtitle() == 1;
    })) << "subtitle tracks "
        << player().GetSubtitleCount() << ", chosen " << player().GetSubtitle();

    // The reading view records its sentence positions once playing, then follows the player;
    // the learner turns the Chinese caption strip on (it starts off).
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(frame->m_wndRibbonBar.FindByID(ID_SHOWCHN)));
    ASSERT_EQ(theApp.m_strShowChn, "true");
    CShowChnDlg *strip = view->m_pChnTip;
    ASSERT_NE(strip, nullptr);

    struct Step
    {
        int nTimeMs;
        int nSentence;
        const char *english;
        const char *chinese; // nullptr: the strip is hidden
        const char *counter;
    };
    const Step steps[] = {
        {1500, 0, "Don't stop running.", "别停下奔跑。", "第1句/共3句"},
        {3500, 1, "She studies words.", nullptr, "第2句/共3句"},
        {5500, 2, "We made bread together.", "我们一起做了面包。", "第3句/共3句"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.nTimeMs);
        PauseAt(s.nTimeMs);
        Follow(*view);
        EXPECT_EQ(theApp.m_nCurSentence, s.nSentence);
        CString strSelected = SelectedText(*view);
        strSelected.TrimRight();
        EXPECT_EQ(strSelected, CString(s.english));
        const CPoint inside = PointInSelection(*view, CString(s.english).Find(' '));
        const std::optional<COLORREF> pixel = afxtest::WindowPixel(view->GetSafeHwnd(), inside);
        ASSERT_TRUE(pixel.has_value());
        EXPECT_EQ(*pixel, CMFCVisualManager::GetHighlightColor()) << std::hex << *pixel;
        EXPECT_NE(*pixel, theApp.m_crBack);
        if (s.chinese) {
            EXPECT_TRUE(strip->IsWindowVisible());
            CString strChn = TextOf(strip->m_richChn);
            strChn.Trim();
            EXPECT_EQ(strChn, CString(s.chinese));
        } else {
            EXPECT_FALSE(strip->IsWindowVisible()) << "a sentence without Chinese shows none";
        }
        EXPECT_EQ(PaneText(ID_SENTENCE_PANE), CString(s.counter));
    }
}

// The caption strip goes with the reading view: hidden while the word view is shown, also through
// the hidden view's following, and back with the current Chinese line when reading returns.
TEST_F(MainRoad, TheCaptionStripShowsOnlyWithTheReadingView)
{
    ASSERT_NO_FATAL_FAILURE(PlayTalk1());
    CQuillmereReaderView *view = frame->ActiveReaderView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(frame->m_wndRibbonBar.FindByID(ID_SHOWCHN)));
    CShowChnDlg *strip = view->m_pChnTip;
    ASSERT_NE(strip, nullptr);
    ASSERT_NO_FATAL_FAILURE(PauseAt(1500));
    ASSERT_NO_FATAL_FAILURE(Follow(*view));
    ASSERT_TRUE(strip->IsWindowVisible());

    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(2))); // "词汇管理"
    ASSERT_NE(frame->GetActiveView(), view);
    EXPECT_FALSE(strip->IsWindowVisible());
    ASSERT_NO_FATAL_FAILURE(Follow(*view));
    EXPECT_FALSE(strip->IsWindowVisible()) << "the hidden view's following showed the strip";

    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0))); // "主页"
    ASSERT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(strip->IsWindowVisible());
    CString strChn = TextOf(strip->m_richChn);
    strChn.Trim();
    CString strExpected = theApp.m_arrChnLines[theApp.m_nCurSentence];
    strExpected.Trim();
    EXPECT_EQ(strChn, strExpected);
    EXPECT_FALSE(strChn.IsEmpty());
}

// Once a talk opens from the catalogue, the keys go to the reading view (the catalogue's pane
// hid with the focus in it): Space pauses and resumes the talk wherever the learner's clicks then
// put the focus, and the ribbon's font boxes show the text's face and size with the next
// highlight.
TEST_F(MainRoad, SpacePausesAndResumesTheTalkFromEveryFocus)
{
    // The window starts narrower than the screen, as it does before the window manager maximises
    // it: the ribbon's panels fold and unfold, which moves their buttons along the toolkit's
    // focus chain past the panes.
    frame->MoveWindow(0, 0, 500, 600, TRUE);
    afxtest::ProcessEvents();
    frame->MoveWindow(0, 0, 1280, 800, TRUE);
    afxtest::ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(PlayTalk1());
    CQuillmereReaderView *view = frame->ActiveReaderView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), view);
    ASSERT_NO_FATAL_FAILURE(PauseAt(1500));
    ASSERT_NO_FATAL_FAILURE(Follow(*view));
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    EXPECT_STREQ(afxtest::ShownText(ribbon.FindByID(ID_FONT_FONT, FALSE)), theApp.m_strFontName);
    CString strSize;
    strSize.Format("%d", theApp.m_nFontSize);
    EXPECT_STREQ(afxtest::ShownText(ribbon.FindByID(ID_FONT_FONTSIZE, FALSE)), strSize);
    frame->OnPlay();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));

    auto clickScreen = [](const RECT &rc) {
        ASSERT_TRUE(afxtest::SimulateScreenClick(
            POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
        afxtest::ProcessEvents();
    };
    auto clickWindow = [](CWnd &wnd) {
        CRect rc;
        wnd.GetClientRect(rc);
        const POINT at{rc.Width() / 2, rc.Height() - 5};
        afxtest::SimulateMouse(wnd.GetSafeHwnd(), WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(wnd.GetSafeHwnd(), WM_LBUTTONUP, at);
        afxtest::ProcessEvents();
    };
    struct Place
    {
        const char *name;
        std::function<void()> focus;
    };
    const Place places[] = {
        {"the talk opened", [] {}},
        {"the reading text", [&] { clickWindow(*view); }},
        {"the video", // whose own click toggles half a second later, a timer not fired here
         [&] { clickWindow(frame->m_wndPlayerPane.m_dlgPlayer.m_wndVideo); }},
        {"the home tab",
         [&] {
             RECT rc{};
             ASSERT_TRUE(afxtest::CategoryTabScreenRect(&ribbon, 0, &rc));
             clickScreen(rc);
         }},
        {"a ribbon button",
         [&] {
             afxtest::RunIdle();
             RECT rc{};
             ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(ID_SCRIPT_SCRIPT), &rc));
             clickScreen(rc);
         }},
        {"the playlist",
         [&] {
             frame->OnPlaylist();
             afxtest::ProcessEvents();
             clickWindow(frame->m_wndPlaylistPane.m_wndTalkTree);
         }},
        {"the dictionary pane",
         [&] {
             frame->OnOpenDict();
             afxtest::ProcessEvents();
             clickWindow(*frame->m_wndWordPane.m_pWordView);
         }},
        {"the word-management view", // which pauses the talk as it shows
         [&] {
             ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(2)));
             afxtest::ProcessEvents();
         }},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        ASSERT_NO_FATAL_FAILURE(place.focus());
        const int nBefore = player().GetState();
        ASSERT_TRUE(nBefore == kPlaying || nBefore == kPaused) << nBefore;
        const int nToggled = nBefore == kPlaying ? kPaused : kPlaying;
        afxtest::PressKey(nullptr, VK_SPACE);
        EXPECT_TRUE(WaitFor([&] { return player().GetState() == nToggled; })) << "not toggled";
        afxtest::PressKey(nullptr, VK_SPACE);
        EXPECT_TRUE(WaitFor([&] { return player().GetState() == nBefore; })) << "not back";
        // No button took the key: the bold, italic and underline commands start these timers.
        for (UINT_PTR nEffect : afxtest::RunningTimers(view->GetSafeHwnd()))
            EXPECT_TRUE(nEffect != 800 && nEffect != 900 && nEffect != 1000) << nEffect;
        player().SetTime(1000); // the talk lasts 8 s
    }
}

// Full screen takes the player window out of the main window onto the screen; the main window
// hides and stays above other windows meanwhile, and keeps its native window throughout, so the
// desktop keeps its place and state.
TEST_F(MainRoad, FullScreenMovesThePlayerOutAndKeepsTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(PlayTalk1());
    CPlayerDlg &dlg = frame->m_wndPlayerPane.m_dlgPlayer;
    ASSERT_TRUE(dlg.IsWindowVisible());
    const unsigned long long nFrameId = afxtest::NativeWindowId(hWnd);
    ASSERT_NE(nFrameId, 0u);
    EXPECT_EQ(afxtest::NativeWindowId(dlg.m_hWnd), nFrameId) << "docked: inside the frame";
    auto doubleClickVideo = [&] {
        CRect rc;
        dlg.GetClientRect(rc);
        const POINT at{rc.Width() / 2, rc.Height() / 2};
        for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            afxtest::SimulateMouse(dlg.m_hWnd, message, at);
        afxtest::ProcessEvents();
    };

    doubleClickVideo();
    ASSERT_EQ(theApp.m_bFullscreen, 1);
    ASSERT_TRUE(afxtest::FireTimer(dlg.m_hWnd, 600)); // "MainFrameMiniMize:"
    afxtest::ProcessEvents();
    EXPECT_FALSE(frame->IsWindowVisible());
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOPMOST);
    const unsigned long long nPlayerId = afxtest::NativeWindowId(dlg.m_hWnd);
    EXPECT_NE(nPlayerId, 0u);
    EXPECT_NE(nPlayerId, nFrameId) << "full screen: a window of its own";
    EXPECT_EQ(afxtest::NativeWindowId(hWnd), nFrameId);

    afxtest::PressKey(dlg.m_hWnd, VK_ESCAPE); // the user leaves full screen
    ASSERT_EQ(theApp.m_bFullscreen, 0);
    ASSERT_TRUE(afxtest::FireTimer(dlg.m_hWnd, 700)); // "MainFrameMormalMize:"
    afxtest::ProcessEvents();
    EXPECT_TRUE(frame->IsWindowVisible());
    ASSERT_TRUE(afxtest::FireTimer(hWnd, 1300));
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(afxtest::NativeWindowId(hWnd), nFrameId);
    EXPECT_EQ(afxtest::NativeWindowId(dlg.m_hWnd), nFrameId) << "docked again";
}

} // namespace
