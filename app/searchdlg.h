#pragma once
// The search box of the playlist search: one edit control that the main frame shows and reads.

#include "platform/platform.h"

class CSearchDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CSearchDlg)
public:
    enum { IDD = 395 };
    explicit CSearchDlg(CWnd *pParent = nullptr);

    CEdit m_editSearch;
    CString m_strSearch;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    void OnEditChange() {}

    DECLARE_MESSAGE_MAP()
};
