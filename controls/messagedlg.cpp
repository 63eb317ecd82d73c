/*
 * A dialog from template IDD whose rich-edit control is attached to m_richEdit during data
 * exchange.
 */
#include "controls/messagedlg.h"

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CMessageDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CMessageDlg, CDialogEx)
END_MESSAGE_MAP()

CMessageDlg::CMessageDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

void CMessageDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    // DDX_Control subclasses the control once; afterwards m_richEdit wraps its window.
    DDX_Control(pDX, IDC_RICHEDIT_MESSAGE, m_richEdit);
}

void CMessageDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (::IsWindow(m_richEdit.m_hWnd))
        m_richEdit.MoveWindow(0, 0, 300, cy);
}
