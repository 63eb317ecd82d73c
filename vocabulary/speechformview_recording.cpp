// The speaking-practice view's recordings: the recorder driven into WAV files, the free
// recording with its start, pause and stop, and the replay and export of the last recording.

#include "app/quillmerereader.h"
#include "playback/purewmpdialog.h"
#include "playback/talkfilenames.h"
#include "playback/vlcplayer.h"
#include "vocabulary/speechformview.h"

namespace {

constexpr int kSamplesPerSec = 44100;
constexpr uint16_t kBitsPerSample = 16;
constexpr int16_t kChannels = 2;

} // namespace

bool CSpeechFormView::MicrophoneEnabled()
{
    return theApp.m_strSpeechEnabled == "true";
}

CString CSpeechFormView::RolePlayWavPath(int nSentence)
{
    CString strIndex;
    strIndex.Format("%d", nSentence);
    return ReplaceInFileName(theApp.m_strRecordWavPath, "record", strIndex);
}

void CSpeechFormView::StartRecording(const CString &strPath, int nMessageMs)
{
    if (strPath.IsEmpty())
        return;
    std::unique_ptr<CWaveWriter> pNewWriter;
    try {
        pNewWriter =
            std::make_unique<CWaveWriter>(strPath, kSamplesPerSec, kBitsPerSample, kChannels);
    } catch (...) { // a file that cannot be made, or no memory for the writer
        theApp.PostStatusMessage("录音失败！", "error", nMessageMs);
        return;
    }
    // The recorder lets go of the previous writer before it is released.
    m_recorder.Close();
    m_pWriter = std::move(pNewWriter);
    // Without an input device nothing would be recorded: a failure, not a silent success.
    if (!m_recorder.Open(m_pWriter.get()) || !m_recorder.Start()) {
        m_recorder.Close();
        m_pWriter->Close();
        theApp.PostStatusMessage("录音失败！", "error", nMessageMs);
        return;
    }
    m_bPaused = FALSE;
    m_bRecording = TRUE;
}

void CSpeechFormView::StopRecording()
{
    m_recorder.Close(); // returns once the last buffers are in the file
    if (m_pWriter)
        m_pWriter->Close();
    m_bRecording = FALSE;
    m_bPaused = FALSE;
}

void CSpeechFormView::OnRecordStart()
{
    if (theApp.m_strRecordState == "record") {
        theApp.PostStatusMessage("正在录音中！", "warning", 3000);
        return;
    }
    if (m_bPaused) {
        m_recorder.Resume();
    } else {
        StartRecording(theApp.m_strRecordWavPath, 5000);
        if (!m_bRecording)
            return;
    }
    theApp.m_strRecordState = "record";
    theApp.m_strSpeechMode = "DIY";
    m_bPaused = FALSE;
    m_bRecording = TRUE;
}

void CSpeechFormView::OnRecordPause()
{
    if (theApp.m_strRecordState == "pause") {
        theApp.PostStatusMessage("暂停中！", "warning", 5000);
        return;
    }
    theApp.m_strRecordState = "pause";
    m_recorder.Pause(); // the device stops; the file stays open
    m_bPaused = TRUE;
}

void CSpeechFormView::OnRecordStop()
{
    theApp.m_strRecordState.Empty();
    theApp.m_strSpeechMode.Empty();
    StopRecording();
}

void CSpeechFormView::OnRecordReplay()
{
    const CString &strReplay = theApp.m_strReplayWavPath;
    if (PathFileExists(strReplay))
        DeleteFile(strReplay);
    if (!PathFileExists(theApp.m_strRecordWavPath))
        return;
    CopyFile(theApp.m_strRecordWavPath, strReplay, FALSE);
    if (theApp.m_pPureWmpDlg) {
        CVlcPlayer &player = theApp.m_pPureWmpDlg->m_player;
        player.OpenMedia(theApp.FilePathToUtf8(strReplay));
        player.Play();
        player.SetVolume(100);
    }
}

void CSpeechFormView::OnSpeechExport()
{
    CFileDialog dlg(FALSE, "wave", "record.wav", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "MyType Files (*.wav)|*.wav||", nullptr, 0, TRUE);
    if (dlg.DoModal() != IDOK)
        return;
    if (CopyFile(theApp.m_strRecordWavPath, dlg.GetPathName(), FALSE))
        theApp.PostStatusMessage("保存完了！", "msg", 5000);
}

void CSpeechFormView::OnUpdateRecordStart(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(MicrophoneEnabled()
                   && (theApp.m_strSpeechMode.IsEmpty() || theApp.m_strSpeechMode == "DIY"));
    pCmdUI->SetCheck(theApp.m_strRecordState == "record");
}

void CSpeechFormView::OnUpdateRecordPause(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(MicrophoneEnabled() && !theApp.m_strRecordState.IsEmpty());
    pCmdUI->SetCheck(theApp.m_strRecordState == "pause");
}

void CSpeechFormView::OnUpdateRecordStop(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(MicrophoneEnabled() && theApp.m_strSpeechMode == "DIY"
                   && !theApp.m_strRecordState.IsEmpty());
}

// Replay and export alike.
void CSpeechFormView::OnUpdateRecordReplay(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(MicrophoneEnabled() && PathFileExists(theApp.m_strRecordWavPath)
                   && !m_bRecording);
}
