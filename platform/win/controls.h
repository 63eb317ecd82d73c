#pragma once
// Standard controls as the program uses them. Each is a CWnd over the matching toolkit widget,
// made by class name ("Edit", "Button", "Static") from dialog templates or Create.

#include "platform/win/wnd.h"

#define BST_UNCHECKED 0
#define BST_CHECKED 1

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int &nStartChar, int &nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetReadOnly(BOOL bReadOnly = TRUE);
    void SetLimitText(UINT nMax);
};

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
    // Shows the icon on the button (scaled to fit inside it); returns the previous one.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    // An owner-drawn button (BS_OWNERDRAW) paints through DrawItem, which its parent's
    // WM_DRAWITEM reaches by reflection.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
};

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT &rect, CWnd *pParentWnd,
                UINT nID = 0xffff);
};
