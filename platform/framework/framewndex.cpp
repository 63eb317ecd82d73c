#include "platform/framework/framewndex.h"

#include <QDockWidget>
#include <QMainWindow>

#include "platform/win/winapp.h"
#include "platform/win/wnd_p.h"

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

BOOL CFrameWndEx::EnableAutoHidePanes(DWORD dwDockStyle)
{
    m_dwAutoHideAlignment = dwDockStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

void CFrameWndEx::DockPane(CBasePane *pBar, UINT, LPCRECT)
{
    auto *frame = qobject_cast<QMainWindow *>(afx::Widget(m_hWnd));
    auto *dock = pBar ? qobject_cast<QDockWidget *>(afx::Widget(pBar->m_hWnd)) : nullptr;
    if (!frame || !dock)
        return;
    DWORD allowed = m_dwDockingAlignment & pBar->GetEnabledAlignment();
    DWORD side = pBar->GetCurrentAlignment() & allowed;
    if (!side)
        side = allowed;
    const DWORD align = (side & CBRS_ALIGN_LEFT)     ? CBRS_ALIGN_LEFT
                        : (side & CBRS_ALIGN_RIGHT)  ? CBRS_ALIGN_RIGHT
                        : (side & CBRS_ALIGN_TOP)    ? CBRS_ALIGN_TOP
                        : (side & CBRS_ALIGN_BOTTOM) ? CBRS_ALIGN_BOTTOM
                                                     : CBRS_ALIGN_LEFT;
    const Qt::DockWidgetArea area = align == CBRS_ALIGN_RIGHT    ? Qt::RightDockWidgetArea
                                    : align == CBRS_ALIGN_TOP    ? Qt::TopDockWidgetArea
                                    : align == CBRS_ALIGN_BOTTOM ? Qt::BottomDockWidgetArea
                                                                 : Qt::LeftDockWidgetArea;
    const bool hidden = dock->isHidden();
    dock->setFloating(false);
    if (frame->dockWidgetArea(dock) != area)
        frame->addDockWidget(area, dock);
    if (hidden)
        dock->hide();
    if (auto *pane = dynamic_cast<CDockablePane *>(pBar))
        pane->OnDocked(align);
}

void CFrameWndEx::ShowPane(CBasePane *pBar, BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (pBar)
        pBar->ShowPane(bShow, bDelay, bActivate);
}

void CFrameWndEx::ShowPane(CWnd *pBar, BOOL bShow, BOOL, BOOL)
{
    if (pBar && pBar->GetSafeHwnd())
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFrameWndEx::RecalcLayout(BOOL bNotify)
{
    CRect client;
    GetClientRect(client);
    if (m_pCaptionBar && m_pCaptionBar->m_hWnd && m_pCaptionBar->IsVisible()) {
        QWidget *bar = afx::Widget(m_pCaptionBar->m_hWnd);
        const int cy = bar ? bar->height() : 0;
        if (m_pCaptionBar->GetPaneAlignment() & CBRS_ALIGN_BOTTOM) {
            m_pCaptionBar->MoveWindow(client.left, client.bottom - cy, client.Width(), cy);
            client.bottom -= cy;
        } else {
            m_pCaptionBar->MoveWindow(client.left, client.top, client.Width(), cy);
            client.top += cy;
        }
    }
    if (CWnd *pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(client);
    (void)bNotify;
}
