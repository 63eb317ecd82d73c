#include "library/playlistpane.h"

#include "app/quillmerereader.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CLocalViewTree, CMultiSelTree)
IMPLEMENT_DYNAMIC(CPlayListPane, CDockablePane)

HTREEITEM CLocalViewTree::FindItemByText(HTREEITEM hStart, const CString &strText) const
{
    for (HTREEITEM hItem = hStart; hItem; hItem = GetNextSiblingItem(hItem)) {
        if (GetItemText(hItem).Find(strText) >= 0)
            return hItem;
        if (HTREEITEM hFound = FindItemByText(GetChildItem(hItem), strText))
            return hFound;
    }
    return nullptr;
}

BEGIN_MESSAGE_MAP(CPlayListPane, CDockablePane)
    ON_COMMAND(ID_EXPORT_TEXT, &CPlayListPane::OnExportText)
    ON_COMMAND(ID_EXPORT_LRC, &CPlayListPane::OnExportLrc)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CPlayListPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwStyle =
        WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
    if (!m_wndTalkTree.Create(dwStyle, CRect(0, 0, 0, 0), this, IDC_TALK_TREE))
        return -1;
    m_imgTalkTree.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1);
    for (UINT nIcon :
         {IDI_TREE_FOLDER, IDI_TREE_FOLDER_OPEN, IDI_TREE_VIDEO, IDI_TREE_AUDIO, IDI_TREE_PLAYING})
        m_imgTalkTree.Add(AfxLoadIcon(nIcon));
    m_wndTalkTree.SetImageList(&m_imgTalkTree, TVSIL_NORMAL);
    return 0;
}

void CPlayListPane::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    if (m_wndTalkTree.GetSafeHwnd())
        m_wndTalkTree.MoveWindow(0, 0, cx, cy);
}

void CPlayListPane::SetTreeColors()
{
    m_wndTalkTree.SetTextColor(theApp.m_crText);
    m_wndTalkTree.SetLineColor(theApp.m_crText);
    m_wndTalkTree.SetBkColor(theApp.m_crBack);
}
