#include "platform/testing/mouse_hooks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/win/messages.h"
#include "platform/win/wnd_p.h"

namespace afxtest {

void SimulateMouse(HWND hWnd, UINT message, POINT pt)
{
    QWidget *w = afx::ClientWidget(hWnd);
    if (!w)
        return;
    const QPointF local(pt.x, pt.y);
    const QPointF global = w->mapToGlobal(local);
    SetCursorPos(int(global.x()), int(global.y()));
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    static Qt::MouseButtons held;
    switch (message) {
    case WM_LBUTTONDOWN:
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        held |= Qt::LeftButton;
        break;
    case WM_LBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick;
        button = Qt::LeftButton;
        held |= Qt::LeftButton;
        break;
    case WM_LBUTTONUP:
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        held &= ~Qt::MouseButtons(Qt::LeftButton);
        break;
    default:
        break;
    }
    buttons = held;
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void SimulateMouseLeave(HWND hWnd)
{
    QWidget *w = afx::Widget(hWnd);
    if (!w)
        return;
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

void SimulateWheel(HWND hWnd, POINT pt, int delta)
{
    QWidget *w = afx::ClientWidget(hWnd);
    if (!w)
        return;
    const QPointF local(pt.x, pt.y);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace afxtest
