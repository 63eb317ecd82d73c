/*
 * Handles the raw files the sample data needs: writing any byte string to a file, writing and
 * reading 16-bit PCM WAV files, and writing an empty subtitle file with the program's own header.
 * Multi-byte fields go through PutLe and GetLe, both little-endian as RIFF needs. ReadWav walks
 * the chunks after the 12-byte RIFF/WAVE header until it reaches data. SoundedRange then scans
 * those samples for the first and last frame louder than a threshold.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/sampledata.h"

namespace sampledata {

namespace {

void PutLe(std::string &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// Builds the value from the highest byte down: bytes 0x78 0x56 with BYTES 2 read as 0x5678. AT +
// BYTES must lie within the string.
uint32_t GetLe(const std::string &in, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + i]);
    return value;
}

} // namespace

void WriteFile(const std::filesystem::path &file, const std::string &content)
{
    std::error_code ec;
    // An error here is ignored; a folder that cannot be made shows up as the stream failure below,
    // which throws.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void WriteWav(const std::filesystem::path &file, const std::vector<int16_t> &samples,
              int nSampleRate, int nChannels)
{
    // The RIFF size of 36 + data covers the WAVE tag, the 24-byte fmt chunk and the 8-byte data
    // header.
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out;
    out += "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, uint32_t(nChannels), 2);
    PutLe(out, uint32_t(nSampleRate), 4);
    // Byte rate, then block align, for 2-byte samples across all channels.
    PutLe(out, uint32_t(nSampleRate * nChannels * 2), 4);
    PutLe(out, uint32_t(nChannels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples)
        PutLe(out, uint16_t(s), 2);
    WriteFile(file, out);
}

WavData ReadWav(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a WAV file: " + file.string());
    WavData wav;
    bool haveFormat = false;
    size_t at = 12;
    // A chunk header needs all 8 bytes; a shorter tail ends the walk.
    while (at + 8 <= bytes.size()) {
        std::string tag = bytes.substr(at, 4);
        size_t size = GetLe(bytes, at + 4, 4);
        size_t body = at + 8;
        // A fmt chunk under 16 bytes, or one cut off by the end of the file, is skipped.
        if (tag == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            // Only format tag 1 (PCM) with 16 bits per sample is accepted.
            if (GetLe(bytes, body, 2) != 1 || GetLe(bytes, body + 14, 2) != 16)
                throw std::runtime_error("not 16-bit PCM: " + file.string());
            wav.nChannels = int(GetLe(bytes, body + 2, 2));
            wav.nSampleRate = int(GetLe(bytes, body + 4, 4));
            haveFormat = true;
        } else if (tag == "data") {
            // Streamed output may leave the size unset; the data then runs to the end.
            size_t end = (size == 0 || size == 0xFFFFFFFF || body + size > bytes.size())
                             ? bytes.size()
                             : body + size;
            // An odd last byte is dropped; samples stay interleaved by channel.
            for (size_t i = body; i + 1 < end; i += 2)
                wav.samples.push_back(int16_t(GetLe(bytes, i, 2)));
            // Nothing after data is read, so a fmt chunk placed after it leaves haveFormat false
            // and the read throws.
            break;
        }
        // The pad byte after an odd-sized chunk is skipped.
        at = body + size + (size & 1);
    }
    if (!haveFormat || wav.nChannels <= 0)
        throw std::runtime_error("WAV file without format: " + file.string());
    return wav;
}

// Returns frame indexes, not sample indexes; both stay -1 when no sample passes. For
// WriteToneWav's default file and a threshold of 100, first is 2206, because sample 2205 is zero.
std::pair<long, long> SoundedRange(const WavData &wav, int nThreshold)
{
    long first = -1;
    long last = -1;
    // A trailing partial frame is left out by the integer division.
    long frames = long(wav.samples.size()) / wav.nChannels;
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < wav.nChannels; ++c)
            if (std::abs(int(wav.samples[f * wav.nChannels + c])) > nThreshold) {
                if (first < 0)
                    first = f;
                last = f;
            }
    return {first, last};
}

void WriteBlankAss(const std::filesystem::path &file)
{
    // The header the program writes for its own subtitle files (white, size 16), then one
    // dialogue line without text: a valid file that shows nothing.
    const char *lines[] = {
        "[Script Info]",
        "Title:DorvSoft",
        "Original Script:DorvSoft",
        "Synch Point:1",
        "ScriptType:v4.00+",
        "Collisions:Normal",
        "Timer:100.0000",
        "",
        "[V4+ Styles]",
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding",
        nullptr, // the style line, UTF-8 (it names a Chinese font)
        "",
        "[Events]",
        "Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text",
        "Dialogue: 0,0:00:00.00,0:00:00.00,*Default,NTP,0000,0000,0000,,",
    };
    // Kept as a char8_t literal so its Chinese font name is stored as UTF-8.
    const char8_t *style = u8"Style: Default,微软雅黑,16,&H00FFFFFF,&HF0000000,&H00000000,&H00FFFF,"
                           u8"0,0,0,0,100,100,0,0.00,1,1,0,2,5,5,5,134";
    std::string out;
    for (const char *line : lines)
        out += std::string(line ? line : reinterpret_cast<const char *>(style)) + "\r\n";
    WriteFile(file, out);
}

} // namespace sampledata
