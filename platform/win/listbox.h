#pragma once
// The list box: a column of strings. Before it paints it asks its parent for its colours
// (WM_CTLCOLORLISTBOX): a brush answered gives the ground, the context's text colour the
// strings; no answer keeps the system's colours.

#include "platform/win/wnd.h"

#define LB_ERR (-1)

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString);
    int GetCount() const;
    // LB_ERR for an index outside the list.
    int GetText(int nIndex, CString &rString) const;
    void ResetContent();
};
