// The control host: the embedded controls the program creates by class id, mapped onto the
// layer's own widgets. Only the web-browser control is hosted: its class id makes a web view, and
// its Navigate member (dispatch id 0x68) navigates it.

#include <cstdarg>

#include "platform/core/trace.h"
#include "platform/web/webview_p.h"
#include "platform/win/wnd_p.h"

namespace {

const CLSID kWebBrowserClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const DISPID kDispidNavigate = 0x68;

} // namespace

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                         CWnd *pParentWnd, UINT nID, CFile *, BOOL, BSTR)
{
    if (!(clsid == kWebBrowserClsid)) {
        AfxTrace(TraceLevel::Error, "control host: class id %08X is not hosted (control %u)",
                 unsigned(clsid.Data1), nID);
        return FALSE;
    }
    return CreateEx(0, "WebBrowser", lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE, void *, const BYTE *pbParamInfo, ...)
{
    const bool navigate = dwDispID == kDispidNavigate && (wFlags & DISPATCH_METHOD) && pbParamInfo
                          && pbParamInfo[0] == VT_BSTR;
    if (!navigate) {
        AfxTrace(TraceLevel::Error, "control host: member %ld (flags %u) is not supported",
                 long(dwDispID), unsigned(wFlags));
        return;
    }
    va_list args;
    va_start(args, pbParamInfo);
    const char *url = va_arg(args, const char *);
    va_end(args);
    if (!afx::NavigateWindow(m_hWnd, url ? url : ""))
        AfxTrace(TraceLevel::Error, "control host: window %p is no web-browser control",
                 static_cast<void *>(m_hWnd));
}
