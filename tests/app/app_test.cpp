// Start-up and shut-down of the application object on a temporary program folder.

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "app/quillmerereaderdoc.h"
#include "platform/net/wininet.h"
#include "platform/testing/hooks.h"
#include "platform/testing/net_hooks.h"
#include "tests/support/fixtures.h"
#include "tests/support/httpserver.h"
#include "tests/support/wait.h"

namespace {

// Every test here starts the one global theApp on its own TempProgramDir. Since theApp outlives
// each test, SetUp and TearDown reset the shared afxtest records and the command line so that no
// test sees another's state.
class AppStart : public testing::Test
{
protected:
    void SetUp() override
    {
        // The afxtest records are cleared before each test so that MessageBoxes() and ShellOpens()
        // count only this test's calls. An empty command line means start-up opens no named file
        // unless a test sets one.
        afxtest::ClearRecords();
        AfxSetCommandLine({});
    }
    void TearDown() override
    {
        // If a test failed before InitInstance made a window, m_pMainWnd is still null and nothing
        // is destroyed. Otherwise destroying the frame must clear theApp.m_pMainWnd, which the
        // next line checks.
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        afxtest::ClearRecords();
    }
    // Returns nullptr rather than crashing when there is no main window, the window is not a
    // CFrameWnd, or its active document is not a CQuillmereReaderDoc. That lets tests assert on
    // the pointer first.
    CQuillmereReaderDoc *document()
    {
        auto *frame = dynamic_cast<CFrameWnd *>(theApp.m_pMainWnd);
        return frame ? dynamic_cast<CQuillmereReaderDoc *>(frame->GetActiveDocument()) : nullptr;
    }
    TempProgramDir dir;
};

// On a plain start the frame is visible, maximised and registered as a drop target. The untitled
// document's title also heads the frame as "title - QuillmereReader", and no message box appears.
TEST_F(AppStart, StartsMaximisedAcceptingDropsAndExitsCleanly)
{
    ASSERT_TRUE(theApp.InitInstance());
    CWnd *main = theApp.m_pMainWnd;
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsWindowVisible());
    EXPECT_TRUE(main->IsZoomed());
    EXPECT_TRUE(main->IsDropTarget());
    ASSERT_NE(document(), nullptr);
    EXPECT_EQ(document()->GetTitle(), "未载入文件");
    CString title;
    main->GetWindowText(title);
    EXPECT_EQ(title, "未载入文件 - QuillmereReader");
    EXPECT_TRUE(afxtest::MessageBoxes().empty());
    // The document type is recorded with the desktop at every start.
    EXPECT_EQ(theApp.GetProfileString("Shell", ".QuillmereReader"), "QuillmereReader.Document");
    EXPECT_EQ(theApp.GetContextMenuManager()->GetMenuByName("编辑"), 119u);
    EXPECT_EQ(theApp.ExitInstance(), 0);
    AfxCancelInternetRequests(FALSE);
}

// The server delays its headers by 30000 ms, so the update dialog's download worker stays blocked
// inside the request. The test checks that ExitInstance still returns 0 and that
// CUpdateDlg::WaitForWorkers(0) then finds no worker left.
TEST_F(AppStart, ExitEndsAWorkerWaitingOnTheNetwork)
{
    TestHttpServer server;
    TestHttpServer::Response silent;
    silent.headerDelayMs = 30000;
    server.Route("/slow", silent);
    afxtest::SetInternetConnected(1);
    ASSERT_TRUE(theApp.InitInstance());
    auto *frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->m_dlgUpdate.StartDownload(server.Url("/slow").c_str(), dir.programPath() + "slow.bin");
    // Waiting until the server has seen exactly one request ensures the worker is already inside
    // its network call when exit begins. The wait gives up after ten seconds.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }, std::chrono::seconds(10)));

    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_TRUE(CUpdateDlg::WaitForWorkers(0)) << "a worker outlived the exit";
    AfxCancelInternetRequests(FALSE);
    afxtest::SetInternetConnected(-1);
}

TEST_F(AppStart, MembersThatStartUpLeavesAloneReadZero)
{
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nFontCharset, 0);
    EXPECT_TRUE(theApp.m_rcSavedCursorArea.IsRectNull());
    EXPECT_EQ(std::size(theApp.m_arrSentenceOffset), size_t(MAX_SENTENCE_COUNT));
    EXPECT_EQ(theApp.m_dwRestartManagerSupportFlags, 0x3Fu);
    EXPECT_EQ(theApp.m_strAppID, "QuillmereReader.AppID.NoVersion");
}

// The bytes are not a document, yet start-up succeeds. The title is the bare file name and the
// path is the full one. The name's Chinese characters put a non-ASCII path through the command
// line.
TEST_F(AppStart, FileArgumentNamesTheDocumentWithoutReadingIt)
{
    dir.writeFile("talks\\第一课.QuillmereReader", "not a document at all \x01\x02");
    CString path = dir.programPath() + "talks\\第一课.QuillmereReader";
    AfxSetCommandLine({path});
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_NE(document(), nullptr);
    EXPECT_EQ(document()->GetTitle(), "第一课.QuillmereReader");
    EXPECT_EQ(document()->GetPathName(), path);
}

TEST_F(AppStart, MissingDocumentFileEndsStartUpWithAMessage)
{
    // A path to a file that does not exist makes InitInstance return false. It shows exactly one
    // message box and leaves no main window.
    AfxSetCommandLine({dir.programPath() + "nothing.QuillmereReader"});
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(afxtest::MessageBoxes().size(), 1u);
}

TEST_F(AppStart, OleFailureShowsStringOneHundredAndEndsStartUp)
{
    // The OLE failure hook is switched off right after InitInstance and before any ASSERT, so a
    // failed assertion cannot leave OLE failing for the following tests.
    afxtest::FailOleInit(true);
    EXPECT_FALSE(theApp.InitInstance());
    afxtest::FailOleInit(false);
    ASSERT_EQ(afxtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(afxtest::MessageBoxes()[0].text, "OLE 初始化失败。请确保 OLE 库是正确的版本。");
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

// About shell-opens AppData\Help\Help.html under the program folder with the verb "open". While
// the file is missing, the open is recorded as failed and no message box follows. Once the file is
// written, a second About succeeds.
TEST_F(AppStart, AboutOpensTheHelpPageAndAMissingPageChangesNothing)
{
    ASSERT_TRUE(theApp.InitInstance());
    theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].file, dir.programPath() + "AppData\\Help\\Help.html");
    EXPECT_EQ(afxtest::ShellOpens()[0].verb, "open");
    EXPECT_FALSE(afxtest::ShellOpens()[0].succeeded);

    dir.writeFile("AppData\\Help\\Help.html", "<html></html>");
    theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    ASSERT_EQ(afxtest::ShellOpens().size(), 2u);
    EXPECT_TRUE(afxtest::ShellOpens()[1].succeeded);
    EXPECT_TRUE(afxtest::MessageBoxes().empty());
}

} // namespace
