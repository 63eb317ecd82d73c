// The talk tree's local media folders: folder items filled from the disk, the play list of a
// folder, and what a click on a folder item and a double-click on a file item do.

#include "app/quillmerereader.h"
#include "library/folderfill.h"
#include "library/playlistpane.h"
#include "playback/talkfilenames.h"
#include "resources/messageids.h"

namespace {

// The first play-list entry that names the file: its file name equal to the text, or else (as
// entries of other folders may be listed) the first entry holding the text; -1 when none does.
int PlaylistIndexOf(const CString &strName)
{
    const CStringArray &list = theApp.m_arrLocalPlaylist;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (FileNameOf(list[i]) == strName)
            return int(i);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].Find(strName) >= 0)
            return int(i);
    return -1;
}

} // namespace

void CLocalViewTree::DeleteChildren(HTREEITEM hItem)
{
    if (!hItem)
        return;
    while (const HTREEITEM hChild = GetChildItem(hItem))
        DeleteItem(hChild);
}

int CLocalViewTree::IsFolder(CString strPath)
{
    const DWORD dwAttributes = GetFileAttributes(strPath);
    return !strPath.IsEmpty() && dwAttributes != INVALID_FILE_ATTRIBUTES
                   && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
               ? 1
               : 0;
}

void CLocalViewTree::FillFromFolder(HTREEITEM hParent, CString strFolder)
{
    CFileFind finder;
    BOOL bWorking = finder.FindFile(FolderPattern(strFolder));
    while (bWorking) {
        bWorking = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        const CString strPath = finder.GetFilePath();
        const int nKind = theApp.GetMediaKind(strPath);
        if (nKind != 1 && nKind != 2)
            continue;
        theApp.m_arrLocalPlaylist.Add(strPath);
        if (hParent)
            InsertItem(FileNameOf(strPath), nKind + 2, nKind + 2, hParent, TVI_LAST);
    }
}

void CLocalViewTree::FillFolderLevel(int /*nDepth*/, CString strFolder, HTREEITEM hParent)
{
    CFileFind finder;
    BOOL bWorking = finder.FindFile(FolderPattern(strFolder));
    while (bWorking) {
        bWorking = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            InsertItem(finder.GetFileName(), 0, 0, hParent, TVI_LAST);
            continue;
        }
        const int nKind = theApp.GetMediaKind(finder.GetFilePath());
        if (nKind == 1 || nKind == 2)
            InsertItem(finder.GetFileName(), nKind + 2, nKind + 2, hParent, TVI_LAST);
    }
}

void CLocalViewTree::BuildFolderTree(int nDepth, CString strFolder, HTREEITEM hParent)
{
    FillFolderTree(*this, nDepth, strFolder, hParent, false,
                   FolderFillLevels{m_hFolderItems, m_hFileItem, m_hDeepFileItem});
}

HTREEITEM CLocalViewTree::TopLevelItemOf(HTREEITEM hItem) const
{
    while (const HTREEITEM hParent = GetParentItem(hItem))
        hItem = hParent;
    return hItem;
}

CString CLocalViewTree::PathBelowTopLevel(HTREEITEM hItem) const
{
    CString strPath;
    for (; hItem && GetParentItem(hItem); hItem = GetParentItem(hItem))
        strPath = "\\" + ItemName(hItem) + strPath;
    return strPath;
}

void CLocalViewTree::SetItemName(HTREEITEM hItem, const CString &strName)
{
    if (strName != GetItemText(hItem))
        m_mapItemNames[hItem] = strName;
}

CString CLocalViewTree::ItemName(HTREEITEM hItem) const
{
    const auto found = m_mapItemNames.find(hItem);
    return found != m_mapItemNames.end() ? found->second : GetItemText(hItem);
}

// A folder item is filled again from its folder, so the click shows what the disk holds now. A
// folder that is gone, or a top-level item that names no stored folder, keeps its children.
void CLocalViewTree::OnFolderClick(HTREEITEM hItem)
{
    int nImage = -1, nSelected = -1;
    if (!GetItemImage(hItem, nImage, nSelected) || nImage != 0)
        return;
    const CString strRoot = theApp.GetLocalFolderPath(GetItemText(TopLevelItemOf(hItem)));
    if (strRoot.IsEmpty())
        return;
    const CString strFolder = strRoot + PathBelowTopLevel(hItem);
    if (IsFolder(strFolder)) {
        DeleteChildren(hItem);
        FillFolderLevel(0, strFolder, hItem);
    }
}

// A file item asks the main window to play it: an entry of the current play list, a file of the
// play history, or a file of a local folder, whose folder then becomes the current play list.
void CLocalViewTree::OnFileDoubleClick(HTREEITEM hItem)
{
    const CString strName = GetItemText(hItem);
    CString strTop = GetItemText(TopLevelItemOf(hItem));
    strTop.Trim();
    CString strChosen;
    if (strTop == kCurrentPlaylistNode) {
        const int nIndex = PlaylistIndexOf(strName);
        if (nIndex >= 0) {
            theApp.m_nLocalPlaylistIndex = nIndex;
            strChosen = theApp.m_arrLocalPlaylist[nIndex];
        }
    } else if (strTop == kPlayHistoryNode) {
        // A name the history cannot hold (refused key) reads as no row.
        const bool bLoaded = theApp.KeyValueLoad(theApp.m_strPlayHistoryTable, strName) != 0;
        if (bLoaded && theApp.m_arrPlayHistory.GetSize() > 5)
            strChosen = theApp.m_arrPlayHistory[1];
        theApp.m_arrLocalPlaylist.RemoveAll();
        theApp.m_arrLocalPlaylist.Add(strChosen);
        theApp.m_nLocalPlaylistIndex = -1;
    } else {
        CString strRoot = theApp.GetLocalFolderPath(strTop);
        strRoot.Trim();
        if (strRoot.IsEmpty())
            return;
        const CString strFile = strRoot + PathBelowTopLevel(hItem);
        const CString strFolder = strFile.Left(strFile.ReverseFind('\\'));
        theApp.m_arrLocalPlaylist.RemoveAll();
        // The play list's own item shows the folder's files; a tree without it keeps its items.
        const HTREEITEM hList = GetRootItem();
        CString strListText = hList ? GetItemText(hList) : CString();
        strListText.Trim();
        if (strListText == kCurrentPlaylistNode) {
            DeleteChildren(hList);
            FillFromFolder(hList, strFolder);
            Expand(hList, TVE_EXPAND);
            SetItemImage(hList, 1, 1);
        } else {
            FillFromFolder(nullptr, strFolder);
        }
        const int nIndex = PlaylistIndexOf(strName);
        theApp.m_nLocalPlaylistIndex = nIndex;
        if (nIndex >= 0)
            strChosen = theApp.m_arrLocalPlaylist[nIndex];
    }
    // Nothing found: the file that played before is not started again.
    if (strChosen.IsEmpty())
        return;
    theApp.m_strCurMediaPath = strChosen;
    if (CWnd *pMain = AfxGetMainWnd())
        AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, "DorvSoftPlayerPlayLocalFile:");
}
