/*
 * Keeps one record per window, in a process-wide map keyed by window handle, of the hover and
 * leave notices that window still wants. TrackMouseEvent adds, queries or cancels kinds in that
 * record. NoteMouseMove stores the pointer position and restarts a single-shot hover timer.
 * NoteMouseLeave sends WM_MOUSELEAVE if it was asked for, then drops the record. deliverHover
 * clears the hover kind before it sends WM_MOUSEHOVER, and a record is erased once no kinds
 * remain. In test mode no timer runs, and afxtest::FireMouseHover delivers the hover instead.
 */
#include <map>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/testing/hooks.h"
#include "platform/win/mouse.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

// flags holds the TME_HOVER and TME_LEAVE kinds still pending. pos is the last client position
// seen, sent as the hover point. timer is owned by this record.
struct Tracking
{
    DWORD flags = 0;
    // The same 400 ms is used whenever a caller passes HOVER_DEFAULT.
    DWORD hoverTime = 400;
    QPoint pos;
    QTimer *timer = nullptr;
};

std::map<HWND, Tracking> &tracked()
{
    static std::map<HWND, Tracking> map;
    return map;
}

// deleteLater rather than delete, because this also runs inside the timer's own timeout slot
// (through deliverHover), where the sender must not be deleted at once.
void stopTimer(Tracking &t)
{
    if (t.timer) {
        t.timer->stop();
        t.timer->deleteLater();
        t.timer = nullptr;
    }
}

void deliverHover(HWND hWnd)
{
    auto it = tracked().find(hWnd);
    if (it == tracked().end() || !(it->second.flags & TME_HOVER))
        return;
    // Clearing the hover bit first makes the notice one-shot. pos is copied out because the erase
    // below destroys the record.
    it->second.flags &= ~DWORD(TME_HOVER);
    stopTimer(it->second);
    QPoint pos = it->second.pos;
    // The record is erased before SendMessage, so a handler that calls TrackMouseEvent again gets
    // a fresh record.
    if (!it->second.flags)
        tracked().erase(it);
    ::SendMessage(hWnd, WM_MOUSEHOVER, 0, MAKELPARAM(pos.x(), pos.y()));
}

void armHover(HWND hWnd, Tracking &t)
{
    if (!(t.flags & TME_HOVER) || afxtest::IsTestMode())
        return; // tests deliver the hover through afxtest::FireMouseHover
    if (!t.timer) {
        t.timer = new QTimer;
        t.timer->setSingleShot(true);
        QObject::connect(t.timer, &QTimer::timeout, [hWnd] { deliverHover(hWnd); });
    }
    // Restarting the timer on every move means the hover fires only after the pointer rests for
    // hoverTime ms. A time of 0 becomes 1 ms.
    t.timer->start(int(std::max<DWORD>(1, t.hoverTime)));
}

} // namespace

// Windows with no record are ignored, so moves arm a hover only after a request.
void NoteMouseMove(HWND hWnd, const QPoint &clientPos)
{
    auto it = tracked().find(hWnd);
    if (it == tracked().end())
        return;
    it->second.pos = clientPos;
    armHover(hWnd, it->second);
}

// A leave ends every kind of tracking for the window, a pending hover included. The message goes
// out only when TME_LEAVE was asked for, and the flag is read before the erase.
void NoteMouseLeave(HWND hWnd)
{
    auto it = tracked().find(hWnd);
    if (it == tracked().end())
        return;
    const bool leave = it->second.flags & TME_LEAVE;
    stopTimer(it->second);
    tracked().erase(it);
    if (leave)
        ::SendMessage(hWnd, WM_MOUSELEAVE, 0, 0);
}

void ForgetMouseTracking(HWND hWnd)
{
    auto it = tracked().find(hWnd);
    if (it == tracked().end())
        return;
    stopTimer(it->second);
    tracked().erase(it);
}

} // namespace afx

using namespace afx;

// Fails on a null struct or when Record refuses the window. TME_QUERY is checked before
// TME_CANCEL. A query writes back the current kinds (0 when untracked) and the hover time.
// Otherwise the requested kinds are added to any existing ones: for example, LEAVE pending plus a
// HOVER request gives HOVER|LEAVE.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT e)
{
    if (!e || !Record(e->hwndTrack))
        return FALSE;
    const DWORD kinds = e->dwFlags & (TME_HOVER | TME_LEAVE);
    auto it = tracked().find(e->hwndTrack);
    if (e->dwFlags & TME_QUERY) {
        e->dwFlags = it == tracked().end() ? 0 : it->second.flags;
        if (it != tracked().end())
            e->dwHoverTime = it->second.hoverTime;
        return TRUE;
    }
    if (e->dwFlags & TME_CANCEL) {
        if (it != tracked().end()) {
            it->second.flags &= ~kinds;
            if (!(it->second.flags & TME_HOVER))
                stopTimer(it->second);
            if (!it->second.flags)
                tracked().erase(it);
        }
        return TRUE;
    }
    // operator[] creates a default record, with a 400 ms hover time, when none exists.
    Tracking &t = tracked()[e->hwndTrack];
    t.flags |= kinds;
    if (kinds & TME_HOVER) {
        // The hover time changes only on a hover request; a leave-only request keeps the earlier
        // time.
        t.hoverTime = e->dwHoverTime == HOVER_DEFAULT ? 400 : e->dwHoverTime;
        armHover(e->hwndTrack, t);
    }
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT e)
{
    return TrackMouseEvent(e);
}

namespace afxtest {

// Returns false when no hover is pending; otherwise it delivers the hover exactly as the timer
// would.
bool FireMouseHover(HWND hWnd)
{
    auto it = tracked().find(hWnd);
    if (it == tracked().end() || !(it->second.flags & TME_HOVER))
        return false;
    deliverHover(hWnd);
    return true;
}

// Answers 0 for a window with no record.
DWORD TrackedMouseEvents(HWND hWnd)
{
    auto it = tracked().find(hWnd);
    return it == tracked().end() ? 0 : it->second.flags;
}

} // namespace afxtest
