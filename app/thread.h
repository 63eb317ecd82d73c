#pragma once
// A wrapper of one operating-system thread: a subclass supplies Run, whose result becomes the
// thread's exit code.

#include <atomic>
#include <memory>
#include <thread>

#include "platform/platform.h"

class Thread
{
public:
    Thread() = default;
    // A thread still running is joined, never killed: ending a thread from outside would leave
    // its locks and objects in whatever state it had reached. A subclass whose Run uses its own
    // members joins in its own destructor, before those members are gone.
    virtual ~Thread();
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;

    // Starts Run(nArgument) on a new thread once; answers 1 when the thread was started (now or
    // before), 0 when it could not be created.
    BYTE Start(int nArgument);
    // Waits for a started, not detached thread and answers its exit code; 0 otherwise.
    DWORD Join();
    // Lets the thread run on alone; a Detach before Start detaches the thread as it starts.
    void Detach();
    static void Sleep(DWORD nMilliseconds);

protected:
    virtual DWORD Run(int nArgument) = 0;

private:
    std::thread m_thread;
    BYTE m_bStarted = 0;
    BYTE m_bDetached = 0;
    // Shared with the thread, so a detached thread that outlives this object writes nothing of
    // it once Run has returned.
    std::shared_ptr<std::atomic<DWORD>> m_pExitCode = std::make_shared<std::atomic<DWORD>>(0);
};
