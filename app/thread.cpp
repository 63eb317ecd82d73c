/*
 * Start launches Run on a std::thread at most once; Join and Detach each give up the object's hold
 * on that thread, after which both do nothing, and the destructor joins.
 */
#include "app/thread.h"

#include <chrono>
#include <system_error>

Thread::~Thread()
{
    Join();
}

BYTE Thread::Start(int nArgument)
{
    if (m_bStarted)
        return m_bStarted;
    try {
        m_thread = std::thread(
            [this, nArgument, pExitCode = m_pExitCode] { *pExitCode = Run(nArgument); });
    } catch (const std::system_error &) {
        return m_bStarted;
    }
    if (m_bDetached)
        m_thread.detach();
    m_bStarted = 1;
    return m_bStarted;
}

DWORD Thread::Join()
{
    if (!m_bStarted || m_bDetached)
        return 0;
    m_thread.join();
    // Marking the thread as detached makes a second Join, such as the destructor's, return 0
    // instead of joining again.
    m_bDetached = 1;
    return *m_pExitCode;
}

void Thread::Detach()
{
    if (m_bStarted && !m_bDetached)
        m_thread.detach();
    m_bDetached = 1;
}

void Thread::Sleep(DWORD nMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}
