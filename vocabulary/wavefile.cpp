/*
 * Writes and reads PCM WAV files through three header byte buffers that the writer and the reader
 * share: the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte data header, all
 * little-endian. The writer puts a header with zero sizes at the start, appends samples while
 * counting them, and on Close seeks back and rewrites the header with the real sizes, so the sizes
 * in the file are right only after Close (the destructor calls it). The reader checks each header
 * part in turn, finds the data chunk, refuses a data size longer than the file, then hands out
 * samples bounded by the bytes left.
 */
#include "vocabulary/wavefile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/audio/wave.h"
#include "platform/core/paths.h"

namespace {

// Little-endian: the bytes 0x10 0x00 0x00 0x00 give 16. Each byte goes through unsigned char first
// so a byte of 0x80 or more is not sign-extended.
uint32_t get32(const char *p)
{
    return uint32_t((unsigned char)p[0]) | uint32_t((unsigned char)p[1]) << 8
           | uint32_t((unsigned char)p[2]) << 16 | uint32_t((unsigned char)p[3]) << 24;
}

uint16_t get16(const char *p)
{
    return uint16_t((unsigned char)p[0] | (unsigned char)p[1] << 8);
}

// Low byte first, the same order get32 reads back.
void put32(char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void put16(char *p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

// The largest data size whose RIFF size (data + 36) still fits the header's 32-bit field.
constexpr uint32_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - 36;

} // namespace

// ---- CWaveFile -----------------------------------------------------------------------------

CWaveFile::CWaveFile() : m_pRiff(new char[12]()), m_pFmt(new char[24]()), m_pData(new char[8]())
{}

// The three buffers come from new[] in the constructor, hence delete[].
CWaveFile::~CWaveFile()
{
    delete[] m_pRiff;
    delete[] m_pFmt;
    delete[] m_pData;
}

uint32_t CWaveFile::RiffSize() const
{
    // The RIFF size sits at offset 4, after the "RIFF" tag, and counts every byte of the file
    // after its own 8.
    return get32(m_pRiff + 4);
}
void CWaveFile::SetRiffSize(uint32_t size)
{
    put32(m_pRiff + 4, size);
}
// Offsets in the fmt buffer: 8 format tag, 10 channels, 12 sample rate, 16 byte rate, 20 block
// align, 22 bits per sample.
uint16_t CWaveFile::Channels() const
{
    return get16(m_pFmt + 10);
}
uint32_t CWaveFile::SamplesPerSec() const
{
    return get32(m_pFmt + 12);
}
uint16_t CWaveFile::BitsPerSample() const
{
    return get16(m_pFmt + 22);
}
uint32_t CWaveFile::DataSize() const
{
    return get32(m_pData + 4);
}
void CWaveFile::SetDataSize(uint32_t size)
{
    put32(m_pData + 4, size);
}

// ---- CWaveWriter ---------------------------------------------------------------------------

CWaveWriter::CWaveWriter(const char *path, int samplesPerSec, uint16_t bitsPerSample,
                         int16_t channels)
    : m_strPath(ToOsPath(path))
{
    // Truncates any existing file; a failure throws, so a writer never exists without an open
    // file.
    m_file.open(m_strPath, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!m_file.is_open())
        throw WaveErrors::FileOperation();
    // Bytes per sample frame: 16 bits stereo gives (16 / 8) * 2 = 4.
    const uint16_t blockAlign = uint16_t((bitsPerSample / 8) * channels);
    std::memcpy(m_pRiff, "RIFF", 4);
    // While no data is written, the RIFF size covers only the header past its first 8 bytes.
    SetRiffSize(uint32_t(m_nHeaderSize - 8));
    std::memcpy(m_pRiff + 8, "WAVE", 4);
    std::memcpy(m_pFmt, "fmt ", 4);
    // A fmt chunk of 16 bytes with format tag 1, which is PCM.
    put32(m_pFmt + 4, 16);
    put16(m_pFmt + 8, 1);
    put16(m_pFmt + 10, uint16_t(channels));
    put32(m_pFmt + 12, uint32_t(samplesPerSec));
    // Byte rate = block align * sample rate: 4 * 44100 = 176400 bytes per second.
    put32(m_pFmt + 16, uint32_t(blockAlign) * uint32_t(samplesPerSec));
    put16(m_pFmt + 20, blockAlign);
    put16(m_pFmt + 22, bitsPerSample);
    std::memcpy(m_pData, "data", 4);
    SetDataSize(0);
    // The header goes out at once so the samples start right after it; Close later overwrites it
    // in place.
    WriteHeader();
}

CWaveWriter::~CWaveWriter()
{
    Close();
}

void CWaveWriter::WriteHeader()
{
    m_file.write(m_pRiff, 12);
    m_file.write(m_pFmt, 24);
    m_file.write(m_pData, 8);
}

// Appends the samples; stops before the header's size fields would overflow, and counts only
// what reached the file.
void CWaveWriter::Write(const char *data, uint32_t &size)
{
    if (!m_file.is_open() || !data) {
        size = 0;
        return;
    }
    // Clamped to the room left under kMaxDataBytes: with 100 bytes of room a 4096-byte buffer
    // writes only 100, and size tells the caller so.
    size = std::min(size, kMaxDataBytes - m_nDataBytes);
    m_file.write(data, std::streamsize(size));
    // A failed write clears the stream state so later writes and Close can still run, and adds
    // nothing to the count.
    if (!m_file.good()) {
        m_file.clear();
        size = 0;
        return;
    }
    m_nDataBytes += size;
}

void CWaveWriter::GetFormat(int &samplesPerSec, uint16_t &bitsPerSample, int16_t &channels)
{
    samplesPerSec = int(SamplesPerSec());
    bitsPerSample = BitsPerSample();
    channels = int16_t(Channels());
}

bool CWaveWriter::Seek(int position, bool absolute)
{
    // Only a rewind to the very start is taken; any other position or a relative seek returns
    // false.
    if (position != 0 || !absolute || !m_file.is_open())
        return false;
    m_nDataBytes = 0;
    m_file.close();
    // Reopening with trunc drops every sample written so far and starts over with an empty data
    // chunk.
    m_file.open(m_strPath, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!m_file.is_open())
        return false;
    SetRiffSize(uint32_t(m_nHeaderSize - 8));
    SetDataSize(0);
    WriteHeader();
    return true;
}

void CWaveWriter::Close()
{
    if (!m_file.is_open())
        return;
    // Back to offset 0 to overwrite the header with the real sizes: 176400 data bytes give a RIFF
    // size of 176436.
    m_file.seekp(0);
    SetRiffSize(uint32_t(m_nHeaderSize - 8) + m_nDataBytes);
    SetDataSize(m_nDataBytes);
    WriteHeader();
    m_file.close();
}

// ---- CWaveReader ---------------------------------------------------------------------------

CWaveReader::CWaveReader(const char *path) : m_strPath(ToOsPath(path))
{
    m_file.open(m_strPath, std::ios::binary | std::ios::in);
    if (!m_file.is_open())
        throw WaveErrors::FileOperation();
    ReadRiffHeader();
    ReadFmtChunk();
    ReadDataHeader();
    // Offset of the first sample, the base for every absolute Seek.
    m_nFirstSample = m_file.tellg();
    // A data size beyond the end of the file is a damaged header, not samples to wait for.
    m_file.seekg(0, std::ios::end);
    const std::streamoff nFileSize = m_file.tellg();
    // tellg gives -1 when it fails, which is also refused here.
    if (m_nFirstSample < 0 || nFileSize - m_nFirstSample < std::streamoff(DataSize()))
        throw WaveErrors::DataDoesntMatch();
    m_file.seekg(m_nFirstSample);
    m_nBytesLeft = DataSize();
}

CWaveReader::~CWaveReader()
{
    Close();
}

void CWaveReader::ReadRiffHeader()
{
    // The two tags are checked apart so the error tells which one is wrong.
    if (!m_file.read(m_pRiff, 12) || std::memcmp(m_pRiff, "RIFF", 4) != 0)
        throw WaveErrors::RiffDoesntMatch();
    if (std::memcmp(m_pRiff + 8, "WAVE", 4) != 0)
        throw WaveErrors::WaveDoesntMatch();
}

// Only PCM in a format the wave devices take: every buffer size derives from these fields.
void CWaveReader::ReadFmtChunk()
{
    if (!m_file.read(m_pFmt, 24) || std::memcmp(m_pFmt, "fmt ", 4) != 0)
        throw WaveErrors::FmtDoesntMatch();
    if (get16(m_pFmt + 8) != WAVE_FORMAT_PCM
        || !AfxIsSupportedWaveFormat(Channels(), SamplesPerSec(), BitsPerSample()))
        throw WaveErrors::FmtDoesntMatch();
}

// The data header normally follows the fmt chunk; otherwise (a longer fmt chunk, a LIST chunk)
// it is searched for byte by byte from offset 36.
void CWaveReader::ReadDataHeader()
{
    if (m_file.read(m_pData, 8) && std::memcmp(m_pData, "data", 4) == 0)
        return;
    m_file.clear();
    // Offset 36 is where a 16-byte fmt chunk ends, the earliest place a data header can start.
    m_file.seekg(36);
    char ch;
    while (m_file.get(ch)) {
        if (ch != 'd')
            continue;
        // One byte back so the 'd' just read becomes the first of the 8 header bytes.
        m_file.seekg(-1, std::ios::cur);
        if (!m_file.read(m_pData, 8))
            break;
        if (std::memcmp(m_pData, "data", 4) == 0)
            return;
    }
    throw WaveErrors::DataDoesntMatch();
}

void CWaveReader::Read(char *data, uint32_t &size)
{
    if (!m_file.is_open() || m_nBytesLeft == 0 || !data) {
        size = 0;
        return;
    }
    m_file.read(data, std::streamsize(std::min(size, m_nBytesLeft)));
    // gcount gives the bytes that really arrived, fewer than asked for at the end of the file.
    size = uint32_t(m_file.gcount());
    m_nBytesLeft -= size;
    // The fail state left by a short read is cleared so Seek and later reads keep working.
    if (!m_file.good())
        m_file.clear();
}

void CWaveReader::GetFormat(int &samplesPerSec, uint16_t &bitsPerSample, int16_t &channels)
{
    samplesPerSec = int(SamplesPerSec());
    bitsPerSample = BitsPerSample();
    channels = int16_t(Channels());
}

bool CWaveReader::Seek(int position, bool absolute)
{
    if (!m_file.is_open())
        return false;
    const int64_t dataSize = DataSize();
    if (absolute) {
        // Absolute positions are clamped to the data: with 1000 data bytes, 1500 lands at the end
        // with 0 bytes left, and any negative position also means the end.
        int64_t pos = position < 0 ? dataSize : std::min<int64_t>(position, dataSize);
        m_file.clear();
        m_file.seekg(m_nFirstSample + pos);
        m_nBytesLeft = uint32_t(dataSize - pos);
        return true;
    }
    // A relative step stays within the data: with 1000 data bytes and 400 left, 600 are consumed,
    // so a step of -800 becomes -600 and returns to the first sample with 1000 left.
    const int64_t consumed = dataSize - m_nBytesLeft;
    int64_t step = position;
    if (step < 0)
        step = std::max<int64_t>(step, -consumed);
    else
        step = std::min<int64_t>(step, m_nBytesLeft);
    m_file.clear();
    m_file.seekg(step, std::ios::cur);
    m_nBytesLeft = uint32_t(int64_t(m_nBytesLeft) - step);
    return true;
}

void CWaveReader::Close()
{
    if (m_file.is_open())
        m_file.close();
}
