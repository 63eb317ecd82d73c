/*
 * Runs one prepared statement with its values bound and packs the result into a SqlTable whose
 * cells are offsets into one text buffer. Cell and ColumnName turn those offsets back into
 * pointers. RunSqlTable resets the table before anything else, so every failing path leaves it
 * empty, and column names are recorded only with the first row.
 */
#include "data/sqltable.h"

#include <cctype>
#include <cstring>

namespace {

// True when the text after the prepared statement holds only semicolons and white space; a null or
// empty tail counts as nothing left.
bool OnlySeparatorsLeft(const char *pszTail)
{
    for (; pszTail && *pszTail; ++pszTail)
        if (*pszTail != ';' && !std::isspace((unsigned char)*pszTail))
            return false;
    return true;
}

} // namespace

int SqlValue::Bind(sqlite3_stmt *pStmt, int nIndex) const
{
    if (m_bInteger)
        return sqlite3_bind_int64(pStmt, nIndex, m_nValue);
    // SQLITE_TRANSIENT makes SQLite copy the text, so m_str need not outlive the bind.
    return sqlite3_bind_text(pStmt, nIndex, m_str.GetString(), m_str.GetLength(), SQLITE_TRANSIENT);
}

const char *SqlTable::Cell(int nRowIndex, int nColumnIndex) const
{
    if (nRowIndex < 0 || nColumnIndex < 0 || nRowIndex >= nRow || nColumnIndex >= nColumn)
        return nullptr;
    // Row 0 of cells holds the column names, so data row r starts at (r + 1) * nColumn; with 3
    // columns, cell (0, 2) is at index 5.
    const size_t nAt = cells[size_t((nRowIndex + 1) * nColumn + nColumnIndex)];
    return nAt == kNullCell ? nullptr : text.c_str() + nAt;
}

const char *SqlTable::ColumnName(int nColumnIndex) const
{
    if (nColumnIndex < 0 || nColumnIndex >= nColumn)
        return nullptr;
    const size_t nAt = cells[size_t(nColumnIndex)];
    return nAt == kNullCell ? nullptr : text.c_str() + nAt;
}

int RunSqlTable(sqlite3 *pDb, const char *pszSql, const std::vector<SqlValue> &params,
                SqlTable &table, const char *pszTag)
{
    table = SqlTable{};
    if (!pDb)
        return SQLITE_MISUSE;
    sqlite3_stmt *pStmt = nullptr;
    const char *pszTail = nullptr;
    int rc = sqlite3_prepare_v2(pDb, pszSql, -1, &pStmt, &pszTail);
    if (rc != SQLITE_OK || !pStmt) {
        TRACE("%s: %s: %s", pszTag, pszSql, sqlite3_errmsg(pDb));
        sqlite3_finalize(pStmt);
        // A text of only comments or blanks prepares with SQLITE_OK but no statement; that case is
        // answered as misuse.
        return rc != SQLITE_OK ? rc : SQLITE_MISUSE;
    }
    if (!OnlySeparatorsLeft(pszTail) || sqlite3_bind_parameter_count(pStmt) != int(params.size())) {
        AfxTrace(TraceLevel::Warning, "%s: refused statement %s", pszTag, pszSql);
        sqlite3_finalize(pStmt);
        return SQLITE_MISUSE;
    }
    for (size_t i = 0; i < params.size(); ++i)
        params[i].Bind(pStmt, int(i) + 1);
    // Offsets are stored, not pointers, because appending to text may move its buffer; each offset
    // is taken before its bytes and terminator are added.
    const auto addCell = [&table](const char *pText, size_t nBytes) {
        table.cells.push_back(table.text.size());
        table.text.append(pText, nBytes).push_back('\0');
    };
    while ((rc = sqlite3_step(pStmt)) == SQLITE_ROW) {
        const int nColumn = sqlite3_column_count(pStmt);
        // A result without rows never reaches this point, so such a table has no column names.
        if (table.nRow == 0) {
            table.nColumn = nColumn;
            for (int c = 0; c < nColumn; ++c) {
                const char *pszName = sqlite3_column_name(pStmt, c);
                addCell(pszName ? pszName : "", pszName ? std::strlen(pszName) : 0);
            }
        }
        for (int c = 0; c < nColumn; ++c) {
            const auto *pText = reinterpret_cast<const char *>(sqlite3_column_text(pStmt, c));
            // A NULL column gives a null text pointer; calling sqlite3_column_bytes after
            // sqlite3_column_text gives the byte length of that text form.
            if (pText)
                addCell(pText, size_t(sqlite3_column_bytes(pStmt, c)));
            else
                table.cells.push_back(SqlTable::kNullCell);
        }
        ++table.nRow;
    }
    // A step error after some rows discards the rows already gathered.
    if (rc != SQLITE_DONE) {
        TRACE("%s: %s: %s", pszTag, pszSql, sqlite3_errmsg(pDb));
        table = SqlTable{};
    }
    sqlite3_finalize(pStmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
