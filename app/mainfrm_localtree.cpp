// The talk tree's local part made anew, and playing the tree's next media file; nothing in the
// program calls either.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/talkfilenames.h"

namespace {

// Image indexes in the tree's image list; a media item takes its media kind plus two, so it lands
// past these two folder images.
constexpr int kFolderImage = 0;
constexpr int kOpenFolderImage = 1;
constexpr int kKeyValueColumns = 6; // a key and five values per row

// True only when the name's extension equals one of the five listed ones, as given back by
// FileExtensionOf.
bool NamesPlayableMedia(const CString &strName)
{
    const CString strExt = FileExtensionOf(strName);
    for (const char *pszExt : {".mp3", ".mp4", ".rmvb", ".avi", ".mkv"})
        if (strExt == pszExt)
            return true;
    return false;
}

} // namespace

// Clears the tree, then adds at the root the current-list and history folders, the download
// folder, and each stored local folder; the download folder is then written to the folder table.
void CMainFrame::RebuildLocalTree()
{
    CLocalViewTree &tree = m_wndPlaylistPane.m_wndTalkTree;
    tree.DeleteAllItems();
    // The handle died with the deleted items, and a null one makes PlayNextTreeItem do nothing.
    m_hPlayingItem = nullptr;
    tree.InsertItem("当前播放列表", kFolderImage, kFolderImage, TVI_ROOT, TVI_LAST);
    const HTREEITEM hHistory =
        tree.InsertItem("播放历史", kFolderImage, kFolderImage, TVI_ROOT, TVI_LAST);

    // Rows come oldest first (a replaced row is inserted anew): the newest goes on top.
    theApp.KeyValueLoad(theApp.m_strPlayHistoryTable, "");
    // With 13 strings, 13 / 6 - 1 = 1, so rows 1 and 0 are read and the leftover string is
    // skipped.
    for (INT_PTR i = theApp.m_arrPlayHistory.GetSize() / kKeyValueColumns - 1; i >= 0; --i) {
        const CString strName = theApp.m_arrPlayHistory[i * kKeyValueColumns];
        const CString strPath = theApp.m_arrPlayHistory[i * kKeyValueColumns + 1];
        if (strPath.IsEmpty() || !PathFileExists(strPath))
            continue;
        const int nImage = theApp.GetMediaKind(strPath) + 2;
        tree.InsertItem(strName, nImage, nImage, hHistory, TVI_LAST);
    }

    CString strDownloadDir = theApp.m_strDownloadDir;
    strDownloadDir.TrimRight('\\');
    // "C:\dl\" is trimmed to "C:\dl", and "dl" becomes the node's name.
    const CString strDownloadName = strDownloadDir.Mid(strDownloadDir.ReverseFind('\\') + 1);
    auto addFolder = [&](const CString &strName, const CString &strFolder) {
        const HTREEITEM hItem =
            tree.InsertItem(strName, kFolderImage, kFolderImage, TVI_ROOT, TVI_LAST);
        if (!strFolder.IsEmpty() && PathFileExists(strFolder))
            m_wndPlaylistPane.FillFolderNode(0, strFolder, hItem);
        tree.Expand(hItem, TVE_EXPAND);
        tree.SetItemImage(hItem, kOpenFolderImage, kOpenFolderImage);
    };
    addFolder(strDownloadName, strDownloadDir);
    theApp.KeyValueLoad(theApp.m_strLocalFolderTable, "");
    const CStringArray &folders = theApp.m_arrLocalFolderRows;
    // The i + 1 bound guards the path read when the last row is cut short.
    for (INT_PTR i = 0; i + 1 < folders.GetSize(); i += kKeyValueColumns)
        if (folders[i] != strDownloadName)
            addFolder(folders[i], folders[i + 1]);
    theApp.KeyValuePut(theApp.m_strLocalFolderTable, strDownloadName, strDownloadDir, "", "", "",
                       "");
}

// A sibling that is not playable media, or a missing one, leaves playback and the tree as they
// are.
void CMainFrame::PlayNextTreeItem()
{
    CLocalViewTree &tree = m_wndPlaylistPane.m_wndTalkTree;
    if (!m_hPlayingItem)
        return;
    const HTREEITEM hNext = tree.GetNextSiblingItem(m_hPlayingItem);
    if (!hNext)
        return;
    const CString strOld = tree.GetItemText(m_hPlayingItem);
    const CString strNew = tree.GetItemText(hNext);
    if (!NamesPlayableMedia(strNew))
        return;
    // Only the file name changes: a folder that happens to hold the old name keeps it.
    theApp.m_strCurMediaPath = ReplaceInFileName(theApp.m_strCurMediaPath, strOld, strNew);
    theApp.m_strCurMediaName = strNew;
    m_wndPlayerPane.m_dlgPlayer.OpenMediaFile(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    OnPlay();
    if (CView *pView = GetActiveView())
        if (CDocument *pDoc = pView->GetDocument())
            pDoc->SetTitle(strNew);
    MarkPlayingItem(strNew);
    // Timer 200 is restarted with a one-second period for the new file.
    KillTimer(200);
    SetTimer(200, 1000, nullptr);
}
