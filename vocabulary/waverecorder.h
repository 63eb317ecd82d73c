#pragma once
// The wave engine's back ends: the recorder binds it to the input device, the player to the
// output device. Both share one device callback.

#include "vocabulary/waveiobase.h"

// The device callback of both back ends: counts a finished buffer of the engine given as
// instance data; every other message is ignored. Runs on the device's callback thread.
void WaveDeviceProc(void *hDevice, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                    DWORD_PTR dwParam2);

class CWaveRecorder : public CWaveIOBase
{
public:
    CWaveRecorder() = default;
    ~CWaveRecorder() override;

protected:
    MMRESULT SubmitBuffer(CWaveHdr *buffer) override;
    void PrepareBuffer(CWaveHdr *buffer) override;
    void BufferDone(CWaveHdr *buffer) override;
    bool OpenDevice() override;
    bool CloseDevice() override;
    bool StartDevice() override;
    bool PauseDevice() override;
    bool ResumeDevice() override;
    bool ResetDevice() override;

private:
    HWAVEIN Device() const { return static_cast<HWAVEIN>(m_hDevice); }
};

class CWavePlayer : public CWaveIOBase
{
public:
    CWavePlayer() = default;
    ~CWavePlayer() override;

protected:
    MMRESULT SubmitBuffer(CWaveHdr *buffer) override;
    void PrepareBuffer(CWaveHdr *buffer) override;
    void BufferDone(CWaveHdr *buffer) override;
    bool OpenDevice() override;
    bool CloseDevice() override;
    bool StartDevice() override { return true; }
    bool PauseDevice() override;
    bool ResumeDevice() override;
    bool ResetDevice() override;

private:
    HWAVEOUT Device() const { return static_cast<HWAVEOUT>(m_hDevice); }
};
