#include "playback/netadressinputdlg.h"

IMPLEMENT_DYNAMIC(CNetAdressInputDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CNetAdressInputDlg, CDialogEx)
END_MESSAGE_MAP()

CNetAdressInputDlg::CNetAdressInputDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CNetAdressInputDlg::~CNetAdressInputDlg() = default;

void CNetAdressInputDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_NETADRESS, m_editAddress);
    DDX_Control(pDX, IDC_BUTTON_NETGO, m_btnGo);
    DDX_Control(pDX, IDC_BUTTON_NETHIDE, m_btnHide);
}
