#include "vocabulary/dictionaryformview.h"

IMPLEMENT_DYNCREATE(CDictionaryFormView, CFormView)

CDictionaryFormView::CDictionaryFormView() : CFormView(IDD)
{}

void CDictionaryFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_EXPLORER1, m_browserFirst);
    DDX_Control(pDX, IDC_FORM_EXPLORER2, m_browserSecond);
    DDX_Control(pDX, IDC_FORM_WORDCOMBO, m_comboWord);
}
