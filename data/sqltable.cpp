#include "data/sqltable.h"

#include <cctype>

namespace {

bool OnlySeparatorsLeft(const char *pszTail)
{
    for (; pszTail && *pszTail; ++pszTail)
        if (*pszTail != ';' && !std::isspace((unsigned char)*pszTail))
            return false;
    return true;
}

} // namespace

const char *SqlTable::Cell(int nRowIndex, int nColumnIndex) const
{
    if (nRowIndex < 0 || nColumnIndex < 0 || nRowIndex >= nRow || nColumnIndex >= nColumn)
        return nullptr;
    const auto &cell = cells[size_t((nRowIndex + 1) * nColumn + nColumnIndex)];
    return cell ? cell->GetString() : nullptr;
}

const char *SqlTable::ColumnName(int nColumnIndex) const
{
    if (nColumnIndex < 0 || nColumnIndex >= nColumn)
        return nullptr;
    const auto &cell = cells[size_t(nColumnIndex)];
    return cell ? cell->GetString() : nullptr;
}

int RunSqlTable(sqlite3 *pDb, const char *pszSql, const std::vector<CString> &params,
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
        return rc != SQLITE_OK ? rc : SQLITE_MISUSE;
    }
    if (!OnlySeparatorsLeft(pszTail) || sqlite3_bind_parameter_count(pStmt) != int(params.size())) {
        AfxTrace(TraceLevel::Warning, "%s: refused statement %s", pszTag, pszSql);
        sqlite3_finalize(pStmt);
        return SQLITE_MISUSE;
    }
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(pStmt, int(i) + 1, params[i].GetString(), params[i].GetLength(),
                          SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(pStmt)) == SQLITE_ROW) {
        const int nColumn = sqlite3_column_count(pStmt);
        if (table.nRow == 0) {
            table.nColumn = nColumn;
            for (int c = 0; c < nColumn; ++c)
                table.cells.emplace_back(CString(sqlite3_column_name(pStmt, c)));
        }
        for (int c = 0; c < nColumn; ++c) {
            const auto *pText = sqlite3_column_text(pStmt, c);
            if (pText)
                table.cells.emplace_back(
                    CString(reinterpret_cast<const char *>(pText), sqlite3_column_bytes(pStmt, c)));
            else
                table.cells.emplace_back(std::nullopt);
        }
        ++table.nRow;
    }
    if (rc != SQLITE_DONE) {
        TRACE("%s: %s: %s", pszTag, pszSql, sqlite3_errmsg(pDb));
        table = SqlTable{};
    }
    sqlite3_finalize(pStmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
