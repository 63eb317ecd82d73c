/*
 * Helpers for exercise records (an edition title by product id, hand-in time text, stored text,
 * forms from occurrence groups) and a wrapper around one SQLite connection. Open must succeed
 * before GetTable; every query refills one shared result table, so a returned pointer holds only
 * until the next GetTable.
 */
#include "vocabulary/exercisedb.h"

#include <iterator>

#include "playback/occurrencegroups.h"

namespace exercisedb {

namespace {

struct Edition
{
    const char *pszProductId;
    const char *pszTitle;
};

const Edition kEditions[] = {
    {"QRSTD", "标准版"},          {"QRPRO", "专业版"},   {"QRCET4", "大学英语四级版"},
    {"QRCET6", "大学英语六级版"}, {"QRIELTS", "雅思版"}, {"QRTOEFL", "托福版"},
};

} // namespace

CString EditionLabel(const CString &strProductId)
{
    // The id must match exactly, case included; an unknown id gives an empty title.
    for (const Edition &e : kEditions)
        if (strProductId == e.pszProductId)
            return e.pszTitle;
    return "";
}

CString HandInTime(const SYSTEMTIME &st)
{
    CString strTime;
    strTime.Format("%d-%d-%d  %d:%d:%d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                   st.wSecond);
    return strTime;
}

CString StoredText(CString strText)
{
    strText.Replace("'", "*");
    return strText;
}

BOOL AppendOccurrenceForms(const char *pszGroups, CStringArray &arrForms)
{
    CStringArray arrGroups;
    if (!AppendOccurrenceGroups(pszGroups, arrGroups))
        return FALSE;
    for (INT_PTR i = 0; i < arrGroups.GetSize(); ++i) {
        const int nColon = arrGroups[i].Find(':');
        // Forms are appended, not replaced; a group without ':' adds an empty form so forms stay
        // index-aligned with groups, e.g. "run:3" gives "run".
        arrForms.Add(nColon >= 0 ? arrGroups[i].Left(nColon) : CString());
    }
    return TRUE;
}

} // namespace exercisedb

bool CExerciseConnection::Open(const CString &strUtf8Path, int nFlags)
{
    // Any earlier connection is closed first, so a failed or empty-path Open leaves the wrapper
    // closed.
    Close();
    if (strUtf8Path.IsEmpty())
        return false;
    if (sqlite3_open_v2(strUtf8Path, &m_pDb, nFlags, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    return true;
}

void CExerciseConnection::Close()
{
    if (m_pDb)
        sqlite3_close(m_pDb);
    m_pDb = nullptr;
}

const SqlTable *CExerciseConnection::GetTable(const char *pszSql,
                                              const std::vector<SqlValue> &params)
{
    if (!m_pResult)
        m_pResult = std::make_unique<SqlTable>();
    // Without a connection the shared result is emptied and SQLITE_MISUSE is recorded instead of
    // running the statement.
    if (!m_pDb) {
        *m_pResult = SqlTable{};
        m_nLastResult = SQLITE_MISUSE;
        return nullptr;
    }
    m_nLastResult = RunSqlTable(m_pDb, pszSql, params, *m_pResult, "exercise");
    return m_nLastResult == SQLITE_OK ? m_pResult.get() : nullptr;
}

const char *CExerciseConnection::GetCell(const SqlTable *pResult, int nRow, int nColumn)
{
    return pResult ? pResult->Cell(nRow, nColumn) : nullptr;
}
