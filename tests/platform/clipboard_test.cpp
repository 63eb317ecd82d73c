// Writing text to the clipboard the program's way: open, empty, global memory handed over as
// CF_TEXT, close.

#include <cstring>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

HANDLE TextMemory(const char *gbk)
{
    HANDLE hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::strlen(gbk) + 1);
    std::memcpy(GlobalLock(hMem), gbk, std::strlen(gbk) + 1);
    GlobalUnlock(hMem);
    return hMem;
}

TEST(Clipboard, TextHandedOverIsTheClipboardsTextUnchanged)
{
    afxtest::SetClipboardText("before");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "opened twice";
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(afxtest::ClipboardText(), "");
    // GBK converted for the toolkit; line feeds stay line feeds.
    HANDLE hMem = TextMemory("下载 a\nb\n");
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), hMem);
    // A second hand-over replaces the first, whose memory the clipboard frees.
    HANDLE hSecond = TextMemory("第二 c\n");
    EXPECT_EQ(SetClipboardData(CF_TEXT, hSecond), hSecond);
    EXPECT_EQ(static_cast<const char *>(GetClipboardData(CF_TEXT)), CString("第二 c\n"));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(afxtest::ClipboardText(), "第二 c\n");
}

TEST(Clipboard, NothingIsWrittenWhileTheClipboardIsNotOpen)
{
    afxtest::SetClipboardText("kept");
    HANDLE hMem = TextMemory("lost");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), nullptr);
    afxtest::FailClipboardOpen(true);
    EXPECT_FALSE(OpenClipboard(nullptr));
    afxtest::FailClipboardOpen(false);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(2, hMem), nullptr) << "only CF_TEXT";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(afxtest::ClipboardText(), "kept");
    EXPECT_EQ(GlobalFree(hMem), nullptr); // still the caller's
}

} // namespace
