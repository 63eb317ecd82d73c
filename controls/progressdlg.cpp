/*
 * A dialog from template IDD whose progress bar is subclassed into m_progress, so
 * CTextProgressCtrl paints it.
 */
#include "controls/progressdlg.h"

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CProgressDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CProgressDlg, CDialogEx)
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

void CProgressDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}
