#pragma once
// A central web view for web dictionaries and translation sites: browser commands, five
// translation sites, an address box on the main window's ribbon with a history of typed
// addresses (IEAdress.data, newest first), and a copy-and-look-up of the selected text.

#include "platform/platform.h"

class CMyHtmlView : public CHtmlView
{
    DECLARE_DYNCREATE(CMyHtmlView)
public:
    CMyHtmlView();

    static constexpr UINT_PTR TIMER_COPY_LOOKUP = 100;
    static constexpr UINT_PTR TIMER_COPY_LOOKUP_AGAIN = 200;
    // The newest address and this many older ones are kept.
    static constexpr int kMaxOlderAddresses = 50;

    void OnAddressGo();
    void OnBack();
    void OnForward();
    void OnStop();
    void OnRefresh();
    void OnHome();
    void OnFind();
    void OnSiteFirst();
    void OnSiteSecond();
    void OnSiteThird();
    void OnSiteFourth();
    void OnSiteFifth();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();

    CString m_strText;
    CMFCRibbonBar *m_pRibbonBar = nullptr;
    CMFCRibbonComboBox *m_pAddressBox = nullptr;
    CComboBox m_comboBox; // never created
    CStdioFile m_fileHistory;
    CString m_strHistoryPath;
    CStringArray m_arrHistoryLines;
    int m_nIndex = 0;
    CString m_strLine;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void navigateSite(const CString &strUrl);
    void updateHistory(const CString &strAddress);
    // Copies the page's selection to the clipboard and has the main window look it up.
    void copyAndLookUp();
};
