#pragma once
// The media file key: the SHA-1 digest of a media file's first 1000 bytes, as 40 lower-case
// hexadecimal digits. Copies of one video under other names or folders share their key.

#include <cstddef>

#include "platform/core/cstring.h"
#include "platform/core/file.h"

class CFileSha1 : public CFileFind
{
public:
    // The key of the media file, or "" when none could be computed (the file is missing, a work
    // file cannot be written). The head is copied to work file 1, then to work file 2, which is
    // padded in place and hashed; both are left behind. A missing media file leaves them as
    // they were.
    CString GetFileKey(LPCTSTR lpszMediaPath, LPCTSTR lpszWorkPath1, LPCTSTR lpszWorkPath2);
    // Copies the first 1000 bytes (the whole file when shorter) of the source into the target,
    // which is created or emptied first. 1 on success, 0 when the source is missing or a file
    // cannot be opened.
    int CopyFileHead(LPCTSTR lpszSourcePath, LPCTSTR lpszTargetPath);

    // The SHA-1 digest of a message in memory, in the key's form.
    static CString Digest(const void *pData, size_t nLength);

private:
    // One 64-byte block through the compression function.
    static void Compress(DWORD state[5], const BYTE block[64]);
    static CString Format(const DWORD state[5]);
};
