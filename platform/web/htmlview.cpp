#include "platform/web/htmlview.h"

#include <QTextBrowser>
#include <QUrl>

#include "platform/core/paths.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNCREATE(CHtmlView, CView)

HWND CHtmlView::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    if (cs.hwndParent && !parent)
        return nullptr;
    auto *browser = new QTextBrowser(parent);
    browser->setOpenLinks(false);
    browser->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    return RegisterWindow(this, browser, nullptr, cs.hwndParent, nID, DWORD(cs.style),
                          cs.dwExStyle);
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD, LPCTSTR, LPCTSTR, LPVOID, DWORD)
{
    m_strLocation = lpszURL ? lpszURL : "";
    auto *browser = qobject_cast<QTextBrowser *>(Widget(m_hWnd));
    if (!browser)
        return;
    CString address = m_strLocation;
    if (address.Left(8).CompareNoCase("file:///") == 0)
        address = address.Mid(8);
    const bool remote = address.Find("://") > 0;
    if (remote || address.IsEmpty() || !PathFileExists(address)) {
        browser->clear();
        return;
    }
    browser->setSource(QUrl::fromLocalFile(QString::fromStdString(ToOsPath(address))));
}
