/*
 * A dockable word pane with a toolbar, an auto-completing combo box and a web view. Each edit in
 * the combo opens the dictionary database, fills the list with at most ten matching head words and
 * closes the database again. Pressing Enter, or closing the list after the picked-word delay,
 * passes the trimmed combo text to ShowWord. A double-click starts a chain of two timers that
 * sends Ctrl+C and then reads the clipboard. The word history, its index, the current word and the
 * source choice live in theApp and are shared with other code.
 */
#include "vocabulary/detailwordpane.h"

#include "app/quillmerereader.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CDetailWordPane, CDockablePane)

BEGIN_MESSAGE_MAP(CDetailWordPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(ID_WORD_PREV, &CDetailWordPane::OnWordPrev)
    ON_COMMAND(ID_WORD_NEXT, &CDetailWordPane::OnWordNext)
    ON_COMMAND(ID_WORD_WEB, &CDetailWordPane::OnWordWeb)
    ON_COMMAND(ID_WORD_HOME, &CDetailWordPane::OnWordHome)
    ON_COMMAND(ID_WORD_SAVE, &CDetailWordPane::OnSaveWord)
    ON_COMMAND(ID_WORD_DEL, &CDetailWordPane::OnDelWord)
    ON_UPDATE_COMMAND_UI(ID_WORD_PREV, &CDetailWordPane::OnUpdateWordPrev)
    ON_UPDATE_COMMAND_UI(ID_WORD_NEXT, &CDetailWordPane::OnUpdateWordNext)
    ON_UPDATE_COMMAND_UI(ID_WORD_WEB, &CDetailWordPane::OnUpdateWordWeb)
    ON_UPDATE_COMMAND_UI(ID_WORD_HOME, &CDetailWordPane::OnUpdateWordHome)
    ON_CBN_EDITCHANGE(IDC_WORD_COMBO, &CDetailWordPane::OnEditChangeWord)
    ON_CBN_CLOSEUP(IDC_WORD_COMBO, &CDetailWordPane::OnCloseUpWord)
END_MESSAGE_MAP()

namespace {
// Head words starting with a key, at most ten; the key is bound, so an apostrophe cannot end the
// text, while "_" and "%" the user types stay wildcards of the prefix match.
constexpr const char *kCompleteSql =
    "select keyword from  oxford7 where keyword like ? || '%' limit 10;";
// The same limit as the SQL; the fill loop stops at it too.
constexpr int kMaxCompletions = 10;
// The drop-down list closed: the picked word is looked up after this delay.
constexpr UINT kPickedDelayMs = 500;
// Waits before the first Ctrl+C and again before the clipboard is read.
constexpr UINT kDoubleClickCopyDelayMs = 200;
constexpr UINT kComboStyle = 0x50200D02; // visible child, scroll bar, drop-down, sorted
constexpr int kComboListHeight = 400;    // the combo's height includes its drop-down list
constexpr int kViewTop = 30;             // the view starts this far below the toolbar
constexpr int kComboFontHeight = 25;

} // namespace

CDetailWordPane::~CDetailWordPane()
{
    // Closes a handle that some path left open.
    if (m_pDb)
        sqlite3_close(m_pDb);
}

int CDetailWordPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pWordView = new CWordOnlineView;
    // The view, toolbar and combo are created before AdjustLayout, which lays out all three.
    if (!m_pWordView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this,
                             IDC_WORD_VIEW)) {
        m_pWordView = nullptr; // deleted with its failed window
        AfxTrace(TraceLevel::Warning, "fail to create wordonlineview\n");
        return -1;
    }
    m_pWordView->SetSilent(TRUE);

    m_wndToolBar.CreateForPane(this, IDR_WORD_TOOLBAR);

    if (!m_comboWord.Create(kComboStyle, CRect(0, 0, 200, 800), this, IDC_WORD_COMBO))
        return -1;
    AdjustLayout();
    m_comboWord.SetFont(PaneBoxFont(kComboFontHeight));

    // The history is cleared each time the pane's window is created.
    theApp.m_arrWordHistory.RemoveAll();
    theApp.m_nWordHistoryIndex = 0;
    return 0;
}

void CDetailWordPane::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CDetailWordPane::AdjustLayout()
{
    m_wndToolBar.LayOutPane(*this, m_comboWord, kComboListHeight, kViewTop, {m_pWordView});
}

BOOL CDetailWordPane::PreTranslateMessage(MSG *pMsg)
{
    // Enter anywhere in the pane starts a lookup, and the message is still passed on.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        lookUpComboText();
    } else if (pMsg->message == WM_LBUTTONDBLCLK) {
        SetTimer(TIMER_COPY, kDoubleClickCopyDelayMs, nullptr);
    }
    return CDockablePane::PreTranslateMessage(pMsg);
}

void CDetailWordPane::lookUpComboText()
{
    CString strKey;
    m_comboWord.GetWindowText(strKey);
    // Empty text only gives the combo the focus again.
    strKey.Trim();
    if (!strKey.IsEmpty())
        ShowWord(strKey);
    m_comboWord.SetFocus();
}

// Ctrl+C to the focused window, as the keyboard sends it: copies what the double-click selected.
void CDetailWordPane::pressCopy()
{
    // keybd_event goes to whichever window has the keyboard focus, not to this pane.
    keybd_event(VK_CONTROL, BYTE(MapVirtualKey(VK_CONTROL, MAPVK_VK_TO_VSC)), 0, 0);
    keybd_event('C', BYTE(MapVirtualKey('C', MAPVK_VK_TO_VSC)), 0, 0);
    keybd_event('C', BYTE(MapVirtualKey('C', MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, BYTE(MapVirtualKey(VK_CONTROL, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
}

void CDetailWordPane::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case TIMER_COPY:
        // Each timer is killed first, so it fires once per arming.
        KillTimer(TIMER_COPY);
        pressCopy();
        SetTimer(TIMER_CLIPBOARD, kDoubleClickCopyDelayMs, nullptr);
        break;
    case TIMER_CLIPBOARD:
        KillTimer(TIMER_CLIPBOARD);
        pressCopy();
        // A clipboard held elsewhere leaves the text read the previous time.
        AfxReadClipboardText(GetSafeHwnd(), m_strClipText);
        if (!m_strClipText.IsEmpty())
            ShowWord(m_strClipText);
        break;
    case TIMER_PICKED:
        KillTimer(TIMER_PICKED);
        lookUpComboText();
        break;
    default:
        CDockablePane::OnTimer(nIDEvent);
        break;
    }
}

void CDetailWordPane::OnEditChangeWord()
{
    if (!m_comboWord.GetSafeHwnd())
        return;
    // This drops the list while it still holds the previous keystroke's items. It is then cleared
    // and refilled.
    if (!m_comboWord.GetDroppedState() && m_comboWord.GetCount() > 0)
        m_comboWord.ShowDropDown(TRUE);
    m_comboWord.ResetContent();
    CString strKey;
    m_comboWord.GetWindowText(strKey);
    strKey.Trim();
    if (strKey.IsEmpty())
        return;
    // Apostrophes are stored as '*'; the results are turned back below.
    strKey.Replace("'", "*");
    // The dictionary ships with the program: a missing file is no dictionary, never a new one.
    if (sqlite3_open_v2(FilePathToUtf8(theApp.m_strBaseDictPath), &m_pDb, SQLITE_OPEN_READWRITE,
                        nullptr)
        != SQLITE_OK) {
        // A failed sqlite3_open_v2 can still hand back a handle, so it is closed here too.
        closeDatabase();
        return;
    }
    // A failed query gives null and leaves the list empty.
    if (const QueryResult *pResult = GetTable(kCompleteSql, {strKey})) {
        for (int i = 0; i < pResult->nRow && i < kMaxCompletions; ++i) {
            CString strWord = GetCell(pResult, i, 0);
            strWord.Trim();
            strWord.Replace("*", "'");
            m_comboWord.AddString(strWord);
        }
    }
    closeDatabase();
    // A list without items cannot drop down: it opens once it has some.
    if (!m_comboWord.GetDroppedState() && m_comboWord.GetCount() > 0)
        m_comboWord.ShowDropDown(TRUE);
}

void CDetailWordPane::OnCloseUpWord()
{
    // The lookup waits for TIMER_PICKED, which reads the combo text when it fires.
    SetTimer(TIMER_PICKED, kPickedDelayMs, nullptr);
}

void CDetailWordPane::OnWordPrev()
{
    // The index stays within 0 to size-1, and Prev or Next moves it and shows the word there.
    if (theApp.m_nWordHistoryIndex >= 1) {
        --theApp.m_nWordHistoryIndex;
        ShowWord(theApp.m_arrWordHistory[theApp.m_nWordHistoryIndex]);
    }
}

void CDetailWordPane::OnWordNext()
{
    // With an empty history, GetSize() - 1 is -1, so 0 < -1 is false and Next stays off.
    if (theApp.m_nWordHistoryIndex < theApp.m_arrWordHistory.GetSize() - 1) {
        ++theApp.m_nWordHistoryIndex;
        ShowWord(theApp.m_arrWordHistory[theApp.m_nWordHistoryIndex]);
    }
}

void CDetailWordPane::OnWordWeb()
{
    // The source is set before the current word is shown again.
    theApp.m_strDictSource = "OnWordWeb";
    if (!theApp.m_strCurWord.IsEmpty())
        ShowWord(theApp.m_strCurWord);
}

void CDetailWordPane::OnWordHome()
{
    theApp.m_strDictSource = "OnWordHome";
    if (!theApp.m_strCurWord.IsEmpty())
        ShowWord(theApp.m_strCurWord);
}

void CDetailWordPane::OnUpdateWordPrev(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_nWordHistoryIndex >= 1);
}

void CDetailWordPane::OnUpdateWordNext(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_nWordHistoryIndex < theApp.m_arrWordHistory.GetSize() - 1);
}

void CDetailWordPane::OnUpdateWordWeb(CCmdUI *pCmdUI)
{
    // Besides the check mark, the web source disables the combo and the home source enables it
    // again, on every update of the command state.
    const bool bWeb = theApp.m_strDictSource == "OnWordWeb";
    pCmdUI->SetCheck(bWeb);
    if (bWeb)
        m_comboWord.EnableWindow(FALSE);
}

void CDetailWordPane::OnUpdateWordHome(CCmdUI *pCmdUI)
{
    const bool bHome = theApp.m_strDictSource == "OnWordHome";
    pCmdUI->SetCheck(bHome);
    if (bHome)
        m_comboWord.EnableWindow(TRUE);
}

CDetailWordPane::QueryResult *CDetailWordPane::GetTable(const char *pszSql,
                                                        const std::vector<SqlValue> &params)
{
    // One result object is reused, so each call overwrites the last result and a returned pointer
    // is good only until the next call.
    if (!m_pTableResult)
        m_pTableResult = std::make_unique<QueryResult>();
    const int nResult = RunSqlTable(m_pDb, pszSql, params, *m_pTableResult, "word pane");
    return nResult == SQLITE_OK ? m_pTableResult.get() : nullptr;
}

const char *CDetailWordPane::GetCell(const QueryResult *pResult, int nRow, int nColumn) const
{
    return pResult ? pResult->Cell(nRow, nColumn) : nullptr;
}

CString CDetailWordPane::FilePathToUtf8(CString strPath)
{
    return CString(ToOsPath(strPath));
}

void CDetailWordPane::TranslateOnWeb(CString strText)
{
    // The host comes from AfxGetServerHost, and the URL-encoded text follows a fixed fragment
    // prefix.
    m_strOnlineUrl = "http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE) + "/#auto2auto|"
                     + AfxEncodeUrlText(strText);
    m_strUnshownPage.Empty();
    if (m_pWordView)
        m_pWordView->Navigate2(m_strOnlineUrl);
    ShowPane(TRUE, FALSE, FALSE);
}

int CDetailWordPane::GetIntAt(int i) const
{
    // Any index out of range, negative included, gives 0.
    return i >= 0 && i < int(m_arrInts.size()) ? m_arrInts[size_t(i)] : 0;
}
