// The help view: the help page filling the view, loaded again a second later, the update page's
// controls hidden; and that page's file routines.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/updateformview.h"
#include "platform/testing/hooks.h"
#include "platform/web/navigation.h"
#include "tests/support/fixtures.h"

namespace {

// Each test gets a help page written into a temporary program folder and a CUpdateFormView created
// inside a shown frame, so the view's handlers run against real child windows.
class HelpView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path the view is expected to navigate to; each recorded navigation's url is compared
        // against it.
        theApp.m_strHelpHtmlPath = dir.programPath() + "AppData\\Help\\Help.html";
        // Cleared so the test can see the ID_SHOW_HELP command set it to "help".
        theApp.m_strHelpMark.Empty();
        dir.writeFile("AppData\\Help\\Help.html", "<html><body>help text</body></html>");
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                    nullptr, 0));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CUpdateFormView);
        view = dynamic_cast<CUpdateFormView *>(frame->CreateView(&context, 424));
        ASSERT_NE(view, nullptr);
        view->OnInitialUpdate();
        // Gives the view the 600 by 400 client area that the first browser size check expects.
        view->MoveWindow(0, 0, 600, 400);
        frame->ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
        // Dropped so that the navigation counts in each test begin at the help command, not at
        // anything the setup caused.
        afxtest::ClearNavigations();
    }
    void TearDown() override { frame->DestroyWindow(); }

    // The browser's rectangle in the view's client coordinates, so it compares directly with the
    // sizes given to MoveWindow.
    CRect BrowserRect() const
    {
        CRect rect;
        view->m_browser.GetWindowRect(&rect);
        view->ScreenToClient(&rect);
        return rect;
    }
    // Runs the update-UI pass for ID_SHOW_HELP on the view; the expectation fails unless the view
    // handles it, and the check state it set is returned: 0 before help is shown, 1 after.
    int Checked()
    {
        CCmdUI ui;
        ui.m_nID = ID_SHOW_HELP;
        EXPECT_TRUE(ui.DoUpdate(view, FALSE));
        return ui.m_nCheck;
    }

    TempProgramDir dir;
    CFrameWnd *frame = nullptr; // deleted with its window
    CUpdateFormView *view = nullptr;
};

TEST_F(HelpView, ShowHelpFillsTheViewAndLoadsThePageAgainASecondLater)
{
    EXPECT_EQ(Checked(), 0);
    view->SendMessage(WM_COMMAND, ID_SHOW_HELP, 0);
    EXPECT_EQ(theApp.m_strHelpMark, "help");
    EXPECT_EQ(Checked(), 1);
    EXPECT_EQ(BrowserRect(), CRect(0, 0, 600, 400));
    ASSERT_EQ(afxtest::Navigations().size(), 1u);
    EXPECT_EQ(afxtest::Navigations()[0].window, view->m_browser.GetSafeHwnd());
    EXPECT_EQ(afxtest::Navigations()[0].url, theApp.m_strHelpHtmlPath);
    EXPECT_EQ(afxtest::WebViewText(view->m_browser.GetSafeHwnd()).Trim(), "help text");
    for (UINT nID :
         {IDC_RICHEDIT_UPDATE1, IDC_RICHEDIT_UPDATE2, IDC_PROGRESS_UPDATE1, IDC_PROGRESS_UPDATE2,
          IDC_PROGRESS_UPDATE3, IDC_PROGRESS_UPDATE4, IDC_PROGRESS_UPDATE5}) {
        SCOPED_TRACE(nID);
        ASSERT_NE(view->GetDlgItem(int(nID)), nullptr);
        EXPECT_FALSE(view->GetDlgItem(int(nID))->IsWindowVisible());
    }

    // A later size change leaves the browser as it is until the second load sizes it again.
    view->MoveWindow(0, 0, 700, 500);
    EXPECT_EQ(BrowserRect(), CRect(0, 0, 600, 400));
    // The reload is a one-shot 1000 ms timer: after it fires once it is gone, so the second
    // FireTimer below returns false.
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), CUpdateFormView::TIMER_RELOAD_HELP), 1000u);
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), CUpdateFormView::TIMER_RELOAD_HELP));
    // The reload sizes the browser to the view's current 700 by 500 client area and navigates to
    // the same help page a second time.
    EXPECT_EQ(BrowserRect(), CRect(0, 0, 700, 500));
    ASSERT_EQ(afxtest::Navigations().size(), 2u);
    EXPECT_EQ(afxtest::Navigations()[1].url, theApp.m_strHelpHtmlPath);
    EXPECT_FALSE(afxtest::FireTimer(view->GetSafeHwnd(), CUpdateFormView::TIMER_RELOAD_HELP));
    // With the timer gone, later size changes no longer reach the browser.
    view->MoveWindow(0, 0, 500, 300);
    EXPECT_EQ(BrowserRect(), CRect(0, 0, 700, 500));
    EXPECT_EQ(Checked(), 1);
}

TEST_F(HelpView, UpdatePageFileRoutines)
{
    const CString root = dir.programPath() + "Update\\";
    // Every file holds 5 bytes; the names mix underscore-digit endings, a suffix after the digit,
    // subfolders and a plain name.
    for (const char *name : {"a_0", "a_4", "a_5", "b_0.txt", "sub\\c_2", "sub\\deep\\d_3", "e"})
        dir.writeFile((CString("Update\\") + name).GetString(), "12345");
    view->ListFilesRecursive(root);
    // The expected results: names ending in an underscore and a digit from 0 to 4 are removed at
    // every folder depth, while "a_5", "b_0.txt" with text after the digit, and "e" remain.
    for (const auto &[name, bKept] :
         std::initializer_list<std::pair<const char *, bool>>{{"a_0", false},
                                                              {"a_4", false},
                                                              {"a_5", true},
                                                              {"b_0.txt", true},
                                                              {"sub/c_2", false},
                                                              {"sub/deep/d_3", false},
                                                              {"e", true}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::filesystem::exists(dir.path() / "Update" / name), bKept);
    }

    // IsFolder gives 1 only for an existing folder; a file or a missing path gives 0.
    EXPECT_EQ(view->IsFolder(root + "sub"), 1);
    EXPECT_EQ(view->IsFolder(root + "e"), 0);
    EXPECT_EQ(view->IsFolder(root + "none"), 0);
    EXPECT_TRUE(view->MakeFolder(root + "made"));
    EXPECT_EQ(view->IsFolder(root + "made"), 1);
    // Making a folder that already exists fails.
    EXPECT_FALSE(view->MakeFolder(root + "made"));
    EXPECT_TRUE(view->FileExists(root + "e"));
    EXPECT_FALSE(view->FileExists(root + "none"));
    // Both size routines report 5 for the 5-byte file and 0 for a missing one.
    EXPECT_EQ(view->GetFileSizeByFind(root + "e"), 5u);
    EXPECT_EQ(view->GetFileSizeByStatus(root + "e"), 5u);
    EXPECT_EQ(view->GetFileSizeByFind(root + "none"), 0u);
    EXPECT_EQ(view->GetFileSizeByStatus(root + "none"), 0u);

    // Sizes compared as texts; a missing file counts as size 0; the third list sets the count
    // and an entry missing from the others differs.
    view->m_arrFilePaths.Add(root + "e");
    view->m_arrFilePaths.Add(root + "none");
    view->m_arrExpectedSizes.Add("5");
    view->m_arrExpectedSizes.Add("0");
    view->m_arrEntries.Add("e");
    view->m_arrEntries.Add("none");
    EXPECT_EQ(view->CompareFileSizes(), 1);
    // "05" and "5" are the same number but different texts, so this pair now differs.
    view->m_arrExpectedSizes[0] = "05";
    EXPECT_EQ(view->CompareFileSizes(), 0);
    EXPECT_EQ(view->m_nMismatch, 1);
    view->m_arrExpectedSizes[0] = "5";
    view->m_arrEntries.Add("more");
    EXPECT_EQ(view->CompareFileSizes(), 0);

    // Each append adds its text and a CRLF line end after what the box already holds, as the
    // expected texts show.
    view->AppendToFirstBox("one");
    view->AppendToFirstBox("two");
    view->AppendToSecondBox("three");
    CString strText;
    view->m_editFirst.GetWindowText(strText);
    EXPECT_EQ(strText, "one\r\ntwo\r\n");
    view->m_editSecond.GetWindowText(strText);
    EXPECT_EQ(strText, "three\r\n");
}

} // namespace
