#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "platform/testing/hooks.h"
#include "platform/win/idlework_p.h"
#include "platform/win/winapp.h"

namespace {

// The idle work of the application object, never nested (an update handler that runs a loop of
// its own does not start another round).
void RunIdleWork()
{
    static bool running = false;
    CWinApp *app = AfxGetApp();
    if (running || !app)
        return;
    running = true;
    app->OnIdle(0);
    running = false;
}

class IdleWorkScheduler : public QObject
{
public:
    explicit IdleWorkScheduler(QAbstractEventDispatcher *dispatcher)
        : QObject(QCoreApplication::instance())
    {
        m_later.setSingleShot(true);
        connect(&m_later, &QTimer::timeout, this, &IdleWorkScheduler::run);
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &IdleWorkScheduler::aboutToWait);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_pending && isCause(watched, event))
            m_pending = true;
        return false;
    }

private:
    bool isCause(QObject *watched, QEvent *event) const
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Close:
        case QEvent::Drop:
            return true;
        case QEvent::Timer:
            // Windows' timers are QTimers; the toolkit's own (a caret's blink) are not.
            return watched != &m_later && qobject_cast<QTimer *>(watched);
        default:
            // The layer's own events carry the messages posted to windows.
            return event->type() >= QEvent::User && event->type() <= QEvent::MaxUser;
        }
    }

    void aboutToWait()
    {
        if (!m_pending || m_later.isActive())
            return;
        const qint64 wait = m_last.isValid() ? afx::kIdleGapMs - m_last.elapsed() : 0;
        if (wait > 0)
            m_later.start(int(wait));
        else
            run();
    }

    void run()
    {
        m_pending = false;
        m_last.start();
        RunIdleWork();
    }

    bool m_pending = true; // start-up itself is a cause
    QElapsedTimer m_last;
    QTimer m_later;
};

} // namespace

void afx::ScheduleIdleWork()
{
    static bool scheduled = false;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (scheduled || !QCoreApplication::instance() || !dispatcher)
        return;
    scheduled = true;
    new IdleWorkScheduler(dispatcher);
}

void afxtest::RunIdle()
{
    RunIdleWork();
}

void afxtest::RunEventLoop(int nWaits)
{
    afx::ScheduleIdleWork();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || nWaits <= 0)
        return;
    // Ends a loop that nothing wakes any more; its timer is no window's, so it is no cause.
    class Deadline : public QEventLoop
    {
    public:
        Deadline() { startTimer(5000); }

    protected:
        void timerEvent(QTimerEvent *) override { quit(); }
    } loop;
    int waits = 0;
    // Connected after the scheduler, so the idle work of the last wait has run when it ends.
    const QMetaObject::Connection counting =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (++waits == nWaits)
                loop.quit();
        });
    loop.exec();
    QObject::disconnect(counting);
}
