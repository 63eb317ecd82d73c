// Presses on the vocabulary view, the selection of a word from its list, and its timers.

#include <algorithm>

#include "app/quillmerereader.h"
#include "playback/wordlookup.h"
#include "vocabulary/wordmanagementview.h"

namespace {

// Strictly inside a control at the view's origin, in view client coordinates.
bool InsideFromOrigin(const CWnd &wnd, const CPoint &pt, int nLeft = 0)
{
    // The control's client size is tested against a point in the view's coordinates. With a
    // 300×200 client and nLeft 150, (160, 50) is inside and (150, 50) is not.
    CRect rect;
    wnd.GetClientRect(rect);
    return nLeft < pt.x && pt.x < rect.Width() && 0 < pt.y && pt.y < rect.Height();
}

} // namespace

int CWordManagementView::LineHolding(const CRichEditCtrl &ctrl, int nChar, int nLines)
{
    for (int i = 0; i < nLines; ++i) {
        const int nStart = ctrl.LineIndex(i);
        if (nStart <= nChar && nChar < nStart + ctrl.LineLength(nStart) + 1)
            return i;
    }
    return -1;
}

// The press position is the cursor's, so a press on any child of the view counts where it is.
BOOL CWordManagementView::PreTranslateMessage(MSG *pMsg)
{
    const UINT message = pMsg->message;
    // Only these three presses are handled, and only once the word list has a window.
    if ((message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK && message != WM_RBUTTONDOWN)
        || !m_editWordList.GetSafeHwnd())
        return CFormView::PreTranslateMessage(pMsg);
    CPoint ptScreen;
    GetCursorPos(&ptScreen);
    CPoint pt = ptScreen;
    ScreenToClient(&pt);

    if (message == WM_LBUTTONDBLCLK) {
        // A double press only arms the timer, so the lookup runs 200 ms later on whatever
        // selection then exists.
        SetTimer(kExampleLookupTimer, 200, nullptr);
    } else if (message == WM_RBUTTONDOWN) {
        if (theApp.m_strSourceKind == "qor") {
            // The popup needs a "qor" source, a press in the example list right of x = 150, and a
            // current example with a script of at least two characters.
            const bool bHasExample = m_nCurExample >= 0 && m_nCurExample < m_nExampleCount
                                     && m_nCurExample < m_arrExampleScript.GetSize();
            const CString strScript = bHasExample ? m_arrExampleScript[m_nCurExample] : CString();
            CMenu menu;
            if (InsideFromOrigin(m_editExamples, pt, 150) && strScript.GetLength() >= 2
                && menu.LoadMenu(IDR_WORDMANAGEMENT_POPUP))
                menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, ptScreen.x,
                                                   ptScreen.y, this);
        }
    } else if (InsideFromOrigin(m_editWordList, pt)) {
        const int nChar = m_editWordList.CharFromPos(pt);
        const int nLine = int(m_editWordList.LineFromChar(nChar));
        if (m_nShownCount > 0 && nLine < m_nShownCount) {
            CString strCount;
            strCount.Format("第%d个/共%d个", nLine + 1, m_nShownCount);
            ShowCount(strCount);
        } else {
            ShowCount("没有单词");
        }
        m_editExample.SetWindowText("");
    }
    // The example list's test uses the list's client size with the view's coordinates, and the
    // point goes to the list unchanged: the list lies at the top, so the line is the pressed one.
    if (message == WM_LBUTTONDOWN && InsideFromOrigin(m_editExamples, pt, 150))
        PressExample(m_editExamples.CharFromPos(pt));
    // The selected span includes the line break, which SelectWord removes along with surrounding
    // blanks.
    if (message == WM_LBUTTONDOWN && InsideFromOrigin(m_editWordList, pt)) {
        const int nChar = m_editWordList.CharFromPos(pt);
        const int nPicked = LineHolding(m_editWordList, nChar, m_editWordList.GetLineCount());
        if (nPicked >= 0) {
            const long nStart = m_editWordList.LineIndex(nPicked);
            const long nEnd = nStart + m_editWordList.LineLength(int(nStart)) + 1;
            m_editWordList.SetSel(nStart, nEnd);
            HighlightListLine(nStart, nEnd);
            const CString strCandidate = m_editWordList.GetSelText();
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            if (strCandidate.GetLength() >= 2)
                SelectWord(strCandidate, false);
        }
    }
    return CFormView::PreTranslateMessage(pMsg);
}

void CWordManagementView::SelectWord(const CString &strCandidate, bool bAutomatic)
{
    m_strSelWord = strCandidate;
    // The candidate is cleaned first: line breaks and surrounding blanks go.
    m_strSelWord.Remove('\n');
    m_strSelWord.Trim();
    m_nExampleCount = 0;
    // All kMaxExamples rows of line spans are zeroed, so no span of the old word remains.
    std::fill(&m_aExampleLines[0][0], &m_aExampleLines[0][0] + 2 * kMaxExamples, 0);
    m_arrExampleChn.RemoveAll();
    m_arrExampleScript.RemoveAll();
    m_editExamples.SetWindowText("");
    // Only manual selections turn apostrophes into '*' before examples and lookup; automatic ones
    // keep them.
    if (!bAutomatic)
        m_strSelWord.Replace("'", "*");
    BuildExamples(m_strSelWord);

    theApp.m_strSilentLookup = "true";
    CWordLookup *pLookup = GetWordLookup();
    const int nFound = pLookup ? pLookup->ShowWord(m_strSelWord) : 0;
    // The word page is shown for automatic steps or when ShowWord found the word; otherwise the
    // lookup's dictionary page is shown, and with no lookup nothing is shown.
    if (bAutomatic || nFound != 0)
        NavigateBrowser(m_browserWord, theApp.m_strWordHtmlPath);
    else if (pLookup)
        NavigateBrowser(m_browserWord, pLookup->DictionaryPageUrl(m_strSelWord));
    ShowWordRoot(m_strSelWord);
    // Automatic steps return here, so the word change never starts example playback.
    if (bAutomatic)
        return;

    KillTimer(kAutoPlayTimer);
    KillTimer(kAutoPlayWatchTimer);
    // Autoplay starts again at example 0 after 300 ms only with the word change off, autoplay on
    // and at least one example.
    if (theApp.m_strAutoChangeWord.IsEmpty() && m_bAutoPlay == 1
        && m_arrExampleScript.GetSize() > 0) {
        m_nCurExample = 0;
        SetTimer(kAutoPlayTimer, 300, nullptr);
    }
}

void CWordManagementView::OnTimer(UINT_PTR nIDEvent)
{
    // Unknown timer IDs are ignored and not passed to the base class.
    switch (nIDEvent) {
    case kChangeWordTimer:
        OnAutoChangeWord();
        break;
    case kPlaybackWatchTimer:
        OnPlaybackWatch();
        break;
    case kExampleLookupTimer:
        LookUpExampleSelection();
        break;
    case kAutoPlayTimer:
        OnAutoPlayExample();
        break;
    case kAutoPlayWatchTimer:
        OnAutoPlayWatch();
        break;
    case kReselectExampleTimer:
        OnReselectExample();
        break;
    case kSubtitleOffTimer:
        OnSubtitleOff();
        break;
    default:
        break;
    }
}

// One step of the automatic word change: the word on line m_nAutoWordIndex is selected and
// looked up, the list scrolls on before the word leaves the visible lines, the index moves on
// and wraps after the last line.
void CWordManagementView::OnAutoChangeWord()
{
    // The change stops itself when another view is active, and it clears the flag so the ribbon
    // shows it off.
    if (theApp.m_strActiveViewClass != "CWordManagementView") {
        KillTimer(kChangeWordTimer);
        theApp.m_strAutoChangeWord.Empty();
        return;
    }
    const int n = theApp.m_nAutoWordIndex;
    const long nStart = m_editWordList.LineIndex(n);
    // LineIndex gives -1 past the last line; then only the index moves on.
    if (nStart >= 0) {
        const long nEnd = nStart + m_editWordList.LineLength(int(nStart));
        m_editWordList.SetSel(nStart, nEnd);
        m_editWordList.SetFocus();
        CString strWord = m_editWordList.GetSelText();
        strWord.Trim();
        if (!strWord.IsEmpty()) {
            SelectWord(strWord, true);
            CString strCount;
            strCount.Format("  第%d个/共%d个", n + 1, m_nShownCount);
            ShowCount(strCount);
        }
        const int nStep = std::max(1, m_nVisibleLines - 3);
        const int nMiddleLine = int(m_editWordList.LineFromChar((nStart + nEnd) / 2));
        if (theApp.m_strAutoChangeWord.GetLength() >= 2
            && nMiddleLine - m_editWordList.GetFirstVisibleLine() > m_nVisibleLines - 3) {
            m_editWordList.LineScroll(nStep);
            MeasureListLines();
        }
    }
    // With 5 lines, index 4 wraps to 0, and so does any index past the end.
    theApp.m_nAutoWordIndex = n < m_editWordList.GetLineCount() - 1 ? n + 1 : 0;
}
