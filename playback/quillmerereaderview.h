#pragma once
// The reading view: the talk's text, following playback. The subtitle loaders are members too,
// because they put the first text into the view (quillmerereaderview_script.cpp and
// quillmerereaderview_files.cpp).

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "data/sqltable.h"
#include "platform/platform.h"
#include "platform/richedit/richedit.h"

class CMainFrame;
class CShowChnDlg;
struct SubtitleEntries;
struct SubtitleLines;

class CQuillmereReaderView : public CRichEditView
{
    DECLARE_DYNCREATE(CQuillmereReaderView)
public:
    CQuillmereReaderView() = default;
    ~CQuillmereReaderView() override;

    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    void OnDraw(CDC *pDC) override;
    // Takes the program's colours and text format before the view is first shown.
    void OnInitialUpdate() override;
    // The mouse on the text before the control sees it: hold-to-pause, the selection menu and
    // click-to-read (quillmerereaderview_mouse.cpp). Never swallows a message.
    BOOL PreTranslateMessage(MSG *pMsg) override;

    // The program's font and colours on the whole text, always bold; the caret goes to 0.
    void ApplyTextFormat();
    // Re-applies the text format when the program's colour version has moved on.
    void RefreshColors();

    // The caption strip and the following of playback (quillmerereaderview_follow.cpp).
    // Creates the hidden caption strip once; its owner is this view, above which it stays.
    void CreateChnTipWindow();
    // Starts following playback (timer 300) from sentence 0; the path is not used.
    void StartSentenceTracking(CString strScriptPath);
    // One following step: the main player's time selects the sentence it falls in, scrolls it
    // into view and shows its Chinese line in the caption strip.
    void TrackCurrentSentence();
    // Scrolls the text up when the character's line lies too far below the first visible line.
    void ScrollToSentence(int nCharPos);
    void UpdateVisibleLines();
    // Pixels between the tops of display lines 0 and 1; 10 for a text of one line.
    int GetLineHeight();
    // Centres or left-aligns the caption strip's text, as theApp.m_strCenterCaption says.
    void AlignChnTip();
    // The caption strip shows the sentence's Chinese line while the view is on screen and
    // "显示中文" is on, unless the line has less than two bytes; otherwise it is hidden.
    void ShowChnLine(int nSentence);
    // The character range of sentence nSentence in the current layout (end exclusive): display
    // lines 2i and 2i + 1 in "engchn", else its "script" position shifted by the layout's
    // offset, computed in 64 bits. FALSE when the sentence is not in the table or its lines are
    // not in the text; -1 for both ends when its stored range is empty, negative or beyond int
    // (a range that selects nothing).
    BOOL GetSentenceRange(int nSentence, int &nStart, int &nEnd);

    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);

    // Text layouts and the caption command (quillmerereaderview_layout.cpp).
    // Puts the text of the layout theApp.m_strDisplayMode into the view ("script", "para",
    // "engchn"), fills theApp.m_arrSentenceOffset for it and selects the current sentence again.
    void RenderScriptText();
    void OnScriptScript();
    void OnScriptPara();
    void OnScriptDouble();
    void OnShowChn();
    void OnUpdateScriptScript(CCmdUI *pCmdUI);
    void OnUpdateScriptPara(CCmdUI *pCmdUI);
    void OnUpdateScriptDouble(CCmdUI *pCmdUI);
    void OnUpdateShowChn(CCmdUI *pCmdUI);
    // Ten lines per notch; the control's own wheel handling does not run.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    // Click-to-read, the selection menu and sentence repeat (quillmerereaderview_mouse.cpp).
    void OnRButtonUp(UINT nFlags, CPoint point);
    // The hand over the sentence click-to-read would play, else the text's I-beam.
    BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    void OnContextMenu(CWnd *pWnd, CPoint point);
    void OnClickMode();
    void OnUpdateClickMode(CCmdUI *pCmdUI);
    // The repeat commands: 2, 4, ... 12 passes over the selected sentences.
    void OnRepeatSelected(UINT nID);
    void RepeatSelectedSentences();

    // Word look-up from the text (quillmerereaderview_lookup.cpp). Timer 100 looks the
    // double-clicked selection up in the word-detail pane; hover look-up (33122) counts idle
    // ticks (timer 1100), looks the word under a resting mouse up in the mini word window (1200)
    // and closes it once the mouse has left (700). Only while the reading category is active.
    void LookUpSelection();
    // On each selection change: keeps the word the control selected for a pending double click.
    void NoteDoubleClickedWord();
    void OnClickGetWord();
    void OnUpdateClickGetWord(CCmdUI *pCmdUI);
    // The word around a character, by the word breaks on either side; sets m_nHoverStart and
    // m_nHoverEnd to its range.
    CString GetWordAt(int nChar);
    // White bold on orange over the range, its old format kept in m_cfSaved; and back.
    void HighlightHoverWord(int nStart, int nEnd);
    void RestoreHoverWord(int nStart, int nEnd);
    // The selection on the translation sites of menu 119, and command 32808.
    void OnTranslateSiteA();
    void OnTranslateSiteB();
    void OnTranslateSelection();

    // Word and phrase marks (quillmerereaderview_marks.cpp). The talk's subtitle database lists
    // where each word and phrase occurs, as groups "(form:line:pos)": the sentence's index and
    // the form's place in its English text. Each group becomes a range of the current layout,
    // painted white bold on green ("engchn" shows none). The two mark commands toggle and
    // exclude each other. Marks live only in the text: a new layout drops them.
    void OnMarkWords();
    void OnMarkPhrases();
    void OnUpdateMarkWords(CCmdUI *pCmdUI);
    void OnUpdateMarkPhrases(CCmdUI *pCmdUI);
    // Menu 119 opens with the view as its owner: its items' update handlers run here.
    void OnInitMenuPopup(CMenu *pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void MarkOccurrence(CString strGroup);
    void HighlightMark(int nStart, int nEnd);
    // The whole text back in the program's text colour and bold, without any background; the
    // caret goes to 0.
    void ClearMarks();
    // With the automatic look-up on, the following step shows the first marked form of each new
    // sentence in the word-detail pane.
    void ShowMarkedWordOfSentence(int nSentence);
    void OnAutoLookup();
    // The exam word lists (32990 to 32999): every whole-word occurrence of m_arrListWords
    // painted white bold on orange, under a progress bar.
    void OnMarkWordList(UINT nID);
    void OnUpdateMarkWordList(CCmdUI *pCmdUI);
    void MarkWordList();
    void MarkAllOccurrences(CString strText);
    void OnClearMarks();
    void OnUpdateClearMarks(CCmdUI *pCmdUI);

    // The text-format group of the ribbon and printing (quillmerereaderview_format.cpp).
    // Colours, face and size are program-wide and move the colour version on; bold, italic,
    // underline and margins act on the current text only.
    void OnFontColor();
    void OnBackColor();
    // Bold, italic and underline pause a playing talk, select the whole text and toggle the
    // effect one second later (timers 800, 900, 1000), resuming a paused talk.
    void OnFontBold();
    void OnFontItalic();
    void OnFontUnderline();
    void OnUpdateFontBold(CCmdUI *pCmdUI);
    void OnUpdateFontItalic(CCmdUI *pCmdUI);
    void OnUpdateFontUnderline(CCmdUI *pCmdUI);
    // 20 pixels more or less margin on each side of the text and of the caption strip's text.
    void OnIncreaseMargins();
    void OnDecreaseMargins();
    void OnFontFace();
    void OnFontSize();
    // Colours, margins and the two combos: while a talk's text is loaded.
    void OnUpdateFormatCommand(CCmdUI *pCmdUI);
    // A point-size text in twips: -1 for an empty text, -2 for one with more than a number, 0
    // for a negative number, else the number x 20, truncated.
    static long PointsTextToTwips(LPCTSTR lpszText);
    // Twips as a point-size text to the half point ("10", "10.5"); empty for a negative value.
    static CString TwipsToPointsText(long lTwips);
    void OnSelChange(NMHDR *pNMHDR, LRESULT *pResult);
    // The face and size combos show the selection's font, unless the font combo is in use.
    virtual void UpdateRibbonFontControls();
    BOOL OnPreparePrinting(CPrintInfo *pInfo) override;
    void OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo) override;
    void OnEndPrinting(CDC *pDC, CPrintInfo *pInfo) override;

    // Commands of the view that nothing in the program sends, and operations nothing calls
    // (quillmerereaderview_extras.cpp).
    void OnStrikeThrough();
    void OnListenTest();
    void OnFollowRead();
    void OnRepeatRead();
    void OnUpdateListenTest(CCmdUI *pCmdUI);
    void OnUpdateFollowRead(CCmdUI *pCmdUI);
    void OnUpdateRepeatRead(CCmdUI *pCmdUI);
    void OnDoubleLang();
    void OnUpdateDoubleLang(CCmdUI *pCmdUI);
    void OnListenLevel();
    void OnChnTipUp();
    void OnChnTipDown();
    void OnRepeatNext();
    void OnUpdateRepeatNext(CCmdUI *pCmdUI);
    void OnRepeatCount();
    void OnPauseFactor();
    // Plain text or RTF from a file into the view, and the view as RTF into a file; FALSE when
    // the file cannot be opened.
    BOOL StreamInTextFile(CString strPath);
    BOOL StreamInRtfFile(CString strPath);
    BOOL StreamOutRtfFile(CString strPath);
    // The caption strip above ("Up"), below ("Down") or right of the current sentence's first
    // line, with the sentence's Chinese line as its tip text.
    void LayoutChnTip();
    // The whole text centred or left-aligned, as theApp.m_strCenterCaption says.
    void AlignViewText();
    // The whole text in one colour (automatic colour off); the caret goes to 0.
    void SetWholeTextColor(COLORREF crText);
    // The element at nIndex; 0 outside the array.
    static int GetArrayValue(const CArray<int, int> &arrValues, int nIndex);

    // Subtitle loading (quillmerereaderview_script.cpp). Each loader replaces the subtitle model
    // of theApp and the view's text, and starts timer 5000.
    void LoadSubtitleForMedia();
    void LoadScriptDb();
    // 1 when more than half of the trimmed text's bytes are not lead bytes of the code page.
    int IsMostlySingleByte(CString strText);

    // Subtitle files (quillmerereaderview_files.cpp).
    // 1 when the ".srt", ".ass" or ".lrc" file at strPath is Unicode text (UTF-8, or UTF-16 with
    // its mark), which the loaders convert while they read it; 0 otherwise or without a file.
    int IsUtf8Subtitle(CString strPath);
    // The lines of the subtitle file at theApp.m_strCurScriptPath as program text, converted in
    // memory when the file is Unicode (the file itself is never rewritten), up to the line
    // bound of playback/subtitletext.h. FALSE when the file cannot be read.
    BOOL ReadSubtitleLines(SubtitleLines &lines);
    void ParseSrt();
    void ParseAss();
    void ParseLrc();

    // The view's own database use (m_pDb): one statement with bound values into the shared
    // result table, or null on an error (m_nDbResult holds the code).
    using QueryResult = SqlTable;
    QueryResult *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    // The cell of data row nRow, or null outside the result or for a NULL cell.
    const char *GetCell(const QueryResult *pResult, int nRow, int nColumn) const;

    // State kept between messages.
    CMainFrame *m_pFrame = nullptr;
    CShowChnDlg *m_pChnTip = nullptr;
    int m_nSelStart = 0, m_nSelEnd = 0;
    int m_nPlayTime = 0;
    int m_nHoverSentence = 0;
    int m_nClickStopTime = 0;
    int m_nRepeatFirst = 0, m_nRepeatLast = 0;
    int m_bButtonUp = 0;
    int m_nIdleTicks = 0, m_nHoverStart = 0, m_nHoverEnd = 0, m_bMiniShown = 0;
    CString m_strHoverWord, m_strLastHoverWord;
    CString m_strSelCheck, m_strLastSelection;
    // The character under the last double click until its look-up, -1 without one, and the
    // word the control selected for it (empty until it has).
    int m_nDblClickChar = -1;
    CString m_strDblClickWord;
    int m_bWordMarks = 0, m_bPhraseMarks = 0, m_bAutoLookup = 0;
    int m_nMarkCount = 0;
    int m_anMarkStart[1000]{};
    int m_anMarkEnd[1000]{};
    CStringArray m_arrMarkText, m_arrMarkSentence, m_arrListWords;
    int m_nLastAutoLookup = 0;
    CHARFORMAT2 m_cfWork{};
    CHARFORMAT2 m_cfSaved{};
    CRect m_rcWork;
    CPoint m_ptCursor;
    CString m_strText;

    // Used only inside single calls.
    sqlite3 *m_pDb = nullptr;
    int m_nDbResult = 0;
    std::unique_ptr<QueryResult> m_pTableResult;

    DECLARE_MESSAGE_MAP()

private:
    // The caption strip's height, in pixels.
    static constexpr int kCaptionHeight = 30;
    static bool IsSet(const CString &strFlag) { return !strFlag.IsEmpty(); }
    static int ClampToInt(long long nValue)
    {
        return int(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
    }
    // The main frame's command (its play and pause keep the player state and status texts);
    // nothing while there is no main window.
    static void FrameCommand(UINT nID);
    // The ribbon element of the parent frame with the id; null when there is none.
    CMFCRibbonBaseElement *FindRibbonElement(UINT nID) const;
    // The bold, italic and underline commands and their timers.
    void StartCharEffect(UINT_PTR nTimer);
    void ToggleCharEffect(UINT_PTR nTimer, DWORD dwEffect);
    void ShiftMargins(int nPixels);
    // Selects sentence i as the highlight and scrolls it into view.
    void HighlightSentence(int nSentence);
    // The caption strip's position flag toggled between the value and "".
    void ToggleChnTipPos(const char *pszPos);
    BOOL StreamFile(CString strPath, int nFormat, bool bIn);

    // Puts the caption strip along the bottom edge of the view, 30 pixels high.
    void PlaceChnTip();
    // Timer 5000: each sentence's position and length from its display line in the "script"
    // text a load shows (once per load), then the saved layout.
    void RecordSentencePositions();
    // Positions are recorded from the loaded "script" text only: a layout command before
    // timer 5000 has acted records them first.
    void RecordPendingPositions();
    bool m_bPositionsPending = false;
    // While a repeat runs: back to its start once the player has passed its end.
    void RunRepeatLoop();

    // One layout command: the mode, the line width of the target device (0 wraps at the
    // window's edge) and the text.
    void SetDisplayLayout(const char *pszMode, long lLineWidth);
    // Mouse steps of PreTranslateMessage.
    void ReleasePlaybackHighlight();
    void OnLeftButtonReleased();
    void ShowSelectionMenu();
    void ReadClickedSentence();
    // Plays the sentence from its lead-in and sets m_nClickStopTime to the end of its lead-out
    // (timer 400 pauses there); false when there is no player or no such sentence.
    bool PlaySentenceFromLeadIn(int nSentence);
    void HoverSentenceAt(CPoint ptClient);
    bool m_bOverSentence = false; // the last move hovered a sentence in click-to-read
    // Timer 400: pauses the clicked sentence at its end. Timer 2000: pauses while the button
    // is held.
    void PauseAtClickStop();
    void PauseWhileHeld();
    // The first sentence of the table whose range in the current layout holds the character,
    // with the range's start and end counted as asked; -1 when none.
    int SentenceContaining(long nChar, bool bIncludeStart, bool bIncludeEnd);

    // Timers 1200 and 700 of the hover look-up, and where the mini window was put last.
    void LookUpHoverWord();
    void CloseMiniWindowWhenLeft();
    int m_nMiniX = 0, m_nMiniY = 0;
    // The selection on a translation page in the word-detail pane, pausing playback.
    void TranslateSelectionOnWeb(const CString &strAddress, bool bRefresh);

    // Opens a database of the marks read-write without create; on failure posts the message as
    // an error and answers false.
    bool OpenMarkDatabase(const CString &strPath, const char *pszFailure);
    void MarkGroupsOfOpenDatabase(const CStringArray &arrGroups);
    void RefuseMarkDatabase(const char *pszFailure);

    // Steps every loader shares around its own reading.
    void PrepareSubtitleLoad();
    void CompleteSubtitleLoad(const CString &strJoinedText);
    // m_cfWork := the program's text format (font, size, colour, bold).
    void FillTextFormat();
    // One file loader: the file's lines through the parser into the model (at most
    // MAX_SENTENCE_COUNT sentences, with a warning when there were more) and the view.
    void LoadSubtitleFile(SubtitleEntries (*pfnParse)(const CStringArray &, int));
};
