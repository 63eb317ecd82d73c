#pragma once
// Test devices for waveform audio, chosen at run time: by AfxUseWaveTestDevices or by the
// environment variable QUILLMERE_WAVE_TEST_DEVICE ("none" for no device, "ramp" for one ramp
// input device with pull pacing, "ramp-realtime"). Without either, the real devices are used.

#include <string>
#include <vector>

struct WaveTestDeviceConfig
{
    int nDevices = 1; // 0 or 1, for input and output alike
    enum class Source { Ramp, WavFile } source = Source::Ramp;
    std::string wavPath; // program path of the WAV whose samples the input delivers
    // RealTime fills buffers at the sample rate; Pull fills each buffer as soon as it is queued,
    // chunk by chunk, so results do not depend on the machine's load; OnDemand gives buffers
    // back only as AfxDeliverWaveBuffers hands them out.
    enum class Pacing { RealTime, Pull, OnDemand } pacing = Pacing::Pull;
    bool failOpen = false;    // open returns MMSYSERR_ALLOCATED
    bool failAdd = false;     // add/write returns MMSYSERR_ERROR
    bool neverReturn = false; // buffers are filled but never given back, not even by reset
    std::string outputPath;   // program path of the file the output device appends its data to
};

// Uses test devices with this configuration from the next open on; nullptr goes back to the
// real devices.
void AfxUseWaveTestDevices(const WaveTestDeviceConfig *config);

// Hands nBuffers more buffers of the open on-demand test device (filled, for input) back to the
// program and waits until it has them; FALSE when that did not happen within the time-out (no
// such device, too few buffers queued, the device stopped or closed).
bool AfxDeliverWaveBuffers(int nBuffers, unsigned nTimeoutMs = 2000);

// Names of the wave calls made since the last clear, with their results ("waveInOpen=0").
std::vector<std::string> AfxWaveCallLog();
void AfxClearWaveCallLog();
