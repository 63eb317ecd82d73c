#pragma once
// Wrapper of the embedded web-browser control.

#include "platform/platform.h"

class CExplorer1 : public CWnd
{
    DECLARE_DYNCREATE(CExplorer1)
public:
    CExplorer1() = default;

    // Creates the web-browser control; the class name and the creation context are ignored.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                CWnd *pParentWnd, UINT nID, void *pContext = nullptr) override;
    // Loads the address (a web address or a file path) in the control itself when the target
    // frame name is empty.
    void Navigate(LPCTSTR URL, VARIANT *Flags, VARIANT *TargetFrameName, VARIANT *PostData,
                  VARIANT *Headers);

    static CLSID const &GetClsid();
};
