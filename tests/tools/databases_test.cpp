/*
 * Writes sample databases with the sampledata writers into a fresh TempProgramDir and reads them
 * back through Query, whose Rows hold every cell as a string. The talk-script, catalogue,
 * dictionary and user-data tests compare those rows with literal values, passing each statement
 * text as it stands, spacing included. The lexicon test needs no file and checks BaseForm alone.
 */
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "tests/tools/sqlquery.h"
#include "tools/fixtures.h"
#include "tools/opendata.h"

using namespace sampledata;

namespace {

// The nine columns of a talk-script line: its number, start and end, the English text's start
// position and length within the joined English texts, the same pair for the Chinese texts, then
// both stored texts.
const char *kLoaderSql =
    "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,chntxtlen,fgntxt,chntxt "
    "from tablename ;";

TEST(TalkScriptTest, LoaderStatementReadsLinesTimesAndStoredTexts)
{
    TempProgramDir dir;
    auto file = dir.path() / "talk.script";
    WriteTalkScript(file, ThreeSentenceTalk(), SmallLexicon());

    Rows rows = Query(file, kLoaderSql);
    ASSERT_EQ(rows.size(), 3u);
    // Stored texts end with a newline and hold the apostrophe as '*'. The length leaves out the
    // newline, so 'Don*t stop running.' gives 19.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "1000", "2600", "0", "19", "0", "6",
                                                 "Don*t stop running.\n", "别停下奔跑。\n"}));
    EXPECT_EQ(rows[0][8].substr(0, 2), "\xB1\xF0"); // GBK, not UTF-8
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "3000", "4500", "20", "18", "7", "0",
                                                 "She studies words.\n", "tmpchntxt"}));
    EXPECT_EQ(rows[2][0], "3");
    EXPECT_EQ(rows[2][5], "7");

    // Every stored English position points into the joined English texts.
    std::string joined;
    for (const auto &row : rows)
        joined += row[7];
    for (const auto &row : rows)
        EXPECT_EQ(joined.substr(std::stoul(row[3]), std::stoul(row[4])) + "\n", row[7]);

    // The time writer's statements address lines by unquoted numbers.
    bool ok = false;
    Query(file, "update tablename set starttime = '3100', endtime = '4600' where linecnt = 2;",
          &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Query(file, "select starttime from tablename where linecnt = 2;"), (Rows{{"3100"}}));
    EXPECT_EQ(Query(file, "select endtime from tablename where linecnt = 2;"), (Rows{{"4600"}}));
    EXPECT_EQ(Query(file, "select  starttime, endtime from tablename;").size(), 3u);
}

TEST(TalkScriptTest, WordAndPhraseListsHoldBaseFormsAndOccurrenceGroups)
{
    TempProgramDir dir;
    auto file = dir.path() / "talk.script";
    WriteTalkScript(file, ThreeSentenceTalk(), SmallLexicon());

    // Each group is written as (form:sentence:offset), with a zero-based sentence index and a
    // character offset into that sentence. 'running' sits at offset 11 of 'Don*t stop running.'
    // and 'words' at offset 12 of 'She studies words.'.
    struct Case
    {
        const char *base;
        const char *groups;
    } cases[] = {
        {"run", "(running:0:11)"}, {"study", "(studies:1:4)"}, {"make", "(made:2:3)"},
        {"stop", "(stop:0:6)"},    {"she", "(She:1:0)"},       {"word", "(words:1:12)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(Query(file, std::string(" select * from wordlist where stroriginalword = '")
                                  + c.base + "' ;"),
                  (Rows{{c.base, c.groups}}));
    }
    // Parts of a contraction are no words of their own.
    Rows words = Query(file, "select stroriginalword from wordlist order by stroriginalword;");
    // Only base forms appear, in sorted order. The count check below shows that the unsorted
    // statement returns the same number of rows.
    EXPECT_EQ(words, (Rows{{"bread"},
                           {"make"},
                           {"run"},
                           {"she"},
                           {"stop"},
                           {"study"},
                           {"together"},
                           {"we"},
                           {"word"}}));
    EXPECT_EQ(Query(file, "select stroriginalword from wordlist ;").size(), words.size());

    // Phrases use the same group format, 'stop running' starting at offset 6 of sentence 0.
    EXPECT_EQ(Query(file, " select * from phaselist  ;"),
              (Rows{{"stop running", "(stop running:0:6)"}}));
    EXPECT_EQ(Query(file, "select stroriginalphase from phaselist ;"), (Rows{{"stop running"}}));
    EXPECT_EQ(
        Query(file, " select * from phaselist where stroriginalphase = 'stop running' ;").size(),
        1u);
}

// The cases pair each form with its expected base. Case is folded ('Stopping'), AddException pairs
// answer for 'was' and 'made', 'need' and 'glass' keep their final letters, and the unknown 'xyz'
// comes back unchanged.
TEST(LexiconTest, BaseFormsOfRegularAndIrregularForms)
{
    Lexicon lexicon;
    for (const char *w : {"stop", "go", "box", "horse", "happy", "walk", "make", "bus", "need",
                          "be", "long", "study"})
        lexicon.AddLemma(w);
    lexicon.AddException("was", "be");
    lexicon.AddException("made", "make");
    struct Case
    {
        const char *word;
        const char *base;
    } cases[] = {
        {"stopped", "stop"}, {"Stopping", "stop"}, {"goes", "go"},     {"boxes", "box"},
        {"horses", "horse"}, {"happier", "happy"}, {"walked", "walk"}, {"making", "make"},
        {"buses", "bus"},    {"need", "need"},     {"was", "be"},      {"made", "make"},
        {"longest", "long"}, {"studies", "study"}, {"glass", "glass"}, {"xyz", "xyz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(lexicon.BaseForm(c.word), c.base);
    }
}

// An ok result with no rows shows that each table exists with the queried columns yet holds
// nothing.
TEST(TalkScriptTest, BlankScriptHasTheThreeTablesEmpty)
{
    TempProgramDir dir;
    auto file = dir.path() / "Blank.script";
    WriteBlankScript(file);
    for (const char *sql : {kLoaderSql, "select stroriginalword from wordlist ;",
                            "select stroriginalphase from phaselist ;"}) {
        SCOPED_TRACE(sql);
        bool ok = false;
        EXPECT_TRUE(Query(file, sql, &ok).empty());
        EXPECT_TRUE(ok);
    }
}

// WriteCatalogue's last argument lists the ids stored in famousid, here only talk 2. Each talk row
// has 12 cells, and the descending id order puts talk 1 last.
TEST(CatalogueTest, PlaylistStatementsSortFilterAndReadByPosition)
{
    TempProgramDir dir;
    auto file = dir.path() / "QORINFO.script";
    WriteCatalogue(file, SmallCatalogue(), {2});

    Rows all = Query(file, "select * from tablename order by  id desc;");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0][0], "4");
    ASSERT_EQ(all[3].size(), 12u);
    EXPECT_EQ(all[3], (std::vector<std::string>{"1", "1", "400", "05:10", "Small Machines",
                                                "小机器", "Ann Lee", "李安", "talk1.mp4", "12",
                                                "A talk about small machines.",
                                                "Ann Lee builds machines."}));
    // Chinese cells are compared as raw stored bytes, and an apostrophe in a title is stored as
    // '*'.
    EXPECT_EQ(all[3][5], "\xD0\xA1\xBB\xFA\xC6\xF7");
    EXPECT_EQ(all[1][4], "The Sea*s Memory");

    // Category 99 holds only talk 4. Category 4 holds two talks, with talk 2 first by wordfrq.
    Rows other = Query(file, "select * from tablename where  categoryid = 99  order by  id desc;");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0][0], "4");
    Rows science =
        Query(file, "select * from tablename where  categoryid = 4  order by  wordfrq desc;");
    ASSERT_EQ(science.size(), 2u);
    EXPECT_EQ(science[0][0], "2");
    // Each sort column must exist for the statement to return all four rows.
    for (const char *key : {"speaker", "title", "vedioname", "duration"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(
            Query(file, std::string("select * from tablename order by  ") + key + " desc;").size(),
            4u);
    }

    EXPECT_EQ(Query(file, "select strfamousid from famousid ;"), (Rows{{"2"}}));
    EXPECT_EQ(Query(file, "select * from tablename ;").size(), 4u);
    bool ok = false;
    // The update addresses the talk by id, and talk 3 then leads the descending wordfrq order.
    Query(file, "update tablename set wordfrq = 55 where id = 3;", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Query(file, "select * from tablename order by  wordfrq desc;")[0][0], "3");
}

// LookUp answers a key that has an entry: the word's own key where it has one ('running', 'made'),
// a base form otherwise ('studies' gives 'study', 'Words' gives 'word'), or an empty string, as
// for 'xyzzy' and 'stopping'.
TEST(DictionaryTest, InflectedFormsResolveThroughTheLookUpsFallback)
{
    TempProgramDir dir;
    auto file = dir.path() / "theBaseDict.script";
    WriteDictionary(file, SmallDictionary());

    struct Case
    {
        const char *word;
        const char *key;
    } cases[] = {
        {"running", "running"}, {"studies", "study"}, {"made", "made"},
        {"walked", "walk"},     {"Words", "word"},    {"went", "went"},
        {"don't", "don't"},     {"xyzzy", ""},        {"stopping", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(LookUp(file, c.word), c.key);
    }
    // LookUp answered 'don't' with its apostrophe, yet the stored keyword reads 'don*t'.
    Rows entry = Query(file, "select detailtxt from  oxford7 where keyword = 'don*t';");
    ASSERT_EQ(entry.size(), 1u);
    // Detail text keeps each line break as a backslash followed by n, not as a newline character.
    EXPECT_EQ(entry[0][0], "<br><b>don*t</b>\\n<b>v.</b>\\n1. do not\\n");
}

TEST(UserDataTest, VocabularyBookExerciseMasterAndWordRootTables)
{
    TempProgramDir dir;
    auto book = dir.path() / "UnKownWord.script";
    // The vocabulary book holds one primary-key column of words. BookWords(100) gives 100 rows,
    // and 'ability' sorts first among them.
    WriteVocabularyBook(book, BookWords(100));
    EXPECT_EQ(Query(book, "select stroriginalword from tablename ;").size(), 100u);
    Rows sorted = Query(book, "select stroriginalword from tablename order by stroriginalword;");
    EXPECT_EQ(sorted.front()[0], "ability");
    EXPECT_EQ(Query(book, "select *  from  tablename where stroriginalword = 'garden';"),
              (Rows{{"garden"}}));
    bool ok = true;
    Query(book, "insert into tablename values(  'garden');", &ok);
    EXPECT_FALSE(ok) << "the primary key refuses a second copy";

    auto exercise = dir.path() / "ClissifiedWord.script";
    // Of these fields, linecnt 3, exercise count 2 and score '50' are read back below along with
    // the talk name and the time.
    ExerciseHistoryRow row{3,
                           "2026-3-7  9:5:30",
                           "talk1.mp4",
                           "C:\\talk1.mp4",
                           "demo",
                           "I (      ) home.",
                           "我回家。",
                           "went",
                           "go",
                           "50",
                           2};
    WriteExerciseDb(exercise, {row});
    EXPECT_EQ(Query(exercise, "select max(linecnt) from EXERCISEHISTORY;"), (Rows{{"3"}}));
    EXPECT_EQ(Query(exercise,
                    "select linecnt,strvedioname,strtime,exernum,strscore from EXERCISEHISTORY "
                    "order by  strvedioname desc;"),
              (Rows{{"3", "talk1.mp4", "2026-3-7  9:5:30", "2", "50"}}));
    // EXERCISE takes seven values, with the word first.
    Query(exercise, "insert into EXERCISE values( 'went', 4,9 ,0, 0, 0, 0 );", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Query(exercise, "select * from EXERCISE;"),
              (Rows{{"went", "4", "9", "0", "0", "0", "0"}}));
    Query(exercise,
          "insert into EXERCISEHISTORY values(  4, 't', 'v', 'p', 'l', 'e', 'c', 'a', 'm', "
          "'80', 5, '', '' );",
          &ok);
    EXPECT_TRUE(ok);
    Query(exercise, "delete from EXERCISEHISTORY where linecnt = 3;", &ok);
    EXPECT_EQ(Query(exercise, "select max(linecnt) from EXERCISEHISTORY;"), (Rows{{"4"}}));

    auto master = dir.path() / "MASTER.script";
    // WriteMaster's three lists fill outlineword, realexamword and realexamphase, in that order.
    WriteMaster(master, {"effort", "balance"}, {"courage"}, {"in fact", "look after"});
    EXPECT_EQ(Query(master, "select stroriginalword from outlineword order by stroriginalword;"),
              (Rows{{"balance"}, {"effort"}}));
    EXPECT_EQ(Query(master, "select stroriginalword from realexamword order by stroriginalword ;"),
              (Rows{{"courage"}}));
    EXPECT_EQ(
        Query(master, "select stroriginalphase from realexamphase order by stroriginalphase ;"),
        (Rows{{"in fact"}, {"look after"}}));

    auto roots = dir.path() / "WordRoot.script";
    Lexicon lexicon;
    for (const char *w : {"happy", "kind", "port", "read"})
        lexicon.AddLemma(w);
    // Entries hold HTML that names the affix and the lemma taken from the lexicon, as 'unhappy'
    // shows. 'transport' names both its root and its prefix, and 'cat' gets no row at all.
    WriteWordRoot(roots,
                  BuildWordRoots({"unhappy", "kindness", "transport", "reread", "cat"}, lexicon));
    EXPECT_EQ(Query(roots, "select strdetailtxt from tablename where strkeyword = 'unhappy';"),
              (Rows{{"<p><b>unhappy</b></p><p>前缀 <b>un-</b>：不，非，相反 + <b>happy</b></p>"}}));
    Rows transport =
        Query(roots, "select strdetailtxt from tablename where strkeyword = 'transport';");
    ASSERT_EQ(transport.size(), 1u);
    EXPECT_NE(transport[0][0].find("词根 <b>port</b>"), std::string::npos);
    EXPECT_NE(transport[0][0].find("前缀 <b>trans-</b>"), std::string::npos);
    EXPECT_EQ(
        Query(roots, "select strdetailtxt from tablename where strkeyword = 'kindness';").size(),
        1u);
    EXPECT_TRUE(
        Query(roots, "select strdetailtxt from tablename where strkeyword = 'cat';").empty());
}

} // namespace
