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

    // Rewrites the word-root page around a stored detail text, whole; false when it was not
    // written completely.
    bool WriteWordRootPage(CString strDetail);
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
    // Entries, one per line, with their count in the count line; looks up m_strFirstWord and
    // shows its word-root page, or empties the browsers when there is none. No word is selected
    // in a list just shown.
    void ShowList(const CStringArray &arrEntries);
    // No word selected: the example list, the example box and their playback emptied.
    void ClearSelection();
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

    // ---- example sentences and their playback (wordmanagementview_examples.cpp) ----
    static constexpr int kExampleLimit = 100;
    // Rebuilds the example list for a word or phrase of the current talk; the caller has emptied
    // the list and its tables.
    void BuildExamples(CString strText);
    // The builders: the talk's occurrence groups of a word or a phrase, or the loaded lines that
    // hold the word (subtitles that did not come from a subtitle database).
    void ExamplesFromWordList(const CString &strScript, const CString &strWord);
    void ExamplesFromPhraseList(const CString &strScript, const CString &strPhrase);
    void ExamplesFromLoadedLines(const CString &strWord);
    // Appends one example for the occurrence "form:line:pos": its line joined with the lines
    // before and after that continue its sentence, numbered, the form marked.
    void AddOccurrenceExample(const CString &strOccurrence);
    // 1 when the line's last character closes a sentence.
    static int EndsSentence(const CString &strLine);
    // A press on the example list at character nChar: shows and plays the example on that line,
    // or the current example again when the press is on no example.
    void PressExample(int nChar);
    // Command 33198 of the examples' popup menu: opens the current example's talk.
    void OnPlayTalk();

    // ---- the word-root page and the example-box look-up (wordmanagementview_wordroot.cpp) ----
    void ShowWordRoot(const CString &strWord);
    // Timer 300: looks up the word selected in the example box, then leaves no word selected.
    void LookUpExampleSelection();

    // ---- occurrences across the library (wordmanagementview_libraryindex.cpp) ----
    // Fill m_arrWordScripts with the subtitle databases that hold a word or phrase: the current
    // talk's first, then those the library's index files name.
    void FindWordInLibraryIndex(const CString &strWord);
    void FindPhraseInLibraryIndex(const CString &strPhrase);
    // Appends to m_arrIndexFiles every file below strFolder whose name ends in "INDEX.script".
    void CollectIndexFiles(const CString &strFolder);
    // A subtitle line's start or end time in ms from a subtitle database; 0 when the database
    // cannot be opened or has no such line.
    int GetLineStartTime(const CString &strScript, int nLine);
    int GetLineEndTime(const CString &strScript, int nLine);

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
    // The library's index files, collected once; the subtitle databases found for a word.
    CStringArray m_arrIndexFiles;
    CStringArray m_arrWordScripts;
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
    // The word-root page shares the lower right area with the word page.
    bool m_bRootShown = false;
    // The example line last pressed, selected again by timer 600.
    long m_nExampleSelStart = 0;
    long m_nExampleSelEnd = 0;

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
    static constexpr int kListWidth = 180;
    // Moves a control that has its window.
    static void PlaceControl(CWnd &wnd, int x, int y, int cx, int cy);
    // Marks the characters [nStart, nEnd) of ctrl bold white on green; an empty range marks
    // nothing.
    static void MarkRange(CRichEditCtrl &ctrl, long nStart, long nEnd);
    // Navigates a browser that has its window.
    static void NavigateBrowser(CExplorer1 &browser, const CString &strUrl);
    // The word page and the word-root page in the lower right area at the last client size: two
    // halves while the root page is shown, else the word page alone.
    void PlaceBrowsers();
    // A blank word page over the whole area, no word-root page.
    void ClearBrowsers();
    // The occurrence groups of entry strEntry in a subtitle database's table, as examples.
    void ExamplesFromList(const CString &strScript, const char *pszSql, const CString &strEntry);
    // Appends to m_arrWordScripts the databases that the index files list for strEntry.
    void FindInLibraryIndex(const char *pszSql, const CString &strEntry);
    int GetLineTime(const char *pszSql, const CString &strScript, int nLine);
    // Example i: its time range into m_nPlayStart and m_nPlayEnd; its line selected in the
    // example list; its text, Chinese text and mark in the example box.
    void ComputeExampleRange(int i);
    void SelectExampleLine(int i);
    void ShowExampleInBox(int i);
    // The secondary player opens the current media and plays from m_nPlayStart; timer 700 turns
    // its subtitles off.
    void PlayExampleRange();
    // Whether the secondary player has passed the example's end, or ended or failed before it.
    bool ExampleFinished();
    // Timers 100, 400, 500, 600 and 700.
    void OnPlaybackWatch();
    void OnAutoPlayExample();
    void OnAutoPlayWatch();
    void OnReselectExample();
    void OnSubtitleOff();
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

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
