// Occurrences beyond the current talk: the library's index files name the subtitle databases
// that hold a word or phrase, and a database gives the times of its lines.

#include <cstdlib>

#include "app/quillmerereader.h"
#include "library/talkcatalogue.h"
#include "playback/occurrencegroups.h"
#include "vocabulary/wordmanagementview.h"

namespace {

constexpr const char *kIndexFileEnding = "INDEX.script";
constexpr const char *kSelectWordIndex = " select * from wordindex where stroriginalword = ? ;";
constexpr const char *kSelectPhraseIndex = " select * from phaseindex where stroriginalphase = ? ;";
constexpr const char *kSelectStartTime = "select starttime from tablename where linecnt = ?;";
constexpr const char *kSelectEndTime = "select endtime from tablename where linecnt = ?;";

} // namespace

void CWordManagementView::FindWordInLibraryIndex(const CString &strWord)
{
    FindInLibraryIndex(kSelectWordIndex, strWord);
}

void CWordManagementView::FindPhraseInLibraryIndex(const CString &strPhrase)
{
    FindInLibraryIndex(kSelectPhraseIndex, strPhrase);
}

// Each group of an index file's cell names a database in the index file's folder; a name that
// is not a plain file name (a path, "..") would reach outside it and is skipped.
void CWordManagementView::FindInLibraryIndex(const char *pszSql, const CString &strEntry)
{
    // The current script comes first, then the databases named by the index files.
    m_arrWordScripts.RemoveAll();
    if (PathFileExists(theApp.m_strCurScriptPath))
        m_arrWordScripts.Add(theApp.m_strCurScriptPath);
    // Index files are collected once, and later searches reuse the list even if the playlist
    // folder changes.
    if (m_arrIndexFiles.GetSize() == 0)
        CollectIndexFiles(theApp.m_strPlaylistDir);
    for (int i = 0; i < m_arrIndexFiles.GetSize(); ++i) {
        const CString &strIndex = m_arrIndexFiles[i];
        // The folder keeps its trailing backslash; a path without one gives an empty folder.
        const CString strFolder = strIndex.Left(strIndex.ReverseFind('\\') + 1);
        // An index file that does not open is skipped.
        if (!m_db.Open(FilePathToUtf8(strIndex), SQLITE_OPEN_READWRITE))
            continue;
        const SqlTable *pRows = GetTable(pszSql, {strEntry});
        CStringArray arrNames;
        // Only the first row's column 1 is read, as for the current talk's lists.
        if (pRows && pRows->nRow > 0)
            AppendOccurrenceGroups(GetCell(pRows, 0, 1), arrNames);
        for (int k = 0; k < arrNames.GetSize(); ++k) {
            if (IsPlainMediaName(arrNames[k]))
                m_arrWordScripts.Add(strFolder + arrNames[k]);
            else
                AfxTrace(TraceLevel::Warning, "library index %s: skipped the name \"%s\"",
                         strIndex.GetString(), arrNames[k].GetString());
        }
        m_db.Close();
    }
}

void CWordManagementView::CollectIndexFiles(const CString &strFolder)
{
    const CString strEnding = kIndexFileEnding;
    AfxWalkFolder(strFolder, [&](const CString &strIn, const CFileFind &finder) {
        const CString strName = finder.GetFileName();
        // Case-sensitive test of the name's ending; each match is added as the walked folder plus
        // the file name.
        if (strName.Right(strEnding.GetLength()) == strEnding)
            m_arrIndexFiles.Add(strIn + strName);
    });
}

int CWordManagementView::GetLineStartTime(const CString &strScript, int nLine)
{
    return GetLineTime(kSelectStartTime, strScript, nLine);
}

int CWordManagementView::GetLineEndTime(const CString &strScript, int nLine)
{
    return GetLineTime(kSelectEndTime, strScript, nLine);
}

int CWordManagementView::GetLineTime(const char *pszSql, const CString &strScript, int nLine)
{
    // A database that does not open gives 0, as do a missing row, a null cell or text that atoi
    // cannot read, so these cannot be told apart from a time of 0.
    if (!m_db.Open(FilePathToUtf8(strScript), SQLITE_OPEN_READWRITE))
        return 0;
    const SqlTable *pRows = GetTable(pszSql, {nLine});
    const char *pszTime = pRows && pRows->nRow > 0 ? GetCell(pRows, 0, 0) : nullptr;
    const int nTime = pszTime ? std::atoi(pszTime) : 0;
    // The database is closed before returning, so m_db is free for the next lookup.
    m_db.Close();
    return nTime;
}
