#pragma once
// The framework's Internet classes over the layer's HTTP calls (wininet.h): a session opens an
// address and gives back an HTTP file object once the response headers are in; failures are
// thrown as CInternetException pointers.

#include "platform/core/cstring.h"
#include "platform/core/exception.h"
#include "platform/core/file.h"
#include "platform/net/wininet.h"

constexpr DWORD PRE_CONFIG_INTERNET_ACCESS = INTERNET_OPEN_TYPE_PRECONFIG;
constexpr DWORD LOCAL_INTERNET_ACCESS = INTERNET_OPEN_TYPE_DIRECT;
constexpr DWORD CERN_PROXY_INTERNET_ACCESS = INTERNET_OPEN_TYPE_PROXY;

class CInternetException : public CException
{
public:
    DECLARE_DYNAMIC(CInternetException)

    explicit CInternetException(DWORD dwError, DWORD_PTR dwContext = 0)
        : m_dwError(dwError), m_dwContext(dwContext)
    {}
    // "Internet error <code>" with a short English description.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                         UINT *pnHelpContext = nullptr) const override;

    DWORD m_dwError;
    DWORD_PTR m_dwContext;
};

// Throws a new CInternetException with the error and context.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// The body of an opened address. Read blocks as InternetReadFile does and throws
// CInternetException when the transfer fails; writing and seeking are not possible and do
// nothing. The caller deletes the object (closing it first is optional).
class CInternetFile : public CStdioFile
{
public:
    ~CInternetFile() override;

    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    operator HINTERNET() const { return m_hFile; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    // The address as opened.
    CString GetFileURL() const { return m_strURL; }

protected:
    CInternetFile(HINTERNET hFile, LPCTSTR pstrURL, DWORD_PTR dwContext);

    HINTERNET m_hFile;
    CString m_strURL;
    DWORD_PTR m_dwContext;
    ULONGLONG m_nPosition = 0;
};

class CHttpFile : public CInternetFile
{
public:
    // Takes over the address handle (closed with the object).
    CHttpFile(HINTERNET hFile, LPCTSTR pstrURL, DWORD_PTR dwContext);

    // The header as text, exactly as the server sent it after the colon's blanks; FALSE and
    // the empty text when the response has no such header. HTTP_QUERY_STATUS_CODE gives the
    // three digits, HTTP_QUERY_STATUS_TEXT the reason phrase.
    BOOL QueryInfo(DWORD dwInfoLevel, CString &str, DWORD *lpdwIndex = nullptr) const;
    // The header as a number (HTTP_QUERY_FLAG_NUMBER is implied); FALSE when missing.
    BOOL QueryInfo(DWORD dwInfoLevel, DWORD &dwResult, DWORD *lpdwIndex = nullptr) const;
    BOOL QueryInfoStatusCode(DWORD &dwStatusCode) const;
};

class CInternetSession : public CObject
{
public:
    DECLARE_DYNAMIC(CInternetSession)

    // A null agent means the application's name (AfxGetAppName). INTERNET_FLAG_ASYNC is not
    // supported: the constructor then throws CInternetException.
    explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS,
                              LPCTSTR pstrProxyName = nullptr, LPCTSTR pstrProxyBypass = nullptr,
                              DWORD dwFlags = 0);
    ~CInternetSession() override;
    CInternetSession(const CInternetSession &) = delete;
    CInternetSession &operator=(const CInternetSession &) = delete;

    // Opens an http or https address (InternetOpenUrlA with the flags and headers given) and
    // returns a new CHttpFile once the response headers are in, any status. Throws
    // CInternetException when the address cannot be opened (bad address, unknown scheme, no
    // connection, time-out).
    CStdioFile *OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext = 1,
                        DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII, LPCTSTR pstrHeaders = nullptr,
                        DWORD dwHeadersLength = 0);
    // Ends the session; files already opened stay usable. Safe to call twice.
    virtual void Close();

    operator HINTERNET() const { return m_hSession; }
    DWORD_PTR GetContext() const { return m_dwContext; }

private:
    HINTERNET m_hSession = nullptr;
    DWORD_PTR m_dwContext;
};
