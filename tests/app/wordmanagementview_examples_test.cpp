// The vocabulary view's example sentences on the started program: built from a talk's
// occurrence groups, marked, pressed and played on the secondary player with real libvlc, played
// one after another, opened as a talk; the word selection's look-ups and the word-root page; the
// library-index functions.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/net/hosts.h"
#include "platform/testing/menu_hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "tests/app/wordmanagementfixture.h"
#include "tests/support/diskfaults.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"

namespace fs = std::filesystem;

namespace {

// Eight lines, 1 s apart: sentences that end and go on, a word twice in one line, and two
// lines of the same length (0 and 5).
const std::vector<sampledata::Sentence> kTalk = {
    {100, 900, "Ideas come first.", "想法先行。"},
    {1100, 1900, "They grow,", "它们成长，"},
    {2100, 2900, "Ideas spread fast", "想法传得快"},
    {3100, 3900, "when people talk?", "当人们交谈？"},
    {4100, 4900, "Don't lose ideas, some ideas.", "别丢掉想法。"},
    {5100, 5900, "Really, it rains?", "真的下雨了？"},
    {6100, 6900, "The ideas of children", "孩子们的想法"},
    {7100, 7900, "change the world", "改变世界"},
};

// The tone ends before the last line's margin does.
constexpr int kToneMs = 8200;
constexpr COLORREF kMarkBack = 0x578B2E;

// Runs statements with text values bound in order.
void RunSql(const fs::path &file, const char *sql, const std::vector<std::string> &values)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, int(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sql;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

class WordManagementExamplesTest : public WordManagementFixture
{
protected:
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        sampledata::WriteTalkScript(script(), kTalk, sampledata::SmallLexicon());
        for (const auto &[word, cell] : std::vector<std::pair<std::string, std::string>>{
                 {"idea", "(Ideas:2:0)(ideas:6:4)"},
                 {"twice", "(ideas:4:11)(ideas:4:23)"},
                 {"first", "(Ideas:0:0)"},
                 {"world", "(world:7:11)"},
                 {"grow", "(grow:1:5)"},
                 {"equal", "(Ideas:0:0)(it:5:8)"},
                 {"don*t", "(Don't:4:0)"},
                 {"a&b", ""},
             })
            SetCell(word, cell);
        sampledata::WriteToneWav(folder.file("Playlist/ideas.wav"), kToneMs);
        sampledata::WriteRawVideo(folder.file("Playlist/ideas.mp4"), 2000);
        fs::remove(folder.file("AppData/BasicDict/WordRoot.script"));
        sampledata::WriteWordRoot(folder.file("AppData/BasicDict/WordRoot.script"),
                                  {{"don*t", "  do not: a*b <b>root</b>  "}});
        ASSERT_NO_FATAL_FAILURE(StartWithTalk("Playlist/ideas.script", "Playlist/ideas.wav"));
        theApp.m_strAutoPlayExample.Empty();
        // The loaded talk, as the reading view leaves it.
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        for (size_t i = 0; i < kTalk.size(); ++i) {
            theApp.m_arrEngLines.Add(CString(kTalk[i].strEng.c_str()) + "\n");
            theApp.m_arrChnLines.Add(CString(kTalk[i].strChn.c_str()) + "\n");
            theApp.m_SentenceTable[i].starttime = kTalk[i].nStartMs;
            theApp.m_SentenceTable[i].endtime = kTalk[i].nEndMs;
        }
        theApp.m_nLineCount = int(kTalk.size());
        theApp.m_nMarginUnit = 100;
        theApp.m_nSubtitleOffset = 0;
        ASSERT_NO_FATAL_FAILURE(EnterVocabularyView());
        ASSERT_EQ(theApp.m_strWordListKey, "CURRENTUNITWORD");
        TakePendingStatus();
    }

    fs::path script() const { return folder.file("Playlist/ideas.script"); }
    void SetCell(const std::string &word, const std::string &cell)
    {
        RunSql(script(), "insert or replace into wordlist values( ?, ? );", {word, cell});
    }
    // A press on the word-list line that shows the word.
    void PressWord(const CString &strWord)
    {
        const CString strList = ListText();
        int nLine = 0;
        for (int nAt = 0; nAt < strList.GetLength(); ++nLine) {
            const int nEnd = strList.Find('\n', nAt);
            if (strList.Mid(nAt, nEnd - nAt) == strWord) {
                PressListLine(nLine);
                CString strStored = strWord;
                strStored.Replace("'", "*");
                ASSERT_EQ(view->m_strSelWord, strStored);
                return;
            }
            nAt = nEnd + 1;
        }
        FAIL() << "no list line " << strWord.GetString();
    }
    CString Examples() const { return Lines(view->m_editExamples); }
    // The text at [nStart, nEnd) of a control and whether every character of it is marked.
    static CString TextAt(CRichEditCtrl &ctrl, long nStart, long nEnd)
    {
        ctrl.SetSel(nStart, nEnd);
        return ctrl.GetSelText();
    }
    static bool Marked(CRichEditCtrl &ctrl, long nChar)
    {
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        ctrl.SetSel(nChar, nChar + 1);
        ctrl.GetSelectionCharFormat(cf);
        return (cf.dwMask & CFM_BACKCOLOR) && !(cf.dwEffects & CFE_AUTOBACKCOLOR)
               && cf.crBackColor == kMarkBack && (cf.dwEffects & CFE_BOLD)
               && cf.crTextColor == COLORREF(0xFFFFFF);
    }
    // The characters of example line i that carry the mark, as [first, end) within the line.
    std::pair<long, long> MarkedRange(int i)
    {
        CRichEditCtrl &list = view->m_editExamples;
        const long nLine = list.LineIndex(i);
        const long nLength = list.LineLength(int(nLine));
        long nFirst = -1, nEnd = -1;
        for (long c = 0; c < nLength; ++c)
            if (Marked(list, nLine + c)) {
                if (nFirst < 0)
                    nFirst = c;
                nEnd = c + 1;
            }
        return {nFirst, nEnd};
    }
    CVlcPlayer &secondary() { return theApp.m_pPureWmpDlg->m_player; }
    bool ViewTimer(UINT_PTR nID) const
    {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(view->GetSafeHwnd());
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }
    // The secondary player past the example's end, or at the media's end when the example ends
    // after it.
    void PlayPastExampleEnd()
    {
        if (view->m_nPlayEnd < kToneMs) {
            secondary().SetTime(view->m_nPlayEnd + 100);
            ASSERT_TRUE(WaitFor([&] { return secondary().GetTime() > view->m_nPlayEnd; }))
                << "the player past " << view->m_nPlayEnd;
            return;
        }
        secondary().SetTime(kToneMs - 300);
        ASSERT_TRUE(WaitFor([&] { return secondary().GetState() == 6; })) << "the tone's end";
        ASSERT_LE(secondary().GetTime(), view->m_nPlayEnd);
    }
    void PressExample(int i) { PressLine(view->m_editExamples, i); }
};

TEST_F(WordManagementExamplesTest, ExamplesJoinTheLinesOfTheirSentenceOncePerText)
{
    struct Case
    {
        const char *word;
        const char *examples;
        std::vector<const char *> marked; // the form marked in each example
        std::vector<std::pair<int, int>> lines;
    };
    const Case cases[] = {
        {"idea",
         "1.They grow, Ideas spread fast when people talk? \n"
         "2.The ideas of children change the world \n",
         {"Ideas", "ideas"},
         {{1, 3}, {6, 7}}},
        {"twice", "1.Don't lose ideas, some ideas. \n", {"ideas"}, {{4, 4}}},
        {"first", "1.Ideas come first. \n", {"Ideas"}, {{0, 0}}},
        {"world", "1.The ideas of children change the world \n", {"world"}, {{6, 7}}},
        {"grow", "1.They grow, Ideas spread fast \n", {"grow"}, {{1, 2}}},
        {"equal",
         "1.Ideas come first. \n2.Really, it rains? \n",
         {"Ideas", "it"},
         {{0, 0}, {5, 5}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_NO_FATAL_FAILURE(PressWord(c.word));
        EXPECT_EQ(Examples(), c.examples);
        ASSERT_EQ(view->m_nExampleCount, int(c.marked.size()));
        ASSERT_EQ(view->m_arrExampleChn.GetSize(), int(c.marked.size()));
        for (int i = 0; i < view->m_nExampleCount; ++i) {
            const long nLine = view->m_editExamples.LineIndex(i);
            EXPECT_EQ(TextAt(view->m_editExamples, nLine + view->m_aExampleMark[i][0],
                             nLine + view->m_aExampleMark[i][1]),
                      c.marked[i]);
            EXPECT_EQ(MarkedRange(i), std::make_pair(long(view->m_aExampleMark[i][0]),
                                                     long(view->m_aExampleMark[i][1])));
            EXPECT_EQ(std::make_pair(view->m_aExampleLines[i][0], view->m_aExampleLines[i][1]),
                      c.lines[i]);
            EXPECT_EQ(view->m_arrExampleScript[i], theApp.m_strCurScriptPath);
        }
    }
    EXPECT_EQ(view->m_arrExampleChn[1], "真的下雨了？ ");

    // A phrase: its own list's groups.
    RunSql(script(), "insert into phaselist values( ?, ? );", {"come first", "(come first:0:6)"});
    Command(ID_CURRENTUNITPHASE);
    ASSERT_NO_FATAL_FAILURE(PressWord("come first"));
    EXPECT_EQ(Examples(), "1.Ideas come first. \n");
    EXPECT_EQ(MarkedRange(0), std::make_pair(8L, 18L));
    Command(ID_CURRENTUNITWORD);

    // Without the media or the database no example is built.
    fs::remove(folder.file("Playlist/ideas.wav"));
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    EXPECT_EQ(Examples(), "");
    EXPECT_EQ(view->m_nExampleCount, 0);
}

TEST_F(WordManagementExamplesTest, MarksFollowThePrefixWidthAndStayInsideTheirLine)
{
    // Lines 0 and 1 in turn, each differing from the one before: examples 1 to 10, then one
    // whose position lies past its line, then line 5 with two Chinese characters before "it".
    std::string cell;
    for (int i = 0; i < 5; ++i)
        cell += "(Ideas:0:0)(grow:1:5)";
    cell += "(Ideas:0:2147483647)(it:5:6)";
    SetCell("idea", cell);
    theApp.m_arrEngLines[5] = "真的, it rains?\n";
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    ASSERT_EQ(view->m_nExampleCount, 12);
    CRichEditCtrl &list = view->m_editExamples;
    EXPECT_EQ(MarkedRange(8), std::make_pair(2L, 7L)) << "9.Ideas";
    EXPECT_EQ(TextAt(list, list.LineIndex(8), list.LineIndex(8) + 7), "9.Ideas");
    EXPECT_EQ(MarkedRange(9), std::make_pair(8L, 12L)) << "10.They grow";
    EXPECT_EQ(TextAt(list, list.LineIndex(9) + 8, list.LineIndex(9) + 12), "grow");
    EXPECT_EQ(MarkedRange(10), std::make_pair(-1L, -1L));
    EXPECT_EQ(view->m_aExampleMark[10][1], 0);
    EXPECT_EQ(MarkedRange(11), std::make_pair(7L, 9L)) << "12.真的, it: characters, not bytes";

    // At most 100 examples: the hundredth has a prefix of four characters.
    cell.clear();
    for (int i = 0; i < 60; ++i)
        cell += "(Ideas:0:0)(grow:1:5)";
    SetCell("idea", cell);
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    EXPECT_EQ(view->m_nExampleCount, 100);
    EXPECT_EQ(list.GetLineCount(), 101);
    EXPECT_EQ(MarkedRange(99), std::make_pair(9L, 13L)) << "100.They grow";
}

TEST_F(WordManagementExamplesTest, APressShowsAndPlaysItsExampleAndAutomaticPlaybackRunsThemAll)
{
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    PressExample(1);
    EXPECT_EQ(view->m_nCurExample, 1);
    EXPECT_EQ(Lines(view->m_editExample),
              "2.The ideas of children change the world \n孩子们的想法 改变世界 ");
    EXPECT_TRUE(Marked(view->m_editExample, 6));
    EXPECT_EQ(TextAt(view->m_editExample, 6, 11), "ideas");
    EXPECT_FALSE(Marked(view->m_editExample, 11));
    EXPECT_EQ(view->m_nPlayStart, 5600);
    EXPECT_EQ(view->m_nPlayEnd, 8400);
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 100), 100u);
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 600), 300u);
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 700), 300u);
    ASSERT_TRUE(WaitFor([&] { return secondary().GetTime() >= 5600; })) << "playing the example";
    EXPECT_LE(secondary().GetTime(), 8400);

    // Timer 600 selects the pressed line again; 700 turns the subtitles off once.
    view->m_editExamples.SetSel(0, 0);
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 600));
    long nStart = 0, nEnd = 0;
    view->m_editExamples.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, view->m_editExamples.LineIndex(1));
    EXPECT_EQ(nEnd, view->m_editExamples.LineIndex(2));
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 700));
    EXPECT_EQ(secondary().GetSubtitle(), -1);
    EXPECT_FALSE(ViewTimer(600));
    EXPECT_FALSE(ViewTimer(700));

    // Timer 100 stops the example once the player is past its end; here the tone ends first.
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 100));
    EXPECT_TRUE(ViewTimer(100)) << "still inside the range";
    ASSERT_NO_FATAL_FAILURE(PlayPastExampleEnd());
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 100));
    EXPECT_FALSE(ViewTimer(100));
    EXPECT_NE(secondary().GetState(), 3);

    // A press on the list below the examples plays the current one again.
    CRect rcList;
    view->m_editExamples.GetClientRect(rcList);
    afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_LBUTTONDOWN,
                           {40, rcList.bottom - 5});
    afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_LBUTTONUP,
                           {40, rcList.bottom - 5});
    EXPECT_EQ(view->m_nCurExample, 1);
    EXPECT_TRUE(ViewTimer(100));

    // Automatic playback: 400 plays the current example, 500 moves on at its end.
    ASSERT_TRUE(afxtest::ClickElement(frame->m_wndRibbonBar.FindByID(ID_PLAYEXAMPLESENTENCE)));
    EXPECT_EQ(view->m_bAutoPlay, 1);
    EXPECT_EQ(view->m_nCurExample, 0);
    const long long ranges[][2] = {{600, 4400}, {5600, 8400}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 400));
        EXPECT_FALSE(ViewTimer(400));
        EXPECT_EQ(view->m_nPlayStart, ranges[i][0]);
        EXPECT_EQ(view->m_nPlayEnd, ranges[i][1]);
        view->m_editExamples.GetSel(nStart, nEnd);
        EXPECT_EQ(nStart, view->m_editExamples.LineIndex(i));
        EXPECT_EQ(Lines(view->m_editExample).Left(2), i == 0 ? "1." : "2.");
        ASSERT_TRUE(WaitFor([&] { return secondary().GetTime() >= ranges[i][0]; }));
        ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 500));
        EXPECT_EQ(view->m_nCurExample, i) << "not yet at the end";
        ASSERT_NO_FATAL_FAILURE(PlayPastExampleEnd());
        ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 500));
        EXPECT_EQ(view->m_nCurExample, i + 1);
        EXPECT_FALSE(ViewTimer(500));
        EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 400), 100u);
    }
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 400));
    EXPECT_FALSE(ViewTimer(400));
    EXPECT_FALSE(ViewTimer(500)) << "the chain ends after the last example";

    // With automatic playback on, the next word starts it in 300 ms.
    ASSERT_NO_FATAL_FAILURE(PressWord("twice"));
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 400), 300u);
    EXPECT_EQ(view->m_nCurExample, 0);
}

TEST_F(WordManagementExamplesTest, PlayTalkOpensTheExamplesTalkOrTellsThatItsMediaIsMissing)
{
    const auto choosePlayTalk = [&] {
        afxtest::ClearPopupMenus();
        afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return 33198u; });
        const POINT inExamples{60, 5};
        afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_RBUTTONDOWN, inExamples);
        afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_RBUTTONUP, inExamples);
        afxtest::ProcessEvents(); // the chosen command is posted
    };
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    PressExample(0);

    // The media beside the example's database is missing.
    fs::rename(folder.file("Playlist/ideas.mp4"), folder.file("Playlist/ideas.bak"));
    choosePlayTalk();
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "视频文件不存在！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);
    EXPECT_EQ(frame->GetActiveView(), view);

    // Present: the talk opens in the reading view and the secondary player stops.
    fs::rename(folder.file("Playlist/ideas.bak"), folder.file("Playlist/ideas.mp4"));
    Command(ID_OPENPLAYERWND);
    ASSERT_TRUE(theApp.m_pPureWmpDlg->IsWindowVisible());
    theApp.m_strPlaybackStarted = "true"; // the talk opened before is playing
    choosePlayTalk();
    EXPECT_EQ(theApp.m_strCurMediaPath, ProgramPath("Playlist/ideas.mp4"));
    EXPECT_EQ(theApp.m_strActiveViewClass, "CQuillmereReaderView");
    EXPECT_NE(frame->GetActiveView(), view);
    EXPECT_EQ(theApp.m_bPlayerWndShown, 0);
    EXPECT_FALSE(theApp.m_pPureWmpDlg->IsWindowVisible());
    EXPECT_NE(secondary().GetState(), 3);
}

TEST_F(WordManagementExamplesTest, ExamplesOfLoadedLinesRecordNoDatabaseAndOfferNoMenu)
{
    ASSERT_NO_FATAL_FAILURE(PressWord("first"));
    ASSERT_EQ(view->m_arrExampleScript[0], theApp.m_strCurScriptPath);
    // A folder name holding ".script" does not make the file a database.
    fs::create_directories(folder.file("Playlist/old.script.d"));
    sampledata::WriteSrt(folder.file("Playlist/old.script.d/ideas.srt"), kTalk,
                         sampledata::TextEncoding::Gbk);
    theApp.m_strCurScriptPath = ProgramPath("Playlist/old.script.d/ideas.srt");
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    EXPECT_EQ(Examples(), "1.Don't lose ideas, some ideas. \n"
                          "2.The ideas of children change the world \n");
    EXPECT_EQ(MarkedRange(0), std::make_pair(13L, 17L)) << "the first place of a line: \"idea\"";
    ASSERT_EQ(view->m_arrExampleScript.GetSize(), 2);
    EXPECT_EQ(view->m_arrExampleScript[0], "");
    PressExample(0);
    afxtest::ClearPopupMenus();
    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return 0u; });
    afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_RBUTTONDOWN, {60, 5});
    afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_RBUTTONUP, {60, 5});
    EXPECT_TRUE(afxtest::PopupMenus().empty());
}

TEST_F(WordManagementExamplesTest, TheSelectionLooksUpSilentlyAndShowsTheWordRootPage)
{
    afxtest::ClearNavigations();
    theApp.m_strSilentLookup.Empty();
    ASSERT_NO_FATAL_FAILURE(PressWord("don't"));
    EXPECT_EQ(view->m_strSelWord, "don*t");
    EXPECT_EQ(theApp.m_strSilentLookup, "true");
    EXPECT_EQ(Examples(), "1.Don't lose ideas, some ideas. \n");
    EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    EXPECT_EQ(ReadBytes(folder.file("AppData/BasicDict/theWordRootHTMLPath.html")),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=GB2312\" /></head><body style=\"font-size:16px\">do not: a'b "
              "<b>root</b>\r\n</body></html>");
    EXPECT_EQ(LastNavigation(view->m_browserRoot), theApp.m_strWordRootHtmlPath);
    auto placed = [&](CWnd &wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        view->ScreenToClient(rect);
        return rect;
    };
    // The lower right area of the view's last size, in halves.
    const int nTop = view->m_cy / 3 + 40, nBottom = nTop + 2 * view->m_cy / 3 - 40;
    const int nHalf = (view->m_cx - 180) / 2;
    EXPECT_EQ(placed(view->m_browserWord), CRect(180, nTop, 180 + nHalf, nBottom));
    EXPECT_EQ(placed(view->m_browserRoot), CRect(180 + nHalf, nTop, 180 + 2 * nHalf, nBottom));

    // A word the dictionary lacks, without a word-root entry: the online page over the whole
    // area.
    ASSERT_NO_FATAL_FAILURE(PressWord("a&b"));
    EXPECT_EQ(LastNavigation(view->m_browserWord),
              "http://" + AfxGetServerHost(HOST_DICTIONARY_PAGE) + "/s?wd=a%26b");
    EXPECT_EQ(placed(view->m_browserWord), CRect(180, nTop, view->m_cx, nBottom));
    EXPECT_EQ(placed(view->m_browserRoot), CRect(180, nTop, 181, nTop + 1));

    // A page that cannot be written is not shown: the word browser keeps the whole area.
    const CString strPage = theApp.m_strWordRootHtmlPath;
    theApp.m_strWordRootHtmlPath = ProgramPath("no/such/folder/root.html");
    afxtest::ClearNavigations();
    ASSERT_NO_FATAL_FAILURE(PressWord("don't"));
    EXPECT_EQ(LastNavigation(view->m_browserRoot), "");
    EXPECT_EQ(placed(view->m_browserWord), CRect(180, nTop, view->m_cx, nBottom));
    theApp.m_strWordRootHtmlPath = strPage;

    // Without the word-root database the layout stays and no database appears.
    const fs::path roots = folder.file("AppData/BasicDict/WordRoot.script");
    fs::remove(roots);
    ASSERT_NO_FATAL_FAILURE(PressWord("don't"));
    EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    EXPECT_EQ(placed(view->m_browserWord), CRect(180, nTop, view->m_cx, nBottom));
    EXPECT_FALSE(fs::exists(roots));
}

// The panes beside the list follow it: a caption bar shown above the view keeps the two pages
// side by side, and a list shown again or emptied leaves no example, mark or page of the word
// selected before.
TEST_F(WordManagementExamplesTest, PanesBesideTheListFollowItsSizeAndAListShownAgain)
{
    const fs::path book = folder.file("AppData/UserData/UnKownWord.script");
    fs::remove(book);
    sampledata::WriteVocabularyBook(book, {"grow", "zoo"});
    ASSERT_NO_FATAL_FAILURE(PressWord("don't"));
    PressExample(0);
    ASSERT_FALSE(Text(view->m_editExample).IsEmpty());
    auto placed = [&](CWnd &wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        view->ScreenToClient(rect);
        return rect;
    };
    // The lower right area of the view's present size: its two halves, or all of it.
    auto halves = [&] {
        const int nTop = view->m_cy / 3 + 40, nBottom = nTop + 2 * view->m_cy / 3 - 40;
        const int nHalf = (view->m_cx - 180) / 2;
        return placed(view->m_browserWord) == CRect(180, nTop, 180 + nHalf, nBottom)
               && placed(view->m_browserRoot) == CRect(180 + nHalf, nTop, 180 + 2 * nHalf, nBottom);
    };
    auto whole = [&] {
        const int nTop = view->m_cy / 3 + 40, nBottom = nTop + 2 * view->m_cy / 3 - 40;
        return placed(view->m_browserWord) == CRect(180, nTop, view->m_cx, nBottom)
               && placed(view->m_browserRoot) == CRect(180, nTop, 181, nTop + 1);
    };
    ASSERT_TRUE(halves());

    // A word pressed while the word-root database cannot be opened keeps no other word's root
    // page beside it.
    const CString strRoots = theApp.m_strWordRootDbPath;
    theApp.m_strWordRootDbPath += ".missing";
    ASSERT_NO_FATAL_FAILURE(PressWord("don't"));
    EXPECT_TRUE(whole());
    theApp.m_strWordRootDbPath = strRoots;
    ASSERT_NO_FATAL_FAILURE(PressWord("don't"));
    PressExample(0);
    ASSERT_TRUE(halves());

    const int cyBefore = view->m_cy;
    frame->ShowCaptionMessage(3, "消息", 5);
    afxtest::ProcessEvents();
    ASSERT_LT(view->m_cy, cyBefore) << "the caption bar takes its height from the view";
    EXPECT_TRUE(halves());

    // The book shown: its first word's pages, no example and no selected word.
    afxtest::ClearNavigations();
    Command(ID_UNKOWNWORD);
    afxtest::RunIdle();
    EXPECT_EQ(ListText(), "grow\nzoo\n");
    EXPECT_EQ(Examples(), "");
    EXPECT_EQ(Text(view->m_editExample), "");
    EXPECT_EQ(view->m_nExampleCount, 0);
    EXPECT_EQ(view->m_strSelWord, "");
    EXPECT_FALSE(ViewTimer(CWordManagementView::kPlaybackWatchTimer));
    EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    EXPECT_TRUE(whole()) << "grow has no word-root page";

    // The book emptied: nothing beside the empty list.
    ASSERT_NO_FATAL_FAILURE(PressWord("grow"));
    afxtest::QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(
        afxtest::ChooseSubItem(frame->m_wndRibbonBar.FindByID(ID_UNKOWNWORD), ID_DELETE_ALLWORD));
    afxtest::RunIdle();
    EXPECT_EQ(ListText(), "");
    EXPECT_EQ(Examples(), "");
    EXPECT_EQ(view->m_strSelWord, "");
    EXPECT_EQ(LastNavigation(view->m_browserWord), "about:blank");
    EXPECT_TRUE(whole());
}

// The word-root page is written whole: killed at any moment it is the old page or the new one,
// and a page that does not fit on its disk keeps the old one and is not shown.
TEST_F(WordManagementExamplesTest, TheWordRootPageIsWrittenWholeOrNotShown)
{
    const fs::path roots = folder.file("AppData/BasicDict/WordRoot.script");
    fs::remove(roots);
    const auto detail = [](const std::string &word, int nRepeats) {
        std::string text = "<b>" + word + "</b>";
        for (int i = 0; i < nRepeats; ++i)
            text += " " + word + " root";
        return text;
    };
    sampledata::WriteWordRoot(
        roots,
        {{"idea", detail("idea", 2000)}, {"grow", detail("grow", 3000)}, {"don*t", "do not"}});
    const fs::path page = folder.file("AppData/BasicDict/theWordRootHTMLPath.html");
    // The killed child only writes: a forked copy of this process must not draw or look up
    // fonts, whose locks another thread may have held at the fork.
    const CString strIdea(detail("idea", 2000).c_str()), strGrow(detail("grow", 3000).c_str());
    ExpectKilledWritesLeaveOldOrNew(
        [&](int nRound) { view->WriteWordRootPage(nRound % 2 == 0 ? strIdea : strGrow); },
        [&] { return FileBytes(page.string()); });

    SmallDisk disk(folder.file("small"), 16 * 1024);
    if (!disk.Failure().empty())
        GTEST_SKIP() << disk.Failure();
    const CString strPage = theApp.m_strWordRootHtmlPath;
    theApp.m_strWordRootHtmlPath = ProgramPath("small/root.html");
    std::ofstream(folder.file("small/root.html"), std::ios::binary) << "old page";
    afxtest::ClearNavigations();
    view->ShowWordRoot("grow");
    EXPECT_EQ(ReadBytes(folder.file("small/root.html")), "old page");
    EXPECT_EQ(LastNavigation(view->m_browserRoot), "");
    CRect rect;
    view->m_browserRoot.GetWindowRect(rect);
    EXPECT_EQ(rect.Width(), 1) << "the word browser keeps the whole area";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("small")), {}), 1);
    // A page that fits is written and shown.
    view->ShowWordRoot("don*t");
    EXPECT_EQ(LastNavigation(view->m_browserRoot), theApp.m_strWordRootHtmlPath);
    theApp.m_strWordRootHtmlPath = strPage;
}

TEST_F(WordManagementExamplesTest, ADoubleClickInTheExampleBoxLooksUpAndLeavesNoWordSelected)
{
    ASSERT_NO_FATAL_FAILURE(PressWord("idea"));
    PressExample(0);
    afxtest::RunIdle();
    ASSERT_FALSE(frame->m_wndRibbonBar.FindByID(ID_JUDGEUNKOWN)->IsDisabled());

    // "grow" in the box: "1.They grow, ..."
    CRichEditCtrl &box = view->m_editExample;
    const CPoint pos = box.PosFromChar(9);
    const POINT at{pos.x + 2, pos.y + 3};
    afxtest::ClearNavigations();
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        afxtest::SimulateMouse(box.GetSafeHwnd(), message, at);
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 300), 200u);
    CString strSelected = box.GetSelText();
    strSelected.Trim();
    ASSERT_EQ(strSelected, "grow");
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 300));
    EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    EXPECT_TRUE(view->m_strSelWord.IsEmpty());
    EXPECT_EQ(view->m_nExampleCount, 2) << "the examples stay";
    afxtest::RunIdle();
    EXPECT_TRUE(frame->m_wndRibbonBar.FindByID(ID_JUDGEUNKOWN)->IsDisabled());
    EXPECT_TRUE(frame->m_wndRibbonBar.FindByID(ID_JUDGEKOWN)->IsDisabled());
    EXPECT_FALSE(ViewTimer(300));
}

TEST_F(WordManagementExamplesTest, LibraryIndexFilesAreFoundByTheirNameAndNameTheTalks)
{
    const fs::path library = folder.file("Library");
    fs::create_directories(library / "x.INDEX.script.d");
    fs::create_directories(library / "b");
    std::ofstream(library / "x.INDEX.script.d/a.txt") << "not an index";
    fs::create_symlink("..", library / "b/up");
    RunSql(library / "b/INDEX.script",
           "create table wordindex( stroriginalword varchar(100) primary key, strposition text );",
           {});
    RunSql(library / "b/INDEX.script", "insert into wordindex values( ?, ? );",
           {"idea", "(ideas.script)(other.script)"});
    theApp.m_strPlaylistDir = ProgramPath("Library");

    view->FindWordInLibraryIndex("idea");
    ASSERT_EQ(view->m_arrIndexFiles.GetSize(), 1);
    EXPECT_EQ(view->m_arrIndexFiles[0], ProgramPath("Library/b/INDEX.script"));
    ASSERT_EQ(view->m_arrWordScripts.GetSize(), 3);
    EXPECT_EQ(view->m_arrWordScripts[0], theApp.m_strCurScriptPath);
    EXPECT_EQ(view->m_arrWordScripts[1], ProgramPath("Library/b/ideas.script"));
    EXPECT_EQ(view->m_arrWordScripts[2], ProgramPath("Library/b/other.script"));
    // A phrase index the file lacks: only the current talk.
    view->FindPhraseInLibraryIndex("stop running");
    EXPECT_EQ(view->m_arrWordScripts.GetSize(), 1);

    // Only plain file names of the index file's folder: paths and ".." are skipped.
    RunSql(library / "b/INDEX.script", "insert into wordindex values( ?, ? );",
           {"trap", "(..\\..\\..\\etc\\passwd)(../up.script)(c/d.script)(..)(ok.script)"});
    view->FindWordInLibraryIndex("trap");
    ASSERT_EQ(view->m_arrWordScripts.GetSize(), 2);
    EXPECT_EQ(view->m_arrWordScripts[1], ProgramPath("Library/b/ok.script"));

    const CString strScript = theApp.m_strCurScriptPath;
    EXPECT_EQ(view->GetLineStartTime(strScript, 3), 2100) << "line numbers count from 1";
    EXPECT_EQ(view->GetLineEndTime(strScript, 3), 2900);
    EXPECT_EQ(view->GetLineStartTime(strScript, 99), 0);
    EXPECT_EQ(view->GetLineEndTime(ProgramPath("Playlist/none.script"), 1), 0);
    EXPECT_FALSE(fs::exists(folder.file("Playlist/none.script")));
}

} // namespace
