#pragma once
// The network-address bar: a borderless, always-on-top strip with an address edit, a go button
// and a hide button. The main frame creates it hidden, puts the icons on the buttons and lays it
// out; it hides itself after a few idle seconds.

#include "platform/platform.h"
#include "resources/resource.h"

class CInputNetAdressDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CInputNetAdressDlg)
public:
    // The constructor names the stored template; the window is created from IDD_INPUT_NETADRESS.
    enum { IDD = IDD_DIALOG_NETADRESS };
    explicit CInputNetAdressDlg(CWnd *pParent = nullptr);
    ~CInputNetAdressDlg() override;

    // Seconds left before the bar hides itself; ticks on timer 100, which runs for the window's
    // whole life, also while the bar is hidden.
    int m_nHideCountdown = 0;
    CButton m_btnGo;     // 1110
    CEdit m_editAddress; // 1109
    CButton m_btnHide;   // 1111

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape never close or destroy the bar.
    void OnOK() override {}
    void OnCancel() override {}

    void OnTimer(UINT_PTR nIDEvent);
    void OnHide();
    void OnAddressChange();

    DECLARE_MESSAGE_MAP()
};
