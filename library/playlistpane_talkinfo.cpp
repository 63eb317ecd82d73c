// The talk-information popup: the catalogue's summaries, cached once at start-up, shown in the
// mini word window half a second after a press on a talk and hidden once the cursor left it.

#include "app/quillmerereader.h"
#include "controls/explorer1.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"

namespace {

// Columns of a catalogue row that the caches take.
constexpr int kColumnId = 0, kColumnWordCount = 2, kColumnMediaName = 8, kColumnTalkSummary = 10,
              kColumnSpeakerSummary = 11;
constexpr UINT kHideCheckMs = 2000;
// A press this close (in pixels of client height) above the pane's bottom opens the popup above
// the cursor.
constexpr int kNearBottom = 100;
constexpr int kAboveCursor = 170, kBelowCursor = 20;

// The page as the browser shows it: GBK bytes declared as GB2312, the summaries unescaped.
CString TalkInfoPage(const CString &strTalkSummary, const CString &strSpeakerSummary)
{
    CString strPage = "<html><head>"
                      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" />"
                      "</head><body style=\"font-size:20px\">"
                      "<b style=\"color:blue;\">演讲内容简介:</b> ";
    strPage += strTalkSummary;
    strPage += "<br><b style=\"color:blue;\">演讲者简介:</b> ";
    strPage += strSpeakerSummary;
    strPage += "</body></html>";
    return strPage;
}

} // namespace

void CPlayListPane::LoadTalkInfoCache()
{
    m_arrTalkSummaries.RemoveAll();
    m_arrSpeakerSummaries.RemoveAll();
    m_arrTalkFiles.RemoveAll();
    TalkDbConnection db(*this, kTalkDbOpenFailed);
    if (!db)
        return;
    const QueryResult *pResult = GetTable(kSqlAllTalks);
    for (int nRow = 0; pResult && nRow < pResult->nRow; ++nRow) {
        const CString strId = CellText(*pResult, nRow, kColumnId);
        m_arrTalkSummaries.Add(strId + "+" + CellText(*pResult, nRow, kColumnTalkSummary));
        m_arrSpeakerSummaries.Add(CellText(*pResult, nRow, kColumnSpeakerSummary));
        m_arrTalkFiles.Add(CellText(*pResult, nRow, kColumnMediaName));
        m_arrTalkFiles.Add(strId);
        m_arrTalkFiles.Add(CellText(*pResult, nRow, kColumnWordCount));
    }
}

// Runs once per press, unless a double-click came meanwhile; folders show nothing.
void CPlayListPane::OnTalkInfoPressTimer()
{
    if (theApp.m_strShowTalkInfo.GetLength() <= 1 || m_bDblClick)
        return;
    m_hCaretItem = m_wndTalkTree.GetSelectedItem();
    if (!m_hCaretItem || m_wndTalkTree.GetChildItem(m_hCaretItem))
        return;
    m_strCaretText = m_wndTalkTree.GetItemText(m_hCaretItem);
    ShowTalkInfo(m_strCaretText);
}

void CPlayListPane::ShowTalkInfo(const CString &strItemText)
{
    const CString strId = TalkIdOfItem(strItemText);
    if (strId.IsEmpty())
        return;
    // Only the id at the start is the key: a summary that itself holds "1+" keeps it.
    const CString strKey = strId + "+";
    INT_PTR nFound = -1;
    for (INT_PTR i = 0; i < m_arrTalkSummaries.GetSize() && nFound < 0; ++i)
        if (m_arrTalkSummaries[i].Left(strKey.GetLength()) == strKey)
            nFound = i;
    if (nFound < 0 || nFound >= m_arrSpeakerSummaries.GetSize()) {
        AfxTrace(TraceLevel::Info, "talk info: no summary of talk %s\n", strId.GetString());
        return;
    }
    CString strTalkSummary = m_arrTalkSummaries[nFound].Mid(strKey.GetLength());
    CString strSpeakerSummary = m_arrSpeakerSummaries[nFound];
    strTalkSummary.Trim();
    strSpeakerSummary.Trim();
    strTalkSummary.Replace("*", "'");
    strSpeakerSummary.Replace("*", "'");

    // The window would otherwise show the page of the talk before.
    const CString strPage = TalkInfoPage(strTalkSummary, strSpeakerSummary);
    CWholeFile page;
    if (!page.Open(theApp.m_strTalkInfoHtmlPath,
                   CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        AfxTrace(TraceLevel::Warning, "talk info: cannot write %s\n",
                 theApp.m_strTalkInfoHtmlPath.GetString());
        return;
    }
    page.Write(strPage.GetString(), static_cast<UINT>(strPage.GetLength()));
    if (!page.CommitWithoutWriteOut())
        return;

    // The cursor is in screen coordinates, the height is the pane's client height.
    GetCursorPos(&m_ptCursor);
    GetClientRect(m_rcTalkInfoClient);
    const int nHeight = m_rcTalkInfoClient.Height();
    m_ptPopup.x = 0;
    m_ptPopup.y = nHeight - m_ptCursor.y < kNearBottom ? m_ptCursor.y - kAboveCursor
                                                       : m_ptCursor.y + kBelowCursor;

    theApp.m_strMiniDlgTalkInfo = "true";
    CWnd &wndMini = theApp.MiniHtmlWindow();
    wndMini.MoveWindow(m_ptPopup.x, m_ptPopup.y, m_rcTalkInfoClient.Width(), TALK_INFO_HEIGHT,
                       TRUE);
    wndMini.ShowWindow(SW_SHOWNORMAL);
    if (CExplorer1 *pBrowser = theApp.MiniHtmlBrowser()) {
        VARIANT empty{};
        pBrowser->Navigate(theApp.m_strTalkInfoHtmlPath, &empty, &empty, &empty, &empty);
    }
    SetTimer(TIMER_HIDE_TALK_INFO, kHideCheckMs, nullptr);
}

// The popup stays while the cursor is strictly inside it.
void CPlayListPane::OnTalkInfoHideTimer()
{
    GetCursorPos(&m_ptCursor);
    const int nWidth = m_rcTalkInfoClient.Width();
    if (m_ptCursor.x > m_ptPopup.x && m_ptCursor.x < m_ptPopup.x + nWidth
        && m_ptCursor.y > m_ptPopup.y && m_ptCursor.y < m_ptPopup.y + TALK_INFO_HEIGHT)
        return;
    KillTimer(TIMER_HIDE_TALK_INFO);
    theApp.MiniHtmlWindow().ShowWindow(SW_HIDE);
}
