#pragma once
// The main frame window.

#include "platform/platform.h"

class CMainFrame : public CFrameWndEx
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;

    // The folder of the program, with a trailing backslash.
    static CString GetAppDirectory();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDropFiles(HDROP hDropInfo);

    DECLARE_MESSAGE_MAP()
};
