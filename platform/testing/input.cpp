#include "platform/testing/input.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/win/keys_p.h"
#include "platform/win/wnd_p.h"

namespace afxtest {
namespace {

int qtKeyFromVirtual(UINT vk)
{
    static const int candidates[] = {
        Qt::Key_Backspace, Qt::Key_Tab,    Qt::Key_Return,   Qt::Key_Shift, Qt::Key_Control,
        Qt::Key_Alt,       Qt::Key_Escape, Qt::Key_Space,    Qt::Key_PageUp, Qt::Key_PageDown,
        Qt::Key_End,       Qt::Key_Home,   Qt::Key_Left,     Qt::Key_Up,     Qt::Key_Right,
        Qt::Key_Down,      Qt::Key_Insert, Qt::Key_Delete};
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        if (afx::VirtualKeyFromQt(key) == vk)
            return key;
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        if (afx::VirtualKeyFromQt(key) == vk)
            return key;
    for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
        if (afx::VirtualKeyFromQt(key) == vk)
            return key;
    for (int key : candidates)
        if (afx::VirtualKeyFromQt(key) == vk)
            return key;
    return 0;
}

void send(QWidget *target, QEvent &event)
{
    if (target)
        QApplication::sendEvent(target, &event);
}

} // namespace

void TypeText(HWND hWnd, const char *gbk)
{
    const QString text = afx::ToQString(gbk);
    for (QChar ch : text) {
        QWidget *target = afx::Widget(hWnd);
        if (!target)
            return;
        const int key = ch.isLetter() && ch.unicode() < 0x80 ? int(Qt::Key_A + (ch.toUpper().unicode() - 'A'))
                                                             : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        send(target, press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        send(afx::Widget(hWnd), release);
    }
}

void PressKey(HWND hWnd, UINT vk, bool shift, bool ctrl)
{
    const int key = qtKeyFromVirtual(vk);
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (ctrl)
        mods |= Qt::ControlModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    send(afx::Widget(hWnd), press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    send(afx::Widget(hWnd), release);
}

void SendMouse(HWND hWnd, UINT message, POINT client)
{
    QWidget *target = afx::ClientWidget(hWnd);
    if (!target)
        return;
    const QPointF local(client.x, client.y);
    const QPointF global = target->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held = Qt::NoButton;
    switch (message) {
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::LeftButton, held = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::RightButton, held = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::RightButton; break;
    default: break;
    }
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    send(target, event);
}

void TurnWheel(HWND hWnd, int delta, POINT client)
{
    QWidget *target = afx::ClientWidget(hWnd);
    if (!target)
        return;
    const QPointF local(client.x, client.y);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    send(target, event);
}

void PressMenuKey(HWND hWnd)
{
    QWidget *target = afx::Widget(hWnd);
    if (!target)
        return;
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), target->mapToGlobal(QPoint(0, 0)));
    send(target, event);
}

COLORREF WindowPixel(HWND hWnd, POINT client)
{
    QWidget *target = afx::ClientWidget(hWnd);
    if (!target)
        return 0;
    const QImage image = target->grab().toImage();
    if (!image.valid(client.x, client.y))
        return 0;
    const QColor c = image.pixelColor(client.x, client.y);
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace afxtest
