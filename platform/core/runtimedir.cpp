#include "platform/core/runtimedir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/trace.h"

namespace {

// A folder the user alone may enter: not a link, owned by the user, mode 0700 exactly.
bool IsPrivateFolder(const std::string &path)
{
    struct stat st
    {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()
           && (st.st_mode & 07777) == 0700;
}

} // namespace

bool AfxPrepareRuntimeDirectory()
{
    if (const char *current = std::getenv("XDG_RUNTIME_DIR"); current && *current)
        return true;
    const char *temp = std::getenv("TMPDIR");
    std::string path =
        std::string(temp && *temp ? temp : "/tmp") + "/runtime-" + std::to_string(geteuid());
    // mkdir applies the umask: a new folder gets its mode set again.
    if (mkdir(path.c_str(), 0700) == 0)
        chmod(path.c_str(), 0700);
    if (!IsPrivateFolder(path)) {
        // The name is taken by something the user must not trust: a fresh folder of its own.
        std::string fresh = path + "-XXXXXX";
        if (!mkdtemp(fresh.data())) {
            AfxTrace(TraceLevel::Warning, "no runtime folder: %s", std::strerror(errno));
            return false;
        }
        path = fresh;
    }
    return setenv("XDG_RUNTIME_DIR", path.c_str(), 1) == 0;
}
