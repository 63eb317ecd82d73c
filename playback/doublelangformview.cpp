#include "playback/doublelangformview.h"

IMPLEMENT_DYNCREATE(CDoubleLangFormView, CFormView)

CDoubleLangFormView::CDoubleLangFormView() : CFormView(IDD)
{}

void CDoubleLangFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_LIST, m_list);
    DDX_Control(pDX, IDC_FORM_RICHEDIT1, m_edit);
}
