#pragma once
// One HTTP GET over libcurl, driven in the calling thread: Open runs the transfer until the
// final response's headers are in, Read runs it until the caller's buffer is full or the body
// ended. Time-outs come from AfxGetInternetTimeouts at Open.

#include <string>
#include <utility>
#include <vector>

#include "platform/net/wininet.h"

namespace quillnet {

struct RequestOptions
{
    std::string url;       // as the program gave it; encoded here
    std::string userAgent; // empty: no User-Agent header
    std::string proxy;     // used with INTERNET_OPEN_TYPE_PROXY
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    DWORD flags = 0;
    std::vector<std::string> headers; // "Name: value" lines
};

class HttpRequest
{
public:
    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest &) = delete;
    HttpRequest &operator=(const HttpRequest &) = delete;

    // 0 once the final headers are in, else an ERROR_INTERNET_* code.
    DWORD Open(const RequestOptions &options);

    // The status code of the final response ("200"), its reason phrase, and its headers as
    // received (name, value after the colon's blanks).
    int StatusCode() const { return m_status; }
    const std::string &StatusText() const { return m_reason; }
    // The nth header of that name (ASCII case ignored); false when there is none.
    bool FindHeader(const std::string &name, DWORD index, std::string &value) const;
    // Status line and headers, each ended by "\r\n", then an empty line.
    std::string RawHeaders() const;

    // Copies up to count bytes, waiting until count bytes are there or the body ended. Returns
    // 0 with the count read, or an error code once the arrived bytes have all been returned.
    DWORD Read(char *buffer, size_t count, size_t &read);

    // Takes one line of a response's head as it arrived (line end included or not): a status
    // line starts a new response, a blank line ends its headers, others are headers.
    void TakeHeaderLine(std::string line);

    // Percent-encodes blanks, controls and bytes above 0x7F of an address.
    static std::string EncodeUrl(const std::string &url);

private:
    static size_t OnHeader(char *data, size_t size, size_t count, void *self);
    static size_t OnBody(char *data, size_t size, size_t count, void *self);
    // One round of the transfer: runs libcurl and waits up to waitMs for the socket.
    void Step(int waitMs);
    DWORD TransferError() const;

    void *m_easy = nullptr;  // CURL *
    void *m_multi = nullptr; // CURLM *
    void *m_headerList = nullptr;
    bool m_followRedirects = true;
    bool m_headersDone = false;
    bool m_done = false;
    int m_result = 0; // CURLcode once done
    DWORD m_idleMs = 0;
    int m_status = 0;
    std::string m_statusLine;
    std::string m_reason;
    bool m_locationSeen = false;
    std::vector<std::pair<std::string, std::string>> m_headers;
    std::string m_pending; // body bytes received and not yet read
    size_t m_pendingPos = 0;
    std::string m_error;
};

} // namespace quillnet
