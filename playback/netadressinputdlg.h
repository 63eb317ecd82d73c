#pragma once
// The second network-address bar (template 4038), held by the player window. It behaves as the
// main frame's bar and also hides on every tick while the ribbon's "词汇管理" category (2) is
// not the active one.

#include "playback/netaddressbar.h"

class CNetAdressInputDlg : public CNetAddressBar
{
    DECLARE_DYNAMIC(CNetAdressInputDlg)
public:
    enum { IDD = IDD_DIALOG_NETADRESS };
    explicit CNetAdressInputDlg(CWnd *pParent = nullptr);
    ~CNetAdressInputDlg() override;

    CRect m_rcBar;
    CPoint m_ptCursor;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
