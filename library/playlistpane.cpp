/*
 * Sets up the playlist pane's window and the talk tree's text search. OnCreate builds the tree and
 * gives it its pictures and font; AdjustLayout makes it fill the client area on every resize. The
 * context menu is offered only while an item is selected, and its commands reach the pane through
 * the message map. A left-button press starts the one-shot press timer that OnTimer hands to the
 * talk-information popup. A double-click under the media filter "Both" asks for local playback
 * through flags on theApp.
 */
#include "library/playlistpane.h"

#include "app/quillmerereader.h"
#include "library/talkcatalogue.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CLocalViewTree, CMultiSelTree)
IMPLEMENT_DYNAMIC(CPlayListPane, CDockablePane)

HTREEITEM CLocalViewTree::FindItemByText(HTREEITEM hStart, const CString &strText) const
{
    // Each sibling is tested and then its whole subtree before the next sibling, so the first
    // match in display order wins; a null hStart returns nullptr at once.
    for (HTREEITEM hItem = hStart; hItem; hItem = GetNextSiblingItem(hItem)) {
        if (GetItemText(hItem).Find(strText) >= 0)
            return hItem;
        if (HTREEITEM hFound = FindItemByText(GetChildItem(hItem), strText))
            return hFound;
    }
    return nullptr;
}

// The popup from OnContextMenu names this pane as its owner, so its commands arrive here.
BEGIN_MESSAGE_MAP(CPlayListPane, CDockablePane)
    ON_COMMAND(ID_PLAYLIST_EXPORT_TEXT, &CPlayListPane::OnExportText)
    ON_COMMAND(ID_PLAYLIST_EXPORT_LRC, &CPlayListPane::OnExportLrc)
    ON_COMMAND(ID_PLAYLIST_BATCH_DOWNLOAD, &CPlayListPane::OnBatchDownload)
    ON_COMMAND(ID_PLAYLIST_BATCH_DOWNLOAD_HIGH, &CPlayListPane::OnBatchDownloadHigh)
    ON_COMMAND(ID_PLAYLIST_BATCH_DOWNLOAD_LOW, &CPlayListPane::OnBatchDownloadLow)
    ON_COMMAND(ID_PLAYLIST_WATCH_DOWNLOAD, &CPlayListPane::OnWatchDownload)
    ON_COMMAND(ID_PLAYLIST_WATCH_DOWNLOAD_HIGH, &CPlayListPane::OnWatchDownloadHigh)
    ON_COMMAND(ID_PLAYLIST_WATCH_DOWNLOAD_LOW, &CPlayListPane::OnWatchDownloadLow)
    ON_COMMAND(ID_PLAYLIST_COPY_URL, &CPlayListPane::OnCopyDownloadUrls)
    ON_COMMAND(ID_PLAYLIST_COPY_URL_HIGH, &CPlayListPane::OnCopyDownloadUrlsHigh)
    ON_COMMAND(ID_PLAYLIST_COPY_URL_LOW, &CPlayListPane::OnCopyDownloadUrlsLow)
    ON_COMMAND(ID_PLAYLIST_ADD_FOLDER, &CPlayListPane::OnAddFolder)
    ON_COMMAND(ID_PLAYLIST_DELETE_FOLDER, &CPlayListPane::OnDeleteFolder)
    ON_COMMAND(ID_PLAYLIST_OPEN_FOLDER, &CPlayListPane::OnOpenFolder)
    ON_COMMAND(ID_PLAYLIST_REFRESH_FOLDERS, &CPlayListPane::OnRefreshFolders)
    ON_COMMAND(ID_PLAYLIST_EXPORT_LOCAL_TEXT, &CPlayListPane::OnExportLocalText)
    ON_COMMAND(ID_PLAYLIST_EXPORT_LOCAL_LRC, &CPlayListPane::OnExportLocalLrc)
    ON_COMMAND(ID_PLAYLIST_NET_SUBTITLES, &CPlayListPane::OnGetNetSubtitles)
    ON_COMMAND(ID_PLAYLIST_DELETE_HISTORY, &CPlayListPane::OnDeleteHistoryItems)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_PLAYLIST_SEARCH, &CPlayListPane::OnSearch)
END_MESSAGE_MAP()

int CPlayListPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASLINES | TVS_LINESATROOT;
    // The tree starts with no size until AdjustLayout below sizes it; a failed create makes the
    // pane's creation fail with -1.
    if (!m_wndTalkTree.Create(dwStyle, CRect(0, 0, 0, 0), this, IDC_TALK_TREE)) {
        AfxTrace(TraceLevel::Warning, "未能创建playlist视图\n");
        return -1;
    }
    SetTreeImages();
    SetTreeFont();
    AdjustLayout();
    return 0;
}

void CPlayListPane::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CPlayListPane::AdjustLayout()
{
    // OnSize can arrive before the pane or the tree has a window; such a call moves nothing.
    if (!GetSafeHwnd() || !m_wndTalkTree.GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(rcClient);
    m_wndTalkTree.SetWindowPos(nullptr, rcClient.left, rcClient.top, rcClient.Width(),
                               rcClient.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

void CPlayListPane::SetTreeColors()
{
    m_wndTalkTree.SetTextColor(theApp.m_crText);
    m_wndTalkTree.SetLineColor(theApp.m_crText);
    m_wndTalkTree.SetBkColor(theApp.m_crBack);
}

void CPlayListPane::SetTreeImages()
{
    // Deleting first lets a later call rebuild the list. Its initial size of 4 grows by 4 to hold
    // the five icons, whose order gives the image indices 0 to 4.
    m_imgTree.DeleteImageList();
    m_imgTree.Create(16, 16, ILC_COLOR8 | ILC_MASK, 4, 4);
    for (UINT nIcon : {IDI_STATUS_FOLDER, IDI_TREE_SPEAKER, IDI_STATUS_PLAYER, IDI_STATUS_SENTENCE,
                       IDI_TREE_DISC})
        m_imgTree.Add(AfxLoadIcon(nIcon));
    m_wndTalkTree.SetImageList(&m_imgTree, TVSIL_NORMAL);
}

void CPlayListPane::SetTreeFont()
{
    // One font for the whole run: the tree keeps using it after this returns.
    static CFont s_fontTree;
    LOGFONT lf{};
    GetGlobalData()->fontRegular.GetLogFont(&lf);
    // The height follows the display scale: at m_dScaleX 1.5 it is 30.
    lf.lfHeight = static_cast<LONG>(20.0 * theApp.m_dScaleX);
    // Releasing the previous font lets a later call replace it in the same static object.
    s_fontTree.DeleteObject();
    s_fontTree.CreateFontIndirect(&lf);
    m_wndTalkTree.SetFont(&s_fontTree, TRUE);
}

void CPlayListPane::OnContextMenu(CWnd * /*pWnd*/, CPoint point)
{
    // Without a selected item there is no menu.
    if (!m_wndTalkTree.GetSelectedItem())
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_PLAYLIST_POPUP))
        return;
    if (CMenu *pPopup = menu.GetSubMenu(0))
        pPopup->TrackPopupMenu(0, point.x, point.y, this);
}

// A press starts the popup's timer; a double-click on a talk asks the frame to play its media
// file. Every message goes on to the tree.
BOOL CPlayListPane::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->message == WM_LBUTTONDOWN) {
        m_bDblClick = FALSE;
        // Reusing the ID restarts the 500 ms wait, so each new press postpones the popup.
        SetTimer(TIMER_PRESS, 500, nullptr);
    } else if (pMsg->message == WM_LBUTTONDBLCLK) {
        m_bDblClick = TRUE;
        // Under any other media filter, a double-click only sets m_bDblClick.
        const HTREEITEM hItem =
            theApp.m_strMediaFilter == "Both" ? m_wndTalkTree.GetSelectedItem() : nullptr;
        if (hItem) {
            const CString strName = MediaNameOfItem(m_wndTalkTree.GetItemText(hItem));
            const CString strPath = theApp.m_strPlaylistDir + strName;
            // A file still being downloaded is not played from here.
            if (!strName.IsEmpty() && IsDownloadedMedia(strPath)) {
                // These three fields on theApp are the request: local playback of strPath instead
                // of network media.
                theApp.m_strCurMediaPath = strPath;
                theApp.m_strPlayLocalCmd = "true";
                theApp.m_strNetMedia.Empty();
            } else {
                // This appears when the item gives no media name or its file is not a finished
                // download.
                theApp.PostStatusMessageKind(1, "没有视频文件！", 3);
            }
        }
    }
    // Nothing is consumed here, so the tree still gets every click.
    return CDockablePane::PreTranslateMessage(pMsg);
}

void CPlayListPane::OnTimer(UINT_PTR nIDEvent)
{
    // The press timer runs once; the talk-information popup decides on it.
    if (nIDEvent == TIMER_PRESS) {
        // Killing the timer before the handler runs makes the press timer fire only once.
        KillTimer(TIMER_PRESS);
        OnTalkInfoPressTimer();
    }
    // This timer is not killed here, so it keeps firing until it is stopped.
    if (nIDEvent == TIMER_HIDE_TALK_INFO)
        OnTalkInfoHideTimer();
    if (nIDEvent == TIMER_FOCUS_TREE) {
        KillTimer(TIMER_FOCUS_TREE);
        m_wndTalkTree.SetFocus();
    }
}

// The search box is the frame's.
void CPlayListPane::OnSearch()
{}
