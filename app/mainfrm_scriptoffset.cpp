// The subtitle offset written for good into the talk's subtitle database, and the frame's own
// database queries.

#include <algorithm>
#include <climits>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"

namespace {

constexpr int kStatusError = 1, kStatusInfo = 3, kStatusSeconds = 5;

// Every sentence's times shifted in one statement, so the save is all or nothing and takes time
// linear in the rows. A stored time reads as the standard decimal conversion reads it (blanks
// trimmed, the leading integer, 0 for none), held within int, shifted and held within int again.
constexpr const char *kShiftTimesSql =
    "update tablename set "
    "starttime = max(-2147483648, min(2147483647, ?1 + max(-2147483648, min(2147483647, "
    "coalesce(cast(trim(starttime, char(32, 9, 10, 11, 12, 13)) as integer), 0))))), "
    "endtime = max(-2147483648, min(2147483647, ?1 + max(-2147483648, min(2147483647, "
    "coalesce(cast(trim(endtime, char(32, 9, 10, 11, 12, 13)) as integer), 0)))));";

int ShiftedTime(int nTimeMs, int nOffsetMs)
{
    return int(std::clamp<long long>((long long)nTimeMs + nOffsetMs, INT_MIN, INT_MAX));
}

} // namespace

SqlTable *CMainFrame::GetTable(const char *pszSql, const std::vector<SqlValue> &params)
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

// After a save the shift lives in the loaded times, and the offset is back at 0: a second save
// cannot shift the stored times twice.
void CMainFrame::OnSaveScriptChange()
{
    if (!PathFileExists(theApp.m_strCurScriptPath)) {
        theApp.PostStatusMessageKind(kStatusError, "字幕文件不存在！", kStatusSeconds);
        return;
    }
    const int nOffsetMs = theApp.m_nSubtitleOffset;
    if (!SaveSubtitleOffset(theApp.m_strCurScriptPath, nOffsetMs))
        return;
    for (int i = 0; i < std::min(theApp.m_nLineCount, int(MAX_SENTENCE_COUNT)); ++i) {
        SentenceRecord &record = theApp.m_SentenceTable[i];
        record.starttime = ShiftedTime(record.starttime, nOffsetMs);
        record.endtime = ShiftedTime(record.endtime, nOffsetMs);
    }
    SetSubtitleOffset(0);
}

// Only a real subtitle database (not the blank one) with a shift to save.
void CMainFrame::OnUpdateSaveScriptChange(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_bHasScript != 0 && theApp.m_nSubtitleOffset != 0);
}

// A database another program holds locked, or one without the sentence table, fails like any
// other write: the file keeps its times and the failure is reported.
bool CMainFrame::SaveSubtitleOffset(CString strDbPath, int nOffsetMs)
{
    const CString strPath = strDbPath.IsEmpty() ? CString() : theApp.FilePathToUtf8(strDbPath);
    m_nDbResult = SQLITE_CANTOPEN;
    if (!strPath.IsEmpty())
        m_nDbResult =
            sqlite3_open_v2(strPath, &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool bWritten = m_nDbResult == SQLITE_OK && GetTable(kShiftTimesSql, {nOffsetMs});
    m_pTableResult.reset();
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    // SQLite reads a file lazily: one that is not a database fails only at the statement.
    if (m_nDbResult == SQLITE_CANTOPEN || m_nDbResult == SQLITE_NOTADB
        || m_nDbResult == SQLITE_CORRUPT)
        theApp.PostStatusMessageKind(kStatusError, "打开字幕文件失败！", kStatusSeconds);
    else if (!bWritten)
        theApp.PostStatusMessageKind(kStatusError, "更新字幕文件失败！", kStatusSeconds);
    else
        theApp.PostStatusMessageKind(kStatusInfo, "成功更新字幕文件。", kStatusSeconds);
    return bWritten;
}
