#pragma once
// The player pane: the docking pane that holds the player window.

#include "platform/platform.h"
#include "playback/playerdlg.h"

class CPlayerPane : public CDockablePane
{
    DECLARE_DYNAMIC(CPlayerPane)
public:
    CPlayerPane() = default;

    CPlayerDlg m_dlgPlayer;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The player window follows the pane only once start-up is done; before, it keeps the size
    // it was created with.
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd *pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()
};
