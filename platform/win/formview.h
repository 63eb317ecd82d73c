#pragma once
// A view whose content is a dialog template: the template's controls are made as the view's
// children when its window is created, and the first update binds them to the view's members.

#include "platform/win/dialog.h"
#include "platform/win/docview.h"

class CFormView : public CView
{
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
    explicit CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

    UINT GetTemplateID() const { return m_nIDTemplate; }
    // Moves data between the controls and the members (DoDataExchange); TRUE when it did.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Binds the controls (UpdateData with FALSE).
    void OnInitialUpdate() override;

    // Fails the creation when the template is not registered.
    int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

protected:
    virtual void DoDataExchange(CDataExchange *pDX) { (void)pDX; }

private:
    UINT m_nIDTemplate = 0;
    const char *m_lpszTemplateName = nullptr;
};
