/*
 * Maps the framework's file classes onto POSIX. CFile keeps an open descriptor inside its HANDLE,
 * and CStdioFile wraps that descriptor in a FILE stream that turns LF into CR LF in text mode.
 * CFileFind reads a whole directory into a sorted list during FindFile and then steps through it.
 * Program paths use backslashes and GBK, and ToOsPath, FromOsPath and Utf8ToGbk convert at each
 * system call. OpenDescriptor is shared by both file classes, AfxWalkFolder recurses with
 * CFileFind, and CFolderSnapshot loads one folder into a hash table for case-insensitive lookups.
 */
#include "platform/core/file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/trace.h"

namespace {

int CauseFromErrno(int error)
{
    // errno values not listed become genericException; callers keep the raw errno separately in
    // m_lOsError.
    switch (error) {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return CFileException::accessDenied;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return CFileException::diskFull;
    case EIO:
        return CFileException::hardIO;
    default:
        return CFileException::genericException;
    }
}

CString CurrentDirectory()
{
    std::error_code ec;
    // On failure current_path sets ec and returns an empty path, so the result is empty.
    return FromOsPath(std::filesystem::current_path(ec).string());
}

// A program path made absolute from the current directory.
CString FullProgramPath(LPCTSTR path)
{
    CString result(path);
    // A path starting with a backslash is already absolute; a relative one such as "data\x.txt"
    // gets the current directory and a backslash in front.
    if (result.IsEmpty() || result[0] == '\\')
        return result;
    return CurrentDirectory() + "\\" + result;
}

// The last component of a program path (accepting '/' too).
CString LastComponent(const CString &path)
{
    // ReverseFind returns -1 when a separator is absent, so slash + 1 is 0 and the whole path
    // comes back; "dir/a.txt" gives "a.txt". The GBK-aware search never takes a 0x5C trail byte
    // for a separator.
    int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

CString Title(const CString &name)
{
    // Cuts at the last dot: "a.b.txt" gives "a.b", and a name without a dot is returned whole.
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// Code points of UTF-8 text, ASCII letters folded to lower case; an invalid byte stands
// for itself.
std::u32string FoldedCodePoints(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte's high bits: 110xxxxx gives 2, 1110xxxx
        // gives 3 and 11110xxx gives 4; any other byte counts as 1.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence that would run past the end is taken one byte at a time.
        if (i + size_t(n) > text.size())
            n = 1;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four; e.g. 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        if (cp >= 'A' && cp <= 'Z')
            cp += 'a' - 'A';
        out += cp;
        i += size_t(n);
    }
    return out;
}

bool WildMatch(std::u32string_view pattern, std::u32string_view name)
{
    size_t p = 0, s = 0, starP = std::u32string_view::npos, starS = 0;
    while (s < name.size()) {
        // '?' matches any one code point; otherwise the code points must be equal, and both inputs
        // are already folded.
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[s])) {
            ++p;
            ++s;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            // Records the star and first tries it as matching nothing.
            starP = p++;
            starS = s;
        } else if (starP != std::u32string_view::npos) {
            // After a mismatch the latest star absorbs one more code point, and the pattern
            // restarts just after that star.
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    // Trailing stars can match nothing, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

// The original's rules for the mask of a search: "*.*" matches every name, "name.*" also
// matches "name", and a mask ending in "." matches names without an extension.
bool MaskMatches(const std::u32string &mask, const std::u32string &name)
{
    if (mask == U"*.*")
        return true;
    if (WildMatch(mask, name))
        return true;
    // E.g. "readme.*" also matches "readme" because "readme" alone matches it.
    if (mask.size() > 2 && mask.ends_with(U".*")
        && WildMatch(std::u32string_view(mask).substr(0, mask.size() - 2), name))
        return true;
    // E.g. "data." and "dat?." match "data" but not "data.txt".
    if (mask.size() > 1 && mask.back() == U'.' && name.find(U'.') == std::u32string::npos
        && WildMatch(std::u32string_view(mask).substr(0, mask.size() - 1), name))
        return true;
    return false;
}

// Used only for sorting: only a-z change and GBK bytes keep their values.
std::string UpperAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

} // namespace

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{}

// INVALID_HANDLE_VALUE marks a closed file; an open file's HANDLE holds the descriptor number cast
// to a pointer.
const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull)
{}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull)
{
    Open(lpszFileName, nOpenFlags);
}

CFile::~CFile()
{
    // CStdioFile's destructor closes its stream and resets m_hFile first, so in that case this
    // finds nothing to close.
    if (m_hFile != hFileNull)
        Close();
}

int CFile::Fd() const
{
    // A closed file gives -1, which the system calls below reject.
    return m_hFile == hFileNull ? -1 : int(reinterpret_cast<intptr_t>(m_hFile));
}

int CFile::OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    // The error is reset first, so on success the caller sees cause none together with the file
    // name.
    if (pError != nullptr)
        *pError = CFileException(CFileException::none, 0, lpszFileName);
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        if (pError != nullptr)
            pError->m_cause = CFileException::badPath;
        return -1;
    }
    // The low two bits choose the access: modeRead, modeWrite, otherwise read-write.
    UINT access = nOpenFlags & 3;
    int flags = access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR;
    // modeCreate truncates unless modeNoTruncate is also given; without modeCreate a missing file
    // fails with ENOENT, which becomes fileNotFound.
    if ((nOpenFlags & modeCreate) != 0)
        flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) != 0 ? 0 : O_TRUNC);
    // O_CLOEXEC keeps the descriptor out of child processes.
    flags |= O_CLOEXEC;

    // Permissions 0666 are further reduced by the process umask.
    int fd = open(ToOsPath(lpszFileName).c_str(), flags, 0666);
    if (fd >= 0) {
        struct stat st;
        // POSIX lets a directory be opened read-only, so it is closed here and reported as EISDIR,
        // which maps to accessDenied.
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close(fd);
            fd = -1;
            errno = EISDIR;
        }
    }
    if (fd < 0) {
        int error = errno;
        if (pError != nullptr) {
            pError->m_cause = CauseFromErrno(error);
            pError->m_lOsError = error;
        }
        AfxTrace(TraceLevel::Warning, "CFile: cannot open %s: %s", lpszFileName,
                 std::strerror(error));
        return -1;
    }
    // The path is recorded, made absolute, only after a successful open.
    m_strFileName = FullProgramPath(lpszFileName);
    return fd;
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    // Reopening closes the current file first.
    if (m_hFile != hFileNull)
        Close();
    int fd = OpenDescriptor(lpszFileName, nOpenFlags, pError);
    if (fd < 0)
        return FALSE;
    m_hFile = reinterpret_cast<HANDLE>(intptr_t(fd));
    return TRUE;
}

UINT CFile::Read(void *lpBuf, UINT nCount)
{
    int fd = Fd();
    if (fd < 0 || lpBuf == nullptr)
        return 0;
    UINT nDone = 0;
    // read may return fewer bytes, so the loop runs until nCount bytes or end of file, retrying on
    // EINTR. On a read error the call returns 0 and does not count bytes already read.
    while (nDone < nCount) {
        ssize_t n = read(fd, static_cast<char *>(lpBuf) + nDone, nCount - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            AfxTrace(TraceLevel::Error, "CFile: read error on %s: %s", m_strFileName.GetString(),
                     std::strerror(errno));
            return 0;
        }
        if (n == 0)
            break;
        nDone += UINT(n);
    }
    return nDone;
}

void CFile::Write(const void *lpBuf, UINT nCount)
{
    int fd = Fd();
    if (fd < 0 || lpBuf == nullptr)
        return;
    UINT nDone = 0;
    while (nDone < nCount) {
        ssize_t n = write(fd, static_cast<const char *>(lpBuf) + nDone, nCount - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is handled like an error so that the loop cannot spin.
        if (n <= 0) {
            AfxTrace(TraceLevel::Error, "CFile: write error on %s: %s", m_strFileName.GetString(),
                     std::strerror(errno));
            return;
        }
        nDone += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any nFrom other than current or end seeks from the beginning.
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    off_t pos = lseek(Fd(), off_t(lOff), whence);
    if (pos < 0) {
        AfxTrace(TraceLevel::Warning, "CFile: bad seek on %s", m_strFileName.GetString());
        // A failed seek leaves the position unchanged, so that position is returned.
        return GetPosition();
    }
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    // The size comes from fstat; a closed file or an error gives 0.
    return fstat(Fd(), &st) == 0 ? ULONGLONG(st.st_size) : 0;
}

ULONGLONG CFile::GetPosition() const
{
    off_t pos = lseek(Fd(), 0, SEEK_CUR);
    return pos < 0 ? 0 : ULONGLONG(pos);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (ftruncate(Fd(), off_t(dwNewLen)) != 0)
        AfxTrace(TraceLevel::Error, "CFile: cannot set length of %s: %s", m_strFileName.GetString(),
                 std::strerror(errno));
}

// Write passes bytes straight to the descriptor, so nothing is buffered here.
void CFile::Flush()
{}

void CFile::Close()
{
    // Close errors are only traced; the handle is reset either way, so a second Close does
    // nothing.
    if (m_hFile != hFileNull && close(Fd()) != 0)
        AfxTrace(TraceLevel::Error, "CFile: close error on %s: %s", m_strFileName.GetString(),
                 std::strerror(errno));
    m_hFile = hFileNull;
}

void CFile::Abort()
{
    // Abort closes without tracing errors.
    if (m_hFile != hFileNull)
        close(Fd());
    m_hFile = hFileNull;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

CString CFile::GetFileName() const
{
    return LastComponent(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    return Title(GetFileName());
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = FullProgramPath(lpszNewName);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    MoveFile(lpszOldName, lpszNewName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    DeleteFile(lpszFileName);
}

CStdioFile::CStdioFile() : m_pStream(nullptr)
{}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr)
{
    Open(lpszFileName, nOpenFlags);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != nullptr)
        Close();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    // m_hFile is set only by AttachDescriptor, so a stream already open here is closed first.
    if (m_hFile != hFileNull)
        Close();
    int fd = OpenDescriptor(lpszFileName, nOpenFlags, pError);
    if (fd < 0)
        return FALSE;
    return AttachDescriptor(fd, nOpenFlags, lpszFileName, pError);
}

BOOL CStdioFile::AttachDescriptor(int fd, UINT nOpenFlags, LPCTSTR lpszFileName,
                                  CFileException *pError)
{
    UINT access = nOpenFlags & 3;
    // The fopen mode follows the descriptor's access. "wb" through fdopen does not truncate again;
    // O_TRUNC at open already decided that.
    m_pStream = fdopen(fd, access == modeRead ? "rb" : access == modeWrite ? "wb" : "r+b");
    if (m_pStream == nullptr) {
        if (pError != nullptr)
            *pError = CFileException(CauseFromErrno(errno), errno, lpszFileName);
        // No stream took the descriptor, so it is closed here.
        close(fd);
        return FALSE;
    }
    m_hFile = reinterpret_cast<HANDLE>(intptr_t(fd));
    // Text mode is the default; typeBinary turns off CR LF translation.
    m_bText = (nOpenFlags & typeBinary) == 0;
    m_lastDirection = Direction::None;
    return TRUE;
}

// Tracks the last transfer direction; Seek resets it to None because a seek already meets the
// stream's rule.
void CStdioFile::SwitchTo(Direction direction)
{
    // An update stream needs a flush or seek between output and input.
    if (m_lastDirection != direction && m_lastDirection != Direction::None)
        fseeko(m_pStream, 0, SEEK_CUR);
    m_lastDirection = direction;
}

int CStdioFile::GetChar()
{
    int c = getc(m_pStream);
    // In text mode a CR directly followed by LF reads as one LF; a lone CR is returned as it is
    // and the byte after it is pushed back.
    if (c == '\r' && m_bText) {
        int next = getc(m_pStream);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            ungetc(next, m_pStream);
    }
    return c;
}

UINT CStdioFile::Read(void *lpBuf, UINT nCount)
{
    if (m_pStream == nullptr || lpBuf == nullptr)
        return 0;
    SwitchTo(Direction::Read);
    // Binary reads go straight to fread.
    if (!m_bText)
        return UINT(fread(lpBuf, 1, nCount, m_pStream));
    auto *out = static_cast<char *>(lpBuf);
    UINT nDone = 0;
    // nCount limits the bytes delivered, not the bytes taken from the file, since each CR LF pair
    // delivers one byte.
    for (int c; nDone < nCount && (c = GetChar()) != EOF;)
        out[nDone++] = char(c);
    return nDone;
}

void CStdioFile::Write(const void *lpBuf, UINT nCount)
{
    if (m_pStream == nullptr || lpBuf == nullptr)
        return;
    SwitchTo(Direction::Write);
    std::string_view data(static_cast<const char *>(lpBuf), nCount);
    bool ok = true;
    if (!m_bText) {
        ok = fwrite(data.data(), 1, data.size(), m_pStream) == data.size();
    } else {
        // Each LF is written as CR LF: the text before it is written, then "\r\n", and n then
        // includes the LF so it leaves data; e.g. "a\nb" writes "a", "\r\n", "b".
        while (ok && !data.empty()) {
            size_t nl = data.find('\n');
            size_t n = nl == std::string_view::npos ? data.size() : nl;
            ok = fwrite(data.data(), 1, n, m_pStream) == n;
            if (ok && nl != std::string_view::npos) {
                ok = fwrite("\r\n", 1, 2, m_pStream) == 2;
                ++n;
            }
            data.remove_prefix(n);
        }
    }
    if (!ok)
        AfxTrace(TraceLevel::Error, "CStdioFile: write error on %s: %s", m_strFileName.GetString(),
                 std::strerror(errno));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_pStream == nullptr)
        return 0;
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    // A seek meets the stream's rule between reads and writes, so the next transfer needs no extra
    // switch.
    m_lastDirection = Direction::None;
    if (fseeko(m_pStream, off_t(lOff), whence) != 0)
        AfxTrace(TraceLevel::Warning, "CStdioFile: bad seek on %s", m_strFileName.GetString());
    return GetPosition();
}

ULONGLONG CStdioFile::GetLength() const
{
    // Buffered output is flushed so that fstat sees the bytes written.
    if (m_pStream != nullptr)
        fflush(m_pStream);
    return CFile::GetLength();
}

ULONGLONG CStdioFile::GetPosition() const
{
    off_t pos = m_pStream != nullptr ? ftello(m_pStream) : -1;
    return pos < 0 ? 0 : ULONGLONG(pos);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    // Buffered output is flushed before the truncation so that it is not written afterwards.
    if (m_pStream != nullptr)
        fflush(m_pStream);
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    if (m_pStream != nullptr)
        fflush(m_pStream);
}

void CStdioFile::Close()
{
    // fclose also closes the descriptor, so m_hFile is only reset, not closed again.
    if (m_pStream != nullptr && fclose(m_pStream) != 0)
        AfxTrace(TraceLevel::Error, "CStdioFile: close error on %s: %s", m_strFileName.GetString(),
                 std::strerror(errno));
    m_pStream = nullptr;
    m_hFile = hFileNull;
}

void CStdioFile::Abort()
{
    if (m_pStream != nullptr)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz != nullptr)
        Write(lpsz, UINT(std::strlen(lpsz)));
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (m_pStream == nullptr || lpsz == nullptr || nMax == 0)
        return nullptr;
    SwitchTo(Direction::Read);
    UINT n = 0;
    // Stops after nMax - 1 bytes to leave room for the terminator, or after the LF, which stays in
    // the buffer as with fgets.
    for (int c; n + 1 < nMax && (c = GetChar()) != EOF;) {
        lpsz[n++] = char(c);
        if (c == '\n')
            break;
    }
    lpsz[n] = '\0';
    // Returns null at end of file when nothing was read; with nMax 1 the buffer holds only the
    // terminator, and the empty string is returned.
    return n > 0 || nMax == 1 ? lpsz : nullptr;
}

BOOL CStdioFile::ReadString(CString &rString)
{
    rString.Empty();
    if (m_pStream == nullptr)
        return FALSE;
    SwitchTo(Direction::Read);
    std::string line;
    bool any = false;
    // The LF is consumed but not stored. any is true for an empty line, so a blank line returns
    // TRUE and only end of file returns FALSE.
    for (int c; (c = GetChar()) != EOF;) {
        any = true;
        if (c == '\n')
            break;
        line += char(c);
    }
    // Drops a CR that GetChar returned alone, such as one just before end of file or one just
    // before a CR LF pair.
    if (m_bText && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = line;
    return any ? TRUE : FALSE;
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD dwUnused)
{
    (void)dwUnused;
    Close();
    // An empty or null name lists everything.
    CString pattern = pstrName != nullptr && *pstrName != '\0' ? pstrName : "*.*";
    int slash = std::max(pattern.ReverseFind('\\'), pattern.ReverseFind('/'));
    // A separator at index 0 means the root folder, and none means the current directory; e.g.
    // "data\*.txt" gives dir "data" and mask "*.txt".
    CString dir = slash == 0 ? CString("\\") : pattern.Left(std::max(slash, 0));
    // The mask is converted to UTF-8 and folded like the directory names, so matching ignores
    // ASCII case.
    std::u32string mask = FoldedCodePoints(GbkToUtf8(pattern.Mid(slash + 1).GetString()));

    if (dir.IsEmpty())
        m_strRoot = CurrentDirectory();
    else
        m_strRoot = FullProgramPath(dir);
    // The root always ends in a backslash so that GetFilePath can append the name.
    if (m_strRoot.Right(1) != "\\")
        m_strRoot += '\\';

    std::string osDir = dir.IsEmpty() ? std::string(".") : ToOsPath(dir);
    DIR *d = opendir(osDir.c_str());
    if (d == nullptr)
        return FALSE;
    while (dirent *e = readdir(d)) {
        // Names from readdir are UTF-8 and are folded the same way as the mask before matching.
        if (!MaskMatches(mask, FoldedCodePoints(e->d_name)))
            continue;
        std::string osPath = osDir + "/" + e->d_name;
        struct stat st;
        // stat follows links; when the target is missing, lstat describes the link itself, and an
        // entry neither can describe is skipped.
        if (stat(osPath.c_str(), &st) != 0 && lstat(osPath.c_str(), &st) != 0)
            continue;
        Entry entry;
        entry.name = Utf8ToGbk(e->d_name);
        // A backslash is a separator in the program's paths: a name holding one could not be
        // named through the folder without naming another file, so it is not listed.
        if (entry.name.Find('\\') >= 0)
            continue;
        // Directories report length 0.
        entry.length = S_ISDIR(st.st_mode) ? 0 : ULONGLONG(st.st_size);
        if (S_ISDIR(st.st_mode))
            entry.attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if ((st.st_mode & S_IWUSR) == 0)
            entry.attributes |= FILE_ATTRIBUTE_READONLY;
        // Names starting with a dot, other than "." and "..", are marked hidden.
        if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") != 0
            && std::strcmp(e->d_name, "..") != 0)
            entry.attributes |= FILE_ATTRIBUTE_HIDDEN;
        // FILE_ATTRIBUTE_NORMAL is set only when no other attribute applies.
        if (entry.attributes == 0)
            entry.attributes = FILE_ATTRIBUTE_NORMAL;
        m_entries.push_back(std::move(entry));
    }
    closedir(d);
    // Names are sorted with ASCII letters upper-cased, and ties go by byte order so the order is
    // fixed; e.g. "a" comes before "B".
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        std::string ua = UpperAscii(a.name.GetString()), ub = UpperAscii(b.name.GetString());
        return ua != ub ? ua < ub : a.name < b.name;
    });
    // m_nCurrent stays -1 here; FindNextFile must be called before the first entry can be read.
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // Moves to the next entry and returns whether another one follows, so the loop bMore =
    // FindNextFile() still handles the last entry; e.g. with 2 entries the calls give index 0 and
    // TRUE, then index 1 and FALSE, then FALSE without moving.
    if (m_nCurrent + 1 >= int(m_entries.size()))
        return FALSE;
    ++m_nCurrent;
    return m_nCurrent + 1 < int(m_entries.size()) ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_entries.clear();
    m_strRoot.Empty();
    m_nCurrent = -1;
}

const CFileFind::Entry *CFileFind::Current() const
{
    // Null before the first FindNextFile and after Close.
    if (m_nCurrent < 0 || m_nCurrent >= int(m_entries.size()))
        return nullptr;
    return &m_entries[size_t(m_nCurrent)];
}

CString CFileFind::GetFileName() const
{
    const Entry *e = Current();
    return e != nullptr ? e->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry *e = Current();
    // The root already ends in a backslash, so the name is appended directly.
    return e != nullptr ? m_strRoot + e->name : CString();
}

CString CFileFind::GetFileTitle() const
{
    return Title(GetFileName());
}

CString CFileFind::GetRoot() const
{
    return m_strRoot;
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry *e = Current();
    return e != nullptr ? e->length : 0;
}

BOOL CFileFind::IsDirectory() const
{
    return MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
}

BOOL CFileFind::IsDots() const
{
    CString name = GetFileName();
    // Only directory entries named "." or ".." count.
    return IsDirectory() && (name == "." || name == "..") ? TRUE : FALSE;
}

BOOL CFileFind::IsReadOnly() const
{
    return MatchesMask(FILE_ATTRIBUTE_READONLY);
}

BOOL CFileFind::IsHidden() const
{
    return MatchesMask(FILE_ATTRIBUTE_HIDDEN);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    const Entry *e = Current();
    return e != nullptr && (e->attributes & dwMask) != 0 ? TRUE : FALSE;
}

namespace {

using FolderId = std::pair<dev_t, ino_t>;

void WalkFolder(const CString &strFolder, int nDepth, std::set<FolderId> &visited,
                const std::function<void(const CString &, const CFileFind &)> &onFile)
{
    struct stat st;
    // Folders are identified by device and inode, so a link loop or a folder reached twice is
    // walked only once.
    if (stat(ToOsPath(strFolder).c_str(), &st) != 0
        || !visited.insert({st.st_dev, st.st_ino}).second)
        return;
    CFileFind finder;
    // strFolder always ends in a backslash here, so "*.*" is appended directly.
    BOOL bMore = finder.FindFile(strFolder + "*.*");
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        // Files are reported with the folder they were found in; subfolders below
        // kMaxFolderWalkDepth are not entered.
        if (!finder.IsDirectory())
            onFile(strFolder, finder);
        else if (nDepth < kMaxFolderWalkDepth)
            WalkFolder(strFolder + finder.GetFileName() + "\\", nDepth + 1, visited, onFile);
    }
}

} // namespace

void AfxWalkFolder(
    const CString &strFolder,
    const std::function<void(const CString &strFolder, const CFileFind &finder)> &onFile)
{
    std::set<FolderId> visited;
    // A trailing backslash is added so that every level can append names directly.
    const CString strStart = strFolder.Right(1) == "\\" ? strFolder : strFolder + "\\";
    WalkFolder(strStart, 0, visited, onFile);
}

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// FNV-1a over the name with ASCII letters lower-cased.
uint32_t LowerNameHash(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 16777619u;
    return hash;
}

} // namespace

CFolderSnapshot::CFolderSnapshot(const CString &strFolder)
{
    const std::string osDir = ToOsPath(strFolder);
    // An empty converted path means the current directory.
    DIR *d = opendir(osDir.empty() ? "." : osDir.c_str());
    if (d == nullptr)
        return;
    std::vector<uint32_t> offsets;
    while (dirent *e = readdir(d)) {
        // Only regular files are stored; when d_type is unknown or a link, stat decides, so a link
        // to a file counts.
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            regular = stat((osDir + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        // ASCII names read the same in both encodings.
        bool ascii = true;
        for (const char *p = e->d_name; *p && ascii; ++p)
            ascii = static_cast<unsigned char>(*p) < 0x80;
        const CString strGbk = ascii ? CString() : Utf8ToGbk(e->d_name);
        // Names are stored lower-cased and zero-separated in m_names, and offsets records where
        // each one starts.
        offsets.push_back(uint32_t(m_names.size()));
        for (const char *p = ascii ? e->d_name : strGbk.GetString(); *p; ++p)
            m_names += LowerAscii(*p);
        m_names += '\0';
    }
    closedir(d);
    size_t nSlots = 16;
    // The slot count is a power of two, at least 16 and at least twice the number of names; e.g.
    // 20 names give 64 slots. Keeping the table at most half full means every probe reaches an
    // empty slot.
    while (nSlots < 2 * offsets.size())
        nSlots *= 2;
    m_slots.assign(nSlots, Slot{0, 0});
    for (const uint32_t offset : offsets) {
        const uint32_t hash = LowerNameHash(m_names.c_str() + offset);
        size_t i = hash & (nSlots - 1);
        // Collisions probe the following slots, wrapping at the end.
        while (m_slots[i].offset != 0)
            i = (i + 1) & (nSlots - 1);
        // The offset is stored plus one so that 0 marks an empty slot even for the name at offset
        // 0.
        m_slots[i] = Slot{offset + 1, hash};
    }
}

bool CFolderSnapshot::HasFile(std::string_view name) const
{
    // A name with a separator or a NUL cannot be a file of this folder, and an empty table means
    // the folder could not be opened.
    if (m_slots.empty() || name.find_first_of(std::string_view("\\/\0", 3)) != name.npos)
        return false;
    const uint32_t hash = LowerNameHash(name);
    for (size_t i = hash & (m_slots.size() - 1); m_slots[i].offset != 0;
         i = (i + 1) & (m_slots.size() - 1)) {
        // Comparing stored hashes first skips most string comparisons.
        if (m_slots[i].hash != hash)
            continue;
        const char *pszName = m_names.c_str() + m_slots[i].offset - 1;
        // Stored names are already lower-cased, so only the query is folded; the terminator check
        // rejects a stored name that merely starts with the query.
        if (std::equal(name.begin(), name.end(), pszName,
                       [](char a, char b) { return LowerAscii(a) == b; })
            && pszName[name.size()] == '\0')
            return true;
    }
    return false;
}
