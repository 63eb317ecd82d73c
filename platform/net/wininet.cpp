/*
 * Maps the handle-based HTTP calls onto quillnet::HttpRequest. Each HINTERNET is the address of a
 * heap InternetHandle record kept in a mutex-guarded map, and every call looks it up first, so
 * unknown or closed handles fail with ERROR_INVALID_HANDLE. InternetOpenA makes a session record
 * holding agent, access type and proxy; InternetOpenUrlA copies those into RequestOptions and
 * registers an address record that owns the opened request, which HttpQueryInfoA and
 * InternetReadFile then use. Every public call sets the calling thread's last error, 0 on success.
 * The connection state, time-outs and cancel flag are process-wide settings kept here.
 */
#include "platform/net/wininet.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/core/trace.h"
#include "platform/net/httprequest_p.h"
#include "platform/testing/net_hooks.h"

namespace {

// What an HINTERNET stands for: a session (agent and access) or an opened address.
struct InternetHandle
{
    // True only for records made by InternetOpenA; InternetOpenUrlA refuses any other handle as
    // its session.
    bool isSession = false;
    std::string agent;
    std::string proxy;
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    // Set only on address records and null on sessions, which is how HttpQueryInfoA and
    // InternetReadFile tell the two kinds apart.
    std::unique_ptr<quillnet::HttpRequest> request;
};

// Open handles, so that a closed or foreign handle is refused instead of followed.
std::mutex g_handlesMutex;
// Keyed by the record's own address, which is also the HINTERNET handed out, so the key is unique
// for as long as the record lives.
std::unordered_map<void *, std::unique_ptr<InternetHandle>> g_handles;

// Per thread, so a failure on one thread is not overwritten by a success on another;
// AfxGetLastInternetError reads it.
thread_local DWORD t_lastError = 0;

std::mutex g_timeoutsMutex;
InternetTimeouts g_timeouts;

// -1 means no override; 0 or 1 forces the answer of InternetGetConnectedState.
std::atomic<int> g_connectedOverride{-1};
std::atomic<bool> g_cancelled{false};

// Records the error for this thread and returns FALSE, so BOOL functions can end with return
// Fail(code).
BOOL Fail(DWORD error)
{
    t_lastError = error;
    return FALSE;
}

// Null for a handle that was never registered or has already been closed.
InternetHandle *Lookup(HINTERNET handle)
{
    std::lock_guard lock(g_handlesMutex);
    auto it = g_handles.find(handle);
    return it == g_handles.end() ? nullptr : it->second.get();
}

// The map takes ownership; the caller gets back the record's address as its handle.
HINTERNET Register(std::unique_ptr<InternetHandle> handle)
{
    void *key = handle.get();
    std::lock_guard lock(g_handlesMutex);
    g_handles.emplace(key, std::move(handle));
    return key;
}

// A variable counts only when it is set and non-empty; both spellings of each name are checked.
bool ProxyConfigured()
{
    for (const char *name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// A getifaddrs failure counts as offline.
bool MachineConnected()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    // Stops at the first interface that qualifies.
    for (ifaddrs *it = list; it && !connected; it = it->ifa_next) {
        if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP)
            || !(it->ifa_flags & IFF_RUNNING))
            continue;
        int family = it->ifa_addr->sa_family;
        // An entry of another family, such as a link-layer one, leaves connected false and the
        // loop goes on.
        connected = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return connected;
}

} // namespace

namespace afxtest {
void SetInternetConnected(int nState)
{
    // Any negative value clears the override; any other non-zero value forces connected, so 5 is
    // stored as 1.
    g_connectedOverride = nState < 0 ? -1 : (nState ? 1 : 0);
}
} // namespace afxtest

BOOL InternetGetConnectedState(DWORD *lpdwFlags, DWORD)
{
    bool connected;
    // Precedence: the test override, then the environment variable, then the interfaces.
    int forced = g_connectedOverride.load();
    const char *env = std::getenv("QUILLMERE_NET_CONNECTED");
    if (forced >= 0)
        connected = forced == 1;
    else if (env && (std::strcmp(env, "0") == 0 || std::strcmp(env, "1") == 0))
        connected = env[0] == '1';
    else
        connected = MachineConnected();
    if (lpdwFlags) {
        *lpdwFlags = connected ? INTERNET_CONNECTION_LAN
                                     | (ProxyConfigured() ? INTERNET_CONNECTION_PROXY : 0)
                               : INTERNET_CONNECTION_OFFLINE;
    }
    // This call never fails, so the last error is cleared whatever the answer.
    t_lastError = 0;
    return connected ? TRUE : FALSE;
}

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR,
                        DWORD dwFlags)
{
    // Refused before any record is made, so nothing needs to be closed.
    if (dwFlags & INTERNET_FLAG_ASYNC) {
        AfxTrace(TraceLevel::Error, "InternetOpen: asynchronous sessions are not supported");
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto handle = std::make_unique<InternetHandle>();
    handle->isSession = true;
    // A null agent or proxy is stored as an empty string.
    handle->agent = lpszAgent ? lpszAgent : "";
    handle->accessType = dwAccessType;
    handle->proxy = lpszProxy ? lpszProxy : "";
    t_lastError = 0;
    return Register(std::move(handle));
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders,
                           DWORD dwHeadersLength, DWORD dwFlags, DWORD_PTR)
{
    InternetHandle *session = Lookup(hInternet);
    if (!session) {
        Fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // An address handle passed as the session is known but of the wrong kind, hence a different
    // error than an unknown handle.
    if (!session->isSession) {
        Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    if (!lpszUrl || !*lpszUrl) {
        Fail(ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    quillnet::RequestOptions options;
    options.url = lpszUrl;
    options.userAgent = session->agent;
    options.accessType = session->accessType;
    options.proxy = session->proxy;
    options.flags = dwFlags;
    if (lpszHeaders) {
        // With an explicit length, strnlen also stops at an early NUL, so the length is an upper
        // bound.
        std::string text = dwHeadersLength == DWORD(-1)
                               ? std::string(lpszHeaders)
                               : std::string(lpszHeaders, strnlen(lpszHeaders, dwHeadersLength));
        // Splits on "\n" and drops a trailing "\r" and empty lines: "A: 1\r\nB: 2\r\n" gives "A:
        // 1" and "B: 2", with no empty header for the final break.
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                options.headers.push_back(line);
            start = end + 1;
        }
    }
    auto request = std::make_unique<quillnet::HttpRequest>();
    // A non-zero result is the error code; the request is destroyed with it and no handle is
    // registered.
    if (DWORD error = request->Open(options)) {
        Fail(error);
        return nullptr;
    }
    // The address record keeps no link to its session, so closing one leaves the other open.
    auto handle = std::make_unique<InternetHandle>();
    handle->request = std::move(request);
    t_lastError = 0;
    return Register(std::move(handle));
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, DWORD *lpdwBufferLength,
                    DWORD *lpdwIndex)
{
    InternetHandle *handle = Lookup(hRequest);
    if (!handle)
        return Fail(ERROR_INVALID_HANDLE);
    if (!handle->request)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    if (!lpdwBufferLength)
        return Fail(ERROR_INVALID_PARAMETER);
    const quillnet::HttpRequest &request = *handle->request;
    const DWORD level = dwInfoLevel & HTTP_QUERY_HEADER_MASK;
    const DWORD modifiers = dwInfoLevel & HTTP_QUERY_MODIFIER_FLAGS_MASK;
    // Of the modifier bits only HTTP_QUERY_FLAG_NUMBER is accepted: 0x20000005 is Content-Length
    // as a number, any other top bit gives ERROR_INVALID_PARAMETER.
    if (modifiers & ~HTTP_QUERY_FLAG_NUMBER)
        return Fail(ERROR_INVALID_PARAMETER);
    const DWORD index = lpdwIndex ? *lpdwIndex : 0;

    std::string value;
    bool found = false;
    switch (level) {
    case HTTP_QUERY_STATUS_CODE:
        // Found only at index 0 and only once a status above 0 has been received.
        found = index == 0 && request.StatusCode() > 0;
        value = std::to_string(request.StatusCode());
        break;
    case HTTP_QUERY_STATUS_TEXT:
        // Status text and raw headers are found at index 0 even when empty.
        found = index == 0;
        value = request.StatusText();
        break;
    case HTTP_QUERY_RAW_HEADERS_CRLF:
        found = index == 0;
        value = request.RawHeaders();
        break;
    case HTTP_QUERY_CUSTOM:
        // The buffer holds the header name, bounded by *lpdwBufferLength, and then receives the
        // value.
        if (!lpBuffer)
            return Fail(ERROR_INVALID_PARAMETER);
        found = request.FindHeader(
            std::string(static_cast<const char *>(lpBuffer),
                        strnlen(static_cast<const char *>(lpBuffer), *lpdwBufferLength)),
            index, value);
        break;
    default: {
        // Built once, on the first query that reaches this branch.
        static const std::unordered_map<DWORD, const char *> names = {
            {HTTP_QUERY_CONTENT_TYPE, "Content-Type"},
            {HTTP_QUERY_CONTENT_LENGTH, "Content-Length"},
            {HTTP_QUERY_DATE, "Date"},
            {HTTP_QUERY_LAST_MODIFIED, "Last-Modified"},
            {HTTP_QUERY_CONTENT_ENCODING, "Content-Encoding"},
            {HTTP_QUERY_LOCATION, "Location"},
            {HTTP_QUERY_SERVER, "Server"},
            {HTTP_QUERY_CONTENT_DISPOSITION, "Content-Disposition"},
        };
        auto it = names.find(level);
        if (it == names.end())
            return Fail(ERROR_INVALID_PARAMETER);
        found = request.FindHeader(it->second, index, value);
    }
    }
    // On a miss the buffer and *lpdwBufferLength are left as they were.
    if (!found)
        return Fail(ERROR_HTTP_HEADER_NOT_FOUND);

    if (modifiers & HTTP_QUERY_FLAG_NUMBER) {
        if (*lpdwBufferLength < sizeof(DWORD) || !lpBuffer) {
            *lpdwBufferLength = sizeof(DWORD);
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        // Skips leading blanks and tabs, then reads digits up to the first other character: "
        // 123abc" gives 123, and a value with no digits gives 0 yet still succeeds.
        size_t pos = value.find_first_not_of(" \t");
        unsigned long long number = 0;
        for (; pos != std::string::npos && pos < value.size() && value[pos] >= '0'
               && value[pos] <= '9';
             ++pos)
            number = std::min<unsigned long long>(number * 10 + unsigned(value[pos] - '0'),
                                                  0xFFFFFFFFull);
        DWORD result = DWORD(number);
        std::memcpy(lpBuffer, &result, sizeof result);
        *lpdwBufferLength = sizeof(DWORD);
    } else {
        // "text/html" (9 characters) needs 10 bytes; too few sets 10 and fails, while success
        // writes 10 bytes and sets 9.
        if (!lpBuffer || *lpdwBufferLength < value.size() + 1) {
            *lpdwBufferLength = DWORD(value.size() + 1);
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        std::memcpy(lpBuffer, value.c_str(), value.size() + 1);
        *lpdwBufferLength = DWORD(value.size());
    }
    // Advanced only on success, so a loop over repeated headers ends at
    // ERROR_HTTP_HEADER_NOT_FOUND.
    if (lpdwIndex)
        ++*lpdwIndex;
    t_lastError = 0;
    return TRUE;
}

BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                      DWORD *lpdwNumberOfBytesRead)
{
    // Zeroed before any check so every early failure reports 0 bytes.
    if (lpdwNumberOfBytesRead)
        *lpdwNumberOfBytesRead = 0;
    InternetHandle *handle = Lookup(hFile);
    if (!handle)
        return Fail(ERROR_INVALID_HANDLE);
    if (!handle->request)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    // A null buffer is allowed only for a read of zero bytes.
    if (!lpdwNumberOfBytesRead || (!lpBuffer && dwNumberOfBytesToRead > 0))
        return Fail(ERROR_INVALID_PARAMETER);
    size_t read = 0;
    DWORD error = handle->request->Read(static_cast<char *>(lpBuffer), dwNumberOfBytesToRead, read);
    *lpdwNumberOfBytesRead = DWORD(read);
    if (error)
        return Fail(error);
    t_lastError = 0;
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET hInternet)
{
    // Destroying the record after the locked block keeps other threads' lookups from waiting on a
    // request that is shutting down.
    std::unique_ptr<InternetHandle> handle;
    {
        std::lock_guard lock(g_handlesMutex);
        auto it = g_handles.find(hInternet);
        if (it == g_handles.end())
            return Fail(ERROR_INVALID_HANDLE);
        handle = std::move(it->second);
        g_handles.erase(it);
    }
    t_lastError = 0;
    return TRUE; // the request, if any, ends here, outside the lock
}

DWORD AfxGetLastInternetError()
{
    return t_lastError;
}

InternetTimeouts AfxGetInternetTimeouts()
{
    // Returned by value under the lock, so a reader gets all four fields from the same setting.
    std::lock_guard lock(g_timeoutsMutex);
    return g_timeouts;
}

void AfxSetInternetTimeouts(const InternetTimeouts &timeouts)
{
    std::lock_guard lock(g_timeoutsMutex);
    g_timeouts = timeouts;
}

void AfxCancelInternetRequests(BOOL bCancel)
{
    // Any non-zero BOOL counts as cancelled.
    g_cancelled = bCancel != FALSE;
}

BOOL AfxInternetRequestsCancelled()
{
    return g_cancelled ? TRUE : FALSE;
}
