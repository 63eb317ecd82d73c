/*
 * Implements the waveIn and waveOut calls either over PortAudio streams or, when a test
 * configuration is set by an environment variable or by AfxUseWaveTestDevices, over simulated
 * devices driven by a worker thread. Each open creates a Device kept in a map under its own
 * address, which serves as the handle. Every public call looks the device up, works under that
 * device's mutex and logs its name and result. Buffers queue oldest first. The PortAudio callback
 * or the test worker fills or drains the front buffer, and completeFront hands it back through the
 * device's Dispatcher thread, which calls the program's callback with no lock held.
 */
#include "platform/audio/wave.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include "platform/audio/wavetestdevice.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- configuration and call log ------------------------------------------------------------

std::mutex configMutex;
// The test configuration in force; empty means real devices. Guarded by configMutex, together with
// environmentRead.
std::optional<WaveTestDeviceConfig> testDevices;
// Set once the environment has been read or AfxUseWaveTestDevices has chosen, so the environment
// can never override an explicit choice.
bool environmentRead = false;

// Returns a copy, reading the environment on the first call only. "none" gives a configuration
// with zero devices, so counts are zero and every open fails with a bad device id. "ramp-realtime"
// selects real-time pacing. Any other value keeps WaveTestDeviceConfig's defaults, and an unset
// variable leaves real devices.
std::optional<WaveTestDeviceConfig> currentTestConfig()
{
    std::lock_guard<std::mutex> lock(configMutex);
    if (!environmentRead) {
        environmentRead = true;
        if (const char *kind = std::getenv("QUILLMERE_WAVE_TEST_DEVICE")) {
            WaveTestDeviceConfig config;
            if (std::strcmp(kind, "none") == 0)
                config.nDevices = 0;
            else if (std::strcmp(kind, "ramp-realtime") == 0)
                config.pacing = WaveTestDeviceConfig::Pacing::RealTime;
            testDevices = config;
        }
    }
    return testDevices;
}

std::mutex logMutex;
std::vector<std::string> callLog;

// Appends "name=result" with the numeric code, for example "waveInStart=0" on success. It returns
// the result unchanged so that each wrapper can return through it.
MMRESULT logged(const char *name, MMRESULT result)
{
    std::lock_guard<std::mutex> lock(logMutex);
    callLog.push_back(std::string(name) + "=" + std::to_string(result));
    return result;
}

// ---- PortAudio, started once and quietly ---------------------------------------------------

bool portAudioReady()
{
    // The lambda runs once. A failed initialize is remembered and never retried.
    static bool ready = [] {
        // The back ends PortAudio probes print their complaints on stderr; the user's terminal
        // is no place for them.
        fflush(stderr);
        // If dup or open fails, the matching redirect or restore is skipped, so stderr is either
        // redirected and then restored, or left alone.
        int saved = dup(2);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            dup2(devnull, 2);
        PaError err = Pa_Initialize();
        if (saved >= 0) {
            dup2(saved, 2);
            close(saved);
        }
        if (devnull >= 0)
            close(devnull);
        if (err != paNoError) {
            AfxTrace(TraceLevel::Warning, "audio: PortAudio unavailable: %s", Pa_GetErrorText(err));
            return false;
        }
        // Terminate is registered only after a successful initialize.
        std::atexit([] { Pa_Terminate(); });
        return true;
    }();
    return ready;
}

// Counts devices with at least one channel in the requested direction. It is zero when PortAudio
// did not start.
int countRealDevices(bool input)
{
    if (!portAudioReady())
        return 0;
    int count = 0;
    for (int i = 0, n = Pa_GetDeviceCount(); i < n; ++i) {
        const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
        if (info && (input ? info->maxInputChannels : info->maxOutputChannels) > 0)
            ++count;
    }
    return count;
}

// ---- devices -------------------------------------------------------------------------------

// Delivers a device's callbacks in order on a thread of its own, without any layer lock held.
class Dispatcher
{
public:
    // The thread captures this, so the Dispatcher must not be destroyed before finish has joined
    // it. Events posted before start simply wait in the queue.
    void start(WAVECALLBACK callback, void *handle, DWORD_PTR instance)
    {
        m_callback = callback;
        m_handle = handle;
        m_instance = instance;
        m_thread = std::thread([this] { run(); });
    }
    void post(UINT message, DWORD_PTR param)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.emplace_back(message, param);
        m_cv.notify_one();
    }
    // Delivers what is queued, then ends the thread.
    void finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finishing = true;
            m_cv.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // After finishing, the loop keeps delivering until the queue is empty and only then
            // returns, so finish never drops queued messages.
            m_cv.wait(lock, [this] { return m_finishing || !m_events.empty(); });
            if (m_events.empty())
                return;
            auto [message, param] = m_events.front();
            m_events.pop_front();
            // The lock is released around the callback so that device threads can keep posting
            // while the program handles a message.
            lock.unlock();
            // With CALLBACK_NULL the callback is null, so events are drained but not delivered.
            if (m_callback)
                m_callback(m_handle, message, m_instance, param, 0);
            lock.lock();
        }
    }

    WAVECALLBACK m_callback = nullptr;
    void *m_handle = nullptr;
    DWORD_PTR m_instance = 0;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::pair<UINT, DWORD_PTR>> m_events;
    bool m_finishing = false;
    std::thread m_thread;
};

struct Device
{
    bool input = true;
    WAVEFORMATEX format{};
    std::optional<WaveTestDeviceConfig> test;
    // Set at open: WIM_DATA for inputs, WOM_DONE for outputs.
    UINT doneMessage = WIM_DATA;

    std::mutex mutex;
    std::condition_variable cv;
    std::deque<WAVEHDR *> queue; // buffers the device holds, oldest first
    // Whether queued buffers advance. Outputs run from open; inputs wait for waveInStart.
    bool running = false;
    // Set only by closeDevice. It ends the test worker and stops the wait in
    // AfxDeliverWaveBuffers.
    bool closing = false;

    // Test input: the next frame of the ramp or of the WAV's samples, and the pacing clock.
    uint64_t nextFrame = 0;
    // The bytes following the WAV's data chunk header.
    std::vector<char> wavSamples;
    // Reset on each stopped-to-running change; used by real-time pacing.
    Clock::time_point runStart;
    uint64_t framesSinceStart = 0;
    // Test output file, opened for appending; every output buffer's bytes are written to it.
    FILE *sink = nullptr;
    // On-demand pacing: buffers still to give back, and buffers given back so far.
    int bufferCredit = 0;
    uint64_t buffersDelivered = 0;

    // Used only by test devices; stream is used only by real ones.
    std::thread worker;
    Dispatcher dispatcher;
    PaStream *stream = nullptr;

    // Gives the oldest buffer back to the program. Caller holds the mutex.
    void completeFront()
    {
        // Precondition: the queue is not empty. The header pointer is the message parameter, so
        // the program gets its buffers back in queue order.
        WAVEHDR *hdr = queue.front();
        queue.pop_front();
        hdr->dwFlags = (hdr->dwFlags | WHDR_DONE) & ~DWORD(WHDR_INQUEUE);
        dispatcher.post(doneMessage, reinterpret_cast<DWORD_PTR>(hdr));
    }

    void fillFrames(char *dest, DWORD frames)
    {
        // A block alignment of zero counts as one byte per frame.
        const DWORD frameBytes = std::max<DWORD>(format.nBlockAlign, 1);
        for (DWORD f = 0; f < frames; ++f, ++nextFrame) {
            char *frame = dest + size_t(f) * frameBytes;
            // Example: with 2-byte frames, frame 258 gets the bytes 2 and 1. Frames longer than
            // four bytes repeat the four-byte pattern.
            if (test->source == WaveTestDeviceConfig::Source::Ramp) {
                // Frame k carries k, little-endian, repeated over the frame's bytes.
                for (DWORD b = 0; b < frameBytes; ++b)
                    frame[b] = char((nextFrame >> (8 * (b % 4))) & 0xFF);
            } else {
                // A WAV frame k reads from k times frameBytes; frames past the samples' end are
                // zeros.
                size_t offset = size_t(nextFrame) * frameBytes;
                for (DWORD b = 0; b < frameBytes; ++b)
                    frame[b] = offset + b < wavSamples.size() ? wavSamples[offset + b] : 0;
            }
        }
    }

    // One step of a test device. Caller holds the mutex.
    void testStep()
    {
        // A neverReturn device keeps every buffer it is given.
        if (test->neverReturn || queue.empty() || !running)
            return;
        const DWORD frameBytes = std::max<DWORD>(format.nBlockAlign, 1);
        // A chunk is a hundredth of a second of frames, for example 441 at 44100 Hz, and at least
        // one frame.
        const DWORD chunkFrames = std::max<DWORD>(format.nSamplesPerSec / 100, 1);
        WAVEHDR *hdr = queue.front();
        // With on-demand pacing, each credit completes one whole buffer at once, however much time
        // has passed.
        if (test->pacing == WaveTestDeviceConfig::Pacing::OnDemand) {
            if (bufferCredit <= 0)
                return;
            if (input) {
                // Only whole frames are filled; a remainder shorter than one frame is left
                // untouched.
                const DWORD frames = (hdr->dwBufferLength - hdr->dwBytesRecorded) / frameBytes;
                fillFrames(hdr->lpData + hdr->dwBytesRecorded, frames);
                hdr->dwBytesRecorded += frames * frameBytes;
            } else if (sink && hdr->dwBufferLength) {
                fwrite(hdr->lpData, 1, hdr->dwBufferLength, sink);
                fflush(sink);
            }
            completeFront();
            --bufferCredit;
            ++buffersDelivered;
            cv.notify_all();
            return;
        }
        // Under the other pacings, an output buffer is written to the sink and returned whole on
        // every step.
        if (!input) {
            if (sink && hdr->dwBufferLength) {
                fwrite(hdr->lpData, 1, hdr->dwBufferLength, sink);
                fflush(sink);
            }
            completeFront();
            return;
        }
        DWORD frames = chunkFrames;
        // Real time caps the frames to those due minus those produced. For example, 0.25 s at 8000
        // Hz makes 2000 due; after 1950 produced, this step gives 50. Any other pacing gives a
        // full chunk per step.
        if (test->pacing == WaveTestDeviceConfig::Pacing::RealTime) {
            auto elapsed = std::chrono::duration<double>(Clock::now() - runStart).count();
            uint64_t due = uint64_t(elapsed * format.nSamplesPerSec);
            frames = DWORD(std::min<uint64_t>(due > framesSinceStart ? due - framesSinceStart : 0,
                                              chunkFrames));
        }
        DWORD room = (hdr->dwBufferLength - hdr->dwBytesRecorded) / frameBytes;
        frames = std::min(frames, room);
        fillFrames(hdr->lpData + hdr->dwBytesRecorded, frames);
        hdr->dwBytesRecorded += frames * frameBytes;
        framesSinceStart += frames;
        // The buffer is returned once less than one frame of room is left. A buffer shorter than
        // one frame is returned at once, empty.
        if (hdr->dwBufferLength - hdr->dwBytesRecorded < frameBytes)
            completeFront();
    }

    // Runs with the mutex held except while waiting, so every step is serialized with the public
    // calls.
    void testWorker()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!closing) {
            testStep();
            const bool pull =
                test->pacing == WaveTestDeviceConfig::Pacing::Pull
                || (test->pacing == WaveTestDeviceConfig::Pacing::OnDemand && bufferCredit > 0);
            // Steps every millisecond when pulling with a buffer to work on, otherwise every 10
            // ms. Only closing ends a wait early.
            auto pause = std::chrono::milliseconds(pull && running && !queue.empty() ? 1 : 10);
            cv.wait_for(lock, pause, [this] { return closing; });
        }
    }

    // PortAudio's callback: copies between the stream and the oldest buffer.
    static int streamCallback(const void *in, void *out, unsigned long frames,
                              const PaStreamCallbackTimeInfo *, PaStreamCallbackFlags, void *user)
    {
        // user is the Device given at open. closeDevice aborts the stream while it still holds a
        // reference to the device.
        auto *device = static_cast<Device *>(user);
        std::lock_guard<std::mutex> lock(device->mutex);
        const DWORD frameBytes = std::max<DWORD>(device->format.nBlockAlign, 1);
        size_t bytes = size_t(frames) * frameBytes;
        size_t done = 0;
        while (done < bytes && !device->queue.empty() && device->running) {
            WAVEHDR *hdr = device->queue.front();
            DWORD &pos = hdr->dwBytesRecorded; // output: bytes already played
            // n is bounded by both the bytes left in this callback and the room left in the
            // buffer, so one callback may finish several buffers or only part of one.
            size_t n = std::min<size_t>(bytes - done, hdr->dwBufferLength - pos);
            if (device->input)
                std::memcpy(hdr->lpData + pos, static_cast<const char *>(in) + done, n);
            else
                std::memcpy(static_cast<char *>(out) + done, hdr->lpData + pos, n);
            pos += DWORD(n);
            done += n;
            if (pos >= hdr->dwBufferLength) {
                if (!device->input)
                    hdr->dwBytesRecorded = 0;
                device->completeFront();
            }
        }
        // Output not covered by a buffer, because the queue ran dry or the device is paused, is
        // zeroed. Input arriving then is discarded.
        if (!device->input && done < bytes)
            std::memset(static_cast<char *>(out) + done, 0, bytes - done);
        return paContinue;
    }
};

std::mutex handlesMutex;
// Keyed by the device's own address. find returns a copy of the pointer, so a device stays alive
// through a call even if it is closed at the same time.
std::map<void *, std::shared_ptr<Device>> devicesByHandle;

std::shared_ptr<Device> find(void *handle)
{
    std::lock_guard<std::mutex> lock(handlesMutex);
    auto it = devicesByHandle.find(handle);
    return it == devicesByHandle.end() ? nullptr : it->second;
}

// Reads the whole file. The search starts at offset 12, takes the first "data" whose 8-byte header
// fits, and keeps everything after it up to the end of file, ignoring the chunk's size field. It
// is false when the file cannot be opened or no data chunk is found.
bool readWavSamples(const std::string &programPath, std::vector<char> &samples)
{
    FILE *f = std::fopen(ToOsPath(programPath.c_str()).c_str(), "rb");
    if (!f)
        return false;
    std::vector<char> all;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
        all.insert(all.end(), buf, buf + n);
    fclose(f);
    // The samples follow the "data" chunk header.
    for (size_t i = 12; i + 8 <= all.size(); ++i)
        if (std::memcmp(&all[i], "data", 4) == 0) {
            samples.assign(all.begin() + long(i + 8), all.end());
            return true;
        }
    return false;
}

MMRESULT openDevice(bool input, void **phandle, UINT deviceId, const WAVEFORMATEX *pwfx,
                    DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (!phandle || !pwfx)
        return MMSYSERR_INVALPARAM;
    *phandle = nullptr;
    // Only consistent PCM is accepted. For example, 2 channels of 16 bits at 44100 Hz need a block
    // align of 4 and 176400 average bytes per second.
    if (pwfx->wFormatTag != WAVE_FORMAT_PCM
        || !AfxIsSupportedWaveFormat(pwfx->nChannels, pwfx->nSamplesPerSec, pwfx->wBitsPerSample)
        || pwfx->nBlockAlign != pwfx->nChannels * (pwfx->wBitsPerSample / 8)
        || pwfx->nAvgBytesPerSec != DWORD(pwfx->nBlockAlign) * pwfx->nSamplesPerSec)
        return WAVERR_BADFORMAT;
    // The mask selects the callback-type bits; only a function or no callback is accepted.
    if ((flags & 0x00070000) != CALLBACK_FUNCTION && (flags & 0x00070000) != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    auto device = std::make_shared<Device>();
    device->input = input;
    device->format = *pwfx;
    device->doneMessage = input ? WIM_DATA : WOM_DONE;
    device->test = currentTestConfig();
    // WAVE_MAPPER is accepted whenever there is a device; other ids run from 0 to count minus one.
    // A real device always opens the default PortAudio device, whatever the id.
    const int devices = device->test ? device->test->nDevices : countRealDevices(input);
    if (devices <= 0 || (deviceId != WAVE_MAPPER && int(deviceId) >= devices))
        return MMSYSERR_BADDEVICEID;
    if (device->test) {
        if (device->test->failOpen)
            return MMSYSERR_ALLOCATED;
        if (input && device->test->source == WaveTestDeviceConfig::Source::WavFile
            && !readWavSamples(device->test->wavPath, device->wavSamples))
            return MMSYSERR_NODRIVER;
        if (!input && !device->test->outputPath.empty()) {
            device->sink = std::fopen(ToOsPath(device->test->outputPath.c_str()).c_str(), "ab");
            if (!device->sink)
                return MMSYSERR_NODRIVER;
        }
        // Test outputs run from open; inputs wait for waveInStart.
        device->running = !input;
        // The raw pointer stays valid, because closeDevice joins the worker before dropping its
        // reference.
        device->worker = std::thread([d = device.get()] { d->testWorker(); });
    } else {
        // Sample width maps to a PortAudio format; any other width is treated as 16-bit.
        PaSampleFormat sampleFormat = pwfx->wBitsPerSample == 8    ? paUInt8
                                      : pwfx->wBitsPerSample == 24 ? paInt24
                                      : pwfx->wBitsPerSample == 32 ? paInt32
                                                                   : paInt16;
        PaStreamParameters params{};
        params.device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
        if (params.device == paNoDevice)
            return MMSYSERR_BADDEVICEID;
        params.channelCount = pwfx->nChannels;
        params.sampleFormat = sampleFormat;
        const PaDeviceInfo *info = Pa_GetDeviceInfo(params.device);
        // Without device info, a latency of 0.05 seconds is suggested.
        params.suggestedLatency =
            info ? (input ? info->defaultLowInputLatency : info->defaultLowOutputLatency) : 0.05;
        PaError err =
            Pa_OpenStream(&device->stream, input ? &params : nullptr, input ? nullptr : &params,
                          pwfx->nSamplesPerSec, paFramesPerBufferUnspecified, paNoFlag,
                          &Device::streamCallback, device.get());
        if (err != paNoError) {
            AfxTrace(TraceLevel::Warning, "audio: cannot open device: %s", Pa_GetErrorText(err));
            return MMSYSERR_ALLOCATED;
        }
        // Real inputs start only through setRunning.
        if (!input) {
            device->running = true;
            Pa_StartStream(device->stream);
        }
    }
    void *handle = device.get();
    device->dispatcher.start((flags & 0x00070000) == CALLBACK_FUNCTION
                                 ? reinterpret_cast<WAVECALLBACK>(callback)
                                 : nullptr,
                             handle, instance);
    // The open message is queued before any buffer can complete, so it is delivered first.
    device->dispatcher.post(input ? WIM_OPEN : WOM_OPEN, 0);
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        // The device is registered last, so a failed open leaves no entry in the map.
        devicesByHandle[handle] = device;
    }
    *phandle = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT prepare(void *handle, LPWAVEHDR pwh, UINT cbwh, bool prepare)
{
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    // The size may lack the header's last two pointer-sized fields.
    if (!pwh || cbwh < sizeof(WAVEHDR) - sizeof(DWORD_PTR) * 2)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(device->mutex);
    // Unpreparing is refused while the device holds the buffer. Preparing only sets the flag.
    if (!prepare && (pwh->dwFlags & WHDR_INQUEUE))
        return WAVERR_STILLPLAYING;
    pwh->dwFlags =
        prepare ? (pwh->dwFlags | WHDR_PREPARED) : (pwh->dwFlags & ~DWORD(WHDR_PREPARED));
    return MMSYSERR_NOERROR;
}

MMRESULT addBuffer(void *handle, LPWAVEHDR pwh, UINT cbwh)
{
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (!pwh || cbwh < sizeof(WAVEHDR) - sizeof(DWORD_PTR) * 2)
        return MMSYSERR_INVALPARAM;
    if (!(pwh->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    std::lock_guard<std::mutex> lock(device->mutex);
    if (pwh->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    if (device->test && device->test->failAdd)
        return MMSYSERR_ERROR;
    // dwBytesRecorded restarts at zero. For outputs it serves as the play position.
    pwh->dwFlags = (pwh->dwFlags | WHDR_INQUEUE) & ~DWORD(WHDR_DONE);
    pwh->dwBytesRecorded = 0;
    device->queue.push_back(pwh);
    // Wakes the test worker so that it sees the new buffer.
    device->cv.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT setRunning(void *handle, bool running)
{
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(device->mutex);
    // The pacing clock restarts only when a stopped device starts.
    if (running && !device->running) {
        device->runStart = Clock::now();
        device->framesSinceStart = 0;
    }
    device->running = running;
    if (device->stream) {
        // Pausing never stops a real stream; the callback then gives silence or discards input.
        if (running && Pa_IsStreamStopped(device->stream) == 1)
            Pa_StartStream(device->stream);
    }
    // Stopping an input gives back the buffer being filled; empty ones stay queued.
    if (!running && device->input && !device->queue.empty()
        && device->queue.front()->dwBytesRecorded > 0
        && !(device->test && device->test->neverReturn))
        device->completeFront();
    device->cv.notify_all();
    return MMSYSERR_NOERROR;
}

// Gives back every buffer, the one being filled with what it holds, the others empty.
MMRESULT reset(void *handle)
{
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(device->mutex);
    device->running = !device->input; // an output keeps playing what comes next
    // neverReturn devices keep their buffers through a reset too.
    if (device->test && device->test->neverReturn)
        return MMSYSERR_NOERROR;
    while (!device->queue.empty()) {
        // Returned outputs report zero bytes played.
        if (!device->input)
            device->queue.front()->dwBytesRecorded = 0;
        device->completeFront();
    }
    return MMSYSERR_NOERROR;
}

// Closes the device. Buffers it still holds are forgotten, so no device thread touches them
// once the program frees them.
MMRESULT closeDevice(void *handle)
{
    // The device leaves the map first, so no later call can find it.
    std::shared_ptr<Device> device;
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        auto it = devicesByHandle.find(handle);
        if (it == devicesByHandle.end())
            return MMSYSERR_INVALHANDLE;
        device = it->second;
        devicesByHandle.erase(it);
    }
    // The stream is aborted before the queue is cleared, so the callback can no longer touch those
    // buffers.
    if (device->stream) {
        Pa_AbortStream(device->stream);
        Pa_CloseStream(device->stream);
        device->stream = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(device->mutex);
        device->closing = true;
        // Forgotten buffers lose WHDR_INQUEUE but get no done message.
        for (WAVEHDR *hdr : device->queue)
            hdr->dwFlags &= ~DWORD(WHDR_INQUEUE);
        device->queue.clear();
        device->cv.notify_all();
    }
    if (device->worker.joinable())
        device->worker.join();
    if (device->sink)
        fclose(device->sink);
    // The close message is posted last, and finish delivers everything queued before it.
    device->dispatcher.post(device->input ? WIM_CLOSE : WOM_CLOSE, 0);
    device->dispatcher.finish();
    return MMSYSERR_NOERROR;
}

} // namespace

// The choice holds from now on, overriding the environment; null selects real devices. Devices
// already open keep the copy they took at open.
void AfxUseWaveTestDevices(const WaveTestDeviceConfig *config)
{
    std::lock_guard<std::mutex> lock(configMutex);
    environmentRead = true;
    if (config)
        testDevices = *config;
    else
        testDevices.reset();
}

// With several on-demand test devices open, the one taken is the last in map order.
bool AfxDeliverWaveBuffers(int nBuffers, unsigned nTimeoutMs)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        for (auto &[handle, open] : devicesByHandle)
            if (open->test && open->test->pacing == WaveTestDeviceConfig::Pacing::OnDemand)
                device = open;
    }
    if (!device || nBuffers <= 0)
        return false;
    std::unique_lock<std::mutex> lock(device->mutex);
    // Waits until nBuffers more buffers have been returned, the device closes or the timeout
    // passes. The result is true only when the target was reached.
    const uint64_t target = device->buffersDelivered + uint64_t(nBuffers);
    device->bufferCredit += nBuffers;
    device->cv.notify_all();
    const bool delivered = device->cv.wait_for(lock, std::chrono::milliseconds(nTimeoutMs), [&] {
        return device->buffersDelivered >= target || device->closing;
    }) && device->buffersDelivered >= target;
    device->bufferCredit = 0; // nothing is handed out after the call
    return delivered;
}

// Returns a copy, so callers can read it while calls keep logging.
std::vector<std::string> AfxWaveCallLog()
{
    std::lock_guard<std::mutex> lock(logMutex);
    return callLog;
}

void AfxClearWaveCallLog()
{
    std::lock_guard<std::mutex> lock(logMutex);
    callLog.clear();
}

// A negative test count is reported as zero.
UINT waveInGetNumDevs()
{
    auto test = currentTestConfig();
    return UINT(test ? std::max(test->nDevices, 0) : countRealDevices(true));
}

UINT waveOutGetNumDevs()
{
    auto test = currentTestConfig();
    return UINT(test ? std::max(test->nDevices, 0) : countRealDevices(false));
}

// Each public wave call forwards to the shared implementation with its direction, and logs its own
// name with the result.
MMRESULT waveInOpen(HWAVEIN *phwi, UINT uDeviceID, const WAVEFORMATEX *pwfx, DWORD_PTR dwCallback,
                    DWORD_PTR dwInstance, DWORD fdwOpen)
{
    return logged("waveInOpen", openDevice(true, reinterpret_cast<void **>(phwi), uDeviceID, pwfx,
                                           dwCallback, dwInstance, fdwOpen));
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh)
{
    return logged("waveInPrepareHeader", prepare(hwi, pwh, cbwh, true));
}

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh)
{
    return logged("waveInUnprepareHeader", prepare(hwi, pwh, cbwh, false));
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh)
{
    return logged("waveInAddBuffer", addBuffer(hwi, pwh, cbwh));
}

MMRESULT waveInStart(HWAVEIN hwi)
{
    return logged("waveInStart", setRunning(hwi, true));
}
MMRESULT waveInStop(HWAVEIN hwi)
{
    return logged("waveInStop", setRunning(hwi, false));
}
MMRESULT waveInReset(HWAVEIN hwi)
{
    return logged("waveInReset", reset(hwi));
}
MMRESULT waveInClose(HWAVEIN hwi)
{
    return logged("waveInClose", closeDevice(hwi));
}

MMRESULT waveOutOpen(HWAVEOUT *phwo, UINT uDeviceID, const WAVEFORMATEX *pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen)
{
    return logged("waveOutOpen", openDevice(false, reinterpret_cast<void **>(phwo), uDeviceID, pwfx,
                                            dwCallback, dwInstance, fdwOpen));
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh)
{
    return logged("waveOutPrepareHeader", prepare(hwo, pwh, cbwh, true));
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh)
{
    return logged("waveOutUnprepareHeader", prepare(hwo, pwh, cbwh, false));
}

// Queues the buffer exactly as waveInAddBuffer does.
MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh)
{
    return logged("waveOutWrite", addBuffer(hwo, pwh, cbwh));
}

// Pause and restart only change running. The pacing clock restarts on restart.
MMRESULT waveOutPause(HWAVEOUT hwo)
{
    return logged("waveOutPause", setRunning(hwo, false));
}
MMRESULT waveOutRestart(HWAVEOUT hwo)
{
    return logged("waveOutRestart", setRunning(hwo, true));
}
MMRESULT waveOutReset(HWAVEOUT hwo)
{
    return logged("waveOutReset", reset(hwo));
}
MMRESULT waveOutClose(HWAVEOUT hwo)
{
    return logged("waveOutClose", closeDevice(hwo));
}
