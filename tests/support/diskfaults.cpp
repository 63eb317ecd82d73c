/*
 * Gives the calling thread its own mount namespace with a size-limited tmpfs on the folder.
 * Separately, it removes two file-override capabilities from the thread's effective set. Each
 * constructor records what it changed, and its destructor undoes only that.
 */
#include "tests/support/diskfaults.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both capabilities are numbered below 32, so they sit in data[0], the first of the two 32-bit
// words used by version 3 of the capability calls; a pid of 0 in the header means the calling
// thread.
constexpr unsigned kFileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The calling thread's capabilities (the raw calls act on one thread; the library's act on all).
bool ThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

SmallDisk::SmallDisk(const std::filesystem::path &folder, size_t nBytes) : m_folder(folder)
{
    std::filesystem::create_directories(folder);
    // The descriptor is opened before unshare, so it still names the thread's original namespace,
    // which the destructor rejoins with setns.
    m_fdHomeNamespace = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (m_fdHomeNamespace < 0 || unshare(CLONE_NEWNS) != 0) {
        m_strFailure = std::string("no mount namespace of its own: ") + std::strerror(errno);
        return;
    }
    // Mounts made here must not reach the namespace the thread came from.
    const std::string strSize = "size=" + std::to_string(nBytes);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("quill-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, strSize.c_str())
               != 0) {
        m_strFailure = std::string("cannot mount a small disk: ") + std::strerror(errno);
        return;
    }
    m_bMounted = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files on the small disk are still open.
    if (m_bMounted)
        umount2(m_folder.c_str(), MNT_DETACH);
    if (m_fdHomeNamespace >= 0) {
        setns(m_fdHomeNamespace, CLONE_NEWNS);
        close(m_fdHomeNamespace);
    }
}

WithoutFileOverride::WithoutFileOverride()
{
    __user_cap_data_struct data[2]{};
    if (!ThreadCapabilities(data) || (data[0].effective & kFileOverrides) == 0)
        return;
    m_nSavedEffective = data[0].effective;
    // Only the effective set is lowered; the permitted set keeps both capabilities, which lets the
    // destructor raise them again.
    data[0].effective &= ~kFileOverrides;
    m_bChanged = SetThreadCapabilities(data);
}

WithoutFileOverride::~WithoutFileOverride()
{
    __user_cap_data_struct data[2]{};
    if (m_bChanged && ThreadCapabilities(data)) {
        data[0].effective = m_nSavedEffective;
        SetThreadCapabilities(data);
    }
}
