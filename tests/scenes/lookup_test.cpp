// Words looked up as a learner looks them up: a double click on a word of the sentence being
// spoken, and the dictionary pane opened after the word-management view.

#include <algorithm>

#include "platform/testing/menu_hooks.h"
#include "platform/testing/pane_hooks.h"
#include "platform/web/navigation.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tests/scenes/scene.h"
#include "vocabulary/detailwordpane.h"

namespace scenes {
namespace {

class Lookup : public Scene
{
protected:
    CString BoxText()
    {
        CString strText;
        frame->m_wndWordPane.m_comboWord.GetWindowText(strText);
        return strText;
    }
    CString PageText()
    {
        CWordOnlineView *pView = frame->m_wndWordPane.m_pWordView;
        CString strText = pView ? afxtest::WebViewText(pView->GetSafeHwnd()) : CString();
        strText.TrimLeft();
        return strText;
    }
};

// A double click on a word inside the playback highlight looks that word up and opens no menu,
// sentence after sentence while the talk plays on.
TEST_F(Lookup, ADoubleClickOnAWordOfTheSpokenSentenceLooksItUp)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CQuillmereReaderView &view = *frame->ActiveReaderView();
    CRichEditCtrl &edit = view.GetRichEditCtrl();
    // A head word of each of the three sentences.
    const char *const words[] = {"stop", "words", "bread"};
    for (int nTry = 0; nTry < 3; ++nTry) {
        SCOPED_TRACE(nTry);
        // Inside a sentence, well before the next one starts.
        ASSERT_TRUE(WaitUntil([&] {
            const long long nIn = TimeMs() % kSentenceMs;
            return State() == kPlaying && nIn > 1500 && nIn < 3500
                   && theApp.m_nCurSentence == int(TimeMs() / kSentenceMs);
        }));
        Settle();
        long nStart = 0, nEnd = 0;
        edit.GetSel(nStart, nEnd);
        CString strSentence;
        edit.GetTextRange(nStart, nEnd, strSentence);
        const char *word = words[theApp.m_nCurSentence % 3];
        const int nAt = strSentence.Find(word);
        ASSERT_GE(nAt, 0) << "the highlight holds " << strSentence.GetString();
        // The middle of the word's second letter.
        const CPoint left = edit.PosFromChar(UINT(nStart + nAt + 1));
        const CPoint right = edit.PosFromChar(UINT(nStart + nAt + 2));
        const POINT at{(left.x + right.x) / 2, left.y + theApp.m_nLineHeight / 2};
        ASSERT_NE(BoxText(), word);
        const size_t nMenus = afxtest::PopupMenus().size();
        DoubleClickAt(ScreenPoint(edit, at));
        EXPECT_TRUE(WaitUntil([&] { return BoxText() == word; }, 3000))
            << "looked up \"" << BoxText().GetString() << "\" for \"" << word << "\"";
        EXPECT_EQ(afxtest::PopupMenus().size(), nMenus) << "a menu opened";
        // The learner closes the dictionary pane and waits for the next sentence.
        RECT rcClose{};
        CDetailWordPane &pane = frame->m_wndWordPane;
        if (afxtest::PaneCloseButtonScreenRect(&pane, &rcClose))
            ClickAt(Centre(rcClose));
        const int nSentence = theApp.m_nCurSentence;
        ASSERT_TRUE(
            WaitUntil([&] { return !pane.IsVisible() && theApp.m_nCurSentence != nSentence; }));
    }
}

// A look-up beside the playing video leaves the text readable beside the word's page: every
// sentence on the screen shows its first word whole on one line. Closing the dictionary brings
// the panes back as they were.
TEST_F(Lookup, TheTextBesideThePlayingVideoStaysReadableAfterALookUp)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    CQuillmereReaderView &view = *frame->ActiveReaderView();
    CRichEditCtrl &edit = view.GetRichEditCtrl();
    CDockablePane &playerPane = frame->m_wndPlayerPane;
    CDetailWordPane &dict = frame->m_wndWordPane;
    auto width = [](CWnd &wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        return rect.Width();
    };
    ASSERT_TRUE(WaitUntil([&] {
        return playerPane.IsVisible() && !dict.IsVisible() && State() == kPlaying
               && TimeMs() % kSentenceMs > 1500 && TimeMs() % kSentenceMs < 3500;
    }));
    Settle();
    const int nPlayerBefore = width(playerPane), nTextBefore = width(view);

    long nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    CString strSentence;
    edit.GetTextRange(nStart, nEnd, strSentence);
    const int nSpace = strSentence.Find(' ', strSentence.Find(' ') + 1);
    ASSERT_GT(nSpace, 0) << strSentence.GetString();
    // The second word of the spoken sentence, at the middle of its second letter.
    const int nWord = strSentence.Find(' ') + 1;
    const CString strWord = strSentence.Mid(nWord, nSpace - nWord);
    const CPoint left = edit.PosFromChar(UINT(nStart + nWord + 1));
    const CPoint right = edit.PosFromChar(UINT(nStart + nWord + 2));
    DoubleClickAt(ScreenPoint(edit, {(left.x + right.x) / 2, left.y + theApp.m_nLineHeight / 2}));
    ASSERT_TRUE(WaitUntil([&] { return dict.IsVisible() && BoxText() == strWord; }, 3000))
        << "looked up \"" << BoxText().GetString() << "\" for \"" << strWord.GetString() << "\"";
    EXPECT_TRUE(WaitUntil([&] { return PageText().Find(strWord) >= 0; }, 3000))
        << "the page says \"" << PageText().Left(40).GetString() << "\"";
    Settle();

    // The text keeps a third of the span from the player's outer edge to the dictionary's.
    CRect rcPlayer, rcDict;
    playerPane.GetWindowRect(rcPlayer);
    dict.GetWindowRect(rcDict);
    const int nSpan = std::max(rcPlayer.right, rcDict.right) - std::min(rcPlayer.left, rcDict.left);
    EXPECT_GE(3 * width(view), nSpan)
        << "player " << width(playerPane) << ", dictionary " << width(dict);
    CRect rcText;
    edit.GetClientRect(rcText);
    int nShown = 0;
    for (int i = 0; i < kSentences; ++i) {
        SCOPED_TRACE(i);
        const int nFirst = theApp.m_SentenceTable[i].fgnstartpos + theApp.m_arrSentenceOffset[i];
        const CPoint first = edit.PosFromChar(UINT(nFirst));
        if (first.y < 0 || first.y + theApp.m_nLineHeight > rcText.bottom)
            continue; // scrolled out of sight
        CString strLine;
        edit.GetTextRange(nFirst, nFirst + 40, strLine);
        const int nFirstWord = strLine.Find(' ');
        ASSERT_GT(nFirstWord, 0) << strLine.GetString();
        const CPoint last = edit.PosFromChar(UINT(nFirst + nFirstWord - 1));
        EXPECT_EQ(last.y, first.y) << "the first word of \"" << strLine.GetString() << "\" breaks";
        EXPECT_LT(last.x, rcText.right) << strLine.GetString();
        ++nShown;
    }
    EXPECT_GT(nShown, 0) << "no sentence shows";

    RECT rcClose{};
    ASSERT_TRUE(afxtest::PaneCloseButtonScreenRect(&dict, &rcClose));
    ClickAt(Centre(rcClose));
    ASSERT_TRUE(WaitUntil([&] { return !dict.IsVisible(); }));
    Settle();
    EXPECT_EQ(width(playerPane), nPlayerBefore);
    EXPECT_EQ(width(view), nTextBefore);
}

// After the word-management view showed its first word, the dictionary pane opened from "主页"
// shows the page of the word in its box.
TEST_F(Lookup, TheDictionaryPaneShowsThePageOfTheWordInItsBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstTalk());
    ClickAt(Centre(TabRect(2))); // "词汇管理"
    ASSERT_TRUE(WaitUntil([&] { return frame->GetActiveView() != frame->ActiveReaderView(); }));
    Settle();
    ClickAt(Centre(TabRect(0))); // "主页"
    ASSERT_TRUE(WaitUntil([&] { return frame->GetActiveView() == frame->ActiveReaderView(); }));
    Settle();
    ClickAt(Centre(ElementRect(32969))); // "词典窗口"
    ASSERT_TRUE(WaitUntil([&] { return frame->m_wndWordPane.IsVisible() != FALSE; }));
    Settle();
    CString strWord = BoxText();
    strWord.Trim();
    ASSERT_FALSE(strWord.IsEmpty());
    EXPECT_TRUE(WaitUntil([&] { return PageText().Find(strWord) == 0; }, 3000))
        << "the box says \"" << strWord.GetString() << "\", the page \""
        << PageText().Left(40).GetString() << "\"";
}

} // namespace
} // namespace scenes
