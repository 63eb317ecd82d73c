#pragma once
// What tests use to play the user: fire timers, answer message boxes and dialogs, read records of
// what would leave the program (shell opens, message boxes), and set the screen size. In a test
// session timers never tick on their own; a test fires them by id.

#include <functional>
#include <vector>

#include "platform/core/cstring.h"

class CDialog;

namespace afxtest {

// Makes the offscreen application (if none exists) and switches the layer into test mode:
// manual timers, recorded shell opens and message boxes, a 1280 x 800 screen.
void BeginSession(int &argc, char **argv);
bool IsTestMode();
// While set, windows' timers tick on their own in the test session as they do outside it (a
// scene that runs the whole program in a real window); firing them by id still works. Applies to
// timers set from then on. Off by default and not reset by ClearRecords.
void SetTimersTick(bool bTick);
bool TimersTick();

// Timers of a window: fire one (TRUE when it was running), list the running ids, read a period.
bool FireTimer(HWND hWnd, UINT_PTR nIDEvent);
std::vector<UINT_PTR> RunningTimers(HWND hWnd);
UINT TimerPeriod(HWND hWnd, UINT_PTR nIDEvent);

// Delivers posted messages and pending toolkit events.
void ProcessEvents();
// Runs the application's idle work as the event loop does once it has nothing left to do
// (the update handlers of the main window's bars); test sessions run no idle work otherwise.
void RunIdle();
// Runs the toolkit's event loop until it has gone to wait for events nWaits times (or, when
// nothing wakes it, for 5 s), with the idle work of the program's own loop: from the first call
// on, input, timers and posted messages count towards it as in the program.
void RunEventLoop(int nWaits);

struct MessageBoxRecord
{
    CString text;
    CString caption;
    UINT type;
    int answer;
};
// The next message box returns this answer (queued in order); without one it returns the
// first button's id (IDOK, IDYES, IDABORT or IDRETRY). While a box is up its owner's top-level
// window is disabled.
void QueueMessageBoxAnswer(int nAnswer);
// The next message box calls the answer while it is up (a test plays the user meanwhile) and
// returns what the answer returns.
void QueueMessageBoxAnswer(std::function<int()> answer);
const std::vector<MessageBoxRecord> &MessageBoxes();

struct ShellRecord
{
    CString verb;
    CString file;
    CString parameters;
    CString directory;
    int nShowCmd;
    bool succeeded;
};
const std::vector<ShellRecord> &ShellOpens();
void RecordShellOpen(const ShellRecord &record);

// The next modal dialog calls this answer after its initialisation; the answer ends it with
// EndDialog. A modal dialog without an answer ends at once with IDCANCEL.
void QueueDialogAnswer(std::function<void(CDialog &)> answer);
bool TakeDialogAnswer(std::function<void(CDialog &)> &answer);
int TakeMessageBoxAnswer(UINT nType);
void RecordMessageBox(const MessageBoxRecord &record);

void SetScreenSize(int cx, int cy);
bool ScreenSize(int &cx, int &cy);

// Makes the next OLE initialisation fail.
void FailOleInit(bool bFail);
bool OleInitFails();

// Makes the creation of the next window with the control id fail (once), as if the system
// could not make it; 0 cancels.
void FailWindowCreation(UINT nID);
bool TakeWindowCreationFailure(UINT nID);

// Folder pickers: the next one chooses this folder (a program path), or is cancelled for
// nullptr; a picker without a queued answer is cancelled. Each picker shown is recorded.
struct FolderDialogRecord
{
    CString title;
    HWND owner;
};
void QueueFolderAnswer(const char *programPath);
const std::vector<FolderDialogRecord> &FolderDialogs();
void RecordFolderDialog(const FolderDialogRecord &record);
bool TakeFolderAnswer(CString &folder);

// Calls the callback once, the next time the window is hidden (as it hides, before anything else
// runs), so a test can look at what the program has done by then.
void WhenHidden(HWND hWnd, std::function<void()> callback);

// The window system's id of the native window that shows the window (its top-level window's, for
// a child drawn inside it); 0 while the window system has made none. A window made anew by the
// window system gets a new id.
unsigned long long NativeWindowId(HWND hWnd);

// Restarts the program-wide random sequence (AfxRand) at its first value.
void ResetRandomSequence();

// Makes GetModuleFileName fail (return 0) while set.
void FailModuleFileName(bool bFail);
bool ModuleFileNameFails();

void ClearRecords();

// Shell opens for real: while set, a program opened through the shell is really started
// (detached, as outside tests) and any other existing file or folder is really handed to the
// desktop's default application for its type, besides being recorded (a test that opens
// documents so points the XDG folders into its own). Web addresses stay recorded only. Off by
// default and not reset by ClearRecords.
void SetShellStartsPrograms(bool bStart);
bool ShellStartsPrograms();

} // namespace afxtest
