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
    m_strLocation = lpszURL ? lpszURL : "";
    NavigateWindow(m_hWnd, m_strLocation);
}
