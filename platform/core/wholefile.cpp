#include "platform/core/wholefile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// A hidden name in the target's folder that no other writer (thread or process) uses.
std::string TemporaryName(const std::string &strTarget)
{
    static std::atomic<unsigned> s_nCounter{0};
    const size_t nSlash = strTarget.rfind('/');
    const std::string strFolder =
        nSlash == std::string::npos ? "" : strTarget.substr(0, nSlash + 1);
    const std::string strName =
        nSlash == std::string::npos ? strTarget : strTarget.substr(nSlash + 1);
    return strFolder + "." + strName + "." + std::to_string(getpid()) + "."
           + std::to_string(s_nCounter.fetch_add(1)) + ".tmp";
}

// The process id in a name made by TemporaryName, or 0 for any other name.
pid_t TemporaryNameProcess(std::string_view name)
{
    constexpr std::string_view kEnding = ".tmp";
    if (name.size() <= 1 + kEnding.size() || name[0] != '.' || !name.ends_with(kEnding))
        return 0;
    name = name.substr(1, name.size() - 1 - kEnding.size());
    const auto takeNumber = [&name](long long &nValue) {
        const size_t nDot = name.rfind('.');
        const std::string_view digits =
            nDot == std::string_view::npos ? name : name.substr(nDot + 1);
        if (nDot == std::string_view::npos || digits.empty() || digits.size() > 10)
            return false;
        nValue = 0;
        for (const char ch : digits) {
            if (ch < '0' || ch > '9')
                return false;
            nValue = nValue * 10 + (ch - '0');
        }
        name = name.substr(0, nDot);
        return true;
    };
    long long nCounter = 0, nPid = 0;
    if (!takeNumber(nCounter) || !takeNumber(nPid) || name.empty() || nPid <= 0
        || nPid > 0x7FFFFFFF)
        return 0;
    return pid_t(nPid);
}

bool IsProcessRunning(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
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

int AfxRemoveWholeFileLeftovers(LPCTSTR lpszFolder, BOOL bSubfolders)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    int nRemoved = 0;
    const auto removeIfLeftover = [&nRemoved](const fs::directory_entry &entry) {
        std::error_code ecEntry;
        const pid_t pid = TemporaryNameProcess(entry.path().filename().native());
        if (pid == 0 || !fs::is_regular_file(entry.symlink_status(ecEntry))
            || IsProcessRunning(pid))
            return;
        if (fs::remove(entry.path(), ecEntry))
            ++nRemoved;
        else
            AfxTrace(TraceLevel::Warning, "CWholeFile: cannot remove %s: %s", entry.path().c_str(),
                     ecEntry.message().c_str());
    };
    const std::string strFolder = ToOsPath(lpszFolder ? lpszFolder : "");
    if (bSubfolders) {
        for (fs::recursive_directory_iterator
                 it(strFolder, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            removeIfLeftover(*it);
    } else {
        for (fs::directory_iterator it(strFolder, ec), end; !ec && it != end; it.increment(ec))
            removeIfLeftover(*it);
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
    std::string strTemp;
    int fd = -1;
    do {
        strTemp = TemporaryName(strTarget);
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
