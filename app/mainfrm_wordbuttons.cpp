// The word-button mailbox: the mini word window's buttons and the word-management view leave one
// request in theApp.m_strWordButtonCmd; it is cleared before it is acted on, so one request runs
// one action even when it fails.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "vocabulary/minihtmldlg.h"

namespace {

// Looks the history entry at the current index up in the word pane and shows the result in the
// mini word window: the word page when the local dictionary found the word, else the online page.
// The word page counts only when this very look-up used the local dictionary and found the word:
// a look-up from the online source leaves the found mark of an earlier word behind.
void ShowHistoryWord(CMainFrame &frame)
{
    const CString strWord = theApp.m_arrWordHistory[theApp.m_nWordHistoryIndex];
    frame.m_wndWordPane.ShowWord(strWord);
    CString strTarget;
    if (theApp.m_strDictSource == "OnWordHome" && theApp.m_strWordFound == "true") {
        strTarget = theApp.m_strWordHtmlPath;
    } else {
        frame.m_strWebLookupUrl = CDetailWordPane::OnlineDictionaryUrl(strWord);
        strTarget = frame.m_strWebLookupUrl;
    }
    CExplorer1 &browser = theApp.m_dlgMiniHtml.m_browser;
    if (browser.GetSafeHwnd()) {
        VARIANT empty{};
        browser.Navigate(strTarget, &empty, &empty, &empty, &empty);
    }
}

bool Take(const char *pszRequest)
{
    if (theApp.m_strWordButtonCmd != pszRequest)
        return false;
    theApp.m_strWordButtonCmd.Empty();
    return true;
}

} // namespace

void CMainFrame::PollWordButtonMailbox()
{
    const int nCount = int(theApp.m_arrWordHistory.GetSize());
    int &nIndex = theApp.m_nWordHistoryIndex;

    // Back one entry, from the first to the last; an index past the end counts as the end.
    if (Take("OnBnClickedButtonPreword:")) {
        if (nIndex <= 0 || nIndex > nCount)
            nIndex = nCount;
        if (nIndex > 0) {
            --nIndex;
            ShowHistoryWord(*this);
        }
    }

    // On one entry, from the last to the first.
    if (Take("OnBnClickedButtonNextword:")) {
        if (nIndex >= nCount - 1 || nIndex < -1)
            nIndex = -1;
        if (nIndex < nCount - 1) {
            ++nIndex;
            ShowHistoryWord(*this);
        }
    }

    if (Take("OnBnClickedButtonSaveword:"))
        m_wndWordPane.OnSaveWord();

    if (Take("OnBnClickedButtonDelword:"))
        m_wndWordPane.OnDelWord();
}
