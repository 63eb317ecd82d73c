#pragma once
// The vocabulary view: word lists on the left, examples and the word's page on the right.

#include <vector>

#include "controls/explorer1.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "vocabulary/exercisedb.h"
#include "vocabulary/exercisedlg.h"
#include "vocabulary/exerhistorydlg.h"

class CWordManagementView : public CFormView
{
    DECLARE_DYNCREATE(CWordManagementView)
public:
    enum { IDD = IDD_WORDMANAGEMENT_FORM };
    // Timers of the view: 100 and 500 watch an example's playback, 200 changes the word, 300
    // looks up the example box's selection, 400 plays the current example, 600 selects the
    // pressed example again, 700 switches the secondary player's subtitles off.
    enum : UINT_PTR {
        kPlaybackWatchTimer = 100,
        kChangeWordTimer = 200,
        kExampleLookupTimer = 300,
        kAutoPlayTimer = 400,
        kAutoPlayWatchTimer = 500,
        kReselectExampleTimer = 600,
        kSubtitleOffTimer = 700,
    };
    static constexpr int kMaxExamples = 1000;
    CWordManagementView();

    // Formats again when the colours changed since the view last applied them.
    void RefreshColors();
    // The interface font and colours on the word list and the example list.
    void ApplyTextFormat();
    // The count line and the example box: their formats, read-only.
    void ApplyListFormat();
    // Marks the word list's characters [nStart, nEnd) bold white on green and takes the mark
    // off the range marked before.
    void HighlightListLine(long nStart, long nEnd);
    // How many word-list lines fit the list's height (m_nVisibleLines).
    void MeasureListLines();
    // Narrows each rich edit's formatting rectangle by nMargin on both sides.
    void SetTextMargins(int nMargin);
    // The secondary video window hidden at the screen's right edge, 500 x 400.
    void PlacePlayerWnd();
    // Element i of arrValues, 0 outside it.
    static int GetArrayValue(const CArray<int, int> &arrValues, int i);

    // ---- the word lists (wordmanagementview_lists.cpp) ----
    void LoadVocabularyList();
    void LoadOutlineWords();
    void LoadRealExamWords();
    void LoadRealExamIdioms();
    // The words of the current talk: its database's word list, or the words of the loaded lines
    // for subtitles of another format. Sets the list key.
    void OnCurrentUnitWord();
    void OnCurrentUnitPhase();
    // The vocabulary book's words that occur in the current talk.
    void OnCurrentUnitUnkownWord();
    // 50 words drawn from the cached vocabulary book into UNIT.script and shown.
    void OnRandomDivide();
    // The vocabulary book's words into m_arrVocabWords, nothing shown.
    void CollectVocabularyWords();
    // Entries, one per line, with their count in the count line; looks up m_strFirstWord.
    void ShowList(const CStringArray &arrEntries);
    static int HasDigit(const CString &strText);
    // The words of one line into m_arrTokens: split at blanks and punctuation.
    void SplitWords(const CString &strLine);
    CString GetMasterDbPath() const;

    // ---- the vocabulary book's transfer (wordmanagementview_transfer.cpp) ----
    void OnExportWord();
    void OnImportWord();
    void OnDeleteAllWord();

    // ---- commands (wordmanagementview_commands.cpp) ----
    void OnUnkownWord();
    void OnOutlineWord();
    void OnRealExamWord();
    void OnRealExamIdioms();
    void OnPlayExampleSentence();
    void OnOpenPlayerWnd();
    void OnJudgeKown();
    void OnJudgeUnkown();
    // The automatic word change on or off, and its interval from ribbon element 32989.
    void OnChangeWord();
    void OnChangeWordInterval();

    // ---- presses, the word selection and the timers (wordmanagementview_input.cpp) ----
    BOOL PreTranslateMessage(MSG *pMsg) override;
    void OnTimer(UINT_PTR nIDEvent);
    // The word picked in the word list becomes the selected word and is looked up silently;
    // the automatic form (the word change) always shows the local page.
    void SelectWord(const CString &strCandidate, bool bAutomatic);
    // The first line of ctrl in [0, nLines) that holds character nChar with its line break.
    static int LineHolding(const CRichEditCtrl &ctrl, int nChar, int nLines);

    // The query pattern of the view's databases: one connection opened and closed within each
    // operation, one result reused by every query.
    static CString FilePathToUtf8(const CString &strPath);
    const SqlTable *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    static const char *GetCell(const SqlTable *pResult, int nRow, int nColumn);

    CRichEditCtrl m_editWordList; // 1014
    CRichEditCtrl m_editCount;    // 1018
    CRichEditCtrl m_editExamples; // 1019
    CRichEditCtrl m_editExample;  // 1020
    CExplorer1 m_browserWord;     // 1001
    CExplorer1 m_browserRoot;     // 1002

    CString m_strSelWord;
    CString m_strCountText;
    CString m_strListText;
    CString m_strFirstWord;
    // The subtitle database the current-talk list was built for.
    CString m_strListScript;
    CString m_strLastExample;
    CString m_strExampleScript;
    CStringArray m_arrListWords;
    CStringArray m_arrVocabWords;
    CStringArray m_arrOccurrences;
    CStringArray m_arrExampleChn;
    CStringArray m_arrExampleScript;
    CStringArray m_arrTokens;
    // Per example: its first and last subtitle line; the marked word's range in its line.
    int m_aExampleLines[kMaxExamples][2] = {};
    int m_aExampleMark[kMaxExamples][2] = {};
    int m_nListCount = 0;
    int m_nExampleCount = 0;
    int m_nCurExample = 0;
    int m_bAutoPlay = 0;
    long long m_nPlayStart = 0;
    long long m_nPlayEnd = 0;
    int m_nVisibleLines = 0;
    long m_nMarkStart = 0;
    long m_nMarkEnd = 0;
    int m_nShownCount = 0;
    int m_cx = 0;
    int m_cy = 0;

    // The exercises of the current talk and the record of handed-in exercises
    // (wordmanagementview_exercises.cpp): each window is made on first use and shown maximised;
    // the secondary video window is hidden meanwhile.
    CExerciseDlg m_dlgExercise;
    CExerHistoryDlg m_dlgExerHistory;
    void OnGenerateExercise();
    void OnCheckHistory();

    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void HideSecondaryVideo();
    // Stops the secondary player when there is one.
    static void StopSecondaryPlayer();
    // The vocabulary list and the exam lists: the entries of pszSql kept in arrTarget and shown.
    void LoadStoredList(const CString &strDbPath, const char *pszSql, CStringArray &arrTarget);
    // The trimmed first cells of every row of pszSql with at least nMinLength characters.
    void ReadEntries(const char *pszSql, int nMinLength, CStringArray &arrEntries);
    void ShowCount(const CString &strText);
    void OnUpdateUnkownWord(CCmdUI *pCmdUI);
    void OnUpdateVocabularyBook(CCmdUI *pCmdUI);
    void OnUpdateRandomDivide(CCmdUI *pCmdUI);
    void OnUpdateRealExamIdioms(CCmdUI *pCmdUI);
    void OnUpdateCurrentUnitWord(CCmdUI *pCmdUI);
    void OnUpdateCurrentUnitPhase(CCmdUI *pCmdUI);
    void OnUpdateCurrentUnitUnkownWord(CCmdUI *pCmdUI);
    void OnUpdatePlayExampleSentence(CCmdUI *pCmdUI);
    void OnUpdateOpenPlayerWnd(CCmdUI *pCmdUI);
    void OnUpdateJudge(CCmdUI *pCmdUI);
    void OnUpdateChangeWord(CCmdUI *pCmdUI);
    void OnUpdateChangeWordInterval(CCmdUI *pCmdUI);
    void OnUpdateOutlineWord(CCmdUI *pCmdUI);
    void OnUpdateRealExamWord(CCmdUI *pCmdUI);
    void OnAutoChangeWord();

    CExerciseConnection m_db;
    CStdioFile m_file;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
