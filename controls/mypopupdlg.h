#pragma once
// A desktop-alert dialog whose timer 100 ticks five times and then stops; nothing creates it.

#include "platform/platform.h"

class CMyPopupDlg : public CMFCDesktopAlertDialog
{
    DECLARE_DYNCREATE(CMyPopupDlg)
public:
    CMyPopupDlg() = default;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    int m_nTicks = 0;
};
