#pragma once
// The tree control, showing icons of an image list beside its items.

#include <vector>

#include "platform/gdi/imagelist.h"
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

// An item of a tree; nullptr is none. The handle of a deleted item, of an emptied tree or of
// another tree is refused by every call (FALSE, nullptr or empty), never followed.
struct _TREEITEM;
using HTREEITEM = _TREEITEM *;
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(~UINT_PTR(0xFFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(~UINT_PTR(0xFFFD)))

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

    // Colours return the previous value; (COLORREF)-1 is the system colour.
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_crBack; }
    COLORREF SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF SetLineColor(COLORREF clr);
    COLORREF GetLineColor() const { return m_crLine; }

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    void ApplyColors();
    CImageList *m_pImageList = nullptr;
    COLORREF m_crBack = COLORREF(-1);
    COLORREF m_crText = COLORREF(-1);
    COLORREF m_crLine = COLORREF(-1);
};
