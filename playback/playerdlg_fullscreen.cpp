// Full screen: the player window leaves its parent for the desktop as a maximised pop-up, and
// the control strip at the bottom of the screen.

#include "app/quillmerereader.h"
#include "playback/playerdlg.h"

// Order matters here. The parent is saved before SetParent replaces it, and WS_CHILD gives way to
// WS_POPUP before the move to the desktop, so SW_SHOWMAXIMIZED then fills the screen.
void CPlayerDlg::EnterFullscreen()
{
    if (theApp.m_bMiniStyle)
        theApp.m_strRestoreMode = "Normal";
    theApp.m_bTopMost = 0;
    SetTimer(TimerMinimizeMain, 500, nullptr);
    m_player.SetFullscreen(true);
    // theApp.m_bFullscreen and the player's own flag are set together, but ShowControls,
    // HideControls and the menu's update handlers read only the player's flag.
    theApp.m_bFullscreen = 1;
    m_pSavedParent = GetParent();
    ModifyStyle(WS_CHILD, WS_POPUP);
    SetParent(CWnd::GetDesktopWindow());
    ShowWindow(SW_SHOWMAXIMIZED);
}

// Undoes EnterFullscreen in reverse order: normal size first, then child style, then the saved
// parent. The strip is left as it is, unlike in LeaveFullscreen.
void CPlayerDlg::ExitFullscreen()
{
    theApp.m_bFullscreen = 0;
    m_player.SetFullscreen(false);
    ShowWindow(SW_SHOWNORMAL);
    ModifyStyle(WS_POPUP, WS_CHILD);
    SetParent(m_pSavedParent);
    SetTimer(TimerRestoreMain, 500, nullptr);
}

void CPlayerDlg::ShowControls()
{
    if (!m_player.IsFullscreen())
        return;
    // With a 1920 by 1080 screen, x0 is 832. The video covers 0 to 1015, the seek bar sits at 1015
    // and the bar back at 1030. The buttons sit at y 1034 from x 832 in 32-pixel steps, and the
    // volume pair is stacked at x 1056.
    const int cx = theApp.m_nScreenCx, cy = theApp.m_nScreenCy;
    const int x0 = cx / 2 - 128;
    auto place = [](CWnd &wnd, int x, int y, int w, int h) {
        wnd.ShowWindow(SW_SHOWNORMAL);
        wnd.MoveWindow(x, y, w, h);
    };
    place(m_wndVideo, 0, 0, cx, cy - 65);
    place(m_sliderSeek, 0, cy - 65, cx, 15);
    m_sliderSeek.SetFocus();
    place(m_wndBarBack, 0, cy - 50, cx, 50);
    place(m_btnState, 10, cy - 46, 100, 32);
    place(m_btnOpen, x0, cy - 46, 32, 32);
    place(m_btnStop, x0 + 32, cy - 46, 32, 32);
    place(m_btnPrev, x0 + 64, cy - 46, 32, 32);
    place(m_btnPlay, x0 + 96, cy - 46, 32, 32);
    place(m_btnNext, x0 + 128, cy - 46, 32, 32);
    place(m_btnReset, x0 + 160, cy - 46, 32, 32);
    place(m_btnSound, x0 + 192, cy - 46, 32, 32);
    place(m_btnVolumeUp, x0 + 224, cy - 46, 16, 16);
    place(m_btnVolumeDown, x0 + 224, cy - 30, 16, 16);
    place(m_btnTime, cx - 135, cy - 46, 125, 32);
    place(m_btnDownload, cx - 375, cy - 46, 240, 32);
}

void CPlayerDlg::HideControls()
{
    if (m_player.IsFullscreen())
        m_wndVideo.MoveWindow(0, 0, theApp.m_nScreenCx, theApp.m_nScreenCy);
    else
        m_wndVideo.MoveWindow(0, 0, m_nClientCx, m_nClientCy);
    m_sliderSeek.ShowWindow(SW_HIDE);
    m_wndBarBack.ShowWindow(SW_HIDE);
    // The loop ends at the first index for which StripButton gives null.
    for (int i = 0; CButtonST *button = StripButton(i); ++i)
        button->ShowWindow(SW_HIDE);
}

void CPlayerDlg::LeaveFullscreen()
{
    theApp.m_bFullscreen = 0;
    m_player.SetFullscreen(false);
    ShowWindow(SW_SHOWNORMAL);
    ModifyStyle(WS_POPUP, WS_CHILD);
    SetParent(m_pSavedParent);
    HideControls();
}
