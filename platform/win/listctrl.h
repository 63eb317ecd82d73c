#pragma once
// The list control in report view: columns with headings, rows of texts addressed by index, any
// number of selected rows. A left click sends NM_CLICK to the parent on release.

#include "platform/core/collections.h"
#include "platform/win/wnd.h"

// Styles.
#define LVS_REPORT 0x0001
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
// Extended styles (SetExtendedStyle).
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020
// Column formats.
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
// Item states.
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
// GetItemRect codes.
#define LVIR_BOUNDS 0

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);

    // LVS_EX_GRIDLINES draws the grid; rows are always selected whole.
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);

    // The column's index, or -1. A width of 0 hides the column.
    int InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    int GetColumnCount() const;
    int GetColumnWidth(int nCol) const;
    CString GetColumnHeading(int nCol) const;

    // Inserts a row before index nItem (clamped to the end); answers its index, or -1.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemCount() const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();

    // Selection, in list order.
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION &pos) const;
    // LVIS_SELECTED only.
    BOOL SetItemState(int nItem, UINT nState, UINT nStateMask);
    UINT GetItemState(int nItem, UINT nStateMask) const;
    // The row's rectangle in client coordinates; FALSE when the row does not exist.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;
};
