/*
 * Makes a link that would open a new window load in this view instead.
 */
#include "vocabulary/wordonlineview.h"

IMPLEMENT_DYNCREATE(CWordOnlineView, CHtmlView)

void CWordOnlineView::OnNewWindow3(void **, BOOL *Cancel, DWORD, LPCTSTR, LPCTSTR bstrUrl)
{
    Navigate2(bstrUrl);
    *Cancel = TRUE;
}
