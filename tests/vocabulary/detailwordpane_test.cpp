// The word-detail pane: autocomplete from the dictionary through typed input, the keys and
// commands that look words up, the toolbar's update rules and the online translation address.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/web/navigation.h"
#include "tests/support/fixtures.h"
#include "tests/vocabulary/wordpanefixture.h"
#include "tools/sampledata.h"
#include "vocabulary/detailwordpane.h"

namespace {

TEST_F(WordPane, TypingFillsTheListWithTheFirstTenHeadWordsInOrder)
{
    // Twelve head words with the prefix; the dictionary yields them in key order and the list
    // keeps the first ten, sorted without regard to case.
    const std::vector<std::string> absWords = {"absurd",   "Absent",   "absolve",  "absorb",
                                               "abstain",  "abseil",   "abscess",  "absinthe",
                                               "absolute", "abstract", "abstruse", "abscond"};
    // "abandon" lacks the prefix and "cabs" holds "abs" only in its middle, so neither may reach
    // the list; only words that start with what was typed count.
    std::vector<sampledata::DictEntry> entries = {{"abandon", "x"}, {"cabs", "x"}};
    for (const std::string &word : absWords)
        entries.push_back({word, "entry"});
    // The dictionary is rewritten before any typing, so the look-ups made while typing read
    // exactly these fourteen entries.
    sampledata::WriteDictionary(dictFile(), entries);

    pane.m_comboWord.SetWindowText("abs");
    EXPECT_FALSE(pane.m_comboWord.GetDroppedState());
    EXPECT_EQ(pane.m_comboWord.GetCount(), 0);

    // The box is emptied first so that the three typed characters make the whole text, and the box
    // must still read "abs" afterwards.
    pane.m_comboWord.SetWindowText("");
    afxtest::TypeText(combo, "abs");
    CString text;
    pane.m_comboWord.GetWindowText(text);
    EXPECT_EQ(text, "abs");
    EXPECT_TRUE(pane.m_comboWord.GetDroppedState());
    // Sorted without case, the twelve run abscess, abscond, abseil, Absent, absinthe, absolute,
    // absolve, absorb, abstain, abstract, abstruse, absurd; resize(10) drops abstruse and absurd.
    std::vector<CString> expected(absWords.begin(), absWords.end());
    std::sort(expected.begin(), expected.end(),
              [](const CString &a, const CString &b) { return a.CompareNoCase(b) < 0; });
    expected.resize(10);
    EXPECT_EQ(listItems(), expected);
    // Filling the list is not a look-up: nothing is recorded until a word is picked or entered.
    EXPECT_TRUE(pane.m_lookedUp.empty());
}

TEST_F(WordPane, TheToolbarShowsItsImagesAndTheWordBoxTheLargeFont)
{
    // The first button's arrow, somewhere along the toolbar's middle row.
    const HWND hBar = pane.m_wndToolBar.GetSafeHwnd();
    // Half of the toolbar's fixed horizontal height gives its middle row, and the scan below looks
    // only at its first 30 pixels for the exact arrow colour.
    const int y = pane.m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy / 2;
    bool bArrow = false;
    for (int x = 0; x < 30 && !bArrow; ++x)
        bArrow = afxtest::WindowPixel(hBar, POINT{x, y}) == RGB(30, 110, 200);
    EXPECT_TRUE(bArrow);

    LOGFONT lf{};
    pane.m_comboWord.GetFont()->GetLogFont(&lf);
    // In a LOGFONT a positive lfHeight is a cell height, so 25 is the height of the font the box
    // was given.
    EXPECT_EQ(lf.lfHeight, 25);
}

TEST_F(WordPane, AutocompleteKeepsQuotesAndLeavesAMissingDictionaryMissing)
{
    // The stored key "can*t" must come back with its apostrophe as "can't", while "cannot" does
    // not match "can'".
    sampledata::WriteDictionary(dictFile(), {{"can*t", "x"}, {"cannot", "x"}});
    afxtest::TypeText(combo, "can'");
    EXPECT_EQ(listItems(), std::vector<CString>{"can't"});

    // With the file gone, typing must give an empty list and must not leave a new dictionary file
    // behind.
    std::filesystem::remove(dictFile());
    pane.m_comboWord.SetWindowText("");
    afxtest::TypeText(combo, "ab");
    EXPECT_EQ(pane.m_comboWord.GetCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(dictFile()));
}

TEST_F(WordPane, ClosingTheListLooksThePickedWordUpAfterItsTimer)
{
    // The item and the text are set directly, so no autocomplete runs, and only closing the open
    // list arms the pick timer.
    pane.m_comboWord.AddString("run");
    pane.m_comboWord.SetWindowText("run");
    pane.m_comboWord.ShowDropDown(TRUE);
    ASSERT_TRUE(pane.m_comboWord.GetDroppedState());
    pane.m_comboWord.ShowDropDown(FALSE);
    EXPECT_EQ(afxtest::TimerPeriod(pane.GetSafeHwnd(), CDetailWordPane::TIMER_PICKED), 500u);
    ASSERT_TRUE(afxtest::FireTimer(pane.GetSafeHwnd(), CDetailWordPane::TIMER_PICKED));
    EXPECT_EQ(pane.m_lookedUp, std::vector<CString>{"run"});
    // The second FireTimer fails because the timer no longer exists after it fired, so one close
    // of the list gives one look-up.
    EXPECT_FALSE(afxtest::FireTimer(pane.GetSafeHwnd(), CDetailWordPane::TIMER_PICKED));
}

TEST_F(WordPane, EnterLooksUpOncePerKeyDown)
{
    // Text of spaces only: Enter looks nothing up, and the focus stays in the word box.
    pane.m_comboWord.SetWindowText("   ");
    afxtest::PressKey(combo, VK_RETURN);
    EXPECT_TRUE(pane.m_lookedUp.empty());
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), combo);

    pane.m_comboWord.SetWindowText("  run ");
    afxtest::HoldKey(combo, VK_RETURN, 2); // a press and two auto-repeats
    EXPECT_EQ(pane.m_lookedUp, (std::vector<CString>{"run", "run", "run"}));
    // The spaces are trimmed before each look-up, and the trimmed word also becomes the
    // application's current word.
    EXPECT_EQ(theApp.m_strCurWord, "run");
}

// Enter while the completions are open closes the list, then looks the typed word up once.
TEST_F(WordPane, EnterClosesTheOpenListAndLooksTheTypedWordUp)
{
    // Both entries start with "went", so typing it opens the list with two items.
    sampledata::WriteDictionary(dictFile(), {{"went", "x"}, {"wentletrap", "x"}});
    pane.m_comboWord.SetWindowText("");
    afxtest::TypeText(combo, "went");
    ASSERT_TRUE(pane.m_comboWord.GetDroppedState());
    EXPECT_TRUE(pane.m_lookedUp.empty());

    afxtest::PressKey(combo, VK_RETURN);
    EXPECT_FALSE(pane.m_comboWord.GetDroppedState());
    EXPECT_EQ(pane.m_lookedUp, std::vector<CString>{"went"});
    CString text;
    pane.m_comboWord.GetWindowText(text);
    // The typed text stays as it is; it is not replaced by a list item.
    EXPECT_EQ(text, "went");
}

TEST_F(WordPane, ToolbarFollowsTheHistoryAndTheSource)
{
    theApp.m_arrWordHistory.RemoveAll();
    for (const char *word : {"one", "two", "three"})
        theApp.m_arrWordHistory.Add(word);
    struct Case
    {
        int index;
        bool prevEnabled;
        bool nextEnabled;
    };
    // Previous is off only at index 0 and Next only at the last index, 2; the middle index enables
    // both.
    for (const Case &c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.index);
        theApp.m_nWordHistoryIndex = c.index;
        // With wParam TRUE, WM_IDLEUPDATECMDUI makes the toolbar run its update handlers now
        // rather than waiting for idle time.
        pane.m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        EXPECT_EQ(!(buttonStyle(ID_WORD_PREV) & TBBS_DISABLED), c.prevEnabled);
        EXPECT_EQ(!(buttonStyle(ID_WORD_NEXT) & TBBS_DISABLED), c.nextEnabled);
    }

    // Next at the last index and previous at the first do nothing; the others step and look up.
    pane.SendMessage(WM_COMMAND, ID_WORD_NEXT);
    EXPECT_TRUE(pane.m_lookedUp.empty());
    pane.SendMessage(WM_COMMAND, ID_WORD_PREV);
    pane.SendMessage(WM_COMMAND, ID_WORD_PREV);
    pane.SendMessage(WM_COMMAND, ID_WORD_PREV);
    EXPECT_EQ(pane.m_lookedUp, (std::vector<CString>{"two", "one"}));
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 0);
    EXPECT_EQ(theApp.m_arrWordHistory.GetSize(), 3); // browsing does not reorder the history

    // Switching to the web source checks its button, disables the word box and looks up the
    // current word, "one", again.
    pane.SendMessage(WM_COMMAND, ID_WORD_WEB);
    pane.m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(theApp.m_strDictSource, "OnWordWeb");
    EXPECT_TRUE(buttonStyle(ID_WORD_WEB) & TBBS_CHECKED);
    EXPECT_FALSE(buttonStyle(ID_WORD_HOME) & TBBS_CHECKED);
    EXPECT_FALSE(pane.m_comboWord.IsWindowEnabled());
    EXPECT_EQ(pane.m_lookedUp.back(), "one"); // the current word again, from the other source

    pane.SendMessage(WM_COMMAND, ID_WORD_HOME);
    pane.m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(theApp.m_strDictSource, "OnWordHome");
    EXPECT_FALSE(buttonStyle(ID_WORD_WEB) & TBBS_CHECKED);
    EXPECT_TRUE(buttonStyle(ID_WORD_HOME) & TBBS_CHECKED);
    EXPECT_TRUE(pane.m_comboWord.IsWindowEnabled());
}

TEST_F(WordPane, AClickOnAToolbarButtonReachesThePane)
{
    theApp.m_arrWordHistory.RemoveAll();
    theApp.m_arrWordHistory.Add("one");
    theApp.m_arrWordHistory.Add("two");
    // At index 1 the looked-up "one" shows that the click on the first button ran the
    // previous-word command.
    theApp.m_nWordHistoryIndex = 1;
    const HWND hBar = pane.m_wndToolBar.GetSafeHwnd();
    const POINT first{11, pane.m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy / 2};
    afxtest::SimulateMouse(hBar, WM_LBUTTONDOWN, first);
    afxtest::SimulateMouse(hBar, WM_LBUTTONUP, first);
    // Lets the queued mouse messages be handled before the result is checked.
    afxtest::ProcessEvents();
    EXPECT_EQ(pane.m_lookedUp, std::vector<CString>{"one"});
}

TEST_F(WordPane, ALinkAskingForANewWindowOpensInTheView)
{
    // The .invalid domain never resolves, so the test only sees the navigation being asked for,
    // without any page load.
    const CString target = "http://dict.invalid/s?wd=run";
    // No margin and a 60-pixel span put the link under the point (30,30) clicked below;
    // target="_blank" makes the click ask for a new window.
    dir.writeFile("page.html", "<html><body style=\"margin:0\"><a href=\"" + std::string(target)
                                   + "\" target=\"_blank\"><span style=\"font-size:60px\">"
                                     "RUNRUNRUN</span></a></body></html>");
    CWordOnlineView *view = pane.m_pWordView;
    view->Navigate2(dir.programPath() + "page.html");
    afxtest::ProcessEvents();
    // Drops the navigation to the local page so that only the click's navigation is counted.
    afxtest::ClearNavigations();
    const HWND hView = view->GetSafeHwnd();
    afxtest::SimulateMouse(hView, WM_LBUTTONDOWN, CPoint(30, 30));
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, CPoint(30, 30));
    // One navigation, in the pane's view: no other window was sent anywhere.
    ASSERT_EQ(afxtest::Navigations().size(), 1u);
    EXPECT_EQ(afxtest::Navigations()[0].window, hView);
    EXPECT_EQ(afxtest::Navigations()[0].url, target);
}

TEST_F(WordPane, DoubleClickLooksUpTheCopiedSelection)
{
    const HWND hPane = pane.GetSafeHwnd();
    pane.m_comboWord.SetWindowText("  hello  ");
    const POINT at{25, 12}; // inside "hello" in the large font
    afxtest::SimulateMouse(combo, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(combo, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(combo, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(combo, WM_LBUTTONUP, at);
    // The double-click selected the word in the edit field: the copy takes that selection.
    afxtest::SetClipboardText("");
    ASSERT_EQ(afxtest::TimerPeriod(hPane, CDetailWordPane::TIMER_COPY), 200u);
    ASSERT_TRUE(afxtest::FireTimer(hPane, CDetailWordPane::TIMER_COPY));
    EXPECT_EQ(afxtest::ClipboardText().Trim(), "hello");
    // The copy runs on TIMER_COPY and the read and look-up on TIMER_CLIPBOARD, so both must fire
    // in that order.
    ASSERT_TRUE(afxtest::FireTimer(hPane, CDetailWordPane::TIMER_CLIPBOARD));
    EXPECT_EQ(pane.m_lookedUp, std::vector<CString>{"hello"});

    // A clipboard that cannot be opened: the text read the previous time is looked up again.
    afxtest::SetClipboardText("other");
    // With opening made to fail, "other" is never read, and the second look-up repeats "hello".
    afxtest::FailClipboardOpen(true);
    afxtest::SimulateMouse(combo, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(combo, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(combo, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(combo, WM_LBUTTONUP, at);
    ASSERT_TRUE(afxtest::FireTimer(hPane, CDetailWordPane::TIMER_COPY));
    ASSERT_TRUE(afxtest::FireTimer(hPane, CDetailWordPane::TIMER_CLIPBOARD));
    afxtest::FailClipboardOpen(false);
    EXPECT_EQ(pane.m_lookedUp, (std::vector<CString>{"hello", "hello"}));
}

TEST_F(WordPane, DoubleClickAndEnterInsideThePageReachThePane)
{
    dir.writeFile("page.html", "<html><body>run fast</body></html>");
    pane.m_pWordView->Navigate2(dir.programPath() + "page.html");
    afxtest::ProcessEvents();
    const HWND hView = pane.m_pWordView->GetSafeHwnd();

    // The double-click selects the word in the page: the copy takes it and it is looked up.
    const POINT at{12, 10};
    afxtest::SimulateMouse(hView, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, at);
    afxtest::SetClipboardText("");
    ASSERT_TRUE(afxtest::FireTimer(pane.GetSafeHwnd(), CDetailWordPane::TIMER_COPY));
    ASSERT_TRUE(afxtest::FireTimer(pane.GetSafeHwnd(), CDetailWordPane::TIMER_CLIPBOARD));
    EXPECT_EQ(pane.m_lookedUp, std::vector<CString>{"run"});

    pane.m_comboWord.SetWindowText("walk");
    // Enter inside the page looks up the word box's text, "walk", not the page's selection.
    afxtest::PressKey(hView, VK_RETURN);
    EXPECT_EQ(pane.m_lookedUp, (std::vector<CString>{"run", "walk"}));
}

TEST_F(WordPane, TranslateOnWebEncodesTheTextAndShowsThePane)
{
    // Hiding the pane first lets the final IsVisible check show that translating brings the pane
    // back.
    pane.ShowPane(FALSE, FALSE, FALSE);
    afxtest::ClearNavigations();
    // Worked: the space becomes %20, "&" becomes %26 and 跑 becomes its three UTF-8 bytes,
    // %E8%B7%91, after "#auto2auto|".
    pane.TranslateOnWeb("a b&跑");
    ASSERT_FALSE(afxtest::Navigations().empty());
    EXPECT_EQ(afxtest::Navigations().back().window, pane.m_pWordView->GetSafeHwnd());
    EXPECT_EQ(afxtest::Navigations().back().url, "http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE)
                                                     + "/#auto2auto|a%20b%26%E8%B7%91");
    EXPECT_TRUE(pane.IsVisible());
}

} // namespace
