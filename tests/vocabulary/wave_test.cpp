// WAV files, the wave device layer's test devices, and the wave engine with its back ends.

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/wavetestdevice.h"
#include "platform/core/paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/wait.h"
#include "vocabulary/waverecorder.h"

namespace {

// Reads the whole file in binary. A file that cannot be opened yields an empty vector rather than
// an error, so callers check the size first.
std::vector<char> readFile(const CString &programPath)
{
    std::ifstream in(ToOsPath(programPath), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Assembles a little-endian 32-bit value from the four bytes at `at`. Each char goes through
// unsigned char first so bytes of 0x80 and above do not sign-extend; bytes 24 00 00 00 give 36.
// There is no bounds check, so `at + 3` must lie inside the vector.
uint32_t le32(const std::vector<char> &b, size_t at)
{
    return uint32_t((unsigned char)b[at]) | uint32_t((unsigned char)b[at + 1]) << 8
           | uint32_t((unsigned char)b[at + 2]) << 16 | uint32_t((unsigned char)b[at + 3]) << 24;
}

class WaveTest : public testing::Test
{
protected:
    // The device configurations handed to AfxUseWaveTestDevices are locals of the test bodies, so
    // each test ends by clearing it.
    void TearDown() override { AfxUseWaveTestDevices(nullptr); }
    // The file name is appended to the program path exactly as given.
    CString path(const char *name) const { return dir.programPath() + name; }
    TempProgramDir dir;
};

TEST_F(WaveTest, WriterHeaderSizesAndSecondClose)
{
    {
        CWaveWriter writer(path("empty.wav"), 44100, 16, 2);
    }
    std::vector<char> empty = readFile(path("empty.wav"));
    // A writer closed without samples leaves only the 44-byte header.
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(std::string(empty.data(), 4), "RIFF");
    // The RIFF size is the file size less its 8-byte RIFF tag and size: 44 - 8 = 36.
    EXPECT_EQ(le32(empty, 4), 36u);
    // Offset 28 holds rate times block align: 44100 * (16 / 8 * 2) = 176400.
    EXPECT_EQ(le32(empty, 28), 4u * 44100u) << "bytes per second";
    // Offset 40 is the data chunk's size: no samples were written.
    EXPECT_EQ(le32(empty, 40), 0u);

    CWaveWriter writer(path("data.wav"), 44100, 16, 2);
    std::vector<char> samples(1000, 'x');
    uint32_t n = uint32_t(samples.size());
    writer.Write(samples.data(), n);
    writer.Close();
    writer.Close(); // finds the file closed
    uint32_t late = 10;
    writer.Write(samples.data(), late); // ignored after close
    std::vector<char> file = readFile(path("data.wav"));
    // The file is the 44-byte header plus 1000 sample bytes. The late write added nothing.
    ASSERT_EQ(file.size(), 1044u);
    EXPECT_EQ(le32(file, 40), 1000u);
    // 1044 - 8 = 1036.
    EXPECT_EQ(le32(file, 4), 1036u);

    // A path into folders that do not exist makes the constructor throw, so no writer object is
    // left behind.
    EXPECT_THROW(CWaveWriter(path("no\\such\\folder\\x.wav"), 44100, 16, 2),
                 WaveErrors::FileOperation);
}

TEST_F(WaveTest, ReaderFindsDataAfterLongFmtAndListChunksAndRejectsWrongTags)
{
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    // An 18-byte fmt chunk (the 16 PCM fields plus a zero extra-size field) makes the reader skip
    // by the chunk's stated size rather than assume 16. Its fields are PCM, mono, 8000 Hz, 16000
    // bytes per second, block align 2 and 16 bits.
    const std::string fmt18 = "fmt " + le(18, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4)
                              + le(2, 2) + le(16, 2) + le(0, 2);
    // A 4-byte LIST chunk between fmt and data, which the reader has to step over to find the
    // data.
    const std::string list = "LIST" + le(4, 4) + "INFO";
    const std::string data = "data" + le(6, 4) + "abcdef";
    const std::string body = "WAVE" + fmt18 + list + data;
    dir.writeFile("odd.wav", "RIFF" + le(uint32_t(body.size()), 4) + body);

    CWaveReader reader(path("odd.wav"));
    int rate = 0;
    uint16_t bits = 0;
    int16_t channels = 0;
    reader.GetFormat(rate, bits, channels);
    EXPECT_EQ(rate, 8000);
    char buf[16] = {};
    // Read takes the size in and out: 4 bytes are asked for and 4 come back.
    uint32_t size = 4;
    reader.Read(buf, size);
    EXPECT_EQ(std::string(buf, size), "abcd");
    // After 4 bytes have been read, a step of -1 with false goes back to offset 3, so the next
    // read starts at "d".
    EXPECT_TRUE(reader.Seek(-1, false));
    // 16 bytes are asked for, but only 3 remain in the 6-byte data chunk. The size comes back as
    // 3.
    size = 16;
    reader.Read(buf, size);
    EXPECT_EQ(std::string(buf, size), "def");

    struct Case
    {
        const char *name;
        std::string bytes;
        int error;
    };
    // Each case damages one tag in turn. A RIFX tag, a WAVX form and a chunk named "junk" where
    // fmt is expected cover the first three. In the last, the fmt chunk loses its final two bytes
    // and is followed by a bare "dat", so no data tag can be found.
    const Case cases[] = {
        {"riff", "RIFX" + le(4, 4) + "WAVE", 0},
        {"wave", "RIFF" + le(4, 4) + "WAVX", 1},
        {"fmt", "RIFF" + le(28, 4) + "WAVE" + "junk" + std::string(20, '\0'), 2},
        {"data", "RIFF" + le(36, 4) + "WAVE" + fmt18.substr(0, 24) + "dat", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile("bad.wav", c.bytes);
        // Stays -1 if the reader accepts the file or throws some other type, which fails against
        // every case's expected index.
        int thrown = -1;
        try {
            CWaveReader bad(path("bad.wav"));
        } catch (WaveErrors::RiffDoesntMatch) {
            thrown = 0;
        } catch (WaveErrors::WaveDoesntMatch) {
            thrown = 1;
        } catch (WaveErrors::FmtDoesntMatch) {
            thrown = 2;
        } catch (WaveErrors::DataDoesntMatch) {
            thrown = 3;
        }
        EXPECT_EQ(thrown, c.error);
    }
}

TEST_F(WaveTest, WithoutDevicesTheMapperFailsCleanly)
{
    WaveTestDeviceConfig none;
    none.nDevices = 0;
    AfxUseWaveTestDevices(&none);
    // With nDevices set to 0, the device layer reports no input devices.
    EXPECT_EQ(waveInGetNumDevs(), 0u);
    CWaveRecorder recorder;
    CWaveWriter writer(path("r.wav"), 44100, 16, 2);
    // Open fails for lack of a device, yet the writer is still attached, so Start succeeds and
    // Close finishes the file.
    EXPECT_FALSE(recorder.Open(&writer));
    EXPECT_TRUE(recorder.Start()) << "a store is attached";
    EXPECT_TRUE(recorder.Close());
    writer.Close();
    // The file is a bare header with a data size of 0.
    EXPECT_EQ(readFile(path("r.wav")).size(), 44u);
}

// The recording is a contiguous prefix of the ramp: frame k carries k.
void expectRampPrefix(const std::vector<char> &file, size_t minFrames)
{
    ASSERT_GE(file.size(), 44u);
    const uint32_t dataSize = le32(file, 40);
    // The header's data size has to match the bytes that follow it exactly.
    ASSERT_EQ(dataSize, file.size() - 44);
    // Each frame is 4 bytes: 16 bits times 2 channels.
    ASSERT_EQ(dataSize % 4, 0u);
    EXPECT_GE(dataSize / 4, minFrames);
    // Frame k must hold k as a little-endian 32-bit value. Only the first mismatch is reported, so
    // one gap does not flood the log.
    for (uint32_t k = 0; k < dataSize / 4; ++k)
        if (le32(file, 44 + size_t(k) * 4) != k) {
            ADD_FAILURE() << "frame " << k << " carries " << le32(file, 44 + size_t(k) * 4);
            return;
        }
}

TEST_F(WaveTest, RecordingWithPauseIsAContiguousPrefixOfTheRamp)
{
    WaveTestDeviceConfig ramp;
    // In OnDemand pacing, the device hands over buffers only when AfxDeliverWaveBuffers asks it
    // to.
    ramp.pacing = WaveTestDeviceConfig::Pacing::OnDemand;
    AfxUseWaveTestDevices(&ramp);
    CWaveRecorder recorder;
    auto writer = std::make_unique<CWaveWriter>(path("ramp.wav"), 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(writer.get()));
    // 17640 bytes is a tenth of a second: 17640 / 4 = 4410 frames, and 4410 / 44100 = 0.1.
    EXPECT_EQ(recorder.GetBufferSize(), 17640u);
    ASSERT_TRUE(recorder.Start());
    EXPECT_TRUE(recorder.Start()) << "a second start does nothing";
    ASSERT_TRUE(AfxDeliverWaveBuffers(2)) << "two buffers before the pause";
    recorder.Pause();
    EXPECT_FALSE(AfxDeliverWaveBuffers(1, 100)) << "a paused recorder gets no buffer";
    recorder.Resume();
    ASSERT_TRUE(AfxDeliverWaveBuffers(2)) << "two buffers after the pause";
    ASSERT_TRUE(recorder.Close());
    writer->Close();
    // Four delivered buffers of 4410 frames each must all reach the file. The ramp must run on
    // across the pause without gaps or repeats.
    expectRampPrefix(readFile(path("ramp.wav")), 4 * 4410);
}

TEST_F(WaveTest, RewindRestartsARecordingFromTheHeader)
{
    WaveTestDeviceConfig ramp;
    ramp.pacing = WaveTestDeviceConfig::Pacing::OnDemand;
    AfxUseWaveTestDevices(&ramp);
    CWaveRecorder recorder;
    EXPECT_FALSE(recorder.Rewind()) << "nothing to rewind before a recording is open";
    auto writer = std::make_unique<CWaveWriter>(path("again.wav"), 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(writer.get()));
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(AfxDeliverWaveBuffers(2));
    // A seek to offset 100 from the start is refused. Only Rewind goes back, and only to the
    // start.
    EXPECT_FALSE(recorder.Seek(100, true)) << "a recording goes back only to its start";
    ASSERT_TRUE(recorder.Rewind());

    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(AfxDeliverWaveBuffers(1));
    const uint32_t nBufferBytes = recorder.GetBufferSize();
    ASSERT_TRUE(recorder.Close());
    writer->Close();
    const std::vector<char> file = readFile(path("again.wav"));
    // Only the one buffer delivered after Rewind is in the data chunk.
    EXPECT_EQ(le32(file, 40), nBufferBytes) << "the two buffers before the rewind are gone";
    EXPECT_EQ(file.size(), 44u + nBufferBytes);
}

TEST_F(WaveTest, FailuresEndWithinTheTimeOutWithAValidFile)
{
    struct Case
    {
        const char *name;
        bool failOpen, failAdd, neverReturn;
    };
    const Case cases[] = {
        {"open fails", true, false, false},
        {"add fails", false, true, false},
        {"buffers never return", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WaveTestDeviceConfig config;
        config.failOpen = c.failOpen;
        config.failAdd = c.failAdd;
        config.neverReturn = c.neverReturn;
        AfxUseWaveTestDevices(&config);
        auto started = std::chrono::steady_clock::now();
        {
            CWaveRecorder recorder;
            CWaveWriter writer(path("f.wav"), 44100, 16, 2);
            EXPECT_EQ(recorder.Open(&writer), !c.failOpen);
            recorder.Start();
            // Gives the recorder time to meet the configured failure before Close.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_TRUE(recorder.Close());
            writer.Close();
            std::vector<char> file = readFile(path("f.wav"));
            ASSERT_GE(file.size(), 44u);
            // Even after a failure, Close leaves a header whose data size matches the bytes
            // present.
            EXPECT_EQ(le32(file, 40), file.size() - 44);
        }
        // Close has to return despite the failure rather than wait indefinitely; 8 seconds bounds
        // all the steps of one case.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    }
}

TEST_F(WaveTest, LifecycleEdges)
{
    WaveTestDeviceConfig ramp;
    AfxUseWaveTestDevices(&ramp);
    CWaveRecorder recorder;
    EXPECT_FALSE(recorder.Start()) << "start without open";
    // Close on an engine that was never opened reports success.
    EXPECT_TRUE(recorder.Close()) << "close on an idle engine";
    CWaveWriter first(path("a.wav"), 44100, 16, 2);
    CWaveWriter second(path("b.wav"), 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&first));
    ASSERT_TRUE(recorder.Open(&second)) << "opening again closes the first recording";
    recorder.Destroy();
    recorder.Destroy(); // once is enough; the second does nothing
}

TEST_F(WaveTest, PlayerSendsTheFileToTheOutputDevice)
{
    std::string samples;
    // 50000 bytes of a varying pattern, so lost or shifted bytes change what the sink holds.
    for (int i = 0; i < 50000; ++i)
        samples += char(i * 7);
    {
        CWaveWriter writer(path("in.wav"), 44100, 16, 2);
        uint32_t n = uint32_t(samples.size());
        writer.Write(samples.data(), n);
    }
    WaveTestDeviceConfig out;
    // The output device writes each sample byte it receives into sink.raw.
    out.outputPath = (dir.programPath() + "sink.raw").GetString();
    AfxUseWaveTestDevices(&out);
    CWaveReader reader(path("in.wav"));
    {
        CWavePlayer player;
        ASSERT_TRUE(player.Open(&reader));
        ASSERT_TRUE(player.Start());
        // Polls until the sink holds at least as many bytes as were written, since playback runs
        // on its own.
        EXPECT_TRUE(WaitFor([&] { return readFile(path("sink.raw")).size() >= samples.size(); }))
            << "the output device to take every sample";
        player.Close();
    }
    std::vector<char> sink = readFile(path("sink.raw"));
    // The sink holds exactly the samples, and none of the file's header.
    EXPECT_EQ(std::string(sink.begin(), sink.end()), samples);
}

// A store that reports a given format and holds no samples.
class FormatStore : public CWaveDataStore
{
public:
    FormatStore(uint32_t rate, uint16_t bits, uint16_t channels)
        : m_rate(rate), m_bits(bits), m_channels(channels)
    {}
    // 65535 channels arrive as -1 after narrowing to int16_t.
    void GetFormat(int &samplesPerSec, uint16_t &bitsPerSample, int16_t &channels) override
    {
        samplesPerSec = int(m_rate);
        bitsPerSample = m_bits;
        channels = int16_t(m_channels);
    }
    // Every seek is refused, since the store holds no samples.
    bool Seek(int, bool) override { return false; }

private:
    uint32_t m_rate;
    uint16_t m_bits;
    uint16_t m_channels;
};

// Formats no device takes are refused by the reader, the engine and the device layer before any
// buffer is sized from them (under AddressSanitizer with max_allocation_size_mb=256, a buffer
// sized from such a format aborts the run).
TEST_F(WaveTest, UnsupportedFormatsAreRefusedBeforeAnyBufferIsSized)
{
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    struct Case
    {
        const char *name;
        uint32_t rate;
        uint16_t bits;
        uint16_t channels;
        uint32_t dataSize; // the file holds 16 sample bytes
        bool good;
    };
    const Case cases[] = {
        {"rate 0", 0, 16, 2, 16, false},
        {"rate 2^32-1", 0xFFFFFFFF, 16, 2, 16, false},
        {"rate 1 Hz", 1, 16, 2, 16, false},
        {"0 channels", 44100, 16, 0, 16, false},
        {"65535 channels", 44100, 16, 65535, 16, false},
        {"7 bits", 44100, 7, 2, 16, false},
        {"64 bits", 44100, 64, 2, 16, false},
        {"data beyond the file", 44100, 16, 2, 0xFFFFFFF0, false},
        {"8 channels of 32 bits at 192 kHz", 192000, 32, 8, 16, true},
        {"mono 8 bits at 8 kHz", 8000, 8, 1, 16, true},
    };
    WaveTestDeviceConfig out;
    out.outputPath = (dir.programPath() + "sink.raw").GetString();
    AfxUseWaveTestDevices(&out);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes per frame. Integer division makes 7 bits give 0, and 65535 channels give 131070,
        // which le(…, 2) and WORD cut to 16 bits. For the 2^32-1 rate, align * rate wraps modulo
        // 2^32.
        const uint32_t align = uint32_t(c.bits / 8) * c.channels;
        // A 16-byte fmt chunk with the case's values, then a data chunk claiming dataSize bytes in
        // front of 16 real ones. The RIFF size stays 36 + 16 in every case.
        dir.writeFile("format.wav", "RIFF" + le(36 + 16, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2)
                                        + le(c.channels, 2) + le(c.rate, 4) + le(align * c.rate, 4)
                                        + le(align, 2) + le(c.bits, 2) + "data" + le(c.dataSize, 4)
                                        + std::string(16, 'x'));
        bool readerTookIt = false;
        try {
            CWaveReader reader(path("format.wav"));
            readerTookIt = true;
        } catch (WaveErrors::FmtDoesntMatch) {
        } catch (WaveErrors::DataDoesntMatch) {
        }
        EXPECT_EQ(readerTookIt, c.good);

        FormatStore store(c.rate, c.bits, c.channels);
        CWavePlayer player;
        // The "data beyond the file" case has a sound format: only the reader sees its data size,
        // so the player and the device layer take it.
        const bool formatGood = c.good || c.dataSize == 0xFFFFFFF0;
        EXPECT_EQ(player.Open(&store), formatGood);
        EXPECT_EQ(player.IsOpen(), formatGood);
        if (!formatGood) {
            EXPECT_FALSE(player.Start()) << "a refused format leaves the engine closed";
        }
        player.Close();

        // The same format goes straight to the device layer, without the reader or the engine in
        // between.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, c.channels, c.rate, align * c.rate,
                            WORD(align),     c.bits,     0};
        HWAVEOUT device = nullptr;
        const MMRESULT opened = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
        EXPECT_EQ(opened, formatGood ? MMRESULT(MMSYSERR_NOERROR) : MMRESULT(WAVERR_BADFORMAT));
        if (opened == MMSYSERR_NOERROR)
            waveOutClose(device);
    }
    // Block align and bytes per second must follow from the format.
    WAVEFORMATEX skewed{WAVE_FORMAT_PCM, 2, 44100, 0xFFFFFFFF, 4, 16, 0};
    HWAVEOUT device = nullptr;
    // Bytes per second of 0xFFFFFFFF against the 176400 that 44100 Hz, 2 channels and 16 bits
    // imply.
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &skewed, 0, 0, CALLBACK_NULL),
              MMRESULT(WAVERR_BADFORMAT));
    // Block align of 0xFFFF against the 4 those fields imply.
    skewed = {WAVE_FORMAT_PCM, 2, 44100, 4 * 44100, 0xFFFF, 16, 0};
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &skewed, 0, 0, CALLBACK_NULL),
              MMRESULT(WAVERR_BADFORMAT));
}

// Many record, pause, resume and stop cycles: no hang and, under ThreadSanitizer, no report.
TEST_F(WaveTest, Threads_RecordCyclesStayConsistent)
{
    WaveTestDeviceConfig ramp;
    AfxUseWaveTestDevices(&ramp);
    CWaveRecorder recorder;
    for (int cycle = 0; cycle < 50; ++cycle) {
        CWaveWriter writer(path("cycle.wav"), 44100, 16, 2);
        ASSERT_TRUE(recorder.Open(&writer));
        ASSERT_TRUE(recorder.Start());
        // Sleeps 0, 10 or 20 ms in turn, so Pause lands at different points of the capture.
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 3 * 10));
        recorder.Pause();
        recorder.Resume();
        ASSERT_TRUE(recorder.Close());
        writer.Close();
        // A cycle may capture nothing, so no minimum applies. Each recording must still start at
        // ramp value 0.
        expectRampPrefix(readFile(path("cycle.wav")), 0);
    }
}

} // namespace
