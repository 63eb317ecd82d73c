#include <QUrl>

#include "platform/core/paths.h"
#include "platform/web/navigation.h"
#include "platform/web/webview_p.h"
#include "platform/win/wnd_p.h"

namespace {

std::vector<afxtest::NavigationRecord> &navigations()
{
    static std::vector<afxtest::NavigationRecord> records;
    return records;
}

} // namespace

namespace afx {

WebView::WebView(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
}

void WebView::Navigate(const CString &url)
{
    CString address = url;
    if (address.Left(8).CompareNoCase("file:///") == 0)
        address = address.Mid(8);
    const bool remote = address.Find("://") > 0;
    if (remote || address.IsEmpty() || !PathFileExists(address)) {
        setSource(QUrl());
        clear();
        return;
    }
    const QUrl local = QUrl::fromLocalFile(QString::fromStdString(ToOsPath(address)));
    if (source() == local)
        reload();
    else
        setSource(local);
}

bool NavigateWindow(HWND hWnd, const CString &url)
{
    auto *view = dynamic_cast<WebView *>(Widget(hWnd));
    if (!view)
        return false;
    navigations().push_back({hWnd, url});
    view->Navigate(url);
    return true;
}

QWidget *MakeWebView(const CREATESTRUCT &, QWidget *parent)
{
    return new WebView(parent);
}

} // namespace afx

namespace afxtest {

const std::vector<NavigationRecord> &Navigations()
{
    return navigations();
}

void ClearNavigations()
{
    navigations().clear();
}

CString WebViewText(HWND hWnd)
{
    auto *view = dynamic_cast<afx::WebView *>(afx::Widget(hWnd));
    return view ? afx::FromQString(view->toPlainText()) : CString();
}

} // namespace afxtest
