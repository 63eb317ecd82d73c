#pragma once
// The selection rules of the trees in which several items can be highlighted at once: Ctrl-click
// toggles the clicked item's highlight, Shift-click and Shift+Up/Down highlight the visible items
// from the range anchor to the caret, a plain click or a key from the space bar up clears them.

#include "platform/platform.h"

class CMultiSelTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CMultiSelTree)
public:
    CMultiSelTree() = default;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Removes the highlight of every visible item.
    void ClearAllSelected();
    // Highlights the visible items from one end to the other (either order) and no other
    // visible item, and moves the caret to hTo. FALSE, with all highlights cleared, when an end
    // is missing or hidden in a collapsed item.
    BOOL SelectVisibleRange(HTREEITEM hFrom, HTREEITEM hTo);
    // The first, next or previous highlighted visible item; nullptr when none.
    HTREEITEM FirstSelectedVisible() const;
    HTREEITEM NextSelectedVisible(HTREEITEM hItem) const;
    HTREEITEM PrevSelectedVisible(HTREEITEM hItem) const;

    // Puts the tree's tool tip on top of the other windows when it shows.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    // Anchor of the Shift range; nullptr while no range is being built.
    HTREEITEM m_hRangeAnchor = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool IsHighlighted(HTREEITEM hItem) const
    {
        return GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED;
    }
};
