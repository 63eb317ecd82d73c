#pragma once
// The second network-address bar (template 4038). The player window holds one for its whole
// life without ever creating its window, so only the object exists: its controls are bound
// when a window is made from the template.

#include "platform/platform.h"
#include "resources/resource.h"

class CNetAdressInputDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CNetAdressInputDlg)
public:
    enum { IDD = IDD_DIALOG_NETADRESS };
    explicit CNetAdressInputDlg(CWnd *pParent = nullptr);
    ~CNetAdressInputDlg() override;

    CToolTipCtrl m_tipCtrl;
    CRect m_rcBar;
    CPoint m_ptCursor;
    CButton m_btnGo;     // 1110
    CButton m_btnHide;   // 1111
    CEdit m_editAddress; // 1109

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    DECLARE_MESSAGE_MAP()
};
