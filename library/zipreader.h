#pragma once
// Reading zip archives from a file, an open file handle or memory: free functions over a
// ZipHandle of kind 1. Every call returns a ZipResult and keeps it as the reader's most
// recent result (one process-wide value; the writer keeps its own). Nothing is shown or thrown.
// A reader and its handle belong to one thread at a time.

#include <memory>
#include <string>
#include <vector>

#include <minizip/unzip.h>

#include "library/ziphandle.h"
#include "library/zipitemstream.h"
#include "library/zipsource.h"
#include "platform/core/cstring.h"

// Opens an archive; nullptr on failure, its code then being the most recent result.
ZipHandle *OpenZipFile(LPCTSTR lpszFileName, const char *pszPassword);
// The handle stays the caller's; the archive starts at its current position.
ZipHandle *OpenZipFromHandle(HANDLE hFile, const char *pszPassword);
// The block must outlive the handle.
ZipHandle *OpenZipFromMemory(const void *pData, unsigned nLength, const char *pszPassword);

// Fills the entry of item nIndex; nIndex -1 gives the number of items in pEntry->index.
ZipResult GetZipEntryInfo(ZipHandle *hZip, int nIndex, ZipEntry *pEntry);
// Finds an item by its stored name; pEntry may be nullptr.
ZipResult FindZipEntry(ZipHandle *hZip, LPCTSTR lpszName, bool bIgnoreCase, int *pIndex,
                       ZipEntry *pEntry);
// Unzips an item to a file, or creates a folder item's folders. A relative target lies under the
// base folder and must not leave it: a relative target with a drive letter or a ".." component
// is refused (kZipArguments) before anything is written. So is a target that is a symbolic
// link or whose folders below the base (for an absolute target: below the program folder) hold
// one, since writing would follow it out.
ZipResult UnzipItemToFile(ZipHandle *hZip, int nIndex, LPCTSTR lpszTarget);
ZipResult UnzipItemToHandle(ZipHandle *hZip, int nIndex, HANDLE hFile);
// Gives the item in parts of at most nSize bytes: kZipMoreData while more remains, kZipOk with
// the last part.
ZipResult UnzipItemToMemory(ZipHandle *hZip, int nIndex, void *pBuffer, unsigned nSize);
// Replaces the base folder (initially the current directory at open) for relative targets.
ZipResult SetZipBaseFolder(ZipHandle *hZip, LPCTSTR lpszFolder);
// Closes the archive and frees the reader and the handle.
ZipResult CloseZipReader(ZipHandle *hZip);
bool IsZipReaderHandle(const ZipHandle *hZip);
// The text of a code; kZipMostRecent stands for the reader's most recent result.
unsigned FormatZipResultText(ZipResult code, char *pszBuffer, unsigned nSize);

// True for a relative name without a drive letter and without a ".." component: a name that,
// taken under a base folder, stays in it.
bool IsZipEntryNameSafe(LPCTSTR lpszName);

// One archive open for reading through minizip.
class ZipReader
{
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // Takes the source; refuses a second open.
    ZipResult Open(std::unique_ptr<ZipSource> source, const char *pszPassword);
    ZipResult GetEntry(int nIndex, ZipEntry *pEntry);
    ZipResult Find(LPCTSTR lpszName, bool bIgnoreCase, int *pIndex, ZipEntry *pEntry);
    ZipResult UnzipToFile(int nIndex, LPCTSTR lpszTarget);
    ZipResult UnzipToHandle(int nIndex, HANDLE hFile);
    ZipResult UnzipToMemory(int nIndex, void *pBuffer, unsigned nSize);
    ZipResult SetBaseFolder(LPCTSTR lpszFolder);
    ZipResult Close();

private:
    void CloseMemoryItem();
    // Makes item nIndex minizip's current item, from the first item when it lies behind.
    bool MoveTo(int nIndex);
    // Opens minizip's current item for reading, with the reader's password.
    ZipResult OpenCurrentItem(std::unique_ptr<ZipItemStream> &item);
    ZipResult ReadEntry(int nIndex, ZipEntry &entry);
    ZipResult CopyItemTo(HANDLE hFile);

    unzFile m_uf = nullptr;
    std::unique_ptr<ZipSource> m_source;
    int m_nItemCount = 0;
    int m_nCurrent = 0;
    // Compressed data on its way into an item's inflater.
    std::vector<unsigned char> m_input;
    int m_nMemoryItem = -1;
    std::unique_ptr<ZipItemStream> m_memoryItem;
    ZipEntry m_cache{};
    int m_nCachedIndex = -1;
    bool m_bHasPassword = false;
    std::string m_strPassword;
    // Unzipped data on its way to a file or handle.
    std::vector<unsigned char> m_buffer;
    CString m_strBase;
};
