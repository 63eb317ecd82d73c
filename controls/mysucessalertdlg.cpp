/*
 * A desktop-alert dialog whose initialisation is left entirely to the framework's base class.
 */
#include "controls/mysucessalertdlg.h"

IMPLEMENT_DYNCREATE(CMySucessAlertDlg, CMFCDesktopAlertDialog)

BEGIN_MESSAGE_MAP(CMySucessAlertDlg, CMFCDesktopAlertDialog)
END_MESSAGE_MAP()

BOOL CMySucessAlertDlg::OnInitDialog()
{
    return CMFCDesktopAlertDialog::OnInitDialog();
}
