// The playlist pane's talk listing with its filters, the famous talks, and its folder listings.

#include <algorithm>
#include <string_view>

#include "app/quillmerereader.h"
#include "library/folderfill.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"
#include "playback/talkfilenames.h"

namespace {

CString WithBackslash(CString strFolder)
{
    if (strFolder.Right(1) != "\\")
        strFolder += "\\";
    return strFolder;
}

} // namespace

bool CPlayListPane::FileFound(const CString &strPath)
{
    const DWORD dwAttributes = GetFileAttributes(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CPlayListPane::LoadPlaylist(CString strCategory, CString strSortKey)
{
    if (strSortKey.IsEmpty())
        strSortKey = "id";
    theApp.m_strPlaylistCategory = strCategory;
    theApp.m_strPlaylistSortKey = strSortKey;

    TalkDbConnection db(*this, kTalkDbOpenFailed);
    if (!db)
        return;
    const QueryResult *pResult = SelectTalks(strCategory, strSortKey);

    m_wndTalkTree.DeleteAllItems();
    m_nShownCount = 0;
    const CString strFilter = theApp.m_strMediaFilter;
    m_nItemImage = strFilter == "Script" ? 3 : 2;
    const bool bFamousOnly = theApp.m_strFamousOnly.GetLength() > 1;
    const CString strSearch = theApp.m_strPlaylistSearch;

    // The playlist folder is read once for all the rows' files. A media file the downloader
    // still writes counts as missing.
    const CString &strDir = theApp.m_strPlaylistDir;
    const CFolderSnapshot playlistFiles(strDir);
    const TalkFileTest inPlaylist = [&](const CString &strName) {
        return playlistFiles.HasFile(strName)
               && !playlistFiles.HasFile(DownloadMarkPathOf(strName));
    };
    const auto found = [&](const CString &strPath) {
        const std::string_view path(strPath.GetString(), strPath.GetLength());
        return path.starts_with(strDir.GetString())
                   ? playlistFiles.HasFile(path.substr(strDir.GetLength()))
                   : FileFound(strPath);
    };

    for (int nRow = 0; pResult && nRow < pResult->nRow; ++nRow) {
        const TalkRow row =
            ReadTalkRow(*pResult, nRow, strDir, theApp.m_strPlaylistLang, inPlaylist);
        // The row's media file lies in the playlist folder: its name was looked up there.
        const bool bMedia = row.bMediaFound;
        const bool bScript = found(row.strScriptPath);
        bool bShown = false;
        if (strFilter == "Vedio") {
            bShown = bMedia && !bScript;
        } else if (strFilter == "Script") {
            bShown = bScript && !bMedia;
        } else {
            // Every talk of the category that can be played with its subtitles, whatever the
            // later filters keep.
            bShown = bMedia && bScript;
            if (bShown)
                theApp.m_arrLocalPlaylist.Add(row.strMediaPath);
        }
        if (bShown && bFamousOnly)
            bShown = IsFamousTalk(row.strItemText) != 0;
        if (bShown && !strSearch.IsEmpty())
            bShown = row.strItemText.Find(strSearch) >= 0;
        if (!bShown)
            continue;
        ++m_nShownCount;
        m_wndTalkTree.InsertItem(row.strItemText, m_nItemImage, m_nItemImage, TVI_ROOT, TVI_LAST);
    }

    // An empty listing shows its count too, so the caption never claims talks the tree lacks.
    theApp.m_strPlaylistCountText.Format("共有%d项", m_nShownCount);
    if (GetSafeHwnd())
        SetWindowText(theApp.m_strPlaylistCountText);
    theApp.m_strPlaylistSearch.Empty();
}

void CPlayListPane::LoadFamousIds()
{
    if (m_arrFamousIds.GetSize() > 0)
        return;
    TalkDbConnection db(*this, kTalkDbFileOpenFailed);
    if (!db)
        return;
    const QueryResult *pResult = GetTable(kSqlFamousIds);
    for (int nRow = 0; pResult && nRow < pResult->nRow; ++nRow) {
        const char *pszId = GetCell(pResult, nRow, 0);
        CString strId = pszId ? pszId : "";
        strId.Trim();
        m_arrFamousIds.Add(strId);
    }
}

int CPlayListPane::IsFamousTalk(const CString &strItemText) const
{
    for (int i = 0; i < m_arrFamousIds.GetSize(); ++i) {
        CString strId = m_arrFamousIds[i];
        strId.Trim();
        if (strItemText.Find("[" + strId + "]") == 0)
            return 1;
    }
    return 0;
}

void CPlayListPane::ListFilesByExtension(CString strFolder, const char *pszExtension)
{
    m_arrFileList.RemoveAll();
    CFileFind finder;
    BOOL bWorking = finder.FindFile(WithBackslash(strFolder) + "*.*");
    while (bWorking) {
        bWorking = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        const CString strPath = finder.GetFilePath();
        if (FileExtensionOf(strPath) == pszExtension)
            m_arrFileList.Add(strPath);
    }
}

void CPlayListPane::ListScriptFiles(CString strFolder)
{
    ListFilesByExtension(strFolder, ".script");
}

void CPlayListPane::ListSrtFiles(CString strFolder)
{
    ListFilesByExtension(strFolder, ".srt");
}

void CPlayListPane::ScanFolderTree(int nDepth, CString strFolder)
{
    FolderIds visited;
    FolderId id;
    if (FolderIdOf(strFolder, id))
        visited.insert(id);
    ScanFolderLevel(nDepth, strFolder, visited);
}

void CPlayListPane::ScanFolderLevel(int nDepth, const CString &strFolder, FolderIds &visited)
{
    ++nDepth;
    // The item a new entry of this level goes below: the top level, or the last folder of the
    // level above (folders deeper than the tenth level hang below the tenth).
    const auto parentAt = [this](int nLevel) {
        const HTREEITEM hParent = m_hFolderItems[std::min(nLevel, int(MAX_FOLDER_LEVEL))];
        return nLevel < 1 || !hParent ? TVI_ROOT : hParent;
    };
    CFileFind finder;
    BOOL bWorking = finder.FindFile(WithBackslash(strFolder) + "*.*");
    while (bWorking) {
        bWorking = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString strPath = finder.GetFilePath();
        if (finder.IsDirectory()) {
            // A folder reached again (through a link) is skipped, so the scan always ends.
            FolderId id;
            if (!FolderIdOf(strPath, id) || !visited.insert(id).second)
                continue;
            const CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
            const HTREEITEM hItem =
                m_wndTalkTree.InsertItem(strName, 0, 0, parentAt(std::min(nDepth - 1, 9)));
            m_hFolderItems[std::min(nDepth, int(MAX_FOLDER_LEVEL))] = hItem;
            if (nDepth < kMaxFolderWalkDepth)
                ScanFolderLevel(nDepth, strPath, visited);
        } else {
            const int nKind = theApp.GetMediaKind(strPath);
            if (nKind != 1 && nKind != 2)
                continue;
            m_nItemImage = 1;
            m_hFileItem = m_wndTalkTree.InsertItem(finder.GetFileName(), m_nItemImage, m_nItemImage,
                                                   parentAt(nDepth - 1));
        }
    }
}
