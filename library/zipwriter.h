#pragma once
// Writing zip archives into a file, an open file handle or memory: free functions over a
// ZipHandle of kind 2. Items are stored or deflated and, with a password, encrypted with the
// traditional zip method. Every call returns a ZipResult and keeps it as the writer's most recent
// result (one process-wide value, apart from the reader's). A writer belongs to one thread.

#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "library/ziphandle.h"

// nullptr on failure, its code then being the writer's most recent result. An empty password
// counts as none.
ZipHandle *CreateZipWriterFile(LPCTSTR lpszFileName, const char *pszPassword);
// Writes from the handle's current position; the handle stays the caller's. A handle that
// cannot seek is written strictly forward, with the sizes after each item's data.
ZipHandle *CreateZipWriterHandle(HANDLE hFile, const char *pszPassword);
// Writes into the caller's block of nSize bytes, or without one into a new anonymous mapping of
// nSize bytes.
ZipHandle *CreateZipWriterMemory(void *pAddress, unsigned nSize, const char *pszPassword);

// Item names are relative: an absolute name, a drive letter or a ".." component is refused with
// kZipArguments before anything is written.
ZipResult AddZipItemFile(ZipHandle *hZip, LPCTSTR lpszName, LPCTSTR lpszSourceFile);
ZipResult AddZipItemHandle(ZipHandle *hZip, LPCTSTR lpszName, HANDLE hSource);
// For a source that cannot seek: reads at most nLength bytes and announces that size.
ZipResult AddZipItemHandleSized(ZipHandle *hZip, LPCTSTR lpszName, HANDLE hSource,
                                unsigned nLength);
ZipResult AddZipItemMemory(ZipHandle *hZip, LPCTSTR lpszName, const void *pData, unsigned nLength);
ZipResult AddZipItemFolder(ZipHandle *hZip, LPCTSTR lpszName);
// Finishes a memory archive and gives its block, valid until CloseZipWriter.
ZipResult GetZipWriterMemory(ZipHandle *hZip, void **ppAddress, unsigned *pLength);
// Finishes the archive if not yet done, releases the output and frees the writer and handle.
ZipResult CloseZipWriter(ZipHandle *hZip);
bool IsZipWriterHandle(const ZipHandle *hZip);
// FormatZipResultText's texts, except 0x1000, which is unknown here; kZipMostRecent stands for
// the writer's most recent result.
unsigned FormatZipWriterMessage(ZipResult code, char *pszBuffer, unsigned nSize);

class ZipCrypto;

class ZipWriter
{
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    ZipResult CreateFile(LPCTSTR lpszFileName, const char *pszPassword);
    ZipResult CreateHandle(HANDLE hFile, const char *pszPassword);
    ZipResult CreateMemory(void *pAddress, unsigned nSize, const char *pszPassword);

    // Where an item's data comes from.
    struct Source
    {
        enum Kind { kFile, kHandle, kMemory, kFolder } kind;
        LPCTSTR lpszFileName = nullptr;
        HANDLE hFile = INVALID_HANDLE_VALUE;
        const void *pData = nullptr;
        bool bSized = false;
        ULONGLONG nLength = 0;
    };
    ZipResult Add(LPCTSTR lpszName, const Source &source);
    ZipResult GetMemory(void **ppAddress, unsigned *pLength);
    // Finishes and releases the output.
    ZipResult Close();

private:
    struct OpenSource;
    struct Record
    {
        std::string name;
        WORD flags;
        WORD method;
        DWORD dosDateTime;
        DWORD crc;
        ULONGLONG compressedSize;
        ULONGLONG uncompressedSize;
        DWORD externalAttributes;
        DWORD modifiedUnix;
        ULONGLONG headerOffset;
    };

    ZipResult SetPassword(const char *pszPassword);
    // Writes to the output; the first failure is kept and refuses every later addition.
    ZipResult Write(const void *pData, size_t nSize);
    ZipResult WriteEncrypted(unsigned char *pData, size_t nSize);
    // Moves the output to a position counted from the archive's start.
    bool SeekTo(ULONGLONG nPosition);
    ZipResult AddOpened(const std::string &name, bool bFolder, OpenSource &source);
    ZipResult CopyStored(OpenSource &source, Record &record);
    ZipResult CopyDeflated(OpenSource &source, Record &record);
    ZipResult Finish();

    enum class Output { kNone, kHandle, kMemory };
    Output m_output = Output::kNone;
    std::string m_strPassword;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bOwnsFile = false;
    HANDLE m_hMapping = nullptr;
    unsigned char *m_pMemory = nullptr;
    ULONGLONG m_nCapacity = 0;
    bool m_bSeekable = false;
    ULONGLONG m_nStart = 0;
    // The output position, counted from the archive's start.
    ULONGLONG m_nWritten = 0;
    ZipResult m_outputError = kZipOk;
    bool m_bFinished = false;
    std::vector<Record> m_records;
    z_stream m_zs{};
    bool m_bDeflateReady = false;
    std::unique_ptr<ZipCrypto> m_crypto;
    std::vector<unsigned char> m_buffer;
    std::vector<unsigned char> m_deflated;
    std::vector<unsigned char> m_encrypted;
};
