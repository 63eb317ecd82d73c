/*
 * Hosts the player window in a docking pane. OnCreate makes it a 500 by 500 child; OnSize later
 * stretches both it and its video control to fill the pane.
 */
#include "playback/playerpane.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNAMIC(CPlayerPane, CDockablePane)

BEGIN_MESSAGE_MAP(CPlayerPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

int CPlayerPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_dlgPlayer.Create(CPlayerDlg::IDD, this);
    m_dlgPlayer.ShowWindow(SW_SHOWNORMAL);
    m_dlgPlayer.MoveWindow(0, 0, 500, 500);
    return 0;
}

void CPlayerPane::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    if (theApp.m_strStartupDone.GetLength() > 1) {
        m_dlgPlayer.MoveWindow(0, 0, cx, cy);
        // The video control is sized here as well, because the player window does not size it
        // while docked.
        m_dlgPlayer.m_wndVideo.MoveWindow(0, 0, cx, cy);
    }
}

// The pane shows no menu of its own.
void CPlayerPane::OnContextMenu(CWnd *, CPoint)
{}
