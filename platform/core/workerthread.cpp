/*
 * Runs a body on its own thread behind a permit count, guarded by one mutex and condition
 * variable. The thread first parks for a permit, then runs the body, and finally records the exit
 * code and wakes any Wait.
 */
#include "platform/core/workerthread.h"

#include <chrono>

CWorkerThread::CWorkerThread(std::function<DWORD()> body)
{
    // m_thread is the last member declared, so the mutex, the condition variable and the counters
    // exist before the new thread can touch them.
    m_thread = std::thread([this, body = std::move(body)] {
        Park(); // created suspended
        DWORD code = body();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_exitCode = code;
        m_done = true;
        m_cv.notify_all();
    });
}

CWorkerThread::~CWorkerThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CWorkerThread::Resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_permits;
    m_cv.notify_all();
}

void CWorkerThread::Park()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_permits > 0; });
    --m_permits;
}

BOOL CWorkerThread::Wait(DWORD nMilliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(nMilliseconds), [this] { return m_done; });
}
