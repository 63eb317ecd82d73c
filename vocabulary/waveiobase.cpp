/*
 * Drives eight buffers round three queues. Worker 2 prepares a buffer from the free queue and
 * moves it to the ready queue. Worker 1 hands it to the device and keeps it in the in-device
 * queue. The device callback counts it done, and worker 2 then gives it to the store and returns
 * it to free. Open fixes the format and sizes the pool, Start releases the parked workers, Stop
 * parks them and drains every buffer back to free, and Destroy ends the workers. Parking and the
 * done count are signalled through one mutex and condition variable, and each wait is bounded by
 * kWaitMs.
 */
#include "vocabulary/waveiobase.h"

#include <chrono>
#include <thread>

#include "platform/core/trace.h"

// The caller holds the queue's lock and has checked that it is not empty, because front on an
// empty deque is undefined.
CWaveHdr *CWaveHdrQueue::Pop()
{
    CWaveHdr *p = m_items.front();
    m_items.pop_front();
    return p;
}

void CLockedCounter::Increment()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_value;
}

void CLockedCounter::Decrement()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_value;
}

// Stop calls this once every in-device buffer is accounted for, so done messages of one run do not
// carry into the next.
void CLockedCounter::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_value = 0;
}

// m_bPaused is true from the start, so a worker that runs parks at the end of its pass, and only
// Start clears it.
CWaveIOBase::CWaveIOBase()
{
    m_submitThread = std::make_unique<CWorkerThread>([this] { return SubmitThread(); });
    m_recycleThread = std::make_unique<CWorkerThread>([this] { return RecycleThread(); });
}

CWaveIOBase::~CWaveIOBase()
{
    // The back ends destroy the engine in their destructors; this covers one that did not.
    if (!m_bClosing)
        AfxTrace(TraceLevel::Error, "wave engine destroyed without Destroy");
}

// A second Open first closes the previous store's device and buffers. A null store leaves the
// engine closed and still reports success.
bool CWaveIOBase::Open(CWaveDataStore *store)
{
    if (m_pStore)
        Close();
    m_pStore = store;
    if (!store)
        return true;
    int rate = 0;
    uint16_t bits = 0;
    int16_t channels = 0;
    store->GetFormat(rate, bits, channels);
    // A format no device takes is refused before any buffer is sized from it.
    if (rate < 0 || channels < 0 || !AfxIsSupportedWaveFormat(DWORD(channels), DWORD(rate), bits)) {
        AfxTrace(TraceLevel::Warning, "wave engine: unsupported format %d Hz, %u bits, %d channels",
                 rate, unsigned(bits), int(channels));
        m_pStore = nullptr;
        return false;
    }
    // Example: 16 bits, 2 channels and 22050 Hz give an nBlockAlign of 4 and an nAvgBytesPerSec of
    // 88200.
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = WORD(channels);
    m_format.nSamplesPerSec = DWORD(rate);
    m_format.wBitsPerSample = bits;
    m_format.nBlockAlign = WORD((bits / 8) * channels);
    m_format.nAvgBytesPerSec = DWORD(m_format.nBlockAlign) * DWORD(rate);
    m_format.cbSize = 0;
    // Buffers are sized from nAvgBytesPerSec, so they are allocated only after the format is
    // filled in. The device is opened last, with m_format.
    AllocBuffers();
    return OpenDevice();
}

bool CWaveIOBase::Start()
{
    if (!m_pStore)
        return false;
    // Only the paused state does anything, so Start on a running engine returns true without
    // touching the workers.
    if (m_bPaused) {
        m_bPaused = false;
        // Worker 2 goes first, so it can fill the ready queue from the free queue while worker 1
        // is still parked.
        m_bRecycleParked = false;
        m_recycleThread->Resume();
        // Prepared buffers are waiting by the time the device starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_bSubmitParked = false;
        m_submitThread->Resume();
        StartDevice();
    }
    return true;
}

// Worker 1: hands the oldest prepared buffer to the device. A buffer the device refuses goes
// back to the free queue, so the pool never shrinks.
DWORD CWaveIOBase::SubmitThread()
{
    while (!m_bClosing) {
        CWaveHdr *buffer = nullptr;
        m_readyQueue.Lock();
        if (!m_readyQueue.IsEmpty())
            buffer = m_readyQueue.Pop();
        m_readyQueue.Unlock();
        if (buffer) {
            // The in-device queue keeps the order of hand-over, which is the device's order.
            m_inDeviceQueue.Lock();
            // The ready lock is already released, so worker 2 can keep preparing. Holding the
            // in-device lock across SubmitBuffer means neither Stop nor worker 2 can pop between
            // the device taking the buffer and its push.
            if (SubmitBuffer(buffer) == MMSYSERR_NOERROR) {
                m_inDeviceQueue.Push(buffer);
                m_inDeviceQueue.Unlock();
            } else {
                m_inDeviceQueue.Unlock();
                m_freeQueue.Lock();
                m_freeQueue.Push(buffer);
                m_freeQueue.Unlock();
            }
        }
        // Parking is checked after the pass, so a buffer popped before Stop set m_bPaused is still
        // submitted or returned before the worker parks.
        if (m_bPaused && !m_bClosing)
            ParkWorker(m_bSubmitParked, *m_submitThread);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Worker 2: prepares the oldest free buffer, and takes one finished buffer back into the store.
DWORD CWaveIOBase::RecycleThread()
{
    while (!m_bClosing) {
        m_freeQueue.Lock();
        if (!m_freeQueue.IsEmpty()) {
            // Front, not Pop: a buffer that PrepareBuffer leaves with zero length stays at the
            // head of the free queue and is tried again on the next pass.
            CWaveHdr *buffer = m_freeQueue.Front();
            PrepareBuffer(buffer);
            if (buffer->hdr.dwBufferLength != 0) {
                m_freeQueue.Pop();
                m_readyQueue.Lock();
                m_readyQueue.Push(buffer);
                m_readyQueue.Unlock();
            }
        }
        m_freeQueue.Unlock();

        // At most one finished buffer is taken back per pass. The head of the in-device queue is
        // the oldest handed over, so it is the one the count refers to.
        if (m_doneCounter.Get() != 0) {
            CWaveHdr *buffer = nullptr;
            m_inDeviceQueue.Lock();
            if (!m_inDeviceQueue.IsEmpty()) {
                buffer = m_inDeviceQueue.Pop();
                m_doneCounter.Decrement();
                // BufferDone runs under the in-device lock, so Stop's drain never finds a buffer
                // that is half handled.
                BufferDone(buffer);
            }
            m_inDeviceQueue.Unlock();
            if (buffer) {
                m_freeQueue.Lock();
                m_freeQueue.Push(buffer);
                m_freeQueue.Unlock();
            }
        }
        if (m_bPaused && !m_bClosing)
            ParkWorker(m_bRecycleParked, *m_recycleThread);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// The flag is set under m_stateMutex before the notify, so a Stop inside WaitUntil cannot test its
// condition between the set and the notify and miss the wake-up.
void CWaveIOBase::ParkWorker(std::atomic<bool> &parked, CWorkerThread &thread)
{
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        parked = true;
    }
    m_stateChanged.notify_all();
    thread.Park();
}

// Returns the condition's final value, which is false only when kWaitMs (2 s) pass with the
// condition still false.
bool CWaveIOBase::WaitUntil(const std::function<bool()> &condition)
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    return m_stateChanged.wait_for(lock, std::chrono::milliseconds(kWaitMs), condition);
}

// Taking and dropping m_stateMutex before the notify orders the increment against a waiter's
// check, so Stop's wait for all buffers cannot miss this wake-up.
void CWaveIOBase::OnDeviceDone()
{
    m_doneCounter.Increment();
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
    }
    m_stateChanged.notify_all();
}

// Parks the workers, has the device give every buffer back and takes them all into the store,
// so the last, partly filled buffers are kept. Every wait is bounded.
void CWaveIOBase::Stop()
{
    // Each worker parks after its current pass, so any buffer it held then sits in a queue.
    m_bPaused = true;
    if (!WaitUntil([this] { return m_bSubmitParked && m_bRecycleParked; }))
        AfxTrace(TraceLevel::Error, "wave engine: workers did not park");
    // ResetDevice makes the device give back every buffer it holds, and each is counted done
    // through OnDeviceDone.
    ResetDevice();
    m_freeQueue.Lock(); // free before ready, as worker 2 takes them
    m_readyQueue.Lock();
    while (!m_readyQueue.IsEmpty())
        m_freeQueue.Push(m_readyQueue.Pop());
    m_readyQueue.Unlock();
    m_freeQueue.Unlock();
    // All buffers are back when the done count reaches the in-device count, for example 5 buffers
    // in the device and 5 counted.
    if (!WaitUntil([this] {
            m_inDeviceQueue.Lock();
            bool all = int(m_inDeviceQueue.GetCount()) == m_doneCounter.Get();
            m_inDeviceQueue.Unlock();
            return all;
        }))
        AfxTrace(TraceLevel::Warning, "wave engine: the device did not give all buffers back");
    m_doneCounter.Reset();
    m_inDeviceQueue.Lock();
    m_freeQueue.Lock();
    // Buffers are drained in queue order, so the recorder's store gets its last samples in the
    // order they were recorded.
    while (!m_inDeviceQueue.IsEmpty()) {
        CWaveHdr *buffer = m_inDeviceQueue.Pop();
        BufferDone(buffer);
        m_freeQueue.Push(buffer);
    }
    m_freeQueue.Unlock();
    m_inDeviceQueue.Unlock();
}

bool CWaveIOBase::Close()
{
    // Stop comes first, so every buffer is back in the free queue and unprepared before the device
    // closes and FreeBuffers deletes that queue.
    Stop();
    CloseDevice();
    m_pStore = nullptr;
    FreeBuffers();
    return true;
}

bool CWaveIOBase::Seek(int position, bool absolute)
{
    if (!m_pStore)
        return false;
    // The device is drained before the store moves, so no buffer from the old position reaches the
    // store afterwards. The workers stay parked until the next Start.
    Stop();
    return m_pStore->Seek(position, absolute);
}

void CWaveIOBase::Destroy()
{
    // m_bClosing marks Destroy as done and is also the workers' loop condition.
    if (m_bClosing)
        return;
    Close();
    // m_bClosing is set before the workers resume, so each leaves its loop at the next check
    // instead of parking again.
    m_bClosing = true;
    m_bSubmitParked = false;
    m_bRecycleParked = false;
    m_bPaused = false;
    m_recycleThread->Resume();
    m_submitThread->Resume();
    if (!m_recycleThread->Wait(kWaitMs) || !m_submitThread->Wait(kWaitMs))
        AfxTrace(TraceLevel::Error, "wave engine: a worker is slow to end");
    m_recycleThread.reset(); // joins
    m_submitThread.reset();
    m_pStore = nullptr;
}

void CWaveIOBase::AllocBuffers()
{
    // Each buffer holds a tenth of a second. At 88200 bytes/s: 88200 / 20 = 4410, times 2 = 8820
    // bytes. Eight buffers hold 0.8 s.
    m_nBufferSize = (m_format.nAvgBytesPerSec / 20) * 2;
    m_freeQueue.Lock();
    for (int i = 0; i < kBufferCount; ++i) {
        auto *buffer = new CWaveHdr{};
        buffer->hdr.lpData = new char[m_nBufferSize]();
        m_freeQueue.Push(buffer);
    }
    m_freeQueue.Unlock();
}

void CWaveIOBase::FreeBuffers()
{
    // Only buffers in the free queue are deleted, so this relies on Stop having drained the other
    // two queues.
    m_freeQueue.Lock();
    while (!m_freeQueue.IsEmpty()) {
        CWaveHdr *buffer = m_freeQueue.Pop();
        delete[] buffer->hdr.lpData;
        delete buffer;
    }
    m_freeQueue.Unlock();
}
