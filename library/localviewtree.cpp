// The talk tree's clicks: the single and double click act on the caret item once the double-click
// time has passed; a right press moves the caret to the item pointed at.

#include <vector>

#include "library/playlistpane.h"

BEGIN_MESSAGE_MAP(CLocalViewTree, CMultiSelTree)
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_NOTIFY_REFLECT(NM_RCLICK, &CLocalViewTree::OnRClickReflect)
    ON_NOTIFY_REFLECT(NM_CLICK, &CLocalViewTree::OnClickReflect)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CLocalViewTree::OnDblClkReflect)
END_MESSAGE_MAP()

// A right press points the context menu's commands at the item under the mouse: an item outside
// the highlighted set becomes the only highlighted item and the caret; on a highlighted item the
// set stays and the caret moves to it.
void CLocalViewTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    UINT uFlags = 0;
    const HTREEITEM hItem = HitTest(point, &uFlags);
    if (hItem && (uFlags & TVHT_ONITEM)) {
        std::vector<HTREEITEM> kept;
        if (GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED) {
            for (HTREEITEM h = FirstSelectedVisible(); h; h = NextSelectedVisible(h))
                kept.push_back(h);
        } else {
            ClearAllSelected();
            m_hRangeAnchor = nullptr;
        }
        // Moving the caret takes the old caret's highlight; the item itself may be the caret
        // with its highlight toggled off.
        SelectItem(hItem);
        for (HTREEITEM h : kept)
            SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
        SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED);
    }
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
