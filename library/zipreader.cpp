/*
 * Implements the reader API. Each free function checks the handle through ReaderOf, calls a
 * ZipReader method and records the result in one process-wide value through Keep. ZipReader wraps
 * a minizip handle over a ZipSource and tracks minizip's current item in m_nCurrent, so that
 * MoveTo can step forward or rewind. It caches the last entry it read and keeps at most one item
 * open for piecewise unzipping to memory; the other item calls close that open item first.
 * Unzipping to a file checks the target name and any links, creates the folders, streams the data
 * through a ZipItemStream, and then sets the file's times.
 */
#include "library/zipreader.h"

#include <climits>
#include <cstring>

#include "platform/core/filehandle.h"
#include "platform/core/paths.h"

namespace {

// Size of the buffer for unzipped data; CopyItemTo reads it full per call.
constexpr unsigned kReadBufferSize = 16384;

// Shared by all reader handles, so the most recent result belongs to whichever reader call ran
// last.
ZipResult g_lastResult = kZipOk;

ZipResult Keep(ZipResult result)
{
    g_lastResult = result;
    return result;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The stored name as the entry reports it: drive prefixes, leading separators and everything up
// to a "..\" or "../" step behind a separator are dropped, repeatedly.
const char *ApplyNameRule(const char *name)
{
    static const char *const steps[] = {"\\..\\", "\\../", "/../", "/..\\"};
    const char *p = name;
    for (;;) {
        // Any first character followed by ':' counts as a drive prefix. For example, "C:\a\..\b"
        // loses "C:", then the leading separator, then everything through "\..\", which leaves
        // "b".
        if (p[0] != '\0' && p[1] == ':') {
            p += 2;
            continue;
        }
        if (IsSeparator(*p)) {
            ++p;
            continue;
        }
        const char *found = nullptr;
        for (const char *step : steps) {
            found = std::strstr(p, step);
            if (found != nullptr)
                break;
        }
        if (found == nullptr)
            return p;
        // The four-character step and everything before it are dropped, and the loop checks again
        // for a prefix or a separator.
        p = found + 4;
    }
}

DWORD AttributesOf(const unz_file_info64 &info)
{
    DWORD external = DWORD(info.external_fa);
    // The upper byte of the version field selects which bit layout the external attributes use.
    DWORD host = DWORD(info.version >> 8) & 0xFF;
    // For these host values the low bits map one by one onto attribute bits.
    if (host == 0 || host == 7 || host == 11 || host == 14) {
        DWORD attributes = 0;
        if (external & 0x01)
            attributes |= FILE_ATTRIBUTE_READONLY;
        if (external & 0x02)
            attributes |= FILE_ATTRIBUTE_HIDDEN;
        // 0x04 is the value of FILE_ATTRIBUTE_SYSTEM.
        if (external & 0x04)
            attributes |= 0x04; // system
        if (external & 0x10)
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (external & 0x20)
            attributes |= FILE_ATTRIBUTE_ARCHIVE;
        return attributes;
    }
    // For any other host every entry gets the archive bit. Bit 0x40000000 marks a folder, and
    // read-only is set when bit 0x00800000 is clear.
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
    if (external & 0x40000000)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((external & 0x00800000) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

// The DOS date and time, taken as local time, in UTC; 0 when they name no valid time.
FILETIME DosTimeToFileTime(DWORD dosDateTime)
{
    // Example: time 0x7A2F gives hour 15, minute 17 and second 30. Seconds are stored halved, so
    // only even values occur. A zero month or day fails the conversion and gives 0.
    DWORD date = dosDateTime >> 16, time = dosDateTime & 0xFFFF;
    SYSTEMTIME st{};
    st.wYear = WORD((date >> 9) + 1980);
    st.wMonth = WORD((date >> 5) & 15);
    st.wDay = WORD(date & 31);
    st.wHour = WORD(time >> 11);
    st.wMinute = WORD((time >> 5) & 63);
    st.wSecond = WORD((time & 31) * 2);
    FILETIME local{}, utc{};
    if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc))
        return FILETIME{0, 0};
    return utc;
}

DWORD Little32(const unsigned char *p)
{
    // Zip fields are little-endian, whatever the platform.
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

FILETIME UnixToFileTime(DWORD unixTime)
{
    // Seconds become 100-nanosecond ticks (times 10,000,000) counted from the FILETIME epoch. For
    // example, unix time 1 gives 10,000,000 plus FILETIME_UNIX_EPOCH.
    return ULLToFileTime(ULONGLONG(unixTime) * 10000000ULL + FILETIME_UNIX_EPOCH);
}

// The first "UT" block of a local extra field overrides the times it holds.
void ApplyExtendedTimestamp(const std::vector<unsigned char> &extra, ZipEntry &entry)
{
    size_t pos = 0;
    // Each block is a 2-byte id and a 2-byte little-endian size followed by its data. Five bytes
    // are the least that can hold a header and the flags byte.
    while (extra.size() - pos >= 5) {
        const unsigned char *block = extra.data() + pos;
        size_t dataSize = size_t(block[2]) | size_t(block[3]) << 8;
        if (block[0] == 'U' && block[1] == 'T') {
            size_t end = pos + 4 + dataSize;
            // A size running past the field is clipped, so a short block sets only the times whose
            // four bytes are present.
            if (end > extra.size())
                end = extra.size();
            BYTE flags = block[4];
            size_t at = pos + 5;
            FILETIME *targets[] = {&entry.mtime, &entry.atime, &entry.ctime};
            // Flag bits 0, 1 and 2 select mtime, atime and ctime, and their values follow in that
            // order for set bits only. For example, flags 0x05 take mtime from bytes 5 to 8 and
            // ctime from bytes 9 to 12.
            for (int bit = 0; bit < 3; ++bit) {
                if ((flags & (1 << bit)) == 0)
                    continue;
                if (at + 4 > end)
                    break;
                *targets[bit] = UnixToFileTime(Little32(extra.data() + at));
                at += 4;
            }
            // Only the first UT block is read.
            return;
        }
        pos += 4 + dataSize;
        // When pos lands exactly on the end, the loop test sees 0 bytes left and stops.
        if (pos > extra.size())
            return;
    }
}

bool IsAbsoluteTarget(const char *path)
{
    // Only a leading separator counts as absolute. "C:\x" is handled as relative and then refused
    // by IsZipEntryNameSafe.
    return IsSeparator(path[0]);
}

// Creates base + relative and its parents, ignoring failures.
void CreateFolders(const CString &base, const CString &relative)
{
    // Only base itself is created here; its parents must already exist.
    if (!base.IsEmpty() && !PathFileExists(base))
        CreateDirectory(base, nullptr);
    int nLast = -1;
    for (int i = 0; i < relative.GetLength(); ++i) {
        if (IsSeparator(relative[i]))
            nLast = i;
    }
    // The parent is handled first, with the whole path as relative and an empty base, so folders
    // are created from the top down. For example, base "C:\out\" with "a\b" creates "C:\out\a" and
    // then "C:\out\a\b".
    if (nLast > 0)
        CreateFolders(CString(), base + relative.Left(nLast));
    CString full = base + relative;
    if (!full.IsEmpty() && !PathFileExists(full))
        CreateDirectory(full, nullptr);
}

bool IsLink(const CString &path)
{
    const DWORD attributes = GetFileAttributes(path);
    // A path that does not exist reports INVALID_FILE_ATTRIBUTES and so is not a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// True when root + relative, or one of the folders on the way to it below root, is a symbolic
// link: writing there would land wherever the link points. Links above root are the user's own
// set-up and are not looked at.
bool PassesLink(const CString &root, const CString &relative)
{
    // Tests each prefix that ends at a separator, and the whole path at the end. Empty prefixes
    // and prefixes ending in a separator are skipped. For example, root "C:\out\" with "a\b\f.txt"
    // tests "C:\out\a", "C:\out\a\b" and "C:\out\a\b\f.txt".
    for (int i = 0; i <= relative.GetLength(); ++i) {
        if (i < relative.GetLength() && !IsSeparator(relative[i]))
            continue;
        if (i > 0 && !IsSeparator(relative[i - 1]) && IsLink(root + relative.Left(i)))
            return true;
    }
    return false;
}

ZipReader *ReaderOf(ZipHandle *hZip, ZipResult &result)
{
    // A null handle gives kZipArguments and a writer's handle gives kZipWrongKind, so no method
    // runs on the wrong object.
    if (hZip == nullptr || hZip->pObject == nullptr) {
        result = kZipArguments;
        return nullptr;
    }
    if (hZip->nKind != kZipReaderKind) {
        result = kZipWrongKind;
        return nullptr;
    }
    result = kZipOk;
    return static_cast<ZipReader *>(hZip->pObject);
}

ZipHandle *OpenWith(std::unique_ptr<ZipSource> source, ZipResult sourceResult,
                    const char *pszPassword)
{
    // A failed source is reported and dropped without creating a reader.
    if (sourceResult != kZipOk) {
        Keep(sourceResult);
        return nullptr;
    }
    auto reader = std::make_unique<ZipReader>();
    ZipResult result = reader->Open(std::move(source), pszPassword);
    Keep(result);
    if (result != kZipOk)
        return nullptr;
    // The reader is released into the handle, and CloseZipReader later deletes both. When Open
    // fails, the unique_ptr destroys the reader and the source it took.
    return new ZipHandle{kZipReaderKind, reader.release()};
}

} // namespace

bool IsZipEntryNameSafe(LPCTSTR lpszName)
{
    // A leading separator or drive letter would escape the base folder.
    if (lpszName == nullptr || IsSeparator(lpszName[0]))
        return false;
    if (lpszName[0] != '\0' && lpszName[1] == ':')
        return false;
    const char *component = lpszName;
    for (const char *p = lpszName;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            // Only a component that is exactly ".." is refused. "a\..b" passes and "a\..\b" does
            // not. An empty name reaches the terminator at once and passes.
            if (p - component == 2 && component[0] == '.' && component[1] == '.')
                return false;
            if (*p == '\0')
                return true;
            component = p + 1;
        }
    }
}

ZipReader::~ZipReader()
{
    Close();
}

ZipResult ZipReader::Open(std::unique_ptr<ZipSource> source, const char *pszPassword)
{
    // Opening a second time on the same reader is refused.
    if (m_uf != nullptr)
        return kZipNotInitialised;
    char cwd[MAX_PATH];
    DWORD n = GetCurrentDirectory(MAX_PATH, cwd);
    // When the current directory cannot be read or is too long, the base becomes a single
    // separator.
    m_strBase = n > 0 && n < MAX_PATH ? CString(cwd) : CString();
    if (m_strBase.IsEmpty() || !IsSeparator(m_strBase[m_strBase.GetLength() - 1]))
        m_strBase += "\\";
    if (source == nullptr)
        return kZipArguments;
    // minizip must seek to the central directory at the archive's end.
    if (!source->IsSeekable())
        return kZipCannotSeek;
    // A null password and an empty one stay distinct, so an encrypted item can tell "none" from
    // "".
    m_bHasPassword = pszPassword != nullptr;
    m_strPassword = pszPassword != nullptr ? pszPassword : "";
    zlib_filefunc64_def functions = ZipSource::Functions();
    m_source = std::move(source);
    // The source is minizip's opaque stream, so minizip's I/O goes through the functions from
    // ZipSource::Functions.
    m_uf = unzOpen2_64(m_source.get(), &functions);
    if (m_uf == nullptr)
        return kZipCannotOpen;
    unz_global_info64 global{};
    // Item indices are int, so a count beyond the int range is refused.
    if (unzGetGlobalInfo64(m_uf, &global) != UNZ_OK || global.number_entry > 0x7FFFFFFF) {
        unzClose(m_uf);
        m_uf = nullptr;
        return kZipCannotOpen;
    }
    m_nItemCount = int(global.number_entry);
    m_nCurrent = 0;
    return kZipOk;
}

void ZipReader::CloseMemoryItem()
{
    // Destroying the stream closes minizip's current item.
    m_memoryItem.reset();
    m_nMemoryItem = -1;
}

bool ZipReader::MoveTo(int nIndex)
{
    // minizip can only walk forward, so an earlier index means starting again from the first item.
    // For example, moving from 5 to 3 rewinds and then steps three times.
    if (nIndex < m_nCurrent) {
        if (unzGoToFirstFile(m_uf) != UNZ_OK) {
            // INT_MAX is above every index, so the next call rewinds.
            m_nCurrent = INT_MAX;
            return false;
        }
        m_nCurrent = 0;
    }
    while (m_nCurrent < nIndex) {
        // A broken record leaves minizip without a current item: start again next time.
        if (unzGoToNextFile(m_uf) != UNZ_OK) {
            m_nCurrent = INT_MAX;
            return false;
        }
        ++m_nCurrent;
    }
    return true;
}

ZipResult ZipReader::ReadEntry(int nIndex, ZipEntry &entry)
{
    if (!MoveTo(nIndex))
        return kZipCorrupt;
    unz_file_info64 info{};
    char name[MAX_PATH];
    if (unzGetCurrentFileInfo64(m_uf, &info, name, MAX_PATH - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return kZipCorrupt;
    name[info.size_filename < MAX_PATH - 1 ? info.size_filename : MAX_PATH - 1] = '\0';

    // Opening the item raw checks its local header against the central record and locates the
    // local extra field, which holds the extended timestamp.
    int method = 0;
    if (unzOpenCurrentFile2(m_uf, &method, nullptr, 1) != UNZ_OK)
        return kZipCorrupt;
    // The first call, with no buffer, returns the field's size or a negative error.
    int nExtra = unzGetLocalExtrafield(m_uf, nullptr, 0);
    std::vector<unsigned char> extra(nExtra > 0 ? size_t(nExtra) : 0);
    int nRead = extra.empty() ? 0 : unzGetLocalExtrafield(m_uf, extra.data(), unsigned(nExtra));
    // The item is closed before any check, so no item is left open on return.
    unzCloseCurrentFile(m_uf);
    if (nExtra < 0 || nRead != nExtra)
        return kZipReadError;

    entry = ZipEntry{};
    entry.index = nIndex;
    // ApplyNameRule returns a suffix of name, so the copy fits into entry.name.
    std::strcpy(entry.name, ApplyNameRule(name));
    entry.attributes = AttributesOf(info);
    entry.mtime = DosTimeToFileTime(DWORD(info.dosDate));
    // The DOS time stands for all three times unless the extended timestamp overrides some of
    // them.
    entry.atime = entry.ctime = entry.mtime;
    ApplyExtendedTimestamp(extra, entry);
    entry.comp_size = long(info.compressed_size);
    entry.unc_size = long(info.uncompressed_size);
    return kZipOk;
}

ZipResult ZipReader::GetEntry(int nIndex, ZipEntry *pEntry)
{
    // -1 is allowed here and asks for the item count.
    if (pEntry == nullptr || nIndex < -1 || nIndex >= m_nItemCount)
        return kZipArguments;
    // ReadEntry moves minizip and opens items, so a piecewise memory unzip cannot continue after
    // this call.
    CloseMemoryItem();
    // Only the most recently read entry is cached.
    if (nIndex != -1 && nIndex == m_nCachedIndex) {
        *pEntry = m_cache;
        return kZipOk;
    }
    if (nIndex == -1) {
        *pEntry = ZipEntry{};
        pEntry->index = m_nItemCount;
        return kZipOk;
    }
    ZipEntry entry;
    ZipResult result = ReadEntry(nIndex, entry);
    if (result != kZipOk)
        return result;
    m_cache = entry;
    m_nCachedIndex = nIndex;
    *pEntry = entry;
    return kZipOk;
}

ZipResult ZipReader::Find(LPCTSTR lpszName, bool bIgnoreCase, int *pIndex, ZipEntry *pEntry)
{
    CloseMemoryItem();
    // minizip takes 1 for a case-sensitive search and 2 for a case-insensitive one.
    int found =
        lpszName != nullptr ? unzLocateFile(m_uf, lpszName, bIgnoreCase ? 2 : 1) : UNZ_PARAMERROR;
    unz_file_pos position{};
    if (found != UNZ_OK || unzGetFilePos(m_uf, &position) != UNZ_OK) {
        // A failed search leaves minizip at the item it started from.
        if (pIndex != nullptr)
            *pIndex = -1;
        if (pEntry != nullptr) {
            *pEntry = ZipEntry{};
            pEntry->index = -1;
        }
        return kZipNotFound;
    }
    // minizip now sits on the found item, so m_nCurrent is set to the same item.
    m_nCurrent = int(position.num_of_file);
    if (pIndex != nullptr)
        *pIndex = m_nCurrent;
    if (pEntry != nullptr)
        return GetEntry(m_nCurrent, pEntry);
    return kZipOk;
}

ZipResult ZipReader::OpenCurrentItem(std::unique_ptr<ZipItemStream> &item)
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return kZipCorrupt;
    // Every item shares m_input, which is fine because only one item is open at a time.
    item = std::make_unique<ZipItemStream>(m_uf, m_input);
    ZipResult result = item->Open(info, m_bHasPassword ? m_strPassword.c_str() : nullptr);
    // Dropping the failed stream lets its destructor close whatever Open had opened.
    if (result != kZipOk)
        item.reset();
    return result;
}

ZipResult ZipReader::CopyItemTo(HANDLE hFile)
{
    std::unique_ptr<ZipItemStream> item;
    ZipResult result = OpenCurrentItem(item);
    if (result != kZipOk)
        return result;
    // The buffer is allocated on first use and then kept for later items.
    if (m_buffer.empty())
        m_buffer.resize(kReadBufferSize);
    for (;;) {
        unsigned nRead = 0;
        bool bEnd = false;
        result = item->Read(m_buffer.data(), kReadBufferSize, nRead, bEnd);
        if (result != kZipOk)
            return result;
        if (nRead > 0) {
            DWORD nWritten = 0;
            if (!WriteFile(hFile, m_buffer.data(), nRead, &nWritten, nullptr) || nWritten != nRead)
                return kZipWriteError;
        }
        if (bEnd)
            return kZipOk;
        // No data and no end would repeat forever, so this is treated as broken data. On every
        // return the stream's destructor closes the item.
        if (nRead == 0)
            return kZipFlateError;
    }
}

ZipResult ZipReader::UnzipToFile(int nIndex, LPCTSTR lpszTarget)
{
    CloseMemoryItem();
    if (nIndex < 0 || nIndex >= m_nItemCount || lpszTarget == nullptr)
        return kZipArguments;
    bool bAbsolute = IsAbsoluteTarget(lpszTarget);
    // Absolute targets skip the name check; PassesLink below still applies to them.
    if (!bAbsolute && !IsZipEntryNameSafe(lpszTarget))
        return kZipArguments;
    ZipEntry entry;
    ZipResult result = GetEntry(nIndex, &entry);
    if (result != kZipOk)
        return result;
    // GetEntry may answer from its cache without moving minizip, so the item is selected
    // explicitly.
    if (!MoveTo(nIndex))
        return kZipCorrupt;

    CString target(lpszTarget);
    int nLast = -1;
    // Splits at the last separator. For example, "a\b\f.txt" gives folder "a\b\" and file "f.txt";
    // with no separator the folder part is empty.
    for (int i = 0; i < target.GetLength(); ++i) {
        if (IsSeparator(target[i]))
            nLast = i;
    }
    CString folderPart = target.Left(nLast + 1);
    CString fileName = target.Mid(nLast + 1);
    CString base = bAbsolute ? CString() : m_strBase;
    // Relative targets are measured with the base folder in front.
    if (base.GetLength() + target.GetLength() >= MAX_PATH)
        return kZipCannotOpen;

    // An absolute target is checked below the program folder when it lies there, else only the
    // target itself.
    CString root = base;
    CString below = target;
    const CString program = AfxGetProgramDirectory() + "\\";
    if (bAbsolute && target.Left(program.GetLength()) == program) {
        root = program;
        below = target.Mid(program.GetLength());
    } else if (bAbsolute) {
        root = folderPart;
        below = fileName;
    }
    if (PassesLink(root, below))
        return kZipArguments;

    // Either a folder attribute or a trailing separator makes the item a folder.
    bool bDirectory = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t nNameLength = std::strlen(entry.name);
    if (nNameLength > 0 && IsSeparator(entry.name[nNameLength - 1]))
        bDirectory = true;
    if (bDirectory) {
        CreateFolders(base, target);
        return kZipOk;
    }
    if (!folderPart.IsEmpty())
        CreateFolders(base, folderPart);
    CString path = base + folderPart + fileName;
    HANDLE hFile =
        CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, entry.attributes, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return kZipCannotOpen;
    result = CopyItemTo(hFile);
    // Times are set only after every byte was written.
    if (result == kZipOk)
        SetFileTime(hFile, &entry.ctime, &entry.atime, &entry.mtime);
    CloseHandle(hFile);
    return result;
}

ZipResult ZipReader::UnzipToHandle(int nIndex, HANDLE hFile)
{
    CloseMemoryItem();
    if (nIndex < 0 || nIndex >= m_nItemCount || hFile == INVALID_HANDLE_VALUE)
        return kZipArguments;
    ZipEntry entry;
    ZipResult result = GetEntry(nIndex, &entry);
    if (result != kZipOk)
        return result;
    if (!MoveTo(nIndex))
        return kZipCorrupt;
    size_t nNameLength = std::strlen(entry.name);
    // A folder item has no data, so nothing is written and the result is success.
    if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        || (nNameLength > 0 && IsSeparator(entry.name[nNameLength - 1])))
        return kZipOk;
    return CopyItemTo(hFile);
}

ZipResult ZipReader::UnzipToMemory(int nIndex, void *pBuffer, unsigned nSize)
{
    if (pBuffer == nullptr || nSize == 0)
        return kZipArguments;
    // The same index continues the open stream. Any other index starts that item from its
    // beginning. For example, a 10000-byte item read with nSize 4096 returns 4096 and
    // kZipMoreData, then 4096 and kZipMoreData, then 1808 and kZipOk.
    if (nIndex != m_nMemoryItem) {
        CloseMemoryItem();
        if (nIndex < 0 || nIndex >= m_nItemCount)
            return kZipArguments;
        if (!MoveTo(nIndex))
            return kZipCorrupt;
        ZipResult result = OpenCurrentItem(m_memoryItem);
        if (result != kZipOk)
            return result;
        m_nMemoryItem = nIndex;
    }
    unsigned nRead = 0;
    bool bEnd = false;
    ZipResult result = m_memoryItem->Read(pBuffer, nSize, nRead, bEnd);
    // An error, or the whole item given: nothing stays open.
    if (result != kZipOk || bEnd || nRead == 0)
        CloseMemoryItem();
    if (result != kZipOk)
        return result;
    if (bEnd)
        return kZipOk;
    return nRead > 0 ? kZipMoreData : kZipFlateError;
}

ZipResult ZipReader::SetBaseFolder(LPCTSTR lpszFolder)
{
    if (lpszFolder == nullptr)
        return kZipArguments;
    CString folder(lpszFolder);
    // A trailing separator is added first, so the length check includes it.
    if (folder.IsEmpty() || !IsSeparator(folder[folder.GetLength() - 1]))
        folder += "\\";
    if (folder.GetLength() >= MAX_PATH)
        return kZipArguments;
    m_strBase = folder;
    return kZipOk;
}

ZipResult ZipReader::Close()
{
    if (m_uf != nullptr) {
        // The open memory item uses m_uf, so it is closed before minizip.
        CloseMemoryItem();
        unzClose(m_uf);
        m_uf = nullptr;
    }
    // The source goes only after minizip no longer uses it. Calling Close again only resets the
    // source and the cache.
    m_source.reset();
    m_nCachedIndex = -1;
    return kZipOk;
}

ZipHandle *OpenZipFile(LPCTSTR lpszFileName, const char *pszPassword)
{
    auto source = std::make_unique<ZipSource>();
    ZipResult result = source->OpenFileName(lpszFileName);
    return OpenWith(std::move(source), result, pszPassword);
}

ZipHandle *OpenZipFromHandle(HANDLE hFile, const char *pszPassword)
{
    auto source = std::make_unique<ZipSource>();
    ZipResult result = source->OpenHandle(hFile);
    return OpenWith(std::move(source), result, pszPassword);
}

ZipHandle *OpenZipFromMemory(const void *pData, unsigned nLength, const char *pszPassword)
{
    auto source = std::make_unique<ZipSource>();
    ZipResult result = source->OpenMemory(pData, nLength);
    return OpenWith(std::move(source), result, pszPassword);
}

ZipResult GetZipEntryInfo(ZipHandle *hZip, int nIndex, ZipEntry *pEntry)
{
    // These fields are set first, so a failure before GetEntry writes leaves index 0, an empty
    // name and size 0.
    if (pEntry != nullptr) {
        pEntry->index = 0;
        pEntry->name[0] = '\0';
        pEntry->unc_size = 0;
    }
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    return Keep(reader != nullptr ? reader->GetEntry(nIndex, pEntry) : result);
}

ZipResult FindZipEntry(ZipHandle *hZip, LPCTSTR lpszName, bool bIgnoreCase, int *pIndex,
                       ZipEntry *pEntry)
{
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    return Keep(reader != nullptr ? reader->Find(lpszName, bIgnoreCase, pIndex, pEntry) : result);
}

ZipResult UnzipItemToFile(ZipHandle *hZip, int nIndex, LPCTSTR lpszTarget)
{
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    return Keep(reader != nullptr ? reader->UnzipToFile(nIndex, lpszTarget) : result);
}

ZipResult UnzipItemToHandle(ZipHandle *hZip, int nIndex, HANDLE hFile)
{
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    return Keep(reader != nullptr ? reader->UnzipToHandle(nIndex, hFile) : result);
}

ZipResult UnzipItemToMemory(ZipHandle *hZip, int nIndex, void *pBuffer, unsigned nSize)
{
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    return Keep(reader != nullptr ? reader->UnzipToMemory(nIndex, pBuffer, nSize) : result);
}

ZipResult SetZipBaseFolder(ZipHandle *hZip, LPCTSTR lpszFolder)
{
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    return Keep(reader != nullptr ? reader->SetBaseFolder(lpszFolder) : result);
}

ZipResult CloseZipReader(ZipHandle *hZip)
{
    ZipResult result;
    ZipReader *reader = ReaderOf(hZip, result);
    // A null handle or a writer's handle is not freed.
    if (reader == nullptr)
        return Keep(result);
    result = reader->Close();
    // The destructor calls Close again, which then has only the source and the cache left to
    // reset.
    delete reader;
    delete hZip;
    return Keep(result);
}

bool IsZipReaderHandle(const ZipHandle *hZip)
{
    // Only the kind is checked; the object pointer may be null.
    return hZip != nullptr && hZip->nKind == kZipReaderKind;
}

unsigned FormatZipResultText(ZipResult code, char *pszBuffer, unsigned nSize)
{
    // The reader's own latest result is used; the writer keeps a separate one.
    if (code == kZipMostRecent)
        code = g_lastResult;
    return CopyZipResultText(ZipResultText(code), pszBuffer, nSize);
}
