/*
 * Hosts the ActiveX control of the class id below as a child window and forwards Navigate through
 * its dispatch interface.
 */
#include "controls/explorer1.h"

IMPLEMENT_DYNCREATE(CExplorer1, CWnd)

CLSID const &CExplorer1::GetClsid()
{
    static const CLSID clsid = {
        0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
    return clsid;
}

BOOL CExplorer1::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                        CWnd *pParentWnd, UINT nID, void *)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CExplorer1::Navigate(LPCTSTR URL, VARIANT *Flags, VARIANT *TargetFrameName, VARIANT *PostData,
                          VARIANT *Headers)
{
    // One BSTR followed by four VARIANT pointers, passed to dispatch member 0x68 as a method with
    // no return value.
    static const BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(0x68, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, URL, Flags, TargetFrameName,
                 PostData, Headers);
}
