// The word lists of the vocabulary view: the vocabulary book, the three exam lists, the current
// talk's words, phrases and book words, and the random group.

#include <algorithm>

#include <sqlite3.h>

#include "app/quillmerereader.h"
#include "playback/talkfilenames.h"
#include "playback/wordlookup.h"
#include "vocabulary/wordmanagementview.h"

namespace {

// The vocabulary, outline and exam selects sort by the text they return, so the first entry shown
// and looked up is the alphabetically first one; the talk phrase select has no order and keeps the
// table's.
constexpr const char *kSelectVocabulary =
    "select stroriginalword from tablename order by stroriginalword;";
constexpr const char *kSelectOutline =
    "select stroriginalword from outlineword order by stroriginalword;";
constexpr const char *kSelectRealExamWords =
    "select stroriginalword from realexamword order by stroriginalword ;";
constexpr const char *kSelectRealExamPhrases =
    "select stroriginalphase from realexamphase order by stroriginalphase ;";
constexpr const char *kSelectTalkWords =
    "select stroriginalword from wordlist order by stroriginalword;";
constexpr const char *kSelectTalkPhrases = "select stroriginalphase from phaselist ;";
// Dropping and recreating the table gives each random draw an empty group; the result of the drop
// is not looked at, so a missing table does not stop the create.
constexpr const char *kDropGroup = "drop table tablename;";
// The primary key refuses a duplicate word, so the draw checks its own group for repeats before
// inserting.
constexpr const char *kCreateGroup =
    "create table tablename(  stroriginalword varchar(100) primary key );";
constexpr const char *kInsertGroup = "insert into tablename values( ?);";
// At most this many words go into one random group.
constexpr int kGroupSize = 50;
// This minimum is compared with the cached vocabulary count before trimming and removing
// duplicates.
constexpr int kLeastForGroup = 100;

// The count label shown beside a list, e.g. 42 gives the label with 42 after two leading blanks.
CString CountText(int nCount)
{
    CString strCount;
    strCount.Format("  共%d个", nCount);
    return strCount;
}

// Linear, exact and case-sensitive search; callers use it to drop duplicates, so building a list
// of n distinct entries costs about n²/2 comparisons.
bool Contains(const CStringArray &arr, const CString &str)
{
    for (int i = 0; i < arr.GetSize(); ++i)
        if (arr[i] == str)
            return true;
    return false;
}

} // namespace

// Nothing is inserted between the two parts, so m_strAppDir has to end with a separator.
CString CWordManagementView::GetMasterDbPath() const
{
    return theApp.m_strAppDir + "AppData\\BasicDict\\MASTER.script";
}

// Returns 1 if any ASCII digit occurs, so entries such as "3rd" are left out of the talk word
// list.
int CWordManagementView::HasDigit(const CString &strText)
{
    return strText.FindOneOf("0123456789") >= 0 ? 1 : 0;
}

// Punctuation becomes blanks; words with an apostrophe (contractions, possessives) are left out.
void CWordManagementView::SplitWords(const CString &strLine)
{
    // Each call replaces the previous tokens, so a caller reads m_arrTokens before splitting the
    // next line.
    m_arrTokens.RemoveAll();
    CString strWork = strLine;
    strWork.Trim();
    // E.g. "Hello, world." becomes "Hello  world " and splits into "Hello" and "world".
    for (const char *pszMark : {"\n", ".", ",", ";", "!", ":", "?", "\"", "[", "]", "(", ")", "“"})
        strWork.Replace(pszMark, " ");
    // Mid keeps the blank at p and Trim removes it with any run of blanks after it, so each pass
    // starts at the next word. The last word has no blank after it and is taken after the loop.
    for (int p = strWork.Find(' '); p >= 0; p = strWork.Find(' ')) {
        CString strToken = strWork.Left(p);
        strToken.Trim();
        // Tokens of one character such as "a" or "I" are dropped.
        if (strToken.GetLength() >= 2 && strToken.Find('\'') < 0 && strToken.Find("’") < 0)
            m_arrTokens.Add(strToken);
        strWork = strWork.Mid(p);
        strWork.Trim();
    }
    if (strWork.GetLength() >= 2 && strWork.Find('\'') < 0)
        m_arrTokens.Add(strWork);
}

// Appends to arrEntries without clearing it and expects m_db to be open already. A null table adds
// nothing, and a null cell becomes empty, which is dropped because it is shorter than nMinLength.
void CWordManagementView::ReadEntries(const char *pszSql, int nMinLength, CStringArray &arrEntries)
{
    const SqlTable *pRows = GetTable(pszSql);
    for (int row = 0; pRows && row < pRows->nRow; ++row) {
        const char *pszCell = GetCell(pRows, row, 0);
        CString strEntry = pszCell ? pszCell : "";
        strEntry.Trim();
        if (strEntry.GetLength() >= nMinLength)
            arrEntries.Add(strEntry);
    }
}

// If the database cannot be opened, the previous list and its text stay on screen. Otherwise the
// target is refilled and m_strFirstWord is set before ShowList, which looks that word up.
void CWordManagementView::LoadStoredList(const CString &strDbPath, const char *pszSql,
                                         CStringArray &arrTarget)
{
    if (!m_db.Open(FilePathToUtf8(strDbPath), SQLITE_OPEN_READWRITE))
        return;
    m_strListText.Empty();
    arrTarget.RemoveAll();
    ReadEntries(pszSql, 2, arrTarget);
    m_strFirstWord = arrTarget.GetSize() > 0 ? arrTarget[0] : CString();
    ShowList(arrTarget);
    m_db.Close();
}

void CWordManagementView::LoadVocabularyList()
{
    LoadStoredList(theApp.m_strVocabDbPath, kSelectVocabulary, m_arrVocabWords);
}

void CWordManagementView::LoadOutlineWords()
{
    // The outline and both exam lists come from the same master file and share m_arrListWords, so
    // loading one replaces another; a missing file changes nothing.
    if (PathFileExists(GetMasterDbPath()))
        LoadStoredList(GetMasterDbPath(), kSelectOutline, m_arrListWords);
}

void CWordManagementView::LoadRealExamWords()
{
    if (PathFileExists(GetMasterDbPath()))
        LoadStoredList(GetMasterDbPath(), kSelectRealExamWords, m_arrListWords);
}

void CWordManagementView::LoadRealExamIdioms()
{
    if (PathFileExists(GetMasterDbPath()))
        LoadStoredList(GetMasterDbPath(), kSelectRealExamPhrases, m_arrListWords);
}

// Refills the vocabulary cache without touching the display, for callers that need the book's
// words but not its list.
void CWordManagementView::CollectVocabularyWords()
{
    if (!m_db.Open(FilePathToUtf8(theApp.m_strVocabDbPath), SQLITE_OPEN_READWRITE))
        return;
    m_arrVocabWords.RemoveAll();
    ReadEntries(kSelectVocabulary, 2, m_arrVocabWords);
    m_db.Close();
}

// Two sources fill m_arrListWords and theApp.m_arrTalkWords together. A ".script" file gives its
// stored words of three or more characters without digits; any other file gives the tokens of its
// English lines longer than two characters, each kept once in first-seen order. The unknown-word
// list later intersects the book with these talk words.
void CWordManagementView::OnCurrentUnitWord()
{
    theApp.m_strWordListKey = "CURRENTUNITWORD";
    m_arrListWords.RemoveAll();
    theApp.m_arrTalkWords.RemoveAll();
    if (FileExtensionOf(theApp.m_strCurScriptPath) == ".script") {
        // On failure both lists are already empty but the display still shows the previous list.
        if (!m_db.Open(FilePathToUtf8(theApp.m_strCurScriptPath), SQLITE_OPEN_READWRITE))
            return;
        CStringArray arrEntries;
        ReadEntries(kSelectTalkWords, 3, arrEntries);
        m_db.Close();
        for (int i = 0; i < arrEntries.GetSize(); ++i) {
            if (!HasDigit(arrEntries[i])) {
                m_arrListWords.Add(arrEntries[i]);
                theApp.m_arrTalkWords.Add(arrEntries[i]);
            }
        }
    } else {
        for (int i = 0; i < theApp.m_arrEngLines.GetSize(); ++i) {
            if (theApp.m_arrEngLines[i].IsEmpty())
                continue;
            SplitWords(theApp.m_arrEngLines[i]);
            for (int t = 0; t < m_arrTokens.GetSize(); ++t) {
                const CString &strToken = m_arrTokens[t];
                // SplitWords keeps two-letter tokens, but this test drops them, so "of" and "to"
                // never appear. The case-sensitive duplicate check keeps both "The" and "the".
                if (strToken.GetLength() > 2 && !Contains(m_arrListWords, strToken)) {
                    m_arrListWords.Add(strToken);
                    theApp.m_arrTalkWords.Add(strToken);
                }
            }
        }
    }
    m_strFirstWord = m_arrListWords.GetSize() > 0 ? m_arrListWords[0] : CString();
    ShowList(m_arrListWords);
    MeasureListLines();
}

void CWordManagementView::OnCurrentUnitPhase()
{
    theApp.m_strWordListKey = "CURRENTUNITPHASE";
    m_strListText.Empty();
    m_strFirstWord.Empty();
    m_arrListWords.RemoveAll();
    // Emptying the vocabulary cache makes the unknown-word list read the book again before its
    // next use.
    m_arrVocabWords.RemoveAll();
    if (!m_db.Open(FilePathToUtf8(theApp.m_strCurScriptPath), SQLITE_OPEN_READWRITE))
        return;
    ReadEntries(kSelectTalkPhrases, 2, m_arrListWords);
    m_db.Close();
    m_strFirstWord = m_arrListWords.GetSize() > 0 ? m_arrListWords[0] : CString();
    ShowList(m_arrListWords);
}

// Keeps each book word that also occurs among theApp.m_arrTalkWords, once, in the book's
// alphabetical order. If no talk words have been collected yet, the list is empty.
void CWordManagementView::OnCurrentUnitUnkownWord()
{
    theApp.m_strWordListKey = "UNITUNKOWNWORD";
    m_strListText.Empty();
    if (m_arrVocabWords.GetSize() == 0)
        CollectVocabularyWords();
    CStringArray arrEntries;
    for (int i = 0; i < m_arrVocabWords.GetSize(); ++i)
        if (Contains(theApp.m_arrTalkWords, m_arrVocabWords[i])
            && !Contains(arrEntries, m_arrVocabWords[i]))
            arrEntries.Add(m_arrVocabWords[i]);
    m_strFirstWord = arrEntries.GetSize() > 0 ? arrEntries[0] : CString();
    ShowList(arrEntries);
    MeasureListLines();
}

// The draw takes indexes below the number of cached words (the list count may belong to another
// list by now) and ends when every eligible word is in the group, so it always ends.
void CWordManagementView::OnRandomDivide()
{
    theApp.m_strWordListKey = "RANDOMDIVIDE";
    theApp.m_nCurSentence = 0;
    // The unit database is created if it is missing; if it cannot be opened, the method returns
    // without any message.
    if (!m_db.Open(FilePathToUtf8(theApp.m_strUnitDbPath),
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return;
    GetTable(kDropGroup);
    GetTable(kCreateGroup);
    int nDrawn = 0;
    m_strListText.Empty();
    // Duplicates and short entries count toward the threshold, so the group can be smaller than
    // kGroupSize. E.g. 120 cached entries with 30 distinct words of two or more characters give
    // nWanted = 30.
    const int nCached = int(m_arrVocabWords.GetSize());
    if (nCached < kLeastForGroup) {
        theApp.PostStatusMessage("少于100个单词，没有必要分组！", "msg", 5000);
    } else {
        CStringArray arrEligible;
        for (int i = 0; i < nCached; ++i) {
            CString strWord = m_arrVocabWords[i];
            strWord.Trim();
            if (strWord.GetLength() >= 2 && !Contains(arrEligible, strWord))
                arrEligible.Add(strWord);
        }
        CStringArray arrGroup;
        const int nWanted = std::min(kGroupSize, int(arrEligible.GetSize()));
        while (nDrawn < nWanted) {
            // A drawn word that is too short or already in the group is simply drawn again.
            CString strWord = m_arrVocabWords[AfxRand() % nCached];
            strWord.Trim();
            if (strWord.GetLength() < 2 || Contains(arrGroup, strWord))
                continue;
            // A failed insert ends the draw; words inserted before it stay in the table and in the
            // shown text.
            if (!GetTable(kInsertGroup, {strWord})) {
                theApp.PostStatusMessageKind(1, "随机分组失败！", 5);
                break;
            }
            arrGroup.Add(strWord);
            ++nDrawn;
            m_strListText += strWord + "\n";
        }
    }
    m_nShownCount = nDrawn;
    ShowCount(CountText(nDrawn));
    if (m_editWordList.GetSafeHwnd()) {
        m_editWordList.SetWindowText(m_strListText);
        // Scrolling back by the whole line count returns the box to its first line.
        m_editWordList.LineScroll(-m_editWordList.GetLineCount());
    }
    // The group looks no word up; an empty one leaves no word's pages beside it.
    ClearSelection();
    if (nDrawn == 0)
        ClearBrowsers();
    m_db.Close();
}

// The text is kept in the member as well, so it is available even while the edit control has no
// window.
void CWordManagementView::ShowCount(const CString &strText)
{
    m_strCountText = strText;
    if (m_editCount.GetSafeHwnd())
        m_editCount.SetWindowText(m_strCountText);
}

void CWordManagementView::ShowList(const CStringArray &arrEntries)
{
    const int n = int(arrEntries.GetSize());
    m_nShownCount = n;
    ShowCount(CountText(n));
    m_strListText.Empty();
    for (int i = 0; i < n; ++i)
        m_strListText += arrEntries[i] + "\n";
    // The book stores "'" as "*", so the shown text turns it back. Every entry, including the
    // last, ends with a newline.
    m_strListText.Replace("*", "'");
    if (m_editWordList.GetSafeHwnd()) {
        m_editWordList.SetWindowText(m_strListText);
        // The format is applied after the text is set, so it covers the new list.
        ApplyTextFormat();
        m_editWordList.LineScroll(-m_editWordList.GetLineCount());
    }
    // The panes beside the list show no word of the list before: its first entry's pages, or
    // none for an empty list.
    ClearSelection();
    if (!m_strFirstWord.IsEmpty()) {
        theApp.m_strSilentLookup = "true";
        if (CWordLookup *pLookup = GetWordLookup())
            pLookup->ShowWord(m_strFirstWord);
        NavigateBrowser(m_browserWord, theApp.m_strWordHtmlPath);
        ShowWordRoot(m_strFirstWord);
    } else {
        ClearBrowsers();
    }
    // m_nListCount is set only after the list text, count and lookup panes are updated.
    m_nListCount = n;
}

void CWordManagementView::ClearBrowsers()
{
    NavigateBrowser(m_browserWord, "about:blank");
    m_bRootShown = false;
    PlaceBrowsers();
}

void CWordManagementView::ClearSelection()
{
    // Timers are killed only when the view has a window; the rest of the state is reset either
    // way.
    if (GetSafeHwnd())
        for (UINT_PTR nTimer : {kPlaybackWatchTimer, kAutoPlayTimer, kAutoPlayWatchTimer,
                                kReselectExampleTimer, kSubtitleOffTimer})
            KillTimer(nTimer);
    StopSecondaryPlayer();
    m_strSelWord.Empty();
    m_nMarkStart = m_nMarkEnd = 0;
    m_nExampleCount = 0;
    m_nCurExample = 0;
    m_strLastExample.Empty();
    // Zeroes all 2 * kMaxExamples values of the two-dimensional array in a single run over its
    // contiguous rows.
    std::fill(&m_aExampleLines[0][0], &m_aExampleLines[0][0] + 2 * kMaxExamples, 0);
    m_arrExampleChn.RemoveAll();
    m_arrExampleScript.RemoveAll();
    for (CRichEditCtrl *pEdit : {&m_editExamples, &m_editExample})
        if (pEdit->GetSafeHwnd())
            pEdit->SetWindowText("");
}
