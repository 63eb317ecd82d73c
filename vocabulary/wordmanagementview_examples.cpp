// The example sentences of the vocabulary view: built from the current talk's occurrence groups
// or its loaded lines, shown with the word marked, and played on the secondary player.

#include <algorithm>

#include "app/quillmerereader.h"
#include "playback/occurrencegroups.h"
#include "playback/purewmpdialog.h"
#include "playback/talkfilenames.h"
#include "playback/textformat.h"
#include "playback/vlcplayer.h"
#include "resources/messageids.h"
#include "vocabulary/exercisedb.h"
#include "vocabulary/wordmanagementview.h"

namespace {

// The phrase table's query. Words use exercisedb::kSelectWordList, and both bind the entry as the
// single parameter.
constexpr const char *kSelectPhraseList = " select * from phaselist where stroriginalphase = ? ;";
// The margin around a played example: 5 units before its first line and after its last.
constexpr int kMarginUnits = 5;
// libvlc's player states after which the time no longer moves.

// Line n of the loaded subtitles without its line feeds.
CString LoadedLine(const CStringArray &arrLines, int n)
{
    // An index past the array gives an empty line, so a Chinese array shorter than the English one
    // still yields an example.
    CString strLine = n < arrLines.GetSize() ? arrLines[n] : CString();
    strLine.Remove('\n');
    return strLine;
}

CVlcPlayer *SecondaryPlayer()
{
    // Null when no player dialog exists, and every caller then skips playback.
    return theApp.m_pPureWmpDlg ? &theApp.m_pPureWmpDlg->m_player : nullptr;
}

} // namespace

void CWordManagementView::BuildExamples(CString strText)
{
    // Every timer tied to the old examples, and the player, is stopped before the list is rebuilt,
    // so a pending tick cannot play or select an example of the previous word.
    for (UINT_PTR nTimer :
         {kPlaybackWatchTimer, kAutoPlayTimer, kAutoPlayWatchTimer, kSubtitleOffTimer})
        KillTimer(nTimer);
    StopSecondaryPlayer();
    m_nCurExample = 0;
    m_nExampleCount = 0;
    m_strLastExample.Empty();
    strText.Trim();

    const CString strScript = theApp.m_strCurScriptPath;
    // Both the script and the media must exist, otherwise the list stays empty.
    if (PathFileExists(strScript) && PathFileExists(theApp.m_strCurMediaPath)) {
        const bool bScript = FileExtensionOf(strScript) == ".script";
        // After Trim, a space anywhere past the first character marks a phrase. Phrases are looked
        // up only in a .script database and get no examples from loaded lines.
        if (strText.Find(' ') > 0) {
            if (bScript)
                ExamplesFromPhraseList(strScript, strText);
        } else {
            m_arrOccurrences.RemoveAll();
            if (bScript)
                ExamplesFromWordList(strScript, strText);
            else
                ExamplesFromLoadedLines(strText);
        }
    }
    // Scrolls back by the first visible line, which puts the first example at the top.
    m_editExamples.LineScroll(-m_editExamples.GetFirstVisibleLine());
}

void CWordManagementView::ExamplesFromWordList(const CString &strScript, const CString &strWord)
{
    ExamplesFromList(strScript, exercisedb::kSelectWordList, strWord);
}

void CWordManagementView::ExamplesFromPhraseList(const CString &strScript, const CString &strPhrase)
{
    ExamplesFromList(strScript, kSelectPhraseList, strPhrase);
}

void CWordManagementView::ExamplesFromList(const CString &strScript, const char *pszSql,
                                           const CString &strEntry)
{
    m_strExampleScript = strScript;
    // When the database does not open, no examples are added, but m_strExampleScript already names
    // the script.
    if (!m_db.Open(FilePathToUtf8(strScript), SQLITE_OPEN_READWRITE))
        return;
    // Only the first row is read, and its column 1 holds the occurrence groups.
    const SqlTable *pRows = GetTable(pszSql, {strEntry});
    if (pRows && pRows->nRow > 0) {
        m_arrOccurrences.RemoveAll();
        AppendOccurrenceGroups(GetCell(pRows, 0, 1), m_arrOccurrences);
        for (int i = 0; i < m_arrOccurrences.GetSize() && m_nExampleCount < kExampleLimit; ++i)
            AddOccurrenceExample(m_arrOccurrences[i]);
    }
    m_db.Close();
}

// These lines came from no subtitle database, so their examples record none: "播放演讲" is not
// offered for them.
void CWordManagementView::ExamplesFromLoadedLines(const CString &strWord)
{
    m_strExampleScript.Empty();
    const CStringArray &arrLines = theApp.m_arrEngLines;
    for (int i = 0; i < arrLines.GetSize(); ++i) {
        int nPos = -1;
        // A match counts at the line start or right after a space, so "cat" is skipped inside
        // "concat" but still found at the start of "cats". For "the cat sat", Find(" cat") is 3
        // and nPos is 4.
        if (arrLines[i].Find(strWord) == 0) {
            nPos = 0;
        } else {
            const int nBlank = arrLines[i].Find(" " + strWord);
            if (nBlank > 0)
                nPos = nBlank + 1;
        }
        if (nPos < 0)
            continue;
        CString strOccurrence;
        // Built as word:line:position, the form that AddOccurrenceExample hands to
        // SplitOccurrenceGroup.
        strOccurrence.Format("%s:%d:%d", strWord.GetString(), i, nPos);
        m_arrOccurrences.Add(strOccurrence);
    }
    // Stops at kExampleLimit; AddOccurrenceExample also refuses beyond it.
    for (int i = 0; i < m_arrOccurrences.GetSize() && m_nExampleCount < kExampleLimit; ++i)
        AddOccurrenceExample(m_arrOccurrences[i]);
}

int CWordManagementView::EndsSentence(const CString &strLine)
{
    // Only the last character is tested, so a trailing blank makes the line an open sentence.
    const int n = strLine.GetLength();
    if (n == 0)
        return 0;
    const char c = strLine[n - 1];
    if (c == '.' || c == '!' || c == '?' || c == ';' || c == ')')
        return 1;
    // A closing quote ends a sentence unless a comma precedes it: `go."` returns 1, `yes,"`
    // returns 0.
    return c == '"' && (n < 2 || strLine[n - 2] != ',') ? 1 : 0;
}

void CWordManagementView::AddOccurrenceExample(const CString &strOccurrence)
{
    OccurrenceGroup group;
    if (m_nExampleCount >= kExampleLimit || !SplitOccurrenceGroup(strOccurrence, group))
        return;
    const int nLine = group.nLine;
    const int nLines = int(theApp.m_arrEngLines.GetSize());
    // A line beyond the loaded English lines gives no example.
    if (nLine >= nLines)
        return;
    int nFirst = nLine;
    int nLast = nLine;
    const CString strCur = LoadedLine(theApp.m_arrEngLines, nLine);
    const CString strCurChn = LoadedLine(theApp.m_arrChnLines, nLine);
    CString strNext, strNextChn, strPrev, strPrevChn;
    // An example spans at most three lines: the next line joins when the current one leaves its
    // sentence open, and the previous line joins when it leaves its own sentence open.
    if (nLine + 1 < nLines && !EndsSentence(strCur)) {
        strNext = LoadedLine(theApp.m_arrEngLines, nLine + 1);
        strNextChn = LoadedLine(theApp.m_arrChnLines, nLine + 1);
        nLast = nLine + 1;
    }
    if (nLine >= 1) {
        strPrev = LoadedLine(theApp.m_arrEngLines, nLine - 1);
        strPrevChn = LoadedLine(theApp.m_arrChnLines, nLine - 1);
        if (EndsSentence(strPrev)) {
            strPrev.Empty();
            strPrevChn.Empty();
        } else {
            nFirst = nLine - 1;
        }
    }

    CString strEng, strChn;
    // A neighbour shorter than two characters stays out of the text, though nFirst and nLast
    // already include it.
    if (strPrev.GetLength() >= 2) {
        strEng = strPrev + " ";
        strChn = strPrevChn + " ";
    }
    // The text before the current line, kept for the offset of the mark.
    const CString strBefore = strEng;
    strEng += strCur + " ";
    strChn += strCurChn + " ";
    if (strNext.GetLength() >= 2) {
        strEng += strNext + " ";
        strChn += strNextChn + " ";
    }
    // Two occurrences in one sentence give the same text: one example.
    if (strEng == m_strLastExample)
        return;
    m_strLastExample = strEng;

    const int n = m_nExampleCount + 1;
    CString strPrefix;
    strPrefix.Format("%d.", n);
    // Moving the selection to the end makes ReplaceSel append the example.
    const long nEndOfText = m_editExamples.GetTextLength();
    m_editExamples.SetSel(nEndOfText, nEndOfText);
    m_editExamples.ReplaceSel(strPrefix + strEng + "\n");
    // The list does not wrap: example n - 1 is line n - 1.
    const long nOffset = m_editExamples.LineIndex(n - 1);
    m_arrExampleChn.Add(strChn);
    m_arrExampleScript.Add(m_strExampleScript);
    // Row n - 1 keeps the line span that ComputeExampleRange turns into a play range.
    m_aExampleLines[n - 1][0] = nFirst;
    m_aExampleLines[n - 1][1] = nLast;
    m_nExampleCount = n;

    // The group's position counts GBK bytes of its line, the rich edit counts characters. A
    // position that puts the form outside its line marks nothing.
    int *pMark = m_aExampleMark[n - 1];
    pMark[0] = pMark[1] = 0;
    // Computed in long long so a large position cannot overflow the range test.
    const long long nFormEnd = (long long)group.nPos + group.strForm.GetLength();
    if (group.nPos < 0 || nFormEnd > strCur.GetLength())
        return;
    // Offset within the example's line. For "3." + "We went " + "to the park" with the form "the"
    // at position 3, this gives 2 + 8 + 3 = 13 and the mark ends at 16, counting one per ASCII
    // character.
    const long long nStart =
        (long long)CharCount(strPrefix) + CharCount(strBefore) + CharCount(strCur.Left(group.nPos));
    pMark[0] = int(nStart);
    pMark[1] = int(nStart + CharCount(group.strForm));
    MarkRange(m_editExamples, nOffset + pMark[0], nOffset + pMark[1]);
}

void CWordManagementView::ComputeExampleRange(int i)
{
    // The line numbers are clamped into m_SentenceTable, so no stored value indexes outside it.
    const int nFirst = std::clamp(m_aExampleLines[i][0], 0, MAX_SENTENCE_COUNT - 1);
    const int nLast = std::clamp(m_aExampleLines[i][1], 0, MAX_SENTENCE_COUNT - 1);
    // The margin is 5 units each side, and the subtitle offset shifts both ends. With starttime
    // 10000, a unit of 100 and offset 0, the start is 9500. Nothing keeps the start at or above 0.
    const long long nMargin = (long long)kMarginUnits * theApp.m_nMarginUnit;
    m_nPlayStart =
        (long long)theApp.m_SentenceTable[nFirst].starttime - nMargin + theApp.m_nSubtitleOffset;
    m_nPlayEnd =
        (long long)theApp.m_SentenceTable[nLast].endtime + nMargin + theApp.m_nSubtitleOffset;
}

void CWordManagementView::SelectExampleLine(int i)
{
    m_nExampleSelStart = m_editExamples.LineIndex(i);
    // The + 1 includes the line break, the same span LineHolding tests.
    m_nExampleSelEnd = m_nExampleSelStart + m_editExamples.LineLength(int(m_nExampleSelStart)) + 1;
    m_editExamples.SetSel(m_nExampleSelStart, m_nExampleSelEnd);
}

void CWordManagementView::ShowExampleInBox(int i)
{
    const CString strChn = i < m_arrExampleChn.GetSize() ? m_arrExampleChn[i] : CString();
    m_editExample.SetWindowText(m_editExamples.GetSelText() + "\n" + strChn);
    // The marks are relative to the example's line start, which is also the start of the box text,
    // since the box begins with the selected line.
    MarkRange(m_editExample, m_aExampleMark[i][0], m_aExampleMark[i][1]);
}

void CWordManagementView::PlayExampleRange()
{
    CVlcPlayer *pPlayer = SecondaryPlayer();
    if (!pPlayer)
        return;
    // The media is opened again for each example. Playback starts before the seek, and 300 ms
    // later OnSubtitleOff turns subtitles off.
    pPlayer->OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    pPlayer->Play();
    pPlayer->SetTime(m_nPlayStart);
    SetTimer(kSubtitleOffTimer, 300, nullptr);
}

// The line test runs over the examples that have a line; a press beside them plays the current
// example again.
void CWordManagementView::PressExample(int nChar)
{
    // One line per stored script, that is one per added example.
    const int nPicked = LineHolding(m_editExamples, nChar, int(m_arrExampleScript.GetSize()));
    if (nPicked >= 0) {
        SelectExampleLine(nPicked);
        SetTimer(kReselectExampleTimer, 300, nullptr);
        ShowExampleInBox(nPicked);
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        m_nCurExample = nPicked;
    }
    // A press beside the lines keeps m_nCurExample, and nothing plays when no example exists.
    if (m_nCurExample < 0 || m_nCurExample >= m_nExampleCount)
        return;
    KillTimer(kPlaybackWatchTimer);
    KillTimer(kSubtitleOffTimer);
    StopSecondaryPlayer();
    ComputeExampleRange(m_nCurExample);
    if (PathFileExists(theApp.m_strCurMediaPath)) {
        PlayExampleRange();
        // The watch polls every 100 ms and stops the player once ExampleFinished holds.
        SetTimer(kPlaybackWatchTimer, 100, nullptr);
    }
}

// A range that ends past the media's end would otherwise never be passed.
bool CWordManagementView::ExampleFinished()
{
    CVlcPlayer *pPlayer = SecondaryPlayer();
    // Without a player the example counts as finished, so the watchers stop instead of polling
    // forever.
    if (!pPlayer)
        return true;
    const int nState = pPlayer->GetState();
    return pPlayer->GetTime() > m_nPlayEnd || nState == CVlcPlayer::kEnded
           || nState == CVlcPlayer::kError;
}

void CWordManagementView::OnPlaybackWatch()
{
    if (!ExampleFinished())
        return;
    KillTimer(kPlaybackWatchTimer);
    StopSecondaryPlayer();
}

void CWordManagementView::OnAutoPlayExample()
{
    // Killing first makes the autoplay timer one-shot; OnAutoPlayWatch sets it again.
    KillTimer(kAutoPlayTimer);
    // Past the last example the chain ends here without setting a timer.
    if (m_nCurExample < 0 || m_nCurExample >= m_nExampleCount)
        return;
    ComputeExampleRange(m_nCurExample);
    PlayExampleRange();
    SelectExampleLine(m_nCurExample);
    m_editExamples.SetFocus();
    ShowExampleInBox(m_nCurExample);
    SetTimer(kAutoPlayWatchTimer, 100, nullptr);
}

void CWordManagementView::OnAutoPlayWatch()
{
    if (!ExampleFinished())
        return;
    KillTimer(kAutoPlayWatchTimer);
    StopSecondaryPlayer();
    // Moves on and sets the timer again; OnAutoPlayExample ends the chain once the index reaches
    // m_nExampleCount.
    ++m_nCurExample;
    SetTimer(kAutoPlayTimer, 100, nullptr);
}

void CWordManagementView::OnReselectExample()
{
    KillTimer(kReselectExampleTimer);
    // Applies again the selection that SelectExampleLine stored at the press, once the click has
    // been handled.
    m_editExamples.SetSel(m_nExampleSelStart, m_nExampleSelEnd);
}

void CWordManagementView::OnSubtitleOff()
{
    KillTimer(kSubtitleOffTimer);
    if (CVlcPlayer *pPlayer = SecondaryPlayer())
        pPlayer->SetSubtitle(-1);
}

void CWordManagementView::OnPlayTalk()
{
    // Examples from loaded lines store an empty script, so they end in the error message.
    const bool bHasExample = m_nCurExample >= 0 && m_nCurExample < m_arrExampleScript.GetSize();
    const CString strScript = bHasExample ? m_arrExampleScript[m_nCurExample] : CString();
    const CString strMedia = strScript.IsEmpty() ? CString() : theApp.FindMediaForScript(strScript);
    if (strMedia.IsEmpty() || !PathFileExists(strMedia)) {
        theApp.PostStatusMessage("视频文件不存在！", "error", 5000);
        return;
    }
    StopSecondaryPlayer();
    // The secondary window is hidden and its flag cleared before the main window opens the talk.
    if (theApp.m_pPureWmpDlg && theApp.m_pPureWmpDlg->GetSafeHwnd())
        theApp.m_pPureWmpDlg->ShowWindow(SW_HIDE);
    theApp.m_bPlayerWndShown = 0;
    // SendMessage returns only after the main window has handled it, so strMedia's buffer lives
    // for the whole call.
    if (CWnd *pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_OPEN_LOCAL_MEDIA, 0, LPARAM(strMedia.GetString()));
}
