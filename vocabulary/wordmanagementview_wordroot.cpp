// The word-root page of the vocabulary view beside the word's dictionary page, and the look-up
// of a word double-clicked in the example box.

#include "app/quillmerereader.h"
#include "playback/wordlookup.h"
#include "vocabulary/wordmanagementview.h"

namespace {

constexpr const char *kSelectWordRoot = "select strdetailtxt from tablename where strkeyword = ?;";

} // namespace

// With an entry the two browsers share the lower right area; without one, or when its page
// cannot be written (the page on disk would be another word's), the word browser takes all of it
// and the root browser shrinks to a point.
void CWordManagementView::ShowWordRoot(const CString &strWord)
{
    if (!m_db.Open(FilePathToUtf8(theApp.m_strWordRootDbPath), SQLITE_OPEN_READWRITE)) {
        m_bRootShown = false;
        PlaceBrowsers();
        return;
    }
    const SqlTable *pRows = GetTable(kSelectWordRoot, {strWord});
    const char *pszDetail = pRows && pRows->nRow > 0 ? GetCell(pRows, 0, 0) : nullptr;
    m_bRootShown = pszDetail && WriteWordRootPage(pszDetail);
    if (m_bRootShown)
        NavigateBrowser(m_browserRoot, theApp.m_strWordRootHtmlPath);
    PlaceBrowsers();
    m_db.Close();
}

// Every resize places both browsers again (a caption bar shown above the view makes it lower),
// so the word page never reaches under the root page.
void CWordManagementView::PlaceBrowsers()
{
    const int nTop = m_cy / 3 + 40;
    const int nHeight = 2 * m_cy / 3 - 40;
    const int nWidth = m_cx - kListWidth;
    if (m_bRootShown) {
        PlaceControl(m_browserWord, kListWidth, nTop, nWidth / 2, nHeight);
        PlaceControl(m_browserRoot, kListWidth + nWidth / 2, nTop, nWidth / 2, nHeight);
    } else {
        PlaceControl(m_browserWord, kListWidth, nTop, nWidth, nHeight);
        PlaceControl(m_browserRoot, kListWidth, nTop, 1, 1);
    }
}

// The detail as stored (program text, "'" kept as "*"); the page declares GB2312. Written
// whole: a page that could not be written completely leaves the previous one and counts as not
// written.
bool CWordManagementView::WriteWordRootPage(CString strDetail)
{
    strDetail.Trim();
    strDetail += "\n";
    strDetail.Replace("*", "'");
    CWholeFile file;
    if (!file.Open(theApp.m_strWordRootHtmlPath,
                   CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;
    for (const char *pszPiece :
         {"<html>", "<head>",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" />", "</head>",
          "<body style=\"font-size:16px\">"})
        file.WriteString(pszPiece);
    file.WriteString(strDetail);
    file.WriteString("</body>");
    file.WriteString("</html>");
    return file.Commit() != FALSE;
}

void CWordManagementView::LookUpExampleSelection()
{
    KillTimer(kExampleLookupTimer);
    m_strSelWord = m_editExample.GetSelText();
    if (!m_strSelWord.IsEmpty()) {
        theApp.m_strSilentLookup = "true";
        if (CWordLookup *pLookup = GetWordLookup())
            pLookup->ShowWord(m_strSelWord);
        NavigateBrowser(m_browserWord, theApp.m_strWordHtmlPath);
        ShowWordRoot(m_strSelWord);
    }
    m_strSelWord.Empty();
}
