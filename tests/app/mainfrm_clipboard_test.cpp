// The frame's clipboard look-up, as the web views ask for it: words and phrases, no repeats, and
// a playing talk paused for it.

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/web/navigation.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/support/playerstates.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace {

class ClipboardLookup : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        theApp.m_strDictSource = "OnWordHome";
        frame->m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
        afxtest::ClearNavigations();
    }
    // The clipboard holds the text when a web view asks for the look-up.
    void LookUp(const char *pszClipboard)
    {
        afxtest::SetClipboardText(pszClipboard);
        frame->SendMessage(WM_COMMAND, ID_LOOKUP_CLIPBOARD_TEXT, 0);
    }
    std::vector<CString> PaneNavigations()
    {
        std::vector<CString> urls;
        for (const auto &record : afxtest::Navigations())
            if (record.window == frame->m_wndWordPane.m_pWordView->GetSafeHwnd())
                urls.push_back(record.url);
        afxtest::ClearNavigations();
        return urls;
    }
    CString ComboText() const
    {
        CString strText;
        frame->m_wndWordPane.m_comboWord.GetWindowText(strText);
        return strText;
    }
};

TEST_F(ClipboardLookup, WordsAreLookedUpPhrasesTranslatedAndNothingTwiceInARow)
{
    LookUp("  run \r\n");
    EXPECT_EQ(theApp.m_strCurWord, "run");
    EXPECT_EQ(PaneNavigations(), std::vector<CString>{theApp.m_strWordHtmlPath});
    EXPECT_EQ(ComboText(), "run");
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());

    // The same text again, an empty clipboard, and one held by another program do nothing.
    frame->m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    LookUp("run");
    LookUp("   ");
    afxtest::FailClipboardOpen(true);
    LookUp("other");
    afxtest::FailClipboardOpen(false);
    EXPECT_TRUE(PaneNavigations().empty());
    EXPECT_FALSE(frame->m_wndWordPane.IsVisible());

    // A blank after the first character makes a phrase for the translation page.
    LookUp("ice cream");
    EXPECT_EQ(PaneNavigations(),
              std::vector<CString>{"http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE)
                                   + "/#auto2auto|ice%20cream"});
    EXPECT_EQ(ComboText(), "ice cream");
    EXPECT_TRUE(frame->m_wndWordPane.IsVisible());
    LookUp("word");
    EXPECT_EQ(theApp.m_strCurWord, "word");
    EXPECT_FALSE(Running(500)) << "nothing plays";
}

TEST_F(ClipboardLookup, PlayingTalkPausesForTheLookUp)
{
    const std::filesystem::path media = folder.file("Playlist/tone.wav");
    sampledata::WriteToneWav(media, 3000, 8000);
    CVlcPlayer &player = frame->MainPlayer();
    player.OpenMedia(theApp.FilePathToUtf8(FromOsPath(media.string())));
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPlaying; })) << "never played";
    theApp.m_strPlayerState = "OnPlay";

    LookUp("run");
    EXPECT_EQ(frame->m_nPlayerStateRead, kPlaying);
    EXPECT_TRUE(WaitFor([&] { return player.GetState() == kPaused; })) << "never paused";
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 500), 200u);
    player.Stop();
}

} // namespace
