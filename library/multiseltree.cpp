/*
 * Lets several items of a tree control be highlighted at once by setting TVIS_SELECTED on items
 * directly, while the tree's own caret (GetSelectedItem) stays a single item. The mouse and key
 * handlers let the base control move the caret, then put back or set the highlights the move would
 * change. m_hRangeAnchor is the state they share: Ctrl-clicks, plain clicks and typed keys clear
 * it, and the first Shift-click or Shift+arrow sets it. Range selection, clearing and the
 * highlight walks cover visible items only.
 */
#include "library/multiseltree.h"

#include <utility>

IMPLEMENT_DYNAMIC(CMultiSelTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CMultiSelTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CMultiSelTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    const HTREEITEM hClicked = HitTest(point);
    if ((nFlags & MK_CONTROL) && hClicked) {
        // Toggle the clicked item; the caret moves to it, the old caret keeps its highlight.
        const UINT nNewState = IsHighlighted(hClicked) ? 0 : TVIS_SELECTED;
        const HTREEITEM hCaret = GetSelectedItem();
        // The caret's highlight is read before the base handler moves the caret, so it can be put
        // back afterwards.
        const UINT nCaretState = hCaret ? GetItemState(hCaret, TVIS_SELECTED) : 0;
        // When the clicked item already is the caret, the caret is cleared first so the base
        // handler selects it anew.
        if (hCaret == hClicked)
            SelectItem(nullptr);
        CTreeCtrl::OnLButtonDown(nFlags, point);
        // Set after the base handler, which would otherwise leave the clicked item highlighted
        // whatever the toggle chose.
        SetItemState(hClicked, nNewState, TVIS_SELECTED);
        if (hCaret && hCaret != hClicked)
            SetItemState(hCaret, nCaretState, TVIS_SELECTED);
        m_hRangeAnchor = nullptr;
        return;
    }
    if (!(nFlags & MK_CONTROL) && (nFlags & MK_SHIFT)) {
        // Only the first Shift-click anchors, at the caret as it was before the click. With the
        // caret on item 2, Shift-click 5 highlights 2 to 5; a later Shift-click on 1 highlights 1
        // to 2.
        if (!m_hRangeAnchor)
            m_hRangeAnchor = GetSelectedItem();
        if (hClicked && GetSelectedItem() == hClicked)
            SelectItem(nullptr);
        CTreeCtrl::OnLButtonDown(nFlags, point);
        // A click beside the items leaves the range as it is.
        if (m_hRangeAnchor && hClicked)
            SelectVisibleRange(m_hRangeAnchor, hClicked);
        return;
    }
    // Ctrl reaching this point means a Ctrl-click beside the items, which keeps every highlight.
    if (!(nFlags & MK_CONTROL)) {
        ClearAllSelected();
        m_hRangeAnchor = nullptr;
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CMultiSelTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Bit 0x8000 of GetKeyState is set while the key is held down.
    if ((nChar == VK_UP || nChar == VK_DOWN) && (GetKeyState(VK_SHIFT) & 0x8000)) {
        const HTREEITEM hCaret = GetSelectedItem();
        // The first Shift+arrow starts a fresh range from the caret.
        if (!m_hRangeAnchor) {
            m_hRangeAnchor = hCaret;
            ClearAllSelected();
        }
        const HTREEITEM hNext =
            nChar == VK_UP ? GetPrevVisibleItem(hCaret) : GetNextVisibleItem(hCaret);
        // At the first or last visible item nothing happens, and the base handler does not see the
        // key.
        if (!hNext)
            return;
        // Onto an unhighlighted item the range grows and the old caret stays highlighted;
        // back onto a highlighted one it shrinks and the old caret loses its highlight with the
        // caret.
        const bool bNextHighlighted = IsHighlighted(hNext);
        // Caret 3 with anchor 3, Down: item 4 is not highlighted, so 3 and 4 end highlighted; Up
        // then: 3 is highlighted, so only 3 stays.
        SelectItem(hNext);
        if (!bNextHighlighted)
            SetItemState(hCaret, TVIS_SELECTED, TVIS_SELECTED);
        return;
    }
    // Enter, Tab, Escape, Backspace and Shift or Ctrl on their own are below 0x20 and keep the
    // selection; unshifted arrows are above it and clear it.
    if (nChar >= 0x20) {
        m_hRangeAnchor = nullptr;
        ClearAllSelected();
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMultiSelTree::ClearAllSelected()
{
    // Items inside collapsed parents keep their highlight.
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h))
        if (IsHighlighted(h))
            SetItemState(h, 0, TVIS_SELECTED);
}

BOOL CMultiSelTree::SelectVisibleRange(HTREEITEM hFrom, HTREEITEM hTo)
{
    // Both ends must be visible: a range to a hidden or missing item would run to the end.
    bool bFromShown = false, bToShown = false;
    for (HTREEITEM h = GetRootItem(); h; h = GetNextVisibleItem(h)) {
        bFromShown = bFromShown || h == hFrom;
        bToShown = bToShown || h == hTo;
    }
    if (!hFrom || !hTo || !bFromShown || !bToShown) {
        ClearAllSelected();
        return FALSE;
    }
    // The walk stops at whichever end it meets first, clearing the items before it.
    HTREEITEM h = GetRootItem();
    for (; h != hFrom && h != hTo; h = GetNextVisibleItem(h))
        SetItemState(h, 0, TVIS_SELECTED);
    SelectItem(hTo);
    // Makes hTo the later end: from 5 to 2 the walk meets 2 first, and after the swap it
    // highlights 2 through 5. With hFrom equal to hTo only that item is highlighted.
    if (h == hTo)
        std::swap(hFrom, hTo);
    for (;; h = GetNextVisibleItem(h)) {
        SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
        if (h == hTo)
            break;
    }
    // Clears every visible item after the later end.
    for (h = GetNextVisibleItem(hTo); h; h = GetNextVisibleItem(h))
        SetItemState(h, 0, TVIS_SELECTED);
    return TRUE;
}

HTREEITEM CMultiSelTree::FirstSelectedVisible() const
{
    HTREEITEM h = GetRootItem();
    // The root is tested on its own, since NextSelectedVisible starts after the item it is given.
    return h && IsHighlighted(h) ? h : NextSelectedVisible(h);
}

HTREEITEM CMultiSelTree::NextSelectedVisible(HTREEITEM hItem) const
{
    for (HTREEITEM h = GetNextVisibleItem(hItem); h; h = GetNextVisibleItem(h))
        if (IsHighlighted(h))
            return h;
    return nullptr;
}

HTREEITEM CMultiSelTree::PrevSelectedVisible(HTREEITEM hItem) const
{
    for (HTREEITEM h = GetPrevVisibleItem(hItem); h; h = GetPrevVisibleItem(h))
        if (IsHighlighted(h))
            return h;
    return nullptr;
}

BOOL CMultiSelTree::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    const BOOL bResult = CTreeCtrl::OnNotify(wParam, lParam, pResult);
    const auto *pHeader = reinterpret_cast<const NMHDR *>(lParam);
    // A null insert-after window with SWP_NOMOVE and SWP_NOSIZE raises the tip to the top of the
    // z-order without moving, sizing or activating it; the base result is returned unchanged.
    if (pHeader && pHeader->code == TTN_SHOW && GetToolTips())
        GetToolTips()->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    return bResult;
}
