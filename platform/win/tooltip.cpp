#include "platform/win/tooltip.h"

#include <QApplication>
#include <QToolTip>

#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd *pParentWnd, DWORD dwStyle)
{
    return CreateEx(0, "tooltips_class32", nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd *pWnd, LPCTSTR lpszText)
{
    if (!m_hWnd || !pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    for (Tool &tool : m_tools) {
        if (tool.hWnd == pWnd->GetSafeHwnd()) {
            tool.strText = lpszText;
            return TRUE;
        }
    }
    // Moves over the tool reach its owner with no button down too, as on the original.
    if (QWidget *widget = Widget(pWnd->GetSafeHwnd()))
        widget->setMouseTracking(true);
    m_tools.push_back({pWnd->GetSafeHwnd(), lpszText});
    return TRUE;
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    if (!lpMsg || lpMsg->message != WM_MOUSEMOVE)
        return;
    for (const Tool &tool : m_tools) {
        if (tool.hWnd != lpMsg->hwnd)
            continue;
        QWidget *widget = Widget(tool.hWnd);
        if (!m_bActive || !widget || !widget->isVisible() || tool.strText.IsEmpty())
            return;
        const QPoint pos = lpMsg->ptX || lpMsg->ptY
                               ? QPoint(lpMsg->ptX, lpMsg->ptY)
                               : widget->mapToGlobal(QPoint(GET_X_LPARAM(lpMsg->lParam),
                                                            GET_Y_LPARAM(lpMsg->lParam)));
        if (!QToolTip::isVisible() || QToolTip::text() != ToQString(tool.strText))
            QToolTip::showText(pos, ToQString(tool.strText), widget);
        return;
    }
    Pop();
}

// The toolkit fades its tip out over a short time; the original hides it at once, so the tip
// window is hidden here as well.
void CToolTipCtrl::Pop()
{
    QToolTip::hideText();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label"))
            w->hide();
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    m_bActive = bActivate;
    if (!bActivate)
        Pop();
}
