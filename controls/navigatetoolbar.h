#pragma once
// The toolbar of the docking panes: its buttons are updated by the pane that owns it, and it is
// never listed in the frame's toolbar menus. The panes that carry one share its layout: the
// toolbar across the top, an address or word box under it, the pane's views below.

#include <initializer_list>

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

    // Makes the toolbar of resource nID, with its images, owned by the pane and sending its
    // commands to the pane alone.
    void CreateForPane(CWnd *pPane, UINT nID);
    // The toolbar across the pane's top, the box under it (its height includes its drop-down
    // list of nBoxListHeight pixels), and the views from nViewTop below the toolbar to the
    // pane's bottom. Windows not made yet are left out.
    void LayOutPane(CWnd &pane, CComboBox &box, int nBoxListHeight, int nViewTop,
                    std::initializer_list<CWnd *> views);
};

// The regular interface font at the given height, made once per height for the program.
CFont *PaneBoxFont(int nHeight);
