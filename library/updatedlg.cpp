/*
 * Registers the update window's run-time class and routes its timer and download notices to their
 * handlers.
 */
#include "library/updatedlg.h"

IMPLEMENT_DYNAMIC(CUpdateDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialogEx)
    ON_WM_TIMER()
    ON_MESSAGE(WM_DOWNLOAD_NOTIFY, &CUpdateDlg::OnDownloadNotify)
END_MESSAGE_MAP()

CUpdateDlg::CUpdateDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CUpdateDlg::~CUpdateDlg() = default;
