#pragma once
// The program started with a three-sentence talk in its reading view ("script" layout) and a
// 20 s tone playing in the main player, the following step started: the set-up of the suites
// that steer the reading view while a talk plays.

#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/menu_hooks.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "tests/playback/media.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

class PlayingTalk : public testing::Test
{
protected:
    static constexpr int kPlaying = 3, kPaused = 4;

    // Starts the program and loads the talk whose sentences carry these Chinese lines.
    void StartWithTalk(const std::array<const char *, 3> &chinese)
    {
        afxtest::ClearRecords();
        afxtest::ClearPopupMenus();
        AfxSetCommandLine({});
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = frame->ActiveReaderView();
        ASSERT_NE(view, nullptr);
        theApp.m_strDisplayMode = "script";
        theApp.m_strClickMode.Empty();
        theApp.m_strNetMedia.Empty();
        theApp.m_nSubtitleOffset = 0;
        theApp.m_nRepeatCount = 0;
        theApp.m_bHasScript = 1;
        BeforeTalkLoads();

        sampledata::WriteTalkScript(folder.file("talk.script"),
                                    {{1000, 3000, "Alpha one two.", chinese[0]},
                                     {4000, 6000, "Bravo three four.", chinese[1]},
                                     {7000, 9000, "Charlie five six.", chinese[2]}},
                                    sampledata::SmallLexicon());
        theApp.m_strCurScriptPath = FromOsPath(folder.file("talk.script").string());
        view->LoadSubtitleForMedia();
        ASSERT_EQ(theApp.m_nLineCount, 3);
    }
    // Settings a suite wants in place when the talk is laid out.
    virtual void BeforeTalkLoads() {}
    // Plays the tone and starts following it.
    void PlayAndFollow()
    {
        sampledata::WriteToneWav(folder.file("tone.wav"), 20000, 8000);
        player().OpenMedia(theApp.FilePathToUtf8(FromOsPath(folder.file("tone.wav").string())));
        frame->OnPlay();
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));
        theApp.m_strPlaybackStarted = "true";
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 5000));
        view->StartSentenceTracking(theApp.m_strCurScriptPath);
    }
    void TearDown() override
    {
        theApp.m_nRepeatCount = 0;
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strPlayerState.Empty();
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearPopupMenus();
        afxtest::ClearRecords();
    }

    CVlcPlayer &player() { return frame->MainPlayer(); }
    HWND hWnd() const { return view->GetSafeHwnd(); }
    CRichEditCtrl &edit() const { return view->GetRichEditCtrl(); }
    bool TimerRunning(UINT_PTR nID) const
    {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(hWnd());
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }

    PlayerFolder folder;
    CMainFrame *frame = nullptr;
    CQuillmereReaderView *view = nullptr;
};
