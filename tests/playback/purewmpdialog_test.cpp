// The video host on real libvlc offscreen: Enter and Escape, the video surface on resizing, the
// black background, the subtitle choices and opening a file or an address.

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "tests/playback/media.h"
#include "tests/support/httpserver.h"
#include "tests/support/playerstates.h"

namespace {

// A subtitle file with one line over the first minute.
std::string OneLineAss(const char *pszText)
{
    // The dialogue runs from 0:00:00.00 to 0:01:00.00 with zero margins, so the given text is on
    // screen for the whole first minute; CR LF ends each line.
    return std::string("[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                       "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                       "Text\r\nDialogue: 0,0:00:00.00,0:01:00.00,Default,,0,0,0,,")
           + pszText + "\r\n";
}

// Each test gets a new dialog, placed at 100,50 with a size of 500 by 400 and shown, and pending
// events are processed so its layout has run before the test acts. The playback-started flag is
// cleared both before and after, so one test's state cannot leak into the next.
class VideoHost : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strPlaybackStarted.Empty();
        ASSERT_TRUE(dlg.Create(CPureWMPDialog::IDD, nullptr));
        dlg.MoveWindow(100, 50, 500, 400);
        dlg.ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        // The player is stopped before the window it draws into is destroyed.
        dlg.m_player.Stop();
        dlg.DestroyWindow();
        theApp.m_strPlaybackStarted.Empty();
    }
    // Gives the video surface's rectangle in the dialog's client coordinates, so it can be
    // compared directly with GetClientRect.
    CRect SurfaceRect()
    {
        CRect rect;
        dlg.m_staticVideo.GetWindowRect(&rect);
        dlg.ScreenToClient(&rect);
        return rect;
    }
    PlayerFolder folder;
    CPureWMPDialog dlg;
};

TEST_F(VideoHost, StaysOpenPaintsBlackAndTheSurfaceFollowsOnlyOncePlaybackStarted)
{
    // Neither key may close the dialog, although Enter and Escape normally close an MFC dialog
    // through OnOK and OnCancel.
    afxtest::PressKey(dlg.GetSafeHwnd(), VK_RETURN);
    afxtest::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    EXPECT_TRUE(dlg.IsWindowVisible());

    // Below the surface the window shows its own background.
    CRect client;
    dlg.GetClientRect(&client);
    const CRect before = SurfaceRect();
    // A gap of more than 4 pixels below the surface makes sure the pixel sampled 2 above the
    // bottom lies on the window's background and not on the surface.
    ASSERT_LT(before.bottom, client.bottom - 4);
    EXPECT_EQ(
        afxtest::WindowPixel(dlg.GetSafeHwnd(), CPoint(client.Width() / 2, client.bottom - 2)),
        RGB(0, 0, 0));

    // Before playback starts, resizing leaves the surface where it was. Once m_strPlaybackStarted
    // is "true", the next resize stretches the surface over the whole client area.
    dlg.MoveWindow(100, 50, 600, 450);
    afxtest::ProcessEvents();
    EXPECT_EQ(SurfaceRect(), before);
    theApp.m_strPlaybackStarted = "true";
    dlg.MoveWindow(100, 50, 620, 470);
    afxtest::ProcessEvents();
    dlg.GetClientRect(&client);
    EXPECT_EQ(SurfaceRect(), client);
}

TEST_F(VideoHost, SubtitleChoicesTakeTheThreeFilesAddedLast)
{
    media::WriteY4m(folder.file("red.y4m"), 64, 48, 5, 300, media::kRed);
    for (const char *name : {"both.ass", "eng.ass", "chn.ass"})
        media::WriteText(folder.file(name), OneLineAss(name));
    dlg.OpenMediaOrUrl(FromOsPath(folder.file("red.y4m").string()));
    dlg.m_player.Play();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetState() == kPlaying; }));
    for (const char *name : {"both.ass", "eng.ass", "chn.ass"})
        dlg.m_player.SetSubtitleFile(folder.file(name).c_str());
    // The test waits until the player reports four subtitle entries after the three files are
    // added.
    ASSERT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitleCount() == 4; }));

    struct Case
    {
        UINT nID;
        const char *choice;
        int position;
    };
    // Each case pairs a menu command with the name stored in m_strPureWmpSubtitle and the subtitle
    // position the player must reach. Both is 1, Eng is 2 and Chn is 3, following the order in
    // which the files were added, and None is -1.
    for (const Case &c :
         {Case{ID_PUREWMP_SUBTITLE_ENG, "Eng", 2}, Case{ID_PUREWMP_SUBTITLE_BOTH, "Both", 1},
          Case{ID_PUREWMP_SUBTITLE_CHN, "Chn", 3}, Case{ID_PUREWMP_SUBTITLE_NONE, "", -1}}) {
        SCOPED_TRACE(c.choice);
        dlg.SendMessage(WM_COMMAND, c.nID);
        EXPECT_EQ(theApp.m_strPureWmpSubtitle, c.choice);
        EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetSubtitle() == c.position; }));
        // After each command, every menu item is updated through CCmdUI::DoUpdate, and only the
        // chosen one may show a check.
        for (UINT nOther : {ID_PUREWMP_SUBTITLE_BOTH, ID_PUREWMP_SUBTITLE_ENG,
                            ID_PUREWMP_SUBTITLE_CHN, ID_PUREWMP_SUBTITLE_NONE}) {
            CCmdUI state;
            state.m_nID = nOther;
            state.DoUpdate(&dlg, FALSE);
            EXPECT_EQ(state.m_nCheck, nOther == c.nID ? 1 : 0) << nOther;
        }
    }
}

// An http address must make the player request it from the server, while a local path plays the
// file itself; in both cases m_strMediaUrl keeps the string as given.
TEST_F(VideoHost, AnAddressIsOpenedAsALocationAndAPathAsAFile)
{
    TestHttpServer server;
    // The body is 4000 zero bytes, and the test only checks that a request arrived, not that the
    // sound plays.
    server.Route("/talk.wav", 200, std::string(4000, '\0'));
    const CString strUrl = server.Url("/talk.wav").c_str();
    dlg.OpenMediaOrUrl(strUrl);
    EXPECT_EQ(dlg.m_strMediaUrl, strUrl);
    dlg.m_player.Play();
    EXPECT_TRUE(WaitFor([&] { return !server.Requests().empty(); })) << "the address was asked";
    // The stream is stopped before the file is opened, so the second half starts from a stopped
    // player.
    dlg.m_player.Stop();

    sampledata::WriteToneWav(folder.file("tone.wav"), 3000);
    const CString strPath = FromOsPath(folder.file("tone.wav").string());
    dlg.OpenMediaOrUrl(strPath);
    EXPECT_EQ(dlg.m_strMediaUrl, strPath);
    dlg.m_player.Play();
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetState() == kPlaying; }));
}

} // namespace
