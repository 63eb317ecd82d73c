// Marks in the reading view: words of a real vocabulary book and the phrases of a real subtitle
// database written by the sample kit, painted from the database's occurrence groups in each
// layout; the exam word lists found in the text; clearing them.

#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "playback/occurrencegroups.h"
#include "resources/resource.h"
#include "tests/playback/readingview.h"
#include "tests/support/status.h"

namespace {

constexpr COLORREF kVocabularyMark = RGB(46, 139, 87);
constexpr COLORREF kWordListMark = RGB(255, 119, 0);

class ReadingMarks : public ReadingViewTest
{
protected:
    void SetUp() override
    {
        ReadingViewTest::SetUp();
        TakePendingStatus();
        theApp.m_strMarkWordList.Empty();
        theApp.m_strDocLoaded = "true";
        LoadTalk({
            {1000, 2000, "Don't stop running.", "别停。"},
            {3000, 4000, "She runs home.", "她跑回家。"},
            {5000, 6000, "We made bread together.", "我们做面包。"},
            {7000, 8000, "Children run and stop running.", "孩子们跑。"},
        });
        WriteBook({"run", "bread", "walk"});
    }
    void TearDown() override
    {
        theApp.m_strMarkWordList.Empty();
        theApp.m_strDocLoaded.Empty();
        ReadingViewTest::TearDown();
    }

    void WriteBook(const std::vector<std::string> &words)
    {
        sampledata::WriteVocabularyBook(dir.path() / "book.script", words);
        theApp.m_strVocabDbPath = dir.programPath() + "book.script";
    }
    // Replaces the occurrence groups of a word ("wordlist") or phrase ("phaselist") row.
    void SetGroups(const char *pszTable, const char *pszKey, const char *pszGroups)
    {
        sqlite3 *pDb = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "Playlist/talk.script").string().c_str(), &pDb),
                  SQLITE_OK);
        const std::string sql =
            std::string("update ") + pszTable + " set strposition = ?1 where "
            + (std::string(pszTable) == "wordlist" ? "stroriginalword" : "stroriginalphase")
            + " = ?2;";
        sqlite3_stmt *pStmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStmt, nullptr), SQLITE_OK);
        sqlite3_bind_text(pStmt, 1, pszGroups, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(pStmt, 2, pszKey, -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(pStmt), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(pDb), 1) << pszKey;
        sqlite3_finalize(pStmt);
        sqlite3_close(pDb);
    }

    CHARFORMAT2 FormatAt(int nChar) const
    {
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        edit().SetSel(nChar, nChar + 1);
        edit().GetSelectionCharFormat(cf);
        return cf;
    }
    bool MarkedWith(int nChar, COLORREF crBack) const
    {
        const CHARFORMAT2 cf = FormatAt(nChar);
        return (cf.dwMask & CFM_BACKCOLOR) && !(cf.dwEffects & CFE_AUTOBACKCOLOR)
               && cf.crBackColor == crBack && cf.crTextColor == RGB(255, 255, 255)
               && (cf.dwEffects & CFE_BOLD);
    }
    // The characters of the text painted with the colour, as a string of '#' and '.'.
    std::string Painted(COLORREF crBack = kVocabularyMark) const
    {
        std::string strMap;
        for (int i = 0; i < edit().GetTextLength(); ++i)
            strMap += MarkedWith(i, crBack) ? '#' : '.';
        return strMap;
    }
    // The map Painted() should give when exactly these text ranges (start, length) are marked.
    std::string Expected(const std::vector<std::pair<int, int>> &ranges) const
    {
        std::string strMap(size_t(edit().GetTextLength()), '.');
        for (const auto &[nStart, nLength] : ranges)
            strMap.replace(size_t(nStart), size_t(nLength), size_t(nLength), '#');
        return strMap;
    }
    int At(int nLine, int nPos) const { return edit().LineIndex(nLine) + nPos; }
    std::vector<CString> MarkSentence() const
    {
        std::vector<CString> entries;
        for (INT_PTR i = 0; i < view->m_arrMarkSentence.GetSize(); ++i)
            entries.push_back(view->m_arrMarkSentence[i]);
        return entries;
    }
    int Checked(UINT nID) const
    {
        CCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(view, FALSE);
        return ui.m_nCheck;
    }
};

// Every form of a book word the database lists is painted where its group says, in "script";
// a book word the talk lacks is skipped; the command toggles.
TEST_F(ReadingMarks, WordMarksPaintTheBooksWordsWhereTheDatabaseListsThem)
{
    Command(ID_MARK_WORDS);
    EXPECT_EQ(view->m_bWordMarks, 1);
    EXPECT_EQ(Checked(ID_MARK_WORDS), 1);
    EXPECT_EQ(Painted(), Expected({{At(0, 11), 7},   // running
                                   {At(1, 4), 4},    // runs
                                   {At(2, 8), 5},    // bread
                                   {At(3, 9), 3},    // run
                                   {At(3, 22), 7}})) // running
        << Text().GetString();
    EXPECT_EQ(view->m_arrMarkSentence.GetSize(), 10);
    EXPECT_EQ(edit().GetFirstVisibleLine(), 0);

    Command(ID_MARK_WORDS);
    EXPECT_EQ(view->m_bWordMarks, 0);
    EXPECT_EQ(Checked(ID_MARK_WORDS), 0);
    EXPECT_EQ(Painted(), Expected({}));
    EXPECT_EQ(TakePendingStatus(), "");
}

// Phrase marks replace word marks and record their ranges and texts for the hover look-up; the
// word command then removes them again.
TEST_F(ReadingMarks, PhraseMarksExcludeWordMarksAndRecordTheirRanges)
{
    Command(ID_MARK_WORDS);
    Command(ID_MARK_PHRASES);
    EXPECT_EQ(view->m_bWordMarks, 0);
    EXPECT_EQ(view->m_bPhraseMarks, 1);
    EXPECT_EQ(Checked(ID_MARK_PHRASES), 1);
    EXPECT_EQ(Painted(), Expected({{At(0, 6), 12}, {At(3, 17), 12}}));
    ASSERT_EQ(view->m_nMarkCount, 2);
    EXPECT_EQ(view->m_anMarkStart[0], At(0, 6));
    EXPECT_EQ(view->m_anMarkEnd[0], At(0, 18));
    EXPECT_EQ(view->m_anMarkStart[1], At(3, 17));
    ASSERT_EQ(view->m_arrMarkText.GetSize(), 2);
    EXPECT_EQ(view->m_arrMarkText[1], "stop running");
    EXPECT_EQ(MarkSentence(), (std::vector<CString>{"0", "stop running", "3", "stop running"}));

    Command(ID_MARK_WORDS);
    EXPECT_EQ(view->m_bPhraseMarks, 0);
    EXPECT_EQ(view->m_bWordMarks, 1);
    EXPECT_EQ(Painted().find("############"), std::string::npos) << "the phrases are gone";

    // Phrases again, twice: the second use only clears.
    Command(ID_MARK_PHRASES);
    Command(ID_MARK_PHRASES);
    EXPECT_EQ(view->m_bPhraseMarks, 0);
    EXPECT_EQ(view->m_nMarkCount, 0);
    EXPECT_EQ(Painted(), Expected({}));
}

// In "para" the marks move with the paragraph's indent; "engchn" paints and records nothing but
// still lists the sentences for the automatic look-up.
TEST_F(ReadingMarks, MarksFollowTheLayout)
{
    Command(ID_SCRIPT_PARA);
    Command(ID_MARK_PHRASES);
    const int nFirst = Text().Find("stop running");
    const int nSecond = Text().Find("stop running", nFirst + 1);
    ASSERT_GT(nFirst, 6) << "the paragraph's indent comes first";
    EXPECT_EQ(Painted(), Expected({{nFirst, 12}, {nSecond, 12}}));

    Command(ID_SCRIPT_DOUBLE);
    EXPECT_EQ(Painted(), Expected({})) << "the new text drops the marks";
    EXPECT_EQ(view->m_bPhraseMarks, 0);
    EXPECT_EQ(view->m_nMarkCount, 0) << "no stale range for the hover look-up";
    Command(ID_MARK_PHRASES);
    EXPECT_EQ(view->m_bPhraseMarks, 1);
    EXPECT_EQ(Painted(), Expected({}));
    EXPECT_EQ(view->m_nMarkCount, 0);
    EXPECT_EQ(view->m_arrMarkText.GetSize(), 0);
    EXPECT_EQ(MarkSentence().size(), 4u);

    // A new layout also ends the word marks: the command marks again at once.
    Command(ID_SCRIPT_SCRIPT);
    Command(ID_MARK_WORDS);
    EXPECT_EQ(view->m_bWordMarks, 1);
    Command(ID_SCRIPT_PARA);
    EXPECT_EQ(view->m_bWordMarks, 0);
}

// Groups as stored: a one-character form is marked, a one-character group is not, a group
// without a usable line or beyond the sentences is skipped (the latter still listed), and a
// "(" without ")" ends the cell.
TEST_F(ReadingMarks, OccurrenceGroupsAreParsedAsStored)
{
    SetGroups("wordlist", "run", " (runs:1:4) (x)(a:2:4)(run::3)(run:99:0)( ran:3:9 )(run:3:9");
    WriteBook({"run"});
    Command(ID_MARK_WORDS);
    EXPECT_EQ(Painted(), Expected({{At(1, 4), 4}, {At(2, 4), 1}, {At(3, 9), 3}}));
    EXPECT_EQ(MarkSentence(),
              (std::vector<CString>{"1", "runs", "2", "a", "99", "run", "3", "ran"}));
}

// A cell longer than the bound is refused as a database that cannot be read: its message and no
// marks at all. A cell of exactly the bound is read.
TEST_F(ReadingMarks, ACellPastTheLengthBoundIsRefusedLikeAnUnreadableDatabase)
{
    std::string strCell = "(run:3:9)";
    strCell.resize(kMaxOccurrenceCellBytes, ' ');
    SetGroups("wordlist", "run", strCell.c_str());
    WriteBook({"run"});
    Command(ID_MARK_WORDS);
    EXPECT_EQ(Painted(), Expected({{At(3, 9), 3}}));
    EXPECT_EQ(TakePendingStatus(), "");
    Command(ID_MARK_WORDS);

    strCell += " ";
    SetGroups("wordlist", "run", strCell.c_str());
    Command(ID_MARK_WORDS);
    EXPECT_EQ(Painted(), Expected({}));
    EXPECT_EQ(view->m_arrMarkSentence.GetSize(), 0);
    EXPECT_EQ(TakePendingStatus(), "打开数据文件失败!");

    SetGroups("phaselist", "stop running", ("(stop running:0:6)" + strCell).c_str());
    Command(ID_MARK_PHRASES);
    EXPECT_EQ(Painted(), Expected({}));
    EXPECT_EQ(view->m_nMarkCount, 0);
    EXPECT_EQ(TakePendingStatus(), "打开当前播放数据文件失败!");
}

TEST_F(ReadingMarks, DatabasesThatCannotBeOpenedAreReportedAndLeaveTheFlagSet)
{
    struct Case
    {
        UINT nID;
        const char *pszMessage;
        bool bBookMissing;
        int CQuillmereReaderView::*pFlag;
    };
    const Case cases[] = {
        {ID_MARK_WORDS, "打开数据文件失败!", true, &CQuillmereReaderView::m_bWordMarks},
        {ID_MARK_WORDS, "打开数据文件失败!", false, &CQuillmereReaderView::m_bWordMarks},
        {ID_MARK_PHRASES, "打开当前播放数据文件失败!", false,
         &CQuillmereReaderView::m_bPhraseMarks},
    };
    const CString strScript = theApp.m_strCurScriptPath;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszMessage);
        theApp.m_strVocabDbPath =
            dir.programPath() + (c.bBookMissing ? "none.script" : "book.script");
        // Not a database: SQLite only finds out at the first query.
        dir.writeFile("Playlist\\broken.script", "no database here, only text");
        theApp.m_strCurScriptPath =
            c.bBookMissing ? strScript : dir.programPath() + "Playlist\\broken.script";
        Command(c.nID);
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), c.pszMessage);
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 5);
        EXPECT_EQ(view->*c.pFlag, 1);
        EXPECT_EQ(view->m_pDb, nullptr);
        Command(c.nID); // only clears
        EXPECT_EQ(view->*c.pFlag, 0);
        EXPECT_EQ(TakePendingStatus(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.script")) << "opened without create";

    // An empty book marks nothing and still sets the flag.
    theApp.m_strCurScriptPath = strScript;
    WriteBook({});
    Command(ID_MARK_WORDS);
    EXPECT_EQ(view->m_bWordMarks, 1);
    EXPECT_EQ(Painted(), Expected({}));
    EXPECT_EQ(TakePendingStatus(), "");
}

// Clearing gives the whole text the program's colour and bold back, also where a mark or the
// hover highlight covered its first characters.
TEST_F(ReadingMarks, ClearingRestoresTheTextFormatEverywhere)
{
    SetGroups("phaselist", "stop running", "(Don*t stop:0:0)(stop running:3:17)");
    Command(ID_MARK_PHRASES);
    ASSERT_TRUE(MarkedWith(0, kVocabularyMark));
    view->HighlightHoverWord(At(1, 0), At(1, 3));
    Command(ID_CLEAR_MARKS);
    EXPECT_EQ(Checked(ID_CLEAR_MARKS), 0);
    for (int i = 0; i < edit().GetTextLength(); ++i) {
        const CHARFORMAT2 cf = FormatAt(i);
        ASSERT_TRUE(cf.dwEffects & CFE_BOLD) << i;
        ASSERT_EQ(cf.crTextColor, theApp.m_crText) << i;
        ASSERT_TRUE(!(cf.dwMask & CFM_BACKCOLOR) || (cf.dwEffects & CFE_AUTOBACKCOLOR)) << i;
    }
    long nStart = -1, nEnd = -1;
    view->ClearMarks();
    edit().GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 0);
}

// A word list paints every whole-word occurrence in any case, the first word of the text too;
// the same command again clears, another list replaces it; ticked only with a document loaded.
TEST_F(ReadingMarks, WordListsPaintWholeWordsInAnyCase)
{
    view->m_arrListWords.RemoveAll();
    for (const char *pszWord : {"run", " BREAD ", "don", "home"})
        view->m_arrListWords.Add(pszWord);
    Command(ID_MARK_CET4);
    EXPECT_EQ(theApp.m_strMarkWordList, "CET4");
    EXPECT_EQ(Painted(kWordListMark),
              Expected({{0, 3}, {At(1, 9), 4}, {At(2, 8), 5}, {At(3, 9), 3}})); // "Don" first
    EXPECT_EQ(Checked(ID_MARK_CET4), 1);
    EXPECT_EQ(Checked(ID_MARK_GRE), 0);
    theApp.m_strDocLoaded.Empty();
    EXPECT_EQ(Checked(ID_MARK_CET4), 0);
    theApp.m_strDocLoaded = "true";

    Command(ID_MARK_GRE);
    EXPECT_EQ(theApp.m_strMarkWordList, "GRE");
    Command(ID_MARK_GRE);
    EXPECT_EQ(theApp.m_strMarkWordList, "");
    EXPECT_EQ(Painted(kWordListMark), Expected({}));

    // The empty list (as the program leaves it) marks nothing.
    view->m_arrListWords.RemoveAll();
    Command(ID_MARK_MYWORD);
    EXPECT_EQ(theApp.m_strMarkWordList, "MYWORD");
    EXPECT_EQ(Painted(kWordListMark), Expected({}));
}

} // namespace
