#pragma once
// One SQL statement run on an open database into a table of cells, with the values bound to its
// parameters in order (the program's databases never see a value spliced into SQL text).

#include <concepts>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/platform.h"

// A value bound to a statement parameter: text, or an integer for a column that holds numbers
// (line numbers, ids, times, scores, counts). A column without a declared type compares 1 and '1'
// as different values, so a number bound as text would match no row there.
class SqlValue
{
public:
    SqlValue(const CString &str) : m_str(str) {}
    SqlValue(const char *psz) : m_str(psz) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) SqlValue(T nValue)
        : m_bInteger(true), m_nValue(static_cast<long long>(nValue))
    {}

    int Bind(sqlite3_stmt *pStmt, int nIndex) const;

private:
    CString m_str;
    bool m_bInteger = false;
    long long m_nValue = 0;
};

struct SqlTable
{
    // Row 0 holds the column names, then nRow data rows of nColumn cells. A query without rows
    // has no column names either, as a table read through the shell's classic call has none.
    // Every cell's text lies in one buffer, each followed by a terminator, and cells holds where
    // each starts (kNullCell for a NULL): a table of thousands of rows costs a few allocations,
    // not one per cell.
    static constexpr size_t kNullCell = size_t(-1);
    std::string text;
    std::vector<size_t> cells;
    int nRow = 0;
    int nColumn = 0;

    // The cell of data row nRow, or null outside the table or for a NULL cell.
    const char *Cell(int nRow, int nColumn) const;
    const char *ColumnName(int nColumn) const;
};

// Runs exactly one statement: text after it (a second statement) or a parameter count other than
// the values given refuses the whole call with SQLITE_MISUSE. On success the table is filled and
// SQLITE_OK returned; on failure the table is empty and the error code returned. pszTag names the
// caller in the one log line of a failure.
int RunSqlTable(sqlite3 *pDb, const char *pszSql, const std::vector<SqlValue> &params,
                SqlTable &table, const char *pszTag);
