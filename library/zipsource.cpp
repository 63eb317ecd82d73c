/*
 * Adapts three kinds of read source to minizip's 64-bit file-function table: a caller's handle, a
 * file opened by name and a memory block. Functions() builds the table, and its open callback
 * hands back the ZipSource it was given as the path. Every later callback casts that stream back
 * and calls Read, Tell, Seek, Close or HasError on it. For a caller's handle, positions are
 * relative to m_nStart, the offset the handle had when opened, so an archive embedded in a larger
 * file reads as if it started at zero.
 */
#include "library/zipsource.h"

#include <cstring>

#include "platform/core/filehandle.h"

namespace {

// Splits the signed 64-bit distance into the low and high halves SetFilePointer takes; a negative
// distance keeps its sign in the high half, so a move of -22 gives high -1 and low 0xFFFFFFEA.
bool HandleSeek(HANDLE hFile, long long distance, DWORD method)
{
    LONG high = LONG(ULONGLONG(distance) >> 32);
    return SetFilePointer(hFile, LONG(ULONGLONG(distance) & 0xFFFFFFFFu), &high, method)
           != INVALID_SET_FILE_POINTER;
}

ZipSource *Source(voidpf stream)
{
    return static_cast<ZipSource *>(stream);
}

// The open callback expects the ZipSource itself as the path, so it returns it unchanged as the
// stream.
voidpf ZCALLBACK OpenFunc(voidpf, const void *path, int)
{
    return const_cast<void *>(path);
}

uLong ZCALLBACK ReadFunc(voidpf, voidpf stream, void *buf, uLong size)
{
    return uLong(Source(stream)->Read(buf, size));
}

// The source only reads; every write reports zero bytes.
uLong ZCALLBACK WriteFunc(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellFunc(voidpf, voidpf stream)
{
    return Source(stream)->Tell();
}

long ZCALLBACK SeekFunc(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    return Source(stream)->Seek(offset, origin);
}

int ZCALLBACK CloseFunc(voidpf, voidpf stream)
{
    Source(stream)->Close();
    return 0;
}

int ZCALLBACK ErrorFunc(voidpf, voidpf stream)
{
    return Source(stream)->HasError() ? 1 : 0;
}

} // namespace

ZipSource::~ZipSource()
{
    Close();
}

ZipResult ZipSource::OpenHandle(HANDLE hFile)
{
    if (hFile == INVALID_HANDLE_VALUE)
        return kZipArguments;
    m_kind = kHandle;
    m_hFile = hFile;
    m_bOwnsHandle = false;
    // The handle's current position becomes the archive's start; if it cannot be read, the handle
    // is treated as unseekable and Seek fails.
    m_bSeekable = GetFilePosition(hFile, m_nStart);
    if (!m_bSeekable)
        m_nStart = 0;
    return kZipOk;
}

ZipResult ZipSource::OpenFileName(LPCTSTR lpszFileName)
{
    if (lpszFileName == nullptr)
        return kZipArguments;
    HANDLE hFile =
        CreateFile(lpszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return kZipCannotOpen;
    m_kind = kFileName;
    m_hFile = hFile;
    m_bOwnsHandle = true;
    m_bSeekable = true;
    m_nStart = 0;
    return kZipOk;
}

ZipResult ZipSource::OpenMemory(const void *pData, size_t nLength)
{
    if (pData == nullptr)
        return kZipArguments;
    m_kind = kMemory;
    m_pData = static_cast<const unsigned char *>(pData);
    m_nLength = nLength;
    m_nPosition = 0;
    m_bSeekable = true;
    return kZipOk;
}

size_t ZipSource::Read(void *pBuffer, size_t nSize)
{
    if (m_kind == kMemory) {
        // A position left beyond the end by Seek yields no bytes rather than a read past the
        // block.
        size_t nLeft = m_nPosition < m_nLength ? m_nLength - m_nPosition : 0;
        size_t n = nSize < nLeft ? nSize : nLeft;
        if (n > 0)
            std::memcpy(pBuffer, m_pData + m_nPosition, n);
        m_nPosition += n;
        return n;
    }
    DWORD nRead = 0;
    // ReadFile takes a DWORD count, so one call asks for at most 0x7FFFFFFF bytes and a larger
    // request comes back short.
    DWORD nAsk = nSize > 0x7FFFFFFF ? 0x7FFFFFFF : DWORD(nSize);
    if (!ReadFile(m_hFile, pBuffer, nAsk, &nRead, nullptr)) {
        m_bError = true;
        return 0;
    }
    return nRead;
}

ULONGLONG ZipSource::Tell() const
{
    if (m_kind == kMemory)
        return m_nPosition;
    ULONGLONG position = 0;
    if (!m_bSeekable || !GetFilePosition(m_hFile, position))
        return 0;
    return position - m_nStart;
}

long ZipSource::Seek(ULONGLONG offset, int origin)
{
    // Memory seeks are not checked against the block and always report success; Read clamps any
    // position past the end.
    if (m_kind == kMemory) {
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            m_nPosition = size_t(offset);
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            m_nPosition += size_t(offset);
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            m_nPosition = m_nLength + size_t(offset);
            break;
        default:
            break;
        }
        return 0;
    }
    if (!m_bSeekable)
        return -1;
    bool ok;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        // Only absolute seeks add m_nStart; current- and end-relative moves use the offset
        // unchanged.
        ok = HandleSeek(m_hFile, (long long)(m_nStart + offset), FILE_BEGIN);
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        ok = HandleSeek(m_hFile, (long long)offset, FILE_CURRENT);
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        ok = HandleSeek(m_hFile, (long long)offset, FILE_END);
        break;
    default:
        ok = false;
        break;
    }
    return ok ? 0 : -1;
}

void ZipSource::Close()
{
    if (m_bOwnsHandle && m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bOwnsHandle = false;
}

zlib_filefunc64_def ZipSource::Functions()
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenFunc;
    functions.zread_file = ReadFunc;
    functions.zwrite_file = WriteFunc;
    functions.ztell64_file = TellFunc;
    functions.zseek64_file = SeekFunc;
    functions.zclose_file = CloseFunc;
    functions.zerror_file = ErrorFunc;
    functions.opaque = nullptr;
    return functions;
}
