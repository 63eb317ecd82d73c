/*
 * Wraps the HINTERNET calls in framework-style classes. The CInternetSession constructor opens a
 * session handle with InternetOpenA. OpenURL checks the address, opens it with InternetOpenUrlA
 * and hands the handle to a new CHttpFile, whose reads go through InternetReadFile and whose
 * header queries go through HttpQueryInfoA. Each failure is thrown as a heap-allocated
 * CInternetException pointer. Each object closes its own handle once and then nulls it, so a
 * second Close and the destructor do nothing.
 */
#include "platform/net/internetsession.h"

#include <cstdio>
#include <cstring>

#include "platform/core/trace.h"
#include "platform/win/winapp.h"

IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)

namespace {

// Short English text for the codes the HTTP layer reports; any other code gets the generic text.
const char *Describe(DWORD error)
{
    switch (error) {
    case ERROR_INTERNET_TIMEOUT:
        return "the operation timed out";
    case ERROR_INTERNET_INVALID_URL:
        return "the address is invalid";
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
        return "the address scheme is not supported";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
        return "the server name could not be resolved";
    case ERROR_INTERNET_CANNOT_CONNECT:
        return "the connection to the server failed";
    case ERROR_INTERNET_CONNECTION_ABORTED:
        return "the connection was aborted";
    case ERROR_INTERNET_CONNECTION_RESET:
        return "the connection was reset";
    case ERROR_INTERNET_OPERATION_CANCELLED:
        return "the operation was cancelled";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
        return "the server response was not valid";
    case ERROR_HTTP_REDIRECT_FAILED:
        return "the redirection failed";
    default:
        return "the request failed";
    }
}

} // namespace

// The help context is always 0. snprintf cuts the message at nMaxError and always ends it with a
// zero, giving e.g. "Internet error <code>: the operation timed out".
BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                         UINT *pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    std::snprintf(lpszError, nMaxError, "Internet error %u: %s", unsigned(m_dwError),
                  Describe(m_dwError));
    return TRUE;
}

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError)
{
    // Passing 0 means the calling thread's last internet error is used instead.
    if (dwError == 0)
        dwError = AfxGetLastInternetError();
    // Thrown as a pointer, so the handler owns the exception object.
    throw new CInternetException(dwError, dwContext);
}

CInternetFile::CInternetFile(HINTERNET hFile, LPCTSTR pstrURL, DWORD_PTR dwContext)
    : m_hFile(hFile), m_strURL(pstrURL), m_dwContext(dwContext)
{}

CInternetFile::~CInternetFile()
{
    CInternetFile::Close();
}

// After Close this returns 0, the same as the end of the body; the position counts only the bytes
// delivered.
UINT CInternetFile::Read(void *lpBuf, UINT nCount)
{
    if (!m_hFile)
        return 0;
    DWORD read = 0;
    if (!InternetReadFile(m_hFile, lpBuf, nCount, &read))
        AfxThrowInternetException(m_dwContext);
    m_nPosition += read;
    return read;
}

void CInternetFile::Write(const void *, UINT)
{
    // Only traces an error: the data is dropped and nothing is thrown.
    AfxTrace(TraceLevel::Error, "CInternetFile: %s cannot be written", m_strURL.GetString());
}

ULONGLONG CInternetFile::Seek(LONGLONG, UINT)
{
    // Seeking is not possible, so the arguments are ignored and the current position is returned.
    return m_nPosition;
}

ULONGLONG CInternetFile::GetLength() const
{
    // The length is never known here and is always reported as 0.
    return 0;
}

ULONGLONG CInternetFile::GetPosition() const
{
    return m_nPosition;
}

void CInternetFile::SetLength(ULONGLONG)
{}

void CInternetFile::Flush()
{}

void CInternetFile::Close()
{
    if (m_hFile) {
        InternetCloseHandle(m_hFile);
        m_hFile = nullptr;
    }
}

void CInternetFile::Abort()
{
    Close();
}

CHttpFile::CHttpFile(HINTERNET hFile, LPCTSTR pstrURL, DWORD_PTR dwContext)
    : CInternetFile(hFile, pstrURL, dwContext)
{}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString &str, DWORD *lpdwIndex) const
{
    str.Empty();
    if (!m_hFile)
        return FALSE;
    // Removed so the header is returned as text even if the caller asked for a number.
    dwInfoLevel &= ~HTTP_QUERY_FLAG_NUMBER;
    DWORD length = 0;
    // The size probe works on a copy of the index, so the caller's index is advanced only by the
    // second call.
    DWORD index = lpdwIndex ? *lpdwIndex : 0;
    // The first call reports the size needed (ERROR_INSUFFICIENT_BUFFER) or that the header is
    // missing.
    if (HttpQueryInfoA(m_hFile, dwInfoLevel, nullptr, &length, &index)
        || AfxGetLastInternetError() != ERROR_INSUFFICIENT_BUFFER)
        return FALSE;
    std::string buffer(length, '\0');
    if (!HttpQueryInfoA(m_hFile, dwInfoLevel, buffer.data(), &length, lpdwIndex))
        return FALSE;
    // Built from the length the second call reported, not from the buffer's full size.
    str = CString(buffer.data(), int(length));
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD &dwResult, DWORD *lpdwIndex) const
{
    if (!m_hFile)
        return FALSE;
    DWORD value = 0;
    // The numeric form always fits one DWORD, so no size probe is needed.
    DWORD length = sizeof value;
    if (!HttpQueryInfoA(m_hFile, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &value, &length, lpdwIndex))
        return FALSE;
    dwResult = value;
    return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD &dwStatusCode) const
{
    return QueryInfo(HTTP_QUERY_STATUS_CODE, dwStatusCode);
}

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCTSTR pstrProxyName, LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext)
{
    // A null agent falls back to the application's name.
    if (!pstrAgent)
        pstrAgent = AfxGetAppName();
    m_hSession = InternetOpenA(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    // A failure throws from the constructor, so no session object exists to close.
    if (!m_hSession)
        AfxThrowInternetException(dwContext);
}

CInternetSession::~CInternetSession()
{
    CInternetSession::Close();
}

void CInternetSession::Close()
{
    if (m_hSession) {
        InternetCloseHandle(m_hSession);
        m_hSession = nullptr;
    }
}

CStdioFile *CInternetSession::OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags,
                                      LPCTSTR pstrHeaders, DWORD dwHeadersLength)
{
    if (!m_hSession)
        AfxThrowInternetException(dwContext, ERROR_INVALID_HANDLE);
    CString url(pstrURL ? pstrURL : "");
    url.Trim();
    CString lower = url;
    lower.MakeLower();
    if (lower.Find("://") < 0)
        AfxThrowInternetException(dwContext, ERROR_INTERNET_INVALID_URL);
    if (lower.Find("http://") != 0 && lower.Find("https://") != 0)
        AfxThrowInternetException(dwContext, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    // A header text given with length 0 is passed as -1, which tells InternetOpenUrlA to find its
    // length from the ending zero.
    if (pstrHeaders && dwHeadersLength == 0)
        dwHeadersLength = DWORD(-1);
    HINTERNET hFile =
        InternetOpenUrlA(m_hSession, url, pstrHeaders, dwHeadersLength, dwFlags, dwContext);
    if (!hFile)
        AfxThrowInternetException(dwContext);
    // The caller owns the returned file; it keeps the trimmed address as its URL.
    return new CHttpFile(hFile, url, dwContext);
}
