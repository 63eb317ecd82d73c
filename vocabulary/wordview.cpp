/*
 * Builds the word-list page and turns a double-click into a look-up. A double-click arms a timer.
 * Its tick calls PressCtrlKey('C') and LookUpClipboardInMainWindow, then arms a second timer that
 * repeats both. WriteWordListPage reads header.html and wordlist.data whole, then writes word.html
 * through CWholeFile, committing once at the end.
 */
#include "vocabulary/wordview.h"

#include "app/quillmerereader.h"
#include "vocabulary/webkeys.h"

IMPLEMENT_DYNCREATE(CWordView, CHtmlView)

BEGIN_MESSAGE_MAP(CWordView, CHtmlView)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The same delay is used after the double-click and between the two rounds.
constexpr UINT kCopyDelayMs = 200;
constexpr const char *kCellTemplate = "<td width=\"7%\"><font size=\"2\" face=\"HGPGyoshotai\" "
                                      "color=\"tmpcolor\"><strong>tmpkeyword</strong></font></td>";
constexpr const char *kRowTemplate = "<tr class=\"tmpcss\">";

struct GroupLook
{
    const char *pszClass;
    const char *pszColor;
};
// The first group uses entry 0; each change of first byte flips to the other entry.
constexpr GroupLook kGroupLooks[2] = {{"altcss", "#0000EE"}, {"maincss", "#8B2252"}};

CString Cell(const CString &strWord, const char *pszColor)
{
    CString strCell = kCellTemplate;
    // The colour first, so that a word cannot be taken for a placeholder.
    strCell.Replace("tmpcolor", pszColor);
    strCell.Replace("tmpkeyword", strWord);
    return strCell;
}
} // namespace

BOOL CWordView::PreTranslateMessage(MSG *pMsg)
{
    // The message still goes on to the page, so the page's own double-click handling runs before
    // the timer fires.
    if (pMsg->message == WM_LBUTTONDBLCLK)
        SetTimer(TIMER_COPY_LOOKUP, kCopyDelayMs, nullptr);
    return CHtmlView::PreTranslateMessage(pMsg);
}

// The second round catches a copy that was not finished in the first.
void CWordView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_COPY_LOOKUP) {
        // Each timer is killed before its work, so each one fires only once per double-click.
        KillTimer(TIMER_COPY_LOOKUP);
        PressCtrlKey('C');
        LookUpClipboardInMainWindow();
        SetTimer(TIMER_COPY_LOOKUP_AGAIN, kCopyDelayMs, nullptr);
    } else if (nIDEvent == TIMER_COPY_LOOKUP_AGAIN) {
        KillTimer(TIMER_COPY_LOOKUP_AGAIN);
        PressCtrlKey('C');
        LookUpClipboardInMainWindow();
    } else {
        CHtmlView::OnTimer(nIDEvent);
    }
}

// The header leaves a table row open. A group is a run of words with the same first byte; the
// filling cells of a finished group are written after the look has switched to the next group.
void CWordView::WriteWordListPage()
{
    const CString strFolder = theApp.m_strAppDir + "AppData\\word\\";
    CStringArray arrHeader;
    CStringArray arrWords;
    CString strLine;
    CStdioFile file;
    if (!file.Open(strFolder + "header.html", CFile::modeRead | CFile::typeText)) {
        AfxTrace(TraceLevel::Warning, "word page: cannot read %sheader.html",
                 strFolder.GetString());
        return;
    }
    while (file.ReadString(strLine))
        arrHeader.Add(strLine);
    file.Close();
    if (!file.Open(strFolder + "wordlist.data", CFile::modeRead | CFile::typeText)) {
        AfxTrace(TraceLevel::Warning, "word page: cannot read %swordlist.data",
                 strFolder.GetString());
        return;
    }
    while (file.ReadString(strLine))
        if (!strLine.IsEmpty())
            arrWords.Add(strLine);
    file.Close();

    CWholeFile page;
    if (!page.Open(strFolder + "word.html",
                   CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        AfxTrace(TraceLevel::Warning, "word page: cannot write %sword.html", strFolder.GetString());
        return;
    }
    for (int i = 0; i < arrHeader.GetSize(); ++i)
        page.WriteString(arrHeader[i] + "\n");
    auto fillRow = [&page](int nInGroup, const GroupLook &look) {
        // Pads the group's last row to kWordsPerRow cells. E.g. 23 words leave 3 in the row, so n
        // runs 3..9 and writes 7 empty cells; 20 words give n = 0 and write none.
        for (int n = nInGroup % kWordsPerRow; n != 0 && n < kWordsPerRow; ++n)
            page.WriteString(Cell("", look.pszColor) + "\n");
    };
    int nLook = 0;
    int nInGroup = 0;
    for (int i = 0; i < arrWords.GetSize(); ++i) {
        const CString &strWord = arrWords[i];
        // Empty lines were skipped on reading, so strWord[0] exists. The compare is byte-wise and
        // case-sensitive, so "Apple" and "apple" start different groups. E.g. "apple", "art",
        // "bee": at "bee" the look flips to main, 8 main-coloured empty cells close the row, and a
        // new main row opens.
        if (i > 0 && strWord[0] != arrWords[i - 1][0]) {
            nLook = 1 - nLook;
            fillRow(nInGroup, kGroupLooks[nLook]);
            nInGroup = 0;
        }
        if (nInGroup % kWordsPerRow == 0) {
            CString strRow = kRowTemplate;
            strRow.Replace("tmpcss", kGroupLooks[nLook].pszClass);
            // Every row opens by closing the previous one, so the first "</tr>" closes the row the
            // header left open.
            page.WriteString("</tr>\n" + strRow + "\n");
        }
        page.WriteString(Cell(strWord, kGroupLooks[nLook].pszColor) + "\n");
        ++nInGroup;
    }
    fillRow(nInGroup, kGroupLooks[nLook]);
    page.WriteString("</tr>\n</tbody>\n</table>\n</body>\n</html>\n");
    page.Commit();
}
