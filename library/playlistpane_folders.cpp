// The playlist pane's local media folders: folders of the disk registered in the user database
// and shown as top-level items with their media below, the play list and play history items,
// and the commands on them (add, delete, show in the file manager, reload, exports of local
// transcripts and lyric files, network subtitles, deleting play history entries).

#include "app/quillmerereader.h"
#include "library/folderfill.h"
#include "library/playlistpane.h"
#include "playback/talkfilenames.h"
#include "resources/messageids.h"

namespace {

constexpr const char *kNoTargetFile = "目标文件不存在！";

bool IsVirtualNode(const CString &strText)
{
    return strText == kCurrentPlaylistNode || strText == kPlayHistoryNode;
}

// The last component of the talk media folder, trimmed: its item cannot be deleted.
CString TalkMediaFolderName()
{
    // The talk media folder path with any trailing backslashes removed, so that "D:\Talks\" yields
    // "Talks" rather than an empty name; with no backslash at all, ReverseFind gives -1 and the
    // whole text is kept.
    CString strFolder = theApp.m_strDownloadDir;
    strFolder.TrimRight("\\");
    CString strName = strFolder.Mid(strFolder.ReverseFind('\\') + 1);
    strName.Trim();
    return strName;
}

} // namespace

void CPlayListPane::FillFolderNode(int nDepth, CString strFolder, HTREEITEM hParent)
{
    FillFolderTree(m_wndTalkTree, nDepth, strFolder, hParent, true,
                   FolderFillLevels{m_hFolderItems, m_hFileItem, m_hDeepFileItem});
}

// Joins item names from the item up through its parents with backslashes, stopping at the first
// parent whose name is empty; for example "a.mp4" below "Sub" below "Music" gives
// "Music\Sub\a.mp4".
CString CPlayListPane::GetItemTreePath(HTREEITEM hItem)
{
    if (!hItem)
        return CString();
    CString strPath = m_wndTalkTree.ItemName(hItem);
    for (HTREEITEM h = m_wndTalkTree.GetParentItem(hItem); h; h = m_wndTalkTree.GetParentItem(h)) {
        const CString strName = m_wndTalkTree.ItemName(h);
        if (strName.IsEmpty())
            break;
        strPath = strName + "\\" + strPath;
    }
    return strPath;
}

HTREEITEM CPlayListPane::GetTopLevelItem(HTREEITEM hItem)
{
    return hItem ? m_wndTalkTree.TopLevelItemOf(hItem) : nullptr;
}

// The first component is taken as the name of a stored folder and replaced by its disk path, and
// the rest is kept with its leading backslash; for example "Music\Sub\a.mp4" with Music stored as
// "D:\M" gives "D:\M\Sub\a.mp4".
CString CPlayListPane::GetItemFullPath(HTREEITEM hItem)
{
    const CString strTreePath = GetItemTreePath(hItem);
    const int nSlash = strTreePath.Find('\\');
    const CString strTop = nSlash < 0 ? strTreePath : strTreePath.Left(nSlash);
    // Talk items and the virtual items name no stored folder: they have no path on the disk.
    const CString strFolder = strTop.IsEmpty() ? CString() : theApp.GetLocalFolderPath(strTop);
    if (strFolder.IsEmpty())
        return CString();
    return nSlash < 0 ? strFolder : strFolder + strTreePath.Mid(nSlash);
}

CString CPlayListPane::GetItemScriptPath(HTREEITEM hItem)
{
    const CString strPath = GetItemFullPath(hItem);
    // An item without a disk path keeps the empty result; any other item gets the same path with
    // the ".script" extension.
    return strPath.IsEmpty() ? strPath : ReplaceFileExtension(strPath, ".script");
}

// Adds the existing scripts of this level's leaf items first, then recurses into every child, so a
// folder's own files come before its subfolders' files. Recursing into a leaf adds nothing because
// it has no children, and no duplicate check is made here.
void CPlayListPane::CollectFolderScripts(HTREEITEM hItem)
{
    CLocalViewTree &tree = m_wndTalkTree;
    for (HTREEITEM h = tree.GetChildItem(hItem); h; h = tree.GetNextSiblingItem(h)) {
        if (tree.GetChildItem(h))
            continue;
        const CString strScript = GetItemScriptPath(h);
        if (!strScript.IsEmpty() && FileFound(strScript))
            m_arrExportScripts.Add(strScript);
    }
    for (HTREEITEM h = tree.GetChildItem(hItem); h; h = tree.GetNextSiblingItem(h))
        CollectFolderScripts(h);
}

// Linear search with exact, case-sensitive comparison against every collected script.
BOOL CPlayListPane::IsScriptCollected(const CString &strPath)
{
    for (INT_PTR i = 0; i < m_arrExportScripts.GetSize(); ++i)
        if (m_arrExportScripts[i] == strPath)
            return TRUE;
    return FALSE;
}

void CPlayListPane::OnAddFolder()
{
    CString strFolder = theApp.BrowseForFolder(GetSafeHwnd(), "请选择播放文件所在的文件夹");
    strFolder.Trim();
    if (strFolder.IsEmpty())
        return;
    // The folder's last component becomes both the item text and the key in the local folder
    // table; a drive root such as "D:\" yields an empty name and is refused.
    CString strName = strFolder.Mid(strFolder.ReverseFind('\\') + 1);
    strName.Trim();
    if (strName.IsEmpty()) {
        theApp.PostStatusMessageKind(1, "由于文件数过大，不能将磁盘作为播放目录！", 5);
        return;
    }
    if (theApp.KeyValueExists(theApp.m_strUserDataDbPath, theApp.m_strLocalFolderTable, strName)) {
        theApp.PostStatusMessageKind(1, "有同名文件夹存在，不能重复添加文件夹！", 5);
        return;
    }
    if (!theApp.KeyValuePut(theApp.m_strLocalFolderTable, strName, strFolder, "", "", "", "")) {
        theApp.PostStatusMessageKind(1, "添加播放目录失败！", 5);
        return;
    }
    // The folder is filled from the path read back from the table, so the tree shows what was
    // stored rather than what was browsed.
    const HTREEITEM hItem = m_wndTalkTree.InsertItem(strName, 0, 0, TVI_ROOT, TVI_LAST);
    const CString strStored = theApp.GetLocalFolderPath(m_wndTalkTree.GetItemText(hItem));
    if (!strStored.IsEmpty() && FolderExists(strStored))
        FillFolderNode(0, strStored, hItem);
    m_wndTalkTree.Expand(hItem, TVE_EXPAND);
    m_wndTalkTree.SetItemImage(hItem, 1, 1);
}

void CPlayListPane::OnDeleteFolder()
{
    const HTREEITEM hItem = m_wndTalkTree.GetSelectedItem();
    if (!hItem) {
        theApp.PostStatusMessageKind(1, "请选择要删除的目录！", 5);
        return;
    }
    // Only top-level items are stored folders; their children cannot be removed on their own.
    if (m_wndTalkTree.GetParentItem(hItem)) {
        theApp.PostStatusMessageKind(1, "由于不是根目录，不能删除！", 5);
        return;
    }
    const CString strText = m_wndTalkTree.GetItemText(hItem);
    if (IsVirtualNode(strText) || strText == TalkMediaFolderName()) {
        theApp.PostStatusMessageKind(1, "系统文件夹不能被删除。", 6);
        return;
    }
    if (AfxMessageBox("您确定要删除目录吗？", MB_OKCANCEL) != IDOK)
        return;
    // The tree item is removed only after its row is deleted; if the delete fails, the item stays
    // and no message is shown.
    if (theApp.KeyValueDelete(theApp.m_strLocalFolderTable, strText)) {
        m_wndTalkTree.DeleteItem(hItem);
        theApp.PostStatusMessageKind(3, "成功删除目录", 3);
    }
}

void CPlayListPane::OnOpenFolder()
{
    const HTREEITEM hItem = m_wndTalkTree.GetSelectedItem();
    if (!hItem) {
        theApp.PostStatusMessageKind(1, "请选择播放列表节点", 5);
        return;
    }
    const CString strText = m_wndTalkTree.GetItemText(hItem);
    const HTREEITEM hTop = GetTopLevelItem(hItem);
    CString strTop = m_wndTalkTree.GetItemText(hTop);
    strTop.Trim();
    // Only the two virtual top-level items are refused; their children go on to have their targets
    // looked up.
    if (hTop == hItem && IsVirtualNode(strText)) {
        CString strMessage;
        strMessage.Format("[%s]是虚拟目录，不能被访问！", strText.GetString());
        theApp.PostStatusMessageKind(1, strMessage, 5);
        return;
    }
    CString strTarget;
    if (strTop == kCurrentPlaylistNode) {
        const CStringArray &list = theApp.m_arrLocalPlaylist;
        if (list.GetSize() == 0) {
            theApp.PostStatusMessageKind(1, "当前播放列表中没有文件！", 5);
            return;
        }
        // Takes the first play list entry that contains the item text after its first character;
        // Find returns 0 for a match at the start, so such a match is skipped.
        for (INT_PTR i = 0; i < list.GetSize() && strTarget.IsEmpty(); ++i)
            if (list[i].Find(strText) > 0)
                strTarget = list[i];
    } else if (strTop == kPlayHistoryNode) {
        // The play history row is loaded into m_arrPlayHistory, and its second field is the
        // target; a row with fewer fields leaves the target empty.
        if (theApp.KeyValueLoad(theApp.m_strPlayHistoryTable, strText)
            && theApp.m_arrPlayHistory.GetSize() > 1)
            strTarget = theApp.m_arrPlayHistory[1];
    } else {
        // The stored folder plus the item's path below its top-level item; it is cleared when
        // nothing exists at that path.
        strTarget = theApp.GetLocalFolderPath(strTop);
        if (!strTarget.IsEmpty())
            strTarget += m_wndTalkTree.PathBelowTopLevel(hItem);
        if (!strTarget.IsEmpty() && GetFileAttributes(strTarget) == INVALID_FILE_ATTRIBUTES)
            strTarget.Empty();
    }
    // Also a play-history item without its row: there is nothing to show.
    if (strTarget.IsEmpty()) {
        theApp.PostStatusMessageKind(1, kNoTargetFile, 5);
        return;
    }
    // The "/select," argument makes Explorer open the containing folder with the target
    // highlighted.
    ShellExecute(GetSafeHwnd(), "open", "Explorer.exe", "/select," + strTarget, nullptr,
                 SW_SHOWNORMAL);
}

void CPlayListPane::OnRefreshFolders()
{
    // The reload is posted to the main window rather than run here; without a main window nothing
    // happens.
    if (CWnd *pMain = AfxGetMainWnd())
        AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, "LocalMediaPlaylistRefresh:");
}

void CPlayListPane::OnExportLocalText()
{
    ExportLocalScripts(false);
}

void CPlayListPane::OnExportLocalLrc()
{
    ExportLocalScripts(true);
}

// Collects the scripts first, then exports each one. A selected folder contributes every leaf
// script below it, while a selected leaf contributes only its own script.
void CPlayListPane::ExportLocalScripts(bool bLrc)
{
    // Cleared so that scripts from an earlier run are not exported again.
    m_arrExportScripts.RemoveAll();
    CLocalViewTree &tree = m_wndTalkTree;
    for (HTREEITEM h = tree.FirstSelectedVisible(); h; h = tree.NextSelectedVisible(h)) {
        if (tree.GetChildItem(h)) {
            CollectFolderScripts(h);
            continue;
        }
        const CString strScript = GetItemScriptPath(h);
        if (!strScript.IsEmpty() && FileFound(strScript))
            m_arrExportScripts.Add(strScript);
    }
    const CString &strFolder = theApp.m_strTxtLrcDir2;
    for (INT_PTR i = 0; i < m_arrExportScripts.GetSize(); ++i) {
        const CString strScript = m_arrExportScripts[i];
        // Checked again because a script can disappear between collection and export.
        if (!FileFound(strScript)) {
            theApp.PostStatusMessage("字幕文件不存在！", "error", 5000);
            continue;
        }
        const CString strOut =
            strFolder + "\\" + ReplaceFileExtension(FileNameOf(strScript), bLrc ? ".lrc" : ".txt");
        // A path that cannot be prepared is skipped without stopping the remaining exports.
        if (bLrc ? !PrepareLrcExportPath(strOut) : !PrepareTextExportPath(strOut))
            continue;
        if (bLrc)
            ExportLrcFile(strScript, strOut);
        else
            ExportTextFile(strScript, strOut);
    }
    // The folder is opened whenever any script was collected, even if every single export failed.
    if (m_arrExportScripts.GetSize() > 0)
        ShellExecute(GetSafeHwnd(), "open", strFolder, nullptr, nullptr, SW_SHOWNORMAL);
    else if (bLrc)
        theApp.PostStatusMessageKind(1, "没有发现任何Script字幕文件，不能导出Lrc文件！", 5);
    else
        theApp.PostStatusMessageKind(1, "没有发现任何Script字幕文件，不能导出对白文本！", 5);
}

// Gathers selected leaf items of media kind 1 that have no script, then sets the command text;
// nothing is fetched in this method.
void CPlayListPane::OnGetNetSubtitles()
{
    theApp.m_arrNetSubtitleMedia.RemoveAll();
    CLocalViewTree &tree = m_wndTalkTree;
    for (HTREEITEM h = tree.FirstSelectedVisible(); h; h = tree.NextSelectedVisible(h)) {
        if (tree.GetChildItem(h))
            continue;
        const CString strPath = GetItemFullPath(h);
        if (!strPath.IsEmpty() && theApp.GetMediaKind(strPath) == 1
            && !FileFound(GetItemScriptPath(h)))
            theApp.m_arrNetSubtitleMedia.Add(strPath);
    }
    theApp.m_strNetSubtitleCmd = "DorvEnglishGetNetSubtitles:";
}

void CPlayListPane::OnDeleteHistoryItems()
{
    int nDeleted = 0;
    CLocalViewTree &tree = m_wndTalkTree;
    for (HTREEITEM h = tree.FirstSelectedVisible(); h; h = tree.NextSelectedVisible(h)) {
        CString strName = tree.GetItemText(h);
        strName.Trim();
        // Each selected item's trimmed text is used as a play history key; only deletes that
        // succeed are counted, and the tree is reloaded afterwards.
        if (theApp.KeyValueDelete(theApp.m_strPlayHistoryTable, strName))
            ++nDeleted;
    }
    CString strMessage;
    strMessage.Format("成功删除了%d个选中项目!", nDeleted);
    theApp.PostStatusMessageKind(3, strMessage, 5);
    OnRefreshFolders();
}
