#pragma once
// The handle, result codes and entry record shared by the zip reader and the zip writer.

#include "platform/core/systime.h"
#include "platform/core/types.h"

// Result of every zip call. Codes up to 0x1000 are system and data errors, 0x10000 to 0x80000
// errors of the caller, from 0x1000000 internal errors.
using ZipResult = DWORD;

constexpr ZipResult kZipOk = 0;
constexpr ZipResult kZipCannotDuplicate = 0x100;
constexpr ZipResult kZipCannotOpen = 0x200;
constexpr ZipResult kZipNoMemory = 0x300;
constexpr ZipResult kZipWriteError = 0x400;
constexpr ZipResult kZipNotFound = 0x500;
constexpr ZipResult kZipMoreData = 0x600;
constexpr ZipResult kZipCorrupt = 0x700;
constexpr ZipResult kZipReadError = 0x800;
constexpr ZipResult kZipPassword = 0x1000;
constexpr ZipResult kZipArguments = 0x10000;
constexpr ZipResult kZipNotMemory = 0x20000;
constexpr ZipResult kZipMemoryFull = 0x30000;
constexpr ZipResult kZipEarlierError = 0x40000;
constexpr ZipResult kZipEnded = 0x50000;
constexpr ZipResult kZipSizeWrong = 0x60000;
constexpr ZipResult kZipPartlyUnzipped = 0x70000;
constexpr ZipResult kZipWrongKind = 0x80000;
constexpr ZipResult kZipNotInitialised = 0x1000000;
constexpr ZipResult kZipCannotSeek = 0x2000000;
constexpr ZipResult kZipSizeChanged = 0x4000000;
constexpr ZipResult kZipFlateError = 0x5000000;

// Given to the text functions in place of a code: the most recent result.
constexpr ZipResult kZipMostRecent = 1;

constexpr int kZipReaderKind = 1;
constexpr int kZipWriterKind = 2;

// Handed out by the open and create functions; owns its reader or writer. Closing frees both.
struct ZipHandle
{
    int nKind;
    void *pObject;
};

struct ZipEntry
{
    // Item number; for a request with index -1, the number of items.
    int index;
    // The item's name after the reader's name rule, terminated.
    char name[MAX_PATH];
    // FILE_ATTRIBUTE_* bits: read-only, hidden, system, directory, archive.
    DWORD attributes;
    FILETIME atime;
    FILETIME ctime;
    FILETIME mtime;
    long comp_size;
    long unc_size;
};

// The text of a code (not kZipMostRecent); "unknown zip result code" for others.
const char *ZipResultText(ZipResult code);
// Copies text into the buffer, cut to size - 1 characters and terminated; returns the full
// length. With no buffer or size 0 it only returns the length.
unsigned CopyZipResultText(const char *text, char *buffer, unsigned size);
