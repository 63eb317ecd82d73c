// The speaking-practice view in the started program: free recordings with their replay and
// export, and the practice modes as chains of the view's timers. The input device is the wave
// test device; the talk is a short tone played by the real main player, the recordings are played
// by the real secondary player.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/audio/wavetestdevice.h"
#include "platform/core/codepage.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/support/fixtures.h"
#include "tests/support/playerstates.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"
#include "vocabulary/speechformview.h"

namespace fs = std::filesystem;

namespace {

// Bytes of a recording holding a second of voice after its header.
constexpr uintmax_t kSecondOfVoice = 44 + 4 * 44100;

// The player has played the file it was given last: it plays it or has played it to its end.
bool Played(CVlcPlayer &player)
{
    // Ended counts as played because a short file can finish before the first look at the player.
    const int nState = player.GetState();
    return nState == kPlaying || nState == kEnded;
}
// Index of the ribbon category that SetUp activates to bring up the speaking view.
constexpr int kSpeakingCategory = 3;

// Reads a little-endian 32-bit value: it walks from byte offset+3 down to offset, shifting each
// one in, so bytes 44 AC 00 00 give 0xAC44 = 44100. The caller must keep offset + 3 inside the
// string.
uint32_t Le32(const std::string &bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[offset + i]);
    return value;
}

// The header of a finished recording matches its file: the sizes were patched at the stop.
void ExpectFinishedRecording(const fs::path &file)
{
    const std::string bytes = ReadBytes(file);
    // A canonical WAV file has a 44-byte header: offset 4 holds the size minus 8, offset 24 the
    // sample rate, and offset 40 the data size (the size minus 44). kSecondOfVoice is that header
    // plus 44100 frames of 4 bytes.
    ASSERT_GT(bytes.size(), 44u) << file << " holds samples";
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8) << file;
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44) << file;
    EXPECT_EQ(Le32(bytes, 24), 44100u) << file;
}

// Fixture that starts the program in a fresh folder with the wave test device and a three-sentence
// talk, then activates the speaking ribbon category. Tests drive the view through ribbon clicks
// and by firing its timers by hand, so each step of a practice chain runs only when a test fires
// it.
class SpeechPractice : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        // The program folder is folder/ProgramFolder(), and it is made the program directory
        // before the sample files are written and the program starts, so program paths resolve
        // there.
        program = folder.file(ProgramFolder());
        AfxSetProgramDirectory(program.string().c_str());
        sampledata::WriteSmallProgramFolder(program);
        // The three sentences run from 500 to 7750 ms once padded; the talk plays on after them.
        sampledata::WriteToneWav(program / "Playlist/talk1.wav", 10000, 8000);
        // The test devices must be in place before StartProgram; TearDown removes them again.
        AfxUseWaveTestDevices(&device);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        frame->MoveWindow(0, 0, 1280, 800, TRUE);
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        theApp.m_strSpeechPrepared.Empty();
        theApp.m_strCurScriptPath = InProgram("Playlist/talk1.script");
        theApp.m_strCurMediaPath = InProgram("Playlist/talk1.wav");
        theApp.m_bHasScript = 1;
        theApp.m_strScriptLoaded = "true";
        // The subtitle lines of the loaded talk, as the frame leaves them.
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        int i = 0;
        for (const sampledata::Sentence &s : sampledata::ThreeSentenceTalk()) {
            theApp.m_arrEngLines.Add(CString(s.strEng.c_str()) + "\n");
            theApp.m_arrChnLines.Add(Utf8ToGbk(s.strChn) + "\n");
            theApp.m_SentenceTable[i].starttime = s.nStartMs;
            theApp.m_SentenceTable[i].endtime = s.nEndMs;
            ++i;
        }
        theApp.m_nMarginUnit = 100;
        theApp.m_nSubtitleOffset = 0;
        CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
        ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(kSpeakingCategory)));
        speech = DYNAMIC_DOWNCAST(CSpeechFormView, frame->GetActiveView());
        ASSERT_NE(speech, nullptr);
        // The speaking view has taken its three sentences from the lines set above.
        ASSERT_EQ(speech->m_arrEngSentences.GetSize(), 3);
        viewWnd = speech->GetSafeHwnd();
        // Discards any status left from start-up, so each test's first TakePendingStatus sees only
        // its own messages.
        TakePendingStatus();
    }
    void TearDown() override
    {
        // Destroying the main window ends the started program before the devices and the recorded
        // dialogs and file dialogs are cleared.
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        AfxUseWaveTestDevices(nullptr);
        afxtest::ClearRecords();
        afxtest::ClearFileDialogs();
    }

    CMFCRibbonBaseElement *Element(UINT nID) { return frame->m_wndRibbonBar.FindByID(nID, FALSE); }
    void Click(UINT nID) { ASSERT_TRUE(afxtest::ClickElement(Element(nID))) << nID; }
    // Picks item nID from the drop-down of the element nParentID.
    void Choose(UINT nParentID, UINT nID)
    {
        ASSERT_TRUE(afxtest::ChooseSubItem(Element(nParentID), nID)) << nID;
    }
    bool Enabled(UINT nID) { return !Element(nID)->IsDisabled(); }
    bool Checked(UINT nID) { return Element(nID)->IsChecked(); }
    bool Fire(UINT_PTR nID) { return afxtest::FireTimer(viewWnd, nID); }
    // Tells whether the view's timer nID is among the timers running on the view's window.
    bool Ticking(UINT_PTR nID) const
    {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(viewWnd);
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }
    UINT Period(UINT_PTR nID) const { return afxtest::TimerPeriod(viewWnd, nID); }
    // Fires a recording timer until it stops; the recording lasts the sentence's length.
    void RunOut(UINT_PTR nID)
    {
        // Fires until the timer stops. The cap of 1000 fires makes a timer that never stops fail
        // the test instead of hanging it. The expected count is m_nDuration / 50 + 1: for a
        // duration of 2000 that is 41 fires.
        int nTicks = 0;
        while (Ticking(nID) && nTicks < 1000) {
            Fire(nID);
            ++nTicks;
        }
        EXPECT_FALSE(Ticking(nID)) << nID;
        EXPECT_EQ(nTicks, speech->m_nDuration / 50 + 1) << nID;
    }
    // The program folder, below the player folder for a fixture that asks for it.
    virtual const char *ProgramFolder() const { return ""; }
    CString InProgram(const char *name) const { return FromOsPath((program / name).string()); }
    // The temporary folder of the program, where the recordings and their copies go.
    fs::path Temp(const char *name) const { return program / "AppData/Temp" / name; }
    CVlcPlayer &main() { return frame->MainPlayer(); }
    // The secondary player belongs to the pure player dialog of the application.
    CVlcPlayer &secondary() { return theApp.m_pPureWmpDlg->m_player; }
    // Waits until the main player is playing past the time.
    void PlayPast(int nTimeMs)
    {
        // Seeking 50 ms past the target lets the wait for a time greater than nTimeMs succeed once
        // the seek has landed.
        main().Seek(nTimeMs + 50);
        ASSERT_TRUE(WaitFor([&] { return main().GetTime() > nTimeMs; }))
            << "the main player past " << nTimeMs;
    }
    CString Translation()
    {
        CString strText;
        speech->m_editTrans.GetWindowText(strText);
        return strText;
    }
    // A client point of the list on the character of line n at column nColumn.
    POINT PointOnLine(int nLine, int nColumn)
    {
        // LineIndex plus the column gives the character; its top-left point moved by (2, 4) lies
        // inside the glyph.
        const long nChar = speech->m_editList.LineIndex(nLine) + nColumn;
        const CPoint pt = speech->m_editList.PosFromChar(nChar);
        return {pt.x + 2, pt.y + 4};
    }

    fs::path program;
    // The background of the characters of line n of the list, read back from the control.
    COLORREF LineBackground(int nLine)
    {
        CRichEditCtrl &list = speech->m_editList;
        // Selects the whole line; GetSelectionCharFormat reports in its mask only the attributes
        // that are the same over the selection, and SetSel(-1, 0) takes the selection away again.
        const long nStart = list.LineIndex(nLine);
        list.SetSel(nStart, nStart + list.LineLength(nStart));
        CHARFORMAT2 cf{};
        const DWORD nSame = list.GetSelectionCharFormat(cf);
        list.SetSel(-1, 0);
        EXPECT_TRUE(nSame & CFM_BACKCOLOR) << "one background over line " << nLine;
        return cf.crBackColor;
    }
    // Points at line n of the list and clicks it. The pointer comes from outside, so that the
    // move is one even where an earlier test left the pointer on the same spot.
    void ClickLine(int nLine)
    {
        const HWND list = speech->m_editList.GetSafeHwnd();
        // Leaving first makes the following move a real entry even when the pointer already rests
        // on that spot.
        afxtest::SimulateMouseLeave(list);
        afxtest::SimulateMouse(list, WM_MOUSEMOVE, PointOnLine(nLine, 4));
        afxtest::SimulateMouse(list, WM_LBUTTONDOWN, PointOnLine(nLine, 4));
        afxtest::SimulateMouse(list, WM_LBUTTONUP, PointOnLine(nLine, 4));
    }
    // Lets the main player play to the end of the talk. A sentence near the end may play out
    // before a busy machine's first look: ended counts as played.
    void PlayToTheEnd()
    {
        ASSERT_TRUE(WaitFor([&] {
            return main().GetState() == kPlaying || main().GetState() == kEnded;
        })) << "the talk plays";
        // Jumps to 200 ms before the end to shorten the wait; if the talk has already ended, there
        // is nothing to jump.
        if (main().GetState() == kPlaying)
            main().Seek(main().GetLength() - 200);
        ASSERT_TRUE(WaitFor([&] { return main().GetState() == kEnded; }))
            << "the talk ended, state " << main().GetState();
    }

    WaveTestDeviceConfig device;
    CSpeechFormView *speech = nullptr;
    HWND viewWnd = nullptr;
};

// The recorder's workers run beside the commands: run under ThreadSanitizer too.
TEST_F(SpeechPractice, Threads_FreeRecordingPausesResumesAndStopsIntoOneFile)
{
    // RunIdle runs the update handlers, so the ribbon's enabled and checked states reflect the
    // view.
    afxtest::RunIdle();
    EXPECT_TRUE(Enabled(ID_RECORD_START));
    EXPECT_FALSE(Enabled(ID_RECORD_PAUSE));
    EXPECT_FALSE(Enabled(ID_RECORD_STOP));
    EXPECT_FALSE(Enabled(ID_RECORD_REPLAY)) << "no recording yet";

    Click(ID_RECORD_START);
    EXPECT_EQ(theApp.m_strRecordState, "record");
    EXPECT_EQ(theApp.m_strSpeechMode, "DIY");
    EXPECT_TRUE(speech->m_bRecording);
    afxtest::RunIdle();
    EXPECT_TRUE(Checked(ID_RECORD_START));
    EXPECT_TRUE(Enabled(ID_RECORD_STOP));
    EXPECT_FALSE(Enabled(ID_SPEECH_RESET)) << "a free recording is ended by its stop";
    EXPECT_FALSE(Enabled(ID_RECORD_FOLLOW));

    int nKind = 0, nSeconds = 0;
    // A second start during a recording only reports "正在录音中！" for 3 seconds.
    Click(ID_RECORD_START);
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "正在录音中！");
    EXPECT_EQ(nSeconds, 3);
    EXPECT_TRUE(speech->m_bRecording) << "the recording goes on";

    Click(ID_RECORD_PAUSE);
    EXPECT_EQ(theApp.m_strRecordState, "pause");
    EXPECT_TRUE(speech->m_bPaused);
    // Pausing while paused reports "暂停中！" for 5 seconds and changes nothing.
    Click(ID_RECORD_PAUSE);
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "暂停中！");
    EXPECT_EQ(nSeconds, 5);
    // The size while paused is the base: the file must grow after the resume, showing the samples
    // go into the same file.
    const auto nBefore = fs::file_size(Temp("record.wav"));
    Click(ID_RECORD_START); // resumes into the same file
    EXPECT_EQ(theApp.m_strRecordState, "record");
    EXPECT_FALSE(speech->m_bPaused);
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("record.wav")) > nBefore; }))
        << "samples after the resume";

    // The stop clears both states and patches the header sizes, which ExpectFinishedRecording then
    // checks.
    Click(ID_RECORD_STOP);
    EXPECT_TRUE(theApp.m_strRecordState.IsEmpty());
    EXPECT_TRUE(theApp.m_strSpeechMode.IsEmpty());
    EXPECT_FALSE(speech->m_bRecording);
    ExpectFinishedRecording(Temp("record.wav"));
    afxtest::RunIdle();
    EXPECT_TRUE(Enabled(ID_RECORD_REPLAY));
    EXPECT_TRUE(Enabled(ID_SPEECH_EXPORT));
    EXPECT_FALSE(Enabled(ID_RECORD_STOP));
    EXPECT_TRUE(TakePendingStatus().IsEmpty());
}

TEST_F(SpeechPractice, RecordingThatCannotStartSaysSoAndChangesNoState)
{
    // Two ways a recording can fail to start: no input device at all, and a record path in a
    // folder that does not exist.
    struct Case
    {
        const char *name;
        bool bNoDevice;
        const char *recordPath; // program path, or null for the usual one
    } cases[] = {
        {"no input device", true, nullptr},
        {"file cannot be made", false, "AppData\\NoSuchFolder\\record.wav"},
    };
    const CString strUsual = theApp.m_strRecordWavPath;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WaveTestDeviceConfig none;
        none.nDevices = 0;
        AfxUseWaveTestDevices(c.bNoDevice ? &none : &device);
        // The usual path is saved above and restored after the loop, so later tests record to it
        // again.
        theApp.m_strRecordWavPath = c.recordPath ? ProgramPath(c.recordPath) : strUsual;
        int nSeconds = 0;
        Click(ID_RECORD_START);
        EXPECT_EQ(TakePendingStatus(nullptr, &nSeconds), "录音失败！");
        EXPECT_EQ(nSeconds, 5);
        EXPECT_FALSE(speech->m_bRecording);
        EXPECT_TRUE(theApp.m_strRecordState.IsEmpty());
        EXPECT_TRUE(theApp.m_strSpeechMode.IsEmpty());

        // The modes' recordings say it for 3 seconds.
        speech->StartRecording(theApp.m_strRecordWavPath);
        EXPECT_EQ(TakePendingStatus(nullptr, &nSeconds), "录音失败！");
        EXPECT_EQ(nSeconds, 3);
        EXPECT_FALSE(speech->m_bRecording);
    }
    theApp.m_strRecordWavPath = strUsual;
}

TEST_F(SpeechPractice, ReplayPlaysACopyAndExportSavesTheRecording)
{
    Click(ID_RECORD_START);
    // A second of sound, so that the replay is heard for a while.
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("record.wav")) > kSecondOfVoice; }))
        << "a second recorded";
    Click(ID_RECORD_STOP);
    const std::string recording = ReadBytes(Temp("record.wav"));

    Click(ID_RECORD_REPLAY);
    // The replay first copies the recording byte for byte into replay.wav and plays that copy in
    // the secondary player.
    EXPECT_TRUE(ReadBytes(Temp("replay.wav")) == recording);
    ASSERT_TRUE(WaitFor([&] { return Played(secondary()); }))
        << "the secondary player playing the copy, state " << secondary().GetState() << ", "
        << recording.size() << " bytes";
    EXPECT_TRUE(WaitFor([&] { return secondary().GetVolume() == 100; }))
        << "the replay's volume, read back as " << secondary().GetVolume();

    // The dialog adds its default extension "wave" to a name typed without one.
    afxtest::QueueFileDialogAnswer({ProgramPath("Exports\\mine.wave")});
    fs::create_directories(folder.file("Exports"));
    int nKind = 0, nSeconds = 0;
    Click(ID_SPEECH_EXPORT);
    ASSERT_EQ(afxtest::FileDialogs().size(), 1u);
    const afxtest::FileDialogRecord &dialog = afxtest::FileDialogs()[0];
    EXPECT_FALSE(dialog.bOpen);
    EXPECT_EQ(dialog.defExt, "wave");
    EXPECT_EQ(dialog.fileName, "record.wav");
    EXPECT_EQ(dialog.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_TRUE(ReadBytes(folder.file("Exports/mine.wave")) == recording);
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "保存完了！");
    EXPECT_EQ(nSeconds, 5);

    // A cancelled dialog and a copy that fails both say nothing.
    Click(ID_SPEECH_EXPORT);
    // This answer names a folder that does not exist, so the copy fails; neither export posts a
    // status.
    afxtest::QueueFileDialogAnswer({ProgramPath("NoSuchFolder\\x.wav")});
    Click(ID_SPEECH_EXPORT);
    EXPECT_TRUE(TakePendingStatus().IsEmpty());
}

TEST_F(SpeechPractice, NewMediaDeletesEveryRecordingOfTheTemporaryFolder)
{
    // The kind of a file is its name's ending.
    for (const char *name : {"record.wav", "tmprecord.wav", "2.WAV", "notes.txt", "take.wav.txt"})
        std::ofstream(Temp(name)) << "RIFF";
    speech->DeleteTempWaveFiles();
    EXPECT_FALSE(fs::exists(Temp("record.wav")));
    EXPECT_FALSE(fs::exists(Temp("tmprecord.wav")));
    EXPECT_FALSE(fs::exists(Temp("2.WAV")));
    EXPECT_TRUE(fs::exists(Temp("notes.txt")));
    EXPECT_TRUE(fs::exists(Temp("take.wav.txt")));
}

TEST_F(SpeechPractice, CommandsFollowTheModeTheMicrophoneAndTheRecording)
{
    // The buttons of the panel; their menu items are updated as their menu is shown.
    struct Case
    {
        const char *mode;
        bool bRecording;
        const char *enabled; // FOLLOW SENTENCE ALLTEXT RESET, 1 = enabled
        const char *checked;
    } cases[] = {
        {"", false, "1111", "0000"},
        {"sentenceauto", true, "0001", "1000"},
        {"sentencemanu", false, "1111", "1000"},
        {"sentenceselect", false, "1111", "0100"},
        {"sentenceall", true, "0011", "0010"},
        {"DIY", true, "0000", "0000"},
    };
    const UINT ids[] = {ID_RECORD_FOLLOW, ID_RECORD_SENTENCE, ID_ALLTEXT, ID_SPEECH_RESET};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        theApp.m_strSpeechMode = c.mode;
        speech->m_bRecording = c.bRecording;
        // The update handlers run on RunIdle, so the states are read only after it.
        afxtest::RunIdle();
        for (int i = 0; i < int(std::size(ids)); ++i) {
            EXPECT_EQ(Enabled(ids[i]), c.enabled[i] == '1') << ids[i];
            EXPECT_EQ(Checked(ids[i]), c.checked[i] == '1') << ids[i];
        }
    }
    // "自动" and "结束" only continue a running practice.
    speech->m_bRecording = FALSE;
    theApp.m_strSpeechMode.Empty();
    afxtest::RunIdle();
    afxtest::ChooseSubItem(Element(ID_RECORD_FOLLOW), ID_SENTENCE_AUTO);
    afxtest::ChooseSubItem(Element(ID_ALLTEXT), ID_ALLTEXT_FINISH);
    EXPECT_TRUE(theApp.m_strSpeechMode.IsEmpty());
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty());
    EXPECT_TRUE(Element(ID_SENTENCE_AUTO)->IsDisabled());
    EXPECT_TRUE(Element(ID_ALLTEXT_FINISH)->IsDisabled());

    // Without a microphone only the mode-bound commands stay.
    theApp.m_strSpeechEnabled.Empty();
    theApp.m_strSpeechMode = "DIY";
    speech->m_bRecording = FALSE;
    afxtest::RunIdle();
    EXPECT_FALSE(Enabled(ID_RECORD_FOLLOW));
    EXPECT_FALSE(Enabled(ID_RECORD_SENTENCE));
    EXPECT_FALSE(Enabled(ID_ALLTEXT));
    EXPECT_FALSE(Enabled(ID_RECORD_START));
    EXPECT_TRUE(Enabled(ID_SPEECH_RESET));
    EXPECT_TRUE(Enabled(ID_SENTENCE_MANUAL));
    theApp.m_strSpeechEnabled = "true";
    theApp.m_strSpeechMode.Empty();
}

// The automatic chain per sentence: timer 100 shows the translation and arms timer 200 for the
// sentence's length while the talk plays; 200 starts recording and pauses the talk; 300 ticks
// until the recording ends; then 400 runs for the length plus 2000 ms while the copy is replayed;
// firing 400 deletes the copy and rearms 100, except after the last sentence.
TEST_F(SpeechPractice, AutomaticImitationRecordsAndReplaysEachSentenceThenEnds)
{
    // Starting from sentence 2 shows that the follow command resets to the first sentence.
    speech->m_nCurSentence = 2;
    Click(ID_RECORD_FOLLOW);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceauto");
    EXPECT_EQ(speech->m_nCurSentence, 0) << "the follow command starts at the first sentence";
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int nDuration = speech->m_nEnd[k] - speech->m_nStart[k];
        ASSERT_TRUE(Fire(100));
        EXPECT_EQ(Translation(), speech->m_arrChnSentences[k]);
        EXPECT_EQ(Period(200), UINT(nDuration));
        ASSERT_TRUE(WaitFor([&] { return main().GetState() == kPlaying; })) << "the talk plays";
        ASSERT_TRUE(Fire(200));
        EXPECT_TRUE(speech->m_bRecording);
        ASSERT_TRUE(WaitFor([&] { return main().GetState() != kPlaying; })) << "the talk pauses";
        ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("record.wav")) > kSecondOfVoice; }))
            << "a second of voice recorded";
        RunOut(300);
        EXPECT_FALSE(speech->m_bRecording);
        // At the stop, record.wav is moved to tmprecord.wav, the file the replay plays.
        EXPECT_FALSE(fs::exists(Temp("record.wav"))) << "moved for the replay";
        ExpectFinishedRecording(Temp("tmprecord.wav"));
        EXPECT_EQ(Period(400), UINT(nDuration + 2000));
        ASSERT_TRUE(WaitFor([&] { return Played(secondary()); })) << "the recording replayed";
        ASSERT_TRUE(Fire(400));
        EXPECT_FALSE(fs::exists(Temp("tmprecord.wav")));
        EXPECT_NE(secondary().GetState(), kPlaying);
        // Timer 100 is rearmed after rounds 0 and 1 only.
        EXPECT_EQ(Ticking(100), k < 2);
    }
    EXPECT_EQ(speech->m_nCurSentence, 2);
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty()) << "no new round after the last";

    // "自动" resumes at the current sentence.
    afxtest::RunIdle();
    // Manual then automatic: the automatic mode keeps the current sentence, 1 here, instead of
    // restarting at 0.
    speech->m_nCurSentence = 1;
    Choose(ID_RECORD_FOLLOW, ID_SENTENCE_MANUAL);
    afxtest::RunIdle();
    Choose(ID_RECORD_FOLLOW, ID_SENTENCE_AUTO);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceauto");
    ASSERT_TRUE(Fire(100));
    EXPECT_EQ(speech->m_nCurSentence, 1);
    EXPECT_EQ(Period(200), UINT(speech->m_nEnd[1] - speech->m_nStart[1]));
}

TEST_F(SpeechPractice, ClickImitationPlaysThePointedSentenceThenRecordsAndReplays)
{
    // Manual mode while a free recording runs: the practice is reset, the recording ends.
    Click(ID_RECORD_START);
    ASSERT_TRUE(speech->m_bRecording);
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("record.wav")) > 44; }))
        << "some voice recorded";
    afxtest::RunIdle();
    Choose(ID_RECORD_FOLLOW, ID_SENTENCE_MANUAL);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentencemanu");
    EXPECT_FALSE(speech->m_bRecording);
    EXPECT_TRUE(theApp.m_strRecordState.IsEmpty());
    ExpectFinishedRecording(Temp("record.wav"));

    // Pointing at a line's first character selects nothing; anywhere else selects the sentence.
    const HWND list = speech->m_editList.GetSafeHwnd();
    // Set to 2 so that a move that selects nothing leaves a visible value.
    speech->m_nCurSentence = 2;
    afxtest::SimulateMouseLeave(list);
    afxtest::SimulateMouse(list, WM_MOUSEMOVE, PointOnLine(1, 0));
    EXPECT_EQ(speech->m_nCurSentence, 2);
    afxtest::SimulateMouse(list, WM_MOUSEMOVE, PointOnLine(0, 4));
    EXPECT_EQ(speech->m_nCurSentence, 0);
    EXPECT_EQ(Translation(), speech->m_arrChnSentences[0]);

    afxtest::SimulateMouse(list, WM_LBUTTONDOWN, PointOnLine(0, 4));
    afxtest::SimulateMouse(list, WM_LBUTTONUP, PointOnLine(0, 4));
    EXPECT_EQ(speech->m_nHighlighted, 0);
    EXPECT_TRUE(Ticking(1100));
    ASSERT_TRUE(WaitFor([&] { return main().GetState() == kPlaying; })) << "the sentence plays";
    // A fire before the sentence's end leaves timer 1100 running.
    ASSERT_TRUE(Fire(1100));
    EXPECT_TRUE(Ticking(1100)) << "the sentence has not ended yet";
    EXPECT_FALSE(speech->m_bRecording);

    ASSERT_NO_FATAL_FAILURE(PlayPast(speech->m_nEnd[0]));
    // The first fire after the sentence's end stops timer 1100 and starts the recording.
    ASSERT_TRUE(Fire(1100));
    EXPECT_FALSE(Ticking(1100));
    EXPECT_TRUE(speech->m_bRecording);
    // Clicks while recording play nothing.
    afxtest::SimulateMouse(list, WM_LBUTTONDOWN, PointOnLine(0, 4));
    afxtest::SimulateMouse(list, WM_LBUTTONUP, PointOnLine(0, 4));
    EXPECT_FALSE(Ticking(1100));
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("record.wav")) > kSecondOfVoice; }))
        << "some voice recorded";
    RunOut(1200);
    ExpectFinishedRecording(Temp("tmprecord.wav"));
    // The replay timer lasts the recording's duration plus 2000 ms; firing it ends the round and
    // leaves no timer running.
    EXPECT_EQ(Period(1300), UINT(speech->m_nDuration + 2000));
    ASSERT_TRUE(Fire(1300));
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty());
    EXPECT_NE(secondary().GetState(), kPlaying);
}

TEST_F(SpeechPractice, TickWhileAnotherViewIsActiveEndsThePractice)
{
    // Timers 100 and 200 bring the chain into its recording before the active view is changed.
    Click(ID_RECORD_FOLLOW);
    ASSERT_TRUE(Fire(100));
    ASSERT_TRUE(Fire(200));
    ASSERT_TRUE(speech->m_bRecording);
    theApp.m_strActiveViewClass = "CQuillmereReaderView";
    // A recording tick that finds another view active ends the practice: mode cleared, recording
    // stopped and no timer rearmed.
    ASSERT_TRUE(Fire(300));
    EXPECT_TRUE(theApp.m_strSpeechMode.IsEmpty());
    EXPECT_FALSE(speech->m_bRecording);
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty()) << "the chain does not go on";
}

// Role play uses timer 2100 to go to the next marked sentence, 2200 to start its recording, 2300
// to tick the recording, 2400 to follow the talk's playback, and 8000 to play a recording over the
// muted talk.
TEST_F(SpeechPractice, RolePlayRecordsTheMarkedSentencesAndSpeaksThemInTheTalk)
{
    int nSeconds = 0;
    Click(ID_RECORD_SENTENCE);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceselect");
    ASSERT_TRUE(afxtest::ChooseSubItem(Element(ID_RECORD_SENTENCE), ID_SELECT_START));
    // Starting with no marked sentence reports it for 3 seconds and arms no timer.
    EXPECT_EQ(TakePendingStatus(nullptr, &nSeconds), "请选择要模仿的句子！");
    EXPECT_EQ(nSeconds, 3);
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty()) << "nothing plays without a mark";

    // Clicks mark and unmark: the last sentence stays marked.
    Click(ID_RECORD_SENTENCE);
    for (int nLine : {1, 2, 1})
        ClickLine(nLine);
    EXPECT_EQ(speech->m_nMarks[0] + speech->m_nMarks[1], 0);
    EXPECT_EQ(speech->m_nMarks[2], 1);

    ASSERT_TRUE(afxtest::ChooseSubItem(Element(ID_RECORD_SENTENCE), ID_SELECT_START));
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceselectfinish");
    EXPECT_EQ(speech->m_nMarks[2], 1) << "choosing started without a reset";
    // Timer 2100 skips the unmarked sentences 0 and 1 and lands on 2.
    ASSERT_TRUE(Fire(2100));
    EXPECT_EQ(speech->m_nCurSentence, 2) << "unmarked sentences are skipped";
    EXPECT_EQ(Translation(), speech->m_arrChnSentences[2]);
    EXPECT_EQ(Period(2200), UINT(speech->m_nEnd[2] - speech->m_nStart[2]));
    ASSERT_TRUE(Fire(2200));
    ASSERT_TRUE(speech->m_bRecording);
    // The recording of sentence index 2 goes into 2.wav instead of record.wav.
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("2.wav")) > kSecondOfVoice; }))
        << "the voice of sentence 3 in 2.wav";
    RunOut(2300);
    ExpectFinishedRecording(Temp("2.wav"));
    EXPECT_FALSE(fs::exists(Temp("record.wav")));

    // No marked sentence left: the talk plays from its first sentence with the recording.
    ASSERT_TRUE(Fire(2100));
    EXPECT_TRUE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_EQ(speech->m_nCurSentence, 0);
    ASSERT_TRUE(WaitFor([&] { return main().GetTime() >= speech->m_nStart[0]; }))
        << "the talk playing its first sentence";
    // Each 2400 fire moves on by one sentence; over unmarked sentence 1 no timer 8000 starts.
    ASSERT_TRUE(Fire(2400));
    EXPECT_EQ(speech->m_nCurSentence, 1);
    EXPECT_FALSE(Ticking(8000)) << "an unmarked sentence keeps the talk's voice";
    ASSERT_NO_FATAL_FAILURE(PlayPast(speech->m_nStart[2]));
    // Past the start of marked sentence 2, two fires reach sentence 3, mute the talk and play the
    // recording.
    ASSERT_TRUE(Fire(2400));
    ASSERT_TRUE(Fire(2400));
    EXPECT_EQ(speech->m_nCurSentence, 3);
    EXPECT_TRUE(WaitFor([&] { return main().GetVolume() == 0; })) << "the talk muted";
    ASSERT_TRUE(WaitFor([&] { return Played(secondary()); }))
        << "the recording of the last sentence played";
    // Firing 8000 ends the recording's playback; the next 2400 finds no sentence left and stops.
    ASSERT_TRUE(Fire(8000));
    EXPECT_FALSE(Ticking(8000));
    ASSERT_TRUE(Fire(2400));
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty()) << "the talk plays on alone";
}

TEST_F(SpeechPractice, DubbingRecordsOverTheMutedTalkAndReplaysBothTogether)
{
    // Dubbing starts its single recording at once; per sentence, timer 3100 shows the sentence and
    // 3200, past its end, mutes the talk and moves on.
    Click(ID_ALLTEXT);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceall");
    EXPECT_TRUE(speech->m_bRecording);
    EXPECT_EQ(Translation(), speech->m_arrChnSentences[0]);
    ASSERT_TRUE(WaitFor([&] { return main().GetState() == kPlaying; })) << "the talk plays";
    // The player takes a volume once its sound output exists; the ticks mute it from then on.
    ASSERT_TRUE(WaitFor([&] { return main().GetVolume() >= 0; })) << "the talk's sound output";

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(Fire(3100));
        EXPECT_EQ(speech->m_nDuration, speech->m_nEnd[k] - speech->m_nStart[k]);
        ASSERT_NO_FATAL_FAILURE(PlayPast(speech->m_nEnd[k]));
        ASSERT_TRUE(Fire(3200));
        EXPECT_TRUE(WaitFor([&] { return main().GetVolume() == 0; })) << "the talk muted";
        EXPECT_EQ(speech->m_nCurSentence, k + 1);
        EXPECT_EQ(Ticking(3100), k < 2);
    }
    EXPECT_TRUE(speech->m_bRecording) << "the one recording runs until the end command";
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("record.wav")) > kSecondOfVoice; }))
        << "some voice recorded";

    afxtest::RunIdle();
    // The finish stops the recording, copies it to tmprecord.wav and replays it with the talk from
    // sentence 0, following with timer 4100.
    ASSERT_TRUE(afxtest::ChooseSubItem(Element(ID_ALLTEXT), ID_ALLTEXT_FINISH));
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceallfinish");
    EXPECT_FALSE(speech->m_bRecording);
    ExpectFinishedRecording(Temp("record.wav"));
    EXPECT_TRUE(ReadBytes(Temp("tmprecord.wav")) == ReadBytes(Temp("record.wav")));
    EXPECT_TRUE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_EQ(speech->m_nCurSentence, 0);
    EXPECT_EQ(Translation(), speech->m_arrChnSentences[0]);
    ASSERT_TRUE(WaitFor([&] { return Played(secondary()); })) << "the recording replayed";

    ASSERT_NO_FATAL_FAILURE(PlayPast(speech->m_nEnd[1]));
    // Past the end of sentence 1, two fires reach sentence 2, and the timer keeps running.
    ASSERT_TRUE(Fire(4100));
    ASSERT_TRUE(Fire(4100));
    EXPECT_EQ(speech->m_nCurSentence, 2);
    EXPECT_TRUE(Ticking(4100));
    ASSERT_NO_FATAL_FAILURE(PlayPast(speech->m_nEnd[2]));
    // At the last sentence the fire stops the timer and pauses the talk.
    ASSERT_TRUE(Fire(4100));
    EXPECT_FALSE(Ticking(4100)) << "the replay ends at the last sentence";
    EXPECT_TRUE(WaitFor([&] { return main().GetState() != kPlaying; })) << "the talk paused";
}

TEST_F(SpeechPractice, LinesLeftByTheMarkGetTheListsBackgroundAgain)
{
    // Background of a marked line as a COLORREF.
    constexpr COLORREF kMark = 0x1299FF;
    const COLORREF crList = LineBackground(2);
    EXPECT_EQ(crList, theApp.m_crBack);
    struct Case
    {
        const char *name;
        UINT nMode;      // the mode the line is marked in
        UINT nLeaveMode; // the command that leaves it; 0: a click on nLeaveLine
        int nLeaveLine;
    } cases[] = {
        {"clicked again", ID_RECORD_SENTENCE, 0, 1},
        {"reset", ID_RECORD_SENTENCE, ID_SPEECH_RESET, -1},
        {"another mode", ID_RECORD_SENTENCE, ID_SENTENCE_MANUAL, -1},
        {"the highlight moved on", ID_SENTENCE_MANUAL, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        afxtest::RunIdle();
        // The manual mode is only reached through the follow drop-down; the others by a click on
        // their button.
        if (c.nMode == ID_SENTENCE_MANUAL)
            Choose(ID_RECORD_FOLLOW, ID_SENTENCE_MANUAL);
        else
            Click(c.nMode);
        ClickLine(1);
        EXPECT_EQ(LineBackground(1), kMark);
        afxtest::RunIdle();
        if (c.nLeaveMode == ID_SENTENCE_MANUAL)
            Choose(ID_RECORD_FOLLOW, ID_SENTENCE_MANUAL);
        else if (c.nLeaveMode)
            Click(c.nLeaveMode);
        else
            ClickLine(c.nLeaveLine);
        EXPECT_EQ(LineBackground(1), crList);
        // A reset between cases, so each case starts with no mode and no mark.
        Click(ID_SPEECH_RESET);
    }
}

// The talk is 6 s long; its last sentence, padded, ends at 7.75 s.
TEST_F(SpeechPractice, TalkEndingBeforeThePaddedEndStillEndsTheSentence)
{
    // A 6 s talk ends before the padded end of the last sentence at 7750 ms.
    sampledata::WriteToneWav(program / "Playlist/short.wav", 6000, 8000);
    theApp.m_strCurMediaPath = InProgram("Playlist/short.wav");
    ASSERT_EQ(speech->m_nEnd[2], 7750);

    // Click imitation: the recording starts within two ticks after the talk ended.
    afxtest::RunIdle();
    Choose(ID_RECORD_FOLLOW, ID_SENTENCE_MANUAL);
    ClickLine(2);
    ASSERT_TRUE(Ticking(1100));
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
    // At most two fires; one after the talk ended must stop timer 1100 and start the recording.
    for (int nTick = 0; nTick < 2 && Ticking(1100); ++nTick)
        Fire(1100);
    EXPECT_FALSE(Ticking(1100));
    EXPECT_TRUE(speech->m_bRecording);
    RunOut(1200);
    ExpectFinishedRecording(Temp("tmprecord.wav"));
    ASSERT_TRUE(Fire(1300));
    EXPECT_TRUE(afxtest::RunningTimers(viewWnd).empty());

    // Dubbing and its replay go through the sentences past the end, one a round.
    Click(ID_ALLTEXT);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
    // With the talk ended, each 3100 and 3200 pair still moves on by one sentence, until sentence
    // 3.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Fire(3100));
        ASSERT_TRUE(Fire(3200));
        EXPECT_EQ(speech->m_nCurSentence, k + 1);
    }
    EXPECT_FALSE(Ticking(3100));
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ChooseSubItem(Element(ID_ALLTEXT), ID_ALLTEXT_FINISH));
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
    // The replay after the finish also takes one 4100 fire a sentence and stops after the third.
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(Fire(4100));
    EXPECT_FALSE(Ticking(4100)) << "the replay ended at the last sentence";

    // A talk of 4 s ends before the last sentence starts: the role-play replay is over then.
    sampledata::WriteToneWav(program / "Playlist/shorter.wav", 4000, 8000);
    theApp.m_strCurMediaPath = InProgram("Playlist/shorter.wav");
    afxtest::RunIdle();
    Click(ID_RECORD_SENTENCE);
    ClickLine(0);
    ASSERT_TRUE(afxtest::ChooseSubItem(Element(ID_RECORD_SENTENCE), ID_SELECT_START));
    ASSERT_TRUE(Fire(2100));
    ASSERT_TRUE(Fire(2200));
    RunOut(2300);
    ASSERT_TRUE(Fire(2100));
    ASSERT_TRUE(Ticking(2400)) << "the replay";
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
    for (int nTick = 0; nTick < 3 && Ticking(2400); ++nTick)
        Fire(2400);
    EXPECT_FALSE(Ticking(2400));
    EXPECT_EQ(speech->m_nCurSentence, 2) << "the sentences the talk reached were replayed";
}

TEST_F(SpeechPractice, LookChangeRecoloursTheActiveView)
{
    // An empty part of the list, below its three lines.
    const POINT below{600, 400};
    const HWND list = speech->m_editList.GetSafeHwnd();
    // A point below the list's three lines shows only the background, so its pixel can be compared
    // with the colour.
    ASSERT_EQ(afxtest::WindowPixel(list, below), theApp.m_crBack);
    ASSERT_NE(theApp.m_crBack, COLORREF(0xF0F0F0));
    ASSERT_TRUE(
        afxtest::ChooseSubItem(frame->m_wndRibbonBar.GetTabElement(0), ID_VIEW_APPLOOK_WIN_2000));
    // The Windows 2000 look sets the background to 0xF0F0F0, the list repaints with it, and the
    // view's colour version catches up with the application's.
    EXPECT_EQ(theApp.m_crBack, COLORREF(0xF0F0F0));
    EXPECT_EQ(afxtest::WindowPixel(list, below), COLORREF(0xF0F0F0));
    EXPECT_EQ(theApp.m_nSpeechColorVersion, theApp.m_nColorVersion);
}

class SpeechPracticeInRecordsFolder : public SpeechPractice
{
protected:
    // SetUp builds the program folder below this name, so the paths of the recordings lie one
    // folder deeper.
    const char *ProgramFolder() const override { return "myrecords"; }
};

// Only the file name of record.wav gives way to the sentence's number.
TEST_F(SpeechPracticeInRecordsFolder, RolePlayRecordsIntoTheSentencesNumber)
{
    Click(ID_RECORD_SENTENCE);
    ClickLine(1);
    ASSERT_EQ(speech->m_nMarks[1], 1);
    ASSERT_TRUE(afxtest::ChooseSubItem(Element(ID_RECORD_SENTENCE), ID_SELECT_START));
    ASSERT_TRUE(Fire(2100));
    ASSERT_TRUE(Fire(2200));
    EXPECT_TRUE(speech->m_bRecording);
    // No failure status is posted: the recording starts in the deeper folder too.
    EXPECT_TRUE(TakePendingStatus().IsEmpty());
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(Temp("1.wav")) > kSecondOfVoice / 2; }))
        << "the voice of sentence 2 in 1.wav";
    RunOut(2300);
    ExpectFinishedRecording(Temp("1.wav"));
}

} // namespace
