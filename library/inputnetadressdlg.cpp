#include "library/inputnetadressdlg.h"

IMPLEMENT_DYNAMIC(CInputNetAdressDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CInputNetAdressDlg, CDialogEx)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_BUTTON_NETHIDE, &CInputNetAdressDlg::OnHide)
    ON_EN_CHANGE(IDC_EDIT_NETADRESS, &CInputNetAdressDlg::OnAddressChange)
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kHideTimer = 100;
constexpr int kIdleSeconds = 6;
} // namespace

CInputNetAdressDlg::CInputNetAdressDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CInputNetAdressDlg::~CInputNetAdressDlg() = default;

void CInputNetAdressDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_NETGO, m_btnGo);
    DDX_Control(pDX, IDC_EDIT_NETADRESS, m_editAddress);
    DDX_Control(pDX, IDC_BUTTON_NETHIDE, m_btnHide);
}

BOOL CInputNetAdressDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_nHideCountdown = 0;
    SetTimer(kHideTimer, 1000, nullptr);
    return TRUE;
}

void CInputNetAdressDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHideTimer)
        return;
    --m_nHideCountdown;
    if (m_nHideCountdown <= 0)
        ShowWindow(SW_HIDE);
}

void CInputNetAdressDlg::OnHide()
{
    ShowWindow(SW_HIDE);
}

void CInputNetAdressDlg::OnAddressChange()
{
    m_nHideCountdown = kIdleSeconds;
}
