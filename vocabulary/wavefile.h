#pragma once
// WAV files of the speaking practice: the canonical 44-byte header, the sample-store interface
// through which the wave engine moves samples, a writer and a reader.

#include <cstdint>
#include <fstream>
#include <string>

// Thrown by value when a file cannot be made or a header does not match.
namespace WaveErrors {
struct RiffDoesntMatch
{};
struct WaveDoesntMatch
{};
struct FmtDoesntMatch
{};
struct DataDoesntMatch
{};
struct FileOperation
{};
} // namespace WaveErrors

// The header as three blocks: RIFF header (12 bytes), fmt chunk (24), data header (8).
class CWaveFile
{
public:
    CWaveFile();
    virtual ~CWaveFile();
    CWaveFile(const CWaveFile &) = delete;
    CWaveFile &operator=(const CWaveFile &) = delete;

protected:
    uint32_t RiffSize() const;
    void SetRiffSize(uint32_t size);
    uint16_t Channels() const;
    uint32_t SamplesPerSec() const;
    uint16_t BitsPerSample() const;
    uint32_t DataSize() const;
    void SetDataSize(uint32_t size);

    char *m_pRiff; // offsets 0-11
    char *m_pFmt;  // offsets 12-35
    char *m_pData; // offsets 36-43
};

// Where the wave engine puts recorded samples and takes samples to play.
class CWaveDataStore
{
public:
    virtual ~CWaveDataStore() = default;
    virtual void Write(const char *, uint32_t &) {}
    virtual void Read(char *, uint32_t &size) { size = 0; }
    virtual void GetFormat(int &samplesPerSec, uint16_t &bitsPerSample, int16_t &channels) = 0;
    virtual bool Seek(int position, bool absolute) = 0;
};

class CWaveWriter : public CWaveFile, public CWaveDataStore
{
public:
    // Creates (truncates) the file and writes the 44-byte header; throws
    // WaveErrors::FileOperation when the file cannot be made. The path is a program path.
    CWaveWriter(const char *path, int samplesPerSec, uint16_t bitsPerSample, int16_t channels);
    ~CWaveWriter() override;

    // Writes the final sizes into the header and closes; a second call does nothing.
    virtual void Close();
    void Write(const char *data, uint32_t &size) override;
    void GetFormat(int &samplesPerSec, uint16_t &bitsPerSample, int16_t &channels) override;
    // Only a rewind to the start (0, absolute) is possible: it empties the file.
    bool Seek(int position, bool absolute) override;

private:
    void WriteHeader();

    std::ofstream m_file;
    std::string m_strPath; // OS path
    int m_nHeaderSize = 44;
    uint32_t m_nDataBytes = 0;
};

class CWaveReader : public CWaveFile, public CWaveDataStore
{
public:
    // Opens and checks the header; throws the WaveErrors type of the first mismatch.
    explicit CWaveReader(const char *path);
    ~CWaveReader() override;

    virtual void Close();
    void Read(char *data, uint32_t &size) override;
    void GetFormat(int &samplesPerSec, uint16_t &bitsPerSample, int16_t &channels) override;
    bool Seek(int position, bool absolute) override;

private:
    void ReadRiffHeader();
    void ReadFmtChunk();
    void ReadDataHeader();

    std::ifstream m_file;
    std::string m_strPath;
    std::streamoff m_nFirstSample = 0;
    uint32_t m_nBytesLeft = 0;
};
