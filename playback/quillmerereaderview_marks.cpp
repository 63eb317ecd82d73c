// Marks in the reading view's text: the learner's vocabulary words or the talk's phrases, from
// where the talk's subtitle database says they occur; the exam word lists, found in the text;
// and the automatic look-up of the marked word of each new sentence.

#include <algorithm>

#include "app/quillmerereader.h"
#include "controls/progressdlg.h"
#include "playback/occurrencegroups.h"
#include "playback/quillmerereaderview.h"
#include "playback/textformat.h"
#include "playback/wordlookup.h"
#include "resources/resource.h"

namespace {

constexpr int kMaxMarks = 1000;
constexpr COLORREF kVocabularyMark = RGB(46, 139, 87);
constexpr COLORREF kWordListMark = RGB(255, 119, 0);
constexpr int kProgressWidth = 500, kProgressHeight = 30;

// The exam word lists and their commands; 32994 carries none.
struct WordListKey
{
    UINT nID;
    const char *pszKey;
};
constexpr WordListKey kWordLists[] = {
    {ID_MARK_MYWORD, "MYWORD"}, {ID_MARK_CET4, "CET4"},   {ID_MARK_CET6, "CET6"},
    {ID_MARK_MASTER, "MASTER"}, {ID_MARK_ZHUN4, "ZHUN4"}, {ID_MARK_ZHUN8, "ZHUN8"},
    {ID_MARK_TOEFL, "TOEFL"},   {ID_MARK_IELTS, "IELTS"}, {ID_MARK_GRE, "GRE"},
};

const char *WordListKeyOf(UINT nID)
{
    for (const WordListKey &list : kWordLists)
        if (list.nID == nID)
            return list.pszKey;
    return nullptr;
}

// White bold text on a background of its own, the text's colour not automatic.
CHARFORMAT2 MarkFormat(COLORREF crBack)
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(255, 255, 255);
    cf.crBackColor = crBack;
    return cf;
}

} // namespace

bool CQuillmereReaderView::OpenMarkDatabase(const CString &strPath, const char *pszFailure)
{
    // An empty name would open a temporary database.
    const CString strDbPath = strPath.IsEmpty() ? CString() : theApp.FilePathToUtf8(strPath);
    m_nDbResult = SQLITE_CANTOPEN;
    if (!strDbPath.IsEmpty())
        m_nDbResult = sqlite3_open_v2(strDbPath, &m_pDb, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite reads a file lazily: one that is not a database fails only at its first query.
    if (m_nDbResult == SQLITE_OK)
        GetTable("select count(*) from sqlite_master ;");
    if (m_nDbResult == SQLITE_OK)
        return true;
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    theApp.PostStatusMessage(pszFailure, "error", 5000);
    return false;
}

// A mark database with a cell too long to read is handled as one that cannot be opened: closed,
// the message posted, nothing marked.
void CQuillmereReaderView::RefuseMarkDatabase(const char *pszFailure)
{
    m_pTableResult.reset();
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    theApp.PostStatusMessage(pszFailure, "error", 5000);
}

// Closes the mark database, marks every group found in it and shows the text from its start.
void CQuillmereReaderView::MarkGroupsOfOpenDatabase(const CStringArray &arrGroups)
{
    m_pTableResult.reset();
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    for (INT_PTR i = 0; i < arrGroups.GetSize(); ++i)
        MarkOccurrence(arrGroups[i]);
    GetRichEditCtrl().LineScroll(-GetRichEditCtrl().GetLineCount());
}

void CQuillmereReaderView::OnMarkWords()
{
    m_arrMarkSentence.RemoveAll();
    ClearMarks();
    m_bPhraseMarks = 0;
    if (m_bWordMarks) {
        m_bWordMarks = 0;
        return;
    }
    m_bWordMarks = 1;

    CStringArray arrBook;
    if (!OpenMarkDatabase(theApp.m_strVocabDbPath, "打开数据文件失败!"))
        return;
    if (const QueryResult *pResult = GetTable("select stroriginalword from tablename ;")) {
        for (int i = 0; i < pResult->nRow; ++i) {
            CString strWord(GetCell(pResult, i, 0) ? GetCell(pResult, i, 0) : "");
            strWord.Trim();
            if (strWord.GetLength() >= 2)
                arrBook.Add(strWord);
        }
    }
    sqlite3_close(m_pDb);
    m_pDb = nullptr;

    if (!OpenMarkDatabase(theApp.m_strCurScriptPath, "打开数据文件失败!"))
        return;
    CStringArray arrGroups;
    for (INT_PTR i = 0; i < arrBook.GetSize(); ++i) {
        const QueryResult *pResult =
            GetTable(" select * from wordlist where stroriginalword = ? ;", {arrBook[i]});
        if (pResult && pResult->nRow > 0
            && !AppendOccurrenceGroups(GetCell(pResult, 0, 1), arrGroups)) {
            RefuseMarkDatabase("打开数据文件失败!");
            return;
        }
    }
    MarkGroupsOfOpenDatabase(arrGroups);
}

void CQuillmereReaderView::OnMarkPhrases()
{
    std::fill(std::begin(m_anMarkStart), std::end(m_anMarkStart), 0);
    std::fill(std::begin(m_anMarkEnd), std::end(m_anMarkEnd), 0);
    m_arrMarkText.RemoveAll();
    m_arrMarkSentence.RemoveAll();
    ClearMarks();
    m_bWordMarks = 0;
    m_nMarkCount = 0;
    if (m_bPhraseMarks) {
        m_bPhraseMarks = 0;
        return;
    }
    m_bPhraseMarks = 1;

    if (!OpenMarkDatabase(theApp.m_strCurScriptPath, "打开当前播放数据文件失败!"))
        return;
    CStringArray arrGroups;
    if (const QueryResult *pResult = GetTable(" select * from phaselist  ;"))
        for (int i = 0; i < pResult->nRow; ++i)
            if (!AppendOccurrenceGroups(GetCell(pResult, i, 1), arrGroups)) {
                RefuseMarkDatabase("打开当前播放数据文件失败!");
                return;
            }
    MarkGroupsOfOpenDatabase(arrGroups);
}

void CQuillmereReaderView::OnUpdateMarkWords(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(m_bWordMarks != 0);
}

void CQuillmereReaderView::OnUpdateMarkPhrases(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(m_bPhraseMarks != 0);
}

void CQuillmereReaderView::OnInitMenuPopup(CMenu *pPopupMenu, UINT, BOOL)
{
    AfxUpdateMenuCmdUI(this, pPopupMenu);
}

// One group "form:line:pos": the form starts pos characters into sentence line's English text.
void CQuillmereReaderView::MarkOccurrence(CString strGroup)
{
    OccurrenceGroup group;
    if (!SplitOccurrenceGroup(strGroup, group))
        return;
    const int nLine = group.nLine;
    const CString &strForm = group.strForm;
    CString strLine;
    strLine.Format("%d", nLine);
    m_arrMarkSentence.Add(strLine);
    m_arrMarkSentence.Add(strForm);

    const int nCount = std::clamp(theApp.m_nLineCount, 0, MAX_SENTENCE_COUNT);
    if (nLine >= nCount || group.nPos < 0)
        return;
    const CString &strMode = theApp.m_strDisplayMode;
    if (strMode == "engchn")
        return; // the bilingual text has no positions of its own for the groups
    long long nStart = (long long)theApp.m_SentenceTable[nLine].fgnstartpos + group.nPos;
    if (strMode == "para")
        nStart += theApp.m_arrSentenceOffset[nLine];
    const long long nEnd = nStart + CharCount(strForm);
    // A group that points outside the text paints nothing.
    if (nStart < 0 || nEnd > GetRichEditCtrl().GetTextLength())
        return;
    HighlightMark(int(nStart), int(nEnd));
    m_arrMarkText.Add(strForm);
    if (m_nMarkCount >= 0 && m_nMarkCount < kMaxMarks) {
        m_anMarkStart[m_nMarkCount] = int(nStart);
        m_anMarkEnd[m_nMarkCount] = int(nEnd);
        ++m_nMarkCount;
    }
}

// The selection stays on the mark until the following step selects a sentence again.
void CQuillmereReaderView::HighlightMark(int nStart, int nEnd)
{
    m_cfWork = MarkFormat(kVocabularyMark);
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(nStart, nEnd);
    ctrl.SetSelectionCharFormat(m_cfWork);
}

// The text format gives every character the program's colour and bold and no background of its
// own; that is what the whole text gets back. This also removes a hover highlight.
void CQuillmereReaderView::ClearMarks()
{
    m_cfWork = CHARFORMAT2{};
    m_cfWork.cbSize = sizeof(CHARFORMAT2);
    m_cfWork.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD;
    m_cfWork.dwEffects = CFE_BOLD | CFE_AUTOBACKCOLOR;
    m_cfWork.crTextColor = theApp.m_crText;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(0, -1);
    ctrl.SetSelectionCharFormat(m_cfWork);
    ctrl.SetSel(0, 0);
}

void CQuillmereReaderView::ShowMarkedWordOfSentence(int nSentence)
{
    CString strLine;
    strLine.Format("%d", nSentence);
    // The list holds pairs: the sentence's index, then the form.
    for (INT_PTR i = 0; i + 1 < m_arrMarkSentence.GetSize(); i += 2) {
        if (m_arrMarkSentence[i] != strLine)
            continue;
        CWordLookup *pLookup = GetWordLookup();
        if (!pLookup)
            return;
        if (!pLookup->IsDictPaneVisible()) {
            pLookup->ShowDictPane();
            pLookup->DockDictPane();
            pLookup->SetDictPaneWidth(theApp.m_nScreenCx / 2);
        }
        pLookup->ShowWord(m_arrMarkSentence[i + 1]);
        return;
    }
}

void CQuillmereReaderView::OnAutoLookup()
{
    m_bAutoLookup = m_bAutoLookup ? 0 : 1;
    // Switched on, the sentence playing now is looked up at the next step.
    if (m_bAutoLookup)
        m_nLastAutoLookup = -1;
}

void CQuillmereReaderView::OnMarkWordList(UINT nID)
{
    const char *pszKey = WordListKeyOf(nID);
    if (!pszKey)
        return;
    if (theApp.m_strMarkWordList != pszKey) {
        theApp.m_strMarkWordList = pszKey;
        MarkWordList();
    } else {
        theApp.m_strMarkWordList.Empty();
        ClearMarks();
    }
}

void CQuillmereReaderView::OnUpdateMarkWordList(CCmdUI *pCmdUI)
{
    const char *pszKey = WordListKeyOf(pCmdUI->m_nID);
    pCmdUI->SetCheck(pszKey && theApp.m_strMarkWordList == pszKey
                     && !theApp.m_strDocLoaded.IsEmpty());
}

// Runs on the user-interface thread; the bar shows how far the list has come.
void CQuillmereReaderView::MarkWordList()
{
    CProgressDlg dlg;
    const bool bShown = dlg.Create(CProgressDlg::IDD, this);
    const int nWords = int(m_arrListWords.GetSize());
    if (bShown) {
        dlg.MoveWindow(GetSystemMetrics(SM_CXSCREEN) / 2 - kProgressWidth / 2,
                       GetSystemMetrics(SM_CYSCREEN) / 2, kProgressWidth, kProgressHeight, TRUE);
        dlg.m_progress.MoveWindow(0, 0, kProgressWidth, kProgressHeight, TRUE);
        dlg.m_progress.SetRange(0, nWords);
        dlg.m_progress.SetBgColor(theApp.m_crBack);
        dlg.m_progress.SetTextColor(theApp.m_crText);
        dlg.ShowWindow(SW_SHOW);
    }
    for (int k = 0; k < nWords; ++k) {
        CString strWord = m_arrListWords[k];
        strWord.Trim();
        MarkAllOccurrences(strWord);
        if (bShown) {
            dlg.m_progress.SetPos(k);
            CString strPercent;
            strPercent.Format("%d%%", k * 100 / nWords);
            dlg.m_progress.SetWindowText(strPercent);
        }
    }
    if (bShown)
        dlg.DestroyWindow();
}

// Every whole-word occurrence, in any case, from the start of the text.
void CQuillmereReaderView::MarkAllOccurrences(CString strText)
{
    m_cfWork = MarkFormat(kWordListMark);
    if (strText.IsEmpty())
        return;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    FINDTEXTEX find{};
    find.chrg = CHARRANGE{0, -1};
    find.lpstrText = strText.GetString();
    while (ctrl.FindText(FR_DOWN | FR_WHOLEWORD, &find) >= 0) {
        ctrl.SetSel(find.chrgText.cpMin, find.chrgText.cpMax);
        ctrl.SetSelectionCharFormat(m_cfWork);
        find.chrg.cpMin = find.chrgText.cpMax + 1;
    }
}

void CQuillmereReaderView::OnClearMarks()
{
    ClearMarks();
}

void CQuillmereReaderView::OnUpdateClearMarks(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(0);
}
