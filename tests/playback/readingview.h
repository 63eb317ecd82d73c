#pragma once
// A reading view in a plain frame, with the main player on a 45 s tone the suite writes, paused:
// each test sets the player times it needs and fires the view's timers through the layer's hook.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/mainplayer.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "tests/playback/media.h"
#include "tools/fixtures.h"

class ReadingViewTest : public ::testing::Test
{
protected:
    static constexpr int kPlaying = 3, kPaused = 4;

    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<PlayerFolder>();
        sampledata::WriteToneWav(s_folder->file("tone.wav"), 45000, 8000);
        s_player = std::make_unique<CVlcPlayer>();
        s_player->OpenMedia(s_folder->file("tone.wav").c_str());
        s_player->Play();
        ASSERT_TRUE(WaitFor([] { return s_player->GetState() == kPlaying; }));
        s_player->Pause();
        ASSERT_TRUE(WaitFor([] { return s_player->GetState() == kPaused; }));
    }
    static void TearDownTestSuite()
    {
        s_player.reset();
        s_folder.reset();
    }

    // The shared player paused again after a test that played. Pause() turns a pause into
    // play, so the player is first let settle (no longer opening or buffering).
    static void PauseSettled()
    {
        ASSERT_TRUE(WaitFor([] {
            const int nState = s_player->GetState();
            return nState == kPlaying || nState == kPaused;
        })) << "state "
            << s_player->GetState();
        if (s_player->GetState() == kPlaying)
            s_player->Pause();
        ASSERT_TRUE(WaitFor([] { return s_player->GetState() == kPaused; }));
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PauseSettled());
        SetMainPlayer(&player());
        ASSERT_TRUE(
            frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
        view = new CQuillmereReaderView; // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, viewRect, &frame,
                                 AFX_IDW_PANE_FIRST, nullptr));
        afxtest::ProcessEvents();
        theApp.m_strFontName = "Arial";
        theApp.m_nFontSize = 16;
        theApp.m_nFontCharset = 0;
        theApp.m_crText = 0xF0FBFF;
        theApp.m_crBack = 0x535353;
        theApp.m_strDisplayMode = "script";
        theApp.m_strPlaybackStarted = "true";
        theApp.m_strPlayerState = "OnPlay";
        theApp.m_strShowChn.Empty();
        theApp.m_strCenterCaption.Empty();
        theApp.m_strChnTipCreated.Empty();
        theApp.m_strSkipBlank.Empty();
        theApp.m_nSkipBlankGap = 3000;
        theApp.m_nSubtitleOffset = 0;
        theApp.m_nMarginUnit = 100;
        theApp.m_strClickMode.Empty();
        theApp.m_strClickPauseMode = "Pause";
        theApp.m_strNetMedia.Empty();
        theApp.m_strRepeatOn.Empty();
        theApp.m_nRepeatCount = 0;
        theApp.m_bHasScript = 1;
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        SetMainPlayer(nullptr);
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strPlayerState.Empty();
        theApp.m_strClickMode.Empty();
        theApp.m_strDisplayMode = "script";
    }

    static CVlcPlayer &player() { return *s_player; }

    // The paused player at exactly this time.
    static void At(int nMs)
    {
        player().SetTime(nMs);
        ASSERT_TRUE(WaitFor([&] { return player().GetTime() == nMs; }))
            << nMs << " " << player().GetTime();
    }

    // Loads a talk through the subtitle loader, fires timer 5000 (positions, then the layout
    // setting) and starts following.
    void LoadTalk(const std::vector<sampledata::Sentence> &sentences)
    {
        sampledata::WriteTalkScript(dir.path() / "Playlist/talk.script", sentences,
                                    sampledata::SmallLexicon());
        theApp.m_strCurScriptPath = dir.programPath() + "Playlist\\talk.script";
        view->LoadSubtitleForMedia();
        ASSERT_EQ(theApp.m_nLineCount, int(sentences.size()));
        ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 5000));
        view->StartSentenceTracking(theApp.m_strCurScriptPath);
    }

    void Tick() { ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 300)); }
    void Command(UINT nID) { view->SendMessage(WM_COMMAND, nID, 0); }

    CRichEditCtrl &edit() const { return view->GetRichEditCtrl(); }
    CString SelectedText() const { return edit().GetSelText(); }
    CString Text() const
    {
        CString strText;
        edit().GetTextRange(0, edit().GetTextLength(), strText);
        return strText;
    }
    // The client point of the middle of character nChar's line, at that character.
    CPoint PointOf(int nChar) const
    {
        CPoint pt = edit().PosFromChar(UINT(nChar));
        pt.x += 2;
        pt.y += 4;
        return pt;
    }

    CRect viewRect{0, 0, 500, 300}; // a fixture may set another size in its constructor
    TempProgramDir dir;
    CWnd frame;
    CQuillmereReaderView *view = nullptr;

    static inline std::unique_ptr<PlayerFolder> s_folder;
    static inline std::unique_ptr<CVlcPlayer> s_player;
};
