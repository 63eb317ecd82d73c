// CWnd's timers, and the test hooks that fire them.

#include <QTimer>

#include "platform/testing/hooks.h"
#include "platform/win/wnd_internal.h"

using namespace afx;

// Each id has one QTimer, reused when the id is set again, so a repeated SetTimer only changes the
// period and restarts the timer. The timeout sends WM_TIMER through the handle value captured when
// the timer was made. An interval of 0 becomes 1 ms. In test mode the period is recorded but the
// timer starts only when TimersTick() allows. Returns nIDEvent, or 0 for an unknown window.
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
    if (!afxtest::IsTestMode() || afxtest::TimersTick())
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
    // deleteLater defers deletion to the event loop, so a KillTimer called while this timer's own
    // WM_TIMER is handled does not destroy the timer in the middle of its signal.
    it->second->deleteLater();
    rec->timers.erase(it);
    rec->timerPeriods.erase(nIDEvent);
    return TRUE;
}

// Test hooks over timers ---------------------------------------------------------------------

namespace afxtest {

// Sends WM_TIMER synchronously for any id set on the window, whether its timer is started or not.
// Returns false for an unknown window or id.
bool FireTimer(HWND hWnd, UINT_PTR nIDEvent)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || !rec->timers.count(nIDEvent))
        return false;
    ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0);
    return true;
}

// Lists every id that has a timer, including ones never started in test mode, in the map's
// iteration order.
std::vector<UINT_PTR> RunningTimers(HWND hWnd)
{
    std::vector<UINT_PTR> ids;
    if (WndRecord *rec = Record(hWnd))
        for (auto &[id, timer] : rec->timers)
            ids.push_back(id);
    return ids;
}

// The last period passed to SetTimer, before the 1 ms floor is applied; 0 when the id is not set.
UINT TimerPeriod(HWND hWnd, UINT_PTR nIDEvent)
{
    WndRecord *rec = Record(hWnd);
    if (!rec)
        return 0;
    auto it = rec->timerPeriods.find(nIDEvent);
    return it == rec->timerPeriods.end() ? 0 : it->second;
}

} // namespace afxtest
