#include "platform/framework/visualmanager.h"

IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2008, CMFCVisualManagerVS2005)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows7, CMFCVisualManagerWindows)

BOOL CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;
CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::m_curStyle =
    CMFCVisualManagerOffice2007::Office2007_LunaBlue;

namespace {
CRuntimeClass *defaultManager = nullptr;
}

void CMFCVisualManager::SetDefaultManager(CRuntimeClass *pRTI)
{
    defaultManager = pRTI;
}

CRuntimeClass *CMFCVisualManager::GetDefaultManagerClass()
{
    return defaultManager ? defaultManager : RUNTIME_CLASS(CMFCVisualManager);
}
