// The bilingual view in the real main frame: command 32951 switches to it and back, its entries
// follow the current sentence, and a double-clicked word is looked up in the word-detail pane.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "playback/doublelangformview.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tools/fixtures.h"

namespace {

// The background colour a control shows (read by setting it again).
COLORREF BackgroundOf(CRichEditCtrl &edit)
{
    const COLORREF cr = edit.SetBackgroundColor(FALSE, 0);
    edit.SetBackgroundColor(FALSE, cr);
    return cr;
}

const char *const kWords[] = {"one",   "two",   "three", "four", "five",   "six",
                              "seven", "eight", "nine",  "ten",  "eleven", "twelve"};

class BilingualView : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        reader = frame->ActiveReaderView();
        ASSERT_NE(reader, nullptr);
        theApp.m_strBilingualOn.Empty();
        theApp.m_nBilingualLastLine = 0;
        theApp.m_strDictSource = "OnWordHome";

        std::vector<sampledata::Sentence> sentences;
        for (int i = 0; i < 12; ++i)
            sentences.push_back({1000 * i, 1000 * i + 900, std::string("We say ") + kWords[i] + ".",
                                 "句" + std::to_string(i + 1) + "。"});
        sampledata::WriteTalkScript(folder.file("talk.script"), sentences,
                                    sampledata::SmallLexicon());
        theApp.m_strCurScriptPath = FromOsPath(folder.file("talk.script").string());
        reader->LoadSubtitleForMedia();
        ASSERT_EQ(theApp.m_nLineCount, 12);
        theApp.m_nCurSentence = 0;
    }
    void TearDown() override
    {
        theApp.m_strBilingualOn.Empty();
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    void Toggle() { frame->SendMessage(WM_COMMAND, ID_BILINGUAL_VIEW, 0); }
    CDoubleLangFormView *Bilingual() const
    {
        return DYNAMIC_DOWNCAST(CDoubleLangFormView, frame->GetActiveView());
    }
    CString Text() const
    {
        CString strText;
        CRichEditCtrl &edit = Bilingual()->m_edit;
        edit.GetTextRange(0, edit.GetTextLength(), strText);
        return strText;
    }
    void Follow(int nSentence)
    {
        theApp.m_nCurSentence = nSentence;
        ASSERT_TRUE(afxtest::FireTimer(Bilingual()->GetSafeHwnd(), 100));
    }

    CQuillmereReaderView *reader = nullptr;
};

TEST_F(BilingualView, TheCommandSwitchesToTheBilingualViewAndBack)
{
    reader->CreateChnTipWindow();
    theApp.m_strChnTipCreated = "true";
    reader->m_pChnTip->ShowWindow(SW_SHOWNOACTIVATE);

    Toggle();
    ASSERT_NE(Bilingual(), nullptr);
    EXPECT_EQ(theApp.m_strBilingualOn, "true");
    EXPECT_FALSE(reader->m_pChnTip->IsWindowVisible());
    EXPECT_FALSE(reader->IsWindowVisible());
    EXPECT_FALSE(Bilingual()->m_list.IsWindowVisible());
    CRect rcView, rcEdit;
    Bilingual()->GetClientRect(&rcView);
    Bilingual()->m_edit.GetWindowRect(&rcEdit);
    EXPECT_EQ(rcEdit.Size(), rcView.Size()) << "the text fills the view";
    EXPECT_EQ(BackgroundOf(Bilingual()->m_edit), theApp.m_crBack);

    // A colour change meanwhile reaches the reading view on the way back.
    theApp.m_nColorVersion = theApp.m_nViewColorVersion + 1;
    theApp.m_crBack = 0x102030;
    Toggle();
    EXPECT_EQ(frame->ActiveReaderView(), reader);
    EXPECT_TRUE(theApp.m_strBilingualOn.IsEmpty());
    EXPECT_EQ(theApp.m_nViewColorVersion, theApp.m_nColorVersion);
    EXPECT_EQ(BackgroundOf(reader->GetRichEditCtrl()), COLORREF(0x102030));

    // The same view again, with the colours of now.
    CView *pFirst = nullptr;
    Toggle();
    pFirst = Bilingual();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(BackgroundOf(Bilingual()->m_edit), COLORREF(0x102030));
    Toggle();
    Toggle();
    EXPECT_EQ(Bilingual(), pFirst) << "made once and kept";
}

TEST_F(BilingualView, EntriesAreNumberedWithTheChineseLineIndentedUnderTheEnglishLine)
{
    Toggle();
    ASSERT_NE(Bilingual(), nullptr);
    CString strExpected;
    for (int i = 0; i < 12; ++i) {
        CString strEntry;
        strEntry.Format("%d.We say %s.\r%s句%d。\r", i + 1, kWords[i], i < 10 ? "  " : "    ",
                        i + 1);
        strExpected += strEntry;
    }
    EXPECT_EQ(Text(), strExpected);
}

// Positions are the control's (characters, a line end is one).
TEST_F(BilingualView, FollowingSelectsTheEntryBeforeTheCurrentOne)
{
    Toggle();
    ASSERT_NE(Bilingual(), nullptr);
    CRichEditCtrl &edit = Bilingual()->m_edit;
    EXPECT_EQ(afxtest::TimerPeriod(Bilingual()->GetSafeHwnd(), 100), 100u);
    auto textAt = [&](long nFirst, long nLast) {
        CString strText;
        edit.GetTextRange(int(nFirst), int(nLast), strText);
        return strText;
    };

    Follow(0);
    EXPECT_EQ(edit.GetSelText(), "") << "sentence 0 selects nothing";
    Follow(1);
    EXPECT_EQ(edit.GetSelText(), "2.");
    EXPECT_EQ(textAt(theApp.m_nBilingualLastLine, theApp.m_nBilingualLastLine + 3), "\r2.");
    Follow(2);
    long nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(edit.GetSelText(), "2.We say two.\r  句2。");
    EXPECT_EQ(textAt(nEnd, nEnd + 3), "\r3.") << "up to the character before \"3.\"";
    EXPECT_EQ(textAt(theApp.m_nBilingualLastLine, theApp.m_nBilingualLastLine + 3), "\r3.");

    // The same sentence again changes nothing.
    edit.SetSel(0, 0);
    Follow(2);
    EXPECT_EQ(edit.GetSelText(), "");
}

// Each entry counts as two lines: an entry farther down than the visible lines less four scrolls
// the text up by the visible lines less six; a window of a few lines brings it to the top.
TEST_F(BilingualView, FollowingScrollsTheTextUp)
{
    Toggle();
    ASSERT_NE(Bilingual(), nullptr);
    CRichEditCtrl &edit = Bilingual()->m_edit;
    Bilingual()->MoveWindow(0, 0, 400, 120, TRUE); // a few lines of the 24 show
    theApp.m_nVisibleLines = 10;
    Follow(3); // 6 lines down: within the window
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    Follow(4); // 8 lines down
    EXPECT_EQ(edit.GetFirstVisibleLine(), 4);
    theApp.m_nVisibleLines = 2;
    Follow(9);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 18);
}

TEST_F(BilingualView, ADoubleClickedWordIsLookedUpInTheDictionaryPane)
{
    Toggle();
    ASSERT_NE(Bilingual(), nullptr);
    theApp.m_strSilentLookup = "true"; // left by a hover look-up in the reading view
    CRichEditCtrl &edit = Bilingual()->m_edit;
    const int nSay = Text().Find("say");
    CPoint pt = edit.PosFromChar(UINT(nSay + 1));
    pt.Offset(2, 4);
    const HWND hEdit = edit.GetSafeHwnd();
    afxtest::SimulateMouse(hEdit, WM_LBUTTONDOWN, pt);
    afxtest::SimulateMouse(hEdit, WM_LBUTTONUP, pt);
    afxtest::SimulateMouse(hEdit, WM_LBUTTONDBLCLK, pt);
    afxtest::SimulateMouse(hEdit, WM_LBUTTONUP, pt);
    ASSERT_EQ(edit.GetSelText(), "say");
    EXPECT_EQ(afxtest::TimerPeriod(Bilingual()->GetSafeHwnd(), 200), 200u);
    ASSERT_TRUE(afxtest::FireTimer(Bilingual()->GetSafeHwnd(), 200));
    EXPECT_EQ(theApp.m_strCurWord, "say");
    EXPECT_EQ(theApp.m_strViewStarted, "started");
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    CRect rcPane;
    frame->m_wndWordPane.GetWindowRect(&rcPane);
    EXPECT_EQ(rcPane.Width(), 640);

    // No selection: nothing is looked up.
    theApp.m_strCurWord.Empty();
    edit.SetSel(2, 2);
    Bilingual()->SetTimer(200, 200, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(Bilingual()->GetSafeHwnd(), 200));
    EXPECT_TRUE(theApp.m_strCurWord.IsEmpty());
}

} // namespace
