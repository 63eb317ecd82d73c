#pragma once
// An empty form view for translations; no view switch selects it.

#include "platform/platform.h"
#include "resources/resource.h"

class CTranslationView : public CFormView
{
    DECLARE_DYNCREATE(CTranslationView)
public:
    enum { IDD = IDD_TRANSLATION_FORM };
    CTranslationView() : CFormView(IDD) {}

    DECLARE_MESSAGE_MAP()
};
