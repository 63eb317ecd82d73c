#pragma once
// A view that shows a web page. Local pages (program paths or file: addresses) are shown by the
// layer's own HTML renderer; other addresses are recorded as the location and left blank.

#include <vector>

#include "platform/win/docview.h"

class CHtmlView : public CView
{
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView() = default;

    void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                   LPCTSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr,
                   DWORD dwPostDataLen = 0);
    CString GetLocationURL() const { return m_strLocation; }
    // The view's history of addresses: back and forward show the neighbouring address again
    // (a local page read anew) and do nothing at either end; refresh shows the current one again.
    void GoBack();
    void GoForward();
    void Refresh();
    // Shows the browser's home page, a blank page ("about:blank"), as a new address.
    void GoHome();
    // Pages are shown whole when they are navigated to: there is no loading to stop.
    void Stop() {}
    // A silent view shows no dialog for script errors of its pages.
    void SetSilent(BOOL bNewValue) { m_bSilent = bNewValue; }
    BOOL GetSilent() const { return m_bSilent; }

    // Events of the page. A followed link first comes here; *pbCancel stops it.
    virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                   void *baPostedData, LPCTSTR lpszHeaders, BOOL *pbCancel)
    {
        (void)lpszURL, (void)nFlags, (void)lpszTargetFrameName, (void)baPostedData,
            (void)lpszHeaders, (void)pbCancel;
    }
    // A link asks for a new window for bstrUrl (the browser's NewWindow3 event, dispatch id
    // 273). The layer opens no second browser: unless *Cancel is set the request is only traced.
    virtual void OnNewWindow3(void **ppDisp, BOOL *Cancel, DWORD dwFlags, LPCTSTR bstrUrlContext,
                              LPCTSTR bstrUrl)
    {
        (void)ppDisp, (void)Cancel, (void)dwFlags, (void)bstrUrlContext, (void)bstrUrl;
    }

    // The shown page's title (its address when it has none), then the end of its loading; both
    // come after every page shown, a blank one included.
    virtual void OnTitleChange(LPCTSTR lpszText) { (void)lpszText; }
    virtual void OnDocumentComplete(LPCTSTR lpszURL) { (void)lpszURL; }

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    void show(const CString &strURL);

    CString m_strLocation;
    std::vector<CString> m_history;
    size_t m_nHistoryPos = 0;
    BOOL m_bSilent = FALSE;
};
