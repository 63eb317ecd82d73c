/*
 * Adds one rule to the shared bar. After the base tick has counted down, each hide-timer tick also
 * hides this bar while theApp's ribbon category is anything but 2.
 */
#include "playback/netadressinputdlg.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNAMIC(CNetAdressInputDlg, CNetAddressBar)

BEGIN_MESSAGE_MAP(CNetAdressInputDlg, CNetAddressBar)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr int kWordCategory = 2;
} // namespace

CNetAdressInputDlg::CNetAdressInputDlg(CWnd *pParent) : CNetAddressBar(IDD, pParent)
{}

CNetAdressInputDlg::~CNetAdressInputDlg() = default;

void CNetAdressInputDlg::OnTimer(UINT_PTR nIDEvent)
{
    CNetAddressBar::OnTimer(nIDEvent);
    if (nIDEvent == TIMER_HIDE && theApp.m_nRibbonCategory != kWordCategory)
        ShowWindow(SW_HIDE);
}
