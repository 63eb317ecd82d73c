// The application object's text utilities: code pages, media kinds, the UTF-8 test, time
// texts, addresses, random indexes, tags and byte counts.

#include <string>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "tests/support/fixtures.h"
#include "tests/support/text.h"

namespace {

// Each case is converted both ways and also through the general converter from the ANSI code page,
// which must agree with AnsiToUtf8. The trail-byte case holds a character whose second byte equals
// the backslash byte, next to a real backslash.
TEST(AppCodePage, GbkAndUtf8RoundTrip)
{
    struct Case
    {
        const char *name;
        const char *gbk;
        const char8_t *utf8;
    };
    const Case cases[] = {
        {"empty", "", u8""},
        {"ASCII", "The Talk", u8"The Talk"},
        {"Chinese", "播放中，请稍候。", u8"播放中，请稍候。"},
        {"trail byte 5C", "乗\\表", u8"乗\\表"},
        {"mixed", "第3课 Lesson.script", u8"第3课 Lesson.script"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(theApp.AnsiToUtf8(c.gbk), U8(c.utf8));
        EXPECT_EQ(theApp.Utf8ToAnsi(U8(c.utf8)), c.gbk);
        EXPECT_EQ(theApp.ConvertCodePage(c.gbk, CP_ACP, CP_UTF8), U8(c.utf8));
    }
}

TEST(AppCodePage, InvalidInputIsReplacedAndUnknownCodePagesGiveNothing)
{
    // Invalid sequences become U+FFFD and the rest of the text is kept.
    EXPECT_EQ(theApp.AnsiToUtf8("a\x80z"), U8(u8"a\uFFFDz"));
    // An incomplete UTF-8 lead before "(" survives the trip to ANSI and back only as U+FFFD, with
    // "(" and "z" kept.
    EXPECT_EQ(theApp.AnsiToUtf8(theApp.Utf8ToAnsi("a\xC3(z")), U8(u8"a\uFFFD(z"));
    // A conversion that fails yields an empty string.
    EXPECT_EQ(theApp.ConvertCodePage("abc", 1252, CP_UTF8), "");
    EXPECT_EQ(theApp.ConvertCodePage("abc", CP_UTF8, 1252), "");
}

// Backslashes become slashes and a relative path stays relative. For a file that exists, the
// letter case on disk replaces the written one (talks to Talks, .mp4 to .MP4). A path that does
// not exist keeps its spelling.
TEST(AppCodePage, FilePathToUtf8GivesTheSystemPath)
{
    TempProgramDir dir;
    dir.writeFile("Talks\\第一课.MP4", "x");
    const std::string root = dir.path().string();
    struct Case
    {
        const char *name;
        CString path;
        std::string expected;
    };
    const Case cases[] = {
        {"relative", "视频\\第一课.mp4", U8(u8"视频/第一课.mp4")},
        {"absolute", dir.programPath() + "新建\\a b.script", root + U8(u8"/新建/a b.script")},
        {"letter case of an existing file", dir.programPath() + "talks\\第一课.mp4",
         root + U8(u8"/Talks/第一课.MP4")},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(theApp.FilePathToUtf8(c.path).GetString()), c.expected);
    }
}

// Only a dot in the last path part starts an extension, and its letter case is ignored. The
// endings .mp3, .flac and .acc give 2. No extension, a name whose only dot comes first, and listed
// endings such as .wma, .m2ts, .media and .mkv give 1. Other endings, including .aac, .mpeg and a
// bare trailing dot, give 3.
TEST(AppMediaKind, ByTheExtensionOfThePath)
{
    struct Case
    {
        const char *path;
        int kind;
    };
    const Case cases[] = {
        {"D:\\video\\talk", 1},     // no extension
        {"D:\\my.folder\\talk", 1}, // a dotted folder gives no extension
        {"x.mp3\\talk", 1},
        {"a.b\\talk.MP3", 2},
        {"a.mp4\\.mp3", 1}, // a name that starts with its only dot
        {"Talk.WMA", 1},    // .wma is listed with the videos
        {"talk.wma", 1},
        {"talk.aac", 3}, // only ".acc" is listed
        {"talk.acc", 2},
        {"D:\\Talks\\Talk.MP3", 2},
        {"talk.flac", 2},
        {"talk.m2ts", 1},
        {"talk.media", 1},
        {"talk.mpeg", 3},
        {"talk.txt", 3},
        {".mp3", 1}, // a dot only at the start
        {"", 1},
        {"talk.", 3},
        {"第一课.Mkv", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(theApp.GetMediaKind(c.path), c.kind);
    }
}

// TRUE needs at least one multi-byte sequence, with every sequence complete; pure ASCII and empty
// input give FALSE. The lead byte alone sets the length: C0 80 passes, FE takes four continuation
// bytes, and FC fails with only four of its five.
TEST(AppUtf8Test, CompleteMultiByteSequencesOnly)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        BOOL utf8;
    };
    const Case cases[] = {
        {"empty", "", FALSE},
        {"pure ASCII", "Hello, world\r\n", FALSE},
        {"Chinese in UTF-8", U8(u8"你好 world"), TRUE},
        {"ends inside a sequence", "ab\xE4\xBD", FALSE},
        {"lone continuation byte", "a\x80z", FALSE},
        {"lead byte without continuation", "\xC3(", FALSE},
        {"GBK text", "播放中", FALSE},
        {"two-byte lead C0 accepted", std::string("\xC0\x80", 2), TRUE},
        {"FE counts as a five-byte lead", "\xFE\x80\x80\x80\x80", TRUE},
        {"FC is a six-byte lead", "\xFC\x80\x80\x80\x80", FALSE},
        {"four-byte sequence", U8(u8"😀"), TRUE},
        {"NUL bytes counted", std::string("a\0\xC3\xA9", 4), TRUE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(theApp.IsUtf8Text(c.bytes.data(), int(c.bytes.size())), c.utf8);
    }
}

// Milliseconds are cut to whole seconds, not rounded (999 gives 00:00, 9999 gives 00:09). Minutes
// never wrap into hours, so ten hours give 600:00.
TEST(AppTimeText, MinutesAndSecondsWithLeadingZeros)
{
    const std::pair<ULONGLONG, const char *> cases[] = {
        {0, "00:00"},
        {999, "00:00"},
        {9999, "00:09"},
        {59999, "00:59"},
        {60000, "01:00"},
        {75 * 60000 + 3000, "75:03"},
        {100 * 60000, "100:00"},
        {10 * 3600000ULL, "600:00"},
    };
    for (const auto &[ms, text] : cases) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(theApp.FormatMinSec(ms), text);
    }
}

// Each result is the next draw of the unseeded sequence modulo the bound: 41 % 100 = 41, 18467 %
// 10 = 7, 6334 % 1000 = 334. A bound of 1 gives 0 on each of twenty draws.
TEST(AppRandomIndex, FollowsTheUnseededSequence)
{
    afxtest::ResetRandomSequence();
    EXPECT_EQ(theApp.RandomIndex(0), 1); // draws nothing
    EXPECT_EQ(theApp.RandomIndex(100), 41);
    EXPECT_EQ(theApp.RandomIndex(10), 7);     // 18467
    EXPECT_EQ(theApp.RandomIndex(1000), 334); // 6334
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(theApp.RandomIndex(1), 0);
}

TEST(AppCloudUrl, KeyFromTheAddress)
{
    const CString id20 = "ABCDEFGHIJKLMNOPQRST";
    const CString fileUrl = "http://share.example/file/" + id20 + "/talk.mp4";
    // Here "/file/" starts at 16 and the address is 25 characters long, within 16 + 30, so it
    // comes back whole. In fileUrl it starts at 20 in 55 characters, beyond 50, so the 20
    // characters after it form the key.
    const CString shortFile = "http://s.example/file/abc"; // not longer than p + 30
    CString storage = "http://x.storage.example.net/d/";
    // Grown in steps of ten until it is longer than 120 characters, so the key must be its first
    // 120.
    while (storage.GetLength() <= 120)
        storage += "0123456789";
    const CString hashUrl = "http://h.example/get?fhash=0123456789abcdef&x=1";
    struct Case
    {
        const char *name;
        CString url;
        CString key;
    };
    // A long enough hash yields the ten characters after "fhash=", while the short one leaves the
    // address whole. Addresses matching no rule come back unchanged.
    const Case cases[] = {
        {"file id", fileUrl, id20},
        {"short file address", shortFile, shortFile},
        {"/file/ at the very start is not counted", "/file/" + id20 + id20, "/file/" + id20 + id20},
        {"storage site", storage, storage.Left(120)},
        {"short storage address", "http://storage.example.net/a", "http://storage.example.net/a"},
        {"file hash", hashUrl, "0123456789"},
        {"short file hash", "http://h/?fhash=0123", "http://h/?fhash=0123"},
        {"other", "http://other.example/a.mp4", "http://other.example/a.mp4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(theApp.GetCloudUrlKey(c.url), c.key);
    }
}

// Surrounding blanks and the ending's letter case (A.RMVB) are ignored, but the scheme must be
// exactly lowercase "http:". The download server's addresses pass with a query after the file; the
// same path on another host does not.
TEST(AppCloudUrl, PlayableAddresses)
{
    struct Case
    {
        const char *url;
        int playable;
    };
    const Case cases[] = {
        {"http://talks.example/a.mp4", 1},
        {"  http://talks.example/A.RMVB \t", 1},
        {"http://talks.example/pack.zip", 1},
        {"http://talks.example/a.mpeg", 1},
        {"http://talks.example/a.aac", 0},
        {"http://talks.example/page.html", 0},
        {"https://talks.example/a.mp4", 0}, // only "http:" addresses
        {"HTTP://talks.example/a.mp4", 0},
        {"ftp://talks.example/a.mp4", 0},
        {"http://talks/a", 0},                     // no "."
        {"http://disk.example.com/play/a.mp4", 0}, // the cloud disk's play pages are refused
        {"http://download.example.org/talks/a.mp4?x=1", 1}, // the talks' download server
        {"http://download.example.org/talks/a.srt&x", 1},
        {"http://other.example/talks/a.mp4?x=1", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(theApp.IsPlayableUrl(c.url), c.playable);
    }
}

TEST(AppReplacements, PairsApplyInOrderAndAnOddEntryIsIgnored)
{
    theApp.m_arrReplacePairs.RemoveAll();
    EXPECT_EQ(theApp.ApplyReplacements("The.Talk.2019"), "The.Talk.2019");
    for (const char *s : {".", " ", "Talk", "演讲", "2019"})
        theApp.m_arrReplacePairs.Add(s);
    // Pairs run in order: "." to " " turns the name into "The Talk 2019", then "Talk" to "演讲". The
    // unpaired last entry "2019" changes nothing.
    EXPECT_EQ(theApp.ApplyReplacements("The.Talk.2019"), "The 演讲 2019");
    theApp.m_arrReplacePairs.RemoveAll();
}

TEST(AppNameTags, EpisodeQualityAndDotParts)
{
    EXPECT_EQ(theApp.FindEpisodeTag("Show.S03E07.720p"), "S03E07");
    EXPECT_EQ(theApp.FindEpisodeTag("Show.S29E49"), "S29E49");
    EXPECT_EQ(theApp.FindEpisodeTag("Show.S30E01"), "");
    EXPECT_EQ(theApp.FindEpisodeTag("Show S03E07"), ""); // no ".S"
    EXPECT_EQ(theApp.FindQualityTag("a.hdtv.x264"), "HDTV");
    // Tags come back in their listed spelling whatever the input's case (hdtv gives HDTV). BluRay
    // gives nothing, so in a.BluRay.WEBrip the tag found is WEBrip.
    EXPECT_EQ(theApp.FindQualityTag("a.BluRay.WEBrip"), "WEBrip");
    EXPECT_EQ(theApp.FindQualityTag("a.WEB-DL"), "WEB-DL");
    EXPECT_EQ(theApp.FindQualityTag("a.bluray"), "");

    theApp.m_arrNameParts.Add("stale");
    // The split replaces earlier parts ("stale" is gone), and the part after the last dot, here
    // "script", is not kept.
    theApp.SplitByDots("Show.S03E07.720p.script");
    ASSERT_EQ(theApp.m_arrNameParts.GetSize(), 3);
    EXPECT_EQ(theApp.m_arrNameParts[0], "Show");
    EXPECT_EQ(theApp.m_arrNameParts[1], "S03E07");
    EXPECT_EQ(theApp.m_arrNameParts[2], "720p");
    theApp.SplitByDots("a..b.c");
    ASSERT_EQ(theApp.m_arrNameParts.GetSize(), 3); // "a", "", "b"; the one-letter rest is dropped
    EXPECT_EQ(theApp.m_arrNameParts[1], "");
}

TEST(AppByteCounts, GbkAndUtf8)
{
    const std::string gbk = "ab播放\xA1"; // a lead byte at the end has no trail byte
    // Only complete two-byte characters with lead and trail in the ranges count: the two Chinese
    // characters give 4, ASCII adds nothing, and the lone final lead byte is left out. Below, 81
    // 40 is skipped while B2 A5 counts, giving 2.
    EXPECT_EQ(theApp.CountGbkBytes(gbk.data(), int(gbk.size())), 4);
    const std::string low = "\x81\x40\xB2\xA5"; // 81 40 lies outside A1-F7 / A1-FE
    EXPECT_EQ(theApp.CountGbkBytes(low.data(), int(low.size())), 2);

    const std::string utf8 = U8(u8"a你😀b");
    // Only bytes of complete multi-byte sequences count: 3 for 你 plus 4 for the emoji give 7. In
    // the broken text E4 is followed by "A", not a continuation byte, so only C3 A9 counts.
    EXPECT_EQ(theApp.CountUtf8Bytes(utf8.data(), int(utf8.size())), 7);
    const std::string broken = "\xE4\x41\x42\xC3\xA9";
    EXPECT_EQ(theApp.CountUtf8Bytes(broken.data(), int(broken.size())), 2);
    const std::string cut = "\xC3\xA9\xE4\xBD"; // the last sequence runs past the end
    EXPECT_EQ(theApp.CountUtf8Bytes(cut.data(), int(cut.size())), 2);
}

} // namespace
