/*
 * Bounds host look-ups by running getaddrinfo on a detached thread and waiting on a shared
 * HostLookup for at most InternetTimeouts::lookupMs. A counter of look-up threads still running
 * makes new look-ups fail at once while too many are stuck. A finished look-up is copied into the
 * calling thread's HostResult, whose hostent points only into that record's own storage.
 */
#include "platform/net/winsock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>

#include "platform/core/trace.h"
#include "platform/net/wininet.h"

namespace {

// Look-ups still running after their caller gave up; beyond this many, new look-ups fail at
// once instead of piling threads onto a resolver that does not answer.
constexpr int kMaxPendingLookups = 8;
// Raised by the caller before the thread starts and lowered by Resolve when it ends, so it counts
// threads whether or not their caller still waits.
std::atomic<int> g_pendingLookups{0};

// Shared by a look-up thread and its caller, who may have stopped waiting.
struct HostLookup
{
    // Reached through a shared_ptr held by both the thread and its caller, so the record outlives
    // whichever leaves first.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<in_addr> addresses;
    std::string canonicalName;
};

// The calling thread's result, kept until its next look-up.
struct HostResult
{
    hostent entry{};
    std::string name;
    std::vector<in_addr> addresses;
    // Points into addresses and ends with a null entry, as h_addr_list requires.
    std::vector<char *> addressList;
    // An empty, null-terminated alias list.
    char *aliases[1] = {nullptr};
};
thread_local HostResult t_result;

void Resolve(std::shared_ptr<HostLookup> lookup, std::string name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *list = nullptr;
    std::vector<in_addr> addresses;
    // Stays the given name when the resolver reports no canonical name.
    std::string canonical = name;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) == 0) {
        for (addrinfo *it = list; it; it = it->ai_next) {
            if (it->ai_family != AF_INET || !it->ai_addr)
                continue;
            in_addr address = reinterpret_cast<sockaddr_in *>(it->ai_addr)->sin_addr;
            // Duplicates are dropped and the first occurrence keeps its place: A, B, A gives A, B.
            bool seen = false;
            for (const in_addr &known : addresses)
                seen = seen || known.s_addr == address.s_addr;
            if (!seen)
                addresses.push_back(address);
        }
        if (list && list->ai_canonname)
            canonical = list->ai_canonname;
        freeaddrinfo(list);
    }
    {
        std::lock_guard lock(lookup->mutex);
        lookup->addresses = std::move(addresses);
        lookup->canonicalName = std::move(canonical);
        lookup->finished = true;
    }
    lookup->done.notify_all();
    // Lowered only after the result is published, so the thread counts until its work is done.
    --g_pendingLookups;
}

} // namespace

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    if (lpWSAData) {
        // Zeroed first so the description is an empty string; the requested version is reported as
        // both versions.
        std::memset(lpWSAData, 0, sizeof *lpWSAData);
        lpWSAData->wVersion = wVersionRequested;
        lpWSAData->wHighVersion = wVersionRequested;
        std::strcpy(lpWSAData->szSystemStatus, "Running");
    }
    return 0;
}

int WSACleanup()
{
    return 0;
}

hostent *AfxGetHostByName(const char *name)
{
    // Null or empty names fail without starting a thread.
    if (!name || !*name)
        return nullptr;
    // With 8 threads still running, the next call returns null at once.
    if (g_pendingLookups.load() >= kMaxPendingLookups) {
        AfxTrace(TraceLevel::Warning, "gethostbyname: too many look-ups pending, %s refused", name);
        return nullptr;
    }
    auto lookup = std::make_shared<HostLookup>();
    // Raised before the thread exists so that Resolve's decrement can never come first.
    ++g_pendingLookups;
    try {
        std::thread(Resolve, lookup, std::string(name)).detach();
    } catch (const std::system_error &) {
        --g_pendingLookups;
        AfxTrace(TraceLevel::Error, "gethostbyname: no thread for the look-up of %s", name);
        return nullptr;
    }
    const auto timeout = std::chrono::milliseconds(AfxGetInternetTimeouts().lookupMs);
    std::unique_lock lock(lookup->mutex);
    // On time-out the thread keeps running and still counts toward the limit until getaddrinfo
    // returns.
    if (!lookup->done.wait_for(lock, timeout, [&] { return lookup->finished; })) {
        AfxTrace(TraceLevel::Warning, "gethostbyname: no answer for %s within %lld ms", name,
                 static_cast<long long>(timeout.count()));
        return nullptr;
    }
    if (lookup->addresses.empty())
        return nullptr;

    HostResult &result = t_result;
    result.name = lookup->canonicalName;
    // Copied so the shared record can go with the thread; this overwrites the result of this
    // thread's previous call.
    result.addresses = lookup->addresses;
    result.addressList.clear();
    for (in_addr &address : result.addresses)
        result.addressList.push_back(reinterpret_cast<char *>(&address));
    result.addressList.push_back(nullptr);
    // Points into result.name, so it stays valid only until this thread's next look-up.
    result.entry.h_name = result.name.data();
    result.entry.h_aliases = result.aliases;
    result.entry.h_addrtype = AF_INET;
    result.entry.h_length = sizeof(in_addr);
    result.entry.h_addr_list = result.addressList.data();
    return &result.entry;
}
