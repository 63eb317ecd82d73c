// Feeds arbitrary bytes to the WAV reader as a file: the header is checked, the format read, and
// the samples read with seeks forward, back and past either end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "vocabulary/wavefile.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

// A file of this process's own in the temporary folder, removed at exit.
struct TempFile
{
    TempFile()
        : path((std::filesystem::temp_directory_path()
                / ("quill-wave-fuzz-" + std::to_string(getpid()) + ".wav"))
                   .string())
    {}
    ~TempFile() { std::filesystem::remove(path); }
    const std::string path;
};

const std::string &WavePath()
{
    static const TempFile file;
    return file.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    {
        std::ofstream out(WavePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    try {
        CWaveReader reader(WavePath().c_str());
        int samplesPerSec = 0;
        uint16_t bitsPerSample = 0;
        int16_t channels = 0;
        reader.GetFormat(samplesPerSec, bitsPerSample, channels);
        static char buffer[1024];
        const int seeks[][2] = {{0, 0}, {100, 0}, {-50, 0}, {-1, 1}, {3, 1}, {1 << 30, 0}};
        for (const auto &seek : seeks) {
            reader.Seek(seek[0], seek[1] != 0);
            uint32_t total = 0;
            for (int i = 0; i < 64; ++i) {
                uint32_t n = sizeof buffer;
                reader.Read(buffer, n);
                if (n > sizeof buffer)
                    std::abort();
                total += n;
                if (n == 0)
                    break;
            }
            if (total > size)
                std::abort();
        }
        reader.Close();
    } catch (const WaveErrors::RiffDoesntMatch &) {
    } catch (const WaveErrors::WaveDoesntMatch &) {
    } catch (const WaveErrors::FmtDoesntMatch &) {
    } catch (const WaveErrors::DataDoesntMatch &) {
    } catch (const WaveErrors::FileOperation &) {
    }
    return 0;
}
