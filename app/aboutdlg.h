#pragma once
// The About box. The About command opens the help page instead, so nothing shows it.

#include "platform/platform.h"

class CAboutDlg : public CDialogEx
{
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialogEx(IDD) {}

    DECLARE_MESSAGE_MAP()
};
