#include "playback/playerpane.h"

IMPLEMENT_DYNAMIC(CPlayerPane, CDockablePane)

BEGIN_MESSAGE_MAP(CPlayerPane, CDockablePane)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// The pane shows no menu of its own.
void CPlayerPane::OnContextMenu(CWnd *, CPoint)
{}
