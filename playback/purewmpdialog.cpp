#include "playback/purewmpdialog.h"

IMPLEMENT_DYNAMIC(CPureWMPDialog, CDialogEx)

BEGIN_MESSAGE_MAP(CPureWMPDialog, CDialogEx)
END_MESSAGE_MAP()

CPureWMPDialog::CPureWMPDialog(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CPureWMPDialog::~CPureWMPDialog() = default;

void CPureWMPDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PUREWMP_VIDEO, m_staticVideo);
}

BOOL CPureWMPDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_player.SetOutputWindow(m_staticVideo.GetSafeHwnd());
    return TRUE;
}

void CPureWMPDialog::OnOK()
{}

void CPureWMPDialog::OnCancel()
{}
