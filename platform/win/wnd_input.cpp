// Input translation: toolkit input events become the window messages of the window under
// them, through PreTranslateMessage and the message maps; also dropped files and the cursor.

#include <cstring>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include "platform/gdi/gdi_p.h"
#include "platform/win/dialog.h"
#include "platform/win/keys_p.h"
#include "platform/win/winapp.h"
#include "platform/win/wnd_internal.h"

namespace afx {

// The toolkit's own processing was asked for by the handler of the current input message.
bool defaultRequested = false;

// The input message being dispatched from the toolkit: Default() for it lets the toolkit do its
// own processing; for any other message Default() runs DefWindowProc.
HWND toolkitInputWnd = nullptr;
UINT toolkitInputMessage = 0;

namespace {

// One entry for each input event the toolkit is dispatching, innermost last (a handler may send
// input of its own): set once the event became a message, so its hand-on to the parents of
// that window is not delivered again.
std::vector<bool> inputDispatches;

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// The last pointer position seen (screen coordinates).
QPoint lastCursorPos;
bool haveCursorPos = false;

} // namespace

namespace {

UINT mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Turns an input event into the message that the original platform would deliver, or returns
// FALSE for events that carry none.
bool translateInput(QObject *obj, QEvent *e, HWND hWnd, MSG &msg)
{
    msg = MSG{hWnd, 0, 0, 0, 0, 0, 0};
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        QWidget *client = ClientWidget(hWnd);
        QPoint pos = me->globalPosition().toPoint();
        if (client)
            pos = client->mapFromGlobal(pos);
        const bool right = me->button() == Qt::RightButton;
        const bool middle = me->button() == Qt::MiddleButton;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            msg.message = right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
            break;
        case QEvent::MouseButtonDblClick:
            // The toolkit delivers the second press of a double click as this event alone.
            msg.message = right ? WM_RBUTTONDBLCLK : middle ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
            break;
        case QEvent::MouseButtonRelease:
            msg.message = right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
            break;
        default:
            msg.message = WM_MOUSEMOVE;
            break;
        }
        msg.wParam = mouseFlags(me->buttons(), me->modifiers());
        msg.lParam = MAKELPARAM(pos.x(), pos.y());
        QPoint g = me->globalPosition().toPoint();
        lastCursorPos = g;
        haveCursorPos = true;
        msg.ptX = g.x();
        msg.ptY = g.y();
        return true;
    }
    case QEvent::Wheel: {
        auto *we = static_cast<QWheelEvent *>(e);
        const int delta = we->angleDelta().y();
        if (delta == 0)
            return false;
        const QPoint g = we->globalPosition().toPoint();
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(mouseFlags(we->buttons(), we->modifiers()), WORD(short(delta)));
        msg.lParam = MAKELPARAM(g.x(), g.y());
        msg.ptX = g.x();
        msg.ptY = g.y();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(e);
        UINT vk = VirtualKeyFromQt(ke->key());
        if (!vk)
            return false;
        const bool alt = ke->modifiers() & Qt::AltModifier;
        if (e->type() == QEvent::KeyPress)
            msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        else
            msg.message = alt ? WM_SYSKEYUP : WM_KEYUP;
        msg.wParam = vk;
        msg.lParam = MAKELPARAM(1, 0);
        return true;
    }
    default:
        (void)obj;
        return false;
    }
}

// Mouse buttons and moves over the parts of a control outside its client area (a rich edit's
// scroll bars) are no client input; the wheel is, and so are keys, which go to the control itself
// whatever part of it shows the focus.
bool isNonClientMouse(QObject *obj, QEvent *e, HWND hWnd)
{
    if (e->type() == QEvent::Wheel || e->type() == QEvent::KeyPress
        || e->type() == QEvent::KeyRelease)
        return false;
    WndRecord *rec = Record(hWnd);
    if (!rec || !dynamic_cast<NativeControl *>(rec->widget.data()) || !rec->client)
        return false;
    for (QObject *o = obj; o; o = o->parent())
        if (o == rec->client)
            return false;
    return true;
}

// Input goes first through PreTranslateMessage of the window and each of its ancestors, then to
// the window's own message map.
class InputFilter : public QObject
{
public:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            NoteKeyEvent(static_cast<QKeyEvent *>(e));
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return input(obj, e);
        case QEvent::Paint:
            return paint(obj);
        case QEvent::Leave:
            if (HWND h = HandleOf(obj); h && Widget(h) == obj)
                NoteMouseLeave(h);
            return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return focus(obj, e);
        case QEvent::EnabledChange:
            if (HWND h = HandleOf(obj); h && Widget(h) == obj)
                ::SendMessage(h, WM_ENABLE, static_cast<QWidget *>(obj)->isEnabled(), 0);
            return false;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (HWND h = HandleOf(obj); h && Widget(h) == obj)
                ::SendMessage(h, WM_ACTIVATE,
                              e->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return dragEnter(obj, static_cast<QDropEvent *>(e));
        case QEvent::Drop:
            return drop(obj, static_cast<QDropEvent *>(e));
        case QEvent::Close:
            return close(obj, static_cast<QCloseEvent *>(e));
        case QEvent::Resize:
            return resize(obj);
        case QEvent::Hide:
            if (obj->isWidgetType() && !e->spontaneous())
                KeepFocusInFrame(static_cast<QWidget *>(obj));
            return false;
        default:
            return false;
        }
    }

private:
    bool input(QObject *obj, QEvent *e)
    {
        if (!obj->isWidgetType())
            return false;
        // Keys typed into a ribbon box are the box's alone; a disabled window (one whose
        // top-level window waits for a message box among them) takes none.
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            && (focusOwnsItsKeys() || !static_cast<QWidget *>(obj)->isEnabled()))
            return false;
        if (!inputDispatches.empty() && inputDispatches.back())
            return false; // handed on to a parent: the window under it had the message
        HWND hWnd = HandleOf(obj);
        if (!hWnd)
            return false;
        // A toolkit dialog of the layer's own (a message box, the colour or file dialog) takes
        // its input alone: the window it stands over never sees it.
        if (QWidget *top = static_cast<QWidget *>(obj)->window();
            qobject_cast<QDialog *>(top) && Widget(hWnd) && Widget(hWnd)->window() != top)
            return false;
        if (isNonClientMouse(obj, e, hWnd))
            return false; // a control's own scroll bars: the toolkit handles them
        MSG msg;
        if (!translateInput(obj, e, hWnd, msg))
            return false;
        if (!inputDispatches.empty())
            inputDispatches.back() = true;

        HWND top = nullptr;
        bool takenByDialog = false;
        for (HWND h = hWnd; h;) {
            WndRecord *rec = Record(h);
            if (!rec)
                break;
            HWND parent = rec->parent;
            if (rec->owner && rec->owner->PreTranslateMessage(&msg))
                return true;
            // The dialog manager takes keyboard input aimed at a dialog or its controls: the
            // windows around the dialog do not pre-translate it as well.
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && rec->owner
                && rec->owner->IsKindOf(RUNTIME_CLASS(CDialog))) {
                takenByDialog = true;
                break;
            }
            top = h;
            h = parent;
        }
        // Input of the program's other top-level windows has the main window's
        // pre-translation as its last chance.
        if (CWnd *main = AfxGetMainWnd(); !takenByDialog && main && Record(main->m_hWnd) && top
                                          && top != main->m_hWnd && main->PreTranslateMessage(&msg))
            return true;
        if (!Record(hWnd))
            return true;
        if (msg.message == WM_MOUSEMOVE) {
            setCursor(hWnd);
            NoteMouseMove(hWnd, QPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
            if (!Record(hWnd))
                return true;
        }
        defaultRequested = false;
        HWND savedWnd = std::exchange(toolkitInputWnd, hWnd);
        UINT savedMessage = std::exchange(toolkitInputMessage, msg.message);
        const bool handled = dispatchInput(hWnd, msg, e);
        toolkitInputWnd = savedWnd;
        toolkitInputMessage = savedMessage;
        return handled && !defaultRequested;
    }

    // The focus is in a field marked as keeping its keys (kOwnKeysProperty).
    static bool focusOwnsItsKeys()
    {
        for (QWidget *w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (w->property(kOwnKeysProperty).toBool())
                return true;
        return false;
    }

    // WM_SETCURSOR before each move: a window that answers FALSE gets its default cursor.
    static void setCursor(HWND hWnd)
    {
        WndRecord *rec = Record(hWnd);
        if (!rec || !rec->owner || !rec->owner->FindMessageEntry(WM_SETCURSOR, 0, 0))
            return;
        QPointer<QWidget> widget = ClientWidget(hWnd);
        QPointer<QWidget> saved = std::exchange(cursorTarget, widget);
        LRESULT set = ::SendMessage(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd),
                                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (!set && widget)
            widget->unsetCursor();
        cursorTarget = saved;
    }

    static bool paint(QObject *obj)
    {
        auto *w = qobject_cast<QWidget *>(obj);
        HWND hWnd = HandleOf(obj);
        if (!w || !hWnd || ClientWidget(hWnd) != w)
            return false;
        return PaintWindow(hWnd, w);
    }

    static bool focus(QObject *obj, QEvent *e)
    {
        HWND hWnd = HandleOf(obj);
        if (!hWnd || Widget(hWnd) != obj)
            return false;
        HWND other = HandleOf(QApplication::focusWidget());
        ::SendMessage(hWnd, e->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS,
                      reinterpret_cast<WPARAM>(other == hWnd ? nullptr : other), 0);
        return false;
    }

    static bool dispatchInput(HWND hWnd, const MSG &msg, QEvent *e)
    {
        WndRecord *rec = Record(hWnd);
        if (!rec || !rec->owner)
            return false;
        CWnd *owner = rec->owner;
        bool handled = owner->FindMessageEntry(msg.message, 0, 0) != nullptr;
        if (handled)
            owner->WindowProc(msg.message, msg.wParam, msg.lParam);
        if (e->type() == QEvent::KeyPress && Record(hWnd)) {
            auto *ke = static_cast<QKeyEvent *>(e);
            CString text = FromQString(ke->text());
            if (!text.IsEmpty() && (unsigned char)text[0] >= 0x20
                && owner->FindMessageEntry(WM_CHAR, 0, 0)) {
                UINT ch = (unsigned char)text[0];
                if (text.GetLength() >= 2 && IsGbkLeadByte((unsigned char)text[0]))
                    ch = (ch << 8) | (unsigned char)text[1];
                owner->WindowProc(WM_CHAR, ch, MAKELPARAM(1, 0));
                handled = true;
            }
        }
        return handled;
    }

    // Files go to the window under the pointer or its nearest ancestor that accepts them
    // (WS_EX_ACCEPTFILES), as on the original platform, also past a control that would take a
    // drop of its own kind (a text control would insert the file names).
    static HWND fileDropTarget(QObject *obj, QDropEvent *e)
    {
        if (!obj->isWidgetType() || !e->mimeData()->hasUrls())
            return nullptr;
        for (HWND h = HandleOf(obj); h;) {
            WndRecord *rec = Record(h);
            if (!rec)
                return nullptr;
            if (rec->exStyle & WS_EX_ACCEPTFILES)
                return h;
            h = rec->parent;
        }
        return nullptr;
    }

    static bool dragEnter(QObject *obj, QDropEvent *e)
    {
        if (!fileDropTarget(obj, e))
            return false;
        e->acceptProposedAction();
        return true;
    }

    static bool drop(QObject *obj, QDropEvent *e)
    {
        HWND hWnd = fileDropTarget(obj, e);
        if (!hWnd)
            return false;
        std::vector<CString> files;
        for (const QUrl &url : e->mimeData()->urls())
            if (url.isLocalFile())
                files.push_back(FromOsPath(url.toLocalFile().toStdString()));
        e->acceptProposedAction();
        if (!files.empty())
            ::SendMessage(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(AfxCreateDropHandle(files)),
                          0);
        return true;
    }

    static bool close(QObject *obj, QCloseEvent *e)
    {
        HWND hWnd = HandleOf(obj);
        WndRecord *rec = Record(hWnd);
        if (!rec || rec->widget != obj || rec->destroying)
            return false;
        e->ignore(); // the window decides through WM_CLOSE whether it goes
        ::SendMessage(hWnd, WM_CLOSE, 0, 0);
        return true;
    }

    static bool resize(QObject *obj)
    {
        HWND hWnd = HandleOf(obj);
        WndRecord *rec = Record(hWnd);
        if (!rec)
            return false;
        // A frame's client area is laid out after the frame itself, so its size is known only
        // when the client area resizes.
        const bool separateClient = rec->client && rec->client != rec->widget;
        if (obj != (separateClient ? rec->client.data() : rec->widget.data()))
            return false;
        if (dynamic_cast<NativeControl *>(rec->widget.data()))
            return false; // reports its own size once its client area is laid out
        QWidget *client = rec->client ? rec->client.data() : rec->widget.data();
        UINT kind = rec->widget->isMaximized()   ? SIZE_MAXIMIZED
                    : rec->widget->isMinimized() ? SIZE_MINIMIZED
                                                 : SIZE_RESTORED;
        ::SendMessage(hWnd, WM_SIZE, kind, MAKELPARAM(client->width(), client->height()));
        return false;
    }
};

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (!isInputEvent(event->type()))
        return QApplication::notify(receiver, event);
    inputDispatches.push_back(false);
    struct Pop
    {
        ~Pop() { inputDispatches.pop_back(); }
    } pop;
    return QApplication::notify(receiver, event);
}

void InstallEventPlumbing()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    qApp->installEventFilter(new InputFilter);
    PostedMessageDispatcher();
}

} // namespace afx

using namespace afx;

// ---- drop handles --------------------------------------------------------------------------

struct HDROP__
{
    std::vector<CString> files;
};

HDROP AfxCreateDropHandle(const std::vector<CString> &files)
{
    return new HDROP__{files};
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    if (!hDrop)
        return 0;
    if (iFile == 0xFFFFFFFF)
        return UINT(hDrop->files.size());
    if (iFile >= hDrop->files.size())
        return 0;
    const CString &name = hDrop->files[iFile];
    if (!lpszFile || cch == 0)
        return UINT(name.GetLength());
    UINT n = std::min<UINT>(UINT(name.GetLength()), cch - 1);
    std::memcpy(lpszFile, name.GetString(), n);
    lpszFile[n] = '\0';
    return n;
}

void DragFinish(HDROP hDrop)
{
    delete hDrop;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    QPoint p = haveCursorPos ? lastCursorPos : QCursor::pos();
    *lpPoint = POINT{p.x(), p.y()};
    return TRUE;
}

int ShowCursor(BOOL bShow)
{
    static int counter = 0;
    const bool wasShown = counter >= 0;
    counter += bShow ? 1 : -1;
    const bool shown = counter >= 0;
    if (wasShown != shown && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (shown)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
    return counter;
}

BOOL SetCursorPos(int x, int y)
{
    lastCursorPos = QPoint(x, y);
    haveCursorPos = true;
    QCursor::setPos(x, y);
    return TRUE;
}

HWND WindowFromPoint(POINT point)
{
    // Visible top-level windows by their geometry (the active one first), then the deepest
    // child under the point; this works the same without a window system.
    const QPoint global(point.x, point.y);
    QList<QWidget *> tops = QApplication::topLevelWidgets();
    if (QWidget *active = QApplication::activeWindow()) {
        tops.removeAll(active);
        tops.prepend(active);
    }
    for (QWidget *top : tops) {
        if (!top->isVisible() || !top->frameGeometry().contains(global))
            continue;
        QWidget *child = top->childAt(top->mapFromGlobal(global));
        if (HWND h = HandleOf(child ? child : top))
            return h;
    }
    return nullptr;
}

CWnd *AfxWindowFromPoint(POINT point)
{
    return CWnd::FromHandle(WindowFromPoint(point));
}
