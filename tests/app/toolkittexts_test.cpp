// The toolkit's windows the learner meets in the vocabulary view, shown as outside tests: the
// word book's export dialog, the confirmation before emptying it, and the word browser's menu
// all read in Chinese, and the confirmation shows the program's whole title.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/testing/toolkit_hooks.h"
#include "resources/resource.h"
#include "tests/app/wordmanagementfixture.h"
#include "tools/sampledata.h"

namespace {

// Starts the program on talk 1 with a two-word vocabulary book and opens the word book in the
// vocabulary view. Only then does it clear the toolkit-window records, so each test sees just the
// windows its own steps open.
class VocabularyToolkitTexts : public WordManagementFixture
{
protected:
    void SetUp() override
    {
        PrepareStart();
        WriteSmallProgramFolder();
        sampledata::WriteVocabularyBook(folder.file("AppData/UserData/UnKownWord.script"),
                                        {"study", "walk"});
        ASSERT_NO_FATAL_FAILURE(StartWithTalk("Playlist/talk1.script", "Playlist/talk1.mp4"));
        ASSERT_NO_FATAL_FAILURE(EnterVocabularyView());
        Command(ID_UNKOWNWORD);
        afxtest::ClearToolkitWindows();
        afxtest::SetToolkitWindowsShown(true);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base fixture's teardown, so no later
        // test inherits shown windows or stale records.
        afxtest::SetToolkitWindowsShown(false);
        afxtest::ClearToolkitWindows();
        WordManagementFixture::TearDown();
    }
    CMFCRibbonBaseElement *BookButton() const
    {
        // Looked up by command ID inside the vocabulary category; the test chooses the export and
        // empty commands among this button's sub-items.
        return frame->m_wndRibbonBar.GetCategory(kVocabularyCategory)->FindByID(ID_UNKOWNWORD);
    }
    static bool Shows(const afxtest::ToolkitWindowRecord &r, const char *text)
    {
        // Substring match over every recorded text, so "取消" also matches a longer label, and a
        // record with no texts never matches.
        return std::any_of(r.texts.begin(), r.texts.end(),
                           [&](const CString &t) { return t.Find(text) >= 0; });
    }
};

TEST_F(VocabularyToolkitTexts, ExportDialogConfirmationAndWordBrowserMenuReadInChinese)
{
    ASSERT_TRUE(afxtest::ChooseSubItem(BookButton(), ID_EXPORT_WORD)); // cancelled
    // Checked first because calling back() on an empty vector is undefined.
    ASSERT_FALSE(afxtest::ToolkitWindows().empty());
    // Copied by value, so later clearing of the records leaves this one intact.
    const afxtest::ToolkitWindowRecord dialog = afxtest::ToolkitWindows().back();
    EXPECT_EQ(dialog.kind, "file dialog");
    for (const char *text : {"保存", "取消", "文件名"})
        EXPECT_TRUE(Shows(dialog, text)) << text;

    // The queued cancel is the answer the next message box returns, so the confirmation is
    // recorded without a real reply.
    afxtest::QueueMessageBoxAnswer(IDCANCEL);
    ASSERT_TRUE(afxtest::ChooseSubItem(BookButton(), ID_DELETE_ALLWORD));
    const afxtest::ToolkitWindowRecord box = afxtest::ToolkitWindows().back();
    EXPECT_EQ(box.kind, "message box");
    EXPECT_TRUE(Shows(box, "您确定要清空生词库吗？"));
    EXPECT_TRUE(Shows(box, "确定"));
    EXPECT_TRUE(Shows(box, "取消"));
    EXPECT_EQ(box.title, AfxGetAppName());
    // Beyond the title's measured width, 100 pixels must remain for the title bar's buttons.
    EXPECT_GE(box.width, box.titleWidth + 100) << "the whole title beside the title bar's buttons";

    // The word browser shows the word's page; a right click on it opens the page's menu.
    PressListLine(0);
    afxtest::ProcessEvents();
    // Events are processed before clearing, so nothing left from pressing the list line remains
    // and the last record is the right click's menu.
    afxtest::ClearToolkitWindows();
    const HWND hBrowser = view->m_browserWord.GetSafeHwnd();
    ASSERT_NE(hBrowser, nullptr);
    afxtest::SimulateMouse(hBrowser, WM_RBUTTONDOWN, POINT{20, 12});
    afxtest::SimulateMouse(hBrowser, WM_RBUTTONUP, POINT{20, 12});
    afxtest::ProcessEvents();
    ASSERT_FALSE(afxtest::ToolkitWindows().empty());
    const afxtest::ToolkitWindowRecord menu = afxtest::ToolkitWindows().back();
    EXPECT_EQ(menu.kind, "menu");
    EXPECT_TRUE(Shows(menu, "全选"));
    // The menu must carry no English label beside the Chinese one.
    EXPECT_FALSE(Shows(menu, "Select All"));
}

} // namespace
