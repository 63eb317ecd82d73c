/*
 * Binds the wave engine to the Windows waveIn and waveOut functions. Each back end prepares and
 * submits a buffer's header and unprepares it when done. Each opens its device with WaveDeviceProc
 * as the callback and the engine as instance data, so the device's done messages reach
 * OnDeviceDone. The recorder offers the whole buffer and writes what was recorded to the store.
 * The player fills the buffer from the store before it is submitted.
 */
#include "vocabulary/waverecorder.h"

namespace {

constexpr UINT kHeaderSize = sizeof(WAVEHDR);

// Keeps the data pointer, clears the rest and offers the whole block.
void resetHeader(CWaveHdr *buffer, uint32_t size)
{
    LPSTR data = buffer->hdr.lpData;
    // Clearing the header drops WHDR_PREPARED and the previous round's recorded count, so each
    // submission starts from a fresh header.
    buffer->hdr = WAVEHDR{};
    buffer->hdr.lpData = data;
    buffer->hdr.dwBufferLength = size;
}

} // namespace

void WaveDeviceProc(void *, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR, DWORD_PTR)
{
    // WOM_DONE is the player's finished buffer and WIM_DATA is the recorder's. The cast back
    // matches the static_cast made when the device was opened.
    if ((uMsg == WOM_DONE || uMsg == WIM_DATA) && dwInstance)
        reinterpret_cast<CWaveIOBase *>(dwInstance)->OnDeviceDone();
}

// ---- recorder -------------------------------------------------------------------------------

CWaveRecorder::~CWaveRecorder()
{
    // Destroy runs here while the recorder's overrides still exist, because the base destructor
    // could no longer reach them.
    Destroy();
}

MMRESULT CWaveRecorder::SubmitBuffer(CWaveHdr *buffer)
{
    if (!buffer)
        return MMSYSERR_INVALPARAM;
    // Only waveInAddBuffer's result is returned. On failure the submit worker puts the buffer back
    // in the free queue.
    waveInPrepareHeader(Device(), &buffer->hdr, kHeaderSize);
    return waveInAddBuffer(Device(), &buffer->hdr, kHeaderSize);
}

void CWaveRecorder::PrepareBuffer(CWaveHdr *buffer)
{
    if (buffer)
        resetHeader(buffer, m_nBufferSize);
}

void CWaveRecorder::BufferDone(CWaveHdr *buffer)
{
    if (!buffer)
        return;
    if (m_pStore) {
        // dwBytesRecorded, not the buffer length, so a buffer cut short by Stop's reset writes
        // only its filled part.
        uint32_t bytes = buffer->hdr.dwBytesRecorded;
        m_pStore->Write(buffer->hdr.lpData, bytes);
    }
    if (buffer->hdr.dwFlags & WHDR_PREPARED)
        waveInUnprepareHeader(Device(), &buffer->hdr, kHeaderSize);
}

bool CWaveRecorder::OpenDevice()
{
    HWAVEIN device = nullptr;
    if (waveInOpen(&device, WAVE_MAPPER, &m_format, reinterpret_cast<DWORD_PTR>(&WaveDeviceProc),
                   reinterpret_cast<DWORD_PTR>(static_cast<CWaveIOBase *>(this)), CALLBACK_FUNCTION)
        != MMSYSERR_NOERROR) {
        m_hDevice = nullptr;
        return false;
    }
    m_hDevice = device;
    return true;
}

bool CWaveRecorder::CloseDevice()
{
    if (m_hDevice)
        waveInClose(Device());
    m_hDevice = nullptr;
    return true;
}

bool CWaveRecorder::StartDevice()
{
    waveInStart(Device());
    return true;
}

bool CWaveRecorder::PauseDevice()
{
    // waveInStop marks the buffer being filled as done, while empty buffers stay queued for the
    // next start.
    waveInStop(Device());
    return true;
}

bool CWaveRecorder::ResumeDevice()
{
    waveInStart(Device());
    return true;
}

bool CWaveRecorder::ResetDevice()
{
    waveInReset(Device());
    return true;
}

// ---- player ---------------------------------------------------------------------------------

CWavePlayer::~CWavePlayer()
{
    // Destroy runs here while the player's overrides still exist.
    Destroy();
}

MMRESULT CWavePlayer::SubmitBuffer(CWaveHdr *buffer)
{
    if (!buffer)
        return MMSYSERR_INVALPARAM;
    waveOutPrepareHeader(Device(), &buffer->hdr, kHeaderSize);
    return waveOutWrite(Device(), &buffer->hdr, kHeaderSize);
}

void CWavePlayer::PrepareBuffer(CWaveHdr *buffer)
{
    if (!buffer)
        return;
    resetHeader(buffer, m_nBufferSize);
    if (m_pStore) {
        uint32_t size = buffer->hdr.dwBufferLength;
        // Read shrinks size to the bytes it gave. For example, 8820 offered with 3000 left gives a
        // 3000-byte buffer, and 0 left keeps the buffer in the free queue.
        m_pStore->Read(buffer->hdr.lpData, size);
        buffer->hdr.dwBufferLength = size;
    }
}

void CWavePlayer::BufferDone(CWaveHdr *buffer)
{
    // Nothing goes to the store, because played samples are not kept.
    if (buffer && (buffer->hdr.dwFlags & WHDR_PREPARED))
        waveOutUnprepareHeader(Device(), &buffer->hdr, kHeaderSize);
}

bool CWavePlayer::OpenDevice()
{
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &m_format, reinterpret_cast<DWORD_PTR>(&WaveDeviceProc),
                    reinterpret_cast<DWORD_PTR>(static_cast<CWaveIOBase *>(this)),
                    CALLBACK_FUNCTION)
        != MMSYSERR_NOERROR) {
        m_hDevice = nullptr;
        return false;
    }
    m_hDevice = device;
    return true;
}

bool CWavePlayer::CloseDevice()
{
    if (m_hDevice)
        waveOutClose(Device());
    m_hDevice = nullptr;
    return true;
}

bool CWavePlayer::PauseDevice()
{
    // waveOutPause holds playback and keeps the queued buffers, and waveOutRestart continues from
    // there.
    waveOutPause(Device());
    return true;
}

bool CWavePlayer::ResumeDevice()
{
    waveOutRestart(Device());
    return true;
}

bool CWavePlayer::ResetDevice()
{
    waveOutReset(Device());
    return true;
}
