/*
 * Builds the toolbar that a docking pane carries and stacks the pane's toolbar, box and views top
 * to bottom. It also hands out shared interface fonts, one per height.
 */
#include "controls/navigatetoolbar.h"

#include <algorithm>
#include <map>
#include <memory>

void CNavigateToolBar::CreateForPane(CWnd *pPane, UINT nID)
{
    Create(pPane, AFX_DEFAULT_TOOLBAR_STYLE, nID);
    // Toolbar and images come from the same resource id, loaded as locked so they stay fixed.
    LoadToolBar(nID, 0, 0, TRUE);
    LoadBitmap(nID, 0, 0, TRUE);
    SetOwner(pPane);
    // Commands go only to the pane that owns the toolbar, not through the frame.
    SetRouteCommandsViaFrame(FALSE);
}

void CNavigateToolBar::LayOutPane(CWnd &pane, CComboBox &box, int nBoxListHeight, int nViewTop,
                                  std::initializer_list<CWnd *> views)
{
    if (!pane.GetSafeHwnd())
        return;
    CRect rc;
    pane.GetClientRect(rc);
    // Height of the toolbar laid out horizontally; 0 when it has no window, so the box then starts
    // at the pane's top.
    const int h = GetSafeHwnd() ? CalcFixedLayout(FALSE, TRUE).cy : 0;
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (GetSafeHwnd())
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), h, flags);
    if (box.GetSafeHwnd())
        box.SetWindowPos(nullptr, rc.left, rc.top + h, rc.Width(), h + nBoxListHeight, flags);
    // A 300-high pane with a 24-high toolbar and nViewTop 22 puts views at 46 with height 254; a
    // pane too short gets height 0, not a negative one.
    for (CWnd *pView : views)
        if (pView && pView->GetSafeHwnd())
            pView->SetWindowPos(nullptr, rc.left, rc.top + h + nViewTop, rc.Width(),
                                std::max(0, rc.Height() - h - nViewTop), flags);
}

CFont *PaneBoxFont(int nHeight)
{
    // Made once for the program and kept to its end, as windows may still use them.
    static std::map<int, std::unique_ptr<CFont>> fonts;
    // operator[] inserts an empty pointer the first time a height is asked for, and the font is
    // then made in that slot.
    std::unique_ptr<CFont> &pFont = fonts[nHeight];
    if (!pFont) {
        pFont = std::make_unique<CFont>();
        LOGFONT lf{};
        GetGlobalData()->fontRegular.GetLogFont(&lf);
        lf.lfHeight = nHeight;
        pFont->CreateFontIndirect(&lf);
    }
    return pFont.get();
}
