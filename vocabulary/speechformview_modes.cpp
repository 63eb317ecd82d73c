// The speaking-practice modes: automatic and click imitation, role play and dubbing. Each mode
// is a chain of the view's timers that polls the main player (the talk) and the secondary player
// (the recordings); the view's recorder writes the user's voice.

#include <algorithm>

#include "app/quillmerereader.h"
#include "playback/mainplayer.h"
#include "playback/purewmpdialog.h"
#include "playback/vlcplayer.h"
#include "vocabulary/speechformview.h"

namespace {

// Timers of the modes.
enum : UINT_PTR {
    // Automatic imitation: kAutoPlay plays a sentence, kAutoSentenceEnd pauses the talk and starts
    // recording, kAutoRecord ends it after the sentence's length, kAutoReplay plays the recording
    // back and starts kAutoPlay on the next sentence.
    kAutoPlay = 100,
    kAutoSentenceEnd = 200,
    kAutoRecord = 300,
    kAutoReplay = 400,
    // Click imitation: kManuWatch waits for the talk to pass the clicked sentence's end,
    // kManuRecord records as long as the sentence, kManuReplay ends the replay; nothing follows
    // until the next click.
    kManuWatch = 1100,
    kManuRecord = 1200,
    kManuReplay = 1300,
    // Role play: kRoleNext finds the next marked sentence, which is played, paused and recorded
    // into its own file; when none is left kRoleReplay plays the whole talk, swapping in the
    // user's recordings.
    kRoleNext = 2100,
    kRoleSentenceEnd = 2200,
    kRoleRecord = 2300,
    kRoleReplay = 2400,
    // Dubbing: kDubSentence and kDubWatch move the highlight and progress along with the muted
    // talk while one recording runs through it.
    kDubSentence = 3100,
    kDubWatch = 3200,
    // Dubbing replay: follows the talk while the dubbed recording plays on the secondary player.
    kDubReplay = 4100,
    // The one timer that OnTimer still handles after another view has taken over.
    kRoleVoiceUp = 8000,
};

// The mode is a string kept by the application, not by the view.
bool ModeIs(const char *pszMode)
{
    return theApp.m_strSpeechMode == pszMode;
}

// Null when the dialog holding the secondary player does not exist; every caller checks.
CVlcPlayer *Secondary()
{
    return theApp.m_pPureWmpDlg ? &theApp.m_pPureWmpDlg->m_player : nullptr;
}

void OpenFile(CVlcPlayer &player, const CString &strPath)
{
    // The player takes UTF-8 paths, so the path is converted first.
    player.OpenMedia(theApp.FilePathToUtf8(strPath));
}

// The main player plays the talk from a time on.
CVlcPlayer *PlayTalkFrom(int nTimeMs)
{
    // Null when there is no main player; the talk is opened anew on each call, then played and
    // sought.
    CVlcPlayer *pMain = GetMainPlayer();
    if (pMain) {
        OpenFile(*pMain, theApp.m_strCurMediaPath);
        pMain->Play();
        pMain->Seek(nTimeMs);
    }
    return pMain;
}

// The player stopped, ended or failed: it plays no further by itself, and playing would start
// the talk again from its beginning.
bool TalkOver(CVlcPlayer &player)
{
    const int nState = player.GetState();
    return nState == CVlcPlayer::kStopped || nState == CVlcPlayer::kEnded
           || nState == CVlcPlayer::kError;
}

// The talk can no longer reach a time: the player stopped, ended or failed, or the media ends
// before that time and the position has reached its end. Polling the position alone would wait
// for ever there.
bool TalkEndedBefore(CVlcPlayer &player, int nTimeMs)
{
    if (TalkOver(player))
        return true;
    const libvlc_time_t nLength = player.GetLength();
    // A length of 0 or less (unknown) leaves only the state to decide. With a length of 60000 ms,
    // a target of 65000 ms and the position at 60000 ms, the target can never come.
    return nLength > 0 && nLength < nTimeMs && player.GetTime() >= nLength;
}

// A toggle on the player, so only a playing one is paused.
void PauseMain()
{
    CVlcPlayer *pMain = GetMainPlayer();
    if (pMain && pMain->GetState() == CVlcPlayer::kPlaying)
        pMain->Pause();
}

void ShowPlayerPane()
{
    if (CWnd *pFrame = AfxGetMainWnd())
        pFrame->SendMessage(WM_COMMAND, ID_STATUSBAR_PROGRESS_PANE);
}

// Deletes a file when it exists; FALSE when it stays.
bool RemoveIfExists(const CString &strPath)
{
    // TRUE when the file was absent or its deletion succeeded.
    return !PathFileExists(strPath) || DeleteFile(strPath);
}

} // namespace

// ---- Commands -------------------------------------------------------------------------------

void CSpeechFormView::OnRecordFollow()
{
    // Follow-reading always starts from the first sentence; OnSentenceAuto alone keeps the current
    // one.
    m_nCurSentence = 0;
    OnSentenceAuto();
}

void CSpeechFormView::OnSentenceAuto()
{
    // Whatever ran before stops first, so no timer of another mode fires into this one.
    ResetPractice();
    theApp.m_strSpeechMode = "sentenceauto";
    if (m_nCurSentence >= m_arrEngSentences.GetSize())
        m_nCurSentence = 0; // the sentences were rebuilt shorter meanwhile
    // The first sentence plays 100 ms later from the timer, not from inside the command.
    SetTimer(kAutoPlay, 100, nullptr);
}

void CSpeechFormView::OnSentenceManual()
{
    ResetPractice();
    theApp.m_strSpeechMode = "sentencemanu";
}

void CSpeechFormView::OnRecordSentence()
{
    ResetPractice();
    // Every mark is cleared, and the default character format over the whole list removes their
    // formatting too.
    std::fill(std::begin(m_nMarks), std::end(m_nMarks), 0);
    if (m_editList.GetSafeHwnd()) {
        CHARFORMAT2 cf{};
        m_editList.GetDefaultCharFormat(cf);
        m_editList.SetSel(0, -1);
        m_editList.SetSelectionCharFormat(cf);
        // Scrolling up by kMaxSentences lines reaches the top whatever the list's length.
        m_editList.LineScroll(-kMaxSentences);
        m_editList.SetSel(0, 0);
    }
    theApp.m_strSpeechMode = "sentenceselect";
}

void CSpeechFormView::OnSelectStart()
{
    // Coming from any mode but the selection, the reset leaves no marks, so the message below is
    // shown.
    if (!ModeIs("sentenceselect"))
        ResetPractice(); // which unmarks every sentence
    theApp.m_strSpeechMode = "sentenceselectfinish";
    const int nCount = int(m_arrEngSentences.GetSize());
    // Only the marks of the sentences that exist are looked at.
    const bool bAnyMarked =
        std::any_of(m_nMarks, m_nMarks + nCount, [](int nMark) { return nMark == 1; });
    if (!bAnyMarked) {
        theApp.PostStatusMessage("请选择要模仿的句子！", "error", 3000);
        return;
    }
    // The search for marked sentences in kRoleNext starts from the first one.
    m_nCurSentence = 0;
    SetTimer(kRoleNext, 100, nullptr);
}

void CSpeechFormView::OnAllText()
{
    ResetPractice();
    theApp.m_strSpeechMode = "sentenceall";
    m_nCurSentence = 0;
    SetTimer(kDubSentence, 100, nullptr);
    // The talk plays muted from 2 s before the first sentence, so the user speaks over silence
    // while one recording covers the whole run.
    if (CVlcPlayer *pMain = GetMainPlayer()) {
        OpenFile(*pMain, theApp.m_strCurMediaPath);
        pMain->Play();
        pMain->SetVolume(0);
        pMain->Seek(m_nStart[0] - 2000);
    }
    if (m_arrEngSentences.GetSize() > 0 && m_editList.GetSafeHwnd()) {
        long nStart = 0, nEnd = 0;
        LineRange(0, nStart, nEnd);
        m_editList.SetSel(nStart, nEnd);
        m_editTrans.SetWindowText(m_arrChnSentences[0]);
    }
    // A single recording for the whole talk; the dubbing timers only move the highlight and
    // progress.
    StartRecording(theApp.m_strRecordWavPath);
}

void CSpeechFormView::OnAllTextFinish()
{
    if (m_progress.GetSafeHwnd())
        m_progress.SetPos(0);
    // The recording is closed first so its header holds the sizes before the file is copied.
    StopRecording();
    theApp.m_strSpeechMode = "sentenceallfinish";
    KillTimer(kDubSentence);
    KillTimer(kDubWatch);
    // The replay plays a copy, so record.wav stays as the last recording for replay and export.
    if (!RemoveIfExists(theApp.m_strTmpRecordWavPath)
        || !CopyFile(theApp.m_strRecordWavPath, theApp.m_strTmpRecordWavPath, FALSE)) {
        theApp.PostStatusMessage("录音文件无法使用！", "error", 3000);
        return;
    }
    ShowPlayerPane();
    // The muted talk restarts 3 s before the first sentence as the recording starts on the
    // secondary player; kDubReplay follows the talk from there.
    if (CVlcPlayer *pMain = PlayTalkFrom(m_nStart[0] - 3000))
        pMain->SetVolume(0);
    if (CVlcPlayer *pSecondary = Secondary()) {
        OpenFile(*pSecondary, theApp.m_strTmpRecordWavPath);
        pSecondary->Play();
        pSecondary->SetVolume(100);
    }
    SetTimer(kDubReplay, 50, nullptr);
    m_nCurSentence = 0;
    if (m_arrEngSentences.GetSize() > 0 && m_editList.GetSafeHwnd()) {
        long nStart = 0, nEnd = 0;
        LineRange(0, nStart, nEnd);
        m_editList.SetSel(nStart, nEnd);
        m_editList.SetFocus();
        m_editTrans.SetWindowText(m_arrChnSentences[0]);
    }
}

void CSpeechFormView::OnSpeechReset()
{
    ResetPractice();
}

void CSpeechFormView::OnUpdateRecordFollow(CCmdUI *pCmdUI)
{
    // Enabled only with the microphone on and no recording running; checked in either imitation
    // mode.
    pCmdUI->Enable(MicrophoneEnabled() && !m_bRecording);
    pCmdUI->SetCheck(ModeIs("sentenceauto") || ModeIs("sentencemanu"));
}

void CSpeechFormView::OnUpdateSentenceAuto(CCmdUI *pCmdUI)
{
    // Switching between automatic and click imitation is offered only while one of them runs.
    pCmdUI->Enable(ModeIs("sentenceauto") || ModeIs("sentencemanu"));
    pCmdUI->SetCheck(ModeIs("sentenceauto"));
}

void CSpeechFormView::OnUpdateSentenceManual(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(ModeIs("sentencemanu"));
}

void CSpeechFormView::OnUpdateRecordSentence(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(MicrophoneEnabled() && !m_bRecording);
    pCmdUI->SetCheck(ModeIs("sentenceselect"));
}

void CSpeechFormView::OnUpdateSelectStart(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(0);
}

void CSpeechFormView::OnUpdateAllText(CCmdUI *pCmdUI)
{
    // Stays enabled during the dubbing's own recording, while m_bRecording is TRUE.
    pCmdUI->Enable((MicrophoneEnabled() && !m_bRecording) || ModeIs("sentenceall"));
    pCmdUI->SetCheck(ModeIs("sentenceall"));
}

void CSpeechFormView::OnUpdateAllTextFinish(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ModeIs("sentenceall"));
    pCmdUI->SetCheck(0);
}

void CSpeechFormView::OnUpdateSpeechReset(CCmdUI *pCmdUI)
{
    // Disabled only while free recording runs with the microphone on; OnRecordStop ends that mode.
    pCmdUI->Enable(!(MicrophoneEnabled() && ModeIs("DIY")));
    pCmdUI->SetCheck(0);
}

// ---- Sentences ------------------------------------------------------------------------------

void CSpeechFormView::ShowSentence(int n)
{
    if (n < 0 || n >= m_arrEngSentences.GetSize() || !m_editList.GetSafeHwnd())
        return;
    long nStart = 0, nEnd = 0;
    LineRange(n, nStart, nEnd);
    m_editList.SetSel(nStart, nEnd);
    m_editList.SetFocus();
    // Scrolls when the line is within 2 lines of the visible area's bottom: with 20 visible lines,
    // the first visible at 0 and the line at 19, 19 > 18 scrolls 16 lines, putting it on the
    // fourth visible row.
    if (m_editList.LineFromChar(nStart) - m_editList.GetFirstVisibleLine()
        > theApp.m_nVisibleLines - 2)
        m_editList.LineScroll(theApp.m_nVisibleLines - 4);
    m_editTrans.SetWindowText(m_arrChnSentences[n]);
}

void CSpeechFormView::PlayManualSentence()
{
    const int n = m_nCurSentence;
    // Ignored while recording, so a click during the record phase does not restart the sentence.
    if (m_bRecording || n < 0 || n >= m_arrEngSentences.GetSize())
        return;
    if (CVlcPlayer *pMain = PlayTalkFrom(m_nStart[n]))
        pMain->SetVolume(theApp.m_nVolume);
    // Killing before setting restarts the watch for a sentence clicked while another still plays.
    KillTimer(kManuWatch);
    SetTimer(kManuWatch, 50, nullptr);
    // This length also sets how long the user is recorded and when the replay ends.
    m_nDuration = m_nEnd[n] - m_nStart[n];
    m_progress.SetRange32(0, m_nDuration);
    HighlightSentence(n);
}

BOOL CSpeechFormView::PreTranslateMessage(MSG *pMsg)
{
    // With speech practice off, every message passes through untouched.
    if (theApp.m_strSpeechEnabled.IsEmpty() || !m_editList.GetSafeHwnd())
        return CFormView::PreTranslateMessage(pMsg);
    const bool bManual = ModeIs("sentencemanu");
    const bool bSelecting = ModeIs("sentenceselect");
    // Hovering picks the sentence under the mouse, only in click imitation when not recording or
    // while selecting.
    if (pMsg->message == WM_MOUSEMOVE && ((bManual && !m_bRecording) || bSelecting)) {
        CPoint point(pMsg->ptX, pMsg->ptY);
        m_editList.ScreenToClient(&point);
        const long nIndex = m_editList.CharFromPos(point);
        for (int j = 0; j < m_arrEngSentences.GetSize(); ++j) {
            long nStart = 0, nEnd = 0;
            LineRange(j, nStart, nEnd);
            // Strict bounds: a character index equal to the line's first character or to its end
            // matches no sentence.
            if (nStart < nIndex && nIndex < nEnd) {
                m_editList.SetSel(nStart, nEnd);
                SetCursor(LoadCursor(nullptr, IDC_HAND));
                m_editTrans.SetWindowText(m_arrChnSentences[j]);
                // The click handled below acts on this last hovered sentence.
                m_nCurSentence = j;
                break;
            }
        }
    }
    // The click is not swallowed; the message is passed on below after it is handled.
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (bManual && !m_bRecording)
            PlayManualSentence();
        if (bSelecting)
            ToggleSentenceMark(m_nCurSentence);
        if (bManual)
            HighlightSentence(m_nCurSentence);
    }
    return CFormView::PreTranslateMessage(pMsg);
}

// ---- Timers ---------------------------------------------------------------------------------

// Replays the recording just made: record.wav becomes tmprecord.wav, which the secondary player
// plays; nNextTimer ends the replay. A file that cannot be moved ends the chain.
bool CSpeechFormView::ReplayRecording(UINT_PTR nNextTimer)
{
    const CString &strRecord = theApp.m_strRecordWavPath;
    const CString &strTmp = theApp.m_strTmpRecordWavPath;
    // record.wav is moved away so the next recording writes a new file; an old tmprecord.wav is
    // deleted first.
    if (PathFileExists(strRecord)) {
        if (!RemoveIfExists(strTmp) || !MoveFile(strRecord, strTmp)) {
            theApp.PostStatusMessage("录音文件无法使用！", "error", 3000);
            return false;
        }
    }
    // Without any recording the chain ends here and no next timer is set.
    if (!PathFileExists(strTmp))
        return false;
    if (CVlcPlayer *pSecondary = Secondary()) {
        OpenFile(*pSecondary, strTmp);
        pSecondary->Play();
        pSecondary->SetVolume(100);
    }
    // The next timer fires 2 s after the sentence's length, leaving time for the replay to finish.
    SetTimer(nNextTimer, m_nDuration + 2000, nullptr);
    return true;
}

// One tick of a recording timer: the progress moves on; past the sentence's length the
// recording ends. TRUE when it ended.
bool CSpeechFormView::RecordTick(UINT_PTR nTimer)
{
    // The counter rises 50 ms per 50 ms tick: with a 3000 ms sentence the recording ends on the
    // 61st tick, when the counter reaches 3050.
    m_progress.SetPos(m_nCounter);
    m_nCounter += 50;
    if (m_nCounter <= m_nDuration)
        return false;
    KillTimer(nTimer);
    m_progress.SetPos(0);
    StopRecording();
    return true;
}

void CSpeechFormView::OnTimer(UINT_PTR nIDEvent)
{
    // Another view took over: the practice ends here instead of running on unseen.
    if (theApp.m_strActiveViewClass != "CSpeechFormView") {
        ResetPractice();
        // After the reset, only kRoleVoiceUp goes on to its case; every other timer stops here.
        if (nIDEvent != kRoleVoiceUp)
            return;
    }
    const int nCount = int(m_arrEngSentences.GetSize());
    // A reference: advancing n advances m_nCurSentence.
    int &n = m_nCurSentence;
    CVlcPlayer *pMain = GetMainPlayer();
    CVlcPlayer *pSecondary = Secondary();
    switch (nIDEvent) {
    case kAutoPlay:
        // Windows timers repeat, so each one-shot step kills its timer first.
        KillTimer(kAutoPlay);
        if (n < 0 || n >= nCount)
            return;
        ShowSentence(n);
        if (PlayTalkFrom(m_nStart[n]) && pMain)
            pMain->SetVolume(theApp.m_nVolume);
        m_nDuration = m_nEnd[n] - m_nStart[n];
        // The sentence's end comes from elapsed time, not from the player's position.
        SetTimer(kAutoSentenceEnd, m_nDuration, nullptr);
        m_progress.SetRange32(0, m_nDuration);
        break;
    case kAutoSentenceEnd:
        KillTimer(kAutoSentenceEnd);
        PauseMain();
        m_nCounter = 0;
        SetTimer(kAutoRecord, 50, nullptr);
        StartRecording(theApp.m_strRecordWavPath);
        break;
    case kAutoRecord:
        // A replay that fails sets no timer, so the chain stops there.
        if (RecordTick(kAutoRecord))
            ReplayRecording(kAutoReplay);
        break;
    case kAutoReplay:
        KillTimer(kAutoReplay);
        if (pSecondary) {
            // Leaves the secondary player stopped with the complete recording loaded instead of
            // the temporary file, which is deleted next.
            pSecondary->Stop();
            OpenFile(*pSecondary, theApp.m_strCompleteWavPath);
            pSecondary->Stop();
        }
        RemoveIfExists(theApp.m_strTmpRecordWavPath);
        // Advances only while still in automatic mode; after switching to click imitation, or at
        // the last sentence, the chain stops.
        if (ModeIs("sentenceauto") && n + 1 < nCount) {
            ++n;
            SetTimer(kAutoPlay, 100, nullptr);
        }
        break;
    case kManuWatch:
        if (n < 0 || n >= nCount) {
            KillTimer(kManuWatch);
            return;
        }
        // Waits for the position to pass the sentence's end, or for the talk to be unable to reach
        // it.
        if (pMain && (pMain->GetTime() > m_nEnd[n] || TalkEndedBefore(*pMain, m_nEnd[n]))) {
            KillTimer(kManuWatch);
            PauseMain();
            if (pSecondary)
                pSecondary->Stop();
            m_nCounter = 0;
            // Killed first so a recording timer left over never runs twice.
            KillTimer(kManuRecord);
            SetTimer(kManuRecord, 50, nullptr);
            StartRecording(theApp.m_strRecordWavPath);
        }
        break;
    case kManuRecord:
        if (RecordTick(kManuRecord)) {
            // A replay timer left from an earlier click is dropped before the new one is set.
            KillTimer(kManuReplay);
            ReplayRecording(kManuReplay);
        }
        break;
    case kManuReplay:
        KillTimer(kManuReplay);
        if (pSecondary) {
            pSecondary->Stop();
            OpenFile(*pSecondary, theApp.m_strCompleteWavPath);
        }
        break;
    case kRoleNext: {
        KillTimer(kRoleNext);
        // Searches onward from the current sentence, so each marked sentence is recorded once in
        // order.
        int i = std::max(n, 0);
        while (i < nCount && m_nMarks[i] != 1)
            ++i;
        if (i >= nCount) { // every marked sentence is recorded: the talk with the recordings
            ShowPlayerPane();
            // The talk plays from the first sentence, and kRoleReplay polls it to swap in the
            // recordings.
            PlayTalkFrom(m_nStart[0]);
            SetTimer(kRoleReplay, 100, nullptr);
            n = 0;
            ShowSentence(0);
            break;
        }
        n = i;
        ShowSentence(n);
        PlayTalkFrom(m_nStart[n]);
        m_nDuration = m_nEnd[n] - m_nStart[n];
        SetTimer(kRoleSentenceEnd, m_nDuration, nullptr);
        m_progress.SetRange32(0, m_nDuration);
        break;
    }
    case kRoleSentenceEnd:
        KillTimer(kRoleSentenceEnd);
        PauseMain();
        m_nCounter = 0;
        SetTimer(kRoleRecord, 50, nullptr);
        // Each marked sentence gets its own file, named after its index.
        StartRecording(RolePlayWavPath(n));
        break;
    case kRoleRecord:
        if (RecordTick(kRoleRecord)) {
            // The next search starts after the sentence just recorded.
            ++n;
            SetTimer(kRoleNext, 100, nullptr);
        }
        break;
    case kRoleReplay:
        if (n >= nCount) {
            KillTimer(kRoleReplay); // the talk plays on
            break;
        }
        if (!pMain)
            break;
        // Waits until the talk reaches the sentence's start; if it cannot, the replay stops.
        if (pMain->GetTime() < m_nStart[n]) {
            if (TalkEndedBefore(*pMain, m_nStart[n]))
                KillTimer(kRoleReplay); // the talk is over before the sentences left
            break;
        }
        ShowSentence(n);
        // For a marked sentence the talk keeps playing muted, so its clock still paces the replay,
        // while the user's recording plays.
        if (m_nMarks[n] == 1) {
            pMain->SetVolume(0);
            if (pSecondary) {
                OpenFile(*pSecondary, RolePlayWavPath(n));
                pSecondary->Play();
                pSecondary->SetVolume(100);
            }
            // The volume is set once more 100 ms later, after the player has started.
            SetTimer(kRoleVoiceUp, 100, nullptr);
        } else {
            if (!TalkOver(*pMain))
                pMain->Play();
            pMain->SetVolume(theApp.m_nVolume);
            if (pSecondary)
                pSecondary->Stop();
        }
        // Each sentence is handled once, when the talk reaches its start.
        ++n;
        break;
    case kRoleVoiceUp:
        KillTimer(kRoleVoiceUp);
        if (pSecondary)
            pSecondary->SetVolume(100);
        break;
    case kDubSentence:
        KillTimer(kDubSentence);
        if (n < 0 || n >= nCount)
            return;
        // The progress spans the sentence's length; kDubWatch then follows the talk's position,
        // not a counter.
        m_nDuration = m_nEnd[n] - m_nStart[n];
        m_progress.SetRange32(0, m_nDuration);
        m_nCounter = 0;
        m_progress.SetPos(0);
        SetTimer(kDubWatch, 50, nullptr);
        break;
    case kDubWatch: {
        if (n < 0 || n >= nCount || !pMain) {
            KillTimer(kDubWatch);
            return;
        }
        const auto nTime = pMain->GetTime();
        // Negative while the talk is still before the sentence's start.
        m_nCounter = int(nTime - m_nStart[n]);
        m_progress.SetPos(m_nCounter);
        // Muted on every tick, so the talk stays silent during the dubbing.
        pMain->SetVolume(0);
        if (nTime >= m_nEnd[n] || TalkEndedBefore(*pMain, m_nEnd[n])) {
            ++n;
            m_progress.SetPos(100);
            KillTimer(kDubWatch);
            // After the last sentence no timer is left, and the recording runs on until
            // OnAllTextFinish.
            if (n < nCount) {
                ShowSentence(n);
                SetTimer(kDubSentence, 100, nullptr);
            }
        }
        break;
    }
    case kDubReplay: {
        if (n < 0 || n >= nCount || !pMain) {
            KillTimer(kDubReplay);
            return;
        }
        const auto nTime = pMain->GetTime();
        // Set again on every tick while the recording plays.
        if (pSecondary)
            pSecondary->SetVolume(100);
        if (nTime >= m_nEnd[n] || TalkEndedBefore(*pMain, m_nEnd[n])) {
            ++n;
            if (n >= nCount) {
                KillTimer(kDubReplay);
                // After the last sentence the talk is paused.
                PauseMain();
                break;
            }
            ShowSentence(n);
            // The talk's own sound returns only when the recording is not playing.
            if (!pSecondary || pSecondary->GetState() != CVlcPlayer::kPlaying)
                pMain->SetVolume(theApp.m_nVolume);
        }
        break;
    }
    default:
        break;
    }
}
