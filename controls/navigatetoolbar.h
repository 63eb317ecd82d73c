#pragma once
// The toolbar of the docking panes: its buttons are updated by the pane that owns it, and it is
// never listed in the frame's toolbar menus.

#include "platform/platform.h"

class CNavigateToolBar : public CMFCToolBar
{
public:
    void OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler) override
    {
        (void)pTarget;
        CMFCToolBar::OnUpdateCmdUI(GetOwner(), bDisableIfNoHndler);
    }
    BOOL AllowShowOnList() const override { return FALSE; }
};
