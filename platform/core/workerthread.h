#pragma once
// A worker thread that starts suspended and parks on counted permits: Resume adds a permit, Park
// (called by the worker itself) takes one or waits for it. A Resume that comes before the Park is
// kept, so a wake-up is never missed.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/types.h"

class CWorkerThread
{
public:
    // The thread exists at once but runs body only after the first Resume.
    explicit CWorkerThread(std::function<DWORD()> body);
    // Waits for the thread to end; the body must have been told to return.
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread &) = delete;
    CWorkerThread &operator=(const CWorkerThread &) = delete;

    void Resume();
    // Called on the worker's own thread: waits until a permit is there and takes it.
    void Park();
    // Waits up to nMilliseconds for the body to return; TRUE when it has.
    BOOL Wait(DWORD nMilliseconds);
    DWORD GetExitCode() const { return m_exitCode; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_permits = 0;
    bool m_done = false;
    DWORD m_exitCode = 0;
    std::thread m_thread;
};
