#include "library/panhtmlview.h"

#include "app/quillmerereader.h"
#include "playback/netaddressbar.h"
#include "resources/messageids.h"

IMPLEMENT_DYNCREATE(CPanHtmlView, CHtmlView)

BEGIN_MESSAGE_MAP(CPanHtmlView, CHtmlView)
END_MESSAGE_MAP()

namespace {

// The link patterns of the cloud sites the page recognises.
constexpr const char *kFurtherSiteName = "cloud.example.info";
constexpr const char *kDiskIndexPage = "http://netdisk.example.com/netdisk/index.html";
constexpr const char *kDownloadHost = "http://d.netdisk.example.com/";
constexpr const char *kSecondDownloadHost = "http://d2.netdisk.example.com/download/";
constexpr const char *kDownloadNode = "http://203.0.113.7:8080/cdlnode/dl/";
// A download server whose links are rewritten to the address that serves them.
constexpr const char *kOldServerAddress = "198.51.100.10";
constexpr const char *kNewServerAddress = "198.51.100.20";

bool StartsWith(const CString &strText, const char *pszStart)
{
    return strText.Find(pszStart) == 0;
}

bool Has(const CString &strText, const char *pszPart)
{
    return strText.Find(pszPart) >= 0;
}

} // namespace

bool CPanHtmlView::IsInterceptedLink(const CString &u)
{
    const bool bHttp = StartsWith(u, "http://");
    if (bHttp && Has(u, "/file/") && Has(u, "expires"))
        return true;
    if (bHttp
        && (Has(u, "fid=") || Has(u, "method=Download.downloadFile&qid")
            || Has(u, "method=Share.download&fhash") || Has(u, "share.php?method=Share.download&")))
        return true;
    if (bHttp && Has(u, "file=") && Has(u, kFurtherSiteName))
        return true;
    const bool bIndexPage = Has(u, kDiskIndexPage);
    if (!bIndexPage) {
        if ((Has(u, kDownloadHost) || Has(u, kSecondDownloadHost)) && Has(u, "f=") && Has(u, "h="))
            return true;
        if (Has(u, "http://") && Has(u, "/file/") && Has(u, "key=") && Has(u, "mode=download"))
            return true;
    }
    if (Has(u, kDownloadNode))
        return true;
    if (bHttp && Has(u, "cts=") && Has(u, "ctk="))
        return true;
    return theApp.IsPlayableUrl(u) != 0 && !bIndexPage;
}

void CPanHtmlView::OnInitialUpdate()
{
    // The page starts blank: the layer's browser has no home page of its own.
}

// A link that names a download is never followed: the downloader gets it. The address is
// trimmed (a link ending in "%20" arrives with a blank) and checked as it is written; one that
// could not be a command's data (D14) is refused with the address error.
void CPanHtmlView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD, LPCTSTR, void *, LPCTSTR,
                                     BOOL *pbCancel)
{
    CString strUrl = lpszURL ? lpszURL : "";
    m_strNavigateUrl = strUrl;
    if (!IsInterceptedLink(strUrl))
        return;
    *pbCancel = TRUE;
    strUrl.Trim();
    strUrl.Replace(kOldServerAddress, kNewServerAddress);
    m_strFileName = "dorvsoft.mp4";
    const CString strCommand = "DorvSoftDlAndPlay:    " + strUrl + "    " + theApp.m_strDownloadDir
                               + "    " + m_strFileName;
    if (!CNetAddressBar::IsValidNetAddress(strUrl) || !theApp.IsSafeDownloaderCommand(strCommand)) {
        AfxTrace(TraceLevel::Warning, "cloud page: link refused: %s", strUrl.GetString());
        theApp.PostStatusMessageKind(1, "输入的网址错误！", 5);
        return;
    }
    theApp.m_nSavedPlayTime = 0;
    if (!theApp.IsProcessRunning(theApp.m_strDownloaderExePath))
        ShellExecute(nullptr, "open", theApp.m_strDownloaderExePath, nullptr, nullptr, SW_HIDE);
    m_strCommand = strCommand;
    theApp.m_strForwardCommand = m_strCommand;
    if (CWnd *pMain = AfxGetMainWnd())
        AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, m_strCommand);
}

void CPanHtmlView::OnNewWindow3(void **, BOOL *Cancel, DWORD, LPCTSTR, LPCTSTR bstrUrl)
{
    Navigate2(bstrUrl);
    *Cancel = TRUE;
}

void CPanHtmlView::OnTitleChange(LPCTSTR lpszText)
{
    m_strTitle = lpszText;
}

void CPanHtmlView::OnDocumentComplete(LPCTSTR lpszURL)
{
    m_bDocumentComplete = 1;
    CHtmlView::OnDocumentComplete(lpszURL);
}

void CPanHtmlView::PostNcDestroy()
{}
