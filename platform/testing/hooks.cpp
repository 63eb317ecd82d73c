/*
 * Keeps the test layer's process-wide state in one lazily built State object, with setters that
 * tests call and Take and Record functions the platform layer calls when a message box, dialog,
 * folder picker, shell open or window creation comes up. Every answer queue is first in, first
 * out: each Take pops the front, and an empty queue leaves the caller to its default of first
 * button or cancel. BeginSession switches test mode on, which ScreenSize depends on. ClearRecords
 * empties the queues and records between tests, but leaves test mode, timer ticking, the screen
 * size, the module-file-name failure and the shell-start flag as they are.
 */
#include "platform/testing/hooks.h"

#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/core/codepage.h"
#include "platform/testing/colordialog_hooks.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/web/navigation.h"
#include "platform/win/messages.h"
#include "platform/win/wnd_p.h"

namespace afxtest {
namespace {

struct State
{
    bool testMode = false;
    bool timersTick = false;
    std::deque<std::function<int()>> boxAnswers;
    std::vector<MessageBoxRecord> boxes;
    std::vector<ShellRecord> shellOpens;
    std::deque<std::function<void(CDialog &)>> dialogAnswers;
    // Zero until BeginSession sets 1280 x 800; ScreenSize ignores these values outside test mode.
    int screenCx = 0, screenCy = 0;
    bool failOle = false;
    // 0 means no failure is armed, because TakeWindowCreationFailure never matches id 0.
    UINT failWindowId = 0;
    // An empty optional stands for a picker that is cancelled.
    std::deque<std::optional<CString>> folderAnswers;
    std::vector<FolderDialogRecord> folderDialogs;
    bool failModuleFileName = false;
};

State &state()
{
    // Function-local, so it is built on first use and any hook may run before BeginSession.
    static State s;
    return s;
}

} // namespace

void BeginSession(int &argc, char **argv)
{
    if (!QCoreApplication::instance()) {
        // Overwrite is 0, so a platform already chosen in the environment is kept; otherwise
        // offscreen runs without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Made only when no application exists, so a later BeginSession in the same process reuses
        // it and only re-enables test mode and resets the screen size.
        new afx::Application(argc, argv); // lives for the whole test run
    }
    state().testMode = true;
    SetScreenSize(1280, 800);
}

bool IsTestMode()
{
    return state().testMode;
}

void SetTimersTick(bool bTick)
{
    state().timersTick = bTick;
}
bool TimersTick()
{
    return state().timersTick;
}

void ProcessEvents()
{
    // Handling one batch of events can post more, so four rounds deliver those follow-ups too;
    // anything posted in the last round waits for the next call.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void WhenHidden(HWND hWnd, std::function<void()> callback)
{
    // Deletes itself with the window, or once it has called back.
    class HideWatch : public QObject
    {
    public:
        HideWatch(QWidget *w, std::function<void()> callback)
            : QObject(w), m_callback(std::move(callback))
        {
            w->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && watched == parent()) {
                watched->removeEventFilter(this);
                // The filter is removed and the callback moved into a local before the call, so a
                // hide during the callback cannot fire it again and the call does not depend on
                // the watcher; deleteLater frees the watcher only once the event loop runs.
                const std::function<void()> callback = std::move(m_callback);
                deleteLater();
                callback();
            }
            // Returning false lets the hide reach the widget as usual.
            return false;
        }

    private:
        std::function<void()> m_callback;
    };
    if (QWidget *w = afx::Widget(hWnd))
        new HideWatch(w, std::move(callback));
}

unsigned long long NativeWindowId(HWND hWnd)
{
    QWidget *w = afx::Widget(hWnd);
    QWindow *window = w ? w->window()->windowHandle() : nullptr;
    // handle() is null until the platform window exists, so the result is 0 until then.
    return window && window->handle() ? static_cast<unsigned long long>(window->winId()) : 0;
}

void QueueMessageBoxAnswer(int nAnswer)
{
    // A fixed answer is wrapped in a function so both overloads share one queue.
    state().boxAnswers.push_back([nAnswer]() { return nAnswer; });
}
void QueueMessageBoxAnswer(std::function<int()> answer)
{
    state().boxAnswers.push_back(std::move(answer));
}
const std::vector<MessageBoxRecord> &MessageBoxes()
{
    return state().boxes;
}
void RecordMessageBox(const MessageBoxRecord &record)
{
    state().boxes.push_back(record);
}

int TakeMessageBoxAnswer(UINT nType)
{
    if (!state().boxAnswers.empty()) {
        // Popped before it is called, so a message box shown from inside the answer takes the next
        // queued answer, not this one.
        std::function<int()> answer = std::move(state().boxAnswers.front());
        state().boxAnswers.pop_front();
        return answer();
    }
    // Without a queued answer the first button is chosen: MB_YESNOCANCEL gives IDYES, and
    // MB_OKCANCEL or any other type gives IDOK.
    switch (nType & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

const std::vector<ShellRecord> &ShellOpens()
{
    return state().shellOpens;
}
void RecordShellOpen(const ShellRecord &record)
{
    state().shellOpens.push_back(record);
}

void QueueDialogAnswer(std::function<void(CDialog &)> answer)
{
    state().dialogAnswers.push_back(std::move(answer));
}

bool TakeDialogAnswer(std::function<void(CDialog &)> &answer)
{
    if (state().dialogAnswers.empty())
        return false;
    answer = std::move(state().dialogAnswers.front());
    state().dialogAnswers.pop_front();
    return true;
}

void SetScreenSize(int cx, int cy)
{
    state().screenCx = cx;
    state().screenCy = cy;
}

bool ScreenSize(int &cx, int &cy)
{
    if (!state().testMode)
        return false;
    cx = state().screenCx;
    cy = state().screenCy;
    return true;
}

void FailOleInit(bool bFail)
{
    state().failOle = bFail;
}
bool OleInitFails()
{
    return state().failOle;
}

void FailWindowCreation(UINT nID)
{
    state().failWindowId = nID;
}

bool TakeWindowCreationFailure(UINT nID)
{
    // Fires only once: the armed id is cleared here, so a second window with the same id is made
    // normally.
    if (nID == 0 || state().failWindowId != nID)
        return false;
    state().failWindowId = 0;
    return true;
}

void QueueFolderAnswer(const char *programPath)
{
    state().folderAnswers.push_back(programPath != nullptr ? std::optional<CString>(programPath)
                                                           : std::nullopt);
}

const std::vector<FolderDialogRecord> &FolderDialogs()
{
    return state().folderDialogs;
}
void RecordFolderDialog(const FolderDialogRecord &record)
{
    state().folderDialogs.push_back(record);
}

bool TakeFolderAnswer(CString &folder)
{
    if (state().folderAnswers.empty())
        return false;
    std::optional<CString> answer = std::move(state().folderAnswers.front());
    state().folderAnswers.pop_front();
    // A cancel answer is consumed and returns false just as an empty queue does, so the caller
    // treats both as cancelled.
    if (!answer)
        return false;
    folder = *answer;
    return true;
}
void FailModuleFileName(bool bFail)
{
    state().failModuleFileName = bFail;
}
bool ModuleFileNameFails()
{
    return state().failModuleFileName;
}

void ClearRecords()
{
    state().boxAnswers.clear();
    state().boxes.clear();
    state().shellOpens.clear();
    state().dialogAnswers.clear();
    state().failOle = false;
    state().failWindowId = 0;
    state().folderAnswers.clear();
    state().folderDialogs.clear();
    // The navigation, file-dialog and colour-dialog records live in their own modules and are
    // cleared here too.
    ClearNavigations();
    ClearFileDialogs();
    ClearColorDialogs();
}

namespace {
// Kept outside State, which is why ClearRecords leaves it alone.
bool g_bShellStartsPrograms = false;
} // namespace

void SetShellStartsPrograms(bool bStart)
{
    g_bShellStartsPrograms = bStart;
}
bool ShellStartsPrograms()
{
    return g_bShellStartsPrograms;
}

} // namespace afxtest
