#pragma once
// The drop-down combo box (an edit field over a list of strings).

#include "platform/win/messages.h"
#include "platform/win/wnd.h"

#define CBS_SIMPLE 0x0001L
#define CBS_AUTOHSCROLL 0x0040L
#define CB_ERR (-1)

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString);
    int GetCount() const;
    CString GetLBText(int nIndex) const;
    void ResetContent();
};
