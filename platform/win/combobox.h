#pragma once
// The drop-down combo box (an edit field over a list of strings).

#include "platform/win/messages.h"
#include "platform/win/wnd.h"

#define CBS_SIMPLE 0x0001L
#define CBS_AUTOHSCROLL 0x0040L
// The list keeps its strings in case-insensitive order.
#define CBS_SORT 0x0100L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CB_ERR (-1)

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString);
    // Inserts at the index (-1: at the end) whatever the sorted style says; CB_ERR past the end.
    int InsertString(int nIndex, LPCTSTR lpszString);
    int GetCount() const;
    CString GetLBText(int nIndex) const;
    // Changing the list keeps the text of the edit field.
    void ResetContent();
    // Opens or closes the drop-down list. While it is open, typing still goes to the edit field;
    // its closing, by the program or the user, notifies CBN_CLOSEUP.
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
};
