#pragma once
// The exercise database (ClissifiedWord.script): the statements run on its two tables, the
// values a hand-in stores, and one open connection with the last query's result. Every value
// is bound to its statement, never spliced into the text; stored texts keep "'" as "*".

#include <memory>
#include <vector>

#include <sqlite3.h>

#include "data/sqltable.h"
#include "platform/platform.h"

namespace exercisedb {

// `EXERCISE`: the words of the exercise being prepared and their first six lines.
inline constexpr const char *kDropExercise = "drop table EXERCISE;";
inline constexpr const char *kCreateExercise =
    "create table EXERCISE( strkeyword varchar(100) primary key, ikeyline1 int, ikeyline2 int, "
    "ikeyline3 int, ikeyline4 int, ikeyline5 int, ikeyline6 int );";
inline constexpr const char *kInsertExercise =
    "insert into EXERCISE values( ?, ?, ?, ?, ?, ?, ? );";
inline constexpr const char *kSelectExercise = "select * from EXERCISE;";

// `EXERCISEHISTORY`: one row per hand-in. The table ships with the program; it is created with
// this layout only when the file lacks it, so a hand-in is never lost to a missing table.
inline constexpr const char *kCreateHistory =
    "create table if not exists EXERCISEHISTORY( linecnt int primary key, strtime varchar(100), "
    "strvedioname varchar(300), strvediopath varchar(1000), strlervel varchar(100), "
    "strengtxt text, strchntxt text, stranswer varchar(100), strmyanswer varchar(100), "
    "strscore varchar(20), exernum int, tmpstr1 varchar(100), tmpstr2 varchar(100) );";
inline constexpr const char *kMaxHistoryKey = "select max(linecnt) from EXERCISEHISTORY;";
inline constexpr const char *kInsertHistory =
    "insert into EXERCISEHISTORY values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );";
inline constexpr const char *kListHistory =
    "select linecnt,strvedioname,strtime,exernum,strscore from EXERCISEHISTORY order by  "
    "strvedioname desc;";
inline constexpr const char *kDeleteHistory = "delete from EXERCISEHISTORY where linecnt = ?;";

// The talk's occurrence list of one base word.
inline constexpr const char *kSelectWordList =
    " select * from wordlist where stroriginalword = ? ;";
// The vocabulary book's words.
inline constexpr const char *kSelectVocabulary = "select stroriginalword from tablename ;";

// The edition title of a product id; "" for an id the table does not know.
CString EditionLabel(const CString &strProductId);
// A hand-in's time as stored: "2026-3-7  9:5:30" (no leading zeros, two blanks).
CString HandInTime(const SYSTEMTIME &st);
// "'" as "*", the stored form of a text.
CString StoredText(CString strText);
// Appends the forms of a talk word's occurrence list, a run of groups "(form:line:pos)": each
// group's text before its first ":" ("" for a group without one), for every group longer than
// one character. A "(" without a ")" after it ends the list. A list too long to read is refused
// as AppendOccurrenceGroups refuses it: FALSE, nothing appended.
BOOL AppendOccurrenceForms(const char *pszGroups, CStringArray &arrForms);

} // namespace exercisedb

// One connection to a database file, opened and closed within one operation, and the result of
// its last query, which the next query replaces.
class CExerciseConnection
{
public:
    CExerciseConnection() = default;
    ~CExerciseConnection() { Close(); }
    CExerciseConnection(const CExerciseConnection &) = delete;
    CExerciseConnection &operator=(const CExerciseConnection &) = delete;

    // nFlags: SQLITE_OPEN_READWRITE, with SQLITE_OPEN_CREATE where the file may be made. An
    // empty path fails (SQLite would open a private temporary database).
    bool Open(const CString &strUtf8Path, int nFlags);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }

    // Runs one statement with its bound values; null when it fails, LastResult() telling why.
    const SqlTable *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    int LastResult() const { return m_nLastResult; }
    // The cell of data row nRow, or null outside the table.
    static const char *GetCell(const SqlTable *pResult, int nRow, int nColumn);

private:
    sqlite3 *m_pDb = nullptr;
    std::unique_ptr<SqlTable> m_pResult;
    int m_nLastResult = SQLITE_OK;
};
