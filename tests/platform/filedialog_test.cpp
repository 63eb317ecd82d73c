// File dialogs answered by tests: filters as the dialog reads them, the chosen paths in order,
// single selection and cancelling.

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"

namespace {

// GetStartPosition is null when nothing was chosen. GetNextPathName returns the path at pos and
// moves pos on.
std::vector<CString> Paths(CFileDialog &dialog)
{
    std::vector<CString> paths;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.push_back(dialog.GetNextPathName(pos));
    return paths;
}

TEST(FileDialog, FiltersAreReadAsDescriptionAndPatternPairs)
{
    struct Case
    {
        const char *filter;
        std::vector<std::vector<CString>> expected; // description, then patterns
    } cases[] = {
        {"(*.*)|*.*||", {{"(*.*)", "*.*"}}},
        {"字幕( *.script;*.srt; ) | *.script;*.srt; ) ||",
         {{"字幕( *.script;*.srt; )", "*.script", "*.srt"}}},
        {"Text|*.txt|Both|*.a;*.b||", {{"Text", "*.txt"}, {"Both", "*.a", "*.b"}}},
        {"No end|*.x", {{"No end", "*.x"}}},
        {"", {}},
        {"||", {}},
        {"Lonely", {}},
    };
    // Pieces are split on '|' into a description followed by ';'-separated patterns. The second
    // case shows that blanks and stray pieces around patterns are dropped. A description with no
    // pattern yields nothing, and a missing final "||" is accepted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<std::vector<CString>> got;
        for (const AfxFileFilter &f : AfxParseFileFilter(c.filter)) {
            got.push_back({f.description});
            got.back().insert(got.back().end(), f.patterns.begin(), f.patterns.end());
        }
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_TRUE(AfxParseFileFilter(nullptr).empty());
}

TEST(FileDialog, QueuedAnswersChooseInOrderOrCancel)
{
    // Clears the log of shown dialogs, so the final count covers only this test.
    afxtest::ClearRecords();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The next DoModal takes this queued answer.
    afxtest::QueueFileDialogAnswer({"C:\\m\\b.mp3", "C:\\m\\a.b\\c.mp4"});
    CFileDialog multi(TRUE, "媒体文件", nullptr, 0x20C, "(*.*)|*.*||", &owner);
    multi.m_ofn.lpstrInitialDir = "C:\\m";
    ASSERT_EQ(multi.DoModal(), IDOK);
    EXPECT_EQ(Paths(multi), (std::vector<CString>{"C:\\m\\b.mp3", "C:\\m\\a.b\\c.mp4"}));
    EXPECT_EQ(multi.GetPathName(), "C:\\m\\b.mp3");
    ASSERT_EQ(afxtest::FileDialogs().size(), 1u);
    const afxtest::FileDialogRecord &shown = afxtest::FileDialogs()[0];
    EXPECT_TRUE(shown.bOpen);
    // The record keeps the flags exactly as they were passed to the dialog.
    EXPECT_EQ(shown.flags, DWORD(0x20C));
    EXPECT_EQ(shown.defExt, "媒体文件");
    EXPECT_EQ(shown.initialDir, "C:\\m");
    EXPECT_EQ(shown.owner, owner.GetSafeHwnd());
    ASSERT_EQ(shown.filters.size(), 1u);

    // Without multiple selection only the first path is chosen; its parts are read from the
    // name alone.
    afxtest::QueueFileDialogAnswer({"C:\\x.y\\talk.en.srt", "C:\\other.srt"});
    CFileDialog single(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
    ASSERT_EQ(single.DoModal(), IDOK);
    EXPECT_EQ(Paths(single), (std::vector<CString>{"C:\\x.y\\talk.en.srt"}));
    EXPECT_EQ(single.GetFileName(), "talk.en.srt");
    EXPECT_EQ(single.GetFileExt(), "srt");
    EXPECT_EQ(single.GetFileTitle(), "talk.en");

    // An empty answer and no answer both cancel, and a cancelled dialog holds no path.
    afxtest::QueueFileDialogAnswer({});
    // The empty answer cancels this dialog. Nothing is queued for the next call, so it cancels
    // too. All four DoModal calls are logged, including the cancelled ones.
    EXPECT_EQ(single.DoModal(), IDCANCEL);
    EXPECT_EQ(single.GetStartPosition(), nullptr);
    EXPECT_EQ(single.GetPathName(), "");
    EXPECT_EQ(multi.DoModal(), IDCANCEL);
    EXPECT_TRUE(Paths(multi).empty());
    EXPECT_EQ(afxtest::FileDialogs().size(), 4u);
    owner.DestroyWindow();
}

} // namespace
