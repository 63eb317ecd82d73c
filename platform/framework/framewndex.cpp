#include "platform/framework/framewndex.h"

#include "platform/win/winapp.h"

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
END_MESSAGE_MAP()

BOOL CFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd *pParentWnd,
                            CCreateContext *pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    if (auto *app = dynamic_cast<CWinAppEx *>(AfxGetApp()))
        app->LoadState();
    return TRUE;
}
