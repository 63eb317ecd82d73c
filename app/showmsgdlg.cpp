#include "app/showmsgdlg.h"

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CShowMsgDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CShowMsgDlg, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_BUTTON_CLOSEMSG, &CShowMsgDlg::OnCloseButton)
END_MESSAGE_MAP()

CShowMsgDlg::CShowMsgDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

void CShowMsgDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RICHEDIT_MSG, m_richMsg);
    DDX_Control(pDX, IDC_EDIT_MSGFOCUS, m_editFocus);
    DDX_Control(pDX, IDC_BUTTON_CLOSEMSG, m_btnClose);
}

BOOL CShowMsgDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_btnClose.SetIcon(AfxGetApp()->LoadIcon(IDI_CLOSEMSG));
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    m_toolTip.AddTool(&m_btnClose, "关闭消息框。");
    return TRUE;
}

// Mouse moves over the close button bring up its tip, moves elsewhere take it away; the
// window consumes every mouse move.
BOOL CShowMsgDlg::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE) {
        if (pMsg->hwnd == m_btnClose.GetSafeHwnd())
            m_toolTip.RelayEvent(pMsg);
        else
            m_toolTip.Pop();
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CShowMsgDlg::OnSize(UINT nType, int cx, int cy)
{
    if (m_richMsg.GetSafeHwnd())
        m_richMsg.MoveWindow(cy, 0, cx - cy, cy);
    if (m_btnClose.GetSafeHwnd())
        m_btnClose.MoveWindow(0, 0, cy, cy);
    CDialogEx::OnSize(nType, cx, cy);
}

// Timer 100 hides the window.
void CShowMsgDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 100) {
        KillTimer(100);
        ShowWindow(SW_HIDE);
    }
    CDialogEx::OnTimer(nIDEvent);
}

void CShowMsgDlg::OnCloseButton()
{
    ShowWindow(SW_HIDE);
}

void CShowMsgDlg::ShowText(CString strText, COLORREF crBack, COLORREF crText)
{
    m_richMsg.SetBackgroundColor(FALSE, crBack);
    // Bold, in the given colour, 18 points; the face and character set of a zeroed format.
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE | CFM_CHARSET | CFM_FACE;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = crText;
    cf.yHeight = 360;
    m_richMsg.SetDefaultCharFormat(cf);
    m_richMsg.SetReadOnly(TRUE);
    m_richMsg.SetWindowText(strText);
    // The focus goes to the 1 x 1 edit so that no caret shows in the text.
    m_editFocus.SetFocus();
    m_editFocus.MoveWindow(0, 0, 1, 1);
}
