// Words of the reading view looked up in the real main frame: hover look-up with the mini word
// window, the double-click look-up in the word-detail pane and the web translation commands.
// The cursor is placed with SetCursorPos, mouse input goes through the window-system path and
// the view's timers are fired through the layer's hook.

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/pane_hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/web/navigation.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tools/fixtures.h"
#include "vocabulary/minihtmldlg.h"

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kHoverBack = RGB(255, 153, 18);

class ReaderLookup : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        view = frame->ActiveReaderView();
        ASSERT_NE(view, nullptr);
        theApp.m_strDisplayMode = "script";
        theApp.m_strDictSource = "OnWordHome";
        theApp.m_strClickGetWord.Empty();
        theApp.m_strSilentLookup.Empty();
        theApp.m_strWordFound.Empty();
        theApp.m_arrWordHistory.RemoveAll();
        theApp.m_nRibbonCategory = 1;
        theApp.m_bHasScript = 1;

        sampledata::WriteTalkScript(folder.file("talk.script"),
                                    {{1000, 3000, "Hello world, we walk.", "你好。"},
                                     {4000, 6000, "It is time: now.", "时间。"},
                                     {7000, 9000, "Stop (run) together.", "停。"}},
                                    sampledata::SmallLexicon());
        theApp.m_strCurScriptPath = FromOsPath(folder.file("talk.script").string());
        view->LoadSubtitleForMedia();
        ASSERT_EQ(theApp.m_nLineCount, 3);
        theApp.m_strPlayerState = "OnPause";
        view->SetFocus();
        afxtest::ProcessEvents();
        afxtest::ClearNavigations();
    }
    void TearDown() override
    {
        theApp.m_strClickGetWord.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strPlayerState.Empty();
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    HWND hWnd() const { return view->GetSafeHwnd(); }
    CRichEditCtrl &edit() const { return view->GetRichEditCtrl(); }
    // The client point inside character nChar.
    CPoint PointOf(int nChar) const
    {
        CPoint pt = edit().PosFromChar(UINT(nChar));
        return CPoint(pt.x + 2, pt.y + 4);
    }
    int CharOf(const char *pszText) const
    {
        CString strText;
        edit().GetTextRange(0, edit().GetTextLength(), strText);
        return strText.Find(pszText);
    }
    // The mouse rests over a character: the cursor is there, one idle tick, then the look-up.
    void RestOn(int nChar)
    {
        CPoint pt = PointOf(nChar);
        view->ClientToScreen(&pt);
        SetCursorPos(pt.x, pt.y);
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 1100));
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 1200));
    }
    // The addresses a window was sent to since the last call.
    std::vector<CString> NavigationsOf(HWND hWindow)
    {
        std::vector<CString> urls;
        for (const auto &record : afxtest::Navigations())
            if (record.window == hWindow)
                urls.push_back(record.url);
        afxtest::ClearNavigations();
        return urls;
    }
    std::vector<CString> MiniNavigations()
    {
        return NavigationsOf(theApp.m_dlgMiniHtml.m_browser.GetSafeHwnd());
    }
    std::vector<CString> PaneNavigations()
    {
        return NavigationsOf(frame->m_wndWordPane.m_pWordView->GetSafeHwnd());
    }
    // The character format of one character; the selection is put back.
    CHARFORMAT2 FormatAt(int nChar) const
    {
        long nStart = 0, nEnd = 0;
        edit().GetSel(nStart, nEnd);
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        edit().SetSel(nChar, nChar + 1);
        edit().GetSelectionCharFormat(cf);
        edit().SetSel(nStart, nEnd);
        return cf;
    }
    bool Highlighted(int nChar) const
    {
        const CHARFORMAT2 cf = FormatAt(nChar);
        return (cf.dwMask & CFM_BACKCOLOR) && !(cf.dwEffects & CFE_AUTOBACKCOLOR)
               && cf.crBackColor == kHoverBack && cf.crTextColor == RGB(255, 255, 255)
               && (cf.dwEffects & CFE_BOLD);
    }
    static CString Online(const char *pszEncoded)
    {
        return "http://" + AfxGetServerHost(HOST_DICTIONARY_PAGE) + "/s?wd=" + pszEncoded;
    }
    // Plays the talk's tone so that the player reports state 3.
    void Play()
    {
        sampledata::WriteToneWav(folder.file("tone.wav"), 20000, 8000);
        frame->MainPlayer().OpenMedia(
            theApp.FilePathToUtf8(FromOsPath(folder.file("tone.wav").string())));
        frame->OnPlay();
        ASSERT_TRUE(WaitFor([&] { return frame->MainPlayer().GetState() == kPlaying; }));
    }

    CQuillmereReaderView *view = nullptr;
};

TEST_F(ReaderLookup, HoverLooksUpTheCleanedWordSilentlyAndOpensTheMiniWindow)
{
    view->SendMessage(WM_COMMAND, ID_CLICK_GETWORD, 0);
    ASSERT_EQ(theApp.m_strClickGetWord, "true");
    EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 1100), 100u);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 1200), 1000u);

    struct Case
    {
        const char *pszHovered; // the text whose second character the mouse rests on
        const char *pszWord;
        int nLength;
        CString strMiniPage;
    };
    const Case cases[] = {
        {"world,", "world", 5, Online("world")},
        {"time:", "time", 4, Online("time")},
        {"walk.", "walk", 4, theApp.m_strWordHtmlPath}, // found: its word page
        {"run)", "run", 3, theApp.m_strWordHtmlPath},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszHovered);
        const int nWord = CharOf(c.pszHovered);
        ASSERT_GE(nWord, 0);
        RestOn(nWord + 1);
        EXPECT_EQ(theApp.m_strCurWord, c.pszWord);
        EXPECT_EQ(theApp.m_strSilentLookup, "true");
        EXPECT_FALSE(frame->m_wndWordPane.IsVisible()) << "the silent look-up shows no pane";
        EXPECT_EQ(view->m_nHoverStart, nWord);
        EXPECT_EQ(view->m_nHoverEnd, nWord + c.nLength);
        for (int i = nWord - 1; i <= nWord + c.nLength; ++i)
            EXPECT_EQ(Highlighted(i), i >= nWord && i < nWord + c.nLength) << i;
        EXPECT_TRUE(theApp.m_dlgMiniHtml.IsWindowVisible());
        CRect rcMini;
        theApp.m_dlgMiniHtml.GetWindowRect(&rcMini);
        EXPECT_EQ(rcMini.Size(), CSize(500, 350));
        EXPECT_EQ(MiniNavigations(), std::vector<CString>{c.strMiniPage});
        EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 700), 2000u);

        // The cursor is beside the window, not over it: the next tick of 700 closes it.
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 700));
        EXPECT_FALSE(theApp.m_dlgMiniHtml.IsWindowVisible());
        for (int i = nWord - 1; i <= nWord + c.nLength; ++i)
            EXPECT_FALSE(Highlighted(i)) << i;
    }

    // A dictionary that cannot be opened reports "false": no word page, the online one.
    fs::remove(ToOsPath(theApp.m_strBaseDictPath));
    fs::create_directories(ToOsPath(theApp.m_strBaseDictPath));
    RestOn(CharOf("walk.") + 1);
    EXPECT_EQ(theApp.m_strWordFound, "false");
    EXPECT_EQ(MiniNavigations(), std::vector<CString>{Online("walk")});
}

// The window opens beside the cursor, or to its left and above it where the view's right or
// bottom edge is too close; it stays while the mouse is over it.
TEST_F(ReaderLookup, TheMiniWindowTurnsAwayFromCloseEdgesAndStaysWhileTheMouseIsOverIt)
{
    view->SendMessage(WM_COMMAND, ID_CLICK_GETWORD, 0);
    const int nWorld = CharOf("world") + 1;
    CRect rcFull;
    view->GetWindowRect(&rcFull);
    frame->ScreenToClient(&rcFull);
    struct Case
    {
        CSize viewSize;
        bool bLeft, bAbove;
    };
    const Case cases[] = {{rcFull.Size(), false, false}, {CSize(400, 300), true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.viewSize.cx);
        view->MoveWindow(rcFull.left, rcFull.top, c.viewSize.cx, c.viewSize.cy, TRUE);
        afxtest::ProcessEvents();
        view->m_strLastHoverWord.Empty();
        RestOn(nWorld);
        ASSERT_TRUE(theApp.m_dlgMiniHtml.IsWindowVisible());

        CRect rcView;
        view->GetClientRect(&rcView);
        view->ClientToScreen(&rcView);
        CPoint ptCursor;
        GetCursorPos(&ptCursor);
        ASSERT_EQ(rcView.right - ptCursor.x < 500, c.bLeft)
            << "the case needs that geometry: " << rcView.right << " " << ptCursor.x;
        ASSERT_EQ(rcView.bottom - ptCursor.y < 350, c.bAbove);
        CRect rcMini;
        theApp.m_dlgMiniHtml.GetWindowRect(&rcMini);
        EXPECT_EQ(rcMini.left, c.bLeft ? rcView.right - 520 : ptCursor.x + 20);
        EXPECT_EQ(rcMini.top, c.bAbove ? ptCursor.y - 370 : ptCursor.y + 20);

        SetCursorPos(rcMini.left + 10, rcMini.top + 10);
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 700));
        EXPECT_TRUE(theApp.m_dlgMiniHtml.IsWindowVisible()) << "the mouse is over it";
        SetCursorPos(rcMini.left, rcMini.top + 10); // on the edge: not inside
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 700));
        EXPECT_FALSE(theApp.m_dlgMiniHtml.IsWindowVisible());
    }
}

// After the window closed, the resting mouse does not look the same word up again; a move does.
TEST_F(ReaderLookup, TheSameWordIsLookedUpAgainOnlyAfterTheMouseMoved)
{
    view->SendMessage(WM_COMMAND, ID_CLICK_GETWORD, 0);
    const int nWorld = CharOf("world") + 1;
    RestOn(nWorld);
    ASSERT_EQ(MiniNavigations().size(), 1u);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 700));
    ASSERT_FALSE(theApp.m_dlgMiniHtml.IsWindowVisible());

    RestOn(nWorld);
    EXPECT_TRUE(MiniNavigations().empty());
    EXPECT_FALSE(theApp.m_dlgMiniHtml.IsWindowVisible());

    afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, PointOf(nWorld + 1));
    RestOn(nWorld);
    EXPECT_EQ(MiniNavigations().size(), 1u);
    EXPECT_TRUE(theApp.m_dlgMiniHtml.IsWindowVisible());
}

// Hover look-up needs a resting mouse, the reading category and no open mini window; switched
// off, its timers stop but an open window stays until the mouse leaves it.
TEST_F(ReaderLookup, HoverLookupActsOnlyWhenItShould)
{
    const int nWorld = CharOf("world") + 1;
    afxtest::RunIdle();
    CMFCRibbonBaseElement *pButton = frame->m_wndRibbonBar.FindByID(ID_CLICK_GETWORD);
    ASSERT_NE(pButton, nullptr);
    EXPECT_FALSE(pButton->IsDisabled());
    EXPECT_FALSE(pButton->IsChecked());
    ASSERT_TRUE(afxtest::ClickElement(pButton)); // reaches the active view
    EXPECT_EQ(theApp.m_strClickGetWord, "true");
    afxtest::RunIdle();
    EXPECT_TRUE(pButton->IsChecked());

    CPoint pt = PointOf(nWorld);
    view->ClientToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 1200));
    EXPECT_TRUE(MiniNavigations().empty()) << "no idle tick yet";

    theApp.m_nRibbonCategory = 2;
    RestOn(nWorld);
    EXPECT_TRUE(MiniNavigations().empty()) << "not in the vocabulary category";
    theApp.m_nRibbonCategory = 1;
    view->ShowWindow(SW_HIDE);
    RestOn(nWorld);
    EXPECT_TRUE(MiniNavigations().empty()) << "not while the view is hidden";
    view->ShowWindow(SW_SHOW);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 1200));
    ASSERT_EQ(MiniNavigations().size(), 1u) << "the ticks counted meanwhile";
    RestOn(CharOf("walk") + 1);
    EXPECT_TRUE(MiniNavigations().empty()) << "the mini window is open";

    view->SendMessage(WM_COMMAND, ID_CLICK_GETWORD, 0);
    EXPECT_TRUE(theApp.m_strClickGetWord.IsEmpty());
    const std::vector<UINT_PTR> timers = afxtest::RunningTimers(hWnd());
    EXPECT_EQ(std::count(timers.begin(), timers.end(), 1100), 0);
    EXPECT_EQ(std::count(timers.begin(), timers.end(), 1200), 0);
    EXPECT_TRUE(theApp.m_dlgMiniHtml.IsWindowVisible());
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 700));
    EXPECT_FALSE(theApp.m_dlgMiniHtml.IsWindowVisible());

    theApp.m_bHasScript = 0;
    afxtest::RunIdle();
    EXPECT_TRUE(pButton->IsDisabled());
}

// While playing, the hover highlight leaves the sentence selected; the online source shows the
// online page and keeps the word in the history.
TEST_F(ReaderLookup, WhilePlayingTheSentenceStaysSelectedAndTheWebSourceKeepsHistory)
{
    theApp.m_strDictSource = "OnWordWeb";
    theApp.m_strPlayerState = "OnPlay";
    view->m_nSelStart = edit().LineIndex(1);
    view->m_nSelEnd = view->m_nSelStart + 16;
    view->SendMessage(WM_COMMAND, ID_CLICK_GETWORD, 0);
    const int nTime = CharOf("time");
    RestOn(nTime);
    EXPECT_TRUE(Highlighted(nTime));
    long nStart = 0, nEnd = 0;
    edit().GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, view->m_nSelStart);
    EXPECT_EQ(nEnd, view->m_nSelEnd);
    EXPECT_EQ(MiniNavigations(), std::vector<CString>{Online("time")});
    ASSERT_EQ(theApp.m_arrWordHistory.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrWordHistory[0], "time");
    EXPECT_TRUE(PaneNavigations().empty()) << "the pane is not asked";

    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 700));
    EXPECT_FALSE(Highlighted(nTime));
    edit().GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, view->m_nSelStart);
}

TEST_F(ReaderLookup, ADoubleClickLooksTheWordUpInTheDockedPane)
{
    theApp.m_strSilentLookup = "true"; // left by a hover look-up
    theApp.m_strPlayerState = "OnStop";
    ASSERT_FALSE(frame->m_wndWordPane.IsVisible());
    const CPoint pt = PointOf(CharOf("walk") + 1);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDBLCLK, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    ASSERT_EQ(edit().GetSelText(), "walk");
    EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 100), 200u);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
    EXPECT_FALSE(afxtest::FireTimer(hWnd(), 100)) << "one-shot";

    EXPECT_EQ(theApp.m_strCurWord, "walk");
    EXPECT_TRUE(theApp.m_strSilentLookup.IsEmpty());
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    CRect rcPane;
    frame->m_wndWordPane.GetWindowRect(&rcPane);
    EXPECT_EQ(rcPane.Width(), 640);
    EXPECT_EQ(PaneNavigations(), std::vector<CString>{theApp.m_strWordHtmlPath});

    // A selection of blanks only looks nothing up.
    edit().SetSel(CharOf(" we"), CharOf(" we") + 1);
    view->SetTimer(100, 200, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
    EXPECT_EQ(theApp.m_strCurWord, "walk");
    EXPECT_TRUE(PaneNavigations().empty());
}

// While a talk plays, the following step may highlight the next sentence between a double click
// and timer 100: the look-up takes the word the control selected, also when the press was on the
// blank beside it, and never the sentence highlight.
TEST_F(ReaderLookup, ADoubleClickedWordIsLookedUpWhenTheNextSentenceIsHighlightedMeanwhile)
{
    theApp.m_strPlayerState = "OnPlay";
    auto highlightNextSentence = [&] {
        view->m_nSelStart = edit().LineIndex(1);
        view->m_nSelEnd = view->m_nSelStart + 16;
        edit().SetSel(view->m_nSelStart, view->m_nSelEnd);
    };
    // The middle of the blank between "world," and "we".
    const int nBlank = CharOf(" we");
    const CPoint left = edit().PosFromChar(UINT(nBlank));
    const CPoint right = edit().PosFromChar(UINT(nBlank + 1));
    const CPoint pt((left.x + right.x) / 2, left.y + 4);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDBLCLK, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    afxtest::ProcessEvents();
    CString strSelected = edit().GetSelText();
    strSelected.Trim();
    ASSERT_FALSE(strSelected.IsEmpty()) << "the control selects a word beside the blank";
    highlightNextSentence();
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
    EXPECT_EQ(theApp.m_strCurWord, strSelected);

    // A double click that left no word of its own (the selection is the highlight) looks
    // nothing up.
    theApp.m_strCurWord.Empty();
    afxtest::ClearNavigations();
    highlightNextSentence();
    view->SetTimer(100, 200, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
    EXPECT_TRUE(theApp.m_strCurWord.IsEmpty()) << theApp.m_strCurWord.GetString();
    EXPECT_TRUE(PaneNavigations().empty());
}

// The pane's close button only hides it: a later double-click look-up shows it again with the
// entry, and so does "词典窗口".
TEST_F(ReaderLookup, AClosedWordPaneComesBackForTheNextLookUp)
{
    theApp.m_strPlayerState = "OnStop";
    CDetailWordPane &pane = frame->m_wndWordPane;
    auto closeByItsButton = [&] {
        RECT rc{};
        ASSERT_TRUE(afxtest::PaneCloseButtonScreenRect(&pane, &rc));
        CPoint at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        pane.ScreenToClient(&at);
        afxtest::SimulateMouse(pane.GetSafeHwnd(), WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(pane.GetSafeHwnd(), WM_LBUTTONUP, at);
        afxtest::ProcessEvents();
        ASSERT_FALSE(pane.IsVisible());
        ASSERT_TRUE(IsWindow(pane.m_pWordView->GetSafeHwnd())) << "the pane's view was destroyed";
    };
    auto expectShownAtHalfTheScreen = [&] {
        EXPECT_TRUE(pane.IsVisible());
        CRect rcPane;
        pane.GetWindowRect(&rcPane);
        EXPECT_EQ(rcPane.Width(), 640);
    };
    frame->OnOpenDict();
    ASSERT_NO_FATAL_FAILURE(closeByItsButton());

    const CPoint pt = PointOf(CharOf("walk") + 1);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDBLCLK, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
    EXPECT_EQ(theApp.m_strCurWord, "walk");
    expectShownAtHalfTheScreen();
    EXPECT_EQ(PaneNavigations(), std::vector<CString>{theApp.m_strWordHtmlPath});

    ASSERT_NO_FATAL_FAILURE(closeByItsButton());
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(frame->m_wndRibbonBar.FindByID(ID_OPENDICT)));
    expectShownAtHalfTheScreen();
}

TEST_F(ReaderLookup, TranslationCommandsShowTheEncodedSelectionAndPausePlayback)
{
    Play();
    view->CreateChnTipWindow();
    view->m_pChnTip->ShowWindow(SW_SHOWNOACTIVATE);
    const CString strSiteA = "http://" + AfxGetServerHost(HOST_TRANSLATION_SITE);
    const CString strSiteB = "http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE);

    // The view's text has no "&": the selection is put into the text for the test.
    edit().SetSel(0, 5);
    edit().ReplaceSel(" a b&c ");
    edit().SetSel(0, 7);
    view->SendMessage(WM_COMMAND, ID_TRANSLATE_SITE_A, 0);
    EXPECT_EQ(theApp.m_strDictSource, "OnWordWeb");
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    EXPECT_EQ(PaneNavigations(), std::vector<CString>{strSiteA + "/#auto/zh-CN/a%20b%26c"});
    EXPECT_FALSE(view->m_pChnTip->IsWindowVisible());
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    EXPECT_TRUE(WaitFor([&] { return frame->MainPlayer().GetState() == kPaused; }));
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 500), 200u);

    // Paused: the page is shown and refreshed, playback is left alone.
    frame->KillTimer(500);
    edit().SetSel(CharOf("time"), CharOf("time") + 4);
    view->SendMessage(WM_COMMAND, ID_TRANSLATE_SITE_B, 0);
    EXPECT_EQ(PaneNavigations(),
              (std::vector<CString>{strSiteB + "/#auto2auto|time", strSiteB + "/#auto2auto|time"}));
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 500), 0u);

    // Command 32808 neither pauses nor hides; an empty selection does nothing.
    frame->m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    edit().SetSel(CharOf("Stop"), CharOf("Stop") + 4);
    view->SendMessage(WM_COMMAND, ID_TRANSLATE_SELECTION, 0);
    EXPECT_EQ(PaneNavigations(),
              std::vector<CString>{strSiteA + "/?hl=zh-CN&tab=wT#en/zh-CN/Stop"});
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    edit().SetSel(3, 3);
    for (UINT nID : {ID_TRANSLATE_SITE_A, ID_TRANSLATE_SITE_B, ID_TRANSLATE_SELECTION})
        view->SendMessage(WM_COMMAND, nID, 0);
    EXPECT_TRUE(PaneNavigations().empty());
}

} // namespace
