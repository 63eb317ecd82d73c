// The reading view's layouts on talks loaded from real subtitle databases: the composed texts,
// the per-sentence offsets, the saved layout applied after a load, the enable rules of the
// commands, the caption command and the wheel (played through the window-system path).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/input.h"
#include "playback/showchndlg.h"
#include "resources/resource.h"
#include "tests/playback/readingview.h"

namespace {

using Layout = ReadingViewTest;

// Sentences of one second each with the English texts text(i).
std::vector<sampledata::Sentence> Talk(int nCount, std::string (*text)(int))
{
    std::vector<sampledata::Sentence> sentences;
    for (int i = 0; i < nCount; ++i)
        sentences.push_back(
            {i * 1000 + 100, i * 1000 + 900, text(i), "第" + std::to_string(i) + "句。"});
    return sentences;
}

std::string Capital(int i)
{
    return "Sentence " + std::to_string(i) + ".";
}

// Sentence 20 starts with a digit, sentence 21 with a quotation mark.
std::string DigitAt20(int i)
{
    if (i == 20)
        return "20 starts here.";
    if (i == 21)
        return "\"Quoted,\" she said.";
    return Capital(i);
}

TEST_F(Layout, ParagraphsBreakAfterTwentySentencesBeforeACapital)
{
    LoadTalk(Talk(30, Capital));
    Command(ID_SCRIPT_PARA);
    EXPECT_EQ(theApp.m_strDisplayMode, "para");
    const CString strText = Text();
    EXPECT_EQ(strText.Left(28), "    Sentence 0. Sentence 1. ");
    EXPECT_GE(strText.Find("Sentence 19. \r    Sentence 20. "), 0) << strText;
    EXPECT_EQ(strText.Find("\r"), strText.Find("\r    Sentence 20.")) << "one break only";
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(theApp.m_arrSentenceOffset[i], i < 20 ? 4 : 9) << i;
    EXPECT_EQ(SelectedText(), "Sentence 0. ") << "the current sentence stays selected";

    // "script" again: every offset cleared, the text one sentence per line.
    Command(ID_SCRIPT_SCRIPT);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(theApp.m_arrSentenceOffset[i], 0) << i;
    EXPECT_EQ(Text().Left(24), "Sentence 0.\rSentence 1.\r");
    EXPECT_EQ(SelectedText(), "Sentence 0.\r");
}

TEST_F(Layout, ANewParagraphWaitsForASentenceStartingWithACapital)
{
    LoadTalk(Talk(30, DigitAt20));
    Command(ID_SCRIPT_PARA);
    EXPECT_EQ(theApp.m_arrSentenceOffset[20], 4);
    EXPECT_EQ(theApp.m_arrSentenceOffset[21], 4);
    EXPECT_EQ(theApp.m_arrSentenceOffset[22], 9);
    EXPECT_GE(Text().Find("she said. \r    Sentence 22."), 0);
}

TEST_F(Layout, BilingualPairsGoAsFarAsTheShorterLanguage)
{
    LoadTalk(Talk(100, Capital));
    while (theApp.m_arrChnLines.GetSize() > 98)
        theApp.m_arrChnLines.RemoveAt(theApp.m_arrChnLines.GetSize() - 1);
    Command(ID_SCRIPT_DOUBLE);
    const CString strText = Text();
    int nBreaks = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
        nBreaks += strText[i] == '\r';
    EXPECT_EQ(nBreaks, 2 * 98);
    CString strLine;
    edit().GetTextRange(edit().LineIndex(195), edit().LineIndex(196), strLine);
    EXPECT_EQ(strLine, "第97句。 \r");
    EXPECT_EQ(SelectedText(), "Sentence 0. \r第0句。 ");
}

// After a load timer 5000 records the "script" positions and then shows the saved layout, in
// which the following step selects exactly the sentence's text.
TEST_F(Layout, TheSavedLayoutIsShownAfterALoadAndFollowed)
{
    const std::vector<sampledata::Sentence> talk = {
        {1000, 2000, "Alpha one.", "甲句。"},
        {2000, 3000, "Bravo two.", "乙句。"},
        {3500, 5000, "Charlie three.", "丙句。"},
        {5000, 6000, "Delta four.", "丁句。"},
    };
    struct Case
    {
        const char *mode, *textStart, *sentence2;
    };
    const Case cases[] = {
        {"script", "Alpha one.\rBravo two.\r", "Charlie three.\r"},
        {"para", "    Alpha one. Bravo two. ", "Charlie three. "},
        {"engchn", "Alpha one. \r甲句。 \rBravo two. \r乙句。 \r", "Charlie three. \r丙句。 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        theApp.m_strDisplayMode = c.mode;
        LoadTalk(talk);
        EXPECT_EQ(theApp.m_strDisplayMode, c.mode);
        EXPECT_EQ(Text().Left(CString(c.textStart).GetLength()), c.textStart);
        At(4000);
        Tick();
        EXPECT_EQ(theApp.m_nCurSentence, 2);
        EXPECT_EQ(SelectedText(), c.sentence2);
    }
}

// A layout chosen before playback lets timer 5000 act: the positions still come from the loaded
// "script" text, not from the paragraph's display lines.
TEST_F(Layout, ALayoutChosenBeforePlaybackKeepsTheScriptPositions)
{
    theApp.m_strPlayerState = "OnPause";
    sampledata::WriteTalkScript(dir.path() / "Playlist/talk.script", Talk(30, Capital),
                                sampledata::SmallLexicon());
    theApp.m_strCurScriptPath = dir.programPath() + "Playlist\\talk.script";
    view->LoadSubtitleForMedia();
    for (int i = 0; i < 30; ++i) // the stored positions would hide a pass over the wrong text
        theApp.m_SentenceTable[i].fgnstartpos = theApp.m_SentenceTable[i].fgntxtlen = 0;
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
    Command(ID_SCRIPT_PARA);
    view->StartSentenceTracking(theApp.m_strCurScriptPath);

    theApp.m_strPlayerState = "OnPlay";
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
    EXPECT_EQ(Text().Left(16), "    Sentence 0. ");
    At(22500);
    Tick();
    EXPECT_EQ(SelectedText(), "Sentence 22. ");
}

TEST_F(Layout, CommandsAreEnabledOnlyForARealSubtitleDatabase)
{
    LoadTalk(Talk(3, Capital));
    struct Case
    {
        const char *loaded;
        int hasScript;
        BOOL enabled;
    };
    const Case cases[] = {{"true", 1, TRUE}, {"true", 0, FALSE}, {"", 1, FALSE}};
    theApp.m_strDisplayMode = "para";
    theApp.m_strShowChn = "true";
    for (const Case &c : cases) {
        theApp.m_strScriptLoaded = c.loaded;
        theApp.m_bHasScript = c.hasScript;
        for (UINT nID : {ID_SCRIPT_SCRIPT, ID_SCRIPT_PARA, ID_SCRIPT_DOUBLE, ID_SHOWCHN}) {
            SCOPED_TRACE(testing::Message() << c.loaded << " " << c.hasScript << " " << nID);
            CCmdUI ui;
            ui.m_nID = nID;
            ASSERT_TRUE(ui.DoUpdate(view, FALSE));
            EXPECT_EQ(ui.m_bEnabled, c.enabled);
            EXPECT_EQ(ui.m_nCheck, nID == ID_SCRIPT_PARA || nID == ID_SHOWCHN ? 1 : 0);
        }
    }
    theApp.m_strShowChn.Empty();
}

TEST_F(Layout, ShowChineseHidesAndShowsTheCaptionStrip)
{
    LoadTalk(Talk(3, Capital));
    view->CreateChnTipWindow();
    CShowChnDlg *tip = view->m_pChnTip;
    ASSERT_NE(tip, nullptr);
    Command(ID_SHOWCHN);
    EXPECT_EQ(theApp.m_strShowChn, "true");
    EXPECT_TRUE(tip->IsWindowVisible());
    CRect rcView, rcTip;
    view->GetWindowRect(&rcView);
    tip->GetWindowRect(&rcTip);
    EXPECT_EQ(rcTip, CRect(rcView.left, rcView.bottom - 30, rcView.right, rcView.bottom));

    Command(ID_SHOWCHN);
    EXPECT_TRUE(theApp.m_strShowChn.IsEmpty());
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(Layout, OneWheelNotchScrollsTenLines)
{
    LoadTalk(Talk(80, Capital));
    ASSERT_EQ(edit().GetFirstVisibleLine(), 0);
    afxtest::SimulateWheel(view->GetSafeHwnd(), CPoint(50, 50), -120);
    EXPECT_EQ(edit().GetFirstVisibleLine(), 10);
    afxtest::SimulateWheel(view->GetSafeHwnd(), CPoint(50, 50), -240); // one turn, ten lines
    EXPECT_EQ(edit().GetFirstVisibleLine(), 20);
    afxtest::SimulateWheel(view->GetSafeHwnd(), CPoint(50, 50), 120);
    EXPECT_EQ(edit().GetFirstVisibleLine(), 10);
}

} // namespace
