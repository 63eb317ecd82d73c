#pragma once
// A small SQLite writer for the sample data: every value goes in as a bound TEXT parameter.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace sampledata {

class SqliteDb
{
public:
    // Creates the file anew (an existing file is replaced) and opens one transaction.
    explicit SqliteDb(const std::filesystem::path &file);
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    // Runs one statement without parameters; throws on failure.
    void Exec(const std::string &sql);
    // Runs a statement with "?" placeholders, each bound as text (byte for byte).
    void Run(const std::string &sql, const std::vector<std::string> &values);
    // Commits and closes; also done by the destructor (which swallows errors).
    void Close();

private:
    sqlite3_stmt *Prepared(const std::string &sql);

    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
};

} // namespace sampledata
