// Exercise generation: the sentence pool merged from subtitle lines, the candidate forms from the
// talk's word list or its word list in memory, the table EXERCISE on the real database file, the
// questions read back, the progress texts and the failures that leave no exercise.

#include <string>
#include <vector>

#include "tests/vocabulary/exercisefixture.h"

namespace {

using ExerciseGeneration = ExerciseFixture;

std::vector<std::string> poolOf(const CExerciseDlg &dlg)
{
    std::vector<std::string> pool;
    for (int i = 0; i < dlg.m_arrPoolEng.GetSize(); ++i)
        pool.push_back(dlg.m_arrPoolEng[i].GetString());
    return pool;
}

TEST_F(ExerciseGeneration, MergesSubtitleLinesIntoSentences)
{
    const std::string k31(31, 'x');   // a next line longer than 30 without a closing mark
    const std::string k51(51, 'y');   // a next line longer than 50
    const std::string k100(100, 'a'); // with "b" more than 100 merged characters
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        std::vector<std::string> pool;
    } cases[] = {
        {"last line without a closing mark is dropped",
         {"First line.", "no close"},
         {" First line."}},
        {"question and exclamation marks close",
         {"Really?", "Yes!", "Good."},
         {" Really?", " Yes!", " Good."}},
        {"a quote after a comma does not close, other quotes do",
         {"He said,\"", "then left.", "She said \"yes\"", "Next."},
         {" He said,\" then left.", " She said \"yes\"", " Next."}},
        {"long merged text before a long unclosed next line closes",
         {k100, "b", k31, "end."},
         {" " + k100 + " b", " " + k31 + " end."}},
        {"a long next line with a mark does not close at 100",
         {k100, "b", k31 + ".", "z."},
         {" " + k100 + " b " + k31 + ".", " z."}},
        {"over 80 before a next line over 50 closes",
         {std::string(85, 'c'), k51 + ".", "z."},
         {" " + std::string(85, 'c'), " " + k51 + ".", " z."}},
        {"an empty line and a lone quote do not stop the build",
         {"", "\"", "Done."},
         {"  \"", " Done."}},
    };
    create();
    for (const Case &c : cases) {
        std::vector<sampledata::Sentence> talk;
        for (size_t i = 0; i < c.lines.size(); ++i)
            talk.push_back({int(i) * 1000, int(i) * 1000 + 500, c.lines[i], "中"});
        loadTalk(talk, false);
        dlg.BuildSentencePool();
        EXPECT_EQ(poolOf(dlg), c.pool) << c.name;
        EXPECT_EQ(dlg.m_arrPoolChn.GetSize(), dlg.m_arrPoolEng.GetSize()) << c.name;
    }
}

TEST_F(ExerciseGeneration, PoolSentencesKeepTheirTimesAndFormTheSearchText)
{
    create();
    loadTalk({{100, 900, "One line", "一"},
              {1000, 1900, "ends here.", "二"},
              {2000, 2900, "Second.", "三"}},
             false);
    dlg.BuildSentencePool();
    ASSERT_EQ(poolOf(dlg), (std::vector<std::string>{" One line ends here.", " Second."}));
    EXPECT_EQ(dlg.m_arrPoolChn[0], " 一 二");
    EXPECT_EQ(dlg.m_nPoolStart[0], 100);
    EXPECT_EQ(dlg.m_nPoolEnd[0], 1900);
    EXPECT_EQ(dlg.m_nPoolStart[1], 2000);
    EXPECT_EQ(dlg.m_nPoolEnd[1], 2900);
    EXPECT_EQ(dlg.m_editSearch.GetLineCount(), 3); // two sentences and the empty last line
    EXPECT_EQ(dlg.m_editSearch.LineFromChar(dlg.m_editSearch.LineIndex(1)), 1);
    EXPECT_FALSE(dlg.m_editSearch.IsWindowVisible());
}

TEST_F(ExerciseGeneration, ThePoolStopsAtItsLimitWithAMessage)
{
    create();
    std::vector<sampledata::Sentence> talk;
    for (int i = 0; i < 1000; ++i)
        talk.push_back({i * 10, i * 10 + 5, "Line " + std::to_string(i) + ".", ""});
    loadTalk(talk, false);
    dlg.BuildSentencePool();
    EXPECT_EQ(dlg.m_arrPoolEng.GetSize(), 1000);
    EXPECT_EQ(TakePendingStatus(), ""); // exactly the limit: nothing cut off

    talk.push_back({20000, 20005, "One more.", ""});
    loadTalk(talk, false);
    dlg.BuildSentencePool();
    EXPECT_EQ(dlg.m_arrPoolEng.GetSize(), 1000);
    EXPECT_EQ(dlg.m_arrPoolEng[999], " Line 999.");
    EXPECT_EQ(dlg.m_nPoolEnd[999], 9995);
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), "句子太多，练习只取前1000句！");
    EXPECT_EQ(nKind, 2);
}

TEST_F(ExerciseGeneration, BuildsTheTableAndQuestionsFromTheTalksWordList)
{
    loadTalk(ExerciseTalk());
    sampledata::WriteVocabularyBook(bookFile(), {"make", "run", "word", "welcome", "x"});
    create();
    dlg.GenerateExercise();

    // "welcome" first occurs in sentence 0: no row. Lines are pool sentences.
    EXPECT_EQ(QueryRows(exerciseFile(), "select * from EXERCISE order by strkeyword;"),
              (std::vector<std::string>{"made|1|0|0|0|0|0", "make|4|0|0|0|0|0",
                                        "running|2|0|0|0|0|0", "words|3|0|0|0|0|0"}));
    std::vector<std::string> got = questions();
    std::sort(got.begin(), got.end());
    // "make" is blanked inside "makers" too: a plain substring replacement.
    EXPECT_EQ(got, (std::vector<std::string>{"made= We (      ) bread together.",
                                             "make= We (      ) friends with (      )rs.",
                                             "running= Don't stop (      ).",
                                             "words= She studies (      )."}));
    for (int i = 0; i < dlg.m_arrKeywords.GetSize(); ++i)
        if (dlg.m_arrKeywords[i] == "words") {
            EXPECT_EQ(dlg.m_arrQuestionChn[i], " 她学习单词。");
            EXPECT_EQ(dlg.m_nQuestionStart[i], 7000);
            EXPECT_EQ(dlg.m_nQuestionEnd[i], 8000);
        }
    EXPECT_EQ(theApp.m_nProgressTotal, 5); // made, make, running, words, Welcome
    EXPECT_EQ(dlg.m_strProgressText, "正在载入习题......80%");
    EXPECT_EQ(dlg.m_pProgress, nullptr); // destroyed after the build
    EXPECT_EQ(TakePendingStatus(), "");
    EXPECT_EQ(theApp.m_strExercisePoolReady, "true");
}

TEST_F(ExerciseGeneration, HitsAreWholeWordsWithoutCaseAndQuestionsNeedTheSameCase)
{
    loadTalk({{0, 500, "Intro.", ""},
              {1000, 2000, "Bread is good.", ""},
              {3000, 4000, "Breads and bread.", ""},
              {5000, 6000, "Gingerbread, bread, bread, bread, bread, bread, bread.", ""}},
             false);
    theApp.m_strCurScriptPath = dir.programPath() + "talk.srt";
    theApp.m_arrTalkWords.Add("bread");
    sampledata::WriteVocabularyBook(bookFile(), {"bread"});
    create();
    dlg.GenerateExercise();
    // "Bread" counts as a hit on line 1, "Breads" and "Gingerbread" do not; six lines stored.
    EXPECT_EQ(QueryRows(exerciseFile(), "select * from EXERCISE;"),
              (std::vector<std::string>{"bread|1|2|3|3|3|3"}));
    // Sentence 1 holds only "Bread": the keyword is not in it with its case, no question.
    EXPECT_TRUE(dlg.m_arrQuestions.IsEmpty());
    EXPECT_EQ(TakePendingStatus(), "没有相关练习！");
}

TEST_F(ExerciseGeneration, WithoutAScriptFileTheTalkWordsListChoosesCandidates)
{
    loadTalk(ExerciseTalk(), false);
    theApp.m_strCurScriptPath = dir.programPath() + "talk.script.d\\talk.srt";
    for (const char *w : {"bread", "Together", "friends"})
        theApp.m_arrTalkWords.Add(w);
    sampledata::WriteVocabularyBook(bookFile(), {"bread", "together", "friends", "stop"});
    create();
    dlg.GenerateExercise();
    // Byte-for-byte equal words only: "together" is not "Together", "stop" is no talk word.
    EXPECT_EQ(QueryRows(exerciseFile(), "select strkeyword from EXERCISE order by strkeyword;"),
              (std::vector<std::string>{"bread", "friends"}));
    EXPECT_EQ(dlg.m_arrQuestions.GetSize(), 2);
}

TEST_F(ExerciseGeneration, ASecondGenerationReplacesTheRowsAndReusesThePool)
{
    loadTalk(ExerciseTalk());
    sampledata::WriteVocabularyBook(bookFile(), {"make", "run"});
    create();
    dlg.GenerateExercise();
    ASSERT_EQ(QueryRows(exerciseFile(), "select count(*) from EXERCISE;"),
              std::vector<std::string>{"3"});

    // The pool stays that of the open media until other media empties the flag.
    theApp.m_arrEngLines.SetAt(3, "She studies nothing.\n");
    sampledata::WriteVocabularyBook(bookFile(), {"word"});
    dlg.GenerateExercise();
    EXPECT_EQ(QueryRows(exerciseFile(), "select strkeyword from EXERCISE;"),
              std::vector<std::string>{"words"});
    EXPECT_EQ(dlg.m_arrPoolEng[3], " She studies words.");

    theApp.m_strExercisePoolReady.Empty();
    dlg.GenerateExercise();
    EXPECT_TRUE(dlg.m_arrQuestions.IsEmpty());
    EXPECT_EQ(TakePendingStatus(), "没有相关练习！");
}

TEST_F(ExerciseGeneration, ProgressTextWarnsAboveTwoHundredCandidates)
{
    loadTalk(ExerciseTalk(), false);
    theApp.m_strCurScriptPath.Empty();
    for (const auto &[nWords, text] :
         {std::pair<int, const char *>{200, "正在载入习题......99%"},
          {201, "数据量较大，程序可能暂时没有反应，请不要关闭程序......99%"}}) {
        const std::vector<std::string> words = sampledata::BookWords(nWords);
        theApp.m_arrTalkWords.RemoveAll();
        for (const std::string &w : words)
            theApp.m_arrTalkWords.Add(w.c_str());
        sampledata::WriteVocabularyBook(bookFile(), words);
        if (!dlg.GetSafeHwnd())
            create();
        dlg.GenerateExercise();
        EXPECT_EQ(theApp.m_nProgressTotal, nWords);
        EXPECT_EQ(dlg.m_strProgressText, text) << nWords;
        std::filesystem::remove(bookFile());
    }
}

TEST_F(ExerciseGeneration, AFileThatCannotBeOpenedLeavesNoExercise)
{
    loadTalk(ExerciseTalk());
    sampledata::WriteVocabularyBook(bookFile(), {"make", "run"});
    create();
    dlg.GenerateExercise();
    ASSERT_EQ(dlg.m_arrQuestions.GetSize(), 3);
    ASSERT_EQ(TakePendingStatus(), "");

    struct Case
    {
        const char *name;
        CString *pPath;
    } cases[] = {
        {"vocabulary book", &theApp.m_strVocabDbPath},
        {"talk database", &theApp.m_strCurScriptPath},
        {"exercise database", &theApp.m_strExerciseDbPath},
    };
    for (const Case &c : cases) {
        const CString strSaved = *c.pPath;
        *c.pPath = dir.programPath() + "missing\\none.script";
        dlg.GenerateExercise();
        // The old table's rows never come back as questions of a build that stopped.
        EXPECT_TRUE(dlg.m_arrQuestions.IsEmpty()) << c.name;
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "没有相关练习！") << c.name;
        EXPECT_EQ(nSeconds, 5) << c.name;
        EXPECT_EQ(dlg.m_pProgress, nullptr) << c.name;
        EXPECT_FALSE(dlg.m_editQuestion.IsWindowVisible()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing")) << c.name;
        *c.pPath = strSaved;
    }
}

// Another program holding the exercise database's write lock stops the rebuild of its table:
// the old table's questions never come back, and the learner is told there is no exercise.
TEST_F(ExerciseGeneration, ALockedExerciseDatabaseGivesNoQuestions)
{
    loadTalk(ExerciseTalk());
    sampledata::WriteVocabularyBook(bookFile(), {"make", "run"});
    create();
    dlg.GenerateExercise();
    ASSERT_EQ(dlg.m_arrQuestions.GetSize(), 3);

    sampledata::WriteVocabularyBook(bookFile(), {"word"});
    sqlite3 *pOther = nullptr;
    ASSERT_EQ(sqlite3_open(exerciseFile().c_str(), &pOther), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pOther, "begin immediate;", nullptr, nullptr, nullptr), SQLITE_OK);
    dlg.GenerateExercise();
    sqlite3_exec(pOther, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(pOther);
    EXPECT_TRUE(dlg.m_arrQuestions.IsEmpty());
    EXPECT_EQ(TakePendingStatus(), "没有相关练习！");
    EXPECT_FALSE(dlg.m_btnHandIn.IsWindowVisible());
}

} // namespace
