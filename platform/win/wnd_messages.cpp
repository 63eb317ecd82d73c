// Sent and posted messages: posts travel through the toolkit's event queue to the
// user-interface thread.

#include <string>

#include <QThread>

#include "platform/win/wnd_internal.h"

namespace afx {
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

} // namespace

QObject *PostedMessageDispatcher()
{
    return dispatcher();
}

} // namespace afx

using namespace afx;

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
