/*
 * Plays the user for tests by feeding input into the toolkit's window-system entry points, the
 * same path its platform plugin uses. Events therefore go through the toolkit's own handling of
 * enter and leave, focus, pop-ups and double clicks instead of being sent straight to widgets.
 * Mouse functions map a window's client point to its top-level window and to the screen, report
 * the pointer entering that window when it changes, then send presses, releases, moves, wheel
 * turns or a drag and drop. Module state keeps the held buttons, the window the pointer is in and
 * a millisecond event clock shared by all mouse events. Key functions pick the window the keys go
 * to, moving focus into the target first, and send press and release pairs. The pixel readers take
 * either the widget's own rendering or what the screen shows, as COLORREF values.
 */
#include "platform/testing/input.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/win/keys.h"
#include "platform/win/keys_p.h"
#include "platform/win/messages.h"
#include "platform/win/wnd_p.h"

// The toolkit's window-system entries, the calls its platform plugins make for the user's input.
// Mouse and keys have the exported entries the toolkit's own test library declares this way; the
// wheel, leaving a window and the flush of queued events are declared as the toolkit exports them.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString &text, bool autorep,
                                    ushort count);

// The drag-and-drop answers, laid out as the toolkit returns them.
struct DropAnswer
{
    bool accepted;
    Qt::DropAction action;
};
struct DragAnswer
{
    bool accepted;
    Qt::DropAction action;
    QRect answerRect;
};

// Only the static entries used here are declared, under the toolkit's class name, so calls bind to
// its exported functions.
class QWindowSystemInterface
{
public:
    static DragAnswer handleDrag(QWindow *window, const QMimeData *dropData, const QPoint &p,
                                 Qt::DropActions supportedActions, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers modifiers);
    static DropAnswer handleDrop(QWindow *window, const QMimeData *dropData, const QPoint &p,
                                 Qt::DropActions supportedActions, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers modifiers);
    static bool handleWheelEvent(QWindow *window, ulong timestamp, const QPointF &local,
                                 const QPointF &global, QPoint pixelDelta, QPoint angleDelta,
                                 Qt::KeyboardModifiers mods, Qt::ScrollPhase phase,
                                 Qt::MouseEventSource source, bool inverted);
    static void handleEnterLeaveEvent(QWindow *enter, QWindow *leave, const QPointF &local,
                                      const QPointF &global);
    static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags);
};

namespace afxtest {
namespace {

// Event times in ms. A press that is no double click comes more than the double-click interval
// after the one before, so separate clicks never merge.
ulong eventTime = 100000;
// Buttons pressed and not yet released; every mouse event carries them as its button state, so a
// move between a press and its release is reported as a drag.
Qt::MouseButtons heldButtons;
// The window the pointer is in: the window system reports entering it before the first move.
QPointer<QWindow> enteredWindow;

// Reports the pointer moving from the window it was in to this one, at most once per change, and
// flushes at once so the enter is delivered before the mouse event that follows.
void enter(QWindow *window, const QPointF &local, const QPointF &global)
{
    if (enteredWindow == window)
        return;
    QWindowSystemInterface::handleEnterLeaveEvent(window, enteredWindow, local, global);
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
    enteredWindow = window;
}

Qt::KeyboardModifiers modifiersOf(UINT keys)
{
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    // Only Control and Shift are taken from the MK_ flags; other bits are ignored.
    if (keys & MK_CONTROL)
        mods |= Qt::ControlModifier;
    if (keys & MK_SHIFT)
        mods |= Qt::ShiftModifier;
    return mods;
}

// The top-level window that receives input for a client point of a window, with the point in
// that window's and in screen coordinates.
QWindow *inputWindow(HWND hWnd, POINT client, QPointF &local, QPointF &global)
{
    QWidget *target = afx::ClientWidget(hWnd);
    if (!target) {
        AfxTrace(TraceLevel::Warning, "afxtest: input for %p, which is no window",
                 static_cast<void *>(hWnd));
        return nullptr;
    }
    QWidget *top = target->window();
    QWindow *window = top->windowHandle();
    // A hidden top-level window gets no input: a warning is traced and null is returned, so the
    // caller sends nothing.
    if (!window || !top->isVisible()) {
        AfxTrace(TraceLevel::Warning, "afxtest: input for window %p, which is not shown",
                 static_cast<void *>(hWnd));
        return nullptr;
    }
    const QPoint at(client.x, client.y);
    // local is relative to the top-level widget; for example, client (5, 5) in a child placed at
    // (100, 40) in its top-level gives local (105, 45).
    local = QPointF(target->mapTo(top, at));
    global = QPointF(target->mapToGlobal(at));
    enter(window, local, global);
    return window;
}

// Inverts afx::VirtualKeyFromQt by searching letters, digits, F1 to F12 and then the listed keys;
// the first match wins, and a virtual key that none of them map to gives 0.
int qtKeyFromVirtual(UINT vk)
{
    static const int candidates[] = {
        Qt::Key_Backspace, Qt::Key_Tab,    Qt::Key_Return, Qt::Key_Shift,  Qt::Key_Control,
        Qt::Key_Alt,       Qt::Key_Escape, Qt::Key_Space,  Qt::Key_PageUp, Qt::Key_PageDown,
        Qt::Key_End,       Qt::Key_Home,   Qt::Key_Left,   Qt::Key_Up,     Qt::Key_Right,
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

// The window that key input goes to: the focus moves into the window first, as the user would
// click it before typing; a child of the window that has the focus keeps it.
QWindow *keyWindow(HWND hWnd)
{
    if (!hWnd) {
        // Whatever has the focus keeps it; an open pop-up takes the keys first.
        QWidget *popup = QApplication::activePopupWidget();
        QWindow *window = popup ? popup->windowHandle() : QGuiApplication::focusWindow();
        if (!window)
            AfxTrace(TraceLevel::Warning, "afxtest: key input with no window focused");
        return window;
    }
    QWidget *target = afx::Widget(hWnd);
    if (!target || !target->window()->windowHandle() || !target->isVisible()) {
        AfxTrace(TraceLevel::Warning, "afxtest: key input for %p, which is no shown window",
                 static_cast<void *>(hWnd));
        return nullptr;
    }
    QWidget *focus = target->window()->focusWidget();
    // Focus moves only when it sits outside the target, so a child of the target that already has
    // focus keeps it.
    if (!focus || (focus != target && !target->isAncestorOf(focus)))
        target->setFocus(Qt::OtherFocusReason);
    return target->window()->windowHandle();
}

void sendKey(HWND hWnd, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    if (QWindow *window = keyWindow(hWnd))
        qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text, false, 1);
    // keyWindow is asked again before the release because the press may move focus or close a
    // window, so the release goes where keys now go.
    if (QWindow *window = keyWindow(hWnd))
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text, false, 1);
}

void sendMouse(QWindow *window, const QPointF &local, const QPointF &global, UINT message,
               UINT keys)
{
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    const ulong doubleClickMs = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Each mouse event is 1 ms after the one before. A BUTTONDOWN also adds the double-click
    // interval so it never pairs with the previous press, while a DBLCLK does not; with a 400 ms
    // interval, DOWN at 100401, UP at 100402 and DBLCLK at 100403 make a double click.
    eventTime += 1;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        eventTime += doubleClickMs;
        [[fallthrough]];
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        type = QEvent::MouseButtonPress;
        button = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK ? Qt::RightButton
                                                                          : Qt::LeftButton;
        heldButtons |= button;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        type = QEvent::MouseButtonRelease;
        button = message == WM_RBUTTONUP ? Qt::RightButton : Qt::LeftButton;
        heldButtons &= ~Qt::MouseButtons(button);
        break;
    // Any other message, such as WM_MOUSEMOVE, is sent as a move with the held buttons unchanged.
    default:
        break;
    }
    qt_handleMouseEvent(window, local, global, heldButtons, button, type, modifiersOf(keys),
                        int(eventTime));
}

} // namespace

void SimulateMouse(HWND hWnd, UINT message, POINT client, UINT keys)
{
    QPointF local, global;
    if (QWindow *window = inputWindow(hWnd, client, local, global))
        sendMouse(window, local, global, message, keys);
}

bool SimulateScreenClick(POINT screen)
{
    const QPoint at(screen.x, screen.y);
    // An open pop-up takes the click wherever it lands; otherwise the last visible top-level
    // window in list order whose frame contains the point takes it, and with none the function
    // returns false.
    QWidget *top = QApplication::activePopupWidget();
    if (!top)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->frameGeometry().contains(at))
                top = w;
    QWindow *window = top ? top->windowHandle() : nullptr;
    if (!window)
        return false;
    const QPointF local(top->mapFromGlobal(at));
    const QPointF global(at);
    enter(window, local, global);
    sendMouse(window, local, global, WM_LBUTTONDOWN, 0);
    sendMouse(window, local, global, WM_LBUTTONUP, 0);
    return true;
}

void SimulateWheel(HWND hWnd, POINT client, int delta, UINT keys)
{
    QPointF local, global;
    QWindow *window = inputWindow(hWnd, client, local, global);
    if (!window)
        return;
    eventTime += 1;
    // delta is the vertical angle delta, for example 120 for one notch away from the user, with no
    // pixel delta; the flush delivers it before the function returns.
    QWindowSystemInterface::handleWheelEvent(window, eventTime, local, global, QPoint(),
                                             QPoint(0, delta), modifiersOf(keys), Qt::NoScrollPhase,
                                             Qt::MouseEventNotSynthesized, false);
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
}

void SimulateMouseLeave(HWND hWnd)
{
    QWidget *target = afx::Widget(hWnd);
    QWindow *window = target ? target->window()->windowHandle() : nullptr;
    if (!window)
        return;
    // The toolkit only reports a leave for the window the pointer is in.
    if (enteredWindow != window) {
        // The pointer was elsewhere: it comes in first, so that it can leave.
        const QPointF centre(window->width() / 2.0, window->height() / 2.0);
        enter(window, centre, QPointF(window->mapToGlobal(centre.toPoint())));
    }
    QWindowSystemInterface::handleEnterLeaveEvent(nullptr, window, QPointF(), QPointF());
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
    enteredWindow = nullptr;
    // The pointer now rests outside every window, so a later move to the point it left from is
    // a move again.
    const QPointF away(-30000, -30000);
    eventTime += 1;
    qt_handleMouseEvent(nullptr, away, away, heldButtons, Qt::NoButton, QEvent::MouseMove,
                        Qt::NoModifier, int(eventTime));
}

bool SimulateDrop(HWND hWnd, POINT client, const std::vector<CString> &programPaths)
{
    QPointF local, global;
    QWindow *window = inputWindow(hWnd, client, local, global);
    if (!window)
        return false;
    QMimeData data;
    QList<QUrl> urls;
    // Each program path is turned into an OS path and then a file URL.
    for (const CString &path : programPaths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(ToOsPath(path))));
    data.setUrls(urls);
    const QPoint at = local.toPoint();
    // The copy is offered first as a drag; if it is refused, a drag without data lets it leave and
    // no drop is made. Otherwise the drop's acceptance is returned.
    const DragAnswer drag = QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction,
                                                               Qt::LeftButton, Qt::NoModifier);
    if (!drag.accepted) {
        QWindowSystemInterface::handleDrag(window, nullptr, at, Qt::CopyAction, Qt::NoButton,
                                           Qt::NoModifier); // the drag leaves
        return false;
    }
    return QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton,
                                              Qt::NoModifier)
        .accepted;
}

void PressKey(HWND hWnd, UINT vk, bool shift, bool ctrl)
{
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (ctrl)
        mods |= Qt::ControlModifier;
    // The space bar carries its character, as the window system sends it: a text control takes
    // the key as text instead of passing it on unhandled.
    const QString text = vk == VK_SPACE && !ctrl ? QStringLiteral(" ") : QString();
    sendKey(hWnd, qtKeyFromVirtual(vk), mods, text);
}

void HoldKey(HWND hWnd, UINT vk, int nRepeats)
{
    const int key = qtKeyFromVirtual(vk);
    // Sends nRepeats + 1 presses, the first a normal press and the rest auto-repeats, then one
    // release; nRepeats 2 gives press, repeat, repeat, release.
    for (int i = 0; i <= nRepeats; ++i)
        if (QWindow *window = keyWindow(hWnd))
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0, 1);
    if (QWindow *window = keyWindow(hWnd))
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
}

void TypeText(HWND hWnd, const char *gbk)
{
    // Each character is typed as a press and release carrying it as text. An ASCII letter of
    // either case also carries Key_A to Key_Z with no Shift, so 'b' is sent as Key_B with text
    // "b", and any other character is sent as Key_unknown.
    for (QChar ch : afx::ToQString(gbk)) {
        const int key = ch.isLetter() && ch.unicode() < 0x80
                            ? int(Qt::Key_A + (ch.toUpper().unicode() - 'A'))
                            : int(Qt::Key_unknown);
        sendKey(hWnd, key, Qt::NoModifier, QString(ch));
    }
}

void PressMenuKey(HWND hWnd)
{
    QWidget *target = afx::Widget(hWnd);
    if (!target)
        return;
    // A keyboard-reason context menu event at the widget's origin, sent straight to the widget
    // rather than through the window system.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                            target->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(target, &event);
}

std::optional<COLORREF> WindowPixel(HWND hWnd, POINT client)
{
    QWidget *widget = afx::ClientWidget(hWnd);
    // A point outside the client rectangle gives no value.
    if (!widget || !widget->rect().contains(client.x, client.y))
        return std::nullopt;
    // The window paints itself now, as its next paint event would show it.
    const QImage image = widget->grab(QRect(client.x, client.y, 1, 1)).toImage();
    if (!image.valid(0, 0))
        return std::nullopt;
    const QRgb pixel = image.pixel(0, 0);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

std::optional<COLORREF> ShownPixel(HWND hWnd, POINT client)
{
    QWidget *widget = afx::ClientWidget(hWnd);
    if (!widget || !widget->rect().contains(client.x, client.y))
        return std::nullopt;
    // Reads what the screen shows at that point, including anything drawn over the window, unlike
    // WindowPixel, which renders the widget alone.
    const QPoint at = widget->mapToGlobal(QPoint(client.x, client.y));
    QScreen *screen = widget->screen();
    const QImage image = screen ? screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage() : QImage();
    if (!image.valid(0, 0))
        return std::nullopt;
    const QRgb pixel = image.pixel(0, 0);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

std::vector<COLORREF> Screenshot(HWND hWnd, const RECT &screen)
{
    QWidget *widget = afx::Widget(hWnd);
    if (!widget)
        return {};
    QWidget *top = widget->window();
    // The screen rectangle is mapped into the top-level widget, with right and bottom exclusive;
    // an empty area or one not wholly inside the top-level gives an empty vector.
    const QRect area(top->mapFromGlobal(QPoint(screen.left, screen.top)),
                     QSize(screen.right - screen.left, screen.bottom - screen.top));
    if (area.isEmpty() || !top->rect().contains(area))
        return {};
    const QImage image = top->grab(area).toImage();
    std::vector<COLORREF> pixels;
    pixels.reserve(size_t(area.width()) * size_t(area.height()));
    // Pixels are row-major with the top row first, so the pixel at (x, y) is at index y * width +
    // x.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            pixels.push_back(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)));
        }
    return pixels;
}

} // namespace afxtest
