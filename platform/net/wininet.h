#pragma once
// The program's HTTP client calls over libcurl: sessions, addresses opened with their response
// headers, header queries, blocking reads and the connection state, with the original flag and
// error values. Only http and https addresses are served.
//
// Time-outs (see InternetTimeouts): connecting, name resolution included, 5 s; the final
// response's headers must arrive within 10 s of the start of the request; a read fails when no
// byte arrives for 20 s. Redirects are followed (at most 10) unless
// INTERNET_FLAG_NO_AUTO_REDIRECT is given. Nothing is cached: INTERNET_FLAG_RELOAD sends
// "Cache-Control: no-cache" and "Pragma: no-cache", INTERNET_FLAG_PRAGMA_NOCACHE sends
// "Pragma: no-cache". Loopback addresses never go through a proxy.
//
// Handles may be used from any thread, one thread at a time per handle; a request runs in the
// thread that calls, with no thread of its own.

#include "platform/core/types.h"

using HINTERNET = void *;
using INTERNET_PORT = WORD;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY = 4;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_RAW_DATA = 0x40000000;
constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
constexpr DWORD INTERNET_FLAG_ASYNC = 0x10000000;
constexpr DWORD INTERNET_FLAG_PASSIVE = 0x08000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_DONT_CACHE = INTERNET_FLAG_NO_CACHE_WRITE;
constexpr DWORD INTERNET_FLAG_MAKE_PERSISTENT = 0x02000000;
constexpr DWORD INTERNET_FLAG_FROM_CACHE = 0x01000000;
constexpr DWORD INTERNET_FLAG_OFFLINE = INTERNET_FLAG_FROM_CACHE;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000;
constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;
constexpr DWORD INTERNET_FLAG_READ_PREFETCH = 0x00100000;
constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;
constexpr DWORD INTERNET_FLAG_NO_AUTH = 0x00040000;
constexpr DWORD INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP = 0x00008000;
constexpr DWORD INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS = 0x00004000;
constexpr DWORD INTERNET_FLAG_IGNORE_CERT_DATE_INVALID = 0x00002000;
constexpr DWORD INTERNET_FLAG_IGNORE_CERT_CN_INVALID = 0x00001000;
constexpr DWORD INTERNET_FLAG_RESYNCHRONIZE = 0x00000800;
constexpr DWORD INTERNET_FLAG_HYPERLINK = 0x00000400;
constexpr DWORD INTERNET_FLAG_NO_UI = 0x00000200;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
constexpr DWORD INTERNET_FLAG_CACHE_ASYNC = 0x00000080;
constexpr DWORD INTERNET_FLAG_FORMS_SUBMIT = 0x00000040;
constexpr DWORD INTERNET_FLAG_NEED_FILE = 0x00000010;
constexpr DWORD INTERNET_FLAG_TRANSFER_ASCII = 0x00000001;
constexpr DWORD INTERNET_FLAG_TRANSFER_BINARY = 0x00000002;

constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;
constexpr DWORD INTERNET_CONNECTION_PROXY = 0x04;
constexpr DWORD INTERNET_CONNECTION_MODEM_BUSY = 0x08;
constexpr DWORD INTERNET_RAS_INSTALLED = 0x10;
constexpr DWORD INTERNET_CONNECTION_OFFLINE = 0x20;
constexpr DWORD INTERNET_CONNECTION_CONFIGURED = 0x40;

// Header queries: the level is one of these, optionally with HTTP_QUERY_FLAG_NUMBER.
constexpr DWORD HTTP_QUERY_CONTENT_TYPE = 1;
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_DATE = 9;
constexpr DWORD HTTP_QUERY_LAST_MODIFIED = 11;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_STATUS_TEXT = 20;
constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;
constexpr DWORD HTTP_QUERY_CONTENT_ENCODING = 29;
constexpr DWORD HTTP_QUERY_LOCATION = 33;
constexpr DWORD HTTP_QUERY_SERVER = 37;
constexpr DWORD HTTP_QUERY_CONTENT_DISPOSITION = 47;
constexpr DWORD HTTP_QUERY_CUSTOM = 65;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;
constexpr DWORD HTTP_QUERY_MODIFIER_FLAGS_MASK = 0xF0000000;
constexpr DWORD HTTP_QUERY_HEADER_MASK = 0x0000FFFF;

constexpr DWORD HTTP_STATUS_OK = 200;
constexpr DWORD HTTP_STATUS_NOT_FOUND = 404;

// Error codes carried by CInternetException and kept as the calling thread's last net error.
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_HTTP_REDIRECT_FAILED = 12156;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

// Answers from the machine's network interfaces: TRUE with INTERNET_CONNECTION_LAN (and
// INTERNET_CONNECTION_PROXY when a proxy is configured in the environment) when an interface
// other than loopback is up with an address; else FALSE with INTERNET_CONNECTION_OFFLINE.
// The environment variable QUILLMERE_NET_CONNECTED ("1" or "0") and
// afxtest::SetInternetConnected override the machine's answer. lpdwFlags may be null.
BOOL InternetGetConnectedState(DWORD *lpdwFlags, DWORD dwReserved);

// A session handle; nothing is sent yet. lpszAgent (null: none) is the User-Agent of its
// requests. INTERNET_FLAG_ASYNC is not supported (NULL). Access types PRECONFIG use the proxy of
// the environment (http_proxy, ...); DIRECT uses none; PROXY uses lpszProxy.
HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy,
                        LPCSTR lpszProxyBypass, DWORD dwFlags);
// Sends a GET of the address and returns once the final response's headers have arrived (any
// status), or NULL on failure. lpszHeaders are extra request lines separated by "\r\n";
// dwHeadersLength is their length, or (DWORD)-1 for a terminated text. Bytes the address may
// not carry (blanks, controls, bytes above 0x7F) are sent percent-encoded.
HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders,
                           DWORD dwHeadersLength, DWORD dwFlags, DWORD_PTR dwContext);
// Copies a header of the final response: as text (terminated; *lpdwBufferLength becomes the
// length without the terminator, or the size needed with it and ERROR_INSUFFICIENT_BUFFER), or
// with HTTP_QUERY_FLAG_NUMBER as a DWORD (decimal digits after leading blanks; beyond 32 bits
// it saturates at 0xFFFFFFFF). HTTP_QUERY_CUSTOM takes the header name from the buffer. A
// missing header gives FALSE (ERROR_HTTP_HEADER_NOT_FOUND) and leaves the buffer as it was.
// lpdwIndex, when given, picks the n-th header of that name and is advanced on success.
BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, DWORD *lpdwBufferLength,
                    DWORD *lpdwIndex);
// Blocks until dwNumberOfBytesToRead bytes have arrived or the body ended (TRUE; 0 bytes at the
// end). A transfer that fails (a body shorter than its Content-Length, a closed connection, no
// byte for the idle time-out) first returns the bytes that did arrive with TRUE, then FALSE.
BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                      DWORD *lpdwNumberOfBytesRead);
// Closes a session or address handle; a handle that is not open gives FALSE. Sessions and the
// addresses opened through them are independent: each must be closed.
BOOL InternetCloseHandle(HINTERNET hInternet);

// The error of the calling thread's last failed net call (0 after a success).
DWORD AfxGetLastInternetError();

struct InternetTimeouts
{
    DWORD lookupMs = 5000;   // host look-up (gethostbyname)
    DWORD connectMs = 5000;  // name resolution and connection of a request
    DWORD headersMs = 10000; // from the start of a request to its final response's headers
    DWORD idleMs = 20000;    // longest wait for the next byte of a body
};
InternetTimeouts AfxGetInternetTimeouts();
// For tests and tools; applies to requests and look-ups started afterwards. Any thread.
void AfxSetInternetTimeouts(const InternetTimeouts &timeouts);

// While cancelled, every request in progress ends within a fraction of a second and every new
// one fails at once, with ERROR_INTERNET_OPERATION_CANCELLED: the program's exit uses it so that
// no worker is left waiting on the network. FALSE lifts it (tests). Any thread.
void AfxCancelInternetRequests(BOOL bCancel);
BOOL AfxInternetRequestsCancelled();
