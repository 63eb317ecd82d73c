#include "platform/core/wholefile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/core/wholefileleftovers.h"

namespace {

// Where the new content goes: beside the file a link points to, else beside the path itself.
std::string ResolvedTarget(const std::string &strOsPath)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(strOsPath, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(strOsPath, ec);
        if (!ec)
            return resolved.string();
    }
    return strOsPath;
}

// The mark between a temporary file's target name and its writer's numbers. No learner names a
// file ".<name>.quill-<pid>-<n>.tmp", so a name carrying it is one of ours.
constexpr std::string_view kMark = ".quill-";
constexpr std::string_view kEnding = ".tmp";
// The longest name of one entry on the file systems the program writes to.
constexpr size_t kMaxNameBytes = 255;
// What a shortened target name ends in before its extension (see AfxWholeFileTemporaryName).
constexpr std::string_view kShortened = "~";
// The longest extension a shortened name keeps.
constexpr size_t kMaxKeptExtension = 16;

// One more than the highest process id the system gives, as it states it.
long long ProcessIdLimit()
{
    static const long long s_nLimit = [] {
        long long nLimit = 0;
        if (FILE *pFile = std::fopen("/proc/sys/kernel/pid_max", "r")) {
            if (std::fscanf(pFile, "%lld", &nLimit) != 1)
                nLimit = 0;
            std::fclose(pFile);
        }
        // The kernel's own bound when the file cannot be read.
        return nLimit > 1 ? nLimit : 4194304LL;
    }();
    return s_nLimit;
}

// A whole number as the program writes one: decimal digits, no leading zero, at most nMax.
bool ParseNumber(std::string_view digits, long long nMax, long long &nValue)
{
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return false;
    nValue = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9')
            return false;
        nValue = nValue * 10 + (ch - '0');
    }
    return nValue <= nMax;
}

// Every file the program writes whole, now and in earlier versions, has an extension ("UI.data",
// "a.ass", ".<name>.validator"; its save dialogs add one): a learner's ".notes.2024.12.tmp" or
// ".notes.quill-2024-12.tmp" names a target without one.
bool HasExtension(std::string_view strTarget)
{
    const size_t nDot = strTarget.rfind('.');
    return nDot != std::string_view::npos && nDot > 0 && nDot + 1 < strTarget.size();
}

// What a temporary file's name tells: the name of the target beside it, the process that wrote
// it, and whether it carries the mark. Earlier versions wrote ".<name>.<pid>.<n>.tmp", without
// the mark; such a name alone could be a learner's. Only names exactly as a writer makes them
// count: a process id the system could give, a counter the writer's unsigned count reaches.
struct TemporaryNameParts
{
    std::string_view strTarget;
    pid_t pid = 0;
    bool bMarked = false;
};

std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name)
{
    if (name.size() <= 1 + kEnding.size() || name[0] != '.' || !name.ends_with(kEnding))
        return std::nullopt;
    name = name.substr(1, name.size() - 1 - kEnding.size());
    const long long nPidMax = ProcessIdLimit() - 1;
    constexpr long long nCounterMax = 0xFFFFFFFFLL;
    long long nPid = 0, nCounter = 0;
    TemporaryNameParts parts;
    const size_t nMark = name.rfind(kMark);
    if (nMark != std::string_view::npos && nMark > 0) {
        const std::string_view numbers = name.substr(nMark + kMark.size());
        const size_t nDash = numbers.find('-');
        if (nDash != std::string_view::npos && ParseNumber(numbers.substr(0, nDash), nPidMax, nPid)
            && ParseNumber(numbers.substr(nDash + 1), nCounterMax, nCounter)) {
            parts.strTarget = name.substr(0, nMark);
            parts.bMarked = true;
        }
    }
    if (!parts.bMarked) {
        const size_t nCounterDot = name.rfind('.');
        if (nCounterDot == std::string_view::npos
            || !ParseNumber(name.substr(nCounterDot + 1), nCounterMax, nCounter))
            return std::nullopt;
        const size_t nPidDot = name.rfind('.', nCounterDot - 1);
        if (nCounterDot == 0 || nPidDot == std::string_view::npos
            || !ParseNumber(name.substr(nPidDot + 1, nCounterDot - nPidDot - 1), nPidMax, nPid))
            return std::nullopt;
        parts.strTarget = name.substr(0, nPidDot);
    }
    if (nPid <= 0 || !HasExtension(parts.strTarget))
        return std::nullopt;
    parts.pid = pid_t(nPid);
    return parts;
}

// The target's name, cut so that nBytes hold it: its first bytes up to a whole character, "~"
// and its extension (when short), so that the clean-up still knows the name for one of ours.
std::string ShortenedName(std::string_view strName, size_t nBytes)
{
    const size_t nDot = strName.rfind('.');
    std::string_view extension;
    if (nDot != std::string_view::npos && nDot > 0 && strName.size() - nDot <= kMaxKeptExtension)
        extension = strName.substr(nDot);
    size_t nKeep = nBytes - kShortened.size() - extension.size();
    // Not within a character of several bytes: its continuation bytes are 10xxxxxx.
    while (nKeep > 0 && nKeep < strName.size()
           && (static_cast<unsigned char>(strName[nKeep]) & 0xC0) == 0x80)
        --nKeep;
    return std::string(strName.substr(0, nKeep)) + std::string(kShortened) + std::string(extension);
}

bool IsProcessRunning(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the entry when it is a regular file a whole-file writer that has ended left behind:
// a marked name, or with bOldNames an unmarked one whose target lies beside it as a regular
// file (a learner's ".draft.txt.2024.12.tmp" mostly names no file beside it). 1 when removed.
int RemoveIfLeftover(const std::filesystem::directory_entry &entry, bool bOldNames)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string strName = entry.path().filename().native();
    const std::optional<TemporaryNameParts> parts = ParseTemporaryName(strName);
    if (!parts || (!parts->bMarked && !bOldNames) || !fs::is_regular_file(entry.symlink_status(ec)))
        return 0;
    if (!parts->bMarked) {
        struct stat st;
        const fs::path target = entry.path().parent_path() / parts->strTarget;
        if (lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return 0;
    }
    if (IsProcessRunning(parts->pid))
        return 0;
    if (fs::remove(entry.path(), ec))
        return 1;
    if (ec)
        AfxTrace(TraceLevel::Warning, "CWholeFile: cannot remove %s: %s", entry.path().c_str(),
                 ec.message().c_str());
    return 0;
}

// Removes the marked temporary files that ended writers left in the folder: a write killed in a
// folder the start-up clean-up does not visit (an export elsewhere) is gone by the next write
// there.
void RemoveMarkedLeftoversBeside(const std::string &strTarget)
{
    namespace fs = std::filesystem;
    const size_t nSlash = strTarget.rfind('/');
    const std::string strFolder =
        nSlash == std::string::npos ? "." : strTarget.substr(0, nSlash + 1);
    std::error_code ec;
    for (fs::directory_iterator it(strFolder, ec), end; !ec && it != end; it.increment(ec))
        RemoveIfLeftover(*it, false);
}

// Puts the temporary file in the target's place; 0 or the error. An existing regular file is
// exchanged with the temporary one and removed under its name afterwards (a kill between the
// two leaves the old file as a hidden leftover, never a cut target); anything else, a file
// system that cannot exchange included, takes the plain rename.
int PlaceFile(const std::string &strTemp, const std::string &strTarget, bool bExchange)
{
    struct stat st;
    if (bExchange && lstat(strTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (renameat2(AT_FDCWD, strTemp.c_str(), AT_FDCWD, strTarget.c_str(), RENAME_EXCHANGE)
            == 0) {
            unlink(strTemp.c_str());
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
            return errno;
    }
    return rename(strTemp.c_str(), strTarget.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string AfxWholeFileTemporaryName(std::string_view strName)
{
    static std::atomic<unsigned> s_nCounter{0};
    const std::string strNumbers = std::string(kMark) + std::to_string(getpid()) + "-"
                                   + std::to_string(s_nCounter.fetch_add(1)) + std::string(kEnding);
    const size_t nFree = kMaxNameBytes - 1 - strNumbers.size();
    if (strName.size() <= nFree)
        return "." + std::string(strName) + strNumbers;
    return "." + ShortenedName(strName, nFree) + strNumbers;
}

int AfxRemoveWholeFileLeftovers(LPCTSTR lpszFolder, BOOL bSubfolders)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    int nRemoved = 0;
    const std::string strFolder = ToOsPath(lpszFolder ? lpszFolder : "");
    if (bSubfolders) {
        for (fs::recursive_directory_iterator
                 it(strFolder, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            nRemoved += RemoveIfLeftover(*it, true);
    } else {
        for (fs::directory_iterator it(strFolder, ec), end; !ec && it != end; it.increment(ec))
            nRemoved += RemoveIfLeftover(*it, true);
    }
    if (nRemoved > 0)
        AfxTrace(TraceLevel::Info, "CWholeFile: removed %d left-over temporary files in %s",
                 nRemoved, lpszFolder);
    return nRemoved;
}

CWholeFile::~CWholeFile()
{
    Discard();
}

BOOL CWholeFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    Discard();
    if (pError != nullptr)
        *pError = CFileException(CFileException::none, 0, lpszFileName);
    if (lpszFileName == nullptr || *lpszFileName == '\0' || (nOpenFlags & 3) != modeWrite
        || (nOpenFlags & modeNoTruncate) != 0) {
        if (pError != nullptr)
            pError->m_cause = CFileException::badPath;
        AfxTrace(TraceLevel::Warning, "CWholeFile: cannot write %s whole with flags %#x",
                 lpszFileName ? lpszFileName : "", nOpenFlags);
        return FALSE;
    }
    const std::string strTarget = ResolvedTarget(ToOsPath(lpszFileName));
    // A folder is never replaced: it fails here, as opening it as a file does.
    struct stat st;
    const bool bExists = stat(strTarget.c_str(), &st) == 0;
    if (bExists && S_ISDIR(st.st_mode)) {
        if (pError != nullptr)
            *pError = CFileException(CFileException::accessDenied, EISDIR, lpszFileName);
        AfxTrace(TraceLevel::Warning, "CWholeFile: cannot write %s: %s", lpszFileName,
                 std::strerror(EISDIR));
        return FALSE;
    }
    RemoveMarkedLeftoversBeside(strTarget);
    const size_t nSlash = strTarget.rfind('/');
    const std::string strFolder =
        nSlash == std::string::npos ? "" : strTarget.substr(0, nSlash + 1);
    const std::string strName =
        nSlash == std::string::npos ? strTarget : strTarget.substr(nSlash + 1);
    std::string strTemp;
    int fd = -1;
    do {
        strTemp = strFolder + AfxWholeFileTemporaryName(strName);
        fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        const int error = errno;
        if (pError != nullptr)
            *pError = CFileException(CFileException::genericException, error, lpszFileName);
        AfxTrace(TraceLevel::Warning, "CWholeFile: cannot create a file beside %s: %s",
                 lpszFileName, std::strerror(error));
        return FALSE;
    }
    // The file replaced keeps its permissions, as a file rewritten in place does.
    if (bExists)
        fchmod(fd, st.st_mode & 07777);
    if (!AttachDescriptor(fd, nOpenFlags, lpszFileName, pError)) {
        unlink(strTemp.c_str());
        return FALSE;
    }
    SetFilePath(lpszFileName);
    m_strTempOsPath = strTemp;
    m_strTargetOsPath = strTarget;
    return TRUE;
}

BOOL CWholeFile::Commit()
{
    return Finish(false);
}

BOOL CWholeFile::CommitWithoutWriteOut()
{
    return Finish(true);
}

BOOL CWholeFile::Finish(bool bExchange)
{
    if (m_pStream == nullptr)
        return FALSE;
    // The bytes need only reach the system: its cache outlives the program.
    bool bWritten = fflush(m_pStream) == 0 && !ferror(m_pStream);
    int error = errno;
    FILE *pStream = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    if (fclose(pStream) != 0 && bWritten) {
        bWritten = false;
        error = errno;
    }
    if (bWritten) {
        error = PlaceFile(m_strTempOsPath, m_strTargetOsPath, bExchange);
        bWritten = error == 0;
    }
    if (!bWritten) {
        AfxTrace(TraceLevel::Error, "CWholeFile: %s not written: %s", GetFilePath().GetString(),
                 std::strerror(error));
        unlink(m_strTempOsPath.c_str());
    }
    m_strTempOsPath.clear();
    return bWritten ? TRUE : FALSE;
}

void CWholeFile::Close()
{
    Discard();
}

void CWholeFile::Abort()
{
    Discard();
}

void CWholeFile::Discard()
{
    CStdioFile::Abort();
    if (!m_strTempOsPath.empty())
        unlink(m_strTempOsPath.c_str());
    m_strTempOsPath.clear();
}
