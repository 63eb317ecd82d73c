// The caption bar: its creation and the messages it shows. Timer 2400 hides a message when its
// seconds have run out (mainfrm_timers.cpp).

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"

namespace {

// The bar's font: the regular interface font at height 20, made on the first creation and kept
// for the whole run.
CFont &CaptionFont()
{
    static CFont font;
    if (!font.GetSafeHandle()) {
        LOGFONT lf{};
        GetGlobalData()->fontRegular.GetLogFont(&lf);
        lf.lfHeight = 20;
        font.CreateFontIndirect(&lf);
    }
    return font;
}

} // namespace

// The message bar at the bottom of the client area; OnCreate hides it right away.
BOOL CMainFrame::CreateCaptionBar()
{
    if (!m_wndCaptionBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, this, ID_VIEW_CAPTION_BAR,
                                -1, TRUE))
        return FALSE;
    m_wndCaptionBar.SetPaneAlignment(CBRS_ALIGN_BOTTOM);
    m_wndCaptionBar.SetFlatBorder(FALSE);
    m_wndCaptionBar.SetMargin(0);
    m_wndCaptionBar.SetText("这是一个例子！", CMFCCaptionBar::ALIGN_LEFT);
    m_wndCaptionBar.m_clrBarBackground = theApp.m_crRed;
    m_wndCaptionBar.m_clrBarText = theApp.m_crWhite;
    m_wndCaptionBar.SetBitmap(IDB_CAPTION_INFO, RGB(255, 255, 255), FALSE,
                              CMFCCaptionBar::ALIGN_LEFT);
    m_wndCaptionBar.SetFont(&CaptionFont(), TRUE);
    m_wndCaptionBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

// Shows the text with the kind's icon and colour for nSeconds (then timer 2400 hides it). A
// message that comes while the player is full screen is dropped, not kept for later.
void CMainFrame::ShowCaptionMessage(int nKind, CString strText, int nSeconds)
{
    if (theApp.m_bFullscreen)
        return;
    theApp.m_nCaptionCountdown = nSeconds;
    m_wndCaptionBar.ShowPane(TRUE, FALSE, FALSE);
    m_wndCaptionBar.SetText(strText, CMFCCaptionBar::ALIGN_LEFT);

    UINT nIcon = IDI_CAPTION_NOTICE;
    COLORREF crBack = theApp.m_crGreen;
    if (nKind == 1) {
        nIcon = IDI_CAPTION_ERROR;
        crBack = theApp.m_crRed;
    } else if (nKind == 2) {
        nIcon = IDI_CAPTION_WARNING;
        crBack = theApp.m_crOrange;
    }
    m_hStatusIcon = static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nIcon),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    m_wndCaptionBar.m_clrBarText = theApp.m_crWhite;
    m_wndCaptionBar.m_clrBarBackground = crBack;
    m_wndCaptionBar.SetIcon(m_hStatusIcon, CMFCCaptionBar::ALIGN_LEFT);
    m_wndCaptionBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
