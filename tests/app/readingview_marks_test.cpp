// Marks in the reading view of the started program: menu 119's two mark items toggle and show
// their ticks, a marked phrase is looked up whole by the hover look-up, and the automatic
// look-up shows the marked word of each new sentence in the word-detail pane. The menu is
// answered through the layer's hook, the cursor is placed with SetCursorPos and the timers are
// fired through the layer's hook.

#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/support/playerstates.h"
#include "tools/fixtures.h"

namespace {

class ReaderMarks : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        afxtest::ClearPopupMenus();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        sampledata::WriteVocabularyBook(folder.file("AppData/UserData/UnKownWord.script"),
                                        {"run", "study"});
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        view = frame->ActiveReaderView();
        ASSERT_NE(view, nullptr);
        theApp.m_strDisplayMode = "script";
        theApp.m_strDictSource = "OnWordHome";
        theApp.m_strClickGetWord.Empty();
        theApp.m_strClickMode.Empty();
        theApp.m_nRibbonCategory = 1;
        theApp.m_bHasScript = 1;
        theApp.m_nSubtitleOffset = 0;

        // "Don't stop running.", "She studies words.", "We made bread together."
        theApp.m_strCurScriptPath = ProgramPath("Playlist/talk1.script");
        view->LoadSubtitleForMedia();
        ASSERT_EQ(theApp.m_nLineCount, 3);
        theApp.m_strPlaybackStarted = "true";
        theApp.m_strPlayerState = "OnPlay";
        ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
        view->StartSentenceTracking(theApp.m_strCurScriptPath);
    }
    void TearDown() override
    {
        theApp.m_strClickGetWord.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strPlayerState.Empty();
        afxtest::ClearPopupMenus();
        StartedProgram::TearDown();
    }

    HWND ViewWnd() const { return view->GetSafeHwnd(); }
    CRichEditCtrl &edit() const { return view->GetRichEditCtrl(); }
    int CharOf(const char *pszText) const
    {
        CString strText;
        edit().GetTextRange(0, edit().GetTextLength(), strText);
        return strText.Find(pszText);
    }
    CPoint PointOf(int nChar) const
    {
        CPoint pt = edit().PosFromChar(UINT(nChar));
        return CPoint(pt.x + 2, pt.y + 4);
    }
    // Right-clicks the text and chooses an item of menu 119's "标记词汇"; answers the ticks of
    // its two items as the menu showed them.
    std::vector<bool> ChooseFromMarkMenu(UINT nChoice)
    {
        std::vector<bool> ticks;
        afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &record) {
            CMenu *pMarks = CMenu::FromHandle(record.hMenu)->GetSubMenu(4);
            for (UINT nItem : {0u, 1u}) // "标记单词", "标记词组"
                ticks.push_back(pMarks
                                && (pMarks->GetMenuState(nItem, MF_BYPOSITION) & MF_CHECKED));
            return nChoice;
        });
        const CPoint pt = PointOf(2);
        afxtest::SimulateMouse(ViewWnd(), WM_RBUTTONDOWN, pt);
        afxtest::SimulateMouse(ViewWnd(), WM_RBUTTONUP, pt);
        afxtest::ProcessEvents();
        return ticks;
    }
    bool MarkedAt(int nChar) const
    {
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        edit().SetSel(nChar, nChar + 1);
        edit().GetSelectionCharFormat(cf);
        return (cf.dwMask & CFM_BACKCOLOR) && !(cf.dwEffects & CFE_AUTOBACKCOLOR)
               && cf.crBackColor == RGB(46, 139, 87);
    }
    // The main player on a tone, paused at a time, and one following step.
    void FollowAt(int nMs)
    {
        CVlcPlayer &player = frame->MainPlayer();
        if (player.GetState() != kPaused) {
            sampledata::WriteToneWav(folder.file("tone.wav"), 10000, 8000);
            player.OpenMedia(theApp.FilePathToUtf8(ProgramPath("tone.wav")));
            player.Play();
            ASSERT_TRUE(WaitFor([&] { return player.GetState() == 3; }));
            player.Pause();
            ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPaused; }));
        }
        player.SetTime(nMs);
        ASSERT_TRUE(WaitFor([&] { return player.GetTime() == nMs; })) << nMs;
        ASSERT_TRUE(afxtest::FireTimer(ViewWnd(), 300));
    }

    CQuillmereReaderView *view = nullptr;
};

TEST_F(ReaderMarks, TheMenusMarkItemsToggleAndShowTheirTicks)
{
    EXPECT_EQ(ChooseFromMarkMenu(ID_MARK_PHRASES), (std::vector<bool>{false, false}));
    EXPECT_EQ(view->m_bPhraseMarks, 1);
    const int nPhrase = CharOf("stop running");
    EXPECT_TRUE(MarkedAt(nPhrase));
    EXPECT_TRUE(MarkedAt(nPhrase + 11));

    EXPECT_EQ(ChooseFromMarkMenu(ID_MARK_WORDS), (std::vector<bool>{false, true}));
    EXPECT_EQ(view->m_bPhraseMarks, 0);
    EXPECT_FALSE(MarkedAt(nPhrase)) << "the phrase marks are gone";
    EXPECT_TRUE(MarkedAt(CharOf("running")));
    EXPECT_TRUE(MarkedAt(CharOf("studies")));

    EXPECT_EQ(ChooseFromMarkMenu(ID_MARK_WORDS), (std::vector<bool>{true, false}));
    EXPECT_EQ(view->m_bWordMarks, 0);
    EXPECT_FALSE(MarkedAt(CharOf("running")));
    EXPECT_EQ(afxtest::PopupMenus().size(), 3u);
}

// Resting on the second word of a marked phrase looks the whole phrase up.
TEST_F(ReaderMarks, HoverLooksUpAMarkedPhraseWhole)
{
    view->SendMessage(WM_COMMAND, ID_MARK_PHRASES, 0);
    view->SendMessage(WM_COMMAND, ID_CLICK_GETWORD, 0);
    const int nPhrase = CharOf("stop running");
    CPoint pt = PointOf(nPhrase + 7);
    view->ClientToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
    ASSERT_TRUE(afxtest::FireTimer(ViewWnd(), 1100));
    ASSERT_TRUE(afxtest::FireTimer(ViewWnd(), 1200));
    EXPECT_EQ(theApp.m_strCurWord, "stop running");
    EXPECT_EQ(view->m_nHoverStart, nPhrase);
    EXPECT_EQ(view->m_nHoverEnd, nPhrase + 12);
}

// Each new sentence with a marked word shows the word in the word-detail pane, opened at half
// the screen's width; the same sentence again looks nothing up.
TEST_F(ReaderMarks, AutomaticLookUpShowsTheMarkedWordOfEachNewSentence)
{
    view->SendMessage(WM_COMMAND, ID_MARK_WORDS, 0);
    view->SendMessage(WM_COMMAND, ID_AUTO_LOOKUP, 0);
    ASSERT_EQ(view->m_bAutoLookup, 1);
    ASSERT_FALSE(frame->m_wndWordPane.IsVisible());

    ASSERT_NO_FATAL_FAILURE(FollowAt(1500));
    EXPECT_EQ(theApp.m_nCurSentence, 0);
    EXPECT_EQ(theApp.m_strCurWord, "running");
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    CRect rcPane;
    frame->m_wndWordPane.GetWindowRect(&rcPane);
    EXPECT_EQ(rcPane.Width(), 640);

    theApp.m_strCurWord = "unchanged";
    ASSERT_NO_FATAL_FAILURE(FollowAt(1600));
    EXPECT_EQ(theApp.m_strCurWord, "unchanged");
    ASSERT_NO_FATAL_FAILURE(FollowAt(3500));
    EXPECT_EQ(theApp.m_nCurSentence, 1);
    EXPECT_EQ(theApp.m_strCurWord, "study") << "the pane's dictionary has \"studies\" as \"study\"";

    // Off: the next sentence looks nothing up.
    view->SendMessage(WM_COMMAND, ID_AUTO_LOOKUP, 0);
    ASSERT_NO_FATAL_FAILURE(FollowAt(1500));
    EXPECT_EQ(theApp.m_nCurSentence, 0);
    EXPECT_EQ(theApp.m_strCurWord, "study");
}

} // namespace
