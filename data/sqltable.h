#pragma once
// One SQL statement run on an open database into a table of cells, with the values bound to its
// parameters in order (the program's databases never see a value spliced into SQL text).

#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/platform.h"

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
int RunSqlTable(sqlite3 *pDb, const char *pszSql, const std::vector<CString> &params,
                SqlTable &table, const char *pszTag);
