#pragma once
// Runs a statement on a database the way the program does: opened read-write without create,
// sqlite3_get_table, every cell as text (NULL as "<null>"); and the dictionary look-up.

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "tools/opendata.h"
#include "tools/sampledata.h"

using Rows = std::vector<std::vector<std::string>>;

inline Rows Query(const std::filesystem::path &file, const std::string &sql, bool *ok = nullptr)
{
    Rows rows;
    sqlite3 *db = nullptr;
    bool good = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    char **table = nullptr;
    int rowCount = 0;
    int columnCount = 0;
    if (good)
        good = sqlite3_get_table(db, sql.c_str(), &table, &rowCount, &columnCount, nullptr)
               == SQLITE_OK;
    if (good) {
        for (int r = 0; r < rowCount; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < columnCount; ++c) {
                const char *cell = table[(r + 1) * columnCount + c];
                row.push_back(cell ? cell : "<null>");
            }
            rows.push_back(row);
        }
    }
    sqlite3_free_table(table);
    sqlite3_close(db);
    if (ok)
        *ok = good;
    return rows;
}

// The dictionary look-up: the exact statement, the word first, then the inflection candidates.
inline std::string LookUp(const std::filesystem::path &dict, const std::string &word)
{
    return sampledata::FallbackKey(word, [&dict](const std::string &candidate) {
        const std::string key = sampledata::StoredText(candidate);
        return !Query(dict, "select detailtxt from  oxford7 where keyword = '" + key + "';")
                    .empty();
    });
}
