#pragma once
// The extended frame window of the main window.

#include "platform/win/docview.h"

class CFrameWndEx : public CFrameWnd
{
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;
    // Creates the frame, then lets the application load its saved state.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr) override;

    DECLARE_MESSAGE_MAP()
};
