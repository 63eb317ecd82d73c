/*
 * Writes a ZIP archive into a named file, a caller's handle or a memory block, through ZipHandle
 * wrappers that record each call's result for FormatZipWriterMessage. A writer is created once,
 * and then Add takes each item. Add opens the source and gathers its size, attributes and times.
 * AddOpened then writes a local header with provisional sizes, an optional encryption header and
 * the stored or deflated data, followed by either a data descriptor or a rewritten header. Each
 * finished item's Record waits in m_records until Finish appends the central directory and end
 * record; GetMemory and Close both finish first. Any failed Write sticks in m_outputError and
 * refuses all later output.
 */
#include "library/zipwriter.h"

#include <cstring>

#include "library/zipcrypto.h"
#include "library/zipreader.h"
#include "platform/core/filehandle.h"
#include "platform/core/paths.h"

namespace {

// One size serves both the read buffer filled from a source and the deflate output buffer;
// SetPassword and CopyDeflated size the vectors with it.
constexpr unsigned kWriteBufferSize = 16384;
constexpr DWORD kLocalSignature = 0x04034B50;
constexpr DWORD kDescriptorSignature = 0x08074B50;
constexpr DWORD kCentralSignature = 0x02014B50;
constexpr DWORD kEndSignature = 0x06054B50;
constexpr WORD kVersionNeeded = 20;
constexpr WORD kVersionMadeBy = 0x0B17;
constexpr DWORD kUnknownSize = 0xFFFFFFFF;
// Sizes and offsets are capped one below kUnknownSize, so a real size can never be mistaken for
// the unknown-size marker.
constexpr ULONGLONG kLargestSize = 0xFFFFFFFE;

// External attributes hold DOS attribute bits in the low byte (kDosAttributeMask) and Unix mode
// bits in the high 16 bits; Add combines both for files.
constexpr DWORD kUnixDirectory = 0x40000000;
constexpr DWORD kUnixRegular = 0x80000000;
constexpr DWORD kUnixOwnerRead = 0x01000000;
constexpr DWORD kUnixOwnerWrite = 0x00800000;
constexpr DWORD kUnixOwnerExecute = 0x00400000;
constexpr DWORD kFolderAttributes = 0x41C00010;
constexpr DWORD kDosAttributeMask = 0x37;

// Holds the result of the latest public writer call in the process and is shared by every writer;
// FormatZipWriterMessage reads it for kZipMostRecent.
ZipResult g_lastWriteResult = kZipOk;

ZipResult KeepWriteResult(ZipResult result)
{
    g_lastWriteResult = result;
    return result;
}

// The writer's own copy of the classic C runtime generator (D8), so that encryption headers do
// not disturb the program's shared sequence.
DWORD g_randomState = 1;
DWORD g_seedCount = 0;

void SeedHeaderRandom()
{
    // Mixed with a count as well, so that two items within one tick get different headers.
    g_randomState = GetTickCount() ^ (++g_seedCount * 0x9E3779B1u);
}

// Yields 15 bits, 0 to 32767; AddOpened shifts them right by 7, so each header byte lies in 0 to
// 255.
int NextHeaderRandom()
{
    g_randomState = g_randomState * 214013u + 2531011u;
    return int((g_randomState >> 16) & 0x7FFF);
}

// Writes little-endian, as ZIP headers need: 0x1234 becomes 0x34, then 0x12.
void Put16(std::vector<unsigned char> &out, DWORD value)
{
    out.push_back((unsigned char)(value & 0xFF));
    out.push_back((unsigned char)((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char> &out, DWORD value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Packs the date into the high word and the time into the low word. Seconds are halved, so
// 14:30:45 stores a seconds field of 22 and reads back as 14:30:44.
DWORD DosDateTime(const SYSTEMTIME &st)
{
    if (st.wYear < 1980)
        return (DWORD(1) << 5 | 1) << 16; // 1980-01-01 00:00:00, the earliest DOS time
    DWORD date = DWORD(st.wYear - 1980) << 9 | DWORD(st.wMonth) << 5 | st.wDay;
    DWORD time = DWORD(st.wHour) << 11 | DWORD(st.wMinute) << 5 | DWORD(st.wSecond / 2);
    return date << 16 | time;
}

// FILETIME counts 100 ns ticks, hence the division by 10,000,000. Times before the Unix epoch give
// 0, and times beyond 32 bits are held at 0xFFFFFFFF.
DWORD UnixTime(const FILETIME &ft)
{
    ULONGLONG ticks = FileTimeToULL(ft);
    if (ticks <= FILETIME_UNIX_EPOCH)
        return 0;
    ULONGLONG seconds = (ticks - FILETIME_UNIX_EPOCH) / 10000000ULL;
    return seconds > 0xFFFFFFFFULL ? 0xFFFFFFFF : DWORD(seconds);
}

bool HandleSeek(HANDLE hFile, ULONGLONG position)
{
    LONG high = LONG(position >> 32);
    return SetFilePointer(hFile, LONG(position & 0xFFFFFFFFu), &high, FILE_BEGIN)
           != INVALID_SET_FILE_POINTER;
}

bool EndsWithIgnoringCase(const std::string &text, const char *suffix)
{
    size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char a = text[text.size() - n + i], b = suffix[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// Names of already compressed data are stored as they are.
bool IsCompressedName(const std::string &name)
{
    // Takes the extension from the last dot, but only if no slash follows it: in a.zip/readme the
    // dot belongs to a folder, so the item is compressed normally.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return false;
    std::string extension = name.substr(dot);
    // Lengths must match exactly, so x.tgz matches .tgz and not .gz; case is ignored, so .ZIP and
    // .z count too.
    for (const char *known : {".Z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz"}) {
        if (extension.size() == std::strlen(known) && EndsWithIgnoringCase(extension, known))
            return true;
    }
    return false;
}

// An executable by its first bytes: a DOS/PE header, an ELF header or a script's "#!".
bool LooksExecutable(const unsigned char *head, DWORD n)
{
    return (n >= 2 && head[0] == 'M' && head[1] == 'Z')
           || (n >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
           || (n >= 2 && head[0] == '#' && head[1] == '!');
}

// Rejects a null handle or object with kZipArguments and a handle of another kind with
// kZipWrongKind, setting result in every case.
ZipWriter *WriterOf(ZipHandle *hZip, ZipResult &result)
{
    if (hZip == nullptr || hZip->pObject == nullptr) {
        result = kZipArguments;
        return nullptr;
    }
    if (hZip->nKind != kZipWriterKind) {
        result = kZipWrongKind;
        return nullptr;
    }
    result = kZipOk;
    return static_cast<ZipWriter *>(hZip->pObject);
}

// On failure, the writer is destroyed with the unique_ptr and null is returned. On success, the
// caller owns the new ZipHandle until CloseZipWriter.
ZipHandle *Created(std::unique_ptr<ZipWriter> writer, ZipResult result)
{
    KeepWriteResult(result);
    if (result != kZipOk)
        return nullptr;
    return new ZipHandle{kZipWriterKind, writer.release()};
}

} // namespace

// An item's source while it is copied: where it reads from, what is known in advance.
struct ZipWriter::OpenSource
{
    Source::Kind kind;
    HANDLE hFile = INVALID_HANDLE_VALUE;
    // Only a file opened by Add itself is owned; the destructor leaves caller handles open.
    bool bOwnsHandle = false;
    const unsigned char *pData = nullptr;
    bool bSizeKnown = false;
    ULONGLONG nSize = 0;
    // Bytes still to read when the size limits the reading.
    bool bLimited = false;
    ULONGLONG nLeft = 0;
    DWORD externalAttributes = kUnixRegular;
    FILETIME mtime{}, atime{}, ctime{};
    DWORD dosDateTime = 0;
    bool bReadError = false;

    ~OpenSource()
    {
        if (bOwnsHandle)
            CloseHandle(hFile);
    }

    // Bytes read, 0 at the end (or after an error, which bReadError tells).
    DWORD Read(unsigned char *pBuffer, DWORD nSize)
    {
        // Clamps each request to what is left: with nLeft 10, a 16384-byte request reads 10 bytes
        // and the next returns 0. Memory sources are always limited, and that limit is what stops
        // the memcpy at the block's end.
        if (bLimited && ULONGLONG(nSize) > nLeft)
            nSize = DWORD(nLeft);
        if (nSize == 0)
            return 0;
        DWORD n = 0;
        if (kind == Source::kMemory) {
            std::memcpy(pBuffer, pData, nSize);
            pData += nSize;
            n = nSize;
        } else if (!ReadFile(hFile, pBuffer, nSize, &n, nullptr)) {
            bReadError = true;
            return 0;
        }
        if (bLimited)
            nLeft -= n;
        return n;
    }
};

// Close finishes the archive first, so a writer destroyed without an explicit close still gets its
// central directory.
ZipWriter::~ZipWriter()
{
    Close();
}

// Every Create path ends here, so the read buffer exists before the first Add; an empty password
// means items are written unencrypted.
ZipResult ZipWriter::SetPassword(const char *pszPassword)
{
    m_strPassword = pszPassword != nullptr ? pszPassword : "";
    m_buffer.resize(kWriteBufferSize);
    return kZipOk;
}

ZipResult ZipWriter::CreateFile(LPCTSTR lpszFileName, const char *pszPassword)
{
    // A writer takes exactly one output; a second Create call fails with kZipNotInitialised.
    if (m_output != Output::kNone)
        return kZipNotInitialised;
    if (lpszFileName == nullptr)
        return kZipArguments;
    // Creates or truncates the file with no sharing, opened for reading as well as writing.
    HANDLE hFile = ::CreateFile(lpszFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return kZipCannotOpen;
    m_output = Output::kHandle;
    m_hFile = hFile;
    m_bOwnsFile = true;
    m_bSeekable = true;
    m_nStart = 0;
    return SetPassword(pszPassword);
}

ZipResult ZipWriter::CreateHandle(HANDLE hFile, const char *pszPassword)
{
    if (m_output != Output::kNone)
        return kZipNotInitialised;
    if (hFile == INVALID_HANDLE_VALUE)
        return kZipArguments;
    m_output = Output::kHandle;
    m_hFile = hFile;
    m_bOwnsFile = false;
    // The handle's current position becomes m_nStart, so the archive may follow other data; Finish
    // adds it back to header offsets. A handle whose position can't be read is unseekable, which
    // forces data descriptors.
    m_bSeekable = GetFilePosition(hFile, m_nStart);
    if (!m_bSeekable)
        m_nStart = 0;
    return SetPassword(pszPassword);
}

ZipResult ZipWriter::CreateMemory(void *pAddress, unsigned nSize, const char *pszPassword)
{
    if (m_output != Output::kNone)
        return kZipNotInitialised;
    if (nSize == 0)
        return kZipMemoryFull;
    // With no address, the writer maps nSize bytes of pagefile-backed memory itself and unmaps it
    // in Close; a caller's block is used in place and never freed.
    if (pAddress == nullptr) {
        m_hMapping =
            CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, nSize, nullptr);
        if (m_hMapping == nullptr)
            return kZipNoMemory;
        pAddress = MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, nSize);
        if (pAddress == nullptr) {
            CloseHandle(m_hMapping);
            m_hMapping = nullptr;
            return kZipNoMemory;
        }
    }
    m_output = Output::kMemory;
    m_pMemory = static_cast<unsigned char *>(pAddress);
    m_nCapacity = nSize;
    m_bSeekable = true;
    return SetPassword(pszPassword);
}

ZipResult ZipWriter::Write(const void *pData, size_t nSize)
{
    if (m_outputError != kZipOk)
        return m_outputError;
    // Offsets and sizes are 32-bit: an archive never grows past 4 GB instead of wrapping.
    if (m_nStart + m_nWritten + nSize > kLargestSize)
        return m_outputError = kZipWriteError;
    // m_nWritten is the current write position rather than a running total, since SeekTo moves it
    // back to rewrite a header.
    if (m_output == Output::kMemory) {
        // The capacity is fixed: a 1000-byte block with 990 bytes written refuses a 20-byte write,
        // and that error sticks.
        if (m_nWritten + nSize > m_nCapacity)
            return m_outputError = kZipMemoryFull;
        std::memcpy(m_pMemory + m_nWritten, pData, nSize);
    } else {
        DWORD nDone = 0;
        if (!WriteFile(m_hFile, pData, DWORD(nSize), &nDone, nullptr) || nDone != nSize)
            return m_outputError = kZipWriteError;
    }
    m_nWritten += nSize;
    return kZipOk;
}

ZipResult ZipWriter::WriteEncrypted(unsigned char *pData, size_t nSize)
{
    if (m_crypto == nullptr)
        return Write(pData, nSize);
    m_encrypted.assign(pData, pData + nSize);
    m_crypto->Encrypt(m_encrypted.data(), nSize);
    return Write(m_encrypted.data(), nSize);
}

bool ZipWriter::SeekTo(ULONGLONG nPosition)
{
    if (!m_bSeekable)
        return false;
    // Memory output only moves m_nWritten; a handle also moves its file pointer, offset by
    // m_nStart.
    if (m_output == Output::kHandle && !HandleSeek(m_hFile, m_nStart + nPosition))
        return false;
    m_nWritten = nPosition;
    return true;
}

ZipResult ZipWriter::Add(LPCTSTR lpszName, const Source &source)
{
    if (m_output == Output::kNone)
        return kZipNotInitialised;
    if (m_outputError != kZipOk)
        return kZipEarlierError;
    if (m_bFinished)
        return kZipEnded;
    if (lpszName == nullptr || *lpszName == '\0')
        return kZipArguments;
    // Names must be shorter than MAX_PATH - 1 characters and pass IsZipEntryNameSafe before any
    // normalising.
    if (std::strlen(lpszName) >= MAX_PATH - 1 || !IsZipEntryNameSafe(lpszName))
        return kZipArguments;
    bool bFolder = source.kind == Source::kFolder;
    // The layer's replace skips GBK trail bytes, so a character ending in 0x5C stays whole.
    CString normalised(lpszName);
    normalised.Replace('\\', '/');
    std::string name(normalised.GetString());
    // Folder entries are told apart by a trailing slash, which is added when missing.
    if (bFolder && name.back() != '/')
        name += '/';

    OpenSource open;
    open.kind = source.kind;
    // This is true for named files and for handles that report a position. These take their size,
    // attributes and times from the file and are read from offset 0, whatever the handle's
    // position was.
    bool bFromFile = false;
    switch (source.kind) {
    case Source::kFile:
        if (source.lpszFileName == nullptr)
            return kZipArguments;
        open.hFile = ::CreateFile(source.lpszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (open.hFile == INVALID_HANDLE_VALUE)
            return kZipCannotOpen;
        open.bOwnsHandle = true;
        bFromFile = true;
        break;
    case Source::kHandle: {
        if (source.hFile == INVALID_HANDLE_VALUE)
            return kZipArguments;
        open.hFile = source.hFile;
        ULONGLONG position;
        bFromFile = GetFilePosition(open.hFile, position);
        // A handle without a readable position, such as a pipe, only gets a size when the sized
        // variant supplied one, and the copy then stops after that many bytes. Otherwise it is
        // read to its end with the size unknown.
        if (!bFromFile && source.bSized) {
            open.bSizeKnown = open.bLimited = true;
            open.nSize = open.nLeft = source.nLength;
        }
        break;
    }
    case Source::kMemory:
        if (source.pData == nullptr && source.nLength > 0)
            return kZipArguments;
        open.pData = static_cast<const unsigned char *>(source.pData);
        open.bSizeKnown = open.bLimited = true;
        open.nSize = open.nLeft = source.nLength;
        break;
    case Source::kFolder:
        open.bSizeKnown = true;
        open.externalAttributes = kFolderAttributes;
        break;
    }

    if (bFromFile) {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(open.hFile, &info) || !HandleSeek(open.hFile, 0))
            return kZipCannotOpen;
        open.bSizeKnown = true;
        open.nSize = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        // Files past kLargestSize are refused before any header is written.
        if (open.nSize > kLargestSize)
            return kZipArguments;
        bool bDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        bool bReadOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        DWORD attributes = (info.dwFileAttributes & kDosAttributeMask)
                           | (bDirectory ? kUnixDirectory : kUnixRegular) | kUnixOwnerRead;
        if (!bReadOnly)
            attributes |= kUnixOwnerWrite;
        // Peeks at the first four bytes to set the owner-execute bit, then rewinds so the copy
        // starts at offset 0; a failed or short read just leaves the bit off.
        unsigned char head[4];
        DWORD nHead = 0;
        if (ReadFile(open.hFile, head, sizeof head, &nHead, nullptr)
            && LooksExecutable(head, nHead))
            attributes |= kUnixOwnerExecute;
        if (!HandleSeek(open.hFile, 0))
            return kZipCannotOpen;
        open.externalAttributes = attributes;
        open.mtime = info.ftLastWriteTime;
        open.atime = info.ftLastAccessTime;
        open.ctime = info.ftCreationTime;
        SYSTEMTIME st;
        FileTimeToSystemTime(&open.mtime, &st);
        open.dosDateTime = DosDateTime(st);
    } else {
        // The DOS time is local time; the extended timestamp holds true UTC times.
        SYSTEMTIME local;
        GetLocalTime(&local);
        open.dosDateTime = DosDateTime(local);
        GetSystemTimeAsFileTime(&open.mtime);
        open.atime = open.ctime = open.mtime;
    }
    return AddOpened(name, bFolder, open);
}

ZipResult ZipWriter::AddOpened(const std::string &name, bool bFolder, OpenSource &source)
{
    // Folders and already compressed names are stored (method 0); everything else is deflated
    // (method 8).
    bool bStored = bFolder || IsCompressedName(name);
    bool bEncrypted = !m_strPassword.empty() && !bFolder;
    // A descriptor is needed when an unseekable output can't have its header rewritten, and for
    // every encrypted item.
    bool bDescriptor = !m_bSeekable || bEncrypted;
    Record record{};
    record.name = name;
    record.method = bStored ? 0 : 8;
    // Flag 8 says the sizes follow in a descriptor; adding 1 for encryption gives 9. Without a
    // descriptor, deflated items carry flag 2 and stored items flag 0.
    record.flags = bDescriptor ? (bEncrypted ? 9 : 8) : (bStored ? 0 : 2);
    record.dosDateTime = source.dosDateTime;
    record.externalAttributes = source.externalAttributes;
    record.modifiedUnix = UnixTime(source.mtime);
    // The offset is relative to m_nStart; Finish adds that back for the central directory.
    record.headerOffset = m_nWritten;

    DWORD announcedCompressed = 0;
    // Only stored items can announce their compressed size ahead. A known 1000-byte stored item
    // announces 1000, or 1000 + kHeaderSize when encrypted; deflated items announce 0.
    if (bStored && source.bSizeKnown)
        announcedCompressed = DWORD(source.nSize) + (bEncrypted ? ZipCrypto::kHeaderSize : 0);
    DWORD announcedSize = source.bSizeKnown ? DWORD(source.nSize) : kUnknownSize;

    // Builds 30 fixed bytes, then the name, then a 17-byte extended-timestamp field: the UT tag, a
    // length of 13, flag 7 for modification, access and creation times, and three 4-byte times.
    // The rewrite depends on both calls giving the same length.
    auto localHeader = [&](WORD flags, DWORD crc, DWORD compressed, DWORD size) {
        std::vector<unsigned char> header;
        Put32(header, kLocalSignature);
        Put16(header, kVersionNeeded);
        Put16(header, flags);
        Put16(header, record.method);
        Put32(header, record.dosDateTime);
        Put32(header, crc);
        Put32(header, compressed);
        Put32(header, size);
        Put16(header, DWORD(name.size()));
        Put16(header, 17);
        header.insert(header.end(), name.begin(), name.end());
        header.push_back('U');
        header.push_back('T');
        Put16(header, 13);
        header.push_back(7);
        Put32(header, record.modifiedUnix);
        Put32(header, UnixTime(source.atime));
        Put32(header, UnixTime(source.ctime));
        return header;
    };
    // Until the data is written, the header says the sizes follow it.
    WORD firstFlags = WORD(record.flags | 8);
    std::vector<unsigned char> header =
        localHeader(firstFlags, 0, announcedCompressed, announcedSize);
    ZipResult result = Write(header.data(), header.size());
    if (result != kZipOk)
        return result;

    // Each encrypted item starts a fresh cipher from the password, and the pointer is cleared
    // after the data so later folders or plain items are written unencrypted.
    m_crypto.reset();
    if (bEncrypted) {
        m_crypto = std::make_unique<ZipCrypto>(m_strPassword.c_str());
        SeedHeaderRandom();
        unsigned char encryption[ZipCrypto::kHeaderSize];
        // Random bytes fill all but the last header byte; the last is the high byte of the DOS
        // time, the check byte a reader compares when the sizes come later.
        for (unsigned i = 0; i + 1 < ZipCrypto::kHeaderSize; ++i)
            encryption[i] = (unsigned char)(NextHeaderRandom() >> 7);
        encryption[ZipCrypto::kHeaderSize - 1] = (unsigned char)(record.dosDateTime >> 8);
        result = WriteEncrypted(encryption, ZipCrypto::kHeaderSize);
        if (result != kZipOk)
            return result;
    }

    if (!bFolder) {
        result = bStored ? CopyStored(source, record) : CopyDeflated(source, record);
        if (result != kZipOk)
            return result;
    }
    // The encryption header counts as compressed data in both the descriptor and the directory.
    if (bEncrypted)
        record.compressedSize += ZipCrypto::kHeaderSize;
    m_crypto.reset();

    if (bDescriptor) {
        // A stored item's descriptor must repeat the size its header announced. An item whose size
        // was unknown can never match kUnknownSize, so it ends here.
        if (bStored && record.uncompressedSize != announcedSize)
            return kZipSizeChanged;
        std::vector<unsigned char> descriptor;
        Put32(descriptor, kDescriptorSignature);
        Put32(descriptor, record.crc);
        Put32(descriptor, DWORD(record.compressedSize));
        Put32(descriptor, DWORD(record.uncompressedSize));
        result = Write(descriptor.data(), descriptor.size());
        if (result != kZipOk)
            return result;
    } else {
        // On a seekable output, the header is rewritten in place with the real CRC and sizes and
        // without flag 8; writing then resumes at the end of the data.
        ULONGLONG end = m_nWritten;
        header = localHeader(record.flags, record.crc, DWORD(record.compressedSize),
                             DWORD(record.uncompressedSize));
        if (!SeekTo(record.headerOffset))
            return kZipCannotSeek;
        result = Write(header.data(), header.size());
        if (result != kZipOk)
            return result;
        if (!SeekTo(end))
            return kZipCannotSeek;
    }
    // Only items that completed get a record, so Finish's directory lists just those.
    m_records.push_back(record);
    return kZipOk;
}

ZipResult ZipWriter::CopyStored(OpenSource &source, Record &record)
{
    // Reads 16384-byte chunks until a read returns 0, taking the CRC over the plain bytes before
    // WriteEncrypted.
    DWORD crc = crc32(0, nullptr, 0);
    for (;;) {
        DWORD n = source.Read(m_buffer.data(), kWriteBufferSize);
        if (source.bReadError)
            return kZipWriteError;
        if (n == 0)
            break;
        crc = crc32(crc, m_buffer.data(), n);
        record.uncompressedSize += n;
        if (record.uncompressedSize > kLargestSize)
            return kZipWriteError;
        ZipResult result = WriteEncrypted(m_buffer.data(), n);
        if (result != kZipOk)
            return result;
    }
    record.crc = crc;
    record.compressedSize = record.uncompressedSize;
    return kZipOk;
}

ZipResult ZipWriter::CopyDeflated(OpenSource &source, Record &record)
{
    // The deflate stream is set up once per writer and reset for each later item; ZIP stores raw
    // deflate data, hence the negative window bits.
    if (!m_bDeflateReady) {
        // Level 8: lazy matching with good 32, lazy 128, nice 258, chain 1024; raw stream.
        if (deflateInit2(&m_zs, 8, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return kZipWriteError;
        m_bDeflateReady = true;
        m_deflated.resize(kWriteBufferSize);
    } else if (deflateReset(&m_zs) != Z_OK) {
        return kZipWriteError;
    }
    DWORD crc = crc32(0, nullptr, 0);
    bool bEnd = false;
    while (!bEnd) {
        DWORD n = source.Read(m_buffer.data(), kWriteBufferSize);
        if (source.bReadError)
            return kZipWriteError;
        // The read that returns 0 still runs one deflate call, with Z_FINISH and no input, to
        // flush the stream's tail.
        bEnd = n == 0;
        crc = crc32(crc, m_buffer.data(), n);
        record.uncompressedSize += n;
        if (record.uncompressedSize > kLargestSize)
            return kZipWriteError;
        m_zs.next_in = m_buffer.data();
        m_zs.avail_in = n;
        int z;
        do {
            m_zs.next_out = m_deflated.data();
            m_zs.avail_out = kWriteBufferSize;
            z = deflate(&m_zs, bEnd ? Z_FINISH : Z_NO_FLUSH);
            if (z == Z_STREAM_ERROR)
                return kZipWriteError;
            size_t produced = kWriteBufferSize - m_zs.avail_out;
            record.compressedSize += produced;
            if (produced > 0) {
                ZipResult result = WriteEncrypted(m_deflated.data(), produced);
                if (result != kZipOk)
                    return result;
            }
        } while (m_zs.avail_out == 0 || (bEnd && z != Z_STREAM_END));
    }
    record.crc = crc;
    return kZipOk;
}

ZipResult ZipWriter::Finish()
{
    // Finishing twice is harmless, which lets GetMemory and then Close both call it.
    if (m_bFinished)
        return kZipOk;
    if (m_outputError != kZipOk)
        return kZipEarlierError;
    ULONGLONG directoryStart = m_nWritten;
    std::vector<unsigned char> directory;
    for (const Record &record : m_records) {
        // Each central entry is 46 fixed bytes, then the name, then a 9-byte extra field holding
        // only the modification time (length 5, flag 7).
        Put32(directory, kCentralSignature);
        Put16(directory, kVersionMadeBy);
        Put16(directory, kVersionNeeded);
        Put16(directory, record.flags);
        Put16(directory, record.method);
        Put32(directory, record.dosDateTime);
        Put32(directory, record.crc);
        Put32(directory, DWORD(record.compressedSize));
        Put32(directory, DWORD(record.uncompressedSize));
        Put16(directory, DWORD(record.name.size()));
        Put16(directory, 9);
        Put16(directory, 0); // comment length
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, record.externalAttributes);
        Put32(directory, DWORD(m_nStart + record.headerOffset));
        directory.insert(directory.end(), record.name.begin(), record.name.end());
        directory.push_back('U');
        directory.push_back('T');
        Put16(directory, 5);
        directory.push_back(7);
        Put32(directory, record.modifiedUnix);
    }
    // Measured before the end record is appended, so it covers only the central entries.
    ULONGLONG directorySize = directory.size();
    // Starts the 22-byte end record: disk numbers 0, entry counts for this disk and in total, the
    // directory's size, and its offset from the file start.
    Put32(directory, kEndSignature);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, DWORD(m_records.size()));
    Put16(directory, DWORD(m_records.size()));
    Put32(directory, DWORD(directorySize));
    Put32(directory, DWORD(m_nStart + directoryStart));
    Put16(directory, 0); // comment length
    ZipResult result = Write(directory.data(), directory.size());
    // m_bFinished stays false on failure, but the failed Write's sticky error makes later calls
    // return kZipEarlierError.
    if (result == kZipOk)
        m_bFinished = true;
    return result == kZipOk ? kZipOk : kZipWriteError;
}

// Finishes the archive first, so no items can be added afterwards; the length returned is the
// archive's byte count in the block.
ZipResult ZipWriter::GetMemory(void **ppAddress, unsigned *pLength)
{
    if (m_output != Output::kMemory)
        return kZipNotMemory;
    ZipResult result = Finish();
    if (result != kZipOk)
        return result;
    if (ppAddress != nullptr)
        *ppAddress = m_pMemory;
    if (pLength != nullptr)
        *pLength = unsigned(m_nWritten);
    return kZipOk;
}

ZipResult ZipWriter::Close()
{
    // Only a writer that was created has something to finish. Its result is what Close returns,
    // and resources are released either way.
    ZipResult result = m_output != Output::kNone ? Finish() : kZipOk;
    // Unmapping a writer-owned block ends any address GetMemory returned.
    if (m_hMapping != nullptr) {
        UnmapViewOfFile(m_pMemory);
        CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
    if (m_bOwnsFile)
        CloseHandle(m_hFile);
    m_bOwnsFile = false;
    m_hFile = INVALID_HANDLE_VALUE;
    m_pMemory = nullptr;
    m_output = Output::kNone;
    if (m_bDeflateReady)
        deflateEnd(&m_zs);
    m_bDeflateReady = false;
    return result;
}

ZipHandle *CreateZipWriterFile(LPCTSTR lpszFileName, const char *pszPassword)
{
    auto writer = std::make_unique<ZipWriter>();
    ZipResult result = writer->CreateFile(lpszFileName, pszPassword);
    return Created(std::move(writer), result);
}

ZipHandle *CreateZipWriterHandle(HANDLE hFile, const char *pszPassword)
{
    auto writer = std::make_unique<ZipWriter>();
    ZipResult result = writer->CreateHandle(hFile, pszPassword);
    return Created(std::move(writer), result);
}

ZipHandle *CreateZipWriterMemory(void *pAddress, unsigned nSize, const char *pszPassword)
{
    auto writer = std::make_unique<ZipWriter>();
    ZipResult result = writer->CreateMemory(pAddress, nSize, pszPassword);
    return Created(std::move(writer), result);
}

namespace {

// Every item kind is added the same way once its source is described.
ZipResult AddSource(ZipHandle *hZip, LPCTSTR lpszName, const ZipWriter::Source &source)
{
    ZipResult result;
    ZipWriter *writer = WriterOf(hZip, result);
    return KeepWriteResult(writer != nullptr ? writer->Add(lpszName, source) : result);
}

} // namespace

ZipResult AddZipItemFile(ZipHandle *hZip, LPCTSTR lpszName, LPCTSTR lpszSourceFile)
{
    ZipWriter::Source source{ZipWriter::Source::kFile};
    source.lpszFileName = lpszSourceFile;
    return AddSource(hZip, lpszName, source);
}

ZipResult AddZipItemHandle(ZipHandle *hZip, LPCTSTR lpszName, HANDLE hSource)
{
    ZipWriter::Source source{ZipWriter::Source::kHandle};
    source.hFile = hSource;
    return AddSource(hZip, lpszName, source);
}

// nLength matters only when the handle's position can't be read; a handle with a readable position
// is sized from the file itself.
ZipResult AddZipItemHandleSized(ZipHandle *hZip, LPCTSTR lpszName, HANDLE hSource, unsigned nLength)
{
    ZipWriter::Source source{ZipWriter::Source::kHandle};
    source.hFile = hSource;
    source.bSized = true;
    source.nLength = nLength;
    return AddSource(hZip, lpszName, source);
}

ZipResult AddZipItemMemory(ZipHandle *hZip, LPCTSTR lpszName, const void *pData, unsigned nLength)
{
    ZipWriter::Source source{ZipWriter::Source::kMemory};
    source.pData = pData;
    source.nLength = nLength;
    return AddSource(hZip, lpszName, source);
}

ZipResult AddZipItemFolder(ZipHandle *hZip, LPCTSTR lpszName)
{
    return AddSource(hZip, lpszName, ZipWriter::Source{ZipWriter::Source::kFolder});
}

ZipResult GetZipWriterMemory(ZipHandle *hZip, void **ppAddress, unsigned *pLength)
{
    ZipResult result;
    ZipWriter *writer = WriterOf(hZip, result);
    return KeepWriteResult(writer != nullptr ? writer->GetMemory(ppAddress, pLength) : result);
}

// Deletes both the writer and the handle, so hZip must not be used afterwards. A null handle or
// one of another kind is left as it is, and only the error is recorded.
ZipResult CloseZipWriter(ZipHandle *hZip)
{
    ZipResult result;
    ZipWriter *writer = WriterOf(hZip, result);
    if (writer == nullptr)
        return KeepWriteResult(result);
    result = writer->Close();
    delete writer;
    delete hZip;
    return KeepWriteResult(result);
}

bool IsZipWriterHandle(const ZipHandle *hZip)
{
    return hZip != nullptr && hZip->nKind == kZipWriterKind;
}

// kZipMostRecent stands for the last result any writer call recorded, and kZipPassword is shown
// with the unknown-code text. Returns the full message length, as CopyZipResultText does.
unsigned FormatZipWriterMessage(ZipResult code, char *pszBuffer, unsigned nSize)
{
    if (code == kZipMostRecent)
        code = g_lastWriteResult;
    const char *text = code == kZipPassword ? "unknown zip result code" : ZipResultText(code);
    return CopyZipResultText(text, pszBuffer, nSize);
}
