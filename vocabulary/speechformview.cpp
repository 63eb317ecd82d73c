/*
 * Runs the speech practice view: a rich-edit list of numbered sentences, a line for the current
 * translation, a spare edit and a progress bar. BuildSentences joins the application's subtitle
 * lines into sentences, records a padded start and end time for each, and fills the list.
 * FormatLine, ToggleSentenceMark and HighlightSentence recolour single list lines for marks and
 * for the current sentence. ResetPractice stops recording and every practice timer, leaves the
 * players stopped on the complete recording, and clears all marks and the highlight. Colours are
 * reapplied only when the application's colour version has moved since the last apply.
 */
#include "vocabulary/speechformview.h"

#include <algorithm>

#include "app/quillmerereader.h"
#include "platform/audio/wave.h"
#include "playback/mainplayer.h"
#include "playback/purewmpdialog.h"
#include "playback/talkfilenames.h"
#include "playback/textformat.h"
#include "playback/vlcplayer.h"

IMPLEMENT_DYNCREATE(CSpeechFormView, CFormView)

BEGIN_MESSAGE_MAP(CSpeechFormView, CFormView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(ID_RECORD_START, &CSpeechFormView::OnRecordStart)
    ON_COMMAND(ID_RECORD_PAUSE, &CSpeechFormView::OnRecordPause)
    ON_COMMAND(ID_RECORD_STOP, &CSpeechFormView::OnRecordStop)
    ON_COMMAND(ID_RECORD_REPLAY, &CSpeechFormView::OnRecordReplay)
    ON_COMMAND(ID_SPEECH_EXPORT, &CSpeechFormView::OnSpeechExport)
    ON_UPDATE_COMMAND_UI(ID_RECORD_START, &CSpeechFormView::OnUpdateRecordStart)
    ON_UPDATE_COMMAND_UI(ID_RECORD_PAUSE, &CSpeechFormView::OnUpdateRecordPause)
    ON_UPDATE_COMMAND_UI(ID_RECORD_STOP, &CSpeechFormView::OnUpdateRecordStop)
    ON_UPDATE_COMMAND_UI(ID_RECORD_REPLAY, &CSpeechFormView::OnUpdateRecordReplay)
    ON_UPDATE_COMMAND_UI(ID_SPEECH_EXPORT, &CSpeechFormView::OnUpdateRecordReplay)
    ON_COMMAND(ID_RECORD_FOLLOW, &CSpeechFormView::OnRecordFollow)
    ON_COMMAND(ID_SENTENCE_AUTO, &CSpeechFormView::OnSentenceAuto)
    ON_COMMAND(ID_SENTENCE_MANUAL, &CSpeechFormView::OnSentenceManual)
    ON_COMMAND(ID_RECORD_SENTENCE, &CSpeechFormView::OnRecordSentence)
    ON_COMMAND(ID_SELECT_START, &CSpeechFormView::OnSelectStart)
    ON_COMMAND(ID_ALLTEXT, &CSpeechFormView::OnAllText)
    ON_COMMAND(ID_ALLTEXT_FINISH, &CSpeechFormView::OnAllTextFinish)
    ON_COMMAND(ID_SPEECH_RESET, &CSpeechFormView::OnSpeechReset)
    ON_UPDATE_COMMAND_UI(ID_RECORD_FOLLOW, &CSpeechFormView::OnUpdateRecordFollow)
    ON_UPDATE_COMMAND_UI(ID_SENTENCE_AUTO, &CSpeechFormView::OnUpdateSentenceAuto)
    ON_UPDATE_COMMAND_UI(ID_SENTENCE_MANUAL, &CSpeechFormView::OnUpdateSentenceManual)
    ON_UPDATE_COMMAND_UI(ID_RECORD_SENTENCE, &CSpeechFormView::OnUpdateRecordSentence)
    ON_UPDATE_COMMAND_UI(ID_SELECT_START, &CSpeechFormView::OnUpdateSelectStart)
    ON_UPDATE_COMMAND_UI(ID_ALLTEXT, &CSpeechFormView::OnUpdateAllText)
    ON_UPDATE_COMMAND_UI(ID_ALLTEXT_FINISH, &CSpeechFormView::OnUpdateAllTextFinish)
    ON_UPDATE_COMMAND_UI(ID_SPEECH_RESET, &CSpeechFormView::OnUpdateSpeechReset)
END_MESSAGE_MAP()

namespace {

// The practice modes' timers; 8000 is left to run out.
constexpr UINT_PTR kPracticeTimers[] = {100,  200,  300,  400,  1100, 1200, 1300,
                                        2100, 2200, 2300, 2400, 3100, 3200, 4100};
// Background shared by marked list lines and the translation edit.
constexpr COLORREF kMarkBack = 0x1299FF;

// Builds a bold format in the application's font; yHeight is in twips, so a font size of 12 gives
// 240.
CHARFORMAT2 TextFormat(COLORREF crText)
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_COLOR | CFM_SIZE;
    cf.dwEffects = CFE_BOLD; // automatic colour off
    SetFormatFaceName(cf, theApp.m_strFontName);
    cf.bCharSet = BYTE(theApp.m_nFontCharset);
    cf.crTextColor = crText;
    cf.yHeight = theApp.m_nFontSize * 20;
    return cf;
}

// A sentence ends with its punctuation, or once it is long and the next line is not short.
bool ClosesSentence(const CString &strLine, int nAccumulated, int nNextLength)
{
    if (!strLine.IsEmpty()) {
        const char last = strLine[strLine.GetLength() - 1];
        if (last == '.' || last == '!' || last == '?' || last == '"')
            return true;
    }
    // nAccumulated excludes the current line: 65 characters with a 25-character next line close
    // the sentence, 65 with a 10-character next line do not, and anything over 80 always does.
    return (nAccumulated > 60 && nNextLength > 20) || nAccumulated > 80;
}

} // namespace

CSpeechFormView::CSpeechFormView() : CFormView(IDD)
{}

void CSpeechFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_RICHEDIT1, m_editList);
    DDX_Control(pDX, IDC_FORM_RICHEDIT2, m_editTrans);
    DDX_Control(pDX, IDC_FORM_RICHEDIT3, m_editSpare);
    DDX_Control(pDX, IDC_FORM_PROGRESS, m_progress);
}

// The list takes all but the bottom 40 pixels, the translation 30 and the progress bar the last
// 10: cy = 400 gives the list 0 to 360, the translation 360 to 390 and the progress bar 390 to
// 400.
void CSpeechFormView::PlaceControls(int cx, int cy)
{
    m_editList.ShowWindow(SW_SHOW);
    m_editTrans.ShowWindow(SW_SHOW);
    m_progress.ShowWindow(SW_SHOW);
    m_editList.MoveWindow(0, 0, cx, cy - 40, TRUE);
    m_editTrans.MoveWindow(0, cy - 40, cx, 30, TRUE);
    m_progress.MoveWindow(0, cy - 10, cx, 10, TRUE);
}

void CSpeechFormView::OnSize(UINT nType, int cx, int cy)
{
    // All three controls must be bound before they are placed.
    if (m_editList.GetSafeHwnd() && m_editTrans.GetSafeHwnd() && m_progress.GetSafeHwnd())
        PlaceControls(cx, cy);
    CFormView::OnSize(nType, cx, cy);
}

// Shows the list alone, empty and filling the view, with the other controls hidden.
void CSpeechFormView::ResetLayout()
{
    if (!m_editList.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(client);
    m_editList.ShowWindow(SW_SHOW);
    m_editList.MoveWindow(client, TRUE);
    m_editList.SetWindowText("");
    m_editTrans.ShowWindow(SW_HIDE);
    m_editSpare.ShowWindow(SW_HIDE);
    m_progress.ShowWindow(SW_HIDE);
}

void CSpeechFormView::ShowNoMicrophone()
{
    ResetLayout();
    if (m_editList.GetSafeHwnd())
        m_editList.SetWindowText("请接入话筒！");
}

void CSpeechFormView::BuildSentences()
{
    m_arrEngSentences.RemoveAll();
    m_arrChnSentences.RemoveAll();
    std::fill(std::begin(m_nStart), std::end(m_nStart), 0);
    std::fill(std::begin(m_nEnd), std::end(m_nEnd), 0);
    // The padding is taken off each start time and added to each end time, and both are shifted by
    // the subtitle offset.
    const int nPad = 5 * theApp.m_nMarginUnit;
    CString strEng, strChn;
    int k = 0, nNext = 0;
    // At most MAX_SENTENCE_COUNT subtitle lines are read; missing Chinese lines count as empty.
    const int nLines = std::min(int(theApp.m_arrEngLines.GetSize()), MAX_SENTENCE_COUNT);
    for (int i = 0; i < nLines; ++i) {
        CString e = theApp.m_arrEngLines[i];
        e.Remove('\n');
        CString c = i < theApp.m_arrChnLines.GetSize() ? theApp.m_arrChnLines[i] : CString();
        c.Remove('\n');
        // A sentence's start time comes from the first line added after the previous sentence
        // closed.
        if (strEng.IsEmpty() && k < kMaxSentences)
            m_nStart[k] = theApp.m_SentenceTable[i].starttime - nPad + theApp.m_nSubtitleOffset;
        if (i + 1 < nLines)
            nNext = theApp.m_arrEngLines[i + 1].GetLength();
        // Decided before this line is appended, so the length tested is that of the earlier lines
        // only.
        const bool bCloses = ClosesSentence(e, strEng.GetLength(), nNext);
        // Each piece is prefixed with a space, so a sentence is listed as "1. Hello".
        strEng += " " + e;
        strChn += " " + c;
        // When a sentence would close with all kMaxSentences slots taken, it is dropped and the
        // scan stops.
        if (bCloses && k == kMaxSentences) { // a sentence more than the tables hold
            theApp.PostStatusMessage("练习句子超过2000句，只列出了前2000句！", "warning", 5000);
            break;
        }
        // Lines after the last closing line form no sentence and are not listed.
        if (bCloses) {
            m_arrEngSentences.Add(strEng);
            m_arrChnSentences.Add(strChn);
            strEng.Empty();
            strChn.Empty();
            // The end time comes from the line that closes the sentence.
            m_nEnd[k] = theApp.m_SentenceTable[i].endtime + nPad + theApp.m_nSubtitleOffset;
            ++k;
        }
    }
    CString strList, strLine;
    for (int j = 0; j < m_arrEngSentences.GetSize(); ++j) {
        strLine.Format("%d.", j + 1);
        strList += strLine + m_arrEngSentences[j] + "\n";
    }
    // The sentence tables are filled even when the list has no window; only the display is
    // skipped.
    if (!m_editList.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(client);
    PlaceControls(client.Width(), client.Height());
    m_editList.SetWindowText(strList);
    CRect rect;
    m_editList.GetRect(rect);
    // Insets the text 5 pixels on each side of the list and 20 on each side of the translation
    // line.
    rect.DeflateRect(5, 0);
    m_editList.SetRect(rect);
    m_editTrans.GetRect(rect);
    rect.DeflateRect(20, 0);
    m_editTrans.SetRect(rect);
    m_editSpare.ShowWindow(SW_HIDE);
    m_bPaused = FALSE;
}

void CSpeechFormView::DeleteTempWaveFiles()
{
    // The trailing backslash is added only when it is missing, so the pattern is always folder
    // plus *.*.
    CString strFolder = theApp.m_strAppDir + "Appdata\\Temp";
    if (strFolder.Right(1) != "\\")
        strFolder += "\\";
    CFileFind finder;
    BOOL bMore = finder.FindFile(strFolder + "*.*");
    while (bMore) {
        bMore = finder.FindNextFile();
        // Only files are deleted; subfolders and their contents stay.
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        const CString strPath = finder.GetFilePath();
        if (FileExtensionOf(strPath) == ".wav")
            DeleteFile(strPath);
    }
    finder.Close();
}

// Returns 1 when at least one wave input device exists, otherwise 0 after posting an error
// message.
int CSpeechFormView::CheckMicrophone()
{
    if (waveInGetNumDevs() == 0) {
        theApp.PostStatusMessage("请接入话筒！", "error", 5000);
        return 0;
    }
    return 1;
}

void CSpeechFormView::RefreshColors()
{
    // Compares version counters, so formats are rebuilt only after a colour change elsewhere.
    if (theApp.m_nSpeechColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    ApplyHighlightFormat();
    theApp.m_nSpeechColorVersion = theApp.m_nColorVersion;
}

void CSpeechFormView::ApplyTextFormat()
{
    if (!m_editList.GetSafeHwnd())
        return;
    // The list gets the application's text colour and background and stays read-only.
    CHARFORMAT2 cf = TextFormat(theApp.m_crText);
    m_editList.SetDefaultCharFormat(cf);
    m_editList.SetBackgroundColor(FALSE, theApp.m_crBack);
    m_editList.SetReadOnly(TRUE);
}

void CSpeechFormView::ApplyHighlightFormat()
{
    if (!m_editTrans.GetSafeHwnd())
        return;
    // The translation line gets fixed text on the mark background.
    CHARFORMAT2 cf = TextFormat(0xFF0000);
    m_editTrans.SetDefaultCharFormat(cf);
    m_editTrans.SetBackgroundColor(FALSE, kMarkBack);
    m_editTrans.SetReadOnly(TRUE);
}

// The range runs one character past the line's text: a line starting at 10 with 5 characters gives
// 10 to 16.
void CSpeechFormView::LineRange(int nLine, long &nStart, long &nEnd)
{
    nStart = m_editList.LineIndex(nLine);
    nEnd = nStart + m_editList.LineLength(nStart) + 1;
}

void CSpeechFormView::FormatLine(int nLine, bool bMarked)
{
    // Out-of-range lines are ignored, so callers may pass any index.
    if (!m_editList.GetSafeHwnd() || nLine < 0 || nLine >= m_editList.GetLineCount())
        return;
    long nStart = 0, nEnd = 0;
    LineRange(nLine, nStart, nEnd);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    if (bMarked) {
        cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_BACKCOLOR;
        cf.dwEffects = CFE_BOLD;
        cf.crTextColor = 0xFFFFFF;
        cf.crBackColor = kMarkBack;
    } else {
        // The list's own format: its colours, the mark's background included, come back.
        m_editList.GetDefaultCharFormat(cf);
    }
    // The line is selected only to apply the format; SetSel(-1, 0) then clears the selection
    // again.
    m_editList.SetSel(nStart, nEnd);
    m_editList.SetSelectionCharFormat(cf);
    m_editList.SetSel(-1, 0);
}

void CSpeechFormView::ToggleSentenceMark(int nIndex)
{
    // Marks are 0 or 1; an index outside the table is ignored.
    if (nIndex < 0 || nIndex >= kMaxSentences)
        return;
    // Flips the mark and recolours the line to match.
    m_nMarks[nIndex] = m_nMarks[nIndex] == 1 ? 0 : 1;
    FormatLine(nIndex, m_nMarks[nIndex] == 1);
}

void CSpeechFormView::HighlightSentence(int nIndex)
{
    // Only one line is highlighted at a time; -1 means none.
    if (m_nHighlighted >= 0)
        FormatLine(m_nHighlighted, false);
    if (nIndex >= 0)
        FormatLine(nIndex, true);
    m_nHighlighted = nIndex;
}

// The current sentence is kept, so the automatic mode resumes where the practice stopped.
void CSpeechFormView::ResetPractice()
{
    if (m_bRecording) {
        StopRecording();
        // A free recording stopped here is over: its state would otherwise claim it runs on.
        theApp.m_strRecordState.Empty();
    }
    // Every practice timer is killed, whether or not it is running.
    for (UINT_PTR nTimer : kPracticeTimers)
        KillTimer(nTimer);
    // The complete recording is what both players are left open on.
    const CString strComplete = theApp.FilePathToUtf8(theApp.m_strCompleteWavPath);
    if (CVlcPlayer *pPlayer = GetMainPlayer()) {
        // The main player ends stopped on the complete recording at the application's volume.
        pPlayer->Play();
        pPlayer->SetVolume(theApp.m_nVolume);
        pPlayer->Pause();
        pPlayer->OpenMedia(strComplete);
        pPlayer->Stop();
    }
    if (CWnd *pFrame = AfxGetMainWnd()) {
        // The player pane is hidden.
        if (auto *pPane = dynamic_cast<CBasePane *>(pFrame->GetDlgItem(ID_PANE_PLAYER)))
            pPane->ShowPane(FALSE, FALSE, FALSE);
    }
    // The pure player dialog, when it exists, is also left stopped on the complete recording.
    if (theApp.m_pPureWmpDlg) {
        theApp.m_pPureWmpDlg->m_player.Stop();
        theApp.m_pPureWmpDlg->m_player.OpenMedia(strComplete);
        theApp.m_pPureWmpDlg->m_player.Stop();
    }
    if (m_editTrans.GetSafeHwnd())
        m_editTrans.SetWindowText("");
    if (m_progress.GetSafeHwnd())
        m_progress.SetPos(0);
    m_bRecording = FALSE;
    theApp.m_strSpeechMode.Empty();
    // Marks are cleared through ToggleSentenceMark, so each marked line is recoloured too.
    for (int i = 0; i < kMaxSentences; ++i)
        if (m_nMarks[i] == 1)
            ToggleSentenceMark(i);
    HighlightSentence(-1);
    // Scrolls up by kMaxSentences lines, as many as the list can hold sentences, to bring its top
    // into view.
    if (m_editList.GetSafeHwnd())
        m_editList.LineScroll(-kMaxSentences);
}
