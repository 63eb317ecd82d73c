#pragma once
// The player pane: the docking pane that holds the player window.

#include "platform/platform.h"

class CPlayerPane : public CDockablePane
{
    DECLARE_DYNAMIC(CPlayerPane)
public:
    CPlayerPane() = default;

    void OnContextMenu(CWnd *pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()
};
