/*
 * Keeps a list of addresses with a current position and shows each one through the window's web
 * view. Navigate2 edits the list, while back, forward and refresh only move the position. Every
 * path ends in show, which records the location, navigates the widget and, only when the window is
 * a web view, raises the title and document-complete events.
 */
#include "platform/web/htmlview.h"

#include "platform/web/webview_p.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNCREATE(CHtmlView, CView)

HWND CHtmlView::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    if (cs.hwndParent && !parent)
        return nullptr;
    auto *browser = new WebView(parent);
    browser->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    return RegisterWindow(this, browser, nullptr, cs.hwndParent, nID, DWORD(cs.style),
                          cs.dwExStyle);
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD, LPCTSTR, LPCTSTR, LPVOID, DWORD)
{
    const CString strURL = lpszURL ? lpszURL : "";
    // A new address drops the addresses ahead; the shown address again adds no entry.
    if (m_history.empty() || m_history[m_nHistoryPos] != strURL) {
        if (!m_history.empty())
            m_history.resize(m_nHistoryPos + 1);
        m_history.push_back(strURL);
        m_nHistoryPos = m_history.size() - 1;
    }
    show(strURL);
}

void CHtmlView::GoBack()
{
    // Position 0 is the oldest entry, so GoBack does nothing there.
    if (m_nHistoryPos > 0)
        show(m_history[--m_nHistoryPos]);
}

void CHtmlView::GoForward()
{
    if (m_nHistoryPos + 1 < m_history.size())
        show(m_history[++m_nHistoryPos]);
}

void CHtmlView::Refresh()
{
    if (!m_history.empty())
        show(m_history[m_nHistoryPos]);
}

void CHtmlView::GoHome()
{
    Navigate2("about:blank");
}

void CHtmlView::show(const CString &strURL)
{
    m_strLocation = strURL;
    // When the window is no web view, the location is still set but no events follow.
    if (!NavigateWindow(m_hWnd, m_strLocation))
        return;
    const CString strTitle = DocumentTitle(m_hWnd);
    OnTitleChange(strTitle.IsEmpty() ? m_strLocation : strTitle);
    OnDocumentComplete(m_strLocation);
}
