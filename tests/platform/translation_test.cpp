// The toolkit's own windows speak the program's language: message boxes, file and colour dialogs
// and a web view's menu, as shown in a test session; a missing translation changes nothing.

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <utime.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/toolkit_hooks.h"
#include "platform/win/translation.h"
#include "tests/platform/tempdir.h"

namespace {

// SetUp turns on the showing of toolkit windows so that each one shown is recorded. TearDown turns
// it off and clears the window, file dialog and other records, so Last() in the next test cannot
// see this test's windows.
class ToolkitTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearToolkitWindows();
        afxtest::SetToolkitWindowsShown(true);
    }
    void TearDown() override
    {
        afxtest::SetToolkitWindowsShown(false);
        afxtest::ClearToolkitWindows();
        afxtest::ClearRecords();
        afxtest::ClearFileDialogs();
    }
    // Returns the most recent record, or an empty static record when nothing was recorded, so a
    // window that never showed makes the checks fail instead of reading past the end.
    static const afxtest::ToolkitWindowRecord &Last()
    {
        static const afxtest::ToolkitWindowRecord none;
        const auto &records = afxtest::ToolkitWindows();
        return records.empty() ? none : records.back();
    }
    // True when any text of the record contains the given text as a substring, so "Cancel" would
    // also match a longer label that contains it.
    static bool Shows(const afxtest::ToolkitWindowRecord &r, const char *text)
    {
        return std::any_of(r.texts.begin(), r.texts.end(),
                           [&](const CString &t) { return t.Find(text) >= 0; });
    }
    // Joins every text with " | " after it, for failure messages.
    static std::string Texts(const afxtest::ToolkitWindowRecord &r)
    {
        std::string all;
        for (const CString &t : r.texts)
            all += std::string(t.GetString()) + " | ";
        return all;
    }
};

// The buttons read in Chinese and still answer as the type says; the title is never cut: the box
// is wider than its title and the title bar's icon and buttons.
TEST_F(ToolkitTexts, MessageBoxButtonsReadInChineseAndTheTitleFits)
{
    const struct
    {
        UINT type;
        std::vector<const char *> buttons;
        int answer; // the first button's
    } cases[] = {
        {MB_OK, {"确定"}, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {"确定", "取消"}, IDOK},
        {MB_YESNO, {"是", "否"}, IDYES},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // In a test session the box is answered with its first button, so the return value checks
        // that the Chinese labels still give the IDs the type asks for.
        EXPECT_EQ(MessageBox(nullptr, "您确定要清空生词库吗？", "QuillmereReader", c.type),
                  c.answer);
        const afxtest::ToolkitWindowRecord &box = Last();
        EXPECT_EQ(box.kind, "message box");
        EXPECT_EQ(box.title, "QuillmereReader");
        for (const char *button : c.buttons)
            EXPECT_TRUE(Shows(box, button)) << button << ": " << Texts(box);
        // Because matching is by substring, none of the English labels may appear anywhere in any
        // text of the box.
        for (const char *english : {"OK", "Cancel", "Yes", "No"})
            EXPECT_FALSE(Shows(box, english)) << english << ": " << Texts(box);
        // The box must be at least 100 pixels wider than the measured title, leaving room for the
        // title bar's icon and buttons.
        EXPECT_GE(box.width, box.titleWidth + 100) << "title " << box.titleWidth;
    }
}

TEST_F(ToolkitTexts, FileAndColourDialogsReadInChinese)
{
    TempDir dir;
    const CString strFolder = dir.Program();
    const struct
    {
        BOOL bOpen;
        std::vector<const char *> texts;
    } cases[] = {
        {TRUE, {"打开", "取消", "查找范围", "文件名", "文件类型"}},
        {FALSE, {"保存", "取消", "查找范围", "文件名"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bOpen);
        // The filter uses the pipe-separated form, closed by a double pipe.
        CFileDialog dlg(c.bOpen, "txt", nullptr, 0, "文本文件 (*.txt)|*.txt||");
        // lpstrInitialDir holds only a pointer, so strFolder has to outlive DoModal.
        dlg.m_ofn.lpstrInitialDir = strFolder;
        // A file dialog shown in a test session is expected to close as cancelled.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const afxtest::ToolkitWindowRecord &shown = Last();
        EXPECT_EQ(shown.kind, "file dialog");
        // A label may appear in the window title rather than among the texts, so either place is
        // accepted.
        for (const char *text : c.texts)
            EXPECT_TRUE(Shows(shown, text) || shown.title.Find(text) >= 0)
                << text << ": " << Texts(shown);
        for (const char *english : {"Open", "Save", "Cancel", "Look in", "File name"})
            EXPECT_FALSE(Shows(shown, english)) << english << ": " << Texts(shown);
    }

    // The colour dialog is checked for its Chinese title and a Chinese cancel button.
    CColorDialog colours(RGB(255, 0, 0));
    EXPECT_EQ(colours.DoModal(), IDCANCEL);
    EXPECT_EQ(Last().kind, "colour dialog");
    EXPECT_EQ(Last().title, "选择颜色");
    EXPECT_TRUE(Shows(Last(), "取消")) << Texts(Last());
}

// The filters read as the program wrote their descriptions, each pattern once in use; the file
// list's columns show their texts whole, the date as a Chinese desktop writes it.
TEST_F(ToolkitTexts, FileDialogsShowTheFiltersAsWrittenAndTheFileListWhole)
{
    TempDir dir;
    // The long name checks that the name column is not cut, and the 123456 bytes give the size
    // column a value.
    dir.WriteFile("a talk recorded in the morning.wav", std::string(123456, 'w'));
    dir.WriteFile("notes.txt", "notes");
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 14;
    when.tm_hour = 3;
    when.tm_min = 58;
    when.tm_isdst = -1;
    // With tm_isdst set to -1, mktime reads the fields as local time and works out daylight saving
    // itself. tm_mon 11 is December because months count from 0, so the listed date is 2026/12/14
    // 03:58.
    const std::time_t modified = std::mktime(&when);
    for (const char *name : {"a talk recorded in the morning.wav", "notes.txt"}) {
        const utimbuf times{modified, modified};
        // Both files get the same access and modification time, so whichever file a filter lists
        // shows that date.
        ASSERT_EQ(utime(dir.Os(name).c_str(), &times), 0);
    }
    // The second filter repeats a pattern and already names its patterns in the description; the
    // third has two filters, and only the first of them applies when the dialog opens.
    const struct
    {
        const char *filter;
        std::vector<const char *> shown;
        const char *file; // the one file the first filter lists
    } cases[] = {
        {"MyType Files (*.wav)|*.wav||",
         {"MyType Files (*.wav)"},
         "a talk recorded in the morning.wav"},
        {"文本文件( *.txt;*.txt; )|*.txt;*.txt;||", {"文本文件( *.txt;*.txt; )"}, "notes.txt"},
        {"文本文件|*.txt|所有文件|*.*||", {"文本文件", "所有文件"}, "notes.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        CFileDialog dlg(TRUE, nullptr, nullptr, 0, c.filter);
        const CString strFolder = dir.Program();
        dlg.m_ofn.lpstrInitialDir = strFolder;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const afxtest::ToolkitWindowRecord &shown = Last();
        // Each description must appear as one whole text exactly as written, with nothing appended
        // to it.
        for (const char *description : c.shown)
            EXPECT_NE(std::find(shown.texts.begin(), shown.texts.end(), CString(description)),
                      shown.texts.end())
                << description << ": " << Texts(shown);
        // A repeated pattern must be listed once, and no second group of patterns may follow the
        // description's own parentheses.
        EXPECT_FALSE(Shows(shown, "*.txt *.txt")) << Texts(shown);
        EXPECT_FALSE(Shows(shown, ") (")) << Texts(shown);
        std::string cells;
        for (const CString &t : shown.cells)
            cells += std::string(t.GetString()) + " | ";
        // Only the file that matches the first filter is listed, in four columns: the wav filter
        // leaves out notes.txt, and the txt filters leave out the wav file.
        ASSERT_EQ(shown.cells.size(), 4u) << "one file, in four columns: " << cells;
        EXPECT_EQ(shown.cells[0], c.file);
        EXPECT_EQ(shown.cells[3], "2026/12/14 03:58");
        // gtest evaluates the streamed message only when the check fails, so front() is read only
        // when cutCells has an entry.
        EXPECT_TRUE(shown.cutCells.empty()) << shown.cutCells.front().GetString();
    }
}

// A right click on a link of a web page shows the toolkit's menu of the page in Chinese.
TEST_F(ToolkitTexts, AWebPagesMenuReadsInChinese)
{
    TempDir dir;
    std::string links;
    // Two hundred words make the link wide enough to lie under the right-click point.
    for (int i = 0; i < 200; ++i)
        links += "word ";
    dir.WriteFile("page.html",
                  "<html><body><a href=\"other.html\">" + links + "</a></body></html>");
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    host.ShowWindow(SW_SHOW);
    auto *view = new CHtmlView; // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host,
                             AFX_IDW_PANE_FIRST, nullptr));
    // Navigate2 is given the program form of the page's path.
    view->Navigate2(dir.Program("page.html"));
    afxtest::ProcessEvents();
    // A right button press and release over the link is expected to open the page's menu.
    afxtest::SimulateMouse(view->GetSafeHwnd(), WM_RBUTTONDOWN, POINT{60, 40});
    afxtest::SimulateMouse(view->GetSafeHwnd(), WM_RBUTTONUP, POINT{60, 40});
    afxtest::ProcessEvents();
    // SetUp cleared earlier records, so exactly one window, the menu, must have been recorded in
    // this test.
    ASSERT_EQ(afxtest::ToolkitWindows().size(), 1u);
    const afxtest::ToolkitWindowRecord &menu = Last();
    EXPECT_EQ(menu.kind, "menu");
    for (const char *text : {"复制", "复制链接地址", "全选"})
        EXPECT_TRUE(Shows(menu, text)) << text << ": " << Texts(menu);
    for (const char *english : {"Copy", "Select All"})
        EXPECT_FALSE(Shows(menu, english)) << english << ": " << Texts(menu);
    host.DestroyWindow();
}

// Without the translation's file in the folder nothing changes: the toolkit keeps the texts it
// has; the toolkit's own folder has it.
TEST_F(ToolkitTexts, AMissingTranslationChangesNothing)
{
    TempDir empty;
    // The load fails for a folder that does not hold the file, yet the box below still reads in
    // Chinese, so the failed load leaves the translation already in place.
    EXPECT_FALSE(AfxLoadToolkitTranslation(empty.Os().c_str()));
    MessageBox(nullptr, "text", "QuillmereReader", MB_OKCANCEL);
    EXPECT_TRUE(Shows(Last(), "确定")) << Texts(Last());
    // nullptr means the toolkit's own folder, which holds the file, so this load succeeds.
    EXPECT_TRUE(AfxLoadToolkitTranslation(nullptr));
    MessageBox(nullptr, "text", "QuillmereReader", MB_OKCANCEL);
    EXPECT_TRUE(Shows(Last(), "取消")) << Texts(Last());
}

} // namespace
