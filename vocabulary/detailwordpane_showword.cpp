// The look-up of a word: the local dictionary (table `oxford7`) with the inflection fallback,
// the word page it writes, and the online dictionary page when nothing is found.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/quillmerereader.h"
#include "vocabulary/detailwordpane.h"

namespace {

constexpr const char *kEntrySql = "select detailtxt from  oxford7 where keyword = ?;";

// Whether the text ends in the suffix as whole characters (a double-byte character whose second
// byte looks like a letter is no ending).
bool EndsWith(const CString &strText, const char *pszSuffix)
{
    const int nSuffix = int(std::char_traits<char>::length(pszSuffix));
    const int nText = strText.GetLength();
    if (nText < nSuffix
        || std::char_traits<char>::compare(strText.GetString() + nText - nSuffix, pszSuffix,
                                           size_t(nSuffix))
               != 0)
        return false;
    int i = 0;
    while (i < nText - nSuffix)
        i += GbkCharLength(strText.GetString() + i, nText - i);
    return i == nText - nSuffix;
}

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

// The head-word key of a text: trimmed, apostrophes in the dictionary's own form.
CString KeyOf(CString strText)
{
    strText.Trim();
    strText.Replace("'", "*");
    return strText;
}

} // namespace

CDetailWordPane::DictOpen CDetailWordPane::openDictionary()
{
    // The dictionary ships with the program and is only read: it is opened without create, so a
    // missing file is an empty dictionary (every query misses) and no file appears.
    if (sqlite3_open_v2(FilePathToUtf8(theApp.m_strBaseDictPath), &m_pDb, SQLITE_OPEN_READWRITE,
                        nullptr)
        == SQLITE_OK)
        return DictOpen::Opened;
    closeDatabase();
    std::error_code ec;
    const bool bExists =
        std::filesystem::exists(std::filesystem::path(ToOsPath(theApp.m_strBaseDictPath)), ec);
    return bExists || ec ? DictOpen::Failed : DictOpen::Missing;
}

const char *CDetailWordPane::findEntry(const CString &strKey)
{
    if (!m_pDb)
        return nullptr;
    const QueryResult *pResult = GetTable(kEntrySql, {strKey});
    return pResult && pResult->nRow > 0 ? GetCell(pResult, 0, 0) : nullptr;
}

bool CDetailWordPane::writeWordPage(const char *pszEntry)
{
    // The entry is UTF-8 as stored: it is changed byte by byte, never read as program text.
    std::string body = pszEntry ? pszEntry : "";
    ReplaceAll(body, "*", "'");
    if (body.compare(0, 4, "<br>") == 0)
        body.erase(0, 4);
    ReplaceAll(body, "\\n", "<br>");
    std::string page = "<html><head>"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"
                       "</head><style type=\"text/css\">\tbody{padding: 2px;margin: 2px;}</style>";
    page += theApp.m_strSilentLookup.IsEmpty() ? "<body style=\"font-size:16px\">"
                                               : "<body style=\"font-size:14px\">";
    page += body;
    page += "</body></html>";

    // Written whole: the view never shows half a page, nor an empty one after a kill. The page is
    // made again on every look-up, so the look-up does not wait for it to reach the disk.
    CWholeFile file;
    if (!file.Open(theApp.m_strWordHtmlPath,
                   CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;
    file.Write(page.data(), UINT(page.size()));
    return file.CommitWithoutWriteOut() != FALSE;
}

bool CDetailWordPane::showEntry(const char *pszEntry)
{
    // A page not written completely is never shown: the view would show a stale or cut page.
    if (!writeWordPage(pszEntry)) {
        m_bPageFailed = true;
        return false;
    }
    if (theApp.m_strSilentLookup.IsEmpty()) {
        m_strUnshownPage.Empty();
        ShowPane(TRUE, FALSE, FALSE);
        if (m_pWordView)
            m_pWordView->Navigate2(theApp.m_strWordHtmlPath);
    } else {
        followWord(theApp.m_strWordHtmlPath);
    }
    return true;
}

void CDetailWordPane::showOnline(const CString &strWord)
{
    m_strOnlineUrl = OnlineDictionaryUrl(strWord);
    m_strUnshownPage.Empty();
    ShowPane(TRUE, FALSE, FALSE);
    if (m_pWordView)
        m_pWordView->Navigate2(m_strOnlineUrl);
}

void CDetailWordPane::followWord(const CString &strPage)
{
    m_strUnshownPage = strPage;
    if (IsVisible())
        showFollowedWord();
}

void CDetailWordPane::showFollowedWord()
{
    if (m_pWordView && !m_strUnshownPage.IsEmpty())
        m_pWordView->Navigate2(m_strUnshownPage);
    m_strUnshownPage.Empty();
}

void CDetailWordPane::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDockablePane::OnShowWindow(bShow, nStatus);
    if (bShow)
        showFollowedWord();
}

CString CDetailWordPane::OnlineDictionaryUrl(const CString &strWord)
{
    return "http://" + AfxGetServerHost(HOST_DICTIONARY_PAGE)
           + "/s?wd=" + AfxEncodeUrlText(strWord);
}

int CDetailWordPane::LookupAndRender(CString strCandidate)
{
    strCandidate.MakeLower();
    theApp.m_strCurWord = strCandidate;
    const char *pszEntry = findEntry(KeyOf(strCandidate));
    return pszEntry && showEntry(pszEntry) ? 1 : 0;
}

int CDetailWordPane::ShowWord(CString strWord)
{
    theApp.m_strMiniDlgTalkInfo.Empty();
    theApp.m_strCurWord = strWord;
    CString strKey = strWord;
    strKey.Trim();
    m_comboWord.SetWindowText(strKey);
    strKey.Replace("'", "*");

    bool bKnown = false;
    for (INT_PTR i = 0; i < theApp.m_arrWordHistory.GetSize() && !bKnown; ++i)
        bKnown = theApp.m_arrWordHistory[i] == strWord;
    if (!bKnown)
        theApp.m_nWordHistoryIndex = int(theApp.m_arrWordHistory.Add(strWord));

    // The box names the word now, so the view follows it even where the look-up shows nothing.
    if (theApp.m_strDictSource != "OnWordHome") {
        if (theApp.m_strClickGetWord.IsEmpty())
            showOnline(strKey);
        else
            followWord(OnlineDictionaryUrl(strKey));
        return 1;
    }

    theApp.m_strWordFound = "false";
    if (openDictionary() == DictOpen::Failed)
        return 0;
    m_bPageFailed = false;

    // The word as typed first (its key as it is), then up to six forms, each lowered.
    int nFound = 0;
    const char *pszEntry = findEntry(strKey);
    if (pszEntry && showEntry(pszEntry)) {
        theApp.m_strWordFound = "true";
        closeDatabase();
        return 1;
    }

    const CString &w = strWord;
    const int n = w.GetLength();
    auto tryForm = [&](const CString &strForm) {
        if (!nFound && !m_bPageFailed)
            nFound = LookupAndRender(strForm);
    };
    if (n > 0 && w[0] >= 'A' && w[0] <= 'Z')
        tryForm(w);
    if (EndsWith(w, "s") || EndsWith(w, "d"))
        tryForm(w.Left(n - 1));
    if (EndsWith(w, "es") || EndsWith(w, "ed")) {
        tryForm(w.Left(n - 2));
        if (EndsWith(w, "ies"))
            tryForm(w.Left(n - 3) + "y");
    }
    if (EndsWith(w, "ing")) {
        tryForm(w.Left(n - 3));
        tryForm(w.Left(n - 3) + "e");
    }

    if (nFound) {
        theApp.m_strWordFound = "true";
    } else {
        // Nothing found: the current word is the word as typed, never a failed form.
        theApp.m_strCurWord = strWord;
        theApp.m_strWordFound.Empty();
        if (!m_bPageFailed && theApp.m_strClickGetWord.IsEmpty()
            && theApp.m_strSilentLookup.IsEmpty())
            showOnline(strWord);
        else if (!m_bPageFailed)
            followWord(OnlineDictionaryUrl(strWord));
    }
    closeDatabase();
    return nFound;
}

int CDetailWordPane::HasDictForm(CString strForm)
{
    strForm.MakeLower();
    return findEntry(KeyOf(strForm)) ? 1 : 0;
}

int CDetailWordPane::HasDictEntry(CString strWord)
{
    strWord.Trim();
    strWord.MakeLower();
    const DictOpen opened = openDictionary();
    if (opened == DictOpen::Failed) {
        AfxMessageBox("Create OR 打开数据文件失败!");
        return 0;
    }
    int nFound = HasDictForm(strWord);
    const int n = strWord.GetLength();
    if (!nFound && (EndsWith(strWord, "es") || EndsWith(strWord, "ed")))
        nFound = HasDictForm(strWord.Left(n - 2));
    if (!nFound && (EndsWith(strWord, "s") || EndsWith(strWord, "d")))
        nFound = HasDictForm(strWord.Left(n - 1));
    closeDatabase();
    return nFound;
}
