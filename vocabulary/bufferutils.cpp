/*
 * Copies code-page conversions into a caller's buffer, with the size handled by one shared helper,
 * and reads whole files into an owned byte array. Each conversion first produces the converted
 * text as a string, and CopyConverted then copies it with its NUL or reports the size it needs.
 * ReadWholeFile reports failure as null and a size of 0, and it catches MFC file exceptions
 * instead of letting them out.
 */
#include "vocabulary/bufferutils.h"

#include <cstring>
#include <new>
#include <string>

namespace {

int CopyConverted(const std::string &converted, char *pBuffer, int &nCapacity)
{
    // "abc" needs 4. With a capacity of 3 the capacity becomes 4 and nothing is written, so the
    // caller can retry with a buffer of 4.
    const int nNeeded = int(converted.size()) + 1;
    if (nCapacity < nNeeded) {
        nCapacity = nNeeded;
        return 0;
    }
    std::memcpy(pBuffer, converted.c_str(), size_t(nNeeded));
    nCapacity = nNeeded;
    return 1;
}

} // namespace

int AnsiToUtf8Buffer(const char *pszText, char *pBuffer, int &nCapacity)
{
    if (!pszText || !pBuffer)
        return 0;
    return CopyConverted(GbkToUtf8(pszText), pBuffer, nCapacity);
}

int Utf8ToAnsiBuffer(const char *pszText, char *pBuffer, int &nCapacity)
{
    if (!pszText || !pBuffer)
        return 0;
    const CString strAnsi = Utf8ToGbk(pszText);
    // The length comes from GetLength, not from a search for a NUL.
    return CopyConverted(std::string(strAnsi.GetString(), size_t(strAnsi.GetLength())), pBuffer,
                         nCapacity);
}

FileBuffer ReadWholeFile(LPCTSTR lpszPath, size_t &nSize)
{
    nSize = 0;
    CFile file;
    // shareDenyNone lets other openers keep the file open in any mode while it is read.
    if (!file.Open(lpszPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
        return nullptr;
    try {
        const ULONGLONG nFileLength = file.GetLength();
        if (nFileLength > kMaxWholeFileBytes) {
            TRACE("package store: %s is larger than %llu bytes", lpszPath,
                  (unsigned long long)kMaxWholeFileBytes);
            return nullptr;
        }
        const size_t nLength = size_t(nFileLength);
        // One byte at least, so an empty file still gives a buffer.
        FileBuffer buffer(new (std::nothrow) BYTE[nLength ? nLength : 1]);
        // A short read also gives null; the unique_ptr frees the array.
        if (!buffer || file.Read(buffer.get(), UINT(nLength)) != nLength)
            return nullptr;
        // Set only on success: every failure path leaves nSize at 0.
        nSize = nLength;
        return buffer;
    } catch (CException *e) {
        e->Delete();
        return nullptr;
    }
}

void FreeFileBuffer(FileBuffer &buffer)
{
    buffer.reset();
}

char16_t AnsiCharToWide(const char *pszText)
{
    if (!pszText || !*pszText)
        return 0;
    // A lead byte is taken together with the next byte only when that byte is not the terminating
    // NUL.
    const size_t nBytes = IsDBCSLeadByte(BYTE(pszText[0])) && pszText[1] ? 2 : 1;
    const std::u16string wide = GbkToUtf16(std::string_view(pszText, nBytes));
    return wide.empty() ? 0 : wide[0];
}
