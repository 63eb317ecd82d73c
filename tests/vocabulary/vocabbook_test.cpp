// The vocabulary book: the word pane's save and delete commands on a real SQLite file, their
// messages, duplicates, refused words, a book without its table and a missing book.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/status.h"
#include "tests/vocabulary/wordpanefixture.h"

namespace {

struct Status
{
    CString text;
    int kind = 0;
    int seconds = 0;
};

void PrintTo(const Status &s, std::ostream *os)
{
    *os << "{" << ::testing::PrintToString(s.text) << ", kind " << s.kind << ", " << s.seconds
        << " s}";
}

bool operator==(const Status &a, const Status &b)
{
    return a.text == b.text && a.kind == b.kind && a.seconds == b.seconds;
}

Status TakeStatus()
{
    Status s;
    s.text = TakePendingStatus(&s.kind, &s.seconds);
    return s;
}

const Status kSaved{"保存成功！", 3, 3};
const Status kDuplicate{"保存失败，该单词已经存在于生词库中！", 2, 3};
const Status kSaveFailed{"保存失败！", 1, 3};
const Status kDeleted{"删除成功！", 3, 3};
const Status kDeleteFailed{"删除失败！", 1, 3};
const Status kNone{"", 0, 0};

class VocabBook : public WordPane
{
protected:
    void SetUp() override
    {
        WordPane::SetUp();
        theApp.m_strVocabDbPath = dir.programPath() + "UnKownWord.script";
        theApp.m_strQuietSave.Empty();
        TakePendingStatus();
    }

    std::filesystem::path bookFile() const { return ToOsPath(theApp.m_strVocabDbPath); }

    // Makes the book with the table the program ships and the given words.
    void makeBook(const std::vector<std::string> &words) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(bookFile().c_str(), &db), SQLITE_OK);
        std::string sql = "create table tablename(  stroriginalword varchar(100) primary key );";
        for (const std::string &w : words)
            sql += "insert into tablename values('" + w + "');";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // The book's words in order; "<no table>" when the table is missing.
    std::vector<std::string> words() const
    {
        std::vector<std::string> result;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(bookFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return {"<no book>"};
        }
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "select stroriginalword from tablename order by 1;", -1, &stmt,
                               nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            return {"<no table>"};
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }

    Status save(const char *word)
    {
        theApp.m_strCurWord = word;
        pane.SendMessage(WM_COMMAND, ID_WORD_SAVE);
        return TakeStatus();
    }
    Status del(const char *word)
    {
        theApp.m_strCurWord = word;
        pane.SendMessage(WM_COMMAND, ID_WORD_DEL);
        return TakeStatus();
    }
};

using Words = std::vector<std::string>;

TEST_F(VocabBook, SavesANewWordOnceAndKeepsLongWordsWhole)
{
    makeBook({"apple"});
    EXPECT_EQ(save("banana"), kSaved);
    EXPECT_EQ(save("banana"), kDuplicate);
    EXPECT_EQ(words(), (Words{"apple", "banana"}));

    const std::string longWord(150, 'w');
    EXPECT_EQ(save(longWord.c_str()), kSaved);
    EXPECT_EQ(words(), (Words{"apple", "banana", longWord}));
    EXPECT_FALSE(pane.m_pDb); // the book is closed after each command
}

TEST_F(VocabBook, WordsWithAQuoteAreRefusedAndNothingElseRuns)
{
    makeBook({"apple", "don*t"});
    EXPECT_EQ(save("don't"), kSaveFailed);
    EXPECT_EQ(save("x'); delete from tablename; --"), kSaveFailed);
    EXPECT_EQ(save(""), kSaveFailed);
    EXPECT_EQ(del("don't"), kDeleteFailed);
    EXPECT_EQ(del("x' or '1'='1"), kDeleteFailed);
    EXPECT_EQ(words(), (Words{"apple", "don*t"}));

    // Without a quote, SQL in a word is only text.
    EXPECT_EQ(save("a; drop table tablename"), kSaved);
    EXPECT_EQ(words(), (Words{"a; drop table tablename", "apple", "don*t"}));
}

TEST_F(VocabBook, DeletingRemovesTheWordAndAnAbsentWordIsNoFailure)
{
    makeBook({"apple", "banana"});
    EXPECT_EQ(del("apple"), kDeleted);
    EXPECT_EQ(del("cherry"), kDeleted);
    EXPECT_EQ(words(), Words{"banana"});
}

TEST_F(VocabBook, TheFirstSaveMakesAMissingTableOrBookDeleteNever)
{
    // An empty file: the save makes the table with the shipped layout and stores the word.
    {
        std::ofstream(bookFile()).flush();
    }
    EXPECT_EQ(save("apple"), kSaved);
    EXPECT_EQ(words(), Words{"apple"});
    EXPECT_EQ(save("apple"), kDuplicate);

    // A missing book: delete says nothing and makes nothing; save makes the book.
    std::filesystem::remove(bookFile());
    EXPECT_EQ(del("apple"), kNone);
    EXPECT_FALSE(std::filesystem::exists(bookFile()));
    EXPECT_EQ(save("apple"), kSaved);
    EXPECT_EQ(words(), Words{"apple"});

    // A book without the table: delete fails and leaves it without the table.
    std::filesystem::remove(bookFile());
    {
        std::ofstream(bookFile()).flush();
    }
    EXPECT_EQ(del("apple"), kDeleteFailed);
    EXPECT_EQ(words(), Words{"<no table>"});
}

TEST_F(VocabBook, AFileThatIsNoDatabaseIsLeftAsItIs)
{
    const std::string junk = "this is not a database, only some text that is long enough";
    std::ofstream(bookFile(), std::ios::binary) << junk;
    EXPECT_EQ(save("apple"), kSaveFailed);
    EXPECT_EQ(del("apple"), kDeleteFailed);
    std::ifstream in(bookFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST_F(VocabBook, ABookThatCannotBeOpenedSaysNothing)
{
    theApp.m_strVocabDbPath = dir.programPath() + "missing\\UnKownWord.script";
    EXPECT_EQ(save("apple"), kNone);
    EXPECT_EQ(del("apple"), kNone);
    theApp.m_strQuietSave = "true";
    pane.SaveWord("apple");
    EXPECT_EQ(TakeStatus(), kNone);
    EXPECT_EQ(theApp.m_strQuietSave, "true"); // kept when the book is not opened
}

TEST_F(VocabBook, SaveWordTrimsAndIsQuietOnceWhenAsked)
{
    makeBook({"apple"});
    pane.SaveWord("  banana \t");
    EXPECT_EQ(TakeStatus(), kSaved);
    pane.SaveWord("apple"); // no duplicate check: a duplicate simply fails
    EXPECT_EQ(TakeStatus(), kSaveFailed);

    theApp.m_strQuietSave = "true";
    pane.SaveWord("cherry");
    EXPECT_EQ(TakeStatus(), kNone);
    EXPECT_TRUE(theApp.m_strQuietSave.IsEmpty());
    theApp.m_strQuietSave = "true";
    pane.SaveWord("don't");
    EXPECT_EQ(TakeStatus(), kNone);
    EXPECT_TRUE(theApp.m_strQuietSave.IsEmpty());
    pane.SaveWord("don't");
    EXPECT_EQ(TakeStatus(), kSaveFailed);
    EXPECT_EQ(words(), (Words{"apple", "banana", "cherry"}));
}

TEST_F(VocabBook, TheToolbarOffersBothCommands)
{
    pane.m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(buttonStyle(ID_WORD_SAVE) & TBBS_DISABLED);
    EXPECT_FALSE(buttonStyle(ID_WORD_DEL) & TBBS_DISABLED);
}

} // namespace
