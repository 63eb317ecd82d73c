#pragma once
// The progress bar common control (window class "msctls_progress32").

#include "platform/win/wnd.h"

#define PROGRESS_CLASS "msctls_progress32"

class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int &nLower, int &nUpper) const;
    // Answers the previous position; 0 without a window.
    int SetPos(int nPos);
    int GetPos() const;
};
