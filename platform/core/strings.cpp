/*
 * One process-wide id-to-text map, guarded by a mutex for both registration and lookup; the stored
 * pointers are returned as given.
 */
#include "platform/core/strings.h"

#include <mutex>
#include <unordered_map>

namespace {

std::mutex g_mutex;

std::unordered_map<UINT, const char *> &Table()
{
    // Built on first use, so early registration finds it.
    static std::unordered_map<UINT, const char *> table;
    return table;
}

} // namespace

void AfxRegisterStringTable(const std::pair<UINT, const char *> *entries, size_t count)
{
    std::lock_guard lock(g_mutex);
    for (size_t i = 0; i < count; ++i)
        Table()[entries[i].first] = entries[i].second;
}

const char *AfxLookupString(UINT id)
{
    std::lock_guard lock(g_mutex);
    auto it = Table().find(id);
    return it != Table().end() ? it->second : nullptr;
}
