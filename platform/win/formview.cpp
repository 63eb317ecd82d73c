/*
 * Builds a form view's controls from its registered dialog template when its window is created,
 * and runs the view's DoDataExchange in either direction on request.
 */
#include "platform/win/formview.h"

#include "platform/core/trace.h"
#include "platform/win/resources.h"
#include "platform/win/wnd_p.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CFormView::OnCreate(LPCREATESTRUCT lpcs)
{
    // A template name, when given, is used instead of the numeric id.
    const AfxDialogTemplate *tmpl = m_lpszTemplateName ? AfxFindDialogTemplate(m_lpszTemplateName)
                                                       : AfxFindDialogTemplate(m_nIDTemplate);
    if (!tmpl) {
        AfxTrace(TraceLevel::Error, "form template %u not found", m_nIDTemplate);
        return -1;
    }
    // The template is looked up before the base class's OnCreate runs, so a missing template fails
    // creation first.
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    afx::CreateTemplateControls(this, *tmpl);
    return 0;
}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    // Without a window there are no controls to exchange with.
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
}
