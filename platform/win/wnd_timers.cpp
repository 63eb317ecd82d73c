#include "platform/win/wnd.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/gdi/gdi_p.h"
#include "platform/testing/hooks.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/keys_p.h"
#include "platform/win/popupmenu_p.h"
#include "platform/win/winapp.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

const char *const kHandleProperty = "quill_hwnd";

std::unordered_map<UINT_PTR, WndRecord> &registry()
{
    static std::unordered_map<UINT_PTR, WndRecord> map;
    return map;
}

UINT_PTR nextHandle = 0x10000;

// The toolkit's own processing was asked for by the handler of the current input message.
bool defaultRequested = false;

// The input message being dispatched from the toolkit: Default() for it lets the toolkit do its
// own processing; for any other message Default() runs DefWindowProc.
HWND toolkitInputWnd = nullptr;
UINT toolkitInputMessage = 0;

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

HWND RegisterWindow(CWnd *owner, QWidget *widget, QWidget *client, HWND parent, UINT id,
                    DWORD style, DWORD exStyle)
{
    UINT_PTR value = (nextHandle += 4);
    WndRecord &rec = registry()[value];
    rec.owner = owner;
    rec.widget = widget;
    rec.client = client ? client : widget;
    rec.parent = parent;
    rec.id = id;
    rec.style = style;
    rec.exStyle = exStyle;
    widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(value));
    return reinterpret_cast<HWND>(value);
}

WndRecord *Record(HWND hWnd)
{
    auto it = registry().find(reinterpret_cast<UINT_PTR>(hWnd));
    return it == registry().end() ? nullptr : &it->second;
}

HWND HandleOf(const QObject *object)
{
    for (; object; object = object->parent()) {
        QVariant v = object->property(kHandleProperty);
        if (v.isValid()) {
            HWND h = reinterpret_cast<HWND>(UINT_PTR(v.toULongLong()));
            if (Record(h))
                return h;
        }
    }
    return nullptr;
}

QWidget *Widget(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    return rec ? rec->widget.data() : nullptr;
}

LRESULT SendNotify(HWND hWnd, UINT code, NMHDR *header)
{
    WndRecord *rec = Record(hWnd);
    if (!rec)
        return 0;
    header->hwndFrom = hWnd;
    header->idFrom = rec->id;
    header->code = code;
    const UINT id = rec->id;
    const HWND parent = rec->parent;
    if (CWnd *owner = rec->owner) {
        if (const AFX_MSGMAP_ENTRY *e =
                owner->FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, code, 0)) {
            LRESULT result = 0;
            e->pfn(owner, AFX_MSGCALL{WM_NOTIFY, id, reinterpret_cast<LPARAM>(header), id, header,
                                      &result});
            return result;
        }
    }
    return parent ? ::SendMessage(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(header)) : 0;
}

QWidget *ClientWidget(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    return rec ? rec->client.data() : nullptr;
}

std::vector<HWND> Children(HWND hWnd)
{
    std::vector<HWND> children;
    for (auto &[value, rec] : registry())
        if (rec.parent == hWnd)
            children.push_back(reinterpret_cast<HWND>(value));
    std::sort(children.begin(), children.end()); // creation order
    return children;
}

QString ToQString(const char *gbk)
{
    if (!gbk)
        return QString();
    // ASCII text reads the same in both encodings.
    const char *p = gbk;
    while (*p && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (!*p)
        return QString::fromLatin1(gbk, qsizetype(p - gbk));
    std::u16string text = GbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString ToQString(const CString &gbk)
{
    return ToQString(gbk.GetString());
}

CString FromQString(const QString &text)
{
    return Utf16ToGbk(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
}

void NotifyParent(HWND hControl, UINT nCode)
{
    WndRecord *rec = Record(hControl);
    if (!rec || !rec->parent)
        return;
    ::SendMessage(rec->parent, WM_COMMAND, MAKEWPARAM(rec->id, nCode),
                  reinterpret_cast<LPARAM>(hControl));
}

namespace {

// A window shown without activation must leave activation and the focus where they were. Where
// the platform activates every window it shows anyway (the offscreen platform does), this
// filter hands them back to the window and the widget that had them before the show.
class KeepActivationFilter : public QObject
{
public:
    explicit KeepActivationFilter(QObject *parent) : QObject(parent) {}
    QPointer<QWidget> previousActive;
    QPointer<QWidget> previousFocus;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && previousActive) {
            previousActive->activateWindow();
            if (previousFocus)
                previousFocus->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
};

void ShowWithoutActivating(QWidget *w)
{
    if (w->isWindow() && !w->isVisible()) {
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
        const QString name = QStringLiteral("quill_keep_activation");
        auto *filter = static_cast<KeepActivationFilter *>(
            w->findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
        if (!filter) {
            filter = new KeepActivationFilter(w);
            filter->setObjectName(name);
            w->installEventFilter(filter);
        }
        filter->previousActive = QApplication::activeWindow();
        filter->previousFocus = QApplication::focusWidget();
        if (filter->previousActive == w)
            filter->previousActive = nullptr;
    }
    w->show();
}

} // namespace

namespace {

// Posted messages travel through the toolkit's event queue, so they keep their order and are
// dropped when their window is gone by the time they arrive.
class PostedMessageEvent : public QEvent
{
public:
    static QEvent::Type type()
    {
        static int t = QEvent::registerEventType();
        return QEvent::Type(t);
    }
    PostedMessageEvent(HWND h, UINT m, WPARAM w, LPARAM l)
        : QEvent(type()), hWnd(h), message(m), wParam(w), lParam(l)
    {}
    // A message that carries a text: both parameters point into the event's own copies, which
    // live until the event is deleted after its delivery (or unused).
    PostedMessageEvent(HWND h, UINT m, const char *text)
        : QEvent(type()), hWnd(h), message(m), first(text), second(text)
    {
        wParam = reinterpret_cast<WPARAM>(first.c_str());
        lParam = reinterpret_cast<LPARAM>(second.c_str());
    }
    HWND hWnd;
    UINT message;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string first, second;
};

class Dispatcher : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() != PostedMessageEvent::type())
            return QObject::event(e);
        auto *pm = static_cast<PostedMessageEvent *>(e);
        if (Record(pm->hWnd))
            ::SendMessage(pm->hWnd, pm->message, pm->wParam, pm->lParam);
        return true;
    }
};

Dispatcher *dispatcher()
{
    static Dispatcher *d = new Dispatcher;
    return d;
}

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
// scroll bars) are no client input; the wheel is.
bool isNonClientMouse(QObject *obj, QEvent *e, HWND hWnd)
{
    if (e->type() == QEvent::Wheel)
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
        default:
            return false;
        }
    }

private:
    bool input(QObject *obj, QEvent *e)
    {
        if (!obj->isWidgetType())
            return false;
        if (!inputDispatches.empty() && inputDispatches.back())
            return false; // handed on to a parent: the window under it had the message
        HWND hWnd = HandleOf(obj);
        if (!hWnd)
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
    dispatcher();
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

// ---- CWnd ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    if (m_hWnd && Record(m_hWnd)) {
        if (QCoreApplication::instance())
            DestroyWindow();
        else
            registry().erase(reinterpret_cast<UINT_PTR>(m_hWnd));
    }
}

CWnd *CWnd::FromHandle(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    return rec ? rec->owner : nullptr;
}

BOOL CWnd::Attach(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || m_hWnd)
        return FALSE;
    if (rec->ownerIsGeneric) {
        rec->owner->m_hWnd = nullptr; // the window stays; only its stand-in object goes
        delete rec->owner;
    }
    rec->owner = this;
    rec->ownerIsGeneric = false;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (WndRecord *rec = Record(h)) {
        rec->owner = new CWnd;
        rec->owner->m_hWnd = h;
        rec->ownerIsGeneric = true;
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd *pParent)
{
    CWnd *item = pParent ? pParent->GetDlgItem(int(nID)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT &)
{
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                  CWnd *pParentWnd, UINT nID, void *pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT &rect, CWnd *pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    CREATESTRUCT cs{lpParam, nullptr, nIDorHMenu,    hWndParent,     nHeight,       nWidth,
                    y,       x,       LONG(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    return CreateFromStruct(cs, UINT(reinterpret_cast<UINT_PTR>(nIDorHMenu)));
}

HWND CWnd::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    if (cs.hwndParent && !parent)
        return nullptr;
    QWidget *w = CreateWidgetForClass(cs, (cs.style & WS_CHILD) ? parent : nullptr);
    if (!(cs.style & WS_CHILD) && parent) {
        // An owned top-level window (popup or dialog) stays above its owner.
        w->setParent(parent->window(), w->windowFlags() | Qt::Window);
    }
    w->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    if (cs.lpszName)
        w->setWindowTitle(ToQString(cs.lpszName));
    HWND h = RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
    if (cs.lpszClass)
        Record(h)->className = cs.lpszClass;
    ConnectControl(w, h);
    return h;
}

BOOL CWnd::CreateFromStruct(CREATESTRUCT &cs, UINT nID)
{
    if (afxtest::TakeWindowCreationFailure(nID))
        return FALSE;
    HWND h = CreateNativeWindow(cs, nID);
    if (!h)
        return FALSE;
    m_hWnd = h;
    if (cs.style & WS_DISABLED)
        Widget(h)->setEnabled(false);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (!Record(h))
        return FALSE;
    if (cs.dwExStyle & WS_EX_ACCEPTFILES)
        DragAcceptFiles(TRUE);
    if (cs.style & WS_VISIBLE)
        ShowWindow((cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    WndRecord *rec = Record(h);
    if (!rec)
        return FALSE;
    if (rec->destroying)
        return TRUE;
    rec->destroying = true;
    SendMessage(WM_DESTROY);
    for (HWND child : Children(h)) {
        if (CWnd *c = FromHandle(child))
            c->DestroyWindow();
    }
    rec = Record(h);
    QPointer<QWidget> widget = rec->widget;
    for (auto &[id, timer] : rec->timers)
        delete timer;
    const bool generic = rec->ownerIsGeneric;
    CWnd *owner = rec->owner;
    ForgetMouseTracking(h);
    registry().erase(reinterpret_cast<UINT_PTR>(h));
    if (widget) {
        widget->setProperty(kHandleProperty, QVariant());
        widget->hide();
        widget->deleteLater();
    }
    if (owner)
        owner->m_hWnd = nullptr;
    if (generic) {
        delete owner;
    } else if (owner) {
        owner->m_hWnd = h; // PostNcDestroy sees the handle being destroyed, as the original does
        owner->OnWndMsg(WM_NCDESTROY, 0, 0, nullptr);
        owner->m_hWnd = nullptr;
        owner->PostNcDestroy(); // may delete the object
    }
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    MSG saved = m_currentMsg;
    const HWND hWnd = m_hWnd;
    m_currentMsg = MSG{hWnd, message, wParam, lParam, 0, 0, 0};
    const BOOL handled = OnWndMsg(message, wParam, lParam, &result);
    // A handler that destroyed the window (WM_CLOSE of a frame) may have deleted this object.
    if (hWnd && !Record(hWnd))
        return result;
    if (!handled)
        result = DefWindowProc(message, wParam, lParam);
    m_currentMsg = saved;
    return result;
}

const MSG *CWnd::GetCurrentMessage()
{
    return &m_currentMsg;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    // A control's colour message goes to the control first (reflection).
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        CWnd *child = FromHandle(reinterpret_cast<HWND>(lParam));
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wParam, lParam, &result);
    } else if (const AFX_MSGMAP_ENTRY *e = FindMessageEntry(message, 0, 0)) {
        result = e->pfn(this, AFX_MSGCALL{message, wParam, lParam, 0, nullptr, nullptr});
        handled = TRUE;
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        if (const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_CTLCOLOR, 0, 0)) {
            result = e->pfn(this, AFX_MSGCALL{WM_CTLCOLOR, wParam, lParam,
                                              message - WM_CTLCOLORMSGBOX, nullptr, nullptr});
            handled = TRUE;
        }
    } else if (message == WM_DRAWITEM) {
        OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        result = TRUE;
        handled = TRUE;
    } else if (message == WM_MEASUREITEM) {
        OnMeasureItem(int(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        handled = TRUE;
    }
    if (pResult)
        *pResult = result;
    return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    // An accelerator's command comes without a control and with 1 in the high word.
    int nCode = !lParam && HIWORD(wParam) == 1 ? CN_COMMAND : HIWORD(wParam);
    // A control's notification goes to the control first (reflection).
    if (CWnd *child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this) {
        LRESULT result = 0;
        if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (!e)
            return FALSE;
        AFX_CTLCOLOR color{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                           message - WM_CTLCOLORMSGBOX};
        const LRESULT brush =
            e->pfn(this, AFX_MSGCALL{WM_REFLECT_BASE + WM_CTLCOLOR, 0,
                                     reinterpret_cast<LPARAM>(&color), 0, nullptr, nullptr});
        if (!brush)
            return FALSE; // the handler left the colours to the parent
        if (pResult)
            *pResult = brush;
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (!e)
        return FALSE;
    HWND self = m_hWnd;
    LRESULT r = e->pfn(this, AFX_MSGCALL{WM_REFLECT_BASE + WM_COMMAND, wParam, 0, LOWORD(wParam),
                                         nullptr, nullptr});
    if (pResult)
        *pResult = r;
    return Record(self) ? BOOL(r != 0) : TRUE;
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (CMenu *menu = CMenu::FromHandlePermanent(afx::MenuOfMeasuredItem()))
            menu->MeasureItem(lpMeasureItemStruct);
        return;
    }
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
        HMENU hMenu = reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem);
        if (CMenu *menu = CMenu::FromHandlePermanent(hMenu))
            menu->DrawItem(lpDrawItemStruct);
        return;
    }
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_BUTTON)
        return;
    if (auto *button = dynamic_cast<CButton *>(FromHandle(lpDrawItemStruct->hwndItem)))
        button->DrawItem(lpDrawItemStruct);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT *pResult)
{
    auto *nmhdr = reinterpret_cast<NMHDR *>(lParam);
    if (!nmhdr)
        return FALSE;
    const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_NOTIFY, nmhdr->code, UINT(nmhdr->idFrom));
    if (!e)
        return FALSE;
    e->pfn(this,
           AFX_MSGCALL{WM_NOTIFY, nmhdr->idFrom, lParam, UINT(nmhdr->idFrom), nmhdr, pResult});
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto *native = dynamic_cast<afx::NativeControl *>(Widget(m_hWnd))) {
        LRESULT result = 0;
        if (native->ControlProc(message, wParam, lParam, &result))
            return result;
    }
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETTEXT:
        if (QWidget *w = Widget(m_hWnd))
            SetWidgetText(w, ToQString(reinterpret_cast<const char *>(lParam)));
        return TRUE;
    case WM_GETTEXTLENGTH:
        if (QWidget *w = Widget(m_hWnd))
            return FromQString(WidgetText(w)).GetLength();
        return 0;
    case WM_GETTEXT: {
        QWidget *w = Widget(m_hWnd);
        auto *buf = reinterpret_cast<char *>(lParam);
        if (!w || !buf || wParam == 0)
            return 0;
        CString text = FromQString(WidgetText(w));
        size_t n = std::min<size_t>(size_t(text.GetLength()), size_t(wParam) - 1);
        std::memcpy(buf, text.GetString(), n);
        buf[n] = '\0';
        return LRESULT(n);
    }
    case WM_DROPFILES:
        return 0;
    case WM_SETFONT:
        if (WndRecord *rec = Record(m_hWnd)) {
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (QWidget *w = Widget(m_hWnd)) {
                w->setFont(rec->font ? rec->font->font : QFont());
                // A combo box stays one line high: the line of its new font.
                if (auto *combo = qobject_cast<QComboBox *>(w))
                    combo->setFixedHeight(combo->sizeHint().height());
                if (lParam)
                    w->update();
            }
        }
        return 0;
    case WM_GETFONT: {
        WndRecord *rec = Record(m_hWnd);
        return rec ? reinterpret_cast<LRESULT>(rec->font) : 0;
    }
    case WM_CONTEXTMENU:
        // Unhandled by a child window: its parent may show a menu.
        if (WndRecord *rec = Record(m_hWnd); rec && rec->parent && (GetStyle() & WS_CHILD))
            return ::SendMessage(rec->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_PAINT:
        NotePaintDefault();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETCURSOR:
        return FALSE;
    default:
        // Only the input message being dispatched goes back to the toolkit; a message sent
        // meanwhile (a popup menu's WM_INITMENUPOPUP) that nobody handles changes nothing.
        if (m_hWnd == afx::toolkitInputWnd && message == afx::toolkitInputMessage)
            afx::defaultRequested = true;
        return 0;
    }
}

LRESULT CWnd::Default()
{
    if (m_currentMsg.hwnd == afx::toolkitInputWnd
        && m_currentMsg.message == afx::toolkitInputMessage && m_currentMsg.hwnd) {
        afx::defaultRequested = true;
        return 0;
    }
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

void CWnd::SetFont(CFont *pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT,
                  reinterpret_cast<WPARAM>(pFont ? static_cast<HFONT>(*pFont) : nullptr), bRedraw);
}

CFont *CWnd::GetFont() const
{
    const auto hFont = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG *)
{
    return FALSE;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return 0;
}

void CWnd::OnClose()
{
    DestroyWindow();
}

void CWnd::OnDropFiles(HDROP hDropInfo)
{
    DragFinish(hDropInfo);
}

// Timers ------------------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void *)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return 0;
    auto it = rec->timers.find(nIDEvent);
    QTimer *timer = it != rec->timers.end() ? it->second : nullptr;
    if (!timer) {
        timer = new QTimer;
        HWND h = m_hWnd;
        QObject::connect(timer, &QTimer::timeout,
                         [h, nIDEvent] { ::SendMessage(h, WM_TIMER, nIDEvent, 0); });
        rec->timers[nIDEvent] = timer;
    }
    rec->timerPeriods[nIDEvent] = nElapse;
    timer->stop();
    timer->setInterval(int(std::max<UINT>(nElapse, 1)));
    if (!afxtest::IsTestMode())
        timer->start();
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return FALSE;
    auto it = rec->timers.find(nIDEvent);
    if (it == rec->timers.end())
        return FALSE;
    it->second->stop();
    it->second->deleteLater();
    rec->timers.erase(it);
    rec->timerPeriods.erase(nIDEvent);
    return TRUE;
}

// State and geometry -------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = !w->isHidden();
    const bool show = nCmdShow != SW_HIDE;
    if (bool(wasVisible) != show)
        SendMessage(WM_SHOWWINDOW, show, 0);
    if (!Record(m_hWnd))
        return wasVisible;
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow()) {
            // Without a window manager (a bare X server) the maximised state alone changes
            // nothing, so the window also takes the whole work area. A pop-up without caption
            // and border covers the whole screen, and so does every window on a test session's
            // screen, whose size the toolkit's screen does not have.
            // The place it had is the one SW_SHOWNORMAL and SW_RESTORE give back.
            if (!w->isMaximized())
                w->setProperty("afxNormalGeometry", w->geometry());
            const WndRecord *rec = Record(m_hWnd);
            int cxTest = 0, cyTest = 0;
            if ((rec && (rec->style & WS_POPUP) && !(rec->style & (WS_CAPTION | WS_THICKFRAME)))
                || afxtest::ScreenSize(cxTest, cyTest))
                w->setGeometry(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            else if (QScreen *screen = w->screen())
                w->setGeometry(screen->availableGeometry());
            w->showMaximized();
        } else {
            w->show();
        }
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (w->isWindow())
            w->showMinimized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->isWindow() && (w->isMaximized() || w->isMinimized())) {
            w->showNormal();
            const QVariant normal = w->property("afxNormalGeometry");
            if (normal.isValid() && !w->isMaximized())
                w->setGeometry(normal.toRect());
            w->setProperty("afxNormalGeometry", QVariant());
        } else
            w->show();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        ShowWithoutActivating(w);
        break;
    default:
        w->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isVisible();
}

BOOL CWnd::IsZoomed() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isMaximized();
}

BOOL CWnd::IsIconic() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isMinimized();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isEnabled();
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    if (!w->isWindow()) {
        w->setGeometry(x, y, std::max(0, nWidth), std::max(0, nHeight));
        return;
    }
    // A top-level window's rectangle is its frame's, as GetWindowRect answers it.
    const QSize frame = w->frameGeometry().size() - w->size();
    w->move(x, y);
    w->resize(std::max(0, nWidth - frame.width()), std::max(0, nHeight - frame.height()));
}

void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint)
{
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd *pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    if (!(nFlags & SWP_NOMOVE))
        w->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        w->resize(std::max(0, cx), std::max(0, cy));
    if (!(nFlags & SWP_NOZORDER) && w->isWindow()) {
        // HWND_TOPMOST and HWND_NOTOPMOST may come as the insert-after pointer itself.
        const bool bTopMostArg = pWndInsertAfter == reinterpret_cast<const CWnd *>(HWND_TOPMOST);
        const bool bNoTopMostArg =
            pWndInsertAfter == reinterpret_cast<const CWnd *>(HWND_NOTOPMOST);
        HWND after = !pWndInsertAfter ? HWND_TOP
                     : bTopMostArg    ? HWND_TOPMOST
                     : bNoTopMostArg  ? HWND_NOTOPMOST
                                      : pWndInsertAfter->m_hWnd;
        // Changing a flag hides a shown window; it is shown again as it was.
        const bool bWasVisible = w->isVisible();
        if (after == HWND_TOPMOST) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            if (WndRecord *rec = Record(m_hWnd))
                rec->exStyle |= WS_EX_TOPMOST;
        } else if (after == HWND_NOTOPMOST) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            if (WndRecord *rec = Record(m_hWnd))
                rec->exStyle &= ~DWORD(WS_EX_TOPMOST);
        }
        if (bWasVisible && !w->isVisible())
            w->show();
    }
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    QWidget *c = ClientWidget(m_hWnd);
    *lpRect = c ? RECT{0, 0, c->width(), c->height()} : RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    QWidget *w = Widget(m_hWnd);
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    QPoint tl = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
    QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
    *lpRect = RECT{tl.x(), tl.y(), tl.x() + size.width(), tl.y() + size.height()};
}

void CWnd::ClientToScreen(LPPOINT p) const
{
    if (QWidget *c = ClientWidget(m_hWnd)) {
        QPoint g = c->mapToGlobal(QPoint(p->x, p->y));
        *p = POINT{g.x(), g.y()};
    }
}

void CWnd::ClientToScreen(LPRECT r) const
{
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ScreenToClient(LPPOINT p) const
{
    if (QWidget *c = ClientWidget(m_hWnd)) {
        QPoint l = c->mapFromGlobal(QPoint(p->x, p->y));
        *p = POINT{l.x(), l.y()};
    }
}

void CWnd::ScreenToClient(LPRECT r) const
{
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::CenterWindow(CWnd *pAlternateOwner)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CWnd *owner = pAlternateOwner ? pAlternateOwner : GetParent();
    if (owner && owner->m_hWnd)
        owner->GetWindowRect(area);
    if (w->isWindow())
        w->move(area.left + (area.Width() - w->width()) / 2,
                area.top + (area.Height() - w->height()) / 2);
}

void CWnd::BringWindowToTop()
{
    if (QWidget *w = Widget(m_hWnd))
        w->raise();
}

BOOL CWnd::SetForegroundWindow()
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    w->raise();
    w->activateWindow();
    return TRUE;
}

void CWnd::Invalidate(BOOL)
{
    if (QWidget *w = Widget(m_hWnd))
        w->update();
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL)
{
    QWidget *w = ClientWidget(m_hWnd);
    if (!w)
        return;
    if (lpRect)
        w->update(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                  lpRect->bottom - lpRect->top);
    else
        w->update();
}

BOOL CWnd::RedrawWindow(LPCRECT, void *, UINT)
{
    if (!Widget(m_hWnd))
        return FALSE;
    UpdateWindow();
    return TRUE;
}

CDC *CWnd::GetDC()
{
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC *pDC)
{
    if (!pDC)
        return 0;
    delete pDC;
    return 1;
}

void CWnd::UpdateWindow()
{
    // The paint message is handled now, as on the original platform; the toolkit shows the
    // result at its next paint.
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    if (RenderWindow(m_hWnd))
        ClientWidget(m_hWnd)->update();
    else
        w->repaint();
}

// Text, ids and relations --------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

void CWnd::GetWindowText(CString &rString) const
{
    auto *self = const_cast<CWnd *>(this);
    int n = int(self->SendMessage(WM_GETTEXTLENGTH, 0, 0));
    std::string buf(size_t(n) + 1, '\0');
    n = int(
        self->SendMessage(WM_GETTEXT, WPARAM(buf.size()), reinterpret_cast<LPARAM>(buf.data())));
    rString = CString(buf.data(), n);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    CString text;
    GetWindowText(text);
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    int n = std::min(text.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, text.GetString(), size_t(n));
    lpszStringBuf[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    return int(const_cast<CWnd *>(this)->SendMessage(WM_GETTEXTLENGTH, 0, 0));
}

int CWnd::GetDlgCtrlID() const
{
    WndRecord *rec = Record(m_hWnd);
    return rec ? int(rec->id) : 0;
}

int CWnd::SetDlgCtrlID(int nID)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return 0;
    int old = int(rec->id);
    rec->id = UINT(nID);
    return old;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL)
{
    for (HWND child : Children(m_hWnd)) {
        if (!IsWindow(child))
            continue; // destroyed by an earlier child's handler
        ::SendMessage(child, message, wParam, lParam);
        if (bDeep)
            if (CWnd *pChild = CWnd::FromHandle(child))
                pChild->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

CWnd *CWnd::GetDlgItem(int nID) const
{
    for (HWND child : Children(m_hWnd))
        if (WndRecord *rec = Record(child); rec && rec->id == UINT(nID))
            return rec->owner;
    return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd *item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString &rString) const
{
    rString.Empty();
    if (CWnd *item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

CWnd *CWnd::GetParent() const
{
    WndRecord *rec = Record(m_hWnd);
    return rec ? FromHandle(rec->parent) : nullptr;
}

CWnd *CWnd::SetParent(CWnd *pWndNewParent)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return nullptr;
    CWnd *old = FromHandle(rec->parent);
    QWidget *w = rec->widget;
    if (pWndNewParent == GetDesktopWindow())
        pWndNewParent = nullptr;
    QWidget *newParent = pWndNewParent ? ClientWidget(pWndNewParent->m_hWnd) : nullptr;
    const bool visible = w->isVisible();
    const QRect geometry = w->geometry();
    if (!newParent && !(rec->style & (WS_CAPTION | WS_THICKFRAME)))
        w->setParent(nullptr, w->windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    else if (newParent && (rec->style & WS_CHILD))
        w->setParent(newParent);
    else if (newParent)
        w->setParent(newParent->window(), w->windowFlags() | Qt::Window);
    else
        w->setParent(nullptr, w->windowFlags() | Qt::Window);
    w->setGeometry(geometry);
    w->setVisible(visible);
    rec->parent = pWndNewParent ? pWndNewParent->m_hWnd : nullptr;
    return old;
}

CWnd *CWnd::GetDesktopWindow()
{
    static CWnd desktop;
    return &desktop;
}

CWnd *CWnd::GetTopLevelParent() const
{
    CWnd *w = const_cast<CWnd *>(this);
    while (CWnd *p = w->GetParent())
        w = p;
    return w;
}

DWORD CWnd::GetStyle() const
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return 0;
    DWORD style = rec->style & ~DWORD(WS_VISIBLE | WS_DISABLED);
    if (rec->widget && !rec->widget->isHidden())
        style |= WS_VISIBLE;
    if (rec->widget && !rec->widget->isEnabled())
        style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const
{
    WndRecord *rec = Record(m_hWnd);
    return rec ? rec->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return FALSE;
    rec->style = (rec->style & ~dwRemove) | dwAdd;
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return FALSE;
    rec->exStyle = (rec->exStyle & ~dwRemove) | dwAdd;
    if (rec->widget && rec->widget->isWindow() && ((dwRemove | dwAdd) & WS_EX_TOPMOST))
        rec->widget->setWindowFlag(Qt::WindowStaysOnTopHint, rec->exStyle & WS_EX_TOPMOST);
    return TRUE;
}

CWnd *CWnd::SetFocus()
{
    CWnd *old = GetFocus();
    if (QWidget *w = Widget(m_hWnd))
        w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd *CWnd::GetFocus()
{
    return FromHandle(HandleOf(QApplication::focusWidget()));
}

CWnd *CWnd::GetActiveWindow()
{
    return FromHandle(HandleOf(QApplication::activeWindow()));
}

CWnd *CWnd::GetNextDlgTabItem(CWnd *pWndCtl, BOOL bPrevious) const
{
    std::vector<HWND> stops;
    for (HWND child : Children(m_hWnd)) {
        CWnd *c = FromHandle(child);
        if (c && (c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled())
            stops.push_back(child);
    }
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), pWndCtl ? pWndCtl->m_hWnd : nullptr);
    if (it == stops.end())
        return FromHandle(bPrevious ? stops.back() : stops.front());
    std::ptrdiff_t i = it - stops.begin();
    std::ptrdiff_t n = std::ptrdiff_t(stops.size());
    return FromHandle(stops[size_t((i + (bPrevious ? n - 1 : 1)) % n)]);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (QWidget *w = Widget(m_hWnd))
        w->setAcceptDrops(bAccept);
    if (WndRecord *rec = Record(m_hWnd))
        rec->exStyle = bAccept ? (rec->exStyle | WS_EX_ACCEPTFILES)
                               : (rec->exStyle & ~DWORD(WS_EX_ACCEPTFILES));
}

BOOL CWnd::IsDropTarget() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->acceptDrops();
}

// Free functions ----------------------------------------------------------------------------

BOOL IsWindow(HWND hWnd)
{
    return Record(hWnd) != nullptr;
}

int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || !lpClassName || nMaxCount <= 0)
        return 0;
    const int n = std::min(rec->className.GetLength(), nMaxCount - 1);
    std::memcpy(lpClassName, rec->className.GetString(), size_t(n));
    lpClassName[n] = '\0';
    return n;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || !rec->owner)
        return 0;
    return rec->owner->WindowProc(message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return FALSE;
    // A worker thread may not touch the window registry: the post is handed to the
    // user-interface thread, which checks the handle and queues the message there.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [hWnd, message, wParam, lParam] { ::PostMessage(hWnd, message, wParam, lParam); },
            Qt::QueuedConnection);
        return TRUE;
    }
    if (!Record(hWnd))
        return FALSE;
    InstallEventPlumbing();
    QCoreApplication::postEvent(dispatcher(),
                                new PostedMessageEvent(hWnd, message, wParam, lParam));
    return TRUE;
}

BOOL AfxPostTextMessage(HWND hWnd, UINT message, LPCSTR lpszText)
{
    if (!Record(hWnd) || !QCoreApplication::instance())
        return FALSE;
    InstallEventPlumbing();
    QCoreApplication::postEvent(dispatcher(),
                                new PostedMessageEvent(hWnd, message, lpszText ? lpszText : ""));
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    CWnd *w = CWnd::FromHandle(hWnd);
    return w ? w->ShowWindow(nCmdShow) : FALSE;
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

int GetSystemMetrics(int nIndex)
{
    int cx = 0, cy = 0;
    if (!afxtest::ScreenSize(cx, cy)) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            cx = screen->geometry().width();
            cy = screen->geometry().height();
        }
    }
    switch (nIndex) {
    case SM_CXSCREEN:
        return cx;
    case SM_CYSCREEN:
        return cy;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    default:
        return 0;
    }
}

// Test hooks over timers ---------------------------------------------------------------------

namespace afxtest {

bool FireTimer(HWND hWnd, UINT_PTR nIDEvent)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || !rec->timers.count(nIDEvent))
        return false;
    ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0);
    return true;
}

std::vector<UINT_PTR> RunningTimers(HWND hWnd)
{
    std::vector<UINT_PTR> ids;
    if (WndRecord *rec = Record(hWnd))
        for (auto &[id, timer] : rec->timers)
            ids.push_back(id);
    return ids;
}

UINT TimerPeriod(HWND hWnd, UINT_PTR nIDEvent)
{
    WndRecord *rec = Record(hWnd);
    if (!rec)
        return 0;
    auto it = rec->timerPeriods.find(nIDEvent);
    return it == rec->timerPeriods.end() ? 0 : it->second;
}

} // namespace afxtest

HBRUSH CWnd::OnCtlColor(CDC *pDC, CWnd *, UINT nCtlColor)
{
    // Edit fields and lists stand on the window colour, the other controls on the face colour.
    const bool bWindowGround =
        nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX || nCtlColor == CTLCOLOR_MSGBOX;
    const int nGround = bWindowGround ? COLOR_WINDOW : COLOR_3DFACE;
    if (pDC) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(nGround));
    }
    return GetSysColorBrush(nGround);
}
