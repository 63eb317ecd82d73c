#pragma once
// Files on program paths: CFile (unbuffered), CStdioFile (buffered, with text mode) and
// CFileFind. Names given are program paths (GBK, backslashes); names returned are too.
// Errors are reported by return values and one log line; nothing here throws.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/paths.h"
#include "platform/core/types.h"

class CFileException
{
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError; // errno
    CString m_strFileName;
};

class CFile
{
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    // Opens at once; on failure the file stays closed (m_hFile == hFileNull) and one line is
    // logged.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile &) = delete;
    CFile &operator=(const CFile &) = delete;
    virtual ~CFile();

    // Sharing flags are accepted and not enforced; files are never inherited by child
    // processes. Without modeCreate the file must exist; modeCreate truncates unless
    // modeNoTruncate is given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr);
    // Returns the bytes read: fewer than nCount at the end of the file, 0 on error.
    virtual UINT Read(void *lpBuf, UINT nCount);
    virtual void Write(const void *lpBuf, UINT nCount);
    // Returns the new position; a seek before the start fails and keeps the position.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    // Writes out buffered data (CStdioFile); CFile has no buffer of its own.
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    // The full path as opened (made absolute from the current directory), its last component,
    // and that component without its extension.
    virtual CString GetFilePath() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    operator HANDLE() const { return m_hFile; }

    // Failures are logged.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    HANDLE m_hFile;

protected:
    int Fd() const;
    // Opens the descriptor; fills pError and logs on failure.
    int OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError);

    CString m_strFileName;
};

// A buffered file that in text mode (the default, or typeText) writes every "\n" as "\r\n"
// and reads "\r\n" as "\n". typeBinary passes bytes unchanged.
class CStdioFile : public CFile
{
public:
    CStdioFile();
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr) override;
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    void WriteString(LPCTSTR lpsz);
    // Reads up to nMax - 1 bytes of one line, keeping its "\n"; nullptr at the end of the file.
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // The next line without its line end (and, in text mode, without a trailing "\r");
    // FALSE at the end of the file.
    BOOL ReadString(CString &rString);

    FILE *m_pStream;

protected:
    // Makes an open descriptor this file's stream, as Open does after opening it; on failure the
    // descriptor is closed.
    BOOL AttachDescriptor(int fd, UINT nOpenFlags, LPCTSTR lpszFileName, CFileException *pError);

private:
    enum class Direction { None, Read, Write };
    void SwitchTo(Direction direction);
    // The next byte with text-mode line ends translated, or EOF.
    int GetChar();

    bool m_bText = true;
    Direction m_lastDirection = Direction::None;
};

// Lists the folder of a pattern whose last component may hold '*' and '?' (matched
// case-insensitively; "*.*" matches every name). Entries come in name order and include "."
// and ".." as on the original platform. Use: FindFile, then FindNextFile before reading each
// entry; FindNextFile returns 0 when it has fetched the last one.
// Lists a folder's entries matching a mask. An entry whose name holds a backslash (possible on
// this system, impossible on the original) is never listed: its path would name another file.
class CFileFind
{
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;

    virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    // The found entry's name, full path, name without extension and folder (absolute, with a
    // trailing backslash).
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    virtual CString GetRoot() const;
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    // TRUE when the entry has any of the FILE_ATTRIBUTE_* bits.
    virtual BOOL MatchesMask(DWORD dwMask) const;

private:
    struct Entry
    {
        CString name;
        ULONGLONG length = 0;
        DWORD attributes = 0;
    };
    const Entry *Current() const;

    CString m_strRoot;
    std::vector<Entry> m_entries;
    int m_nCurrent = -1;
};

// The regular files directly in a folder (links followed), read with one listing, for many
// existence checks: HasFile answers as GetFileAttributes would for folder + name (names compared
// with ASCII letter case ignored), except that a link to nothing is no file. A folder that
// cannot be read holds no files.
class CFolderSnapshot
{
public:
    explicit CFolderSnapshot(const CString &strFolder);
    bool HasFile(const CString &strName) const { return HasFile(strName.GetString()); }
    bool HasFile(const char *pszName) const { return HasFile(std::string_view(pszName)); }
    bool HasFile(std::string_view name) const;

private:
    // An open-addressing table over one buffer of names: a listing of thousands of files costs
    // two allocations, and a check neither allocates nor follows a node.
    struct Slot
    {
        uint32_t offset; // of the name in m_names, plus one; 0: free
        uint32_t hash;
    };
    std::string m_names;       // lower-cased GBK names, each followed by a NUL
    std::vector<Slot> m_slots; // a power of two, at least twice the names
};

// How many folder levels below its start a folder walk enters at most.
constexpr int kMaxFolderWalkDepth = 32;

// Calls onFile for every file below strFolder (with or without its trailing backslash), with
// the folder holding it (trailing backslash included) and the finder standing on its entry.
// Links are followed, but a folder reached a second time (same device and inode, as through a
// link back to a parent) is not entered again, and none more than kMaxFolderWalkDepth levels
// below strFolder is entered at all: the walk always ends.
void AfxWalkFolder(
    const CString &strFolder,
    const std::function<void(const CString &strFolder, const CFileFind &finder)> &onFile);
