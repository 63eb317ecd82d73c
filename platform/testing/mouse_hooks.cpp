/*
 * Turns simulated mouse input into toolkit events sent straight to the widget behind a window
 * handle. Moves and left-button presses, double clicks and releases share one static set of held
 * buttons, so a move after a press reports the left button held until its release arrives. Each
 * mouse event first moves the system cursor to its screen point. Mouse and wheel events each keep
 * their latest event alive and stamp every new one with a rising time.
 */
#include "platform/testing/mouse_hooks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>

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
    // The cursor goes to the event's screen point before the event is sent, so a cursor-position
    // query made while handling it sees that point.
    SetCursorPos(int(global.x()), int(global.y()));
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    // Persists across calls: a press or double click adds the left button, a release removes it,
    // and any other message leaves it, so moves in between carry the held button.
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
    // Each event gets its own address and time stamp: the layer's input filter tells a new
    // event from one that the toolkit hands on to a parent by these.
    static std::unique_ptr<QMouseEvent> previous;
    static quint64 time = 1000;
    auto e = std::make_unique<QMouseEvent>(type, local, global, button, buttons, Qt::NoModifier);
    e->setTimestamp(++time);
    QCoreApplication::sendEvent(w, e.get());
    // Keeping the sent event alive until the next one replaces it means the next allocation cannot
    // reuse its address, so each event's address differs from the previous one's.
    previous = std::move(e);
}

void SimulateMouseLeave(HWND hWnd)
{
    // Leave goes to the window's own widget rather than its client widget.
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
    static std::unique_ptr<QWheelEvent> previous;
    // A count of its own, starting far from the mouse events' count at 1000.
    static quint64 time = 1000000;
    auto e = std::make_unique<QWheelEvent>(local, w->mapToGlobal(local), QPoint(),
                                           QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                           Qt::NoScrollPhase, false);
    e->setTimestamp(++time);
    QCoreApplication::sendEvent(w, e.get());
    previous = std::move(e);
}

} // namespace afxtest
