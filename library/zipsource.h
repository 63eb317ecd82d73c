#pragma once
// The read source under the zip reader: an open file handle, a named file or a memory block,
// fed to minizip through its file-function table.

#include <cstddef>

#include <minizip/ioapi.h>

#include "library/ziphandle.h"
#include "platform/core/types.h"

class ZipSource
{
public:
    enum Kind { kHandle = 1, kFileName = 2, kMemory = 3 };

    ZipSource() = default;
    ~ZipSource();
    ZipSource(const ZipSource &) = delete;
    ZipSource &operator=(const ZipSource &) = delete;

    // A handle opened by the caller and positioned at the archive's start; never closed here.
    // Positions count from that start; a handle whose position cannot be read is unseekable.
    ZipResult OpenHandle(HANDLE hFile);
    // Opened for reading (others may read it); closed with the source.
    ZipResult OpenFileName(LPCTSTR lpszFileName);
    // Neither copied nor freed; must outlive the source.
    ZipResult OpenMemory(const void *pData, size_t nLength);

    bool IsSeekable() const { return m_bSeekable; }

    // Whole items read (bytes read / item size, so bytes for minizip's size 1).
    size_t Read(void *pBuffer, size_t nSize);
    // Position from the archive's start; 0 for an unseekable handle.
    ULONGLONG Tell() const;
    // origin: ZLIB_FILEFUNC_SEEK_SET (from the archive's start), _CUR or _END. Returns 0 or -1.
    long Seek(ULONGLONG offset, int origin);
    // Closes a file this source opened; further closes do nothing.
    void Close();
    bool HasError() const { return m_bError; }

    // The table that makes minizip read through a source passed as its "path".
    static zlib_filefunc64_def Functions();

private:
    Kind m_kind = kMemory;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bOwnsHandle = false;
    bool m_bSeekable = false;
    ULONGLONG m_nStart = 0;
    const unsigned char *m_pData = nullptr;
    size_t m_nLength = 0;
    size_t m_nPosition = 0;
    bool m_bError = false;
};
