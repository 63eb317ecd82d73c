#pragma once
// The speaking-practice view: the talk's sentences numbered one per line, the translation of the
// current one, and the progress of the sentence being played or recorded.

#include "platform/platform.h"
#include "resources/resource.h"

class CSpeechFormView : public CFormView
{
    DECLARE_DYNCREATE(CSpeechFormView)
public:
    enum { IDD = IDD_SPEECH_FORM };
    static constexpr int kMaxSentences = 2000;
    CSpeechFormView();

    // Ends any running practice: timers, players, marks, the highlight and the practice mode.
    void ResetPractice();
    void RefreshColors();
    void ApplyTextFormat();
    void ApplyHighlightFormat();
    // 1 when the system has a wave input device; else the status message and 0.
    int CheckMicrophone();
    // The list alone, empty, over the whole view.
    void ResetLayout();
    // Joins the loaded subtitle lines into sentences, lists them numbered and lays the view out.
    void BuildSentences();
    // Deletes the recordings left in the program's temporary folder.
    void DeleteTempWaveFiles();
    void ToggleSentenceMark(int nIndex);
    void HighlightSentence(int nIndex);

    CRichEditCtrl m_editList;  // 1014
    CRichEditCtrl m_editTrans; // 1018
    CRichEditCtrl m_editSpare; // 1019
    CProgressCtrl m_progress;  // 1017

    CStringArray m_arrEngSentences;
    CStringArray m_arrChnSentences;
    int m_nStart[kMaxSentences]{};
    int m_nEnd[kMaxSentences]{};
    int m_nMarks[kMaxSentences]{};
    int m_nCurSentence = 0;
    int m_nHighlighted = -1;
    BOOL m_bRecording = FALSE;
    BOOL m_bPaused = FALSE;

    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange *pDX) override;

private:
    void PlaceControls(int cx, int cy);
    // Character range of line n of the list, through its line break.
    void LineRange(int nLine, long &nStart, long &nEnd);
    void FormatLine(int nLine, bool bMarked);
};
