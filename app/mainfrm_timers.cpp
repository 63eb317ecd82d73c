// The frame's timers: each block tests its own id, so one block runs per call.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"

namespace {

// Hands the pending status message (two or more bytes) to the caption bar and empties it; a
// one-byte text stays pending.
void ShowPendingStatus(CMainFrame &frame)
{
    CString strText;
    int nKind = 0;
    int nSeconds = 0;
    if (theApp.TakeStatusMessage(strText, nKind, nSeconds))
        frame.ShowCaptionMessage(nKind, strText, nSeconds);
}

} // namespace

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // One-second poll.
    if (nIDEvent == 1300) {
        ShowPendingStatus(*this);
    }

    // Caption-bar countdown: the bar hides on the first tick after the seconds have run out.
    if (nIDEvent == 2400) {
        if (theApp.m_nCaptionCountdown > 0)
            --theApp.m_nCaptionCountdown;
        else if (m_wndCaptionBar.IsVisible())
            m_wndCaptionBar.ShowPane(FALSE, FALSE, FALSE);
    }

    // Pending status message.
    if (nIDEvent == 5000) {
        ShowPendingStatus(*this);
    }
}
