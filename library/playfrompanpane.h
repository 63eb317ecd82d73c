#pragma once
// The cloud-disk pane: a browser toolbar, an address box with the history of visited pages
// (the user-data table PanAdressTable) and the page view, whose download links go to the
// downloader. Nothing in the program creates the pane.

#include "controls/navigatetoolbar.h"
#include "library/panhtmlview.h"
#include "platform/platform.h"
#include "resources/resource.h"

// The pane's toolbar: updated by the pane, never listed in the frame's toolbar menus.
class CPanNavigateToolBar : public CNavigateToolBar
{};

class CPlayFromPanPane : public CDockablePane
{
    DECLARE_DYNAMIC(CPlayFromPanPane)
public:
    // Timers: the address chosen from the list (one shot), the history row once the page has
    // loaded, and two that nothing starts.
    enum { TIMER_POST = 100, TIMER_CHOSEN = 300, TIMER_HISTORY = 400, TIMER_UNUSED = 500 };

    CString m_strCommand;
    CString m_strAddress;
    CString m_strPrevAddress;
    CString m_strNavigatedAddress;
    CPanHtmlView m_wndPage;
    CPanHtmlView m_wndHiddenPage; // laid out like the page, never shown
    CPanNavigateToolBar m_wndToolBar;
    CComboBox m_comboAddress;
    int m_nBracketPos = 0;

    BOOL PreTranslateMessage(MSG *pMsg) override;
    void AdjustLayout();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnBack();
    void OnForward();
    void OnStop();
    void OnRefresh();
    void OnHomePage();
    void OnSearch();
    void OnMaxPane();
    void OnComboCloseUp();
    void OnComboDropDown();

    DECLARE_MESSAGE_MAP()

private:
    // The address box's text as an address to show ("" when the box holds none); a history
    // entry "address  (title)" gives its address. With bEnter, texts under 10 characters give
    // "".
    CString TypedAddress(bool bEnter);
    // Sends the page to the text; false (with a message) when it is no web address.
    bool NavigateTo(const CString &strAddress);
    void FillHistory();
};
