/*
 * Implements Folder, which holds one directory descriptor in m_fd and does every file operation
 * relative to it with O_NOFOLLOW or AT_SYMLINK_NOFOLLOW, so no path is looked up a second time.
 * OpenBelow walks the components one openat at a time and moves m_fd down to each child. A failed
 * walk leaves m_fd at -1, which most file methods test before touching anything. WriteWhole checks
 * the name with Inspect before Place writes a temporary file and renames it over the name. List
 * feeds entry names both to Inspect's case-twin scan and to Entries.
 */
#include "downloader/folderfile.h"

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/core/linkfreefile.h"
#include "platform/core/textchecks.h"
#include "platform/core/trace.h"
#include "platform/core/wholefileleftovers.h"

namespace downloader {

namespace {

// Every method checks a name here before it reaches openat or fstatat; the length comes from the
// byte array itself rather than from a terminating NUL.
bool IsEntryName(const QByteArray &name)
{
    return IsLinkFreeEntryName(std::string_view(name.constData(), size_t(name.size())));
}

// Callers pass errno straight after the call that set it; IsRefusedOpenError decides between
// Refused and Failed.
Access OpenFailure(int error)
{
    return IsRefusedOpenError(error) ? Access::Refused : Access::Failed;
}

// A file of our own: a regular file with this one name.
bool IsPlainFile(const struct stat &st)
{
    // An st_nlink of 1 means no second hard link to the same file exists, so a file linked in from
    // elsewhere is refused.
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Maps CheckLinkFreeFile's three answers onto Access; any other value falls through to Failed.
Access CheckOpened(int fd)
{
    switch (CheckLinkFreeFile(fd)) {
    case LinkFreeCheck::Plain:
        return Access::Done;
    case LinkFreeCheck::Refused:
        return Access::Refused;
    case LinkFreeCheck::Failed:
        break;
    }
    return Access::Failed;
}

// Loops because write may accept fewer bytes than asked. EINTR retries the same slice, while a
// zero or negative count ends with false. For example, 10000 bytes taken as 4096 and then 5904
// finish after two passes.
bool WriteAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

Folder::~Folder()
{
    if (m_fd >= 0)
        close(m_fd);
}

Access Folder::Open(const QString &root, const QStringList &components, bool create)
{
    return OpenBelow(root, components, create, components.size());
}

Access Folder::OpenOwn(const QString &root, const QStringList &components, bool create)
{
    return OpenBelow(root, components, create, 1);
}

// ownFrom is the first component index at which a link may be removed. Open passes
// components.size(), so no component qualifies; OpenOwn passes 1, so every component after the
// first does. Each step opens the child relative to m_fd and then closes the parent.
Access Folder::OpenBelow(const QString &root, const QStringList &components, bool create,
                         qsizetype ownFrom)
{
    if (m_fd >= 0)
        close(m_fd);
    // Any earlier folder was closed just above, so if this fails m_fd is -1 and the object holds
    // nothing.
    m_fd = open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return Access::Failed;
    // A folder not reached leaves no folder open: every later call answers Failed.
    const auto unreached = [this](Access result) {
        close(m_fd);
        m_fd = -1;
        return result;
    };
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QByteArray name = QFile::encodeName(components[i]);
        if (!IsEntryName(name))
            return unreached(Access::Refused);
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = openat(m_fd, name.constData(), kFlags);
        struct stat st;
        // With O_NOFOLLOW a link yields ELOOP or ENOTDIR. fstatat then confirms the entry really
        // is a link before it is unlinked, so a plain file in the way is left alone and fails
        // below.
        if (next < 0 && i >= ownFrom && (errno == ELOOP || errno == ENOTDIR)
            && fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(st.st_mode)) {
            AfxTrace(TraceLevel::Warning, "downloader: a link at the folder %s, replaced",
                     name.constData());
            unlinkat(m_fd, name.constData(), 0);
            // Setting ENOENT sends the removed link into the creation branch just like a missing
            // folder; without create the step ends with OpenFailure(ENOENT).
            errno = ENOENT;
        }
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is accepted because another process may have made the folder between the
            // failed open and mkdirat; the reopen below still fails on a link there.
            if (mkdirat(m_fd, name.constData(), 0777) != 0 && errno != EEXIST)
                return unreached(Access::Failed);
            next = openat(m_fd, name.constData(), kFlags);
        }
        if (next < 0)
            return unreached(OpenFailure(errno));
        // The parent is closed only once the child is open, so m_fd always names the deepest
        // folder actually reached.
        close(m_fd);
        m_fd = next;
    }
    return Access::Done;
}

// A missing entry is Done with size -1, so callers can go on to create it. The case-twin scan
// stops at the first twin because the callback returns false once result is Refused. For example,
// wanting a.txt beside an entry A.TXT gives Refused, while a.txt itself is skipped by the exact
// comparison.
Access Folder::Inspect(const QByteArray &name, bool caseTwins, qint64 *size) const
{
    if (m_fd < 0)
        return Access::Failed;
    if (!IsEntryName(name))
        return Access::Refused;
    struct stat st;
    if (fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!IsPlainFile(st))
            return Access::Refused;
        if (size)
            *size = st.st_size;
    } else if (errno == ENOENT) {
        if (size)
            *size = -1;
    } else {
        return Access::Failed;
    }
    if (!caseTwins)
        return Access::Done;
    Access result = Access::Done;
    const std::string_view wanted(name.constData(), size_t(name.size()));
    const bool listed = List([&](const char *entry) {
        if (SameIgnoringAsciiCase(entry, wanted) && wanted != entry)
            result = Access::Refused;
        return result == Access::Done;
    });
    // A folder that cannot be listed turns the answer into Failed even after a successful stat.
    return listed ? result : Access::Failed;
}

Access Folder::OpenFile(const QByteArray &name, int *fd) const
{
    if (m_fd < 0)
        return Access::Failed;
    if (!IsEntryName(name))
        return Access::Refused;
    // O_NONBLOCK keeps the open from blocking on a FIFO placed at the name.
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // An existing file is opened as it is; a missing one is made, and a name that appeared
    // meanwhile (a link among them) is looked at once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int opened = openat(m_fd, name.constData(), kFlags);
        if (opened < 0 && errno == ENOENT)
            opened = openat(m_fd, name.constData(), kFlags | O_CREAT | O_EXCL, 0666);
        if (opened < 0 && errno == EEXIST)
            continue;
        if (opened < 0)
            return OpenFailure(errno);
        const Access checked = CheckOpened(opened);
        if (checked == Access::Done)
            *fd = opened;
        return checked;
    }
    return Access::Failed;
}

Access Folder::Read(const QByteArray &name, qsizetype maxBytes, QByteArray *content) const
{
    // Cleared first, so every early return, a missing file included, leaves content empty.
    content->clear();
    if (m_fd < 0)
        return Access::Failed;
    if (!IsEntryName(name))
        return Access::Refused;
    const int fd = openat(m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Access::Done : OpenFailure(errno);
    const Access checked = CheckOpened(fd);
    if (checked != Access::Done)
        return checked;
    std::string text;
    ReadLinkFreeFile(fd, size_t(maxBytes), text);
    close(fd);
    *content = QByteArray::fromStdString(text);
    return Access::Done;
}

// Inspect without the case-twin scan refuses a link or non-plain file before anything is written;
// a missing name passes, so the first write creates the file.
Access Folder::WriteWhole(const QByteArray &name, const QByteArray &content, bool sync) const
{
    const Access inspected = Inspect(name, false, nullptr);
    if (inspected != Access::Done)
        return inspected;
    return Place(*this, name, content, sync);
}

// The temporary is made in this folder and renamed into to. renameat cannot cross file systems, so
// such a rename fails and the temporary is removed.
Access Folder::Place(const Folder &to, const QByteArray &name, const QByteArray &content,
                     bool sync) const
{
    if (m_fd < 0 || to.m_fd < 0)
        return Access::Failed;
    if (!IsEntryName(name))
        return Access::Refused;
    std::string temp;
    int fd = -1;
    // A new temporary name is drawn for as long as O_EXCL finds the name taken; any other open
    // error ends as Failed.
    do {
        temp = AfxWholeFileTemporaryName(name.toStdString());
        fd = openat(m_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        return Access::Failed;
    // With sync, fdatasync runs before close and rename, so the bytes are on disk before the name
    // points at them.
    const bool written = WriteAll(fd, content) && (!sync || fdatasync(fd) == 0);
    // close is checked as well because a deferred write error can surface there. On any failure
    // the temporary is unlinked and the file already at name stays as it was.
    if (close(fd) != 0 || !written
        || renameat(m_fd, temp.c_str(), to.m_fd, name.constData()) != 0) {
        unlinkat(m_fd, temp.c_str(), 0);
        return Access::Failed;
    }
    return Access::Done;
}

QList<QByteArray> Folder::Entries() const
{
    QList<QByteArray> names;
    List([&](const char *entry) {
        struct stat st;
        // Only folders are left out, judged without following, so a link to a folder is listed. An
        // entry whose stat fails, for example one removed meanwhile, is skipped, and the dot
        // entries never appear. An unlistable folder gives an empty list.
        if (fstatat(m_fd, entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            names.append(entry);
        return true;
    });
    return names;
}

bool Folder::List(const std::function<bool(const char *)> &visit) const
{
    // fdopendir takes over a fresh descriptor of the same folder and closedir closes it, so m_fd
    // itself is never consumed.
    const int listed = m_fd < 0 ? -1 : openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listed < 0 ? nullptr : fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            close(listed);
        return false;
    }
    while (const dirent *entry = readdir(dir)) {
        if (!visit(entry->d_name))
            break;
    }
    closedir(dir);
    return true;
}

// Compares the device and inode of the unfollowed entry with those of the open file, so a name
// removed and made anew after the open answers false.
bool Folder::Holds(const QByteArray &name, int fd) const
{
    struct stat entry;
    struct stat open;
    return m_fd >= 0 && IsEntryName(name)
           && fstatat(m_fd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
           && fstat(fd, &open) == 0 && entry.st_dev == open.st_dev && entry.st_ino == open.st_ino;
}

bool Folder::Remove(const QByteArray &name) const
{
    return RemoveLinkFreeEntry(m_fd, std::string_view(name.constData(), size_t(name.size())));
}

} // namespace downloader
