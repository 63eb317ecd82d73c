#include "platform/core/handle.h"

#include <climits>
#include <mutex>
#include <unordered_set>

#include <unistd.h>

namespace {

// Live kernel objects, so that a stale or foreign handle is never taken for one.
std::mutex objectsMutex;
std::unordered_set<const AfxKernelObject *> &objects()
{
    static std::unordered_set<const AfxKernelObject *> set;
    return set;
}

} // namespace

AfxKernelObject::AfxKernelObject()
{
    std::lock_guard<std::mutex> lock(objectsMutex);
    objects().insert(this);
}

AfxKernelObject::~AfxKernelObject()
{
    std::lock_guard<std::mutex> lock(objectsMutex);
    objects().erase(this);
}

AfxKernelObject *AfxKernelObject::FromHandle(HANDLE h)
{
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return nullptr;
    std::lock_guard<std::mutex> lock(objectsMutex);
    auto *object = static_cast<AfxKernelObject *>(h);
    return objects().count(object) ? object : nullptr;
}

BOOL CloseHandle(HANDLE hObject)
{
    if (AfxKernelObject *object = AfxKernelObject::FromHandle(hObject)) {
        delete object;
        return TRUE;
    }
    // Otherwise a file handle: the descriptor's number. A null handle is no file (descriptor 0
    // is standard input, never a file the program opened).
    const intptr_t fd = reinterpret_cast<intptr_t>(hObject);
    return fd > 0 && fd <= INT_MAX && close(int(fd)) == 0;
}
