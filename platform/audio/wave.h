#pragma once
// Waveform audio input and output with the original calls, records and result codes, over one
// PortAudio stream per handle (or a test device, platform/audio/wavetestdevice.h). Device
// callbacks (WIM_OPEN, WIM_DATA, WIM_CLOSE and the output's) arrive in order on a dispatcher
// thread of the handle, never while the layer holds a lock. Opening with a format outside
// AfxIsSupportedWaveFormat, or whose block align and bytes per second do not follow from it,
// gives WAVERR_BADFORMAT.

#include "platform/core/types.h"

using MMRESULT = UINT;
struct HWAVEIN__;
using HWAVEIN = HWAVEIN__ *;
struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__ *;

#define WAVE_MAPPER ((UINT)-1)
#define WAVE_FORMAT_PCM 1
#define CALLBACK_NULL 0x00000000L
#define CALLBACK_FUNCTION 0x00030000L

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

#define WOM_OPEN 0x3BB
#define WOM_CLOSE 0x3BC
#define WOM_DONE 0x3BD
#define WIM_OPEN 0x3BE
#define WIM_CLOSE 0x3BF
#define WIM_DATA 0x3C0

struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR
{
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR *lpNext;
    DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR *;

// Device callback: (handle, message, instance data, parameter 1, parameter 2).
using WAVECALLBACK = void (*)(void *hDevice, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                              DWORD_PTR dwParam2);

// The PCM formats the devices take: 1-8 channels, 8, 16, 24 or 32 bits, 8,000-192,000 Hz. Every
// buffer size derives from these, so anything else is refused before one is sized.
// Inline, so that readers of WAV headers need no device code.
inline bool AfxIsSupportedWaveFormat(DWORD channels, DWORD samplesPerSec, DWORD bitsPerSample)
{
    return channels >= 1 && channels <= 8 && samplesPerSec >= 8000 && samplesPerSec <= 192000
           && (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24
               || bitsPerSample == 32);
}

UINT waveInGetNumDevs();
MMRESULT waveInOpen(HWAVEIN *phwi, UINT uDeviceID, const WAVEFORMATEX *pwfx, DWORD_PTR dwCallback,
                    DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInStart(HWAVEIN hwi);
MMRESULT waveInStop(HWAVEIN hwi);
MMRESULT waveInReset(HWAVEIN hwi);
MMRESULT waveInClose(HWAVEIN hwi);

UINT waveOutGetNumDevs();
MMRESULT waveOutOpen(HWAVEOUT *phwo, UINT uDeviceID, const WAVEFORMATEX *pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutPause(HWAVEOUT hwo);
MMRESULT waveOutRestart(HWAVEOUT hwo);
MMRESULT waveOutReset(HWAVEOUT hwo);
MMRESULT waveOutClose(HWAVEOUT hwo);
