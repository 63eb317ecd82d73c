// The key/value tables of the user-data database, on real SQLite files in a temporary program
// folder.

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "tests/platform/tracecapture.h"
#include "tests/support/fixtures.h"
#include "tests/support/sqlite.h"

namespace {

// Each test points theApp's database path at a temporary UserData.script and names the three
// tables. The folder is created, but the file is not, so every test starts without a database.
class KeyValueTables : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.path() / "AppData" / "UserData");
        theApp.m_strUserDataDbPath = dir.programPath() + "AppData\\UserData\\UserData.script";
        theApp.m_strLocalFolderTable = "LocalMediaPlaylistTable";
        theApp.m_strPlayHistoryTable = "LocalMediaPlayHistoryTable";
        theApp.m_strPanAddressTable = "PanAdressTable";
        // The application object outlives each test: rows an earlier one loaded are not ours.
        ClearRows();
    }
    void TearDown() override
    {
        theApp.m_strUserDataDbPath.Empty();
        ClearRows();
        // Every operation must close the connection it opened. An open handle left in
        // m_pUserDataDb fails here.
        EXPECT_EQ(theApp.m_pUserDataDb, nullptr) << "a connection was left open";
    }
    static void ClearRows()
    {
        theApp.m_arrLocalFolderRows.RemoveAll();
        theApp.m_arrPlayHistory.RemoveAll();
        theApp.m_arrPanAddress.RemoveAll();
    }

    // Used to prove that operations which should not write leave no database file behind.
    bool dbExists() const
    {
        return std::filesystem::exists(dir.path() / "AppData" / "UserData" / "UserData.script");
    }
    // Runs a query on the database file directly; each row's cells joined by "|".
    std::vector<std::string> query(const char *sql) const
    {
        // Reads the file through its own connection, bypassing theApp, so assertions see what is
        // really stored.
        return QueryRows(dir.path() / "AppData" / "UserData" / "UserData.script", sql);
    }
    // Copies a CStringArray into a vector so that EXPECT_EQ can compare whole contents and print
    // both sides.
    static std::vector<CString> items(const CStringArray &arr)
    {
        std::vector<CString> v;
        for (INT_PTR i = 0; i < arr.GetSize(); ++i)
            v.push_back(arr[i]);
        return v;
    }

    TempProgramDir dir;
};

// With no database file, Exists, Load, GetLocalFolderPath and Delete all report nothing, leave
// m_arrLocalFolderRows as it was and create no file.
TEST_F(KeyValueTables, MissingDatabaseFindsNothingAndMakesNoFile)
{
    theApp.m_arrLocalFolderRows.Add("kept");
    EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", "a"), 0);
    EXPECT_EQ(theApp.KeyValueLoad("LocalMediaPlaylistTable", ""), 0);
    EXPECT_EQ(items(theApp.m_arrLocalFolderRows), std::vector<CString>{"kept"});
    EXPECT_EQ(theApp.GetLocalFolderPath("a"), "");
    EXPECT_EQ(theApp.KeyValueDelete("LocalMediaPlaylistTable", "a"), 0);
    EXPECT_FALSE(dbExists());

    // Without its folder the database cannot be made either; an empty path is no database.
    theApp.m_strUserDataDbPath = dir.programPath() + "AppData\\Missing\\UserData.script";
    // Put does not create missing folders, so the database cannot be made here and Put returns 0.
    // An empty path also returns 0 for Put and Load.
    EXPECT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "a", "b", "", "", "", ""), 0);
    theApp.m_strUserDataDbPath.Empty();
    EXPECT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "a", "b", "", "", "", ""), 0);
    EXPECT_EQ(theApp.KeyValueLoad("LocalMediaPlaylistTable", ""), 0);
}

// The first put creates the file and the table. A second put under the same key replaces the row,
// so the count stays 1. Values are trimmed of spaces and tabs.
TEST_F(KeyValueTables, PutCreatesTheTableReplacesRowsAndLoadsSixTrimmedStringsPerRow)
{
    ASSERT_EQ(
        theApp.KeyValuePut("LocalMediaPlaylistTable", "Talks", "\\home\\u\\Old", "", "", "", ""),
        1);
    EXPECT_TRUE(dbExists());
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "Talks", "  \\home\\u\\Talks \t", "",
                                 "", "", ""),
              1);
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "讲座", "\\home\\u\\讲座", "", "", "",
                                 " v5 "),
              1);
    EXPECT_EQ(query("select count(*) from LocalMediaPlaylistTable where strKeyWord = 'Talks'"),
              std::vector<std::string>{"1"});

    // An empty key loads every row flat into the array, six strings per row: the key, then the
    // five values. Two rows give twelve strings. A key loads only its own row.
    ASSERT_EQ(theApp.KeyValueLoad("LocalMediaPlaylistTable", ""), 1);
    EXPECT_EQ(items(theApp.m_arrLocalFolderRows),
              (std::vector<CString>{"Talks", "\\home\\u\\Talks", "", "", "", "", "讲座",
                                    "\\home\\u\\讲座", "", "", "", "v5"}));
    ASSERT_EQ(theApp.KeyValueLoad("LocalMediaPlaylistTable", "讲座"), 1);
    EXPECT_EQ(theApp.m_arrLocalFolderRows.GetSize(), 6);
    EXPECT_EQ(theApp.m_arrLocalFolderRows[1], "\\home\\u\\讲座");

    // GetLocalFolderPath returns the row's first value.
    EXPECT_EQ(theApp.GetLocalFolderPath("Talks"), "\\home\\u\\Talks");
    // Keys compare case-sensitively.
    EXPECT_EQ(theApp.GetLocalFolderPath("talks"), "");
    EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", "talks"),
              0);
    EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", "Talks"),
              1);

    // Deleting an absent key still returns 1. The result reports that the delete ran, not that a
    // row was removed.
    EXPECT_EQ(theApp.KeyValueDelete("LocalMediaPlaylistTable", "Talks"), 1);
    EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", "Talks"),
              0);
    EXPECT_EQ(theApp.KeyValueDelete("LocalMediaPlaylistTable", "Talks"), 1);
}

// Each table name loads into its own array. PanAdressTable rows go only to m_arrPanAddress. The
// play-history table was never created, yet loading it returns 1 and empties m_arrPlayHistory of
// "stale".
TEST_F(KeyValueTables, EachTableLoadsIntoItsOwnArrayAndAMissingTableLoadsNothing)
{
    ASSERT_EQ(theApp.KeyValuePut("PanAdressTable", "pan", "http://pan", "a", "b", "c", "d"), 1);
    theApp.m_arrPlayHistory.Add("stale");
    EXPECT_EQ(theApp.KeyValueLoad("LocalMediaPlayHistoryTable", ""), 1);
    EXPECT_TRUE(theApp.m_arrPlayHistory.IsEmpty());
    EXPECT_EQ(theApp.KeyValueLoad("PanAdressTable", ""), 1);
    EXPECT_EQ(items(theApp.m_arrPanAddress),
              (std::vector<CString>{"pan", "http://pan", "a", "b", "c", "d"}));
    EXPECT_TRUE(theApp.m_arrLocalFolderRows.IsEmpty());
}

// Keys holding apostrophes or SQL fragments go through Put, Exists, GetLocalFolderPath, Load and
// Delete unchanged. A value with an apostrophe comes back as "it's".
TEST_F(KeyValueTables, ApostrophesAndInjectionShapedKeysAreStoredFoundAndDeleted)
{
    const char *const keys[] = {"Tom's talks", "x'); drop table LocalMediaPlaylistTable; --",
                                "a' or '1'='1"};
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "other", "\\o", "", "", "", ""), 1);
    for (const char *key : keys) {
        SCOPED_TRACE(key);
        const CString path = CString("\\home\\") + key;
        ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", key, path, "it's", "", "", ""), 1);
        EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", key),
                  1);
        EXPECT_EQ(theApp.GetLocalFolderPath(key), path);
        ASSERT_EQ(theApp.KeyValueLoad("LocalMediaPlaylistTable", key), 1);
        EXPECT_EQ(items(theApp.m_arrLocalFolderRows),
                  (std::vector<CString>{key, path, "it's", "", "", ""}));
        EXPECT_EQ(theApp.KeyValueDelete("LocalMediaPlaylistTable", key), 1);
        EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", key),
                  0);
    }
    // The apostrophe is stored as "*"; the table and the other row survive.
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "Tom's", "a'b", "", "", "", ""), 1);
    // The raw rows show that each apostrophe in key and value is stored as "*". The "other" row
    // and the table are still there after the drop-shaped key.
    EXPECT_EQ(query("select strKeyWord, strContentInfo1 from LocalMediaPlaylistTable"),
              (std::vector<std::string>{"other|\\o", "Tom*s|a*b"}));
}

// Only the three configured names are accepted, compared by case. Put with any other name returns
// 0 and creates no file.
TEST_F(KeyValueTables, UnknownTableNamesAreRefused)
{
    const char *const names[] = {"", "Unknown", "LocalMediaPlaylistTable; drop table x",
                                 "localmediaplaylisttable"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(theApp.KeyValuePut(name, "k", "v", "", "", "", ""), 0);
    }
    EXPECT_FALSE(dbExists());

    // Once the database exists, unknown names find nothing in Exists. Load and Delete return 1 but
    // touch neither the "kept" array nor the stored row "k".
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "k", "v", "", "", "", ""), 1);
    theApp.m_arrLocalFolderRows.Add("kept");
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, name, "k"), 0);
        EXPECT_EQ(theApp.KeyValueLoad(name, ""), 1);
        EXPECT_EQ(theApp.KeyValueDelete(name, "k"), 1);
    }
    EXPECT_EQ(items(theApp.m_arrLocalFolderRows), std::vector<CString>{"kept"});
    EXPECT_EQ(query("select strKeyWord from LocalMediaPlaylistTable"),
              std::vector<std::string>{"k"});
}

// A put whose insert fails keeps the row it was to replace.
TEST_F(KeyValueTables, FailedInsertKeepsThePreviousRow)
{
    // The table is made by hand with columns a to f instead of the strContentInfo names Put
    // writes, so Put's insert fails. Put returns 0 and the old row 'k'|'old' is still there.
    sqlite3 *db = nullptr;
    const std::string path = dir.path() / "AppData" / "UserData" / "UserData.script";
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table LocalMediaPlaylistTable(strKeyWord primary key, a, b, c, "
                           "d, e, f); insert into LocalMediaPlaylistTable values('k', 'old', '', "
                           "'', '', '', '');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    EXPECT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "k", "new", "", "", "", ""), 0);
    EXPECT_EQ(query("select strKeyWord, a from LocalMediaPlaylistTable"),
              std::vector<std::string>{"k|old"});
}

TEST_F(KeyValueTables, QueryResultHasAHeaderRowAndRunsOneStatementPerCall)
{
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "k", "v", "", "", "", ""), 1);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(std::string(dir.path() / "AppData/UserData/UserData.script").c_str(),
                              &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // GetTable runs on theApp.m_pUserDataDb, so the test hands in its own read-write connection
    // and takes it back before closing it.
    theApp.m_pUserDataDb = db;

    // The "?" is bound to "k". nRow counts data rows without the header. GetCell takes a data-row
    // index from 0 and a column. GetColumnName takes a column. Any index outside 0..nRow-1 or
    // 0..nColumn-1 returns nullptr.
    auto *result = theApp.GetTable("select strKeyWord, strContentInfo2 from "
                                   "LocalMediaPlaylistTable where strKeyWord = ?;",
                                   {"k"});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->nRow, 1);
    EXPECT_EQ(result->nColumn, 2);
    EXPECT_STREQ(theApp.GetColumnName(result, 1), "strContentInfo2");
    EXPECT_STREQ(theApp.GetCell(result, 0, 0), "k");
    EXPECT_STREQ(theApp.GetCell(result, 0, 1), "");
    EXPECT_EQ(theApp.GetCell(result, 1, 0), nullptr);
    EXPECT_EQ(theApp.GetCell(result, 0, 2), nullptr);
    EXPECT_EQ(theApp.GetCell(result, -1, 0), nullptr);
    EXPECT_EQ(theApp.GetColumnName(result, 2), nullptr);

    // A SQL NULL cell reads as nullptr, unlike an empty string, which reads as "". Column 1 reads
    // as the text "1".
    result = theApp.GetTable("select null, 1");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(theApp.GetCell(result, 0, 0), nullptr);
    EXPECT_STREQ(theApp.GetCell(result, 0, 1), "1");

    // A second statement is refused, not run; so is a call whose values do not fit.
    EXPECT_EQ(theApp.GetTable("select 1; drop table LocalMediaPlaylistTable;"), nullptr);
    // A "?" with no value to bind returns nullptr, and so does a table that does not exist.
    EXPECT_EQ(theApp.GetTable("select * from LocalMediaPlaylistTable where strKeyWord = ?"),
              nullptr);
    EXPECT_EQ(theApp.GetTable("select * from NoSuchTable"), nullptr);
    // m_pUserDataDb is cleared before the close, so theApp never holds a closed handle and
    // TearDown's check passes. Without a connection, GetTable returns nullptr. The final query
    // shows row "k" survived the refused drop.
    theApp.m_pUserDataDb = nullptr;
    sqlite3_close(db);
    EXPECT_EQ(theApp.GetTable("select 1"), nullptr);
    EXPECT_EQ(query("select strKeyWord from LocalMediaPlaylistTable"),
              std::vector<std::string>{"k"});
}

// "'" is stored as "*", so a real "*" would read back as "'" and "a*b" would name the row of
// "a'b": every operation refuses it.
TEST_F(KeyValueTables, AStarInAKeyOrValueIsRefusedAndTheApostropheRowIsKept)
{
    // Stored as "a*b", this row is the one a literal "a*b" key would otherwise reach.
    ASSERT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "a'b", "\\home\\a'b", "", "", "", ""),
              1);
    theApp.m_arrLocalFolderRows.Add("kept");
    // Each refused call adds one warning. That is one for the first Put, five for the Puts with a
    // starred value, then one each for Exists, Delete, Load and GetLocalFolderPath, ten in all.
    TraceCapture trace;
    EXPECT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "a*b", "\\home\\a*b", "", "", "", ""),
              FALSE);
    EXPECT_EQ(trace.Count(TraceLevel::Warning), 1) << trace.Text();
    EXPECT_NE(trace.Text().find("a*b"), std::string::npos) << trace.Text();
    // Each pass puts "x*" into one of the five values in turn, so each value position is checked
    // to refuse a star on its own.
    for (int value = 0; value < 5; ++value) {
        CString values[5];
        values[value] = "x*";
        SCOPED_TRACE(value);
        EXPECT_EQ(theApp.KeyValuePut("LocalMediaPlaylistTable", "c", values[0], values[1],
                                     values[2], values[3], values[4]),
                  0);
    }
    EXPECT_EQ(theApp.KeyValueExists(theApp.m_strUserDataDbPath, "LocalMediaPlaylistTable", "a*b"),
              0);
    // Unlike an unknown table name, a starred key makes Delete and Load return 0.
    // m_arrLocalFolderRows keeps "kept".
    EXPECT_EQ(theApp.KeyValueDelete("LocalMediaPlaylistTable", "a*b"), 0);
    EXPECT_EQ(theApp.KeyValueLoad("LocalMediaPlaylistTable", "a*b"), 0);
    EXPECT_EQ(theApp.GetLocalFolderPath("a*b"), "");
    EXPECT_EQ(items(theApp.m_arrLocalFolderRows), std::vector<CString>{"kept"});
    EXPECT_EQ(trace.Count(TraceLevel::Warning), 10) << trace.Text();

    // The apostrophe row is unchanged on disk and still found under "a'b".
    EXPECT_EQ(query("select strKeyWord, strContentInfo1 from LocalMediaPlaylistTable"),
              std::vector<std::string>{"a*b|\\home\\a*b"});
    EXPECT_EQ(theApp.GetLocalFolderPath("a'b"), "\\home\\a'b");
}

} // namespace
