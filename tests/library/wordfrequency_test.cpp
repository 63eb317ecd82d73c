// The word-frequency index on a real catalogue, vocabulary book and talk subtitle databases in a
// temporary program folder: the scores written to the catalogue and the failures on the way.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/sqlite.h"
#include "tests/support/status.h"
#include "tools/sampledata.h"
#include "tools/sqlitedb.h"

namespace {

namespace fs = std::filesystem;

class WordFrequency : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(dir.path() / "AppData" / "BasicDict");
        fs::create_directories(dir.path() / "AppData" / "UserData");
        fs::create_directories(dir.path() / "Playlist");
        theApp.m_strTalkDbPath = dir.programPath() + "AppData\\BasicDict\\QORINFO.script";
        theApp.m_strVocabDbPath = dir.programPath() + "AppData\\UserData\\UnKownWord.script";
        theApp.m_strPlaylistDir = dir.programPath() + "Playlist\\";
        TakePendingStatus();
    }
    void TearDown() override
    {
        theApp.m_strTalkDbPath.Empty();
        theApp.m_strVocabDbPath.Empty();
        theApp.m_strPlaylistDir.Empty();
        TakePendingStatus();
    }

    fs::path catalogue() const { return dir.path() / "AppData" / "BasicDict" / "QORINFO.script"; }
    // A talk's word list, one row per word as given (repeats kept).
    void writeWordList(const char *name, const std::vector<std::string> &words) const
    {
        sampledata::SqliteDb db(dir.path() / "Playlist" / name);
        db.Exec("create table wordlist( stroriginalword varchar(100) );");
        for (const std::string &w : words)
            db.Run("insert into wordlist values( ? );", {w});
        db.Close();
    }
    void execOnCatalogue(const char *sql) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(catalogue().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    // id -> wordfrq as stored.
    std::map<int, std::string> scores() const
    {
        std::map<int, std::string> out;
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(catalogue().c_str(), &db), SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "select id, wordfrq from tablename;", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out[sqlite3_column_int(stmt, 0)] =
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
    // Talks 1 to 8 with their media names, word counts and earlier scores; their databases.
    void writeTalks()
    {
        std::vector<sampledata::TalkRecord> talks;
        const auto talk = [&](int id, const char *media, int words, int score) {
            sampledata::TalkRecord t;
            t.nId = id;
            t.nWordCount = words;
            t.strVedioName = media;
            t.nWordFrq = score;
            talks.push_back(t);
        };
        talk(1, "A.mp4", 1000, 90);
        talk(2, "B.mp4", 3000, 90);
        talk(3, "C.mp3", 1000, 55); // named ".mp3": its database is read but not scored
        talk(4, "D.mp4", 0, 99);
        talk(5, "E.mp4", 1000, 98); // word count emptied below
        talk(6, "F.mp4", 1000, 97); // its database cannot be opened
        talk(7, "H.mp4", 1000, 96); // no database
        sampledata::WriteCatalogue(catalogue(), talks, {});
        execOnCatalogue("update tablename set wordcount = '' where id = 5;");

        sampledata::WriteVocabularyBook(dir.path() / "AppData" / "UserData" / "UnKownWord.script",
                                        {"alpha", " beta ", "a"});
        // Two "alpha" and one "beta" count; letter case counts, one-letter words never do.
        writeWordList("A.script", {"alpha", "alpha", " beta ", "Alpha", "a", "gamma"});
        writeWordList("B.script", std::vector<std::string>(7, "alpha"));
        writeWordList("C.script", {"alpha"});
        writeWordList("D.script", {"alpha"});
        writeWordList("E.script", {"alpha"});
        fs::create_symlink(dir.path() / "nowhere.script", dir.path() / "Playlist" / "F.script");
        dir.writeFile("Playlist\\A.script.bak", "x");
    }

    TempProgramDir dir;
    CPlayListPane pane;
};

TEST_F(WordFrequency, ScoresAreBookWordsPerThousandWordsOfEachTalk)
{
    writeTalks();
    pane.LoadTalkInfoCache();
    pane.RebuildWordFrequency();
    EXPECT_EQ(scores(), (std::map<int, std::string>{{1, "3"},
                                                    {2, "2"}, // 7 hits in 3000 words
                                                    {3, "55"},
                                                    {4, "0"},
                                                    {5, "0"},
                                                    {6, "0"},
                                                    {7, "96"}}));
    // The database that cannot be opened is told.
    EXPECT_EQ(TakePendingStatus(), "打开数据文件失败!");
    EXPECT_EQ(pane.m_arrBookWords.GetSize(), 3);
    EXPECT_EQ(pane.m_pTalkDb, nullptr);

    // The hits of one database, with the words it kept.
    EXPECT_EQ(pane.CountVocabularyHits(theApp.m_strPlaylistDir + "A.script"), 3);
    std::vector<std::string> kept;
    for (INT_PTR i = 0; i < pane.m_arrScriptWords.GetSize(); ++i)
        kept.push_back(pane.m_arrScriptWords[i].GetString());
    EXPECT_EQ(kept, (std::vector<std::string>{"alpha", "alpha", "beta", "Alpha", "gamma"}));
}

// A catalogue whose columns have no declared type holds its ids as integers: each talk's score
// still reaches its row.
TEST_F(WordFrequency, ACatalogueWithoutColumnTypesIsScoredToo)
{
    writeTalks();
    ASSERT_TRUE(DropColumnTypes(catalogue(), "tablename"));
    pane.LoadTalkInfoCache();
    pane.RebuildWordFrequency();
    EXPECT_EQ(scores(),
              (std::map<int, std::string>{
                  {1, "3"}, {2, "2"}, {3, "55"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "96"}}));
}

TEST_F(WordFrequency, WithoutTheBookEveryTalkScoresZero)
{
    writeTalks();
    fs::remove(dir.path() / "AppData" / "UserData" / "UnKownWord.script");
    pane.LoadTalkInfoCache();
    pane.RebuildWordFrequency();
    EXPECT_EQ(scores(),
              (std::map<int, std::string>{
                  {1, "0"}, {2, "0"}, {3, "55"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "96"}}));
    EXPECT_EQ(TakePendingStatus(), "打开数据文件失败!");
    EXPECT_FALSE(fs::exists(dir.path() / "AppData" / "UserData" / "UnKownWord.script"));

    // A catalogue that cannot be opened is told once per update.
    theApp.m_strTalkDbPath = dir.programPath() + "missing.script";
    pane.UpdateWordFrequency("1", "5");
    EXPECT_EQ(TakePendingStatus(), "打开播放列表数据库失败！");
}

// A rebuild killed at any moment leaves every talk scored with one book: the scores from before
// the rebuild, or all of the new ones.
TEST_F(WordFrequency, ARebuildKilledAnywhereLeavesTheScoresOfOneBook)
{
    constexpr int kTalks = 30;
    std::vector<sampledata::TalkRecord> talks;
    for (int i = 1; i <= kTalks; ++i) {
        sampledata::TalkRecord t;
        t.nId = i;
        t.nWordCount = 1000;
        t.strVedioName = "T" + std::to_string(i) + ".mp4";
        talks.push_back(t);
        // Talk i holds "alpha" i times and "beta" once: the two books score it differently.
        std::vector<std::string> words(size_t(i), "alpha");
        words.push_back("beta");
        writeWordList(("T" + std::to_string(i) + ".script").c_str(), words);
    }
    sampledata::WriteCatalogue(catalogue(), talks, {});
    const fs::path books = dir.path() / "AppData" / "UserData";
    sampledata::WriteVocabularyBook(books / "alpha.script", {"alpha"});
    sampledata::WriteVocabularyBook(books / "beta.script", {"beta"});
    pane.LoadTalkInfoCache();
    ExpectKilledWritesLeaveOldOrNew(
        [this](int nRound) {
            theApp.m_strVocabDbPath = dir.programPath() + "AppData\\UserData\\"
                                      + (nRound % 2 == 0 ? "alpha.script" : "beta.script");
            pane.RebuildWordFrequency();
        },
        [this] {
            std::string text;
            for (const auto &[nId, strScore] : scores())
                text += std::to_string(nId) + "=" + strScore + " ";
            return text;
        });
}

TEST_F(WordFrequency, EmptyPlaylistFolderEndsAtOnce)
{
    sampledata::WriteVocabularyBook(dir.path() / "AppData" / "UserData" / "UnKownWord.script",
                                    {"alpha"});
    pane.RebuildWordFrequency();
    EXPECT_EQ(pane.m_arrFileList.GetSize(), 0);
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST(WordFrequencyScore, TruncatesAndReadsTheWordCountAsANumber)
{
    struct Case
    {
        int hits;
        const char *words;
        int score;
    };
    const Case cases[] = {
        {3, "1000", 3}, {7, "3000", 2}, {5, "0", 0},    {5, "", 0},
        {5, "-3", 0},   {5, "abc", 0},  {1, "7x", 142}, {2000000, "1", 2000000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(CPlayListPane::WordFrequencyScore(c.hits, c.words), c.score);
    }
}

} // namespace
