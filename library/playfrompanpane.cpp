/*
 * Runs a dockable pane with a toolbar, an address combo box, a web view and a second view that is
 * kept hidden. Enter in the combo, or a pick from its list, navigates the view; a one-second timer
 * then waits for the view's document-complete flag and stores the address with the page title as
 * the newest row of the address table. Each time the list drops down it is refilled from that
 * table, newest first, and the table is trimmed. The toolbar commands call the view's browser
 * methods, or post a text command to the main window.
 */
#include "library/playfrompanpane.h"

#include "app/quillmerereader.h"
#include "resources/messageids.h"

IMPLEMENT_DYNAMIC(CPlayFromPanPane, CDockablePane)

BEGIN_MESSAGE_MAP(CPlayFromPanPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(ID_PAN_BACK, &CPlayFromPanPane::OnBack)
    ON_COMMAND(ID_PAN_FORWARD, &CPlayFromPanPane::OnForward)
    ON_COMMAND(ID_PAN_STOP, &CPlayFromPanPane::OnStop)
    ON_COMMAND(ID_PAN_REFRESH, &CPlayFromPanPane::OnRefresh)
    ON_COMMAND(ID_PAN_HOMEPAGE, &CPlayFromPanPane::OnHomePage)
    ON_COMMAND(ID_PAN_SEARCH, &CPlayFromPanPane::OnSearch)
    ON_COMMAND(ID_PAN_MAXPANE, &CPlayFromPanPane::OnMaxPane)
    ON_CBN_CLOSEUP(IDC_PAN_ADDRESS, &CPlayFromPanPane::OnComboCloseUp)
    ON_CBN_DROPDOWN(IDC_PAN_ADDRESS, &CPlayFromPanPane::OnComboDropDown)
END_MESSAGE_MAP()

namespace {

constexpr UINT kComboStyle = 0x50200D02; // visible child, scroll bar, drop-down, sorted
constexpr int kComboListHeight = 400;    // the combo's height includes its drop-down list
constexpr int kViewTop = 25;             // the page starts this far below the toolbar
constexpr int kComboFontHeight = 20;
// Time between the combo's list closing and the navigation to the text it then holds.
constexpr int kChosenDelayMs = 500;
// Enter ignores a trimmed address shorter than this: "abc.com" (7 characters) does nothing.
constexpr int kMinEnteredLength = 10;
// Rows of the history kept; beyond them the oldest rows go in one batch.
constexpr INT_PTR kHistoryColumns = 6;
constexpr INT_PTR kMaxHistoryRows = 100;
constexpr INT_PTR kDroppedHistoryRows = 50;

bool IsWebAddress(const CString &strText)
{
    // Only a lower-case scheme at the very start counts.
    return strText.Find("http://") == 0 || strText.Find("https://") == 0;
}

} // namespace

int CPlayFromPanPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Created with an empty rectangle; AdjustLayout sizes every child once the combo exists.
    if (!m_wndPage.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, IDC_PAN_VIEW))
        return -1;
    m_wndPage.SetSilent(TRUE);
    if (!m_wndHiddenPage.Create(nullptr, nullptr, WS_CHILD, CRect(), this, IDC_PAN_HIDDEN_VIEW))
        return -1;
    m_wndHiddenPage.SetSilent(TRUE);
    m_wndHiddenPage.ShowWindow(SW_HIDE);

    m_wndToolBar.CreateForPane(this, IDR_PAN_TOOLBAR);

    if (!m_comboAddress.Create(kComboStyle, CRect(0, 0, 200, 800), this, IDC_PAN_ADDRESS))
        return -1;
    AdjustLayout();
    m_comboAddress.SetFont(PaneBoxFont(kComboFontHeight));
    // Run here by hand; the view then shows a blank page.
    m_wndPage.OnInitialUpdate();
    return 0;
}

void CPlayFromPanPane::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CPlayFromPanPane::AdjustLayout()
{
    m_wndToolBar.LayOutPane(*this, m_comboAddress, kComboListHeight, kViewTop,
                            {&m_wndPage, &m_wndHiddenPage});
}

BOOL CPlayFromPanPane::PreTranslateMessage(MSG *pMsg)
{
    // After this handling, Enter still goes on to the base pane.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        const CString strAddress = TypedAddress(true);
        if (!strAddress.IsEmpty()) {
            // The page completes while it is being shown: the flag is cleared first.
            m_wndPage.m_bDocumentComplete = 0;
            // Only an address that navigated and differs from the one entered last starts a
            // history write; m_strPrevAddress changes even when the navigation is refused.
            if (NavigateTo(strAddress) && strAddress != m_strPrevAddress)
                SetTimer(TIMER_HISTORY, 1000, nullptr);
            m_strPrevAddress = strAddress;
        }
    } else if (pMsg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000)
               && (pMsg->wParam == 'C' || pMsg->wParam == 'X' || pMsg->wParam == 'V')) {
        // The clipboard keys go straight to the focused edit field, never to accelerators.
        return FALSE;
    }
    return CDockablePane::PreTranslateMessage(pMsg);
}

// Reads the combo text into m_strAddress. With bEnter the text is trimmed and must reach the
// minimum length; otherwise it is taken as it stands.
CString CPlayFromPanPane::TypedAddress(bool bEnter)
{
    m_comboAddress.GetWindowText(m_strAddress);
    CString strText = m_strAddress;
    if (bEnter) {
        strText.Trim();
        if (strText.GetLength() < kMinEnteredLength)
            return "";
    }
    m_nBracketPos = strText.Find('(');
    if (m_nBracketPos > 0) {
        strText = strText.Left(m_nBracketPos - 1);
        strText.Trim();
    }
    // A text of five characters or fewer gets no scheme and is then refused by NavigateTo.
    if (strText.GetLength() > 5 && strText.Find("http://") < 0 && strText.Find("https://") < 0)
        strText = "http://" + strText;
    return strText;
}

bool CPlayFromPanPane::NavigateTo(const CString &strAddress)
{
    if (!IsWebAddress(strAddress)) {
        theApp.PostStatusMessageKind(1, "输入的网址错误！", 5);
        return false;
    }
    m_wndPage.Navigate2(strAddress);
    // The address the history write stores once the page has completed.
    m_strNavigatedAddress = strAddress;
    return true;
}

void CPlayFromPanPane::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case TIMER_CHOSEN:
        KillTimer(TIMER_CHOSEN);
        // An MFC exception from reading or navigating is deleted, so the timer handler still
        // returns normally.
        try {
            m_wndPage.m_bDocumentComplete = 0;
            if (NavigateTo(TypedAddress(false)))
                SetTimer(TIMER_HISTORY, 1000, nullptr);
        } catch (CException *e) {
            e->Delete();
        }
        break;
    case TIMER_HISTORY:
        // Polled once a second until the view has loaded a page; the timer keeps running until
        // then.
        if (!m_wndPage.m_bDocumentComplete)
            break;
        KillTimer(TIMER_HISTORY);
        // Cleared so the next write waits for its own page.
        m_wndPage.m_bDocumentComplete = 0;
        m_strNavigatedAddress.Trim();
        // Written again, the address becomes the newest row. The put replaces the old row in
        // one step, and refuses a title it cannot store before touching it, so the old row
        // is never lost.
        if (!m_strNavigatedAddress.IsEmpty())
            theApp.KeyValuePut(theApp.m_strPanAddressTable, m_strNavigatedAddress,
                               m_wndPage.m_strTitle, "", "", "", "");
        break;
    case TIMER_POST:
        // Posted on every tick, as this branch does not kill its timer.
        m_strCommand = "PlayFromPanPane";
        if (CWnd *pMain = AfxGetMainWnd())
            AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, m_strCommand);
        break;
    case TIMER_UNUSED:
        KillTimer(TIMER_UNUSED);
        break;
    default:
        break;
    }
}

void CPlayFromPanPane::OnBack()
{
    m_wndPage.GoBack();
}

void CPlayFromPanPane::OnForward()
{
    m_wndPage.GoForward();
}

void CPlayFromPanPane::OnStop()
{
    m_wndPage.Stop();
}

void CPlayFromPanPane::OnRefresh()
{
    m_wndPage.Refresh();
}

void CPlayFromPanPane::OnHomePage()
{
    m_wndPage.Navigate2(theApp.m_strPanHomeUrl);
}

void CPlayFromPanPane::OnSearch()
{}

void CPlayFromPanPane::OnMaxPane()
{
    m_strCommand = "DorvSoftMaxPanPane:";
    if (CWnd *pMain = AfxGetMainWnd())
        AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, m_strCommand);
}

void CPlayFromPanPane::OnComboCloseUp()
{
    SetTimer(TIMER_CHOSEN, kChosenDelayMs, nullptr);
}

void CPlayFromPanPane::OnComboDropDown()
{
    // Refilled on every drop-down, so the list shows rows written since the last one.
    FillHistory();
}

// Newest first, "address  (title)"; beyond 100 rows the 50 oldest go.
void CPlayFromPanPane::FillHistory()
{
    // The code then reads m_arrPanAddress as rows of six strings.
    theApp.KeyValueLoad(theApp.m_strPanAddressTable, "");
    const CStringArray &rows = theApp.m_arrPanAddress;
    // Integer division leaves out a trailing row that is short of six strings.
    const INT_PTR nRows = rows.GetSize() / kHistoryColumns;
    m_comboAddress.ResetContent();
    // The last row read goes to position 0: rows A, B, C show as C, B, A.
    for (INT_PTR r = nRows - 1, nPos = 0; r >= 0; --r, ++nPos)
        m_comboAddress.InsertString(int(nPos), rows[r * kHistoryColumns] + "  ("
                                                   + rows[r * kHistoryColumns + 1] + ")");
    // With 120 rows the list shows all 120 this time, and the keys of the first 50 rows read are
    // deleted, so the next drop-down shows 70.
    if (nRows > kMaxHistoryRows) {
        // The keys are copied out before any delete runs.
        CStringArray oldest;
        for (INT_PTR r = 0; r < kDroppedHistoryRows; ++r)
            oldest.Add(rows[r * kHistoryColumns]);
        for (INT_PTR i = 0; i < oldest.GetSize(); ++i)
            theApp.KeyValueDelete(theApp.m_strPanAddressTable, oldest[i]);
    }
}
