// The reading view following a real libvlc player: the player plays a WAV tone the test
// writes, is paused and set to each time of a table, and the view's timers are fired through
// the layer's hook. Waits for the player are bounded.

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/mainplayer.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/playback/media.h"
#include "tests/playback/readingview.h"
#include "tools/fixtures.h"
#include "tools/sqlitedb.h"

namespace {

using namespace std::chrono_literals;

// The reading view fixture with a smaller view, so that following scrolls.
class ReaderFollow : public ReadingViewTest
{
protected:
    ReaderFollow() { viewRect = CRect(0, 0, 400, 200); }

    void Selection(long &nStart, long &nEnd) const { view->GetRichEditCtrl().GetSel(nStart, nEnd); }
    int FirstVisibleLine() const { return view->GetRichEditCtrl().GetFirstVisibleLine(); }

    // Sentences of one second each from nFirstMs on, with numbered texts.
    static std::vector<sampledata::Sentence> NumberedTalk(int nCount, int nFirstMs = 0)
    {
        std::vector<sampledata::Sentence> sentences;
        for (int i = 0; i < nCount; ++i)
            sentences.push_back({nFirstMs + i * 1000 + 100, nFirstMs + i * 1000 + 900,
                                 "Sentence " + std::to_string(i) + ".",
                                 "第" + std::to_string(i) + "句。"});
        return sentences;
    }
};

// Script layout: "Alpha one." 0-11, "Bravo two." 11-22, "Charlie three." 22-37, "Delta four."
// 37-49 (each with its line break, as the position pass records them).
const std::vector<sampledata::Sentence> kFour = {
    {1000, 2000, "Alpha one.", "甲句。"},
    {2000, 3000, "Bravo two.", ""},
    {3500, 5000, "Charlie three.", "丙句。"},
    {5000, 6000, "Delta four.", "丁句。"},
};

TEST_F(ReaderFollow, PlayerTimesSelectTheSentenceAndItsText)
{
    LoadTalk(kFour);
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 300), 100u);
    struct Row
    {
        int nOffset, nTime, nSentence;
        long nStart, nEnd;
        const char *what;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0, "before the first sentence nothing is selected"},
        {0, 1000, 0, 0, 11, "the start is inclusive"},
        {0, 2000, 0, 0, 11, "a shared instant belongs to the earlier sentence"},
        {0, 2001, 1, 11, 22, "the next sentence"},
        {0, 3000, 1, 11, 22, "the end is inclusive"},
        {0, 3200, 1, 11, 22, "a gap keeps the old highlight"},
        {0, 3500, 2, 22, 37, "after the gap"},
        {0, 6000, 3, 37, 49, "the last sentence"},
        {0, 9000, 3, 37, 49, "after the last sentence the highlight stays"},
        {200, 5100, 2, 22, 37, "+200 ms: sentence 2 still (it ends at 5200)"},
        {200, 5200, 2, 22, 37, "+200 ms: the shifted shared instant"},
        {200, 5201, 3, 37, 49, "+200 ms: the change comes 200 ms late"},
        {-500, 3200, 2, 22, 37, "-500 ms: sentence 2 starts at 3000"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        theApp.m_nSubtitleOffset = row.nOffset;
        At(row.nTime);
        Tick();
        EXPECT_EQ(view->m_nPlayTime, row.nTime);
        EXPECT_EQ(theApp.m_nCurSentence, row.nSentence);
        long nStart = -1, nEnd = -1;
        Selection(nStart, nEnd);
        EXPECT_EQ(nStart, row.nStart);
        EXPECT_EQ(nEnd, row.nEnd);
    }
    EXPECT_EQ(SelectedText(), "Charlie three.\r");
}

// Sentence 0 is selected again on every tick while it is current; a later sentence only when
// it becomes current.
TEST_F(ReaderFollow, OnlySentenceZeroIsReselectedEveryTick)
{
    LoadTalk(kFour);
    At(1500);
    Tick();
    view->GetRichEditCtrl().SetSel(3, 5);
    Tick();
    EXPECT_EQ(SelectedText(), "Alpha one.\r");

    At(2500);
    Tick();
    view->GetRichEditCtrl().SetSel(3, 5);
    Tick();
    EXPECT_EQ(SelectedText(), "ha");
}

TEST_F(ReaderFollow, FollowsOnlyWhilePlayingAndStarted)
{
    LoadTalk(kFour);
    At(2500);
    theApp.m_strPlayerState = "OnPause";
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 0);
    theApp.m_strPlayerState = "OnPlay";
    theApp.m_strPlaybackStarted.Empty();
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 0);
    theApp.m_strPlaybackStarted = "true";
    SetMainPlayer(nullptr); // no main player yet: nothing to follow
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 0);
    SetMainPlayer(&player());
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 1);

    // Click-to-read with pausing follows only the clicked sentence; a repeat only its range.
    theApp.m_strClickMode = "true";
    theApp.m_strClickPauseMode = "Pause";
    view->m_nHoverSentence = 1;
    At(3600);
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 1);
    theApp.m_strClickPauseMode = "Continue";
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 2);
    theApp.m_strClickMode.Empty();
}

TEST_F(ReaderFollow, SkipsLongSilencesToOneSecondBeforeTheNextSentence)
{
    theApp.m_strSkipBlank = "true";
    LoadTalk({
        {10000, 11000, "First.", "一。"},
        {11000, 11900, "Second.", "二。"},
        {15000, 16000, "Third.", "三。"},
        {16000, 17000, "Last.", "末。"},
    });
    auto NoSeekFrom = [&](int nMs) {
        return !WaitFor([&] { return player().GetTime() != nMs; }, 500ms);
    };

    // Before the first sentence: 10 s away jumps to 9 s, exactly 3 s away stays.
    At(0);
    Tick();
    EXPECT_TRUE(WaitFor([&] { return player().GetTime() == 9000; })) << player().GetTime();
    At(7000);
    Tick();
    EXPECT_TRUE(NoSeekFrom(7000));
    EXPECT_EQ(theApp.m_nCurSentence, 0);

    // After the second sentence: 3001 ms before the third jumps, 3000 ms does not.
    At(11500);
    Tick();
    ASSERT_EQ(theApp.m_nCurSentence, 1);
    At(12000);
    Tick();
    EXPECT_TRUE(NoSeekFrom(12000));
    At(11999);
    Tick();
    EXPECT_TRUE(WaitFor([&] { return player().GetTime() == 14000; })) << player().GetTime();

    // After the last sentence nothing is skipped, however long the rest.
    At(16500);
    Tick();
    ASSERT_EQ(theApp.m_nCurSentence, 3);
    At(30000);
    Tick();
    EXPECT_TRUE(NoSeekFrom(30000));

    // Switched off: no jump.
    theApp.m_strSkipBlank.Empty();
    theApp.m_nCurSentence = 0;
    At(0);
    Tick();
    EXPECT_TRUE(NoSeekFrom(0));
}

// Scrolling: a sentence deeper than the visible lines minus three scrolls the text up by the
// visible lines minus four; a sentence above the first visible line scrolls nothing.
TEST_F(ReaderFollow, ScrollsDownToTheSentenceAndNeverBack)
{
    LoadTalk(NumberedTalk(40));
    const int nLineHeight = view->GetLineHeight();
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    EXPECT_EQ(nLineHeight,
              ctrl.PosFromChar(ctrl.LineIndex(7)).y - ctrl.PosFromChar(ctrl.LineIndex(6)).y);
    CRect rc;
    view->GetClientRect(&rc);
    const int nVisible = rc.Height() / nLineHeight;
    ASSERT_GE(nVisible, 6);

    At((nVisible - 3) * 1000 + 500);
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, nVisible - 3);
    EXPECT_EQ(theApp.m_nVisibleLines, nVisible);
    EXPECT_EQ(theApp.m_nLineHeight, nLineHeight);
    EXPECT_EQ(FirstVisibleLine(), 0);

    At((nVisible - 2) * 1000 + 500);
    Tick();
    EXPECT_EQ(FirstVisibleLine(), nVisible - 4);

    At(1500); // above the first visible line
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 1);
    EXPECT_EQ(FirstVisibleLine(), nVisible - 4);
}

// A view of three lines would scroll back by the Part's amount; it brings the line to the top.
TEST_F(ReaderFollow, AViewOfAFewLinesScrollsTheSentenceToTheTop)
{
    LoadTalk(NumberedTalk(40));
    const int nLineHeight = view->GetLineHeight();
    view->MoveWindow(0, 0, 400, 3 * nLineHeight + 2);
    afxtest::ProcessEvents();
    At(10500);
    Tick();
    EXPECT_EQ(theApp.m_nVisibleLines, 3);
    EXPECT_EQ(FirstVisibleLine(), 10);
    At(11500); // one line below: 1 > 3 - 3
    Tick();
    EXPECT_EQ(FirstVisibleLine(), 11);
}

TEST_F(ReaderFollow, LineHeightOfAOneLineTextIsTen)
{
    view->SetWindowText("Only one line");
    EXPECT_EQ(view->GetLineHeight(), 10);
    view->SetWindowText("");
    EXPECT_EQ(view->GetLineHeight(), 10);
    view->SetWindowText("One\nTwo");
    EXPECT_GT(view->GetLineHeight(), 10);
}

// "engchn": sentence i is display lines 2i and 2i + 1, and its highlight covers both lines
// to the last character of the Chinese line.
TEST_F(ReaderFollow, TheBilingualLayoutHighlightsBothLinesCompletely)
{
    LoadTalk(kFour);
    // The bilingual text as that layout writes it; the fourth sentence has no pair here.
    theApp.m_strDisplayMode = "engchn";
    view->SetWindowText("Alpha one.\n甲句。\nBravo two.\n\nCharlie three.\n丙句。\n");

    At(1500);
    Tick();
    EXPECT_EQ(SelectedText(), "Alpha one.\r甲句。");
    long nStart = 0, nEnd = 0;
    Selection(nStart, nEnd);
    EXPECT_EQ(view->m_nSelStart, 0);
    EXPECT_EQ(view->m_nSelEnd, 14);

    At(2500); // an empty Chinese line still counts as the sentence's second line
    Tick();
    EXPECT_EQ(SelectedText(), "Bravo two.\r");
    At(4000);
    Tick();
    EXPECT_EQ(SelectedText(), "Charlie three.\r丙句。");

    // A sentence whose lines are not in the text keeps the last highlight.
    At(5500);
    Tick();
    EXPECT_EQ(theApp.m_nCurSentence, 3);
    EXPECT_EQ(SelectedText(), "Charlie three.\r丙句。");

    // The visible lines count five fewer in this layout.
    CRect rc;
    view->GetClientRect(&rc);
    EXPECT_EQ(theApp.m_nVisibleLines, rc.Height() / view->GetLineHeight() - 5);
}

// The position pass of timer 5000 waits for playback, then makes each sentence's position and
// length address its display line, break included.
TEST_F(ReaderFollow, ThePositionPassRecordsEachSentencesDisplayLine)
{
    sampledata::WriteTalkScript(dir.path() / "Playlist/talk.script",
                                sampledata::ThreeSentenceTalk(), sampledata::SmallLexicon());
    theApp.m_strCurScriptPath = dir.programPath() + "Playlist\\talk.script";
    view->LoadSubtitleForMedia();
    for (int i = 0; i < 3; ++i)
        theApp.m_SentenceTable[i].fgnstartpos = theApp.m_SentenceTable[i].fgntxtlen = 0;

    theApp.m_strPlayerState = "OnStop";
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
    EXPECT_EQ(theApp.m_SentenceTable[2].fgntxtlen, 0);
    theApp.m_strPlayerState = "OnPlay";
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
    EXPECT_FALSE(afxtest::FireTimer(view->GetSafeHwnd(), 5000)) << "one-shot";

    const char *expected[] = {"Don't stop running.\r", "She studies words.\r",
                              "We made bread together.\r"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SentenceRecord &r = theApp.m_SentenceTable[i];
        CString strText;
        view->GetRichEditCtrl().GetTextRange(r.fgnstartpos, r.fgnstartpos + r.fgntxtlen, strText);
        EXPECT_EQ(strText, expected[i]);
        EXPECT_EQ(view->GetRichEditCtrl().LineFromChar(r.fgnstartpos), i);
    }
    EXPECT_EQ(theApp.m_SentenceTable[3].fgntxtlen, 0);
}

// Stored positions that address nothing: the talk loads, every sentence is followed, and those
// sentences show no highlight (no wrapped range reaches the control).
TEST_F(ReaderFollow, StoredPositionsOutsideTheTextAreNeverHighlighted)
{
    struct Row
    {
        const char *pszPos, *pszLen, *pszEng;
    };
    const Row rows[] = {
        {"0", "11", "Alpha one.\n"},
        {"2147483647", "2147483647", "Bravo two.\n"},
        {"-1", "5", "Charlie three.\n"},
        {"30", "100", "Delta four.\n"}, // beyond the 60 characters of the text
        {"49", "11", "Echo five.\n"},
    };
    {
        sampledata::SqliteDb db(dir.path() / "Playlist/talk.script");
        db.Exec("create table tablename( linecnt varchar(20), starttime varchar(20), "
                "endtime varchar(20), fgnstartpos varchar(20), fgntxtlen varchar(20), "
                "chnstartpos varchar(20), chntxtlen varchar(20), fgntxt text, chntxt text );");
        for (int i = 0; i < int(std::size(rows)); ++i)
            db.Run("insert into tablename values( ?, ?, ?, ?, ?, ?, ?, ?, ? );",
                   {std::to_string(i + 1), std::to_string(1000 * (i + 1)),
                    std::to_string(1000 * (i + 1) + 900), rows[i].pszPos, rows[i].pszLen, "0", "0",
                    rows[i].pszEng, ""});
    }
    theApp.m_strCurScriptPath = dir.programPath() + "Playlist\\talk.script";
    view->LoadSubtitleForMedia();
    ASSERT_EQ(theApp.m_nLineCount, 5);
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(theApp.m_SentenceTable[i].fgnstartpos, 0) << i;
        EXPECT_EQ(theApp.m_SentenceTable[i].fgntxtlen, 0) << i;
    }
    EXPECT_EQ(theApp.m_SentenceTable[4].fgnstartpos, 49);
    // A layout offset that would carry a good sentence past int.
    theApp.m_arrSentenceOffset[4] = INT_MAX;
    view->StartSentenceTracking(theApp.m_strCurScriptPath);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        At(1000 * (i + 1) + 500);
        Tick();
        EXPECT_EQ(theApp.m_nCurSentence, i);
        long nStart = -1, nEnd = -1;
        Selection(nStart, nEnd);
        if (i == 0) {
            EXPECT_EQ(nStart, 0);
            EXPECT_EQ(nEnd, 11);
        } else {
            EXPECT_EQ(nStart, nEnd) << "nothing is highlighted";
        }
    }
    theApp.m_arrSentenceOffset[4] = 0;
    At(1500);
    Tick();
    At(5500);
    Tick();
    EXPECT_EQ(SelectedText(), "Echo five.\r");
}

class CaptionStrip : public ReaderFollow
{
protected:
    void SetUp() override
    {
        ReaderFollow::SetUp();
        LoadTalk({
            {1000, 2000, "Alpha one.", "甲句。"},
            {2000, 3000, "Bravo two.", ""},
            {3000, 4000, "Charlie three.", "X"},
            {4000, 5000, "Delta four.", "丁"},
            {5000, 6000, "Echo five.", "戊句。"},
        });
        view->CreateChnTipWindow();
        tip = view->m_pChnTip;
        ASSERT_NE(tip, nullptr);
        tip->ApplyTextFormat(); // the frame does this after creating it
        theApp.m_strChnTipCreated = "true";
        theApp.m_strShowChn = "true";
    }
    CString TipText() const
    {
        CString strText;
        tip->m_richChn.GetWindowText(strText);
        return strText;
    }
    CRect TipRect() const
    {
        CRect rc;
        tip->GetWindowRect(&rc);
        return rc;
    }
    CRect ExpectedRect() const
    {
        CRect rc;
        view->GetWindowRect(&rc);
        return CRect(rc.left, rc.bottom - 30, rc.right, rc.bottom);
    }
    CShowChnDlg *tip = nullptr;
};

TEST_F(CaptionStrip, IsCreatedHiddenAndEmpty)
{
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_EQ(tip->GetParent(), view);
    EXPECT_EQ(tip->GetDlgItem(IDC_RICHEDIT_CHNTIP), &tip->m_richChn);
    EXPECT_EQ(tip->GetExStyle() & WS_EX_TRANSPARENT, DWORD(WS_EX_TRANSPARENT));
    view->CreateChnTipWindow(); // once only
    EXPECT_EQ(view->m_pChnTip, tip);
}

TEST_F(CaptionStrip, ShowsTheChineseLineAtTheViewsBottomWithoutTakingTheFocus)
{
    view->SetFocus();
    afxtest::ProcessEvents();
    ASSERT_EQ(CWnd::GetFocus(), view);

    At(1500);
    Tick();
    afxtest::ProcessEvents();
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(TipText(), "甲句。\r\n");
    EXPECT_EQ(TipRect(), ExpectedRect());
    EXPECT_EQ(CWnd::GetFocus(), view);

    // The strip's format: blue bold on orange in the program's face and size, read-only.
    tip->m_richChn.SetSel(0, 1);
    CHARFORMAT2 cf{};
    tip->m_richChn.GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_EQ(cf.crTextColor, COLORREF(0xFF0000));
    EXPECT_STREQ(cf.szFaceName, "Arial");
    EXPECT_EQ(cf.yHeight, 320);
    EXPECT_EQ(tip->m_richChn.SetBackgroundColor(FALSE, 0), COLORREF(0x1299FF));
    EXPECT_TRUE(tip->m_richChn.GetStyle() & ES_READONLY);
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    tip->m_richChn.GetParaFormat(pf);
    EXPECT_EQ(pf.wAlignment, PFA_LEFT);

    // An empty line, a line of one byte: hidden. A single Chinese character shows.
    At(2500);
    Tick();
    EXPECT_FALSE(tip->IsWindowVisible());
    At(5500);
    theApp.m_strCenterCaption = "true";
    Tick();
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(TipText(), "戊句。\r\n");
    tip->m_richChn.GetParaFormat(pf);
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);
    At(3500);
    Tick();
    EXPECT_FALSE(tip->IsWindowVisible());
    At(4500);
    Tick();
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(TipText(), "丁\r\n");

    // Switched off: hidden with the next sentence.
    theApp.m_strShowChn.Empty();
    At(5500);
    Tick();
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(CaptionStrip, FollowsTheViewsBottomEdgeWhenResized)
{
    At(1500);
    Tick();
    view->MoveWindow(10, 20, 300, 150);
    afxtest::ProcessEvents();
    EXPECT_EQ(TipRect(), ExpectedRect());
    EXPECT_EQ(TipRect().Height(), 30);

    // Before playback has started a resize leaves the strip where it is.
    theApp.m_strPlaybackStarted.Empty();
    const CRect before = TipRect();
    view->MoveWindow(0, 0, 350, 180);
    afxtest::ProcessEvents();
    EXPECT_EQ(TipRect(), before);
}

TEST_F(CaptionStrip, NewColoursReachTheStrip)
{
    theApp.m_nColorVersion = 7;
    theApp.m_nViewColorVersion = 6;
    theApp.m_strFontName = "DejaVu Sans";
    theApp.m_nFontSize = 12;
    view->RefreshColors();
    At(1500);
    Tick();
    tip->m_richChn.SetSel(0, 1);
    CHARFORMAT2 cf{};
    tip->m_richChn.GetSelectionCharFormat(cf);
    EXPECT_STREQ(cf.szFaceName, "DejaVu Sans");
    EXPECT_EQ(cf.yHeight, 240);
    EXPECT_EQ(cf.crTextColor, COLORREF(0xFF0000));
}

// While a repeat runs, timer 300 sends the playing player back to the repeat's start once it
// has passed the end, and counts the repeat.
TEST_F(ReaderFollow, ARepeatReturnsToItsStart)
{
    LoadTalk(kFour);
    theApp.m_nRepeatCount = 2;
    theApp.m_nRepeatStart = 1000;
    theApp.m_nRepeatEnd = 3000;
    view->m_nRepeatFirst = 0;
    view->m_nRepeatLast = 1;
    At(3300);
    player().Pause(); // playing
    ASSERT_TRUE(WaitFor([] { return player().GetState() == kPlaying; }));
    Tick();
    EXPECT_EQ(theApp.m_nRepeatCount, 1);
    EXPECT_TRUE(WaitFor([] { return player().GetTime() < 2000; })) << player().GetTime();
    EXPECT_TRUE(WaitFor([] { return player().GetState() == kPlaying; }));
    player().Pause();
    ASSERT_TRUE(WaitFor([] { return player().GetState() == kPaused; }));

    // Outside the repeat's sentences nothing is followed.
    theApp.m_nRepeatEnd = 9000;
    At(4000);
    Tick();
    EXPECT_EQ(theApp.m_nRepeatCount, 1);
    EXPECT_EQ(theApp.m_nCurSentence, 0);
    theApp.m_nRepeatCount = 0;
}

// The three-sentence talk plays in real time; the highlight moves from the first sentence to
// the third as the player's time passes.
TEST_F(ReaderFollow, TheHighlightFollowsATalkThatPlays)
{
    LoadTalk(sampledata::ThreeSentenceTalk());
    At(2300);
    player().Pause(); // resumes
    ASSERT_TRUE(WaitFor([] { return player().GetState() == kPlaying; }));
    std::vector<int> seen;
    std::vector<CString> texts;
    const bool bReached = WaitFor(
        [&] {
            afxtest::FireTimer(view->GetSafeHwnd(), 300);
            if (seen.empty() || seen.back() != theApp.m_nCurSentence) {
                seen.push_back(theApp.m_nCurSentence);
                texts.push_back(SelectedText());
            }
            return theApp.m_nCurSentence == 2;
        },
        10s);
    player().Pause();
    ASSERT_TRUE(WaitFor([] { return player().GetState() == kPaused; }));
    ASSERT_TRUE(bReached);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(texts, (std::vector<CString>{"Don't stop running.\r", "She studies words.\r",
                                           "We made bread together.\r"}));
}

} // namespace
