// Small operations of the frame: the player window's cursor message, the status-bar buttons
// that open the talk folder and fold the ribbon, the maker's home page and the media kind.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/net/hosts.h"
#include "resources/messageids.h"

namespace {

// Lines of the reading view that the ribbon's panels take.
constexpr int kRibbonPanelLines = 3;

} // namespace

// The player window asks to show or hide the cursor over the full-screen video with its
// controls.
LRESULT CMainFrame::OnPlayerCursor(WPARAM, LPARAM)
{
    ShowCursor(theApp.m_bControlsShown);
    if (theApp.m_bControlsShown == 0)
        m_wndPlayerPane.m_dlgPlayer.HideControls();
    return 0;
}

void CMainFrame::OnOpenMediaFolder()
{
    ShellExecute(nullptr, "open", theApp.m_strAppDir + "Playlist\\", nullptr, nullptr,
                 SW_SHOWNORMAL);
}

// Folding the ribbon gives the reading view its lines back.
void CMainFrame::OnToggleToolbar()
{
    m_pRibbonBar = GetRibbonBar();
    m_pActiveCategory = m_pRibbonBar ? m_pRibbonBar->GetActiveCategory() : nullptr;
    if (!m_pActiveCategory)
        return;
    if (m_strToolbarShown == "true") {
        m_strToolbarShown = "false";
        m_pActiveCategory->ShowElements(FALSE);
        theApp.m_nVisibleLines += kRibbonPanelLines;
    } else {
        m_strToolbarShown = "true";
        m_pActiveCategory->ShowElements(TRUE);
        theApp.m_nVisibleLines -= kRibbonPanelLines;
    }
}

void CMainFrame::OnOpenHomePage()
{
    m_strTemp = "http://" + AfxGetServerHost(HOST_DOMAIN_SERVER) + "/";
    ShellExecute(GetSafeHwnd(), "open", m_strTemp, nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void CMainFrame::SetMediaTypeText()
{
    const CString strName = theApp.m_strCurMediaName.Mid(1);
    theApp.m_strMediaType = "Audio";
    for (const char *pszVideo : {".avi", ".mkv", ".mp4", ".rmvb", ".rm", ".flv"})
        if (strName.Find(pszVideo) >= 0)
            theApp.m_strMediaType = "Video";
}
