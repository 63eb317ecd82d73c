/*
 * Runs one libcurl transfer synchronously through a multi handle that holds a single easy handle.
 * Open sets up the handle and calls Step until TakeHeaderLine (via OnHeader) or OnBody sets
 * m_headersDone, or Step sees the transfer end. Read then copies from m_pending, which OnBody
 * fills, calling Step whenever the buffer is empty. The flags m_headersDone and m_done and the
 * code m_result are the state that the callbacks, Step, Open and Read share, and Open must run
 * before Read. Once a read fails or times out, m_done is set, so later reads return the error
 * without waiting.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include <curl/curl.h>

#include "platform/core/trace.h"
#include "platform/net/httprequest_p.h"

namespace quillnet {

namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init runs once per process, however many requests are built and from whichever
// threads.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ASCII case-insensitive equality, used for header names such as "Location" and those passed to
// FindHeader.
bool EqualsNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

// Milliseconds left before the deadline, clamped to 0; callers treat 0 as expired.
int MsUntil(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<long long>(0, left.count()));
}

// Converts a finished transfer's CURLcode into the WinInet-style code the callers expect; CURLE_OK
// gives 0, and any code not listed gives ERROR_INTERNET_INTERNAL_ERROR.
DWORD MapCurlError(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_TOO_MANY_REDIRECTS:
        return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_PARTIAL_FILE:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_ABORTED_BY_CALLBACK:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// Only these statuses let a response be skipped as a followed redirect; 300 and 304 always count
// as final responses.
bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

HttpRequest::HttpRequest()
{
    GlobalInit();
    // Filled with zeros so that an empty first byte means libcurl wrote no message; Open and Read
    // then fall back to curl_easy_strerror.
    m_error.assign(CURL_ERROR_SIZE + 1, '\0');
}

HttpRequest::~HttpRequest()
{
    // The easy handle is detached from the multi handle before either is freed; the header list is
    // freed only after the easy handle that points at it.
    if (m_multi && m_easy)
        curl_multi_remove_handle(static_cast<CURLM *>(m_multi), static_cast<CURL *>(m_easy));
    if (m_easy)
        curl_easy_cleanup(static_cast<CURL *>(m_easy));
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM *>(m_multi));
    if (m_headerList)
        curl_slist_free_all(static_cast<curl_slist *>(m_headerList));
}

// Leaves '%' and all other printable ASCII untouched, so text that is already encoded stays as it
// is; "a b" gives "a%20b" and byte 0xE4 gives "%E4".
std::string HttpRequest::EncodeUrl(const std::string &url)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

DWORD HttpRequest::Open(const RequestOptions &options)
{
    if (AfxInternetRequestsCancelled())
        return ERROR_INTERNET_OPERATION_CANCELLED;
    const InternetTimeouts timeouts = AfxGetInternetTimeouts();
    m_idleMs = timeouts.idleMs;
    CURL *easy = curl_easy_init();
    CURLM *multi = curl_multi_init();
    // The handles are stored before the null check, so the destructor frees whichever one was
    // created.
    m_easy = easy;
    m_multi = multi;
    if (!easy || !multi)
        return ERROR_INTERNET_INTERNAL_ERROR;

    const std::string url = EncodeUrl(options.url);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Restricts both the first request and every redirect target to http and https.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error.data());
    // Kept because TakeHeaderLine must know whether a 3xx response with Location will be followed
    // or is final.
    m_followRedirects = !(options.flags & INTERNET_FLAG_NO_AUTO_REDIRECT);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, m_followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Only the connect time-out is given to libcurl; the header and idle time-outs are enforced by
    // the loops in Open and Read.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connectMs));
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name look-up that outlives its time-out is left to finish on its own instead of being
    // waited for when the request ends.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    if (!options.userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    // Direct access sets an empty proxy, which turns any proxy off; a named proxy is used only
    // with INTERNET_OPEN_TYPE_PROXY; otherwise libcurl's own proxy settings apply.
    if (options.accessType == INTERNET_OPEN_TYPE_DIRECT)
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    else if (options.accessType == INTERNET_OPEN_TYPE_PROXY && !options.proxy.empty())
        curl_easy_setopt(easy, CURLOPT_PROXY, options.proxy.c_str());
    // Loopback addresses never go through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // A proxy's own answer to CONNECT is not the server's response.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    curl_slist *list = nullptr;
    if (options.flags & INTERNET_FLAG_RELOAD)
        list = curl_slist_append(list, "Cache-Control: no-cache");
    if (options.flags & (INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE))
        list = curl_slist_append(list, "Pragma: no-cache");
    for (const std::string &line : options.headers)
        list = curl_slist_append(list, line.c_str());
    // libcurl keeps using the list until the handle is cleaned up, so it is stored here and freed
    // by the destructor.
    m_headerList = list;
    if (list)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    // The callbacks receive this pointer, which is why the class cannot be copied.
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return ERROR_INTERNET_INTERNAL_ERROR;

    // The header deadline is counted from here and covers connecting, redirects and interim
    // responses together.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeouts.headersMs);
    while (!m_headersDone && !m_done) {
        if (AfxInternetRequestsCancelled())
            return ERROR_INTERNET_OPERATION_CANCELLED;
        int left = MsUntil(deadline);
        if (left == 0) {
            AfxTrace(TraceLevel::Warning, "http: no response headers from %s within %u ms",
                     options.url.c_str(), unsigned(timeouts.headersMs));
            return ERROR_INTERNET_TIMEOUT;
        }
        // Waiting at most 200 ms per round lets cancellation be noticed about five times a second.
        Step(std::min(left, 200));
    }
    if (!m_headersDone) {
        // The transfer ended before a final response: a failure, or an answer without headers.
        DWORD error = TransferError();
        AfxTrace(TraceLevel::Warning, "http: %s failed: %s", options.url.c_str(),
                 m_error.c_str()[0] ? m_error.c_str() : curl_easy_strerror(CURLcode(m_result)));
        // A transfer that ended with CURLE_OK but never finished a header block is reported as an
        // invalid server response.
        return error ? error : DWORD(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    }
    // The transfer may still be running; body bytes that arrived with the headers are already
    // waiting in m_pending.
    return 0;
}

void HttpRequest::Step(int waitMs)
{
    auto *multi = static_cast<CURLM *>(m_multi);
    int running = 0;
    // Runs the transfer; the message loop below records the result, and with a single easy handle
    // any DONE message belongs to this transfer.
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            m_done = true;
            m_result = msg->data.result;
        }
    }
    // Sleeps on the socket only while the transfer runs and no unread body bytes are waiting, so
    // Read never waits for data it already has.
    if (!m_done && waitMs > 0 && !(m_headersDone && m_pending.size() > m_pendingPos))
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
}

DWORD HttpRequest::TransferError() const
{
    return MapCurlError(CURLcode(m_result));
}

size_t HttpRequest::OnHeader(char *data, size_t size, size_t count, void *self)
{
    static_cast<HttpRequest *>(self)->TakeHeaderLine(std::string(data, size * count));
    // Returning the full size tells libcurl every byte was taken; any other count would abort the
    // transfer.
    return size * count;
}

void HttpRequest::TakeHeaderLine(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new response (after a redirect or an interim answer): its headers replace those
        // of the previous one.
        m_headers.clear();
        m_locationSeen = false;
        m_statusLine = line;
        m_status = 0;
        m_reason.clear();
        size_t sp = line.find(' ');
        if (sp != std::string::npos) {
            // "HTTP/1.1 404 Not Found" gives status 404 and reason "Not Found"; "HTTP/2 200" gives
            // 200 and an empty reason.
            m_status = std::atoi(line.c_str() + sp + 1);
            size_t sp2 = line.find(' ', sp + 1);
            if (sp2 != std::string::npos)
                m_reason = line.substr(sp2 + 1);
        }
    } else if (line.empty()) {
        // For example, "100 Continue" is interim and a followed 302 with Location is replaced by
        // the next response; neither ends the headers. A 302 without Location, or with automatic
        // redirects off, is final.
        int status = m_status;
        bool interim = status >= 100 && status < 200;
        bool followed = m_followRedirects && IsRedirect(status) && m_locationSeen;
        if (!interim && !followed)
            m_headersDone = true;
    } else if (line[0] == ' ' || line[0] == '\t') {
        // A folded continuation of the previous header; one of blanks only adds nothing.
        size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && !m_headers.empty())
            m_headers.back().second += ' ' + line.substr(start);
    } else {
        // Lines without a colon are dropped; the value keeps any trailing blanks, since only CR
        // and LF were stripped.
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            size_t start = line.find_first_not_of(" \t", colon + 1);
            std::string value = start == std::string::npos ? std::string() : line.substr(start);
            if (EqualsNoCase(name, "Location"))
                m_locationSeen = true;
            m_headers.emplace_back(std::move(name), std::move(value));
        }
    }
}

size_t HttpRequest::OnBody(char *data, size_t size, size_t count, void *self)
{
    auto *request = static_cast<HttpRequest *>(self);
    // Body data means the headers are over, even if no blank line was seen.
    request->m_headersDone = true;
    // When every buffered byte has been read, the buffer is restarted instead of growing.
    if (request->m_pendingPos > 0 && request->m_pendingPos == request->m_pending.size()) {
        request->m_pending.clear();
        request->m_pendingPos = 0;
    }
    request->m_pending.append(data, size * count);
    return size * count;
}

// The index counts only headers of that name: with two Set-Cookie headers, index 1 gives the
// second. Only the final response's headers are searched, because each status line clears the
// list.
bool HttpRequest::FindHeader(const std::string &name, DWORD index, std::string &value) const
{
    for (const auto &header : m_headers) {
        if (EqualsNoCase(header.first, name)) {
            if (index == 0) {
                value = header.second;
                return true;
            }
            --index;
        }
    }
    return false;
}

// Rebuilt from the parsed lines, so folded headers come out joined onto one line and names keep
// the case they were sent in.
std::string HttpRequest::RawHeaders() const
{
    std::string raw = m_statusLine + "\r\n";
    for (const auto &header : m_headers)
        raw += header.first + ": " + header.second + "\r\n";
    return raw + "\r\n";
}

DWORD HttpRequest::Read(char *buffer, size_t count, size_t &read)
{
    read = 0;
    // The idle deadline restarts whenever new bytes arrive, so m_idleMs limits a silence, not the
    // whole read: with 30000 ms and data every 10 s, a read never times out.
    auto idleDeadline = Clock::now() + std::chrono::milliseconds(m_idleMs);
    bool timedOut = false;
    while (read < count) {
        size_t available = m_pending.size() - m_pendingPos;
        if (available > 0) {
            size_t n = std::min(available, count - read);
            std::memcpy(buffer + read, m_pending.data() + m_pendingPos, n);
            m_pendingPos += n;
            read += n;
            if (m_pendingPos == m_pending.size()) {
                m_pending.clear();
                m_pendingPos = 0;
            }
            continue;
        }
        // Checked only after the copy above, so bytes that arrived before the end or the time-out
        // are still handed out first.
        if (m_done || timedOut)
            break;
        if (AfxInternetRequestsCancelled()) {
            // Give the transfer up: later reads fail at once.
            m_done = true;
            m_result = CURLE_ABORTED_BY_CALLBACK;
            // Bytes already copied are returned as a success; the next call sees m_done and
            // reports the cancellation via TransferError.
            return read > 0 ? 0 : ERROR_INTERNET_OPERATION_CANCELLED;
        }
        size_t before = m_pending.size();
        int left = MsUntil(idleDeadline);
        if (left == 0) {
            timedOut = true;
            // Going back to the top reaches the break above, because nothing new has arrived since
            // the last check.
            continue;
        }
        Step(std::min(left, 200));
        if (m_pending.size() != before)
            idleDeadline = Clock::now() + std::chrono::milliseconds(m_idleMs);
    }
    // Any bytes count as success, even if the transfer failed right after them; the failure is
    // returned by the next call.
    if (read > 0)
        return 0;
    if (timedOut) {
        // Give the transfer up: later reads fail at once.
        AfxTrace(TraceLevel::Warning, "http: no data for %u ms, transfer abandoned",
                 unsigned(m_idleMs));
        m_done = true;
        // Later reads find m_done with this result and return ERROR_INTERNET_TIMEOUT at once.
        m_result = CURLE_OPERATION_TIMEDOUT;
        return ERROR_INTERNET_TIMEOUT;
    }
    if (m_done && m_result != CURLE_OK) {
        AfxTrace(TraceLevel::Warning, "http: transfer failed: %s",
                 m_error.c_str()[0] ? m_error.c_str() : curl_easy_strerror(CURLcode(m_result)));
        return TransferError();
    }
    // A finished transfer with nothing left gives 0 with read = 0, which marks the end of the
    // body.
    return 0;
}

} // namespace quillnet
