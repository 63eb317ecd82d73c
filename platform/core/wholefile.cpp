#include "platform/core/wholefile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/trace.h"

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
