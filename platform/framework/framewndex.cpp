/*
 * Places the frame's top bars in one column widget, set as the QMainWindow's menu widget, and maps
 * the frame's pane calls onto Qt dock areas. AddFrameTopBar builds that column once and recognises
 * it by its object name. ApplyFrameLayout forces pending layout at once, and RecalcLayout runs it
 * before the base layout. DockPane turns CBRS_ALIGN bits into one Qt dock area and reports the
 * chosen side back to a dockable pane.
 */
#include "platform/framework/framewndex.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QVBoxLayout>

#include "platform/framework/framewndex_p.h"
#include "platform/win/winapp.h"
#include "platform/win/wnd_p.h"

namespace afx {

namespace {

constexpr char kTopBarsName[] = "afxFrameTopBars";

} // namespace

// The frame's menu area holds a column of bars, made when the first bar comes.
void AddFrameTopBar(QMainWindow *frame, QWidget *bar, bool bFirst)
{
    QWidget *area = frame->menuWidget();
    // A menu widget without this object name is replaced by a new column.
    if (!area || area->objectName() != kTopBarsName) {
        area = new QWidget(frame);
        area->setObjectName(kTopBarsName);
        auto *column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        frame->setMenuWidget(area);
    }
    // The area with this name is made above with a QVBoxLayout, so the cast matches.
    auto *column = static_cast<QVBoxLayout *>(area->layout());
    // Example: with a caption bar already added and the ribbon coming with bFirst, the ribbon goes
    // to index 0, above the caption bar.
    if (bFirst)
        column->insertWidget(0, bar);
    else
        column->addWidget(bar);
}

void ApplyFrameLayout(QMainWindow *frame)
{
    if (QWidget *area = frame->menuWidget(); area && area->layout())
        area->layout()->activate();
    // LayoutRequest events queued for the frame are delivered now, before its layout is
    // invalidated and redone, so sizes read right after are current.
    QCoreApplication::sendPostedEvents(frame, QEvent::LayoutRequest);
    if (frame->layout()) {
        frame->layout()->invalidate();
        frame->layout()->activate();
    }
}

} // namespace afx

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
END_MESSAGE_MAP()

BOOL CFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd *pParentWnd,
                            CCreateContext *pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // Only a CWinAppEx has saved state to load; with any other application the frame stays as
    // created.
    if (auto *app = dynamic_cast<CWinAppEx *>(AfxGetApp()))
        app->LoadState();
    return TRUE;
}

BOOL CFrameWndEx::EnableAutoHidePanes(DWORD dwDockStyle)
{
    // Only the side bits are kept; other style bits passed in are dropped.
    m_dwAutoHideAlignment = dwDockStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

void CFrameWndEx::DockPane(CBasePane *pBar, UINT, LPCRECT)
{
    auto *frame = qobject_cast<QMainWindow *>(afx::Widget(m_hWnd));
    auto *dock = pBar ? qobject_cast<QDockWidget *>(afx::Widget(pBar->m_hWnd)) : nullptr;
    if (!frame || !dock)
        return;
    // Example: the frame allows left and right, and the pane enables right and bottom, so allowed
    // is right. A pane currently styled top gives side 0, so side falls back to right.
    DWORD allowed = m_dwDockingAlignment & pBar->GetEnabledAlignment();
    DWORD side = pBar->GetCurrentAlignment() & allowed;
    if (!side)
        side = allowed;
    // When several sides remain, the first of left, right, top and bottom wins; when none remains,
    // left.
    const DWORD align = (side & CBRS_ALIGN_LEFT)     ? CBRS_ALIGN_LEFT
                        : (side & CBRS_ALIGN_RIGHT)  ? CBRS_ALIGN_RIGHT
                        : (side & CBRS_ALIGN_TOP)    ? CBRS_ALIGN_TOP
                        : (side & CBRS_ALIGN_BOTTOM) ? CBRS_ALIGN_BOTTOM
                                                     : CBRS_ALIGN_LEFT;
    const Qt::DockWidgetArea area = align == CBRS_ALIGN_RIGHT    ? Qt::RightDockWidgetArea
                                    : align == CBRS_ALIGN_TOP    ? Qt::TopDockWidgetArea
                                    : align == CBRS_ALIGN_BOTTOM ? Qt::BottomDockWidgetArea
                                                                 : Qt::LeftDockWidgetArea;
    // The hidden state is read before setFloating and addDockWidget and put back after them, so
    // docking does not change whether the pane shows.
    const bool hidden = dock->isHidden();
    dock->setFloating(false);
    if (frame->dockWidgetArea(dock) != area)
        frame->addDockWidget(area, dock);
    if (hidden)
        dock->hide();
    // Only a CDockablePane is told the side it docked on.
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
    // A bar without a window yet is ignored; bDelay and bActivate have no effect on plain windows.
    if (pBar && pBar->GetSafeHwnd())
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFrameWndEx::RecalcLayout(BOOL bNotify)
{
    // The top bars and the docking area are laid out first, so the base RecalcLayout fits the view
    // to the new client area.
    if (auto *frame = qobject_cast<QMainWindow *>(afx::Widget(m_hWnd)))
        afx::ApplyFrameLayout(frame);
    CFrameWnd::RecalcLayout(bNotify);
}
