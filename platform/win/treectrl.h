#pragma once
// The tree control, showing icons of an image list beside its items.

#include <vector>

#include "platform/gdi/imagelist.h"
#include "platform/win/tooltip.h"
#include "platform/win/wnd.h"

#define TVSIL_NORMAL 0
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_SHOWSELALWAYS 0x0020
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEM 0x0046
// Notifications a tree sends its parent as WM_NOTIFY (reflectable with ON_NOTIFY_REFLECT).
#define NM_CLICK (0U - 2U)
#define NM_DBLCLK (0U - 3U)
#define NM_RCLICK (0U - 5U)

// The tree keeps one caret item (GetSelectedItem) and, apart from it, a highlight state
// (TVIS_SELECTED) that any number of items may carry; the highlight is drawn from that state.
// Moving the caret (SelectItem, a click on an item, Up/Down among the visible items) takes the
// old caret's highlight away and highlights the new caret; SelectItem(nullptr) removes both.
// An item is visible when all its ancestors are expanded; collapsing an item that holds the
// caret below it moves the caret to that item. A left click sends NM_CLICK on release, a
// double-click NM_DBLCLK, a right click NM_RCLICK.

// An item of a tree; nullptr is none. The handle of a deleted item, of an emptied tree or of
// another tree is refused by every call (FALSE, nullptr or empty), never followed.
struct _TREEITEM;
using HTREEITEM = _TREEITEM *;
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(~UINT_PTR(0xFFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(~UINT_PTR(0xFFFD)))
// Select codes.
#define TVGN_FIRSTVISIBLE 0x0005

class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    // The list is not copied: it must live as long as the tree shows it.
    CImageList *SetImageList(CImageList *pImageList, int nImageListType = TVSIL_NORMAL);
    CImageList *GetImageList(int nImageListType = TVSIL_NORMAL) const;

    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage,
                         HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    // The next or previous item in display order among the visible items; nullptr at the end.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    // TVIS_SELECTED and TVIS_EXPANDED.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // nullptr selects nothing.
    BOOL SelectItem(HTREEITEM hItem);
    HTREEITEM GetSelectedItem() const;
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL GetItemImage(HTREEITEM hItem, int &nImage, int &nSelectedImage) const;
    // TVGN_FIRSTVISIBLE scrolls the item to the top of the tree; other codes are not supported.
    BOOL Select(HTREEITEM hItem, UINT nCode);
    HTREEITEM GetFirstVisibleItem() const;
    // The item at a client point; pFlags gets TVHT_ONITEM or TVHT_NOWHERE.
    HTREEITEM HitTest(CPoint pt, UINT *pFlags = nullptr) const;
    // The item's row in client coordinates; FALSE when the item is not shown.
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // The tree's tool-tip window (none unless one is set).
    CToolTipCtrl *GetToolTips() const { return m_pToolTip; }
    CToolTipCtrl *SetToolTips(CToolTipCtrl *pWndTip);

    // Colours return the previous value; (COLORREF)-1 is the system colour.
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_crBack; }
    COLORREF SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF SetLineColor(COLORREF clr);
    COLORREF GetLineColor() const { return m_crLine; }

    // The tree's own handling of a left-button press: a press on an item moves the caret there
    // (the toolkit then takes the focus and toggles an expand button under the point).
    void OnLButtonDown(UINT nFlags, CPoint point);

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    void ApplyColors();
    CImageList *m_pImageList = nullptr;
    CToolTipCtrl *m_pToolTip = nullptr;
    COLORREF m_crBack = COLORREF(-1);
    COLORREF m_crText = COLORREF(-1);
    COLORREF m_crLine = COLORREF(-1);
};
