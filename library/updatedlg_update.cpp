// The automatic update check on the update window's worker thread, the request that both update
// checks send, and the header query it shares with the size and package probes.

#include "app/quillmerereader.h"
#include "library/updatedlg.h"
#include "platform/net/hosts.h"
#include "platform/net/internetsession.h"
#include "platform/net/wininet.h"

namespace {

constexpr DWORD kQueryFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY;

} // namespace

BOOL CUpdateDlg::QueryHeaders(const CString &strUrl, CString &strStatus, CString &strLength)
{
    strStatus.Empty();
    strLength.Empty();
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    BOOL bAnswered = FALSE;
    CHttpFile *pFile = nullptr;
    try {
        pFile = static_cast<CHttpFile *>(session.OpenURL(strUrl, 1, kQueryFlags, nullptr, 0));
        pFile->QueryInfo(HTTP_QUERY_STATUS_CODE, strStatus);
        pFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, strLength);
        strStatus.Trim();
        strLength.Trim();
        bAnswered = TRUE;
    } catch (CException *e) {
        e->Delete();
    }
    delete pFile;
    session.Close();
    return bAnswered;
}

CUpdateDlg::ServerAnswer CUpdateDlg::QueryServerStamp(const CString &strServer,
                                                      const CString &strProductId,
                                                      CString &strStamp)
{
    CString strUrl = "http://" + strServer + "/update/tmpPrdID/update.data";
    strUrl.Replace("tmpPrdID", strProductId);
    CString strStatus;
    if (!QueryHeaders(strUrl, strStatus, strStamp))
        return ServerAnswer::NoAnswer;
    // Only a 200 answer tells the server's length; an error page or an answer without a length
    // never counts as a version.
    if (strStatus != "200" || strStamp.IsEmpty()) {
        strStamp.Empty();
        return ServerAnswer::BadStatus;
    }
    return ServerAnswer::Answered;
}

int CUpdateDlg::StartUpdateCheck(CString strFirst, CString strSecond)
{
    m_job.strUrl = std::move(strFirst);
    m_job.strLocalPath = std::move(strSecond);
    m_job.hWnd = GetSafeHwnd();
    // The worker reads copies taken now, never the application object.
    UpdateCheckJob check{m_job, theApp.m_strServerIp, theApp.m_strProductId,
                         theApp.m_strLocalUpdateSize};
    RunWorker([check = std::move(check)] { UpdateCheckThreadProc(check); });
    return 1;
}

UINT CUpdateDlg::UpdateCheckThreadProc(UpdateCheckJob job)
{
    if (!InternetGetConnectedState(nullptr, 0))
        return 2;
    if (job.strProductId.IsEmpty() || job.strServerIp.IsEmpty())
        return 2;
    CString strStamp;
    if (QueryServerStamp(job.strServerIp, job.strProductId, strStamp) != ServerAnswer::Answered)
        return 2;
    if (strStamp == job.strLocalUpdateSize)
        return 0;
    theApp.PostStatusMessageKind(
        3, "检测到有新版本软件可用，如果您想更新软件，请点击[配置]页里面的[更新软件]按钮。", 5);
    return 1;
}

CString CUpdateDlg::ReadProductId()
{
    theApp.m_strProductId.Empty();
    if (PathFileExists(theApp.m_strPrdIdPath)
        && m_fileText.Open(theApp.m_strPrdIdPath, CFile::modeRead | CFile::typeText)) {
        CString strLine;
        m_fileText.ReadString(strLine);
        m_fileText.Close();
        theApp.m_strProductId = strLine.Trim();
    }
    return theApp.m_strProductId;
}

// The maker's second host, resolved as the update server is; the address is kept but unused.
CString CUpdateDlg::ResolveDomainAddress()
{
    theApp.m_strDomainIp = AfxResolveServerHost(AfxGetServerHost(HOST_DOMAIN_SERVER));
    return theApp.m_strDomainIp;
}
