#pragma once
// The web view of the cloud-disk pane: a link to a download of a known cloud site, or to a
// playable media file, is not followed but handed to the downloader as a download command.

#include "platform/platform.h"

class CPanHtmlView : public CHtmlView
{
    DECLARE_DYNCREATE(CPanHtmlView)
public:
    CPanHtmlView() = default;

    // Whether a link is a cloud site's download link or a playable media address.
    static bool IsInterceptedLink(const CString &strUrl);

    CString m_strNavigateUrl;               // the link last intercepted
    CString m_strFileName = "dorvsoft.mp4"; // the downloaded file's name
    CString m_strCommand;                   // the download command last sent
    CString m_strTitle;                     // the page's title
    int m_bDocumentComplete = 0;            // set when a page has loaded; the pane clears it

    void OnInitialUpdate() override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                           void *baPostedData, LPCTSTR lpszHeaders, BOOL *pbCancel) override;
    // A link for a new window opens in this view.
    void OnNewWindow3(void **ppDisp, BOOL *Cancel, DWORD dwFlags, LPCTSTR bstrUrlContext,
                      LPCTSTR bstrUrl) override;
    void OnTitleChange(LPCTSTR lpszText) override;
    void OnDocumentComplete(LPCTSTR lpszURL) override;

protected:
    // The view is a member of its pane: its window going does not delete it.
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
