// Statements run into a table of cells on a real SQLite file: what each cell reads back (numbers,
// text, empty text, NULL) across a table large enough to grow its storage many times, the column
// names, and the calls that leave the table empty.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/sqltable.h"
#include "tests/platform/tempdir.h"

namespace {

// Runs statements through RunSqlTable against a SQLite file created fresh in a temporary directory
// for each test, then checks the cells, row count, column count and column names it fills in. The
// tests load a table in one transaction and bind parameters both as text and as 64-bit integers.
// They also reuse one SqlTable across runs, so a later run must replace what an earlier one left
// behind. Statements that return no rows, are refused or fail during stepping must all leave the
// table with no rows, no columns and null lookups.
class SqlTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Table t has an integer column and two text columns, and table none stays empty.
        ASSERT_EQ(sqlite3_open(dir.Os("t.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "create table t (n integer, s text, e text);"
                               "create table none (a text);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db); }

    TempDir dir;
    sqlite3 *db = nullptr;
};

TEST_F(SqlTableTest, EveryCellReadsBackAfterTheTableGrew)
{
    // A single transaction covers all 2000 inserts, so the file is committed once instead of once
    // per statement.
    ASSERT_EQ(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 2000; ++i) {
        // Odd rows store empty text in e and even rows store NULL; for example row 3 is (3, 'row
        // 3', '') and row 4 is (4, 'row 4', null).
        const std::string row = "insert into t values (" + std::to_string(i) + ", 'row "
                                + std::to_string(i) + "', " + (i % 2 ? "''" : "null") + ")";
        ASSERT_EQ(sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), SQLITE_OK);

    SqlTable table;
    // The second column name reads back as the alias label, not as s.
    ASSERT_EQ(RunSqlTable(db, "select n, s as label, e from t order by n", {}, table, "test"),
              SQLITE_OK);
    ASSERT_EQ(table.nRow, 2000);
    ASSERT_EQ(table.nColumn, 3);
    EXPECT_STREQ(table.ColumnName(0), "n");
    EXPECT_STREQ(table.ColumnName(1), "label");
    // Index 3 is one past the last of the three columns, and an out-of-range lookup returns
    // nullptr.
    EXPECT_EQ(table.ColumnName(3), nullptr);
    // The first, second, a middle and the last row are sampled, so cells stored both before and
    // after the storage grew are checked.
    for (int i : {0, 1, 999, 1999}) {
        EXPECT_STREQ(table.Cell(i, 0), std::to_string(i).c_str());
        EXPECT_STREQ(table.Cell(i, 1), ("row " + std::to_string(i)).c_str());
        if (i % 2) // empty text is a cell, NULL is none
            EXPECT_STREQ(table.Cell(i, 2), "");
        else
            EXPECT_EQ(table.Cell(i, 2), nullptr);
    }
    EXPECT_EQ(table.Cell(2000, 0), nullptr);
    EXPECT_EQ(table.Cell(0, 3), nullptr);
    EXPECT_EQ(table.Cell(-1, 0), nullptr);

    // Parameters are bound in order.
    ASSERT_EQ(
        RunSqlTable(db, "select s from t where n = ? or s = ?", {"7", "row 9"}, table, "test"),
        SQLITE_OK);
    // The same table object is reused, so this run must replace all 2000 earlier rows with just
    // the two matches.
    ASSERT_EQ(table.nRow, 2);
    EXPECT_STREQ(table.Cell(0, 0), "row 7");
    EXPECT_STREQ(table.Cell(1, 0), "row 9");
}

// In a column without a declared type a stored integer equals only a value bound as an integer.
TEST_F(SqlTableTest, IntegersAreBoundAsIntegers)
{
    ASSERT_EQ(sqlite3_exec(db, "create table u (n, s); insert into u values (7, 'x');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    SqlTable table;
    ASSERT_EQ(RunSqlTable(db, "select s from u where n = ?", {"7"}, table, "test"), SQLITE_OK);
    // A string "7" is bound as text, and in a column without a declared type it does not equal the
    // stored integer 7.
    EXPECT_EQ(table.nRow, 0);
    ASSERT_EQ(RunSqlTable(db, "select s from u where n = ?", {7}, table, "test"), SQLITE_OK);
    EXPECT_EQ(table.nRow, 1);
    // Numbered parameters take values by position in the list, so ?1 is 7 and ?2 is 2^40 =
    // 1099511627776, a value that needs more than 32 bits.
    ASSERT_EQ(RunSqlTable(db, "update u set n = ?2 where n = ?1", {7LL, std::int64_t(1) << 40},
                          table, "test"),
              SQLITE_OK);
    ASSERT_EQ(RunSqlTable(db, "select typeof(n), n from u", {}, table, "test"), SQLITE_OK);
    EXPECT_STREQ(table.Cell(0, 0), "integer");
    EXPECT_STREQ(table.Cell(0, 1), "1099511627776");
}

TEST_F(SqlTableTest, NoRowsAndRefusedOrFailedStatementsLeaveTheTableEmpty)
{
    ASSERT_EQ(sqlite3_exec(db, "insert into t values (1, 'a', 'b')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    struct Case
    {
        const char *sql;
        std::vector<SqlValue> params;
        int result;
    };
    // An empty result is OK; two statements in one string or an unbound parameter give MISUSE; an
    // unknown column gives ERROR; abs of the smallest 64-bit integer overflows and gives ERROR.
    const Case cases[] = {
        {"select a from none", {}, SQLITE_OK},
        {"select n from t; select s from t", {}, SQLITE_MISUSE},
        {"select n from t where n = ?", {}, SQLITE_MISUSE},
        {"select nothing from t", {}, SQLITE_ERROR},
        {"select abs(-9223372036854775807 - 1) from t", {}, SQLITE_ERROR}, // fails while stepping
    };
    for (const Case &c : cases) {
        SqlTable table;
        // Filling the table first shows that each of these runs clears earlier contents instead of
        // leaving them in place.
        ASSERT_EQ(RunSqlTable(db, "select * from t", {}, table, "test"), SQLITE_OK);
        ASSERT_EQ(table.nRow, 1);
        EXPECT_EQ(RunSqlTable(db, c.sql, c.params, table, "test"), c.result) << c.sql;
        EXPECT_EQ(table.nRow, 0) << c.sql;
        // Even the successful query on the empty table leaves zero columns, not one.
        EXPECT_EQ(table.nColumn, 0) << c.sql;
        EXPECT_EQ(table.ColumnName(0), nullptr) << c.sql;
        EXPECT_EQ(table.Cell(0, 0), nullptr) << c.sql;
    }
}

} // namespace
