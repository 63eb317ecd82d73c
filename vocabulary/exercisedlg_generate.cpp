// Generation of an exercise: the sentence pool of the open talk, the candidate words, the table
// EXERCISE of their first lines, and the questions read back from it.

#include <cstring>

#include "app/quillmerereader.h"
#include "playback/talkfilenames.h"
#include "vocabulary/exercisedlg.h"

namespace {

// The character k places from the end of a text (1 = the last); '\0' when there is none.
char charFromEnd(const CString &strText, int k)
{
    const int n = strText.GetLength();
    return n >= k ? strText[n - k] : '\0';
}

bool endsSentence(char c)
{
    return c == '.' || c == '!' || c == '?';
}

// Whether the sentence being merged closes at a line E, given the text T merged so far with E
// and the next line N.
bool closesAt(const CString &strE, const CString &strT, const CString &strN)
{
    const char cLast = charFromEnd(strE, 1);
    if (endsSentence(cLast))
        return true;
    if (cLast == '"' && charFromEnd(strE, 2) != ',')
        return true;
    if (strT.GetLength() > 100 && strN.GetLength() > 30 && !endsSentence(charFromEnd(strN, 1)))
        return true;
    return strT.GetLength() > 80 && strN.GetLength() > 50;
}

} // namespace

void CExerciseDlg::GenerateExercise()
{
    // The owner creates the window first; without it there is nothing to show questions in.
    if (!GetSafeHwnd())
        return;
    theApp.m_strExerciseHandedIn.Empty();
    RefreshColors();
    if (theApp.m_strExercisePoolReady.IsEmpty()) {
        BuildSentencePool();
        theApp.m_strExercisePoolReady = "true";
    }
    ResetQuestionView();
    LoadExercises();
    if (m_arrQuestions.GetSize() > 0)
        LayoutQuestionView();
    else
        theApp.PostStatusMessage("没有相关练习！", "warning", 5000);
}

void CExerciseDlg::BuildSentencePool()
{
    m_editSearch.ShowWindow(SW_HIDE);
    m_arrPoolEng.RemoveAll();
    m_arrPoolChn.RemoveAll();
    std::memset(m_nPoolStart, 0, sizeof(m_nPoolStart));
    std::memset(m_nPoolEnd, 0, sizeof(m_nPoolEnd));
    CString strSE, strSC;
    int n = 0;
    const int nLines = std::min(int(theApp.m_arrEngLines.GetSize()), MAX_SENTENCE_COUNT);
    const int nChnLines = int(theApp.m_arrChnLines.GetSize());
    for (int i = 0; i < nLines; ++i) {
        CString strE = theApp.m_arrEngLines[i];
        CString strZ = i < nChnLines ? theApp.m_arrChnLines[i] : CString();
        CString strN = i + 1 < nLines ? theApp.m_arrEngLines[i + 1] : CString();
        strN.Remove('\n');
        strE.Remove('\n');
        strZ.Remove('\n');
        if (strSE.IsEmpty())
            m_nPoolStart[n] = theApp.m_SentenceTable[i].starttime;
        const bool bCloses = closesAt(strE, strSE + strE, strN);
        strSE += " " + strE;
        strSC += " " + strZ;
        if (!bCloses)
            continue;
        m_arrPoolEng.Add(strSE);
        m_arrPoolChn.Add(strSC);
        m_nPoolEnd[n] = theApp.m_SentenceTable[i].endtime;
        strSE.Empty();
        strSC.Empty();
        if (++n == kMaxPoolSentences) {
            if (i + 1 < nLines)
                theApp.PostStatusMessage("句子太多，练习只取前1000句！", "warning", 5000);
            break;
        }
    }
    CString strSearch;
    for (int k = 0; k < m_arrPoolEng.GetSize(); ++k)
        strSearch += m_arrPoolEng[k] + "\n";
    m_editSearch.SetWindowText(strSearch);
}

bool CExerciseDlg::BuildExerciseTable()
{
    using namespace exercisedb;
    // The vocabulary book's words.
    if (!m_db.Open(AnsiToUtf8(theApp.m_strVocabDbPath), SQLITE_OPEN_READWRITE))
        return false;
    m_arrVocabWords.RemoveAll();
    if (const SqlTable *pWords = GetTable(kSelectVocabulary))
        for (int r = 0; r < pWords->nRow; ++r) {
            CString strWord = GetCell(pWords, r, 0);
            if (strWord.Trim().GetLength() > 1)
                m_arrVocabWords.Add(strWord);
        }
    m_db.Close();

    // The forms in which they occur in the talk.
    m_arrCandidates.RemoveAll();
    if (FileExtensionOf(theApp.m_strCurScriptPath) == ".script") {
        if (!m_db.Open(AnsiToUtf8(theApp.m_strCurScriptPath), SQLITE_OPEN_READWRITE))
            return false;
        for (int w = 0; w < m_arrVocabWords.GetSize(); ++w) {
            const SqlTable *pRow = GetTable(kSelectWordList, {m_arrVocabWords[w]});
            if (!pRow || pRow->nRow == 0)
                continue;
            if (!exercisedb::AppendOccurrenceForms(GetCell(pRow, 0, 1), m_arrCandidates)) {
                m_db.Close();
                return false;
            }
        }
        m_db.Close();
    } else {
        for (int w = 0; w < m_arrVocabWords.GetSize(); ++w)
            for (int t = 0; t < theApp.m_arrTalkWords.GetSize(); ++t)
                if (m_arrVocabWords[w] == theApp.m_arrTalkWords[t]) {
                    m_arrCandidates.Add(m_arrVocabWords[w]);
                    break;
                }
    }
    const int nCount = int(m_arrCandidates.GetSize());
    theApp.m_nProgressTotal = nCount;

    destroyProgress();
    m_pProgress = new CProgressDlg;
    if (m_pProgress->Create(CProgressDlg::IDD, nullptr)) {
        m_pProgress->MoveWindow(theApp.m_nScreenCx / 2 - 250, theApp.m_nScreenCy / 2, 500, 30);
        m_pProgress->ShowWindow(SW_SHOW);
        CTextProgressCtrl &bar = m_pProgress->m_progress;
        bar.MoveWindow(0, 0, 500, 30);
        bar.SetRange(0, nCount);
        bar.SetBgColor(theApp.m_crBack);
        bar.SetTextColor(theApp.m_crText);
    }

    if (!m_db.Open(AnsiToUtf8(theApp.m_strExerciseDbPath), SQLITE_OPEN_READWRITE)) {
        destroyProgress();
        return false;
    }
    // A table that cannot be rebuilt (another program holds the file's write lock) gives no
    // questions: the old table's would belong to another exercise. The drop fails harmlessly
    // when there is no table yet, which the create then shows.
    GetTable(kDropExercise);
    bool bWritten = GetTable(kCreateExercise) != nullptr;
    for (int i = 0; bWritten && i < nCount; ++i) {
        CString strForm = m_arrCandidates[i];
        strForm.Trim();
        if (strForm.GetLength() > 1)
            FindKeywordLines(strForm);
        else
            std::memset(m_nKeyLines, 0, sizeof(m_nKeyLines));
        m_strProgressText.Format(theApp.m_nProgressTotal <= kQuietCandidateCount
                                     ? "正在载入习题......%d"
                                     : "数据量较大，程序可能暂时没有反应，请不要关闭程序......%d",
                                 i * 100 / nCount);
        m_strProgressText += "%";
        if (m_pProgress && m_pProgress->GetSafeHwnd()) {
            m_pProgress->m_progress.SetPos(i);
            m_pProgress->m_progress.SetWindowText(m_strProgressText);
        }
        if (m_nKeyLines[0] > 0) {
            std::vector<SqlValue> params{strForm};
            for (int k = 0; k < 6; ++k)
                params.push_back(m_nKeyLines[k]);
            // A form already stored is refused by the key: that row alone is lost.
            bWritten = GetTable(kInsertExercise, params)
                       || (m_db.LastResult() & 0xFF) == SQLITE_CONSTRAINT;
        }
    }
    destroyProgress();
    m_db.Close();
    return bWritten;
}

void CExerciseDlg::FindKeywordLines(CString strForm)
{
    std::memset(m_nKeyLines, 0, sizeof(m_nKeyLines));
    FINDTEXTEX ft{};
    ft.chrg.cpMin = 5;
    ft.chrg.cpMax = -1;
    ft.lpstrText = strForm;
    const long nLength = m_editSearch.GetTextLength();
    for (int nHits = 0; nHits < kMaxKeyLines && ft.chrg.cpMin <= nLength;) {
        // Down, whole word, find next; letter case ignored.
        if (m_editSearch.FindText(FR_DOWN | FR_WHOLEWORD | 0x8, &ft) < 0)
            break;
        m_editSearch.SetSel(ft.chrgText);
        CHARRANGE sel{};
        m_editSearch.GetSel(sel);
        if (sel.cpMax < ft.chrg.cpMin)
            break;
        m_nKeyLines[nHits++] = int(m_editSearch.LineFromChar(sel.cpMin));
        ft.chrg.cpMin = sel.cpMax + 1;
    }
}

void CExerciseDlg::LoadExercises()
{
    std::memset(m_nQuestionStart, 0, sizeof(m_nQuestionStart));
    std::memset(m_nQuestionEnd, 0, sizeof(m_nQuestionEnd));
    theApp.m_strExerciseHandedIn.Empty();
    m_editQuestion.SetReadOnly(FALSE);
    // A build that stopped leaves no questions, not those of an older table.
    m_arrKeywords.RemoveAll();
    for (CString &strAnswer : m_arrAnswers)
        strAnswer.Empty();
    m_arrQuestions.RemoveAll();
    m_arrQuestionChn.RemoveAll();
    if (!BuildExerciseTable()
        || !m_db.Open(AnsiToUtf8(theApp.m_strExerciseDbPath), SQLITE_OPEN_READWRITE))
        return;
    const SqlTable *pRows = GetTable(exercisedb::kSelectExercise);
    int k = 0;
    for (int r = 0; pRows && r < pRows->nRow && k < kMaxPoolSentences; ++r) {
        const char *pszLine = GetCell(pRows, r, 1);
        const int nLine = pszLine ? std::atoi(pszLine) : 0;
        // A line outside the pool (a table left from another talk) gives no question.
        if (nLine <= 0 || nLine >= m_arrPoolEng.GetSize())
            continue;
        CString strChn = m_arrPoolChn[nLine];
        CString strEng = m_arrPoolEng[nLine];
        strChn.Replace('(', ' ');
        strChn.Replace(')', ' ');
        strEng.Replace('(', ' ');
        strEng.Replace(')', ' ');
        const CString strKeyword = GetCell(pRows, r, 0);
        if (strKeyword.IsEmpty() || strEng.Find(strKeyword) < 0)
            continue;
        m_nQuestionStart[k] = m_nPoolStart[nLine];
        m_nQuestionEnd[k] = m_nPoolEnd[nLine];
        m_arrKeywords.Add(strKeyword);
        ++k;
        strEng.Replace(strKeyword, "(      )");
        m_arrQuestions.Add(strEng);
        m_arrQuestionChn.Add(strChn);
    }
    m_db.Close();
    m_editSearch.ShowWindow(SW_HIDE);
}
