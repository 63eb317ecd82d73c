#include "vocabulary/minihtmldlg.h"

IMPLEMENT_DYNAMIC(CMiniHtmlDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CMiniHtmlDlg, CDialogEx)
END_MESSAGE_MAP()

CMiniHtmlDlg::CMiniHtmlDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CMiniHtmlDlg::~CMiniHtmlDlg() = default;
