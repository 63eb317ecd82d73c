// Steering playback from the reading view inside the real main frame: the held button pauses,
// a selection of several words opens menu 119, and its repeat commands replay the selected
// sentences. The player is real libvlc on a WAV tone; mouse input goes through the
// window-system path, the menu is answered through the layer's hook.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/app/playingtalk.h"
#include "tests/playback/media.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace {

class ReaderSteering : public PlayingTalk
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithTalk({"甲。", "乙。", "丙。"}));
        ASSERT_NO_FATAL_FAILURE(PlayAndFollow());
    }

    CPoint PointOf(int nChar) const
    {
        CPoint pt = edit().PosFromChar(UINT(nChar));
        return CPoint(pt.x + 1, pt.y + 4);
    }
    // Drags the mouse over the text from one character to another.
    void Drag(int nFrom, int nTo)
    {
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, PointOf(nFrom));
        afxtest::SimulateMouse(hWnd(), WM_MOUSEMOVE, PointOf(nTo), MK_LBUTTON);
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, PointOf(nTo));
    }
    // The player at a time, playing.
    void PlayAt(int nMs)
    {
        player().SetTime(nMs);
        ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= nMs; })) << nMs;
    }
    // The player held at a time, the view's following step run there: the sentence of that
    // time is highlighted.
    void HighlightAt(int nMs)
    {
        if (player().GetState() == kPlaying)
            player().Pause();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }));
        player().SetTime(nMs);
        ASSERT_TRUE(WaitFor([&] {
            const long long nTime = player().GetTime();
            return nTime >= nMs && nTime < nMs + 300;
        })) << nMs;
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 300));
    }
    // Sentence 1, "Bravo three four.", highlighted anew.
    void HighlightBravo()
    {
        theApp.m_nCurSentence = 0;
        ASSERT_NO_FATAL_FAILURE(HighlightAt(4500));
        ASSERT_EQ(theApp.m_nCurSentence, 1);
        ASSERT_EQ(edit().GetSelText().Left(17), "Bravo three four.");
    }
    void DoubleClick(int nChar)
    {
        const CPoint pt = PointOf(nChar);
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONDBLCLK, pt);
        afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    }
};

// The display-mode buttons of the ribbon reach the view and show its update handlers' states.
TEST_F(ReaderSteering, TheRibbonsDisplayButtonsDriveTheView)
{
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    theApp.m_strShowChn.Empty();
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(ribbon.FindByID(ID_SCRIPT_PARA)));
    EXPECT_EQ(theApp.m_strDisplayMode, "para");
    ASSERT_TRUE(afxtest::ClickElement(ribbon.FindByID(ID_SHOWCHN)));
    EXPECT_EQ(theApp.m_strShowChn, "true");
    afxtest::RunIdle();
    for (UINT nID : {ID_SCRIPT_SCRIPT, ID_SCRIPT_PARA, ID_SCRIPT_DOUBLE, ID_SHOWCHN}) {
        SCOPED_TRACE(nID);
        EXPECT_FALSE(ribbon.FindByID(nID)->IsDisabled());
        EXPECT_EQ(ribbon.FindByID(nID)->IsChecked(), nID == ID_SCRIPT_PARA || nID == ID_SHOWCHN);
    }
    theApp.m_strShowChn.Empty();

    // Each layout button shows pressed after its switch, and the other two unpressed.
    const UINT layouts[] = {ID_SCRIPT_DOUBLE, ID_SCRIPT_SCRIPT, ID_SCRIPT_PARA, ID_SCRIPT_SCRIPT};
    for (UINT nChosen : layouts) {
        ASSERT_TRUE(afxtest::ClickElement(ribbon.FindByID(nChosen)));
        afxtest::RunIdle();
        for (UINT nID : {ID_SCRIPT_SCRIPT, ID_SCRIPT_PARA, ID_SCRIPT_DOUBLE})
            EXPECT_EQ(afxtest::ShownPressed(ribbon.FindByID(nID)), nID == nChosen)
                << "after " << nChosen << ", button " << nID;
    }
}

TEST_F(ReaderSteering, AHeldButtonPausesAShortClickDoesNot)
{
    const CPoint pt = PointOf(2);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 2000), 600u);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 2000));
    EXPECT_FALSE(TimerRunning(2000)) << "one-shot";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(player().GetState(), kPlaying);

    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, pt);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 2000)); // 0.6 s later, still held
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    EXPECT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }));
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, pt);
}

TEST_F(ReaderSteering, ASelectionOfSeveralWordsOpensTheMenuOnce)
{
    const int nBravo = edit().LineIndex(1);
    Drag(nBravo, nBravo + 11); // "Bravo three"
    ASSERT_EQ(edit().GetSelText(), "Bravo three");
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    EXPECT_EQ(afxtest::PopupMenus()[0].owner, hWnd());
    EXPECT_EQ(view->m_strLastSelection, "Bravo three");

    Drag(nBravo, nBravo + 11);     // the same selection again
    Drag(0, 0);                    // a click clears the selection
    Drag(nBravo + 6, nBravo + 11); // one word
    ASSERT_EQ(edit().GetSelText(), "three");
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);

    // Not in the bilingual layout.
    view->SendMessage(WM_COMMAND, ID_SCRIPT_DOUBLE, 0);
    Drag(edit().LineIndex(2), edit().LineIndex(2) + 11);
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);
}

// The sentence highlight is no selection of the learner's: a click inside it opens no menu, a
// double click on one of its words looks that word up, also when the next sentence is
// highlighted before the look-up runs, and a drag that starts inside it selects from there.
TEST_F(ReaderSteering, APressInsideTheSentenceHighlightActsAsOnPlainText)
{
    const int nBravo = edit().LineIndex(1);
    ASSERT_NO_FATAL_FAILURE(HighlightBravo());
    const CPoint inside = PointOf(nBravo + 7);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONDOWN, inside);
    afxtest::SimulateMouse(hWnd(), WM_LBUTTONUP, inside);
    afxtest::ProcessEvents();
    EXPECT_TRUE(afxtest::PopupMenus().empty()) << "a click opened the selection menu";
    EXPECT_EQ(edit().GetSelText(), "");

    // Each double click at its own word: a press where the last double click was would be the
    // third click, which selects the whole line.
    struct Case
    {
        const char *name;
        int nNextSentenceMs; // 0: the highlight stays until the look-up
        int nOffset;         // of the word in the sentence
        const char *word;
    };
    for (const Case &c : {Case{"highlight kept", 0, 7, "three"},
                          Case{"next sentence meanwhile", 7500, 13, "four"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(HighlightBravo());
        theApp.m_strCurWord.Empty();
        DoubleClick(nBravo + c.nOffset);
        EXPECT_EQ(edit().GetSelText(), c.word);
        if (c.nNextSentenceMs) {
            ASSERT_NO_FATAL_FAILURE(HighlightAt(c.nNextSentenceMs));
            ASSERT_EQ(theApp.m_nCurSentence, 2);
        }
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 100));
        EXPECT_EQ(theApp.m_strCurWord, c.word);
        afxtest::ProcessEvents();
        EXPECT_TRUE(afxtest::PopupMenus().empty());
    }

    // Two words dragged from inside the highlight: the menu opens on the release.
    ASSERT_NO_FATAL_FAILURE(HighlightBravo());
    Drag(nBravo + 6, nBravo + 16);
    ASSERT_EQ(edit().GetSelText(), "three four");
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);
}

TEST_F(ReaderSteering, TheRightButtonOpensTheMenuOnceOutsideTheBilingualLayout)
{
    const CPoint pt = PointOf(3);
    afxtest::SimulateMouse(hWnd(), WM_RBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_RBUTTONUP, pt);
    afxtest::ProcessEvents();
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    CPoint ptScreen = pt;
    view->ClientToScreen(&ptScreen);
    EXPECT_EQ(afxtest::PopupMenus()[0].x, ptScreen.x);
    EXPECT_EQ(afxtest::PopupMenus()[0].y, ptScreen.y);

    theApp.m_bHasScript = 0;
    afxtest::SimulateMouse(hWnd(), WM_RBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_RBUTTONUP, pt);
    theApp.m_bHasScript = 1;
    theApp.m_strDisplayMode = "engchn";
    afxtest::SimulateMouse(hWnd(), WM_RBUTTONDOWN, pt);
    afxtest::SimulateMouse(hWnd(), WM_RBUTTONUP, pt);
    afxtest::ProcessEvents();
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);

    // The keyboard's menu key opens it at the selection's start.
    edit().SetSel(5, 5);
    afxtest::PressMenuKey(hWnd());
    ASSERT_EQ(afxtest::PopupMenus().size(), 2u);
    CPoint ptCaret = edit().PosFromChar(5);
    view->ClientToScreen(&ptCaret);
    EXPECT_EQ(afxtest::PopupMenus()[1].x, ptCaret.x);
    EXPECT_EQ(afxtest::PopupMenus()[1].y, ptCaret.y);
}

// "复读2次" chosen from the menu over a selection inside sentence 1 (4.000-6.000 s): playback
// starts at the sentence, then runs twice from 3.500 to 6.500 s, then following goes on.
TEST_F(ReaderSteering, RepeatTwiceReplaysTheSelectedSentenceWithMargins)
{
    std::vector<CString> items;
    afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &record) {
        CMenu *pMenu = CMenu::FromHandle(record.hMenu);
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
            CString strItem;
            pMenu->GetMenuString(i, strItem, MF_BYPOSITION);
            items.push_back(strItem);
        }
        return UINT(ID_REPEAT_2);
    });
    const int nBravo = edit().LineIndex(1);
    Drag(nBravo + 2, nBravo + 12); // "avo three "
    afxtest::ProcessEvents();      // the chosen command arrives as a posted message
    EXPECT_EQ(items,
              (std::vector<CString>{"剪切(&T)\tCtrl+X", "复制(&C)\tCtrl+C", "粘贴(&P)\tCtrl+V", "",
                                    "标记词汇", "复读选中句", "在线翻译"}));
    EXPECT_EQ(theApp.m_nRepeatCount, 2);
    EXPECT_EQ(theApp.m_nRepeatStart, 3500);
    EXPECT_EQ(theApp.m_nRepeatEnd, 6500);
    EXPECT_EQ(view->m_nRepeatFirst, 1);
    EXPECT_EQ(view->m_nRepeatLast, 1);
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 300), 100u);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));
    EXPECT_TRUE(WaitFor([&] { return player().GetTime() >= 4000; }));
    EXPECT_LT(player().GetTime(), 5000) << "the first pass starts at the sentence";

    for (int nLeft : {1, 0}) {
        SCOPED_TRACE(nLeft);
        PlayAt(6600);
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 300));
        EXPECT_EQ(theApp.m_nRepeatCount, nLeft);
        EXPECT_TRUE(WaitFor([&] {
            return player().GetTime() >= 3500 && player().GetTime() < 4000;
        })) << player().GetTime();
    }
    PlayAt(7500);
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 300));
    EXPECT_EQ(theApp.m_nCurSentence, 2) << "following goes on";
}

TEST_F(ReaderSteering, RepeatRangesComeFromTheParagraphTextIndentsIncluded)
{
    view->SendMessage(WM_COMMAND, ID_SCRIPT_PARA, 0);
    const SentenceRecord &bravo = theApp.m_SentenceTable[1];
    const int nBravo = bravo.fgnstartpos + theApp.m_arrSentenceOffset[1];
    CString strSentence;
    edit().GetTextRange(nBravo, nBravo + bravo.fgntxtlen, strSentence);
    ASSERT_EQ(strSentence, "Bravo three four. ");

    struct Case
    {
        int nStart, nEnd, nFirst, nLast, nCount;
    };
    const Case cases[] = {
        {nBravo, nBravo + 5, 1, 1, 4},                       // inside sentence 1
        {nBravo - 3, nBravo + bravo.fgntxtlen + 2, 0, 2, 4}, // over both boundaries
        {0, 4, 0, 0, 0},                                     // only the indent: cancelled
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.nStart << ".." << c.nEnd);
        view->m_nRepeatFirst = view->m_nRepeatLast = 0;
        edit().SetSel(c.nStart, c.nEnd);
        view->SendMessage(WM_COMMAND, ID_REPEAT_4, 0);
        EXPECT_EQ(theApp.m_nRepeatCount, c.nCount);
        EXPECT_EQ(view->m_nRepeatFirst, c.nFirst);
        EXPECT_EQ(view->m_nRepeatLast, c.nLast);
        EXPECT_EQ(afxtest::TimerPeriod(hWnd(), 300), 100u) << "following runs again";
    }
}

} // namespace
