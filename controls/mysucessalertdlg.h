#pragma once
// A desktop-alert dialog with the framework's behaviour only; nothing creates it.

#include "platform/platform.h"

class CMySucessAlertDlg : public CMFCDesktopAlertDialog
{
    DECLARE_DYNCREATE(CMySucessAlertDlg)
public:
    CMySucessAlertDlg() = default;

    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
