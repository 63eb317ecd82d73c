// The central views and the player pane: switching the active view, bringing the player forward.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"
#include "vocabulary/wordonlineview.h"

namespace {

// The views a switch can make, by view id. A view class joins this table with its own change.
struct ViewClass
{
    UINT nViewId;
    CRuntimeClass *pClass;
};
const ViewClass kCreatableViews[] = {
    {501, RUNTIME_CLASS(CQuillmereReaderView)},
};

// The id a view carries while it is not active: its class's id, 501 for any other class.
UINT InactiveViewId(CView *pView)
{
    for (const ViewClass &view : kCreatableViews)
        if (pView->IsKindOf(view.pClass))
            return view.nViewId;
    if (pView->IsKindOf(RUNTIME_CLASS(CWordOnlineView)))
        return 32833;
    return 501;
}

} // namespace

// Views are made once and kept: a later switch finds the window by its id. The active view
// carries the first-pane id, so callers never ask for the id of the view that is active.
void CMainFrame::SwitchView(UINT nViewId)
{
    m_pOldView = GetActiveView();
    m_pNewView = dynamic_cast<CView *>(GetDlgItem(int(nViewId)));
    if (!m_pNewView) {
        CRuntimeClass *pClass = nullptr;
        for (const ViewClass &view : kCreatableViews)
            if (view.nViewId == nViewId)
                pClass = view.pClass;
        if (!pClass)
            return;
        CCreateContext context;
        context.m_pNewViewClass = pClass;
        context.m_pCurrentDoc = m_pOldView ? m_pOldView->GetDocument() : nullptr;
        context.m_pCurrentFrame = this;
        m_pNewView = dynamic_cast<CView *>(CreateView(&context, nViewId));
        if (!m_pNewView)
            return;
        m_pNewView->OnInitialUpdate();
    }
    SetActiveView(m_pNewView, TRUE);
    m_pNewView->ShowWindow(SW_SHOW);
    if (m_pOldView) {
        m_pOldView->ShowWindow(SW_HIDE);
        m_pOldView->SetDlgCtrlID(int(InactiveViewId(m_pOldView)));
    }
    m_pNewView->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    RecalcLayout(TRUE);
}

// Half the screen beside a real subtitle database, the whole screen for the blank one.
void CMainFrame::OnShowPlayer()
{
    m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlayerPane.ShowPane(TRUE, FALSE, FALSE);
    DockPane(&m_wndPlayerPane);
    m_wndPlayerPane.m_dlgPlayer.ShowWindow(SW_SHOW);
    theApp.m_strPlayerShown = "true";
    const bool bRealScript =
        theApp.m_strCurScriptPath != theApp.m_strBlankScriptPath && theApp.m_bHasScript != 0;
    m_wndPlayerPane.SetPaneWidth(bRealScript ? theApp.m_nScreenCx / 2 : theApp.m_nScreenCx);
}
