#pragma once
// The bilingual view: the talk's English and Chinese text side by side in one rich edit.

#include "platform/platform.h"
#include "resources/resource.h"

class CDoubleLangFormView : public CFormView
{
    DECLARE_DYNCREATE(CDoubleLangFormView)
public:
    enum { IDD = IDD_DOUBLELANG_FORM };
    CDoubleLangFormView();

    CWnd m_list;          // 1015, a list control kept empty
    CRichEditCtrl m_edit; // 1014

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
