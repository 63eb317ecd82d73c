// The subtitle offset written for good into the talk's subtitle database, and the frame's own
// database queries.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"

namespace {

constexpr int kStatusError = 1, kStatusInfo = 3, kStatusSeconds = 5;

// A stored time as the standard decimal conversion reads it, shifted, held within int.
CString ShiftedTime(const char *pszCell, int nOffsetMs)
{
    CString strCell(pszCell ? pszCell : "");
    strCell.Trim();
    const long long nTime = std::strtoll(strCell.GetString(), nullptr, 10);
    const long long nShifted = std::clamp<long long>(
        std::clamp<long long>(nTime, INT_MIN, INT_MAX) + nOffsetMs, INT_MIN, INT_MAX);
    CString strTime;
    strTime.Format("%lld", nShifted);
    return strTime;
}

} // namespace

SqlTable *CMainFrame::GetTable(const char *pszSql, const std::vector<CString> &params)
{
    if (!m_pTableResult)
        m_pTableResult = std::make_unique<SqlTable>();
    m_nDbResult = RunSqlTable(m_pDb, pszSql, params, *m_pTableResult, "main frame");
    return m_nDbResult == SQLITE_OK ? m_pTableResult.get() : nullptr;
}

const char *CMainFrame::GetCell(const SqlTable *pResult, int nRow, int nColumn) const
{
    return pResult ? pResult->Cell(nRow, nColumn) : nullptr;
}

void CMainFrame::OnSaveScriptChange()
{
    if (PathFileExists(theApp.m_strCurScriptPath))
        SaveSubtitleOffset(theApp.m_strCurScriptPath, theApp.m_nSubtitleOffset);
    else
        theApp.PostStatusMessageKind(kStatusError, "字幕文件不存在！", kStatusSeconds);
}

// Only a real subtitle database (not the blank one) with a shift to save.
void CMainFrame::OnUpdateSaveScriptChange(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_bHasScript != 0 && theApp.m_nSubtitleOffset != 0);
}

// Row i of the times is sentence linecnt i + 1, as the format numbers its rows. The updates are
// one transaction: a statement that fails leaves the file as it was and is reported, so the
// file is never left half shifted.
void CMainFrame::SaveSubtitleOffset(CString strDbPath, int nOffsetMs)
{
    const CString strPath = strDbPath.IsEmpty() ? CString() : theApp.FilePathToUtf8(strDbPath);
    m_nDbResult = SQLITE_CANTOPEN;
    if (!strPath.IsEmpty())
        m_nDbResult =
            sqlite3_open_v2(strPath, &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool bOpened = m_nDbResult == SQLITE_OK;
    CStringArray arrStart, arrEnd;
    if (bOpened) {
        if (const SqlTable *pResult = GetTable("select  starttime, endtime from tablename;")) {
            for (int i = 0; i < pResult->nRow; ++i) {
                arrStart.Add(ShiftedTime(GetCell(pResult, i, 0), nOffsetMs));
                arrEnd.Add(ShiftedTime(GetCell(pResult, i, 1), nOffsetMs));
            }
        }
    }
    // SQLite reads a file lazily: one that is not a database fails only at the query.
    if (!bOpened || m_nDbResult == SQLITE_NOTADB || m_nDbResult == SQLITE_CORRUPT) {
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        theApp.PostStatusMessageKind(kStatusError, "打开字幕文件失败！", kStatusSeconds);
        return;
    }

    bool bWritten = GetTable("begin ;") != nullptr;
    for (INT_PTR i = 0; bWritten && i < arrStart.GetSize(); ++i) {
        CString strLine;
        strLine.Format("%d", int(i + 1));
        bWritten = GetTable("update tablename set starttime = ?, endtime = ? where linecnt = ?;",
                            {arrStart[i], arrEnd[i], strLine})
                   != nullptr;
    }
    if (bWritten)
        bWritten = GetTable("commit ;") != nullptr;
    if (!bWritten && !sqlite3_get_autocommit(m_pDb))
        GetTable("rollback ;");
    m_pTableResult.reset();
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    if (bWritten)
        theApp.PostStatusMessageKind(kStatusInfo, "成功更新字幕文件。", kStatusSeconds);
    else
        theApp.PostStatusMessageKind(kStatusError, "更新字幕文件失败！", kStatusSeconds);
}
