#pragma once
// The speaking-practice view: the talk's sentences numbered one per line, the translation of the
// current one, and the progress of the sentence being played or recorded.

#include <memory>

#include "platform/platform.h"
#include "resources/resource.h"
#include "vocabulary/waverecorder.h"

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
    // The list alone, its one line saying that a microphone is needed.
    void ShowNoMicrophone();
    // Joins the loaded subtitle lines into sentences, lists them numbered and lays the view out.
    void BuildSentences();
    // Deletes the recordings left in the program's temporary folder.
    void DeleteTempWaveFiles();
    void ToggleSentenceMark(int nIndex);
    void HighlightSentence(int nIndex);

    // Recordings (speechformview_recording.cpp): every recording is 44100 Hz, 16 bits, stereo.
    // Starts a recording into the file; on failure the status message "录音失败！" for nMessageMs.
    void StartRecording(const CString &strPath, int nMessageMs = 3000);
    // Ends the recording in progress: the last buffers reach the file, its header gets its sizes.
    void StopRecording();
    // The role-play recording of a sentence: record.wav's path with "record" in the file name
    // replaced by its index.
    static CString RolePlayWavPath(int nSentence);
    void OnRecordStart();
    void OnRecordPause();
    void OnRecordStop();
    void OnRecordReplay();
    void OnSpeechExport();
    void OnUpdateRecordStart(CCmdUI *pCmdUI);
    void OnUpdateRecordPause(CCmdUI *pCmdUI);
    void OnUpdateRecordStop(CCmdUI *pCmdUI);
    void OnUpdateRecordReplay(CCmdUI *pCmdUI);

    // Practice modes (speechformview_modes.cpp): each is a chain of the view's timers.
    void OnRecordFollow();
    void OnSentenceAuto();
    void OnSentenceManual();
    void OnRecordSentence();
    void OnSelectStart();
    void OnAllText();
    void OnAllTextFinish();
    void OnSpeechReset();
    void OnUpdateRecordFollow(CCmdUI *pCmdUI);
    void OnUpdateSentenceAuto(CCmdUI *pCmdUI);
    void OnUpdateSentenceManual(CCmdUI *pCmdUI);
    void OnUpdateRecordSentence(CCmdUI *pCmdUI);
    void OnUpdateSelectStart(CCmdUI *pCmdUI);
    void OnUpdateAllText(CCmdUI *pCmdUI);
    void OnUpdateAllTextFinish(CCmdUI *pCmdUI);
    void OnUpdateSpeechReset(CCmdUI *pCmdUI);
    void OnTimer(UINT_PTR nIDEvent);
    // Manual imitation: plays the current sentence, then records and replays the user's voice.
    void PlayManualSentence();
    // Selects line n of the list, scrolls it into view and shows its translation.
    void ShowSentence(int n);
    BOOL PreTranslateMessage(MSG *pMsg) override;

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
    int m_nDuration = 0; // ms of the sentence being played
    int m_nCounter = 0;  // ms, advanced by the recording timers
    // Declared before the recorder, which holds a pointer to it and so goes first.
    std::unique_ptr<CWaveWriter> m_pWriter;
    CWaveRecorder m_recorder;

    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange *pDX) override;

private:
    // Whether the user turned on the microphone for the practice ("true").
    static bool MicrophoneEnabled();
    void PlaceControls(int cx, int cy);
    // Character range of line n of the list, through its line break.
    void LineRange(int nLine, long &nStart, long &nEnd);
    void FormatLine(int nLine, bool bMarked);
    bool ReplayRecording(UINT_PTR nNextTimer);
    bool RecordTick(UINT_PTR nTimer);
};
