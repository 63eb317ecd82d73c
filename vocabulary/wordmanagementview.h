#pragma once
// The vocabulary view: word lists on the left, examples and the word's page on the right.

#include "controls/explorer1.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "vocabulary/exercisedlg.h"
#include "vocabulary/exerhistorydlg.h"

class CWordManagementView : public CFormView
{
    DECLARE_DYNCREATE(CWordManagementView)
public:
    enum { IDD = IDD_WORDMANAGEMENT_FORM };
    CWordManagementView();

    // Formats again when the colours changed since the view last applied them.
    void RefreshColors();
    // The interface font and colours on the word list and the example list.
    void ApplyTextFormat();
    // The count line and the example box: their formats, read-only.
    void ApplyListFormat();
    // The words of the current talk: its database's word list, or the words of the loaded lines
    // for subtitles of another format. Sets the list key.
    void OnCurrentUnitWord();
    // Words, one per line, with their count in the count line.
    void ShowList(const CStringArray &arrEntries);
    static int HasDigit(const CString &strText);
    // The words of one line into m_arrTokens: split at blanks and punctuation.
    void SplitWords(const CString &strLine);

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
    CStringArray m_arrListWords;
    CStringArray m_arrVocabWords;
    CStringArray m_arrTokens;
    int m_nListCount = 0;
    int m_nCurExample = 0;
    int m_bAutoPlay = 0;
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

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
