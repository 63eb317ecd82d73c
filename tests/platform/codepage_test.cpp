/*
 * Checks the conversions between GBK bytes, UTF-8 and UTF-16, along with the Win32-style
 * MultiByteToWideChar, WideCharToMultiByte and IsDBCSLeadByte calls built on them. The plain char
 * literals here are GBK bytes and the u8 literals are UTF-8, so each case holds the same text in
 * two encodings. The tests cover round trips, how invalid input is replaced, how buffer sizes and
 * terminators are counted, and the range of GBK lead bytes.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "tempdir.h"

TEST(CodePage, ChineseTextAndPathsRoundTrip)
{
    // Each case is checked in three directions: GBK to UTF-8, UTF-8 to GBK, and GBK through UTF-16
    // back to GBK.
    struct Case
    {
        const char *name;
        const char *gbk;
        const char8_t *utf8;
    };
    // In the "trail byte 5C" case, the second GBK byte of the first character equals '\\'. A
    // converter that scanned bytes for backslashes would split that character in two.
    const Case cases[] = {
        {"ASCII", "plain text", u8"plain text"},
        {"Chinese", "播放中，请稍候。", u8"播放中，请稍候。"},
        {"trail byte 5C", "乗\\表", u8"乗\\表"},
        {"path", "AppData\\用户数据\\UI.data", u8"AppData\\用户数据\\UI.data"},
        {"empty", "", u8""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GbkToUtf8(c.gbk), U8(c.utf8));
        EXPECT_EQ(Utf8ToGbk(U8(c.utf8)), c.gbk);
        EXPECT_EQ(Utf16ToGbk(GbkToUtf16(c.gbk)), c.gbk);
    }
    // A double-byte GBK character becomes one UTF-16 unit, so "播a" (3 bytes) gives 2 units.
    EXPECT_EQ(GbkToUtf16("播a"), u"播a");
}

TEST(CodePage, TextOutsideGbkSurvivesTheRoundTrip)
{
    // An emoji and a character of CJK extension B are not in GBK; GB18030 keeps them.
    std::string utf8 = U8(u8"a😀𠀀b");
    CString gbk = Utf8ToGbk(utf8);
    // 'a' and 'b' take one byte each, and the two characters outside GBK take four bytes each: 1 +
    // 4 + 4 + 1 = 10.
    EXPECT_EQ(gbk.GetLength(), 10);
    EXPECT_EQ(GbkToUtf8(gbk.GetString()), utf8);
    // Four-byte sequences hold digits; they are not matched as characters of their own.
    // (the emoji is 94 39 FC 36).
    EXPECT_EQ(gbk.Find('9'), -1);
    // FindOneOf steps over each four-byte sequence as a whole, so the first match is 'b', the last
    // byte, at index 10 - 1 = 9.
    EXPECT_EQ(gbk.FindOneOf("0123456789b"), 9);
}

TEST(CodePage, InvalidInputIsReplacedNotDropped)
{
    // 0x80 is not a GBK lead byte (see LeadBytesOfGbk), so it becomes U+FFFD and the 'z' after it
    // still converts.
    EXPECT_EQ(GbkToUtf8("a\x80z"), U8(u8"a\uFFFDz"));
    EXPECT_EQ(GbkToUtf8("a\xB2"), U8(u8"a\uFFFD")); // lead byte cut off at the end
    // The truncated two-byte sequence C3 becomes one '?', and the '(' after it is kept rather than
    // swallowed as a continuation byte.
    EXPECT_EQ(Utf8ToGbk("a\xC3(z"), "a?(z");
    // A three-byte sequence that is missing its last byte gives a single '?', not one per byte.
    EXPECT_EQ(Utf8ToGbk("\xE6\x92"), "?");
    // The lone high surrogate has no low surrogate after it, so it becomes '?' and 'b' survives.
    EXPECT_EQ(Utf16ToGbk(std::u16string{u'a', char16_t(0xD800), u'b'}), "a?b");
}

TEST(CodePage, MultiByteToWideCharSizesAndLimits)
{
    const char *text = "播放a";
    // "播放a" is 5 bytes. With -1 the terminator is counted too: 2 + 1 + 1 = 4. With length 4 only
    // the two Chinese characters are read, and length 0 gives 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4); // with terminator
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 4, nullptr, 0), 2);  // two characters
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 0, nullptr, 0), 0);

    wchar_t buffer[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, 8), 4);
    EXPECT_STREQ(buffer, L"播放a");
    // The output needs 4 units but the buffer holds 3, so the whole call fails with 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, 3), 0); // too small

    std::string utf8 = U8(u8"播放");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, buffer, 8), 3);
    EXPECT_STREQ(buffer, L"播放");
    // With MB_ERR_INVALID_CHARS the invalid byte 0xFF fails the whole call. Without the flag it
    // becomes U+FFFD and the count is 2.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, buffer, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xFF", 2, buffer, 8), 2);
    EXPECT_EQ(buffer[1], wchar_t(0xFFFD));
    // Code page 1252 returns 0 instead of being converted as GBK.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, buffer, 8), 0); // unknown code page
}

TEST(CodePage, WideCharToMultiByteSizesAndDefaultChar)
{
    const wchar_t *text = L"播放a";
    // In GBK the output is 2 + 2 + 1 bytes plus the terminator, which is 6. In UTF-8 each of the
    // two characters takes 3 bytes, and an explicit length adds no terminator, which is also 6.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr), 6);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, 2, nullptr, 0, nullptr, nullptr), 6);

    char buffer[16] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, 16, nullptr, nullptr), 6);
    EXPECT_STREQ(buffer, "播放a");
    // A buffer of 5 bytes is one short of the 6 needed, so the call returns 0.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, 5, nullptr, nullptr), 0);

    const wchar_t bad[] = {L'x', wchar_t(0xD800), L'y', 0};
    BOOL usedDefault = FALSE;
    // The lone surrogate is replaced by the caller's default "#", the call returns 3 bytes plus
    // the terminator, and usedDefault is set.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, bad, -1, buffer, 16, "#", &usedDefault), 4);
    EXPECT_STREQ(buffer, "x#y");
    EXPECT_TRUE(usedDefault);
    // As on the original: CP_UTF8 does not take the default-char arguments.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, 16, nullptr, &usedDefault), 0);
}

TEST(CodePage, LeadBytesOfGbk)
{
    // GBK lead bytes run from 0x81 to 0xFE, so 0x80 and 0xFF fall just outside. 0x40 can only be a
    // trail byte.
    EXPECT_FALSE(IsDBCSLeadByte('A'));
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(BYTE("播"[0])));
    EXPECT_FALSE(IsDBCSLeadByte(0x40)); // a trail byte only
    EXPECT_TRUE(IsDBCSLeadByte(0xFE));
    EXPECT_FALSE(IsDBCSLeadByte(0xFF));
}
