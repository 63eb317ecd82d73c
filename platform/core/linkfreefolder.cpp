/*
 * Implements CLinkFreeFolder. Open walks down from the part of the path above the shared levels
 * one folder at a time with openat and O_NOFOLLOW, and only the last descriptor stays in m_fd. The
 * per-entry calls then resolve single names against m_fd, after converting GBK to UTF-8 and
 * rejecting any name that is not one entry. Reads and writes open with O_NONBLOCK and pass the
 * descriptor to CheckLinkFreeFile before any data moves. Open failures go through a process-wide
 * map, so polling does not repeat the same log line.
 */
#include "platform/core/linkfreefolder.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/collections.h"
#include "platform/core/linkfreefile.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"

namespace {

// One entry's name on the system: no folder, no way up.
bool EntryName(LPCTSTR lpszName, std::string &name)
{
    // A null name becomes empty, which IsLinkFreeEntryName rejects.
    name = GbkToUtf8(lpszName ? lpszName : "");
    return IsLinkFreeEntryName(name);
}

// The folders are opened on every poll: a cause is logged once, and again only after the
// folder was reached or the cause changed.
void LogOpenFailure(const CString &strFolder, const std::string &cause)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> logged;
    std::lock_guard lock(mutex);
    const std::string folder = strFolder.GetString();
    // An empty cause means the folder opened or a level was simply missing; forgetting the folder
    // lets the next failure log again.
    if (cause.empty()) {
        logged.erase(folder);
        return;
    }
    std::string &last = logged[folder];
    if (cause != last)
        AfxTrace(TraceLevel::Warning, "link-free folder: %s", cause.c_str());
    last = cause;
}

} // namespace

CLinkFreeFolder::~CLinkFreeFolder()
{
    if (m_fd >= 0)
        close(m_fd);
}

BOOL CLinkFreeFolder::Open(const CString &strFolder, int nOwnLevels)
{
    // m_fd is -1 from here until the walk succeeds, so a failed reopen leaves every later call
    // returning FALSE.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    CString strAbove = strFolder;
    // Trailing backslashes are stripped so the first level taken is a real name: "\x\shared\" with
    // one level gives strAbove "\x" and arrOwn {"shared"}.
    while (strAbove.GetLength() > 1 && strAbove.Right(1) == "\\")
        strAbove = strAbove.Left(strAbove.GetLength() - 1);
    CStringArray arrOwn;
    for (int i = 0; i < nOwnLevels; ++i) {
        const int nSlash = strAbove.ReverseFind('\\');
        // A path with fewer backslashes than levels fails without a log line.
        if (nSlash < 0)
            return FALSE;
        arrOwn.InsertAt(0, strAbove.Mid(nSlash + 1));
        strAbove = strAbove.Left(nSlash);
    }
    // An empty upper part, as from "\shared" with one level, means the root; this part goes
    // through ToOsPath and may cross links.
    int fd = open(strAbove.IsEmpty() ? "/" : ToOsPath(strAbove).c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string cause;
    for (INT_PTR i = 0; fd >= 0 && i < arrOwn.GetSize(); ++i) {
        std::string name;
        const bool named = EntryName(arrOwn[i], name);
        const int next =
            named ? openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        // errno is saved before close can change it.
        const int error = errno;
        // ENOENT on a valid name leaves cause empty, so a missing folder is not logged, and the
        // loop stops because next is -1.
        if (next < 0 && (!named || error != ENOENT)) {
            cause = std::string(arrOwn[i].GetString()) + " in " + strFolder.GetString();
            if (!named)
                cause += " is no folder's name";
            else if (error == ELOOP || error == ENOTDIR)
                cause += " is a link or no folder";
            else
                cause += std::string(" cannot be opened: ") + strerror(error);
        }
        // Each parent is closed once its child has been tried, so only the deepest descriptor
        // survives.
        close(fd);
        fd = next;
    }
    m_fd = fd;
    // Called on success too, to clear any cause logged earlier.
    LogOpenFailure(strFolder, cause);
    return m_fd >= 0;
}

BOOL CLinkFreeFolder::Exists(LPCTSTR lpszName) const
{
    std::string name;
    struct stat st;
    return m_fd >= 0 && EntryName(lpszName, name)
           && fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

BOOL CLinkFreeFolder::ReadFile(LPCTSTR lpszName, size_t nMaxBytes, std::string &content,
                               BOOL *pbRefused) const
{
    content.clear();
    if (pbRefused)
        *pbRefused = FALSE;
    std::string name;
    if (m_fd < 0 || !EntryName(lpszName, name))
        return FALSE;
    // O_NONBLOCK keeps the open of a FIFO from waiting; CheckLinkFreeFile clears it, or closes the
    // descriptor.
    const int fd = openat(m_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A check result of Failed also takes this branch and is reported as refused.
    if ((fd < 0 && IsRefusedOpenError(errno))
        || (fd >= 0 && CheckLinkFreeFile(fd) != LinkFreeCheck::Plain)) {
        AfxTrace(TraceLevel::Warning, "link-free folder: %s is a link or no plain file, not read",
                 lpszName);
        if (pbRefused)
            *pbRefused = TRUE;
        return FALSE;
    }
    // Other open errors, such as ENOENT, return FALSE without a log line.
    if (fd < 0)
        return FALSE;
    // A read error ends the read early, and the call still returns TRUE with what was read.
    ReadLinkFreeFile(fd, nMaxBytes, content);
    close(fd);
    return TRUE;
}

BOOL CLinkFreeFolder::WriteFile(LPCTSTR lpszName, std::string_view content) const
{
    std::string name;
    if (m_fd < 0 || !EntryName(lpszName, name))
        return FALSE;
    // There is no O_TRUNC: the file is emptied only after the check, so a link or FIFO is never
    // truncated. The mode 0666 is reduced by the umask.
    const int fd =
        openat(m_fd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 || CheckLinkFreeFile(fd) != LinkFreeCheck::Plain) {
        if (fd >= 0 || IsRefusedOpenError(errno))
            AfxTrace(TraceLevel::Warning,
                     "link-free folder: %s is a link or no plain file, not written", lpszName);
        return FALSE;
    }
    bool written = ftruncate(fd, 0) == 0;
    // The loop continues after partial writes and retries on EINTR; a zero or failed write stops
    // it with written false.
    for (size_t done = 0; written && done < content.size();) {
        const ssize_t put = write(fd, content.data() + done, content.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        done += written ? size_t(put) : 0;
    }
    // An error from close also makes the call fail.
    return close(fd) == 0 && written;
}

BOOL CLinkFreeFolder::Remove(LPCTSTR lpszName) const
{
    return RemoveLinkFreeEntry(m_fd, GbkToUtf8(lpszName ? lpszName : ""));
}

CString CLinkFreeFolder::FolderOf(const CString &strPath)
{
    // "\a\b\f.txt" gives "\a\b" here and "f.txt" from NameOf.
    return strPath.Left(strPath.ReverseFind('\\'));
}

CString CLinkFreeFolder::NameOf(const CString &strPath)
{
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

BOOL CLinkFreeFolder::RemoveFile(const CString &strPath, int nOwnLevels)
{
    CLinkFreeFolder folder;
    // Remove runs only when Open succeeds; the local folder closes its descriptor on return.
    return folder.Open(FolderOf(strPath), nOwnLevels) && folder.Remove(NameOf(strPath));
}
