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
