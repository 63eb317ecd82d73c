#pragma once
// The dialog inside a desktop alert: a modeless dialog made from its runtime class (dynamic
// creation) and a dialog template, shown on its own above the desktop.

#include "platform/win/dialog.h"

class CMFCDesktopAlertDialog : public CDialogEx
{
    DECLARE_DYNCREATE(CMFCDesktopAlertDialog)
public:
    CMFCDesktopAlertDialog() = default;

    DECLARE_MESSAGE_MAP()
};
