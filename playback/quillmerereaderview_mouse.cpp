// The reading view steered by the mouse: a held button pauses, a selection of several words
// opens the selection menu, click-to-read plays the sentence under the mouse, and the repeat
// commands replay the selected sentences.

#include <algorithm>
#include <climits>

#include "app/quillmerereader.h"
#include "playback/mainplayer.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"

namespace {

constexpr int kMarginUnits = 5; // lead-in and lead-out, in theApp.m_nMarginUnit

long long Margin()
{
    return (long long)kMarginUnits * theApp.m_nMarginUnit;
}

// Menu 119 at a screen point, its commands going to the view.
void ShowEditMenu(CWnd *pOwner, CPoint ptScreen)
{
    if (CContextMenuManager *pManager = theApp.GetContextMenuManager())
        pManager->ShowPopupMenu(IDR_POPUP_EDIT, ptScreen.x, ptScreen.y, pOwner, TRUE);
}

} // namespace

BOOL CQuillmereReaderView::PreTranslateMessage(MSG *pMsg)
{
    // Only the text's own input: the caption strip above it is a window of its own.
    if (pMsg->hwnd == GetSafeHwnd()) {
        switch (pMsg->message) {
        case WM_LBUTTONDOWN:
            m_strSelCheck = "true";
            m_bButtonUp = 0;
            if (IsSet(theApp.m_strPlaybackStarted))
                SetTimer(2000, 600, nullptr);
            ReleasePlaybackHighlight();
            break;
        case WM_LBUTTONDBLCLK:
            m_nDblClickChar = GetRichEditCtrl().CharFromPos(CPoint(pMsg->lParam));
            m_strDblClickWord.Empty();
            SetTimer(100, 200, nullptr); // the control has selected the word by then
            break;
        case WM_LBUTTONUP:
            OnLeftButtonReleased();
            break;
        case WM_MOUSEMOVE:
            m_bOverSentence = false;
            if (IsSet(theApp.m_strPlaybackStarted) && IsSet(theApp.m_strClickMode))
                HoverSentenceAt(CPoint(pMsg->lParam));
            m_nIdleTicks = 0;
            m_strLastHoverWord.Empty();
            break;
        default:
            break;
        }
    }
    return CRichEditView::PreTranslateMessage(pMsg);
}

// The sentence highlight is the control's selection, but no selection of the learner's: a press
// meets the text unselected, as anywhere else, so a click only places the caret (no menu opens
// on its release), a drag selects from the press and a double click selects the word. The next
// sentence is highlighted as usual.
void CQuillmereReaderView::ReleasePlaybackHighlight()
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    long nStart = 0, nEnd = 0;
    ctrl.GetSel(nStart, nEnd);
    if (nEnd > nStart && nStart == m_nSelStart && nEnd == m_nSelEnd)
        ctrl.SetSel(nEnd, nEnd);
}

void CQuillmereReaderView::OnLeftButtonReleased()
{
    m_bButtonUp = 1;
    if (m_strSelCheck == "true" && !IsSet(theApp.m_strClickMode)
        && theApp.m_strDisplayMode != "engchn" && !IsSet(theApp.m_strNetMedia))
        ShowSelectionMenu();
    if (IsSet(theApp.m_strClickMode))
        ReadClickedSentence();
}

// A new selection of two or more words opens the selection menu once.
void CQuillmereReaderView::ShowSelectionMenu()
{
    CString strSelected = GetRichEditCtrl().GetSelText();
    strSelected.Trim();
    if (strSelected.IsEmpty() || strSelected == m_strLastSelection || strSelected.Find(' ') <= 1)
        return;
    m_strSelCheck = "false";
    CPoint ptCursor;
    GetCursorPos(&ptCursor);
    ShowEditMenu(this, ptCursor);
    m_strLastSelection = strSelected;
}

// Plays the sentence last hovered from a short lead-in; in the "Pause" sub-mode timer 400
// stops it at the sentence's shifted end.
void CQuillmereReaderView::ReadClickedSentence()
{
    const int nSentence = m_nHoverSentence;
    if (!PlaySentenceFromLeadIn(nSentence))
        return;
    theApp.m_nCurSentence = nSentence - 1; // the next following step highlights it again
    if (theApp.m_strClickPauseMode == "Pause")
        SetTimer(400, 50, nullptr);
}

bool CQuillmereReaderView::PlaySentenceFromLeadIn(int nSentence)
{
    CVlcPlayer *pPlayer = GetMainPlayer();
    if (!pPlayer || nSentence < 0 || nSentence >= std::min(theApp.m_nLineCount, MAX_SENTENCE_COUNT))
        return false;
    const SentenceRecord &record = theApp.m_SentenceTable[nSentence];
    const long long nSeekMs = record.starttime - Margin() + theApp.m_nSubtitleOffset;
    if (pPlayer->GetState()
        == CVlcPlayer::kPlaying) // the pause toggle would resume a paused player
        pPlayer->Pause();
    pPlayer->SetTime(nSeekMs);
    pPlayer->Play();
    // The seek time carries the offset already: the stop is the shifted end.
    m_nClickStopTime =
        ClampToInt(nSeekMs + ((long long)record.endtime - record.starttime) + Margin());
    return true;
}

void CQuillmereReaderView::PauseAtClickStop()
{
    CVlcPlayer *pPlayer = GetMainPlayer();
    if (!pPlayer || pPlayer->GetTime() < m_nClickStopTime)
        return;
    if (pPlayer->GetState() == CVlcPlayer::kPlaying)
        pPlayer->Pause();
    KillTimer(400);
}

void CQuillmereReaderView::PauseWhileHeld()
{
    if (m_bButtonUp != 0)
        return;
    FrameCommand(ID_PAUSE);
    m_bButtonUp = 1;
}

int CQuillmereReaderView::SentenceContaining(long nChar, bool bIncludeStart, bool bIncludeEnd)
{
    const int nCount = std::clamp(theApp.m_nLineCount, 0, MAX_SENTENCE_COUNT);
    for (int i = 0; i < nCount; ++i) {
        int nStart = 0, nEnd = 0;
        if (!GetSentenceRange(i, nStart, nEnd) || nStart < 0)
            continue;
        const bool bAfterStart = bIncludeStart ? nChar >= nStart : nChar > nStart;
        const bool bBeforeEnd = bIncludeEnd ? nChar <= nEnd : nChar < nEnd;
        if (bAfterStart && bBeforeEnd)
            return i;
    }
    return -1;
}

// The sentence under the mouse is selected and becomes the one a click reads.
void CQuillmereReaderView::HoverSentenceAt(CPoint ptClient)
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    const int nSentence = SentenceContaining(ctrl.CharFromPos(ptClient), true, true);
    if (nSentence < 0)
        return;
    int nStart = 0, nEnd = 0;
    GetSentenceRange(nSentence, nStart, nEnd);
    ctrl.SetSel(nStart, nEnd);
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    m_bOverSentence = true;
    m_nHoverSentence = nSentence;
    if (theApp.m_strDisplayMode == "engchn" || !m_pChnTip || !m_pChnTip->m_richChn.GetSafeHwnd())
        return;
    if (nSentence < theApp.m_arrChnLines.GetSize())
        m_pChnTip->m_richChn.SetWindowText(theApp.m_arrChnLines[nSentence]);
    AlignChnTip();
}

BOOL CQuillmereReaderView::OnSetCursor(CWnd *, UINT, UINT)
{
    SetCursor(LoadCursor(nullptr, m_bOverSentence ? IDC_HAND : IDC_IBEAM));
    return TRUE;
}

void CQuillmereReaderView::OnRButtonUp(UINT, CPoint point)
{
    // The control's own handling (its context menu message) does not run.
    if (theApp.m_strDisplayMode == "engchn" || theApp.m_bHasScript == 0)
        return;
    ClientToScreen(&point);
    ShowEditMenu(this, point);
}

// Reached from the keyboard only, the right button's release being handled above.
void CQuillmereReaderView::OnContextMenu(CWnd *, CPoint point)
{
    if (point.x == -1 && point.y == -1) {
        // The keyboard gives no point: the menu opens at the selection's start.
        long nStart = 0, nEnd = 0;
        GetRichEditCtrl().GetSel(nStart, nEnd);
        point = GetRichEditCtrl().PosFromChar(UINT(nStart));
        ClientToScreen(&point);
    }
    ShowEditMenu(this, point);
}

void CQuillmereReaderView::OnClickMode()
{
    if (IsSet(theApp.m_strClickMode)) {
        theApp.m_strClickMode.Empty();
        // A sentence stopped at its end must not leave playback halted.
        if (CVlcPlayer *pPlayer = GetMainPlayer())
            pPlayer->Play();
        return;
    }
    KillTimer(400);
    theApp.m_strClickMode = "true";
    theApp.m_nRepeatCount = 0; // ends a running repeat
}

void CQuillmereReaderView::OnUpdateClickMode(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsSet(theApp.m_strPlaybackStarted) && !IsSet(theApp.m_strRepeatOn)
                   && !IsSet(theApp.m_strNetMedia) && theApp.m_bHasScript != 0);
    pCmdUI->SetCheck(IsSet(theApp.m_strClickMode));
}

void CQuillmereReaderView::OnRepeatSelected(UINT nID)
{
    theApp.m_nRepeatCount = 2 * int(nID - ID_REPEAT_2 + 1);
    RepeatSelectedSentences();
}

// The first pass plays the selected sentences from the first one's start; each repeat then runs
// from a lead-in before it to a lead-out after the last (the repeat loop of timer 300).
void CQuillmereReaderView::RepeatSelectedSentences()
{
    KillTimer(300);
    GetRichEditCtrl().GetSel(m_nSelStart, m_nSelEnd);

    int nFirst = SentenceContaining(m_nSelStart, true, false);
    int nLast = SentenceContaining(m_nSelEnd, false, true);
    // A selection end in no sentence (an indent, a paragraph break) takes the sentences the
    // selection covers completely.
    const int nCount = std::clamp(theApp.m_nLineCount, 0, MAX_SENTENCE_COUNT);
    for (int i = 0; i < nCount && nFirst < 0; ++i) {
        int nStart = 0, nEnd = 0;
        if (GetSentenceRange(i, nStart, nEnd) && nStart > m_nSelStart)
            nFirst = i;
    }
    for (int i = nCount - 1; i >= 0 && nLast < 0; --i) {
        int nStart = 0, nEnd = 0;
        if (GetSentenceRange(i, nStart, nEnd) && nStart >= 0 && nEnd <= m_nSelEnd)
            nLast = i;
    }
    if (nFirst < 0 || nLast < nFirst) {
        theApp.m_nRepeatCount = 0; // nothing to repeat: following goes on
        SetTimer(300, 100, nullptr);
        return;
    }

    const SentenceRecord &first = theApp.m_SentenceTable[nFirst];
    const SentenceRecord &last = theApp.m_SentenceTable[nLast];
    const long long nSeekMs = (long long)first.starttime + theApp.m_nSubtitleOffset;
    theApp.m_nRepeatStart = ClampToInt(nSeekMs - Margin());
    theApp.m_nRepeatEnd = ClampToInt((long long)last.endtime + theApp.m_nSubtitleOffset + Margin());
    m_nRepeatFirst = nFirst;
    m_nRepeatLast = nLast;

    FrameCommand(ID_PAUSE);
    if (CVlcPlayer *pPlayer = GetMainPlayer())
        pPlayer->SetTime(nSeekMs);
    FrameCommand(ID_PLAY);
    SetTimer(300, 100, nullptr);
}
