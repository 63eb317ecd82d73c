/*
 * Builds the address bar on its base with the IDD template; nothing more.
 */
#include "library/inputnetadressdlg.h"

IMPLEMENT_DYNAMIC(CInputNetAdressDlg, CNetAddressBar)

CInputNetAdressDlg::CInputNetAdressDlg(CWnd *pParent) : CNetAddressBar(IDD, pParent)
{}

CInputNetAdressDlg::~CInputNetAdressDlg() = default;
