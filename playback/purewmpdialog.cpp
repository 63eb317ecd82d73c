/*
 * Hosts a second player on a black window. OnInitDialog points the player's output at the video
 * control, and OpenMediaOrUrl feeds it files or addresses. Four menu commands pick a subtitle
 * track by counting back from the end of the player's list and record the choice in
 * theApp.m_strPureWmpSubtitle. A single update handler turns that choice into the items' check
 * marks.
 */
#include "playback/purewmpdialog.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNAMIC(CPureWMPDialog, CDialogEx)

BEGIN_MESSAGE_MAP(CPureWMPDialog, CDialogEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_PUREWMP_SUBTITLE_BOTH, &CPureWMPDialog::OnSubtitleBoth)
    ON_COMMAND(ID_PUREWMP_SUBTITLE_ENG, &CPureWMPDialog::OnSubtitleEng)
    ON_COMMAND(ID_PUREWMP_SUBTITLE_CHN, &CPureWMPDialog::OnSubtitleChn)
    ON_COMMAND(ID_PUREWMP_SUBTITLE_NONE, &CPureWMPDialog::OnSubtitleNone)
    ON_UPDATE_COMMAND_UI(ID_PUREWMP_SUBTITLE_BOTH, &CPureWMPDialog::OnUpdateSubtitleChoice)
    ON_UPDATE_COMMAND_UI(ID_PUREWMP_SUBTITLE_ENG, &CPureWMPDialog::OnUpdateSubtitleChoice)
    ON_UPDATE_COMMAND_UI(ID_PUREWMP_SUBTITLE_CHN, &CPureWMPDialog::OnUpdateSubtitleChoice)
    ON_UPDATE_COMMAND_UI(ID_PUREWMP_SUBTITLE_NONE, &CPureWMPDialog::OnUpdateSubtitleChoice)
END_MESSAGE_MAP()

namespace {

struct SubtitleChoice
{
    UINT nID;
    const char *pszChoice;
};

// Pairs each menu id with the choice string it stores; the none entry's empty string matches the
// emptied choice.
constexpr SubtitleChoice kSubtitleChoices[] = {{ID_PUREWMP_SUBTITLE_BOTH, "Both"},
                                               {ID_PUREWMP_SUBTITLE_ENG, "Eng"},
                                               {ID_PUREWMP_SUBTITLE_CHN, "Chn"},
                                               {ID_PUREWMP_SUBTITLE_NONE, ""}};

} // namespace

CPureWMPDialog::CPureWMPDialog(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CPureWMPDialog::~CPureWMPDialog() = default;

void CPureWMPDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PUREWMP_VIDEO, m_staticVideo);
}

BOOL CPureWMPDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Runs after the base call, whose DDX attaches m_staticVideo, so the handle passed is the
    // control's own.
    m_player.SetOutputWindow(m_staticVideo.GetSafeHwnd());
    return TRUE;
}

void CPureWMPDialog::OnOK()
{}

void CPureWMPDialog::OnCancel()
{}

void CPureWMPDialog::OpenMediaOrUrl(CString strText)
{
    m_strMediaUrl = strText;
    const CString strUtf8 = theApp.FilePathToUtf8(strText);
    if (strText.Left(5) == "http:")
        m_player.OpenLocation(strUtf8, ":network-caching=20000");
    else
        m_player.OpenMedia(strUtf8);
}

// The player's count includes its "Disable" entry at position 0; the three generated files
// added last are Both, Eng and Chn, in that order.
void CPureWMPDialog::OnSubtitleBoth()
{
    // For example, with a count of 5, Both is track 2, Eng is 3 and Chn is 4.
    m_player.SetSubtitle(m_player.GetSubtitleCount() - 3);
    theApp.m_strPureWmpSubtitle = "Both";
}

void CPureWMPDialog::OnSubtitleEng()
{
    m_player.SetSubtitle(m_player.GetSubtitleCount() - 2);
    theApp.m_strPureWmpSubtitle = "Eng";
}

void CPureWMPDialog::OnSubtitleChn()
{
    m_player.SetSubtitle(m_player.GetSubtitleCount() - 1);
    theApp.m_strPureWmpSubtitle = "Chn";
}

void CPureWMPDialog::OnSubtitleNone()
{
    m_player.SetSubtitle(-1);
    // Emptying the choice is what makes the none item show as checked.
    theApp.m_strPureWmpSubtitle.Empty();
}

void CPureWMPDialog::OnUpdateSubtitleChoice(CCmdUI *pCmdUI)
{
    // Only the matching row sets the check; an id missing from the table leaves its item
    // unchanged.
    for (const SubtitleChoice &choice : kSubtitleChoices)
        if (choice.nID == pCmdUI->m_nID)
            pCmdUI->SetCheck(theApp.m_strPureWmpSubtitle == choice.pszChoice);
}

void CPureWMPDialog::OnPaint()
{
    // Minimised, the window shows no icon of its own.
    if (IsIconic()) {
        // Constructing and destroying the paint DC validates the area, so WM_PAINT is not sent
        // again.
        CPaintDC dc(this);
        return;
    }
    CDialogEx::OnPaint();
    m_staticVideo.RedrawWindow(nullptr, nullptr,
                               RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CPureWMPDialog::OnEraseBkgnd(CDC *pDC)
{
    CRect rect;
    pDC->GetClipBox(&rect);
    // BLACKNESS fills the clip box, so any area the video does not cover shows black.
    pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), BLACKNESS);
    return TRUE;
}

void CPureWMPDialog::OnSize(UINT nType, int cx, int cy)
{
    // Before playback has started, or before the control exists, the control keeps the size it was
    // created with.
    if (!theApp.m_strPlaybackStarted.IsEmpty() && m_staticVideo.GetSafeHwnd())
        m_staticVideo.MoveWindow(0, 0, cx, cy, TRUE);
    CDialogEx::OnSize(nType, cx, cy);
}

void CPureWMPDialog::OnTimer(UINT_PTR)
{}

// A dialog gets no update pass from a frame: it runs the items' update handlers itself.
void CPureWMPDialog::OnInitMenuPopup(CMenu *pPopupMenu, UINT, BOOL)
{
    AfxUpdateMenuCmdUI(this, pPopupMenu);
}
