#pragma once
// The fill-in exercise window: questions made from the open talk's sentences in which a word of
// the vocabulary book occurs, with that word blanked out. The sentences come from a pool of the
// talk's subtitle lines merged into whole sentences; the words and where they first occur are
// kept in the exercise database's table EXERCISE. The user answers up to 60 questions, hears
// each sentence from the talk's media, hands in, sees the score and which answers were right,
// and the hand-in is stored in the exercise history.

#include "controls/explorer1.h"
#include "controls/mybutton.h"
#include "controls/progressdlg.h"
#include "platform/platform.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "vocabulary/exercisedb.h"

class CExerciseDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CExerciseDlg)
public:
    enum { IDD = IDD_EXERCISE };
    // Fixed sizes: pool and question time tables, hits of one search, stored answers, buttons.
    static constexpr int kMaxPoolSentences = 1000;
    static constexpr int kMaxKeyLines = 100;
    static constexpr int kMaxAnswers = 200;
    static constexpr int kMaxButtons = 60;
    static constexpr int kButtonsPerRow = 20;
    // The long-run warning of the progress bar shows above this many candidates.
    static constexpr int kQuietCandidateCount = 200;

    explicit CExerciseDlg(CWnd *pParent = nullptr);
    ~CExerciseDlg() override;

    // Generation (exercisedlg_generate.cpp).
    void GenerateExercise();
    void BuildSentencePool();
    // False when a database could not be opened: the build stopped there.
    bool BuildExerciseTable();
    void FindKeywordLines(CString strForm);
    void LoadExercises();

    // The question view.
    void RefreshColors();
    void ApplyTextFormat();
    void ResetQuestionView();
    void LayoutQuestionView();
    void ShowQuestion(UINT nButtonID);
    void ColorQuestionButtons();
    void SetQuestionButtonColors(UINT nButtonID, COLORREF crBack, COLORREF crText);
    void HandIn();
    void OnPrevQuestion();
    void OnNextQuestion();
    void OnQuestionButton(UINT nID);

    // Operations nothing calls.
    void NarrowQuestionText(int n);
    void MarkWrong(long nStart, long nEnd);
    void MarkRight(long nStart, long nEnd);
    static int GetLineAt(const CArray<int, int> &arr, int nIndex);

    // Query helpers on the dialog's connection (exercise database, vocabulary book, talk).
    const SqlTable *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    static const char *GetCell(const SqlTable *pResult, int nRow, int nColumn);
    static CString AnsiToUtf8(const CString &strPath);

    BOOL PreTranslateMessage(MSG *pMsg) override;

    // Controls of template 381.
    CRichEditCtrl m_editQuestion;          // 1014
    CRichEditCtrl m_editSearch;            // 1021, always hidden
    CMyButton m_btnQuestions[kMaxButtons]; // 1033 .. 1092
    CEdit m_editAnswer;                    // 1093
    CButton m_btnPrev;                     // 1095
    CButton m_btnNext;                     // 1094
    CMyButton m_btnHandIn;                 // 1103
    CRichEditCtrl m_editResult;            // 1018
    CExplorer1 m_browser;                  // 1001
    CStatic m_wndVideo;                    // 1107
    CVlcPlayer m_player;

    // The sentence pool of the open media.
    CStringArray m_arrPoolEng, m_arrPoolChn;
    int m_nPoolStart[kMaxPoolSentences]{};
    int m_nPoolEnd[kMaxPoolSentences]{};
    // Candidates and the hits of the last search.
    CStringArray m_arrVocabWords;
    CStringArray m_arrCandidates;
    int m_nKeyLines[kMaxKeyLines]{};
    // The loaded exercise.
    CStringArray m_arrKeywords, m_arrQuestions, m_arrQuestionChn;
    int m_nQuestionStart[kMaxPoolSentences]{};
    int m_nQuestionEnd[kMaxPoolSentences]{};
    CString m_arrAnswers[kMaxAnswers];

    int m_nCount = 0;      // question buttons shown
    int m_nCurrent = 0;    // index of the shown question
    UINT m_nCurButton = 0; // id of the last question button shown; 0 after a reset
    int m_nRight = 0;
    LONGLONG m_nPlayEnd = 0;
    // The progress window of the table build and its last text.
    CProgressDlg *m_pProgress = nullptr;
    CString m_strProgressText;

    COLORREF m_crWrong = RGB(255, 0, 0);
    COLORREF m_crWhite = RGB(255, 255, 255);
    COLORREF m_crRight = RGB(0, 119, 0);
    COLORREF m_crCurrent = RGB(0, 0, 255);
    COLORREF m_crOpen = RGB(238, 238, 238);
    COLORREF m_crOpenText = RGB(153, 0, 0);
    static constexpr COLORREF kSeaGreen = RGB(46, 139, 87);

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape never close the window.
    void OnOK() override {}
    void OnCancel() override {}

    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnEraseBkgnd(CDC *pDC);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void destroyProgress();
    void storeAnswer();
    void markRange(CRichEditCtrl &edit, long nStart, long nEnd, COLORREF crBack);
    void lookUpSilently(const CString &strWord);
    void pausePlayer();

    CExerciseConnection m_db;
};
