#include "library/updateformview.h"

IMPLEMENT_DYNCREATE(CUpdateFormView, CFormView)

CUpdateFormView::CUpdateFormView() : CFormView(IDD)
{}

void CUpdateFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPLORER1, m_browser);
}
