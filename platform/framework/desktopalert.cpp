/*
 * Registers the alert dialog for dynamic creation, with an empty message map.
 */
#include "platform/framework/desktopalert.h"

IMPLEMENT_DYNCREATE(CMFCDesktopAlertDialog, CDialogEx)

BEGIN_MESSAGE_MAP(CMFCDesktopAlertDialog, CDialogEx)
END_MESSAGE_MAP()
