#pragma once
// The wave device engine: eight buffers circulating between a sound device and a sample store,
// moved by two worker threads. Worker 1 hands prepared buffers to the device; worker 2 prepares
// free buffers and takes finished ones back into the store. Back ends bind the device.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/audio/wave.h"
#include "platform/core/workerthread.h"
#include "vocabulary/wavefile.h"

// A buffer: the device record followed by its data block, allocated together.
struct CWaveHdr
{
    WAVEHDR hdr;
};

// First-in first-out queue of buffers with its own lock; the operations themselves do not lock.
class CWaveHdrQueue
{
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool IsEmpty() const { return m_items.empty(); }
    size_t GetCount() const { return m_items.size(); }
    void Push(CWaveHdr *p) { m_items.push_back(p); }
    CWaveHdr *Front() const { return m_items.front(); }
    CWaveHdr *Pop();

private:
    std::mutex m_mutex;
    std::deque<CWaveHdr *> m_items;
};

// Buffers the device has finished and the engine has not yet taken back. Written on the
// device's callback thread, read by the workers.
class CLockedCounter
{
public:
    void Increment();
    void Decrement();
    void Reset();
    int Get() const { return m_value.load(); }

private:
    std::mutex m_mutex;
    std::atomic<int> m_value{0};
};

class CWaveIOBase
{
public:
    CWaveIOBase();
    virtual ~CWaveIOBase();
    CWaveIOBase(const CWaveIOBase &) = delete;
    CWaveIOBase &operator=(const CWaveIOBase &) = delete;

    static constexpr int kBufferCount = 8;
    // Longest wait for the device or the workers (ms); past it the engine goes on.
    static constexpr int kWaitMs = 2000;

    bool Open(CWaveDataStore *store);
    bool Start();
    bool Pause() { return PauseDevice(); }
    bool Resume() { return ResumeDevice(); }
    bool Close();
    bool Seek(int position, bool absolute);
    bool Rewind() { return Seek(0, true); }
    void Destroy();
    // Runs on the device's callback thread: counts one finished buffer.
    void OnDeviceDone();

    uint32_t GetBufferSize() const { return m_nBufferSize; }
    bool IsOpen() const { return m_pStore != nullptr; }

protected:
    virtual MMRESULT SubmitBuffer(CWaveHdr *buffer) = 0;
    virtual void PrepareBuffer(CWaveHdr *buffer) = 0;
    virtual void BufferDone(CWaveHdr *buffer) = 0;
    virtual bool OpenDevice() = 0;
    virtual bool CloseDevice() = 0;
    virtual bool StartDevice() = 0;
    virtual bool PauseDevice() = 0;
    virtual bool ResumeDevice() = 0;
    virtual bool ResetDevice() = 0;

    void *m_hDevice = nullptr;
    WAVEFORMATEX m_format{};
    uint32_t m_nBufferSize = 0;
    CWaveDataStore *m_pStore = nullptr;

private:
    DWORD SubmitThread();
    DWORD RecycleThread();
    void Stop();
    void AllocBuffers();
    void FreeBuffers();
    // Parks the calling worker until it is resumed.
    void ParkWorker(std::atomic<bool> &parked, CWorkerThread &thread);
    bool WaitUntil(const std::function<bool()> &condition);

    CWaveHdrQueue m_freeQueue;
    CWaveHdrQueue m_inDeviceQueue;
    CWaveHdrQueue m_readyQueue;
    CLockedCounter m_doneCounter;
    std::atomic<bool> m_bSubmitParked{true};
    std::atomic<bool> m_bRecycleParked{true};
    std::atomic<bool> m_bClosing{false};
    std::atomic<bool> m_bPaused{true};
    std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    // Declared last: the workers end before anything they use goes.
    std::unique_ptr<CWorkerThread> m_submitThread;
    std::unique_ptr<CWorkerThread> m_recycleThread;
};
