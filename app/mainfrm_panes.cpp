// Pane widths and the layouts built on them, the frame's size handler, and small frame
// operations no command reaches.

#include <algorithm>
#include <utility>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "app/showmsgdlg.h"

namespace {

// The narrowest a pane set beside the other one is made, unless it asks for less.
constexpr int kUsablePaneWidth = 320;

// The divider of the side the pane is docked on and that side's rectangle (its shown panes
// together); nullptr while the pane floats or was never docked.
CPaneDivider *DockedSide(CDockablePane &pane, CRect &rect)
{
    CPaneDivider *pDivider = pane.GetDefaultPaneDivider();
    if (!pDivider)
        return nullptr;
    BOOL bLeftBar = FALSE;
    CPaneContainer *pContainer = pDivider->FindPaneContainer(&pane, bLeftBar);
    if (!pContainer)
        return nullptr;
    while (pContainer->GetParentContainer())
        pContainer = pContainer->GetParentContainer();
    pContainer->GetWindowRect(rect, FALSE);
    return pDivider;
}

// The docking library sets no width directly: the divider of the pane's side moves by the
// difference between the wanted size and the size of the side's outermost container.
void SetDockedPaneWidth(CDockablePane &pane, int nWidth)
{
    CRect rect;
    CPaneDivider *pDivider = DockedSide(pane, rect);
    if (!pDivider)
        return;
    CPoint offset(0, 0);
    switch (pDivider->GetCurrentAlignment()) {
    case CBRS_ALIGN_RIGHT:
        offset.x = rect.Width() - nWidth;
        break;
    case CBRS_ALIGN_LEFT:
        offset.x = nWidth - rect.Width();
        break;
    case CBRS_ALIGN_TOP:
        offset.y = nWidth - rect.Height();
        break;
    case CBRS_ALIGN_BOTTOM:
        offset.y = rect.Height() - nWidth;
        break;
    default:
        break;
    }
    pDivider->Move(offset, TRUE);
}

int PaneWidth(CWnd &pane)
{
    CRect rect;
    pane.GetWindowRect(rect);
    return rect.Width();
}

} // namespace

void CMainFrame::SetDictPaneWidth(int nWidth)
{
    SetPaneWidthBeside(m_wndWordPane, nWidth, m_wndPlayerPane);
}

void CMainFrame::SetPlaylistPaneWidth(int nWidth)
{
    SetDockedPaneWidth(m_wndPlaylistPane, nWidth);
}

void CMainFrame::SetPlayerPaneWidth(int nWidth)
{
    SetPaneWidthBeside(m_wndPlayerPane, nWidth, m_wndWordPane);
}

// With both panes shown, one on each side of the central view, the view keeps a third of the
// frame's client width (the span of the two sides), so the text beside a playing video stays
// readable after a look-up. The pane being set takes what the other leaves it, down to a usable
// width; below that the other pane gives way, and gets its width back in RecalcLayout once the
// pane set is hidden. Otherwise the pane takes its width up to the central area's last pixel.
void CMainFrame::SetPaneWidthBeside(CDockablePane &pane, int nWidth, CDockablePane &other)
{
    RecalcLayout(); // panes just shown or docked take their places first
    CRect rcSide, rcOther;
    CPaneDivider *pDivider = pane.IsVisible() ? DockedSide(pane, rcSide) : nullptr;
    CPaneDivider *pOther = other.IsVisible() ? DockedSide(other, rcOther) : nullptr;
    const DWORD sides[] = {pDivider ? pDivider->GetCurrentAlignment() : 0,
                           pOther ? pOther->GetCurrentAlignment() : 0};
    const bool bFacing = (sides[0] | sides[1]) == (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    if (!bFacing) {
        SetDockedPaneWidth(pane, nWidth);
        return;
    }
    // A central area squeezed out of sight keeps its last size; it counts as none.
    CRect rcCentral;
    GetClientRect(rcCentral);
    ClientToScreen(rcCentral);
    const CRect &rcLeft = sides[0] == CBRS_ALIGN_LEFT ? rcSide : rcOther;
    const CRect &rcRight = sides[0] == CBRS_ALIGN_LEFT ? rcOther : rcSide;
    const bool bCentralShown = rcCentral.left >= rcLeft.right && rcCentral.right <= rcRight.left;
    const int nCentral = bCentralShown ? rcCentral.Width() : 0;
    const int nClient = rcRight.right - rcLeft.left;
    // What both panes may take together; the dividers' own pixels are already outside it.
    const int nPanes = rcSide.Width() + rcOther.Width() + nCentral - (nClient + 2) / 3;
    const int nUsable = std::min(kUsablePaneWidth, nPanes / 2);
    const int nTarget =
        std::max(std::min(nWidth, nPanes - rcOther.Width()), std::min(nWidth, nUsable));
    const int nOther = nPanes - nTarget;
    if (nOther < rcOther.Width()) {
        if (!m_paneGaveWay.pGaveWay)
            m_paneGaveWay = {&pane, &other, rcOther.Width()};
        SetDockedPaneWidth(other, nOther);
    }
    SetDockedPaneWidth(pane, nTarget);
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    CFrameWndEx::RecalcLayout(bNotify);
    if (!m_paneGaveWay.pSetPane || m_paneGaveWay.pSetPane->IsVisible())
        return;
    const PaneGaveWay gaveWay = std::exchange(m_paneGaveWay, {});
    if (gaveWay.pGaveWay->IsVisible())
        SetDockedPaneWidth(*gaveWay.pGaveWay, gaveWay.nWidthBefore);
}

// Half the screen. Beside the player the width rule of SetPaneWidthBeside governs; otherwise
// the playlist (the catalogue takes the whole width while it is browsed) gives up what the
// dictionary would lack, and the pixel the central area keeps.
void CMainFrame::OnOpenDict()
{
    DockPane(&m_wndWordPane);
    m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    const int nWidth = theApp.m_nScreenCx / 2;
    SetDictPaneWidth(nWidth);
    const int nLacking = nWidth - PaneWidth(m_wndWordPane);
    if (nLacking <= 0 || m_wndPlayerPane.IsVisible() || !m_wndPlaylistPane.IsVisible())
        return;
    SetDockedPaneWidth(m_wndPlaylistPane, PaneWidth(m_wndPlaylistPane) - nLacking - 1);
    SetDictPaneWidth(nWidth);
}

// The dictionary and the player out of the way first, then the playlist across the screen.
void CMainFrame::Relayout()
{
    m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
    DockPane(&m_wndPlaylistPane);
    m_wndPlaylistPane.ShowPane(TRUE, FALSE, FALSE);
    SetPlaylistPaneWidth(theApp.m_nScreenCx);
}

// The layer reports the central area's size, which also changes when a pane's divider moves;
// the mini layout follows the frame's own width and only when the frame itself was resized.
void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CFrameWndEx::OnSize(nType, cx, cy);
    const CRect rectOld = m_rectFrame;
    GetWindowRect(m_rectFrame);
    if (theApp.m_strMsgDlgCreated.GetLength() > 2 && theApp.m_pShowMsgDlg
        && theApp.m_pShowMsgDlg->GetSafeHwnd())
        theApp.m_pShowMsgDlg->MoveWindow(m_rectFrame.left + 10, m_rectFrame.bottom - 60,
                                         m_rectFrame.Width() - 10, 30, TRUE);
    if (theApp.m_bMiniStyle != 0 && m_rectFrame.Size() != rectOld.Size())
        SetPlayerPaneWidth(m_rectFrame.Width());
}

BOOL CMainFrame::IsDirectory(const CString &strPath)
{
    CFileFind finder;
    BOOL bDirectory = FALSE;
    if (finder.FindFile(strPath)) {
        finder.FindNextFile();
        bDirectory = finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
    }
    finder.Close();
    return bDirectory;
}

// Default security: no descriptor, the handle not inherited.
BOOL CMainFrame::MakeDirectory(const CString &strPath)
{
    return CreateDirectory(strPath, nullptr);
}

CString CMainFrame::GetOsVersionName()
{
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    if (!GetVersionEx(&info))
        return "";
    const DWORD major = info.dwMajorVersion, minor = info.dwMinorVersion;
    if (major == 5)
        return "winxp";
    if (major == 6 && minor == 0)
        return "vista";
    if (major == 6 && minor == 1)
        return "win7";
    if ((major == 6 && minor == 2) || (major > 6 && minor == 0))
        return "win8";
    return "";
}

CString CMainFrame::FormatAssTime(CString strMilliseconds)
{
    return theApp.FormatAssTime(strMilliseconds);
}
