// Pane widths and the layouts built on them, the frame's size handler, and small frame
// operations no command reaches.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "app/showmsgdlg.h"

namespace {

// The docking library sets no width directly: the divider of the pane's side moves by the
// difference between the wanted size and the size of the side's outermost container.
void SetDockedPaneWidth(CDockablePane &pane, int nWidth)
{
    CPaneDivider *pDivider = pane.GetDefaultPaneDivider();
    if (!pDivider)
        return;
    BOOL bLeftBar = FALSE;
    CPaneContainer *pContainer = pDivider->FindPaneContainer(&pane, bLeftBar);
    if (!pContainer)
        return;
    while (pContainer->GetParentContainer())
        pContainer = pContainer->GetParentContainer();
    CRect rect;
    pContainer->GetWindowRect(rect, FALSE);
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
    SetDockedPaneWidth(m_wndWordPane, nWidth);
}

void CMainFrame::SetPlaylistPaneWidth(int nWidth)
{
    SetDockedPaneWidth(m_wndPlaylistPane, nWidth);
}

void CMainFrame::SetPlayerPaneWidth(int nWidth)
{
    SetDockedPaneWidth(m_wndPlayerPane, nWidth);
}

// Half the screen. The panes on the left (the catalogue takes the whole width while it is
// browsed) give up what the dictionary would lack, and the pixel the central area keeps.
void CMainFrame::OnOpenDict()
{
    DockPane(&m_wndWordPane);
    m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    const int nWidth = theApp.m_nScreenCx / 2;
    SetDictPaneWidth(nWidth);
    const int nLacking = nWidth - PaneWidth(m_wndWordPane);
    if (nLacking <= 0)
        return;
    for (CDockablePane *pLeft : {static_cast<CDockablePane *>(&m_wndPlaylistPane),
                                 static_cast<CDockablePane *>(&m_wndPlayerPane)}) {
        if (pLeft->IsVisible()) {
            SetDockedPaneWidth(*pLeft, PaneWidth(*pLeft) - nLacking - 1);
            SetDictPaneWidth(nWidth);
            return;
        }
    }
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
