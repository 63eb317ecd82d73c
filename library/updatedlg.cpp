#include "library/updatedlg.h"

IMPLEMENT_DYNAMIC(CUpdateDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialogEx)
END_MESSAGE_MAP()

CUpdateDlg::CUpdateDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CUpdateDlg::~CUpdateDlg() = default;
