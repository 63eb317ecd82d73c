#pragma once
// The network-address bar the main frame owns and shows under the pointer (CNetAddressBar).

#include "playback/netaddressbar.h"

class CInputNetAdressDlg : public CNetAddressBar
{
    DECLARE_DYNAMIC(CInputNetAdressDlg)
public:
    // The constructor names the stored template; the window is created from IDD_INPUT_NETADRESS.
    enum { IDD = IDD_DIALOG_NETADRESS };
    explicit CInputNetAdressDlg(CWnd *pParent = nullptr);
    ~CInputNetAdressDlg() override;
};
