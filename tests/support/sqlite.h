#pragma once
// Reading a database file directly in tests, beside the program's own connection.

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

// The rows of one query on a database file, each row's cells joined by "|" (NULL as "NULL").
inline std::vector<std::string> QueryRows(const std::filesystem::path &file, const char *pszSql)
{
    std::vector<std::string> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, pszSql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto *text = sqlite3_column_text(stmt, c);
                    row += (c ? "|" : "") + std::string(text ? (const char *)text : "NULL");
                }
                rows.push_back(row);
            }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// Runs statements on a database file that exists; true when all of them succeeded.
inline bool ExecSql(const std::filesystem::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                    && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Rebuilds a table with the same columns and rows but no declared column types, as an older
// tool may have written it: its values keep their storage classes, and a number bound as text
// compares unequal to a stored integer there.
inline bool DropColumnTypes(const std::filesystem::path &file, const std::string &table)
{
    std::string columns;
    for (const std::string &row :
         QueryRows(file, ("select name from pragma_table_info('" + table + "');").c_str()))
        columns += (columns.empty() ? "" : ", ") + row;
    return !columns.empty()
           && ExecSql(file, "begin; create table untyped_copy (" + columns
                                + "); insert into untyped_copy select * from " + table
                                + "; drop table " + table + "; alter table untyped_copy rename to "
                                + table + "; commit;");
}
