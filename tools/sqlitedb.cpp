/*
 * Wraps one SQLite connection that writes a new database inside a single transaction. The
 * constructor deletes any old file and runs begin. Exec and Run then add statements, and Close or
 * the destructor finalizes the cached statements, commits and closes. Run prepares each distinct
 * SQL text once and binds every value as text.
 */
#include "tools/sqlitedb.h"

#include <stdexcept>

namespace sampledata {

SqliteDb::SqliteDb(const std::filesystem::path &file)
{
    std::error_code ec;
    // Errors are ignored here; if the folder or the old file is still a problem, sqlite3_open_v2
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::remove(file, ec);
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // A failed open can still return a handle, which must be closed; m_db is null only when
        // memory ran out.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("cannot create " + file.string() + ": " + message);
    }
    // Every insert after this stays in one transaction, and nothing is committed until Close.
    Exec("begin;");
}

SqliteDb::~SqliteDb()
{
    try {
        Close();
    } catch (...) {
    }
}

void SqliteDb::Exec(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sql failed: " + sql + ": " + message);
    }
}

sqlite3_stmt *SqliteDb::Prepared(const std::string &sql)
{
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("sql failed: " + sql + ": " + sqlite3_errmsg(m_db));
    m_statements.emplace(sql, statement);
    return statement;
}

void SqliteDb::Run(const std::string &sql, const std::vector<std::string> &values)
{
    sqlite3_stmt *statement = Prepared(sql);
    // A cached statement keeps its last state and values, so it is reset and unbound before each
    // new use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(statement, int(i + 1), values[i].data(), int(values[i].size()),
                          SQLITE_TRANSIENT);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error("sql failed: " + sql + ": " + sqlite3_errmsg(m_db));
}

void SqliteDb::Close()
{
    if (!m_db)
        return;
    // Each statement is finalized before the commit and close.
    for (auto &[sql, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
    sqlite3 *db = m_db;
    char *error = nullptr;
    int rc = sqlite3_exec(db, "commit;", nullptr, nullptr, &error);
    sqlite3_free(error);
    // Cleared before closing, so a second Close or the destructor returns early even when the
    // commit failed and threw.
    m_db = nullptr;
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("commit failed");
}

} // namespace sampledata
