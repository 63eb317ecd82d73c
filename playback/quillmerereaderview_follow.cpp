// The reading view following playback: the timer table, the caption strip, the following step
// with its blank skipping, the highlight and the scrolling, and the positions recorded after a
// load, followed by the saved layout.

#include <algorithm>
#include <climits>

#include "app/quillmerereader.h"
#include "playback/mainplayer.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"

void CQuillmereReaderView::CreateChnTipWindow()
{
    if (m_pChnTip)
        return;
    auto *pTip = new CShowChnDlg;
    // Owned by the view: the strip stays above the view's window and goes with the view.
    if (!pTip->Create(IDD_SHOWCHN, this)) {
        delete pTip;
        return;
    }
    pTip->MoveWindow(0, 0, 0, 0, TRUE);
    pTip->ShowWindow(SW_HIDE);
    m_pChnTip = pTip;
}

void CQuillmereReaderView::StartSentenceTracking(CString)
{
    SetTimer(300, 100, nullptr);
    theApp.m_nCurSentence = 0;
}

void CQuillmereReaderView::OnTimer(UINT_PTR nIDEvent)
{
    // The look-up and character-effect timers act whatever the play state.
    switch (nIDEvent) {
    case 100:
        KillTimer(100); // one-shot: a double click's look-up
        LookUpSelection();
        return;
    case 700:
        CloseMiniWindowWhenLeft();
        return;
    case 1100:
        ++m_nIdleTicks;
        return;
    case 1200:
        LookUpHoverWord();
        return;
    case 800:
        ToggleCharEffect(800, CFE_BOLD);
        return;
    case 900:
        ToggleCharEffect(900, CFE_ITALIC);
        return;
    case 1000:
        ToggleCharEffect(1000, CFE_UNDERLINE);
        return;
    default:
        break;
    }
    // The timers below act only while playing; a pending one-shot fires again until then.
    if (theApp.m_strPlayerState != "OnPlay")
        return;
    switch (nIDEvent) {
    case 300:
        RunRepeatLoop();
        TrackCurrentSentence();
        break;
    case 400:
        PauseAtClickStop();
        break;
    case 2000:
        KillTimer(2000);
        PauseWhileHeld();
        break;
    case 5000:
        KillTimer(5000);
        RecordSentencePositions();
        break;
    default:
        break;
    }
}

void CQuillmereReaderView::OnSize(UINT nType, int cx, int cy)
{
    if (IsSet(theApp.m_strPlaybackStarted))
        PlaceChnTip();
    CRichEditView::OnSize(nType, cx, cy);
}

void CQuillmereReaderView::PlaceChnTip()
{
    if (!m_pChnTip || !m_pChnTip->GetSafeHwnd())
        return;
    GetWindowRect(&m_rcWork);
    m_pChnTip->MoveWindow(m_rcWork.left, m_rcWork.bottom - kCaptionHeight, m_rcWork.Width(),
                          kCaptionHeight, TRUE);
}

void CQuillmereReaderView::AlignChnTip()
{
    if (!m_pChnTip || !m_pChnTip->m_richChn.GetSafeHwnd())
        return;
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(PARAFORMAT2);
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = IsSet(theApp.m_strCenterCaption) ? PFA_CENTER : PFA_LEFT;
    m_pChnTip->m_richChn.SetParaFormat(pf);
}

void CQuillmereReaderView::RunRepeatLoop()
{
    CVlcPlayer *pPlayer = GetMainPlayer();
    if (!pPlayer || theApp.m_nRepeatCount <= 0 || pPlayer->GetTime() <= theApp.m_nRepeatEnd)
        return;
    if (pPlayer->GetState()
        == CVlcPlayer::kPlaying) // the pause toggle would resume a paused player
        pPlayer->Pause();
    pPlayer->SetTime(theApp.m_nRepeatStart);
    pPlayer->Play();
    --theApp.m_nRepeatCount;
}

void CQuillmereReaderView::TrackCurrentSentence()
{
    if (!IsSet(theApp.m_strPlaybackStarted))
        return;
    CVlcPlayer *pPlayer = GetMainPlayer();
    if (!pPlayer)
        return;
    m_nPlayTime = ClampToInt(pPlayer->GetTime());

    const SentenceRecord *table = theApp.m_SentenceTable;
    const int nCount = std::clamp(theApp.m_nLineCount, 0, MAX_SENTENCE_COUNT);
    const long long nOffset = theApp.m_nSubtitleOffset;
    const long long nTime = m_nPlayTime;
    auto start = [&](int i) { return table[i].starttime + nOffset; };
    auto end = [&](int i) { return table[i].endtime + nOffset; };

    // Long silences are skipped to one second before the next sentence.
    if (IsSet(theApp.m_strSkipBlank)) {
        const int nCur = theApp.m_nCurSentence;
        const long long nGap = theApp.m_nSkipBlankGap;
        if (nCur == 0 && nCount > 0 && start(0) - nTime > nGap)
            pPlayer->SetTime(start(0) - 1000);
        if (nCur >= 0 && nCur + 1 < nCount && nTime > end(nCur) && start(nCur + 1) - nTime > nGap)
            pPlayer->SetTime(start(nCur + 1) - 1000);
    }

    // The first sentence whose shifted times hold the player's time, bounds included.
    int i = 0;
    while (i < nCount && !(start(i) <= nTime && nTime <= end(i)))
        ++i;

    if (IsSet(theApp.m_strClickMode) && theApp.m_strClickPauseMode == "Pause"
        && i != m_nHoverSentence)
        return;
    if (theApp.m_nRepeatCount > 0 && (i < m_nRepeatFirst || i > m_nRepeatLast))
        return;
    if (i >= nCount)
        return; // between sentences: the last highlight and caption stay
    if (i == theApp.m_nCurSentence && i != 0)
        return;
    theApp.m_nCurSentence = i;
    if (m_bAutoLookup && m_arrMarkSentence.GetSize() > 0 && i != m_nLastAutoLookup) {
        ShowMarkedWordOfSentence(i);
        m_nLastAutoLookup = i;
    }

    HighlightSentence(i);
    ShowChnLine(i);
}

void CQuillmereReaderView::HighlightSentence(int nSentence)
{
    int nStart = 0, nEnd = 0;
    if (!GetSentenceRange(nSentence, nStart, nEnd))
        return;
    m_nSelStart = nStart;
    m_nSelEnd = nEnd;
    GetRichEditCtrl().SetSel(m_nSelStart, m_nSelEnd); // -1: no highlight
    if (m_nSelStart >= 0)
        ScrollToSentence(m_nSelStart);
}

// The strip is a window of its own over the view, so it goes when another view takes the
// view's place; it shows the Chinese line unless the line has less than two bytes.
void CQuillmereReaderView::ShowChnLine(int nSentence)
{
    if (!m_pChnTip || !m_pChnTip->GetSafeHwnd())
        return;
    const CString strChn = nSentence >= 0 && nSentence < theApp.m_arrChnLines.GetSize()
                               ? theApp.m_arrChnLines[nSentence]
                               : CString();
    CString strTrimmed = strChn;
    strTrimmed.Trim();
    if (strTrimmed.GetLength() >= 2 && IsSet(theApp.m_strShowChn) && IsWindowVisible()) {
        if (!m_pChnTip->IsWindowVisible())
            m_pChnTip->ShowWindow(SW_SHOWNOACTIVATE);
        m_pChnTip->m_richChn.SetWindowText(strChn);
        AlignChnTip();
        PlaceChnTip();
    } else {
        m_pChnTip->ShowWindow(SW_HIDE);
    }
}

BOOL CQuillmereReaderView::GetSentenceRange(int nSentence, int &nStart, int &nEnd)
{
    if (nSentence < 0 || nSentence >= std::min(theApp.m_nLineCount, MAX_SENTENCE_COUNT))
        return FALSE;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    if (theApp.m_strDisplayMode == "engchn") {
        // The English line, the break after it and the whole Chinese line.
        const int nEnglish = ctrl.LineIndex(2 * nSentence);
        const int nChinese = ctrl.LineIndex(2 * nSentence + 1);
        if (nEnglish < 0 || nChinese < 0)
            return FALSE;
        nStart = nEnglish;
        nEnd = nChinese + ctrl.LineLength(nChinese);
        return TRUE;
    }
    // Summed in 64 bits: stored positions and layout offsets may add up past int.
    const SentenceRecord &record = theApp.m_SentenceTable[nSentence];
    const long long nFirst = (long long)record.fgnstartpos + theApp.m_arrSentenceOffset[nSentence];
    const long long nLast = nFirst + record.fgntxtlen;
    const bool bUsable = nFirst >= 0 && record.fgntxtlen > 0 && nLast <= INT_MAX;
    nStart = bUsable ? int(nFirst) : -1;
    nEnd = bUsable ? int(nLast) : -1;
    return TRUE;
}

void CQuillmereReaderView::ScrollToSentence(int nCharPos)
{
    UpdateVisibleLines();
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    const int nLine = ctrl.LineFromChar(nCharPos);
    const int nFirst = ctrl.GetFirstVisibleLine();
    if (theApp.m_strDisplayMode == "engchn")
        theApp.m_nVisibleLines -= 5; // until the next recount
    if (nLine - nFirst > theApp.m_nVisibleLines - 3) {
        int nScroll = theApp.m_nVisibleLines - 4;
        // A window of a few lines scrolls the sentence's line to the top, never back.
        if (nScroll < 1)
            nScroll = nLine - nFirst;
        ctrl.LineScroll(nScroll);
    }
}

void CQuillmereReaderView::UpdateVisibleLines()
{
    theApp.m_nLineHeight = GetLineHeight();
    if (theApp.m_nLineHeight == 0)
        theApp.m_nLineHeight = 1;
    CRect rcClient;
    GetClientRect(&rcClient);
    theApp.m_nVisibleLines = rcClient.Height() / theApp.m_nLineHeight;
}

int CQuillmereReaderView::GetLineHeight()
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    const int nSecond = ctrl.LineIndex(1);
    if (nSecond < 0)
        return 10;
    const int nHeight = ctrl.PosFromChar(UINT(nSecond)).y - ctrl.PosFromChar(0).y;
    return nHeight == 0 ? 10 : nHeight;
}

void CQuillmereReaderView::RecordSentencePositions()
{
    RecordPendingPositions();
    // The positions address the "script" text the loaders show; the saved layout comes now.
    if (theApp.m_strDisplayMode == "para")
        OnScriptPara();
    else if (theApp.m_strDisplayMode == "engchn")
        OnScriptDouble();
}

void CQuillmereReaderView::RecordPendingPositions()
{
    if (!m_bPositionsPending)
        return;
    m_bPositionsPending = false;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    const int nCount = std::clamp(theApp.m_nLineCount, 0, MAX_SENTENCE_COUNT);
    for (int i = 0; i < nCount; ++i) {
        const int nLineStart = ctrl.LineIndex(i);
        if (nLineStart < 0)
            break; // the text has fewer lines than the model has sentences
        theApp.m_SentenceTable[i].fgnstartpos = nLineStart;
        theApp.m_SentenceTable[i].fgntxtlen = ctrl.LineLength(nLineStart) + 1;
    }
}
