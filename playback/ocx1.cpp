/*
 * Wraps an ActiveX control by fixed CLSID: Create ignores its class name and context and passes
 * the rest to CreateControl.
 */
#include "playback/ocx1.h"

IMPLEMENT_DYNCREATE(COcx1, CWnd)

CLSID const &COcx1::GetClsid()
{
    static const CLSID clsid = {
        0x6BF52A52, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
    return clsid;
}

BOOL COcx1::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                   CWnd *pParentWnd, UINT nID, void *)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}
