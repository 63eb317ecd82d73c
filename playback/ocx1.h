#pragma once
// Wrapper of the embedded media-player control. Nothing creates one: the program's video goes
// through libvlc; this platform hosts no such control, so Create fails without a window.

#include "platform/platform.h"

class COcx1 : public CWnd
{
    DECLARE_DYNCREATE(COcx1)
public:
    COcx1() = default;

    // Creates the media-player control; the class name and the creation context are ignored.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                CWnd *pParentWnd, UINT nID, void *pContext = nullptr) override;

    static CLSID const &GetClsid();
};
