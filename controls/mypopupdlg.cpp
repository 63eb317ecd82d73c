#include "controls/mypopupdlg.h"

IMPLEMENT_DYNCREATE(CMyPopupDlg, CMFCDesktopAlertDialog)

BEGIN_MESSAGE_MAP(CMyPopupDlg, CMFCDesktopAlertDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CMyPopupDlg::OnInitDialog()
{
    CMFCDesktopAlertDialog::OnInitDialog();
    m_nTicks = 0;
    SetTimer(100, 100, nullptr);
    return TRUE;
}

void CMyPopupDlg::OnTimer(UINT_PTR nIDEvent)
{
    // The fifth tick, with four counted before it, stops the timer.
    if (m_nTicks > 3)
        KillTimer(100);
    ++m_nTicks;
    CMFCDesktopAlertDialog::OnTimer(nIDEvent);
}
