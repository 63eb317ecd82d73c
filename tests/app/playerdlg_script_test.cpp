// Another talk's subtitle database chosen in the player window's load-subtitle dialog, with the
// real main frame and reading view: the model, the reading view and the generated files all
// belong to the chosen talk.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/menu_hooks.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tests/playback/media.h"
#include "tests/support/fixtures.h"
#include "tools/fixtures.h"

namespace {

// Each test starts the real application through InitInstance with an empty command line and drives
// its main frame. The file-dialog and popup-menu records are cleared first, so queued answers and
// recorded dialogs belong to this test alone.
class PlayerLoadsScript : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        afxtest::ClearPopupMenus();
        AfxSetCommandLine({});
        ASSERT_TRUE(theApp.InitInstance());
        // The cast yields null when the main window is not a CMainFrame, and the assertion then
        // stops SetUp before any test touches the frame.
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The main window is destroyed only when the start created one. The records are cleared
        // again so nothing queued here reaches the next test's start.
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }
    CString ProgramPath(const char *name) const { return FromOsPath(folder.file(name).string()); }
    CString ViewText()
    {
        // When the active view is not a reading view, an empty string comes back, so a Find on it
        // gives -1 and the check fails rather than crashing.
        auto *view = dynamic_cast<CQuillmereReaderView *>(frame->GetActiveView());
        if (!view)
            return "";
        CString text;
        CRichEditCtrl &edit = view->GetRichEditCtrl();
        edit.GetTextRange(0, edit.GetTextLength(), text);
        return text;
    }

    PlayerFolder folder;
    CMainFrame *frame = nullptr;
};

TEST_F(PlayerLoadsScript, AnotherTalksDatabaseIsLoadedBeforeItsFilesAreWritten)
{
    sampledata::WriteTalkScript(folder.file("first.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    sampledata::WriteTalkScript(folder.file("other.script"),
                                {{500, 1500, "Rivers run to the sea.", "河流奔向大海。"},
                                 {2000, 3000, "Birds fly south.", "鸟儿南飞。"}},
                                sampledata::SmallLexicon());
    // The first talk is laid out in the reader. Then the media path is set and m_bHasScript is
    // cleared, so the later check that it is 1 shows the load set it.
    theApp.m_strCurScriptPath = ProgramPath("first.script");
    frame->OpenScriptInReader();
    ASSERT_GE(ViewText().Find("She studies words."), 0);
    theApp.m_strCurMediaPath = ProgramPath("first.mp4");
    theApp.m_bHasScript = 0;

    CPlayerDlg &dlg = frame->m_wndPlayerPane.m_dlgPlayer;
    // Both answers are queued before ShowContextMenu because the menu and the file dialog both run
    // inside that call. The menu answer picks the load-subtitle command whatever items it holds,
    // and the dialog returns other.script.
    afxtest::QueueFileDialogAnswer({ProgramPath("other.script")});
    afxtest::QueuePopupMenuAnswer(
        [](const afxtest::PopupMenuRecord &) { return UINT(ID_PLAYER_LOAD_SUBTITLE); });
    dlg.ShowContextMenu();
    afxtest::ProcessEvents();

    // Exactly one recorded file dialog shows that the menu's command ran.
    ASSERT_EQ(afxtest::FileDialogs().size(), 1u) << "the load-subtitle command did not run";
    EXPECT_EQ(theApp.m_strCurScriptPath, ProgramPath("other.script"));
    EXPECT_EQ(theApp.m_bHasScript, 1);
    EXPECT_EQ(theApp.m_nLineCount, 2);
    const CString text = ViewText();
    EXPECT_GE(text.Find("Rivers run to the sea."), 0);
    EXPECT_LT(text.Find("She studies words."), 0);
    EXPECT_EQ(theApp.m_nSubtitleState, SUBTITLE_STATE_ASS_BOTH);
    // The bilingual file holds the other talk's second sentence and none of the first talk's, so
    // it was written from the newly loaded database.
    const std::string both = ReadBytes(ToOsPath(theApp.m_strAssBothPath));
    EXPECT_NE(both.find("Birds fly south."), std::string::npos) << theApp.m_strAssBothPath;
    EXPECT_EQ(both.find("She studies words."), std::string::npos);
}

} // namespace
