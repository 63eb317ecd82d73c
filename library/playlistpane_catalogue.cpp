// The playlist pane's use of the talk catalogue: its connection, its one result table and the
// listing query.

#include "library/playlistpane.h"
#include "library/talkcatalogue.h"

// Paths are handed to SQLite in the system's form (UTF-8, slashes), as everywhere else.
CString CPlayListPane::FilePathToUtf8(CString strPath)
{
    return CString(ToOsPath(strPath));
}

CPlayListPane::QueryResult *CPlayListPane::GetTable(const char *pszSql,
                                                    const std::vector<SqlValue> &params)
{
    if (!m_pTableResult)
        m_pTableResult = std::make_unique<QueryResult>();
    const int nResult = RunSqlTable(m_pTalkDb, pszSql, params, *m_pTableResult, "catalogue");
    return nResult == SQLITE_OK ? m_pTableResult.get() : nullptr;
}

const char *CPlayListPane::GetCell(const QueryResult *pResult, int nRow, int nColumn) const
{
    return pResult ? pResult->Cell(nRow, nColumn) : nullptr;
}

const char *CPlayListPane::GetColumnName(const QueryResult *pResult, int nColumn) const
{
    return pResult ? pResult->ColumnName(nColumn) : nullptr;
}

CPlayListPane::QueryResult *CPlayListPane::SelectTalks(const CString &strCategory,
                                                       const CString &strSortKey)
{
    CString strSql;
    if (!BuildTalkListSql(strCategory, strSortKey, strSql))
        return nullptr;
    return GetTable(strSql);
}
