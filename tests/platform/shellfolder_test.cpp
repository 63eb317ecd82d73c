// The folder picker as tests answer it.

#include <gtest/gtest.h>

#include "platform/testing/hooks.h"
#include "platform/win/shellfolder.h"
#include "tempdir.h"

namespace {

class FolderPicker : public testing::Test
{
protected:
    // The dialog count checked at the end of the cancel test assumes the records start empty, so
    // they are cleared before and after every test.
    void SetUp() override { afxtest::ClearRecords(); }
    void TearDown() override { afxtest::ClearRecords(); }

    // The folder SHGetPathFromIDList reports for the picker's choice, or nullopt on cancel.
    std::optional<CString> Pick(const char *title, char *displayName = nullptr)
    {
        BROWSEINFO bi{};
        bi.lpszTitle = title;
        bi.ulFlags = BIF_RETURNONLYFSDIRS;
        bi.pszDisplayName = displayName;
        PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&bi);
        if (pidl == nullptr)
            return std::nullopt;
        // Prefilled with non-empty text so the check below can see whether a failed lookup really
        // leaves an empty string rather than leaving the buffer as it was.
        char path[MAX_PATH] = "garbage";
        BOOL ok = SHGetPathFromIDList(pidl, path);
        // The ID list from SHBrowseForFolder belongs to the caller, so it is freed with
        // CoTaskMemFree as soon as the path has been read from it.
        CoTaskMemFree(pidl);
        // Success and a non-empty path must go together: a failed lookup has to leave "", which
        // Pick then returns as an empty CString rather than nullopt.
        EXPECT_EQ(ok != FALSE, path[0] != '\0');
        return CString(path);
    }
};

TEST_F(FolderPicker, ChosenFolderComesBackAsAProgramPath)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Os(U8(u8"视频/第一课")));
    const CString folder = dir.Program("视频\\第一课");
    afxtest::QueueFolderAnswer(folder);
    char name[MAX_PATH] = {};
    EXPECT_EQ(Pick("选择文件夹", name), folder);
    // The display-name buffer receives only the last component of the chosen folder, not the whole
    // program path.
    EXPECT_STREQ(name, "第一课");
    ASSERT_EQ(afxtest::FolderDialogs().size(), 1u);
    EXPECT_EQ(afxtest::FolderDialogs()[0].title, "选择文件夹");
}

TEST_F(FolderPicker, CancelAndChoicesWithoutAFolderGiveNothing)
{
    TempDir dir;
    dir.WriteFile("file.txt", "x");
    afxtest::QueueFolderAnswer(nullptr);
    EXPECT_EQ(Pick("a"), std::nullopt);
    // With no answer queued the picker behaves as a cancel, yet it still counts as a shown dialog:
    // the four counted at the end are a, the unqueued call, b and c.
    EXPECT_EQ(Pick("no answer queued"), std::nullopt);
    // A choice that is no folder of the file system has no path.
    afxtest::QueueFolderAnswer(dir.Program("file.txt"));
    // The picker still returns an ID list for a file or a missing path, so Pick gets past the
    // nullptr check and returns an empty CString, not nullopt.
    EXPECT_EQ(Pick("b"), CString(""));
    afxtest::QueueFolderAnswer(dir.Program("missing"));
    EXPECT_EQ(Pick("c"), CString(""));
    EXPECT_EQ(afxtest::FolderDialogs().size(), 4u);
}

} // namespace
