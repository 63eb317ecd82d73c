// The talk tree's clicks: the single and double click act on the caret item once the double-click
// time has passed.

#include "library/playlistpane.h"

BEGIN_MESSAGE_MAP(CLocalViewTree, CMultiSelTree)
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_NOTIFY_REFLECT(NM_RCLICK, &CLocalViewTree::OnRClickReflect)
    ON_NOTIFY_REFLECT(NM_CLICK, &CLocalViewTree::OnClickReflect)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CLocalViewTree::OnDblClkReflect)
END_MESSAGE_MAP()

void CLocalViewTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    CMultiSelTree::OnRButtonDown(nFlags, point);
}

void CLocalViewTree::OnClickReflect(NMHDR *, LRESULT *pResult)
{
    // A click that builds a selection does not open anything.
    if (!(GetKeyState(VK_CONTROL) & 0x80) && !(GetKeyState(VK_SHIFT) & 0x80))
        SetTimer(TIMER_CLICK, CLICK_DELAY, nullptr);
    *pResult = 0;
}

void CLocalViewTree::OnDblClkReflect(NMHDR *, LRESULT *pResult)
{
    SetTimer(TIMER_DBLCLK, CLICK_DELAY, nullptr);
    *pResult = 0;
}

void CLocalViewTree::OnRClickReflect(NMHDR *, LRESULT *pResult)
{
    // The context menu comes from WM_CONTEXTMENU.
    *pResult = 0;
}

void CLocalViewTree::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_CLICK && nIDEvent != TIMER_DBLCLK)
        return;
    KillTimer(nIDEvent);
    // Talk items are top-level items without children: for them nothing follows.
    const HTREEITEM hItem = GetSelectedItem();
    if (!hItem)
        return;
    if (nIDEvent == TIMER_CLICK)
        OnFolderClick(hItem);
    else if (GetParentItem(hItem) && !GetChildItem(hItem))
        OnFileDoubleClick(hItem);
    ToggleCaretItem();
}

void CLocalViewTree::ToggleCaretItem()
{
    const HTREEITEM hItem = GetSelectedItem();
    if (!hItem || !GetChildItem(hItem))
        return;
    const bool bExpanded = GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED;
    Expand(hItem, bExpanded ? TVE_COLLAPSE : TVE_EXPAND);
    SetItemImage(hItem, bExpanded ? 0 : 1, bExpanded ? 0 : 1);
}
