// The central views and the panes of the main frame on a real frame offscreen: category changes
// through the ribbon, the views they make once and switch between, the player and playlist panes
// and their widths, with real subtitle databases and real libvlc players.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "app/helpview.h"
#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "app/showmsgdlg.h"
#include "platform/audio/wavetestdevice.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tests/support/status.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"
#include "vocabulary/speechformview.h"
#include "vocabulary/wordmanagementview.h"

namespace fs = std::filesystem;

namespace {

enum Category { kHome, kPlaylist, kVocabulary, kSpeaking, kSettings };

class FrameViews : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        WriteSmallProgramFolder();
        sampledata::WriteTalkScript(folder.file("Playlist/talk2.script"),
                                    {{500, 2000, "Birds sing at dawn.", "鸟儿在黎明歌唱。"}},
                                    sampledata::SmallLexicon());
        sampledata::WriteToneWav(folder.file("Playlist/talk1.wav"), 6000, 8000);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        frame->MoveWindow(0, 0, 1280, 800, TRUE); // maximized on that screen
        reader = frame->GetActiveView();
        ASSERT_NE(reader, nullptr);
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        theApp.m_nRibbonCategory = 1;
        theApp.m_strPlayerState.Empty();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strNetMedia.Empty();
        theApp.m_strWordListKey.Empty();
        theApp.m_strSpeechPrepared.Empty();
        theApp.m_bHasScript = 0;
        theApp.m_strScriptLoaded.Empty();
        theApp.m_bMiniStyle = 0;
        theApp.m_strSourceKind = "qor";
        TakePendingStatus();
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        AfxUseWaveTestDevices(nullptr);
        afxtest::ClearRecords();
    }

    // The state a real talk with subtitles leaves once opened.
    void LoadTalk(const char *script = "Playlist/talk1.script",
                  const char *media = "Playlist/talk1.wav")
    {
        theApp.m_strCurScriptPath = ProgramPath(script);
        theApp.m_strCurMediaPath = ProgramPath(media);
        theApp.m_bHasScript = 1;
        theApp.m_strScriptLoaded = "true";
    }
    void Choose(Category category)
    {
        CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
        ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(int(category))));
    }
    CView *Active() const { return frame->GetActiveView(); }
    static int Width(CWnd &wnd)
    {
        CRect rect;
        wnd.GetWindowRect(rect);
        return rect.Width();
    }
    // The central view's width.
    int CentralWidth() const
    {
        CRect rect;
        frame->GetClientRect(rect);
        return rect.Width();
    }
    int FrameWidth() const
    {
        CRect rect;
        frame->GetWindowRect(rect);
        return rect.Width();
    }
    CVlcPlayer &player() { return frame->MainPlayer(); }
    // The speaking view of the talk, entered without a microphone: the test builds sentences.
    CSpeechFormView *EnterSpeakingWithoutMicrophone()
    {
        LoadTalk();
        noInput.nDevices = 0;
        AfxUseWaveTestDevices(&noInput);
        Choose(kSpeaking);
        return DYNAMIC_DOWNCAST(CSpeechFormView, Active());
    }
    // A click on the ribbon element where it shows, through the window-system input path.
    void ClickShown(UINT nID)
    {
        CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
        RECT rc{};
        ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(nID), &rc)) << nID;
        CPoint at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ribbon.ScreenToClient(&at);
        afxtest::SimulateMouse(ribbon.GetSafeHwnd(), WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(ribbon.GetSafeHwnd(), WM_LBUTTONUP, at);
    }

    CView *reader = nullptr;
    WaveTestDeviceConfig noInput;
};

TEST_F(FrameViews, CategoriesSwitchBetweenViewsMadeOnceThatCarryTheirIdsWhenLeft)
{
    LoadTalk();
    Choose(kVocabulary);
    auto *words = DYNAMIC_DOWNCAST(CWordManagementView, Active());
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(theApp.m_strActiveViewClass, "CWordManagementView");
    EXPECT_EQ(theApp.m_nRibbonCategory, 2);
    EXPECT_EQ(theApp.m_strDictSource, "OnWordHome");
    EXPECT_EQ(words->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(reader->GetDlgCtrlID(), 501);
    EXPECT_FALSE(reader->IsWindowVisible());
    // The talk's word list was built for it.
    EXPECT_EQ(words->m_strListScript, theApp.m_strCurScriptPath);
    EXPECT_EQ(theApp.m_strWordListKey, "CURRENTUNITWORD");
    EXPECT_GT(words->m_arrListWords.GetSize(), 0);
    EXPECT_EQ(theApp.m_arrTalkWords.GetSize(), words->m_arrListWords.GetSize());
    CString strCount;
    words->m_editCount.GetWindowText(strCount);
    CString strExpected;
    strExpected.Format("  共%d个", int(words->m_arrListWords.GetSize()));
    EXPECT_EQ(strCount, strExpected);

    Choose(kHome);
    EXPECT_EQ(Active(), reader) << "the first reading view, not a second one";
    EXPECT_EQ(reader->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(words->GetDlgCtrlID(), 378);
    EXPECT_EQ(theApp.m_nRibbonCategory, 1);

    // Back for the same talk: the list the learner chose last stays.
    theApp.m_strWordListKey = "UNKOWNWORD";
    Choose(kVocabulary);
    EXPECT_EQ(Active(), words);
    EXPECT_EQ(theApp.m_strWordListKey, "UNKOWNWORD");
    EXPECT_EQ(reader->GetDlgCtrlID(), 501);

    // The help views: made once each, their own ids when left.
    frame->SwitchView(32892);
    auto *help = DYNAMIC_DOWNCAST(CHelpView, Active());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(words->GetDlgCtrlID(), 378);
    frame->SwitchView(32912);
    auto *escape = DYNAMIC_DOWNCAST(CEscapeDutyView, Active());
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(help->GetDlgCtrlID(), 32892);
    frame->SwitchView(32892);
    EXPECT_EQ(Active(), help);
    EXPECT_EQ(escape->GetDlgCtrlID(), 32912);
    frame->SwitchView(501);
    EXPECT_EQ(Active(), reader);
    EXPECT_EQ(help->GetDlgCtrlID(), 32892);
}

TEST_F(FrameViews, WordsOfSubtitlesOfAnotherFormatComeFromTheLoadedLines)
{
    LoadTalk();
    Choose(kVocabulary);
    auto *words = DYNAMIC_DOWNCAST(CWordManagementView, Active());
    ASSERT_NE(words, nullptr);

    theApp.m_strCurScriptPath = ProgramPath("Playlist/talk1.srt");
    theApp.m_arrEngLines.RemoveAll();
    theApp.m_arrEngLines.Add("Don't stop, (running) fast!\n");
    theApp.m_arrEngLines.Add("");
    theApp.m_arrEngLines.Add("running \"fast\" at 10 o'clock\n");
    words->OnCurrentUnitWord();
    // Apostrophe words are left out, words of two characters too, each word once.
    const char *expected[] = {"stop", "running", "fast"};
    ASSERT_EQ(words->m_arrListWords.GetSize(), int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(words->m_arrListWords[i], expected[i]);
    EXPECT_EQ(theApp.m_arrTalkWords.GetSize(), 3);
    EXPECT_EQ(words->m_strFirstWord, "stop");
    CString strList;
    words->m_editWordList.GetWindowText(strList);
    EXPECT_EQ(strList.Left(4), "stop");
}

TEST_F(FrameViews, LeavingHomePausesATalkAndComingBackResumesItAtTheSavedTime)
{
    LoadTalk();
    player().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    frame->OnPlay();
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }))
        << "the talk never played";
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() > 300; })) << "no play time";
    frame->OnShowPlayer();
    ASSERT_TRUE(frame->m_wndPlayerPane.IsVisible());

    Choose(kSettings);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; })) << "not paused";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
    EXPECT_FALSE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_EQ(Active(), reader) << "the configuration switches no view";
    EXPECT_EQ(theApp.m_nRibbonCategory, 1) << "and keeps the category number";
    const int nSaved = theApp.m_nSavedPlayTime;
    EXPECT_GT(nSaved, 300);

    Choose(kHome);
    EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), 400), 200u);
    ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; })) << "not resumed";
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= nSaved; }))
        << "did not resume at the saved time";
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_FALSE(frame->m_wndPlayerPane.IsVisible()) << "an audio talk shows no player";
}

TEST_F(FrameViews, WithoutARealDatabaseOrFromTheWordPageTheCategoryChangesNoView)
{
    LoadTalk("AppData/CommonData/Blank.script");
    Choose(kVocabulary);
    EXPECT_EQ(theApp.m_nRibbonCategory, 2);
    EXPECT_EQ(Active(), reader);
    Choose(kSpeaking);
    EXPECT_EQ(theApp.m_nRibbonCategory, 3);
    EXPECT_EQ(Active(), reader);

    // A real talk whose subtitles never loaded: no speaking view either.
    LoadTalk();
    theApp.m_strScriptLoaded.Empty();
    Choose(kHome);
    Choose(kSpeaking);
    EXPECT_EQ(Active(), reader);

    // The word pane's web page has the focus: the change is refused with a message.
    frame->SetActiveView(frame->m_wndWordPane.m_pWordView);
    Choose(kVocabulary);
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "  工具栏没有被激活。请点击中间的主窗口激活。");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);
    EXPECT_EQ(theApp.m_nRibbonCategory, 3);
    EXPECT_EQ(Active(), frame->m_wndWordPane.m_pWordView);
}

TEST_F(FrameViews, SpeakingViewIsPreparedOncePerTalkAndWithoutMicrophoneSaysSo)
{
    LoadTalk();
    frame->OpenScriptInReader(); // the subtitle lines are loaded
    ASSERT_EQ(theApp.m_arrEngLines.GetSize(), 3);
    WaveTestDeviceConfig none;
    none.nDevices = 0;
    AfxUseWaveTestDevices(&none);
    Choose(kSpeaking);
    auto *speech = DYNAMIC_DOWNCAST(CSpeechFormView, Active());
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(TakePendingStatus(), "请接入话筒！");
    EXPECT_TRUE(theApp.m_strSpeechEnabled.IsEmpty());
    EXPECT_TRUE(theApp.m_strSpeechPrepared.IsEmpty()) << "nothing was built";
    CString strList;
    speech->m_editList.GetWindowText(strList);
    EXPECT_EQ(strList, "请接入话筒！") << "the view says why it stays empty";
    EXPECT_FALSE(speech->m_editTrans.IsWindowVisible());

    // A microphone plugged in later: the next entry builds the numbered sentences of the same
    // talk, and old recordings go.
    Choose(kHome);
    WaveTestDeviceConfig one;
    AfxUseWaveTestDevices(&one);
    std::ofstream(folder.file("AppData/Temp/old.wav")) << "RIFF";
    std::ofstream(folder.file("AppData/Temp/keep.txt")) << "x";
    theApp.m_strSpeechMode = "sentenceauto";
    Choose(kSpeaking);
    EXPECT_EQ(Active(), speech);
    EXPECT_EQ(theApp.m_strSpeechEnabled, "true");
    EXPECT_TRUE(theApp.m_strSpeechMode.IsEmpty());
    EXPECT_EQ(theApp.m_strSpeechPrepared, "true");
    ASSERT_EQ(speech->m_arrEngSentences.GetSize(), theApp.m_arrEngLines.GetSize());
    speech->m_editList.GetWindowText(strList);
    EXPECT_EQ(strList.Find("1. "), 0) << strList;
    EXPECT_TRUE(speech->m_editTrans.IsWindowVisible());
    EXPECT_EQ(speech->m_nStart[0], theApp.m_SentenceTable[0].starttime - 5 * theApp.m_nMarginUnit
                                       + theApp.m_nSubtitleOffset);
    EXPECT_FALSE(fs::exists(folder.file("AppData/Temp/old.wav")));
    EXPECT_TRUE(fs::exists(folder.file("AppData/Temp/keep.txt")));

    // Leaving ends the practice.
    theApp.m_strSpeechMode = "sentencemanu";
    speech->ToggleSentenceMark(1);
    Choose(kHome);
    EXPECT_TRUE(theApp.m_strSpeechMode.IsEmpty());
    EXPECT_EQ(speech->m_nMarks[1], 0);
    EXPECT_EQ(speech->GetDlgCtrlID(), 417);
}

TEST_F(FrameViews, SentencesCloseAtTheirPunctuationOrOnceLong)
{
    CSpeechFormView *speech = EnterSpeakingWithoutMicrophone();
    ASSERT_NE(speech, nullptr);

    const CString s65('a', 65), s25('b', 25), s85('c', 85);
    const CString lines[] = {"One", "two.", s65, s25, s85, "x", "tail"};
    theApp.m_arrEngLines.RemoveAll();
    theApp.m_arrChnLines.RemoveAll();
    for (int i = 0; i < int(std::size(lines)); ++i) {
        theApp.m_arrEngLines.Add(lines[i] + "\n");
        theApp.m_arrChnLines.Add("中\n");
        theApp.m_SentenceTable[i].starttime = 1000 * (i + 1);
        theApp.m_SentenceTable[i].endtime = 1000 * (i + 1) + 800;
    }
    theApp.m_nMarginUnit = 100;
    theApp.m_nSubtitleOffset = 30;
    speech->BuildSentences();

    // Line 3 closes: more than 60 before it and a next line longer than 20; line 5 closes: more
    // than 80 before it; the last line closes nothing and belongs to no sentence.
    ASSERT_EQ(speech->m_arrEngSentences.GetSize(), 3);
    EXPECT_EQ(speech->m_arrEngSentences[0], " One two.");
    EXPECT_EQ(speech->m_arrEngSentences[1], " " + s65 + " " + s25);
    EXPECT_EQ(speech->m_arrEngSentences[2], " " + s85 + " x");
    EXPECT_EQ(speech->m_arrChnSentences[0], " 中 中");
    const int start[] = {1000 - 500 + 30, 3000 - 500 + 30, 5000 - 500 + 30};
    const int end[] = {2800 + 500 + 30, 4800 + 500 + 30, 6800 + 500 + 30};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(speech->m_nStart[k], start[k]) << k;
        EXPECT_EQ(speech->m_nEnd[k], end[k]) << k;
    }
    CString strList;
    speech->m_editList.GetWindowText(strList);
    EXPECT_EQ(strList.Left(11), "1. One two.");
    EXPECT_GE(strList.Find("3. " + s85 + " x"), 0);
    theApp.m_nSubtitleOffset = 0;
}

TEST_F(FrameViews, SentencesStopAtTheTablesLimitWithAMessage)
{
    CSpeechFormView *speech = EnterSpeakingWithoutMicrophone();
    ASSERT_NE(speech, nullptr);
    theApp.m_nMarginUnit = 100;
    theApp.m_nSubtitleOffset = 0;
    struct Case
    {
        const char *name;
        int nSentenceLines; // lines that close a sentence each
        int nTailLines;     // short lines after them that close none
        bool bMessage;
    } cases[] = {
        {"2000 sentences and an open tail", 2000, 30, false},
        {"2100 sentences", 2100, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TakePendingStatus();
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        CString strLine;
        for (int i = 0; i < c.nSentenceLines + c.nTailLines; ++i) {
            if (i < c.nSentenceLines)
                strLine.Format("Line %d.\n", i + 1);
            else
                strLine = "x\n";
            theApp.m_arrEngLines.Add(strLine);
            theApp.m_arrChnLines.Add("中\n");
            theApp.m_SentenceTable[i].starttime = 1000 * i;
            theApp.m_SentenceTable[i].endtime = 1000 * i + 800;
        }
        speech->BuildSentences();
        ASSERT_EQ(speech->m_arrEngSentences.GetSize(), CSpeechFormView::kMaxSentences);
        EXPECT_EQ(speech->m_arrEngSentences[1999], " Line 2000.");
        EXPECT_EQ(speech->m_nEnd[1999], 1999 * 1000 + 800 + 500);
        EXPECT_EQ(speech->m_editList.GetLineCount(), 2001) << "2000 lines and the empty last";
        int nKind = 0, nSeconds = 0;
        const CString strStatus = TakePendingStatus(&nKind, &nSeconds);
        if (c.bMessage) {
            EXPECT_EQ(strStatus, "练习句子超过2000句，只列出了前2000句！");
            EXPECT_EQ(nSeconds, 5);
        } else {
            EXPECT_TRUE(strStatus.IsEmpty()) << strStatus;
        }
    }
}

TEST_F(FrameViews, PlayerAndPlaylistPanesTakeHalfOrAllOfTheScreen)
{
    ASSERT_EQ(theApp.m_nScreenCx, 1280);
    LoadTalk();
    frame->OnShowPlayer();
    EXPECT_TRUE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_EQ(theApp.m_strPlayerShown, "true");
    EXPECT_EQ(Width(frame->m_wndPlayerPane), 640);

    // The blank database: the whole screen, as far as the frame can give it.
    LoadTalk("AppData/CommonData/Blank.script");
    frame->OnShowPlayer();
    EXPECT_GT(Width(frame->m_wndPlayerPane), 640);
    EXPECT_LE(Width(frame->m_wndPlayerPane), FrameWidth());

    frame->OnOpenDict();
    frame->OnPlaylist();
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_FALSE(frame->m_wndWordPane.IsVisible());
    EXPECT_GT(Width(frame->m_wndPlaylistPane), 640) << "the catalogue takes the screen";
    theApp.m_strSourceKind = "local";
    frame->OnPlaylist();
    EXPECT_EQ(Width(frame->m_wndPlaylistPane), 640);
}

TEST_F(FrameViews, DictionaryTakesHalfTheScreenAndThePlaylistLayoutHidesItAgain)
{
    afxtest::SetScreenSize(1281, 800);
    theApp.m_nScreenCx = 1281; // taken from the screen when the frame was made
    frame->MoveWindow(0, 0, 1281, 800, TRUE);
    frame->m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
    frame->OnOpenDict();
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    EXPECT_EQ(Width(frame->m_wndWordPane), 640);

    frame->OnShowPlayer();
    frame->m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    frame->Relayout();
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_FALSE(frame->m_wndWordPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlayerPane.IsVisible());

    // A floating dictionary keeps its size.
    frame->OnOpenDict();
    frame->m_wndWordPane.FloatPane(CRect(100, 100, 400, 500));
    const int nFloating = Width(frame->m_wndWordPane);
    frame->SetDictPaneWidth(640);
    EXPECT_EQ(Width(frame->m_wndWordPane), nFloating);
}

TEST_F(FrameViews, StartUpAndAVideoTalkThatStartsPlayingBringTheirPanesForward)
{
    ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 900));
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_GT(Width(frame->m_wndPlaylistPane), 640) << "the playlist across the screen";

    LoadTalk("Playlist/talk1.script", "Playlist/talk1.mp4");
    player().OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    frame->OnPlay();
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() > 100; })) << "the video never played";
    frame->SetTimer(600, 200, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 600));
    EXPECT_TRUE(frame->m_wndPlayerPane.IsVisible());
    EXPECT_FALSE(frame->m_wndPlaylistPane.IsVisible());
    EXPECT_EQ(Width(frame->m_wndPlayerPane), 640);
}

TEST_F(FrameViews, ResizingInTheMiniLayoutGivesThePlayerTheClientWidth)
{
    LoadTalk();
    frame->OnShowPlayer();
    frame->MoveWindow(0, 0, 1100, 700, TRUE);
    frame->m_wndPlayerPane.SetPaneWidth(640);
    CRect rect;
    frame->GetWindowRect(rect);
    EXPECT_EQ(frame->m_rectFrame, rect);
    EXPECT_EQ(Width(frame->m_wndPlayerPane), 640) << "outside the mini layout it keeps its width";
    ASSERT_EQ(theApp.m_strMsgDlgCreated, "true");
    CRect msg;
    theApp.m_pShowMsgDlg->GetWindowRect(msg);
    EXPECT_EQ(msg, CRect(rect.left + 10, rect.bottom - 60, rect.right, rect.bottom - 30));

    theApp.m_bMiniStyle = 1;
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    afxtest::ProcessEvents(); // the pane follows once the frame's own layout pass has ended
    EXPECT_GT(Width(frame->m_wndPlayerPane), 640);
    EXPECT_LE(Width(*reader), 1) << "the player takes all the frame can give";
}

TEST_F(FrameViews, OpeningATalkFromTheWordViewComesBackToReadingWithoutACategoryChange)
{
    LoadTalk();
    Choose(kVocabulary);
    ASSERT_NE(DYNAMIC_DOWNCAST(CWordManagementView, Active()), nullptr);

    // "词汇管理" is the active category already: no change, the reading view shows the new talk.
    LoadTalk("Playlist/talk2.script");
    frame->OpenScriptInReader();
    ASSERT_EQ(Active(), reader);
    EXPECT_EQ(theApp.m_strActiveViewClass, "CQuillmereReaderView");
    CString strText;
    CRichEditCtrl &edit = static_cast<CQuillmereReaderView *>(reader)->GetRichEditCtrl();
    edit.GetTextRange(0, edit.GetTextLength(), strText);
    EXPECT_GE(strText.Find("Birds sing at dawn."), 0) << strText;
}

TEST_F(FrameViews, OpeningATalkFromTheSpeakingViewEntersTheWordViewForTheNewTalk)
{
    LoadTalk();
    WaveTestDeviceConfig none;
    none.nDevices = 0;
    AfxUseWaveTestDevices(&none);
    Choose(kSpeaking);
    ASSERT_NE(DYNAMIC_DOWNCAST(CSpeechFormView, Active()), nullptr);

    // The switch back to reading selects "词汇管理", whose steps then show the word view.
    LoadTalk("Playlist/talk2.script");
    frame->OpenScriptInReader();
    auto *words = DYNAMIC_DOWNCAST(CWordManagementView, Active());
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(theApp.m_strActiveViewClass, "CWordManagementView");
    EXPECT_EQ(words->m_strListScript, ProgramPath("Playlist/talk2.script"));
    EXPECT_EQ(theApp.m_nRibbonCategory, 2);
    EXPECT_EQ(reader->GetDlgCtrlID(), 501);
}

TEST(FrameOperations, AssTimeOsNameAndFolders)
{
    EXPECT_EQ(CMainFrame::FormatAssTime("3723456"), "1:02:03.45");
    EXPECT_EQ(CMainFrame::FormatAssTime("3723456"), theApp.FormatAssTime("3723456"));
    EXPECT_EQ(CMainFrame::FormatAssTime("5007"), "0:00:05.00");
    EXPECT_EQ(CMainFrame::GetOsVersionName(), "win8"); // the layer reports NT 10.0

    PlayerFolder folder;
    const CString strDir = FromOsPath(folder.file("made").string());
    EXPECT_FALSE(CMainFrame::IsDirectory(strDir));
    EXPECT_TRUE(CMainFrame::MakeDirectory(strDir));
    EXPECT_TRUE(CMainFrame::IsDirectory(strDir));
    EXPECT_FALSE(CMainFrame::MakeDirectory(strDir)) << "already there";
    std::ofstream(folder.file("file.txt")) << "x";
    EXPECT_FALSE(CMainFrame::IsDirectory(FromOsPath(folder.file("file.txt").string())));
}

} // namespace

namespace {

// The word view fills the central area from its first entry on: its lists and browser are laid
// out at its size once they exist, and at the new size after the frame changed meanwhile.
TEST_F(FrameViews, TheWordViewIsLaidOutAtItsSizeOnEveryEntry)
{
    LoadTalk();
    for (const CSize size : {CSize(1280, 800), CSize(1024, 700)}) {
        SCOPED_TRACE(size.cx);
        frame->MoveWindow(0, 0, size.cx, size.cy, TRUE);
        Choose(kVocabulary);
        auto *words = DYNAMIC_DOWNCAST(CWordManagementView, Active());
        ASSERT_NE(words, nullptr);
        afxtest::ProcessEvents();
        CRect rcFrame, rcView;
        frame->GetClientRect(rcFrame);
        words->GetClientRect(rcView);
        EXPECT_EQ(rcView.Width(), rcFrame.Width()) << "no pane beside it";
        EXPECT_GT(rcView.Height(), size.cy / 2);
        const int cx = rcView.Width(), cy = rcView.Height();
        // Left, top, right, bottom in the view's client area.
        auto placed = [words](CWnd &control) {
            CRect rc;
            control.GetWindowRect(rc);
            words->ScreenToClient(rc);
            return std::vector<long>{rc.left, rc.top, rc.right, rc.bottom};
        };
        EXPECT_EQ(placed(words->m_editWordList), (std::vector<long>{0, 0, 180, cy - 30}));
        EXPECT_EQ(placed(words->m_editCount), (std::vector<long>{0, cy - 30, 180, cy}));
        EXPECT_EQ(placed(words->m_editExamples), (std::vector<long>{180, 0, cx, cy / 3 - 40}));
        EXPECT_EQ(placed(words->m_browserWord),
                  (std::vector<long>{180, cy / 3 + 40, cx, cy / 3 + 2 * cy / 3}));
        Choose(kHome);
    }
}

// "词典窗口" gives the dictionary half the screen: beside a playing talk's player, and with no
// talk while the catalogue takes the whole width.
TEST_F(FrameViews, TheDictionaryTakesHalfTheScreenWithOrWithoutATalk)
{
    afxtest::RunIdle();
    frame->OnPlaylist(); // the catalogue, as the start shows it
    ASSERT_GT(Width(frame->m_wndPlaylistPane), 1000);
    ASSERT_NO_FATAL_FAILURE(ClickShown(ID_OPENDICT));
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    EXPECT_EQ(Width(frame->m_wndWordPane), 640);
    EXPECT_TRUE(frame->m_wndPlaylistPane.IsVisible());

    frame->m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    LoadTalk();
    frame->OnShowPlayer();
    ASSERT_EQ(Width(frame->m_wndPlayerPane), 640);
    ASSERT_NO_FATAL_FAILURE(ClickShown(ID_OPENDICT));
    // Beside the player it shares the screen with it (PanesBesideThePlayerLeaveTheTextAThird).
    EXPECT_EQ(Width(frame->m_wndWordPane), 320);
}

// With the player and the dictionary both shown, every setter of their widths leaves the reading
// view a third of the frame: the pane set takes what the other leaves, down to 320 pixels, and
// below that the other gives way until the pane set is closed again.
TEST_F(FrameViews, PanesBesideThePlayerLeaveTheTextAThird)
{
    // The frame at the screen's size once the toolkit has placed it, so that input keeps it there.
    afxtest::SetScreenSize(1280, 800);
    afxtest::ProcessEvents();
    frame->MoveWindow(0, 0, 1280, 800, TRUE);
    LoadTalk("Playlist/talk2.script");
    CQuillmereReaderView *pView = frame->ActiveReaderView();
    ASSERT_NE(pView, nullptr);
    CDockablePane &dict = frame->m_wndWordPane;
    CDockablePane &playerPane = frame->m_wndPlayerPane;
    auto lookUp = [&] {
        pView->m_strDblClickWord = "dawn";
        pView->SetTimer(100, 200, nullptr);
        ASSERT_TRUE(afxtest::FireTimer(pView->GetSafeHwnd(), 100));
    };
    auto markedWord = [&] {
        pView->m_arrMarkSentence.RemoveAll();
        pView->m_arrMarkSentence.Add("0");
        pView->m_arrMarkSentence.Add("birds");
        pView->ShowMarkedWordOfSentence(0);
    };
    auto dictButton = [&] { ClickShown(ID_OPENDICT); };
    auto showPlayer = [&] { frame->OnShowPlayer(); };
    struct Case
    {
        const char *name;
        bool bPlayerFirst; // else the dictionary is shown first and the player set beside it
        int nOtherBefore;  // the width of the pane shown first
        std::function<void()> set;
        // The widths the setter leaves; 0 for what is left beside the text's third.
        int nSet, nOther;
    };
    const Case cases[] = {
        {"look-up beside half the screen", true, 640, lookUp, 320, 0},
        {"look-up beside a narrow player", true, 400, lookUp, 0, 400},
        {"dictionary button", true, 640, dictButton, 320, 0},
        {"marked word", true, 640, markedWord, 320, 0},
        {"the player beside the dictionary", false, 600, showPlayer, 320, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dict.ShowPane(FALSE, FALSE, FALSE);
        playerPane.ShowPane(FALSE, FALSE, FALSE);
        CDockablePane &first = c.bPlayerFirst ? playerPane : dict;
        CDockablePane &set = c.bPlayerFirst ? dict : playerPane;
        if (c.bPlayerFirst)
            frame->OnShowPlayer();
        else
            frame->OnOpenDict();
        ASSERT_EQ(Width(first), 640) << "alone it takes half the screen";
        first.SetPaneWidth(c.nOtherBefore);
        ASSERT_EQ(Width(first), c.nOtherBefore);
        const int nCentralBefore = CentralWidth();

        ASSERT_NO_FATAL_FAILURE(c.set());
        ASSERT_TRUE(set.IsVisible());
        if (c.nSet) {
            EXPECT_EQ(Width(set), c.nSet);
        }
        if (c.nOther) {
            EXPECT_EQ(Width(first), c.nOther);
        }
        // The text keeps a third of the docking area, from the left pane's edge to the right's.
        CRect rcSet, rcFirst;
        set.GetWindowRect(rcSet);
        first.GetWindowRect(rcFirst);
        const int nClient =
            std::max(rcSet.right, rcFirst.right) - std::min(rcSet.left, rcFirst.left);
        EXPECT_GT(nClient, 1250);
        EXPECT_EQ(CentralWidth(), (nClient + 2) / 3);

        // Closed as the caption's button closes it: the panes as before.
        set.SendMessage(WM_CLOSE);
        EXPECT_FALSE(set.IsVisible());
        EXPECT_EQ(Width(first), c.nOtherBefore);
        EXPECT_EQ(CentralWidth(), nCentralBefore);
    }
}

// A look chosen while the word view is shown colours its lists and its example box at once.
TEST_F(FrameViews, ALookChangeColoursTheWordViewShown)
{
    LoadTalk();
    Choose(kVocabulary);
    auto *words = DYNAMIC_DOWNCAST(CWordManagementView, Active());
    ASSERT_NE(words, nullptr);
    afxtest::ProcessEvents();
    const struct
    {
        UINT nLook;
        COLORREF crText, crBack;
    } looks[] = {{215, 0x63561F, 0xFAE9DC}, {218, 0x800000, 0xD9CAC4}};
    for (const auto &look : looks) {
        SCOPED_TRACE(look.nLook);
        frame->OnApplicationLook(look.nLook);
        EXPECT_EQ(theApp.m_nWordViewColorVersion, theApp.m_nColorVersion);
        for (CRichEditCtrl *pEdit :
             {&words->m_editWordList, &words->m_editExamples, &words->m_editExample}) {
            CHARFORMAT2 cf{};
            cf.cbSize = sizeof cf;
            pEdit->GetDefaultCharFormat(cf);
            EXPECT_EQ(cf.crTextColor, look.crText);
            CRect rc;
            pEdit->GetClientRect(rc);
            EXPECT_EQ(
                afxtest::WindowPixel(pEdit->GetSafeHwnd(), CPoint(rc.right - 3, rc.bottom - 3)),
                look.crBack);
        }
    }
    frame->OnApplicationLook(216);
}

// The idle update runs between the steps as in the running program, and the clicks reach the
// ribbon through the window-system input path, so a command the update left grey stays unclicked.
TEST_F(FrameViews, TheVocabularyCategoryOpensTheExercisesAndTheirRecord)
{
    LoadTalk();
    afxtest::RunIdle(); // the reading view greys the exercise commands: it has no handler
    Choose(kVocabulary);
    afxtest::RunIdle();
    auto *words = DYNAMIC_DOWNCAST(CWordManagementView, Active());
    ASSERT_NE(words, nullptr);
    theApp.m_strExerciseDlgCreated.Empty();
    theApp.m_strExerHistoryDlgCreated.Empty();
    theApp.m_bPlayerWndShown = 1;

    ASSERT_NO_FATAL_FAILURE(ClickShown(ID_GENERATEEXERCISE));
    EXPECT_EQ(theApp.m_strExerciseDlgCreated, "true");
    EXPECT_TRUE(words->m_dlgExercise.IsWindowVisible());
    EXPECT_TRUE(words->m_dlgExercise.IsZoomed());
    EXPECT_TRUE(words->m_dlgExercise.m_btnHandIn.IsWindowEnabled());
    EXPECT_EQ(theApp.m_bPlayerWndShown, 0);
    words->m_dlgExercise.ShowWindow(SW_HIDE);
    afxtest::RunIdle();

    ASSERT_NO_FATAL_FAILURE(ClickShown(ID_CHECKHISTORY));
    EXPECT_EQ(theApp.m_strExerHistoryDlgCreated, "true");
    EXPECT_TRUE(words->m_dlgExerHistory.IsWindowVisible());
    EXPECT_TRUE(words->m_dlgExerHistory.IsZoomed());
    words->m_dlgExerHistory.ShowWindow(SW_HIDE);
}

// Each ribbon element takes the state the idle update gives it on the route of the active view:
// its update handler decides, else it is enabled while some handler takes the command.
TEST_F(FrameViews, RibbonElementsFollowTheActiveViewThroughTheIdleUpdate)
{
    LoadTalk();
    struct Row
    {
        UINT nID;
        const char *what;
        bool bReading, bWords, bReadingAgain;
    };
    const Row rows[] = {
        {ID_GENERATEEXERCISE, "the word view's command", false, true, false},
        {ID_CHECKHISTORY, "the word view's other command", false, true, false},
        {ID_SHOWCHN, "the reading view's command, its update handler", true, false, true},
        {ID_OPENDICT, "the frame's command, no update handler", true, true, true},
        // Enabled while a talk plays: back home, the talk resumes.
        {ID_FAST5, "the frame's command, its update handler", false, false, true},
        {ID_SCRIPT_DIFF_NEW, "neither handler", false, false, false},
    };
    auto expectStates = [&](bool Row::*state, const char *step) {
        SCOPED_TRACE(step);
        afxtest::RunIdle();
        for (const Row &row : rows) {
            SCOPED_TRACE(row.what);
            CMFCRibbonBaseElement *element = frame->m_wndRibbonBar.FindByID(row.nID, FALSE);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(!element->IsDisabled(), row.*state);
        }
    };
    expectStates(&Row::bReading, "reading");
    Choose(kVocabulary);
    ASSERT_NE(DYNAMIC_DOWNCAST(CWordManagementView, Active()), nullptr);
    expectStates(&Row::bWords, "words");
    Choose(kHome);
    ASSERT_EQ(Active(), reader);
    expectStates(&Row::bReadingAgain, "reading again");
}

// Each list button of the word view shows pressed exactly while its list is shown, "生词库" (a
// button with a drop-down) as the others, clicked as the learner clicks them.
TEST_F(FrameViews, TheWordViewsListButtonsShowTheListShown)
{
    LoadTalk();
    Choose(kVocabulary);
    ASSERT_NE(DYNAMIC_DOWNCAST(CWordManagementView, Active()), nullptr);
    afxtest::RunIdle();
    const UINT lists[] = {ID_UNKOWNWORD,   ID_CURRENTUNITWORD,    ID_REALEXAMIDIOMS,
                          ID_UNKOWNWORD,   ID_CURRENTUNITPHASE,   ID_UNKOWNWORD,
                          ID_RANDOMDIVIDE, ID_CURRENTUNITUNKOWNW, ID_UNKOWNWORD};
    for (UINT nChosen : lists) {
        SCOPED_TRACE(nChosen);
        ASSERT_NO_FATAL_FAILURE(ClickShown(nChosen));
        afxtest::ProcessEvents();
        afxtest::RunIdle();
        for (UINT nID : {ID_UNKOWNWORD, ID_REALEXAMIDIOMS, ID_CURRENTUNITWORD, ID_CURRENTUNITPHASE,
                         ID_CURRENTUNITUNKOWNW, ID_RANDOMDIVIDE})
            EXPECT_EQ(afxtest::ShownPressed(frame->m_wndRibbonBar.FindByID(nID)), nID == nChosen)
                << nID << " with the list key " << theApp.m_strWordListKey.GetString();
    }
}

} // namespace
