#pragma once
// The extended frame window of the main window: a ribbon and under it a caption bar across its
// width, a status bar, docking panes on its sides and the central view between them.

#include <vector>

#include "platform/framework/panes.h"
#include "platform/framework/ribbon.h"
#include "platform/framework/visualmanager.h"
#include "platform/win/docview.h"

class CFrameWndEx : public CFrameWnd
{
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;
    // Creates the frame, then lets the application load its saved state.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr) override;

    // The sides panes may dock on (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle) { m_dwDockingAlignment = dwDockStyle; }
    DWORD GetEnabledDocking() const { return m_dwDockingAlignment; }
    // The sides where panes may be pinned and hidden to a tab.
    BOOL EnableAutoHidePanes(DWORD dwDockStyle);
    DWORD GetAutoHideAlignment() const { return m_dwAutoHideAlignment; }
    // Docks the pane on the side its style names, within what both the frame and the pane allow
    // (the left side when they share none); the target rectangle is not used.
    void DockPane(CBasePane *pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void ShowPane(CBasePane *pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);
    // Bars that are plain windows (the ribbon, the status bar): shown or hidden, and the frame's
    // layout gives their room to the client area on its next pass (delayed or not).
    void ShowPane(CWnd *pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);
    // The ribbon created on this frame; nullptr when it has none.
    CMFCRibbonBar *GetRibbonBar() const { return m_pRibbonBar; }
    // The frame never shows a print preview.
    BOOL IsPrintPreview() const { return FALSE; }
    // Lays the bars and the docking area out at once (a caption bar shown or hidden takes or
    // gives its room now), then fits the view to the client area.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The ribbon registers itself with its frame when it is created.
    void OnRibbonCreated(CMFCRibbonBar *pBar) { m_pRibbonBar = pBar; }

    DECLARE_MESSAGE_MAP()

private:
    DWORD m_dwDockingAlignment = 0;
    DWORD m_dwAutoHideAlignment = 0;
    CMFCRibbonBar *m_pRibbonBar = nullptr;
};
