#pragma once
// A borderless dialog (template 380) holding one text progress bar, shown by long operations that
// run on the user-interface thread.

#include "controls/textprogressctrl.h"
#include "platform/platform.h"

class CProgressDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CProgressDlg)
public:
    enum { IDD = 380 };
    explicit CProgressDlg(CWnd *pParent = nullptr);

    CTextProgressCtrl m_progress; // 1017

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    DECLARE_MESSAGE_MAP()
};
