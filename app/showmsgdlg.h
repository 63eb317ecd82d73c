#pragma once
// The small message window: a square close button on the left and the message text filling
// the rest. The application creates it hidden at start-up; the main frame keeps it at its
// bottom edge.

#include "platform/platform.h"

class CShowMsgDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CShowMsgDlg)
public:
    enum { IDD = 441 };
    explicit CShowMsgDlg(CWnd *pParent = nullptr);

    // Shows the text in white on the given background, with no caret in it.
    void ShowText(CString strText, COLORREF crBack, COLORREF crText);

    CRichEditCtrl m_richMsg; // the message text (1014)
    CEdit m_editFocus;       // 1 x 1 focus holder (1023)
    CButton m_btnClose;      // 1108
    CToolTipCtrl m_toolTip;

    void DoDataExchange(CDataExchange *pDX) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL OnInitDialog() override;

    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnCloseButton();

    DECLARE_MESSAGE_MAP()
};
