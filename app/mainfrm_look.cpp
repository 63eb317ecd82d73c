// The look of the window: the visual manager and its style, the docking mode, the ribbon's
// Windows 7 look, and the interface colour pair that goes with each look.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "vocabulary/speechformview.h"
#include "vocabulary/wordmanagementview.h"

namespace {

// The text and background colours of each look (COLORREF, red in the low byte).
struct LookPair
{
    UINT nLook;
    COLORREF crText;
    COLORREF crBack;
};

const LookPair kLookPairs[] = {
    {ID_VIEW_APPLOOK_WIN_2000, 0x595959, 0xF0F0F0},
    {ID_VIEW_APPLOOK_OFF_XP, 0x8B6036, 0xF0F0F0},
    {ID_VIEW_APPLOOK_WIN_XP, 0x8B6036, 0xF0F0F0},
    {ID_VIEW_APPLOOK_OFF_2003, 0x5E4226, 0xFAE4CE},
    {ID_VIEW_APPLOOK_VS_2005, 0x595959, 0xEEEEEE},
    {ID_VIEW_APPLOOK_VS_2008, 0x595959, 0xFCF5F2},
    {ID_VIEW_APPLOOK_OFF_2007_BLUE, 0x63561F, 0xFAE9DC},
    {ID_VIEW_APPLOOK_OFF_2007_BLACK, 0xF0FBFF, 0x535353},
    {ID_VIEW_APPLOOK_OFF_2007_SILVER, 0x774C61, 0xDDD4D0},
    {ID_VIEW_APPLOOK_OFF_2007_AQUA, 0x800000, 0xD9CAC4},
    {ID_VIEW_APPLOOK_WINDOWS_7, 0x315D4D, 0xF5E9DF},
};
constexpr LookPair kOtherLookPair = {0, 0x000000, 0xFCF1E0};

} // namespace

// Applies the look under a wait cursor and keeps it in the profile. Ids outside the table (a
// stored value from elsewhere) get the Office 2007 manager with its current style.
void CMainFrame::OnApplicationLook(UINT id)
{
    CWaitCursor wait;
    theApp.m_nAppLook = int(id);

    switch (id) {
    case ID_VIEW_APPLOOK_WIN_2000:
    case ID_VIEW_APPLOOK_OFF_XP:
    case ID_VIEW_APPLOOK_WIN_XP:
    case ID_VIEW_APPLOOK_OFF_2003:
    case ID_VIEW_APPLOOK_VS_2005:
    case ID_VIEW_APPLOOK_VS_2008:
    case ID_VIEW_APPLOOK_WINDOWS_7:
        switch (id) {
        case ID_VIEW_APPLOOK_WIN_2000:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager));
            break;
        case ID_VIEW_APPLOOK_OFF_XP:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOfficeXP));
            break;
        case ID_VIEW_APPLOOK_WIN_XP:
            CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
            break;
        case ID_VIEW_APPLOOK_OFF_2003:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2003));
            CDockingManager::SetDockingMode(DT_SMART);
            break;
        case ID_VIEW_APPLOOK_VS_2005:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2005));
            CDockingManager::SetDockingMode(DT_SMART);
            break;
        case ID_VIEW_APPLOOK_VS_2008:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2008));
            CDockingManager::SetDockingMode(DT_SMART);
            break;
        default:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows7));
            CDockingManager::SetDockingMode(DT_SMART);
            break;
        }
        m_wndRibbonBar.SetWindows7Look(id == ID_VIEW_APPLOOK_WINDOWS_7);
        ApplyLookColors(id);
        break;

    default:
        switch (id) {
        case ID_VIEW_APPLOOK_OFF_2007_BLUE:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
            ApplyLookColors(id);
            break;
        case ID_VIEW_APPLOOK_OFF_2007_BLACK:
            CMFCVisualManagerOffice2007::SetStyle(
                CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
            ApplyLookColors(id);
            break;
        case ID_VIEW_APPLOOK_OFF_2007_SILVER:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Silver);
            ApplyLookColors(id);
            break;
        case ID_VIEW_APPLOOK_OFF_2007_AQUA:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Aqua);
            ApplyLookColors(id);
            break;
        default:
            break;
        }
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        CDockingManager::SetDockingMode(DT_SMART);
        m_wndRibbonBar.SetWindows7Look(FALSE);
        break;
    }

    RedrawWindow(nullptr, nullptr,
                 RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
    theApp.WriteInt("ApplicationLook", theApp.m_nAppLook);
}

void CMainFrame::OnUpdateApplicationLook(CCmdUI *pCmdUI)
{
    pCmdUI->SetRadio(theApp.m_nAppLook == int(pCmdUI->m_nID));
}

void CMainFrame::OnRefreshTreeColors()
{
    m_wndPlaylistPane.SetTreeColors();
}

// The colour pair of the look; with a talk open, the colour version moves on and the active
// text view takes the new colours at once.
void CMainFrame::ApplyLookColors(UINT id)
{
    LookPair pair = kOtherLookPair;
    for (const LookPair &entry : kLookPairs)
        if (entry.nLook == id)
            pair = entry;
    theApp.m_crText = pair.crText;
    theApp.m_crBack = pair.crBack;

    if (theApp.m_strStartupDone == "true")
        m_wndPlaylistPane.SetTreeColors();
    if (theApp.m_strCurMediaPath.IsEmpty())
        return;
    ++theApp.m_nColorVersion;
    if (theApp.m_strActiveViewClass == "CQuillmereReaderView") {
        if (auto *pView = dynamic_cast<CQuillmereReaderView *>(GetActiveView())) {
            pView->ApplyTextFormat();
            theApp.m_nViewColorVersion = theApp.m_nColorVersion;
        }
    }
    // The example box takes the text pair too, so both formats go with the version.
    if (theApp.m_strActiveViewClass == "CWordManagementView") {
        if (auto *pView = dynamic_cast<CWordManagementView *>(GetActiveView())) {
            pView->ApplyTextFormat();
            pView->ApplyListFormat();
            theApp.m_nWordViewColorVersion = theApp.m_nColorVersion;
        }
    }
    if (theApp.m_strActiveViewClass == "CSpeechFormView") {
        if (auto *pView = dynamic_cast<CSpeechFormView *>(GetActiveView())) {
            pView->ApplyTextFormat();
            theApp.m_nSpeechColorVersion = theApp.m_nColorVersion;
        }
    }
}
