#pragma once
// The help page's form: a web page above two text fields and five progress bars.

#include "controls/explorer1.h"
#include "platform/platform.h"
#include "resources/resource.h"

class CUpdateFormView : public CFormView
{
    DECLARE_DYNCREATE(CUpdateFormView)
public:
    enum { IDD = IDD_UPDATE_FORM };
    CUpdateFormView();

    CExplorer1 m_browser; // 1001

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
