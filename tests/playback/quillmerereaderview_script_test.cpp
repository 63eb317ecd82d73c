// Loading subtitles into the model and the reading view: real subtitle databases in a temporary
// program folder, the view's text and format read back through its rich-edit control.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/quillmerereaderview.h"
#include "playback/subtitletext.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "tests/support/text.h"
#include "tools/fixtures.h"
#include "tools/sqlitedb.h"

namespace {

// One row of `tablename` as stored: positions are given, texts are stored unchanged.
struct Row
{
    // Times, then the English start position and length in the view's text, then the two texts
    // written unchanged.
    int nStart, nEnd, nPos, nLen;
    std::string strEng, strChn;
};

// Creates the sentence table with every column as text and numbers linecnt from 1 in row order.
// The Chinese position and length are always written as "0". Close runs before any load reads the
// file.
void WriteRows(const std::filesystem::path &file, const std::vector<Row> &rows)
{
    sampledata::SqliteDb db(file);
    db.Exec("create table tablename( linecnt varchar(20), starttime varchar(20), "
            "endtime varchar(20), fgnstartpos varchar(20), fgntxtlen varchar(20), "
            "chnstartpos varchar(20), chntxtlen varchar(20), fgntxt text, chntxt text );");
    int nLine = 1;
    for (const Row &r : rows)
        db.Run("insert into tablename values( ?, ?, ?, ?, ?, ?, ?, ?, ? );",
               {std::to_string(nLine++), std::to_string(r.nStart), std::to_string(r.nEnd),
                std::to_string(r.nPos), std::to_string(r.nLen), "0", "0", r.strEng, r.strChn});
    db.Close();
}

// True when the window has a running timer with this id, as listed by the test layer.
bool TimerRunning(CWnd &wnd, UINT_PTR nId)
{
    const auto timers = afxtest::RunningTimers(wnd.GetSafeHwnd());
    return std::find(timers.begin(), timers.end(), nId) != timers.end();
}

// Fixture: a 400×300 popup frame holds a 120×200 view, narrow enough that wrapped text would break
// lines. It sets the app's font, size and colours, and clears the loaded flag and the line count
// before each test.
class ReaderViewLoad : public ::testing::Test
{
protected:
    TempProgramDir dir;
    CWnd frame;
    CQuillmereReaderView *view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(
            frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
        // TearDown destroys the frame, and the view goes with it as its child, so there is no
        // delete.
        view = new CQuillmereReaderView; // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 200),
                                 &frame, AFX_IDW_PANE_FIRST, nullptr));
        afxtest::ProcessEvents();
        theApp.m_strFontName = "Arial";
        theApp.m_nFontSize = 16;
        // COLORREF values are 0x00BBGGRR; the load tests read these exact values back from the
        // text format.
        theApp.m_crText = 0xF0FBFF;
        theApp.m_crBack = 0x535353;
        theApp.m_strScriptLoaded.Empty();
        theApp.m_nLineCount = 0;
        TakePendingStatus(); // nothing left from other tests
    }
    void TearDown() override { frame.DestroyWindow(); }

    // Path gives the program-folder string the app uses, with backslashes; OsPath gives a
    // filesystem path for writing files from the test.
    CString Path(const char *relative) const { return dir.programPath() + relative; }
    std::filesystem::path OsPath(const char *relative) const { return dir.path() / relative; }

    // Loading goes through the app's current script path, and LoadSubtitleForMedia chooses the
    // loader from that path.
    void Load(const char *relative)
    {
        theApp.m_strCurScriptPath = Path(relative);
        view->LoadSubtitleForMedia();
    }

    // The rich-edit control ends each line with "\r", as the expected texts below show.
    CString ViewText() const
    {
        CString strText;
        view->GetRichEditCtrl().GetTextRange(0, view->GetRichEditCtrl().GetTextLength(), strText);
        return strText;
    }

    // The view's text at a sentence's stored position and length.
    CString TextAtStoredPosition(int i) const
    {
        const SentenceRecord &r = theApp.m_SentenceTable[i];
        CString strText;
        // Reads exactly fgntxtlen characters from fgnstartpos, so a shifted position shows up as
        // the wrong text.
        view->GetRichEditCtrl().GetTextRange(r.fgnstartpos, r.fgnstartpos + r.fgntxtlen, strText);
        return strText;
    }
};

TEST_F(ReaderViewLoad, TheThreeSentenceTalkFillsTheModelAndTheView)
{
    sampledata::WriteTalkScript(OsPath("Playlist/talk1.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    // The refresh timer is killed first, so the later check shows that the load started it again.
    view->KillTimer(5000);
    Load("Playlist\\talk1.script");

    ASSERT_EQ(theApp.m_nLineCount, 3);
    ASSERT_EQ(theApp.m_arrEngLines.GetSize(), 3);
    ASSERT_EQ(theApp.m_arrChnLines.GetSize(), 3);
    struct Expected
    {
        int nStart, nEnd;
        const char *eng, *chn;
    };
    // The apostrophe is stored as "*"; the sentence without Chinese is stored as "tmpchntxt".
    const Expected expected[] = {
        {1000, 2600, "Don't stop running.", "别停下奔跑。\n"},
        {3000, 4500, "She studies words.", ""},
        {5000, 7250, "We made bread together.", "我们一起做了面包。\n"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SentenceRecord &r = theApp.m_SentenceTable[i];
        // linecnt counts from 1, while the table is indexed from 0.
        EXPECT_EQ(r.linecnt, i + 1);
        EXPECT_EQ(r.starttime, expected[i].nStart);
        EXPECT_EQ(r.endtime, expected[i].nEnd);
        // Each English line in the model keeps a "\n" at its end. A Chinese line keeps its "\n",
        // and a sentence without Chinese gives an empty entry.
        EXPECT_EQ(theApp.m_arrEngLines[i], CString(expected[i].eng) + "\n");
        EXPECT_EQ(theApp.m_arrChnLines[i], expected[i].chn);
        EXPECT_EQ(TextAtStoredPosition(i), expected[i].eng);
    }
    EXPECT_EQ(theApp.m_SentenceTable[1].chntxtlen, 0);
    // Worked number: the first Chinese line has six characters plus "\n", and sentence 1 adds
    // nothing, so sentence 2's Chinese starts at 7.
    EXPECT_EQ(theApp.m_SentenceTable[2].chnstartpos, 7); // after the first Chinese line
    // The entry past the last sentence is zero, so nothing is left there from earlier use of the
    // table.
    EXPECT_EQ(theApp.m_SentenceTable[3].endtime, 0);
    EXPECT_EQ(theApp.m_nLastEndTime, 7250);
    EXPECT_EQ(ViewText(), "Don't stop running.\rShe studies words.\rWe made bread together.\r");
    EXPECT_EQ(theApp.m_strScriptLoaded, "true");
    // The load starts timer 5000 with a period of 500.
    EXPECT_TRUE(TimerRunning(*view, 5000));
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 5000), 500u);

    // Word wrap is off: each sentence is one display line although the view is narrow.
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    EXPECT_EQ(ctrl.LineFromChar(theApp.m_SentenceTable[2].fgnstartpos), 2);

    // The text format: the program's face, size and colour, bold, on its background.
    ctrl.SetSel(0, -1);
    CHARFORMAT2 cf{};
    const DWORD dwSame = ctrl.GetSelectionCharFormat(cf);
    EXPECT_TRUE(dwSame & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_STREQ(cf.szFaceName, "Arial");
    // yHeight is in twips: 16 points × 20 = 320.
    EXPECT_EQ(cf.yHeight, 320);
    EXPECT_EQ(cf.crTextColor, COLORREF(0xF0FBFF));
    // SetBackgroundColor returns the previous background colour, so the call reads the colour the
    // load set; it also sets a new colour as it does so.
    EXPECT_EQ(ctrl.SetBackgroundColor(FALSE, 0), COLORREF(0x535353));
}

// Every replacement keeps the byte length, so later sentences stay at their stored positions.
TEST_F(ReaderViewLoad, ReplacementsKeepTheStoredPositions)
{
    // Each line holds a formatting code or a two-byte sequence the loader replaces: italics tags,
    // "*", the dash pair, "\\N", "{\\r}" and the "0000," runs.
    const std::vector<std::string> eng = {"<i>Hello</i> there\n", "It*s 0000,,one\n",
                                          "a \xA1\xAA b\n", "x\\Ny {\\r}z 0000,w\n", "End.\n"};
    std::vector<Row> rows;
    int nPos = 0;
    for (size_t i = 0; i < eng.size(); ++i) {
        // The length excludes the "\n", but the position advances by nLen + 1, because each line
        // break takes one position in the view's text.
        const int nLen = int(eng[i].size()) - 1;
        rows.push_back({int(i) * 1000, int(i) * 1000 + 900, nPos, nLen, eng[i], "tmpchntxt"});
        nPos += nLen + 1;
    }
    rows[0].strChn = "<i>你好</i>\\N{\\r}\n";
    rows[1].strChn = "它*s——0000,,0000,好\n";
    WriteRows(OsPath("Playlist/marks.script"), rows);
    Load("Playlist\\marks.script");

    ASSERT_EQ(theApp.m_nLineCount, 5);
    const char *expected[] = {"---Hello---- there", "It's ------one", "a -- b", "x--y ----z -----w",
                              "End."};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(theApp.m_arrEngLines[i], CString(expected[i]) + "\n");
        // The cleaned line, "\n" included, is as long as the stored line.
        EXPECT_EQ(theApp.m_arrEngLines[i].GetLength(), int(eng[i].size()));
        EXPECT_EQ(TextAtStoredPosition(i), expected[i]);
    }
    // In the Chinese the codes are dropped, not padded, so its length can change; rows that store
    // "tmpchntxt" give an empty line.
    EXPECT_EQ(theApp.m_arrChnLines[0], "你好\n");
    EXPECT_EQ(theApp.m_arrChnLines[1], "它's----好\n");
    EXPECT_EQ(theApp.m_arrChnLines[2], "");
}

// The English is cleaned in one pass; it must give what replacing each code in turn over the
// text gives, for codes that touch, overlap or share bytes with multi-byte characters.
TEST_F(ReaderViewLoad, OnePassCleaningEqualsReplacingEachCodeInTurn)
{
    const std::vector<std::string> eng = {
        "0000,0000,,0000,,,00000,,\n",             // the longer code first, at every start
        "<</i>i>*<i>**</i>\n",                     // codes side by side and nested
        "\xA1\xAA\xA1\xAA*\\N\\\\N{\\r}}{{\\r}\n", // the dash, backslashes and braces in runs
        "\x81\\N \x81{\\r} \x81\x30\x81\x30"
        "000,\n", // code bytes inside Chinese characters
        "\xA1\xAA\n",
    };
    std::vector<Row> rows;
    for (size_t i = 0; i < eng.size(); ++i)
        rows.push_back({int(i) * 1000, int(i) * 1000 + 900, 0, 0, eng[i], "x"});
    WriteRows(OsPath("Playlist/codes.script"), rows);
    Load("Playlist\\codes.script");

    ASSERT_EQ(theApp.m_nLineCount, int(eng.size()));
    for (size_t i = 0; i < eng.size(); ++i) {
        SCOPED_TRACE(i);
        CString strExpected(eng[i].c_str());
        // The reference replaces one code at a time in this order, with "0000,," before "0000,",
        // so the longer run wins where both match. The one-pass cleaner must give the same result.
        for (const auto &[pszCode, pszStandIn] :
             std::vector<std::pair<const char *, const char *>>{{"*", "'"},
                                                                {"\xA1\xAA", "--"},
                                                                {"<i>", "---"},
                                                                {"</i>", "----"},
                                                                {"0000,,", "------"},
                                                                {"0000,", "-----"},
                                                                {"\\N", "--"},
                                                                {"{\\r}", "----"}})
            strExpected.Replace(pszCode, pszStandIn);
        EXPECT_EQ(theApp.m_arrEngLines[int(i)], strExpected);
    }
    // The characters that hide code bytes are left whole.
    EXPECT_EQ(theApp.m_arrEngLines[3], "\x81\\N \x81{\\r} \x81\x30\x81\x30"
                                       "000,\n");
}

TEST_F(ReaderViewLoad, TheBlankDatabaseEmptiesTheModelAndTheView)
{
    // A full talk is loaded first, so the blank load has something to clear. The loaded flag and
    // the timer are reset so the blank load's own effects can be seen.
    sampledata::WriteTalkScript(OsPath("Playlist/talk1.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    sampledata::WriteBlankScript(OsPath("AppData/CommonData/Blank.script"));
    Load("Playlist\\talk1.script");
    theApp.m_strScriptLoaded.Empty();
    view->KillTimer(5000);

    // The blank database empties the model and the view, yet it still counts as a load: the flag
    // is set and the timer runs.
    Load("AppData\\CommonData\\Blank.script");
    EXPECT_EQ(theApp.m_nLineCount, 0);
    EXPECT_EQ(theApp.m_arrEngLines.GetSize(), 0);
    EXPECT_EQ(theApp.m_arrChnLines.GetSize(), 0);
    EXPECT_EQ(theApp.m_SentenceTable[0].endtime, 0);
    EXPECT_EQ(theApp.m_nLastEndTime, 0);
    EXPECT_EQ(ViewText(), "");
    EXPECT_EQ(theApp.m_strScriptLoaded, "true");
    EXPECT_TRUE(TimerRunning(*view, 5000));
}

// A database without the sentence table loads as an empty talk, with no message.
TEST_F(ReaderViewLoad, ADatabaseWithoutTheTableLoadsEmpty)
{
    {
        // The inner scope closes the database before the view opens it.
        sampledata::SqliteDb db(OsPath("Playlist/other.script"));
        db.Exec("create table wordlist( stroriginalword text, strposition text );");
    }
    // The old text must go: a database without the sentence table still replaces the view's
    // contents with nothing.
    view->SetWindowText("previous text");
    Load("Playlist\\other.script");
    EXPECT_EQ(theApp.m_nLineCount, 0);
    EXPECT_EQ(ViewText(), "");
    EXPECT_EQ(theApp.m_strScriptLoaded, "true");
    CString strText;
    int nKind, nSeconds;
    EXPECT_FALSE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
}

TEST_F(ReaderViewLoad, AMissingOrDamagedDatabaseReportsAndKeepsTheView)
{
    sampledata::WriteTalkScript(OsPath("Playlist/talk1.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    // A plain text file under a script name: the loader has to find out that it is not a database.
    const std::string damaged = "this is not a database, only some text of a broken download";
    dir.writeFile("Playlist\\broken.script", damaged);
    // A database whose sentence table's root page is overwritten, as by a damaged disk.
    sampledata::WriteTalkScript(OsPath("Playlist/corrupt.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    {
        // The root page number and page size of the sentence table are read from sqlite_master.
        // That page is then overwritten with 0xA5 bytes. Pages count from 1, so the page starts at
        // (nRoot − 1) × nPageSize.
        sqlite3 *db = nullptr;
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_open_v2(OsPath("Playlist/corrupt.script").c_str(), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "select rootpage, (select page_size from pragma_page_size) "
                                     "from sqlite_master where name = 'tablename'",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const int nRoot = sqlite3_column_int(stmt, 0), nPageSize = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        // A root page past page 1 leaves the file header whole, so the file still opens and fails
        // only when the table is read.
        ASSERT_GT(nRoot, 1);
        std::fstream file(OsPath("Playlist/corrupt.script"),
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(nRoot - 1) * nPageSize);
        file << std::string(size_t(nPageSize), '\xA5');
    }

    for (const char *name :
         {"Playlist\\missing.script", "Playlist\\broken.script", "Playlist\\corrupt.script"}) {
        SCOPED_TRACE(name);
        // Each case starts from a good talk, a stale mark entry, an empty loaded flag and a killed
        // timer. The failing load must clear the model and the marks, yet leave the text, the flag
        // and the timer as they were.
        Load("Playlist\\talk1.script");
        view->m_arrMarkSentence.Add("0");
        theApp.m_strScriptLoaded.Empty();
        view->KillTimer(5000);
        const CString strBefore = ViewText();

        Load(name);
        CString strText;
        int nKind = 0, nSeconds = 0;
        ASSERT_TRUE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
        // A failed open is reported as kind 1 for 5 seconds; a too-long talk below is reported as
        // kind 2.
        EXPECT_EQ(strText, "打开播放数据文件失败!");
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 5);
        EXPECT_EQ(theApp.m_nLineCount, 0);
        EXPECT_EQ(theApp.m_arrEngLines.GetSize(), 0);
        EXPECT_EQ(theApp.m_SentenceTable[0].starttime, 0);
        EXPECT_EQ(view->m_arrMarkSentence.GetSize(), 0);
        EXPECT_EQ(ViewText(), strBefore);
        EXPECT_EQ(theApp.m_strScriptLoaded, "");
        EXPECT_FALSE(TimerRunning(*view, 5000));
    }
    // The missing file was not created and the broken one was not rewritten, so the loader opens
    // without creating or writing.
    EXPECT_FALSE(std::filesystem::exists(OsPath("Playlist/missing.script")));
    EXPECT_EQ(ReadBytes(OsPath("Playlist/broken.script")), damaged);
}

// Sentences beyond the table's 3000 are cut off with a warning; nothing of the earlier, larger
// load stays behind when a smaller talk follows.
TEST_F(ReaderViewLoad, ALongTalkIsCutOffAtTheTableSize)
{
    std::vector<Row> rows;
    int nPos = 0;
    // 3100 rows, 100 more than the table holds. Each position advances by the full line, "\n"
    // included.
    for (int i = 0; i < 3100; ++i) {
        const std::string strEng = "Sentence " + std::to_string(i) + ".\n";
        rows.push_back({i * 1000, i * 1000 + 900, nPos, int(strEng.size()) - 1, strEng,
                        "第" + std::to_string(i) + "句\n"});
        nPos += int(strEng.size());
    }
    WriteRows(OsPath("Playlist/long.script"), rows);
    Load("Playlist\\long.script");

    EXPECT_EQ(theApp.m_nLineCount, MAX_SENTENCE_COUNT);
    EXPECT_EQ(theApp.m_arrEngLines.GetSize(), MAX_SENTENCE_COUNT);
    EXPECT_EQ(theApp.m_arrChnLines.GetSize(), MAX_SENTENCE_COUNT);
    // The last end time comes from the last kept sentence, 2999 × 1000 + 900, not from the last
    // row in the file.
    EXPECT_EQ(theApp.m_nLastEndTime, 2999 * 1000 + 900);
    EXPECT_EQ(theApp.m_SentenceTable[2999].linecnt, 3000);
    EXPECT_EQ(TextAtStoredPosition(2999), "Sentence 2999.");
    EXPECT_EQ(view->GetRichEditCtrl().GetLineCount(), 3001); // 3000 lines and the empty last one
    CString strText;
    int nKind = 0, nSeconds = 0;
    ASSERT_TRUE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
    EXPECT_EQ(strText, "字幕超过3000句，只载入了前3000句！");
    EXPECT_EQ(nKind, 2);
    EXPECT_EQ(nSeconds, 5);

    // A stale offset and all three mark flags are set so the smaller load below has to reset them.
    // The table's tail past sentence 3 must also come back as zero.
    theApp.m_arrSentenceOffset[2999] = 9;
    view->m_bWordMarks = view->m_bPhraseMarks = view->m_bAutoLookup = 1;
    sampledata::WriteTalkScript(OsPath("Playlist/talk1.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    Load("Playlist\\talk1.script");
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_SentenceTable[3].starttime, 0);
    EXPECT_EQ(theApp.m_SentenceTable[2999].endtime, 0);
    EXPECT_EQ(theApp.m_arrSentenceOffset[2999], 0);
    EXPECT_EQ(view->m_bWordMarks + view->m_bPhraseMarks + view->m_bAutoLookup, 0);
    EXPECT_FALSE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
}

// A full talk loaded and asked about its last sentence before any paint or event, against a view
// that was given the same text the plain way and laid out completely.
TEST_F(ReaderViewLoad, TheLastSentenceOfAFullTalkAnswersAsInAViewLaidOutCompletely)
{
    std::vector<Row> rows;
    CString strJoined;
    int nPos = 0;
    // A full table of 3000 sentences. Every fifth line, starting at index 2, holds two Chinese
    // characters.
    for (int i = 0; i < MAX_SENTENCE_COUNT; ++i) {
        // Some lines hold Chinese, whose fallback font may make them taller.
        const std::string strEng = (i % 5 == 2 ? "第" + std::to_string(i) + "句 and words"
                                               : "Sentence " + std::to_string(i) + " of the talk")
                                   + ".\n";
        // Positions count characters; each of the two Chinese ones takes two bytes.
        const int nChars = int(strEng.size()) - (i % 5 == 2 ? 2 : 0);
        // Positions advance by characters, not bytes, so they match the view's character offsets.
        rows.push_back({i * 1000, i * 1000 + 900, nPos, nChars - 1, strEng, "中文\n"});
        nPos += nChars;
        strJoined += strEng.c_str();
    }
    WriteRows(OsPath("Playlist/full.script"), rows);

    // A second view on the same frame gets the same text through SetWindowText and is laid out
    // fully before it is asked anything.
    auto *reference = new CQuillmereReaderView; // deletes itself with its window
    ASSERT_TRUE(reference->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(200, 0, 320, 200),
                                  &frame, AFX_IDW_PANE_FIRST + 1, nullptr));
    CRichEditCtrl &ref = reference->GetRichEditCtrl();
    ref.SetTargetDevice(nullptr, 1); // no wrapping, as the loaders have it
    reference->SetWindowText(strJoined);
    reference->ApplyTextFormat();
    ASSERT_EQ(ref.GetLineCount(), MAX_SENTENCE_COUNT + 1);
    // Pending events are processed only for the reference. The loaded view is asked straight after
    // Load, before any paint.
    afxtest::ProcessEvents();

    Load("Playlist\\full.script");
    ASSERT_EQ(theApp.m_nLineCount, MAX_SENTENCE_COUNT);
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    const int nLast = MAX_SENTENCE_COUNT - 1;
    int nStart = 0, nEnd = 0;
    // The range of the last sentence, as the view computes it; both views are then asked about
    // this same range.
    ASSERT_TRUE(view->GetSentenceRange(nLast, nStart, nEnd));

    struct Answers
    {
        int nLine, nLineIndex, nSelStart, nSelEnd, nFirstVisible;
        CString strSelected;
        CPoint ptStart;
    };
    // Both views answer the same questions in the same order: the line of the start, that line's
    // first character, the selection, the selected text, the first visible line after
    // ScrollToSentence, and the start's screen point.
    const auto ask = [&](CQuillmereReaderView *pView) {
        CRichEditCtrl &c = pView->GetRichEditCtrl();
        Answers a{};
        a.nLine = int(c.LineFromChar(nStart));
        a.nLineIndex = c.LineIndex(a.nLine);
        c.SetSel(nStart, nEnd);
        c.GetSel(a.nSelStart, a.nSelEnd);
        a.strSelected = c.GetSelText();
        pView->ScrollToSentence(nStart);
        a.nFirstVisible = c.GetFirstVisibleLine();
        a.ptStart = c.PosFromChar(UINT(nStart));
        return a;
    };
    const Answers got = ask(view); // the first questions after the load
    const Answers expected = ask(reference);

    EXPECT_EQ(got.nLine, nLast);
    EXPECT_EQ(got.nLine, expected.nLine);
    EXPECT_EQ(got.nLineIndex, nStart);
    EXPECT_EQ(got.nLineIndex, expected.nLineIndex);
    EXPECT_EQ(got.nSelStart, expected.nSelStart);
    EXPECT_EQ(got.nSelEnd, expected.nSelEnd);
    EXPECT_EQ(got.strSelected, "Sentence 2999 of the talk.");
    EXPECT_EQ(got.strSelected, expected.strSelected);
    EXPECT_GT(got.nFirstVisible, 0); // scrolled down towards the last sentence
    EXPECT_EQ(got.nFirstVisible, expected.nFirstVisible);
    EXPECT_EQ(got.ptStart, expected.ptStart);
    // The load leaves nothing to undo in the control.
    EXPECT_FALSE(ctrl.CanUndo());
}

TEST_F(ReaderViewLoad, TheLoaderIsChosenByThePath)
{
    sampledata::WriteTalkScript(OsPath("Playlist/talk1.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    Load("Playlist\\talk1.script");
    const CString strBefore = ViewText();
    theApp.m_strScriptLoaded.Empty();

    // Nothing to load: the model and the view stay.
    dir.writeFile("Playlist\\notes.txt", "Hello there.\n");
    // A ".txt" path has no loader, so the model keeps its 3 lines, the text stays, and the loaded
    // flag stays empty.
    Load("Playlist\\notes.txt");
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(ViewText(), strBefore);
    EXPECT_EQ(theApp.m_strScriptLoaded, "");

    // A database whose name also holds ".srt" loads as a database, unchanged.
    sampledata::WriteTalkScript(OsPath("Playlist/talk.srt.script"),
                                {{0, 500, "Only one.", "只有一句。"}}, sampledata::SmallLexicon());
    // The bytes are kept so the check after the load can show the database file was not rewritten.
    const std::string bytes = ReadBytes(OsPath("Playlist/talk.srt.script"));
    Load("Playlist\\talk.srt.script");
    EXPECT_EQ(theApp.m_nLineCount, 1);
    EXPECT_EQ(ViewText(), "Only one.\r");
    EXPECT_EQ(ReadBytes(OsPath("Playlist/talk.srt.script")), bytes);
}

TEST_F(ReaderViewLoad, IsMostlySingleByte)
{
    struct Case
    {
        const char *text;
        int expected;
    };
    // Spaces don't count toward the single-byte side: "   " gives 0, as does the empty text.
    const Case cases[] = {
        {"hello", 1}, {"你好", 0},     {"", 0},
        {"   ", 0},   {" ab你 ", 0}, // 4 bytes, 2 single: not more than half
        {"abc你", 1}, {"Don't 停", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(view->IsMostlySingleByte(c.text), c.expected);
    }
}

// A UTF-8 subtitle file is converted while it is read; the file on disk stays as it was.
TEST_F(ReaderViewLoad, AUtf8SubtitleFileIsConvertedInMemoryOnly)
{
    // The UTF-8 text carries leading and trailing blanks, which reading trims, as arrLines[2] and
    // arrLines[3] show below.
    const std::string srt = "1\r\n00:00:01,000 --> 00:00:02,500\r\n  Hello there.\r\n\t"
                            + std::string(U8(u8"你好，欢迎来到这里。")) + "  \r\n\r\n";
    dir.writeFile("Playlist\\talk.srt", srt);
    dir.writeFile("Playlist\\gbk.srt", "1\r\n00:00:01,000 --> 00:00:02,500\r\n"
                                       "你好，欢迎来到这里。\r\n");
    dir.writeFile("Playlist\\english.srt", "1\r\n00:00:01,000 --> 00:00:02,500\r\n"
                                           "Hello there, and welcome.\r\n");
    dir.writeFile("Playlist\\talk.ass", "[Events]\r\nDialogue: 0,0:00:01.50,0:00:03.00,"
                                        "Default,,0000,0000,0000,,"
                                            + std::string(U8(u8"你好，欢迎来到这里。"))
                                            + "\\NHello\r\n");
    // English alone with curly quotes is UTF-8 by its validity; UTF-16 is Unicode by its mark.
    dir.writeFile("Playlist\\curly.srt", "1\r\n00:00:01,000 --> 00:00:02,500\r\n"
                                             + std::string(U8(u8"Don’t — not yet.")) + "\r\n");
    // An explicit length of 6 keeps the embedded NUL bytes of the UTF-16 text after its byte-order
    // mark.
    dir.writeFile("Playlist\\wide.lrc", std::string("\xFF\xFE[\0]\0", 6));
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\curly.srt")), 1);
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\wide.lrc")), 1);
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\talk.srt")), 1);
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\talk.ass")), 1);
    // A file in the program's code page and plain ASCII text both give 0, and so does a file that
    // doesn't exist.
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\gbk.srt")), 0);
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\english.srt")), 0);
    EXPECT_EQ(view->IsUtf8Subtitle(Path("Playlist\\missing.srt")), 0);

    Load("Playlist\\talk.srt");
    // The conversion happens in memory only: the file on disk keeps its UTF-8 bytes.
    EXPECT_EQ(ReadBytes(OsPath("Playlist/talk.srt")), srt);
    SubtitleLines lines;
    ASSERT_TRUE(view->ReadSubtitleLines(lines));
    // Five lines: the number, the times, the English, the Chinese and the blank line before the
    // file ends.
    ASSERT_EQ(lines.arrLines.GetSize(), 5);
    EXPECT_EQ(lines.arrLines[2], "Hello there.");
    EXPECT_EQ(lines.arrLines[3], "你好，欢迎来到这里。");

    theApp.m_strCurScriptPath = Path("Playlist\\curly.srt");
    ASSERT_TRUE(view->ReadSubtitleLines(lines));
    EXPECT_EQ(lines.arrLines[2], "Don’t — not yet.");

    // A file in the program's code page is read as it is.
    theApp.m_strCurScriptPath = Path("Playlist\\gbk.srt");
    ASSERT_TRUE(view->ReadSubtitleLines(lines));
    EXPECT_EQ(lines.arrLines[2], "你好，欢迎来到这里。");
    theApp.m_strCurScriptPath = Path("Playlist\\missing.srt");
    // A missing file gives false.
    EXPECT_FALSE(view->ReadSubtitleLines(lines));
}

TEST_F(ReaderViewLoad, RefreshColorsAppliesANewColourVersionOnce)
{
    view->SetWindowText("Some text.\n");
    // The app's colour version is ahead of the view's, so RefreshColors applies the new font and
    // colour once and then records version 4 as the view's.
    theApp.m_nColorVersion = 4;
    theApp.m_nViewColorVersion = 3;
    theApp.m_strFontName = "DejaVu Sans";
    theApp.m_nFontSize = 20;
    theApp.m_crText = 0x0000FF;
    view->RefreshColors();
    EXPECT_EQ(theApp.m_nViewColorVersion, 4);

    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    CHARFORMAT2 cf{};
    ctrl.SetSel(0, -1);
    ctrl.GetSelectionCharFormat(cf);
    EXPECT_STREQ(cf.szFaceName, "DejaVu Sans");
    // 20 points × 20 = 400 twips.
    EXPECT_EQ(cf.yHeight, 400);
    EXPECT_EQ(cf.crTextColor, COLORREF(0x0000FF));
    long nStart = -1, nEnd = -1;
    ctrl.SetSel(0, 0);

    // Same version: nothing is applied.
    theApp.m_crText = 0x00FF00;
    view->RefreshColors();
    ctrl.SetSel(0, -1);
    ctrl.GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, COLORREF(0x0000FF));

    // The caret ends at the start after a format.
    view->ApplyTextFormat();
    ctrl.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 0);
}

} // namespace
