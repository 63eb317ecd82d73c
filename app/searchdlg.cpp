/*
 * Binds the dialog's one edit control to m_editSearch and, once the dialog is up, puts it at the
 * top-left corner, 200 by 30 pixels.
 */
#include "app/searchdlg.h"

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CSearchDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CSearchDlg, CDialogEx)
    ON_EN_CHANGE(IDC_SEARCH_EDIT, &CSearchDlg::OnEditChange)
END_MESSAGE_MAP()

CSearchDlg::CSearchDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

void CSearchDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEARCH_EDIT, m_editSearch);
}

BOOL CSearchDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_editSearch, so the move must come after
    // it.
    CDialogEx::OnInitDialog();
    m_editSearch.MoveWindow(0, 0, 200, 30);
    return TRUE;
}
