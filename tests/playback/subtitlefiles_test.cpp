// The grammar of ".srt", ".ass" and ".lrc" files: lines of program text (GBK) in, entries out.

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playback/subtitlefiles.h"

namespace {

struct Expected
{
    int nStart, nEnd;
    const char *eng, *chn;
};

struct Case
{
    const char *name;
    std::vector<std::string> lines;
    std::vector<Expected> expected;
};

// Limit passed to every parser by RunCases; it is far above any case's entry count, so
// ExpectEntries can require bTruncated to be false for each case.
constexpr int kMaxEntries = 3000;
// Time line shared by most ".srt" cases; the entries it opens run from 1000 to 2500 ms.
const char *const kTime = "00:00:01,000 --> 00:00:02,500";

// Builds the CStringArray the parsers take, one element per input string, in the same order, each
// converted through CString's narrow-string constructor.
CStringArray Lines(const std::vector<std::string> &lines)
{
    CStringArray arr;
    for (const std::string &line : lines)
        arr.Add(CString(line));
    return arr;
}

// The count is checked with ASSERT so that a mismatch returns before result.entries is indexed
// past its end. The fields are then compared entry by entry, with the index traced so that a
// failure names the entry.
void ExpectEntries(const SubtitleEntries &result, const std::vector<Expected> &expected)
{
    ASSERT_EQ(result.entries.size(), expected.size());
    EXPECT_FALSE(result.bTruncated);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.entries[i].nStartMs, expected[i].nStart);
        EXPECT_EQ(result.entries[i].nEndMs, expected[i].nEnd);
        EXPECT_EQ(result.entries[i].strEnglish, expected[i].eng);
        EXPECT_EQ(result.entries[i].strChinese, expected[i].chn);
    }
}

// Takes any parser with the shared signature (lines, entry limit), so the ".srt", ".ass" and
// ".lrc" tables all run through this one loop.
void RunCases(SubtitleEntries (*parse)(const CStringArray &, int), const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEntries(parse(Lines(c.lines), kMaxEntries), c.expected);
    }
}

TEST(SubtitleFileGrammar, Srt)
{
    // The hours case shows the time arithmetic: 01:02:03,456 gives 3600000 + 120000 + 3000 + 456 =
    // 3723456 ms. In the repeated-times case, cue 2 becomes the Chinese line of cue 1. Cue 3 with
    // the same times adds nothing. Cue 4 holds only Chinese and so gives no entry, which leaves a
    // single entry.
    RunCases(ParseSrtLines,
             {
                 {"English and Chinese",
                  {"1", kTime, "你好，欢迎。", "Hello there.", ""},
                  {{1000, 2500, "Hello there.", "你好，欢迎。"}}},
                 {"two English lines joined with one blank",
                  {"1", kTime, "  Hello there,  ", "my friend.", ""},
                  {{1000, 2500, "Hello there, my friend.", ""}}},
                 {"short lines are text: an empty line or the next number and time end it",
                  {"1", kTime, "Are you ready?", "No.", "Later line", "", "2",
                   "00:00:03,000 --> 00:00:04,000", "n.", "3", "00:00:05,000 --> 00:00:06,000",
                   "对", "Right, that is it.", "In", "1984", "", "4"},
                  {{1000, 2500, "Are you ready? No. Later line", ""},
                   {3000, 4000, "n.", ""},
                   {5000, 6000, "Right, that is it. In 1984", "对"}}},
                 {"formatting tags and override blocks go before the language test",
                  {"1", kTime,
                   "{\\an8}<b>Bold</b> <U>under</U> <s>gone</s> <font color=\"#ff0000\">red</font> "
                   "<I>it</I>",
                   "<font color=\"#00ff00\">你好</font>", ""},
                  {{1000, 2500, "Bold under gone red it", "你好"}}},
                 {"what only looks like a tag is text",
                  {"1", kTime, "x < y, <3 <bold> {plain} <fonts>", ""},
                  {{1000, 2500, "x < y, <3 <bold> {plain} <fonts>", ""}}},
                 {"numbers and stars are the text's own",
                  {"1", kTime, "We raised 20000, then 30000,", "5 * 3 0000,,", ""},
                  {{1000, 2500, "We raised 20000, then 30000, 5 * 3 0000,,", ""}}},
                 {"a Chinese cue with the times of the sentence before is its Chinese line",
                  {"1", kTime, "Hello there.", "", "2", kTime, "你好。", "", "3", kTime, "再见。",
                   "", "4", "00:00:03,000 --> 00:00:04,000", "只有中文。", ""},
                  {{1000, 2500, "Hello there.", "你好。"}}},
                 {"a credit marker at the end drops the entry, at the start it counts not",
                  {"1", kTime, "Subtitles by YYeTs", "", "2", kTime, "YYeTs presents", ""},
                  {{1000, 2500, "YYeTs presents", ""}}},
                 {"an entry without English gives no sentence",
                  {"1", kTime, "只有中文。", "", "2", kTime, "English here.", ""},
                  {{1000, 2500, "English here.", ""}}},
                 {"full-width punctuation in the English text becomes ASCII",
                  {"1", kTime, "Really？ Yes！ One，two。 “Go”；<i>now</i>", ""},
                  {{1000, 2500, "Really? Yes! One,two. \"Go\";now", ""}}},
                 {"clean-up of both texts",
                  {"1", kTime, "It's a — test\r", "这是—测试\\N", ""},
                  {{1000, 2500, "It's a -- test", "这是--测试"}}},
                 {"hours, blanks in the time line, a time line straight after the text",
                  {"01:02:03,456 --> 01:02:04.007 ", "First line.", "00:00:05,000-->00:00:06,000",
                   "Second line.", ""},
                  {{3723456, 3724007, "First line.", ""}, {5000, 6000, "Second line.", ""}}},
                 {"a number before a line that only looks like a time line is text",
                  {"1", kTime, "Count down:", "2", "x --> y", "", "3"},
                  {{1000, 2500, "Count down: 2 x --> y", ""}}},
             });
}

// A time line is h:mm:ss with an optional fraction of a second on either side of "-->"; any
// other line is text, "-->" or not. Each line stands between two texts of an entry: a time line
// starts a second entry, a text line joins the first entry's text.
TEST(SubtitleFileGrammar, SrtTimeLines)
{
    // Each row is a candidate time line placed between two text lines of one entry. The table
    // fixes the rules for fractions. Two digits are hundredths, so ",08" gives 80 ms and ",04"
    // gives 40 ms. One digit is tenths, so ",8" gives 800 ms. Digits past the third are ignored,
    // so ",0004" gives 0 ms and ",9999" gives 999 ms. Hours are unbounded: "100:0:1" gives
    // 360000000 + 1000 ms.
    const struct
    {
        const char *line;
        // Both fields are -1 together for text rows; the loop only tests nStart.
        int nStart, nEnd; // -1: the line is text
    } cases[] = {
        {"00:01:39 --> 00:01:41,04", 99000, 101040},
        {"00:00:01,08 --> 00:00:01,8", 1080, 1800},
        {"0:00:01.5-->0:00:02.250", 1500, 2250},
        {"01:02:03,456 --> 01:02:04.007", 3723456, 3724007},
        {" 00:00:05,000\t-->  00:00:06,000  X1:100 X2:200 Y1:10 Y2:20", 5000, 6000},
        {"00:00:01,0004 --> 00:00:02,9999", 1000, 2999},
        {"100:0:1 --> 100:0:2", 360001000, 360002000},
        {"x --> y", -1, -1},
        {"1:2:3:4:5:6:7:8:9 --> 0", -1, -1},
        {"Arrows --> are text", -1, -1},
        {"--> 00:01:41", -1, -1},
        {"00:01:39 --> later", -1, -1},
        {"00:01 --> 00:02", -1, -1},
        {"00:001:39 --> 00:01:41", -1, -1},
        {"00:01:39 --> 00:01:41x", -1, -1},
        {"00:01:39, --> 00:01:41", -1, -1},
        {"00:01:39 -> 00:01:41", -1, -1},
    };
    // The limit of 10 is above the two entries any row can produce, so truncation never hides a
    // result here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const SubtitleEntries result =
            ParseSrtLines(Lines({"1", kTime, "First text.", c.line, "Second text.", ""}), 10);
        // A rejected time line is joined into the first entry's English with single blanks on both
        // sides, just like any other text line.
        if (c.nStart < 0) {
            const std::string joined = std::string("First text. ") + c.line + " Second text.";
            ExpectEntries(result, {{1000, 2500, joined.c_str(), ""}});
        } else {
            // An accepted time line closes the first entry after "First text." and opens a second
            // entry that holds "Second text.".
            ExpectEntries(
                result, {{1000, 2500, "First text.", ""}, {c.nStart, c.nEnd, "Second text.", ""}});
        }
    }
}

TEST(SubtitleFileGrammar, Ass)
{
    // Builds a Dialogue line with fixed times of 1.50 to 3.00 s and standard margins. The text
    // given is the tenth comma-separated field, after nine commas.
    auto line = [](const char *text) {
        return std::string("Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,") + text;
    };
    // The expected times follow the ".srt" fraction rule. "1:02:03.04" gives 3723040 ms and
    // "0:0:0.04" gives 40 ms. "0:01:23" has no fraction and gives 83000 ms. A layer field that is
    // empty, "Marked=0" or padded with blanks still leaves the times in the second and third
    // fields. Trailing "0000," after the text is treated as margin residue and dropped, while the
    // digits inside "20000," are kept.
    RunCases(
        ParseAssLines,
        {
            {"Chinese first",
             {"[Events]", line("你好，世界\\NHello， there")},
             {{1500, 3000, "Hello, there", "你好，世界"}}},
            {"English first, with the lower-case break",
             {line("Hello there\\n你好")},
             {{1500, 3000, "Hello there", "你好"}}},
            {"English alone", {line("  Only English  ")}, {{1500, 3000, "Only English", ""}}},
            {"Chinese alone gives no sentence", {line("只有中文的一句")}, {}},
            {"override blocks removed, repeated ones too",
             {line("{\\pos(1,2)}Hello {\\i1}there{\\i1}\\N{\\b1}你好")},
             {{1500, 3000, "Hello there", "你好"}}},
            {"an unclosed brace ends the line",
             {line("Hello there {\\b1 never closed")},
             {{1500, 3000, "Hello there", ""}}},
            {"a credit marker anywhere in the line drops it",
             {line("字幕组出品\\NHello"), line("Hello\\N第2季")},
             {}},
            {"margins written 0,0,0: the text is the tenth field",
             {"Dialogue: 0,1:02:03.04,1:02:05.60,Main,Joe,0,0,0,,Hi there, you\\N你好"},
             {{3723040, 3725600, "Hi there, you", "你好"}}},
            {"two English halves are one English text",
             {line("In 1992, a shipping container\\Nfell overboard")},
             {{1500, 3000, "In 1992, a shipping container fell overboard", ""}}},
            {"a Chinese line with the times of the sentence before is its Chinese line",
             {line("Hello there"), line("你好，世界"), line("再见"),
              "Dialogue: 0,0:00:01.50,0:00:03.10,Default,,0000,0000,0000,,只有中文"},
             {{1500, 3000, "Hello there", "你好，世界"}}},
            {"stars are text, margins are not", {line("5 * 3 0000,")}, {{1500, 3000, "5 * 3", ""}}},
            {"a number keeps its zeros",
             {line("We raised 20000, then 10000,,\\N我们筹到了20000,")},
             {{1500, 3000, "We raised 20000, then 10000,,", "我们筹到了20000,"}}},
            {"times from the second and third comma field",
             {" Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,Leading blank",
              "Dialogue: Marked=0,0:00:01.50,0:00:03.00,Default,NTP,0000,0000,0000,,Marked",
              "Dialogue: ,0:0:0.04,0:0:1.5,Default,,0000,0000,0000,,Empty layer",
              "Dialogue: 0,0:01:23,0:01:25,Default,,0000,0000,0000,,No fraction",
              "Dialogue: 10, 1:02:03.456 ,1:02:04.0,Default,,0000,0000,0000,,Long layer"},
             {{1500, 3000, "Leading blank", ""},
              {1500, 3000, "Marked", ""},
              {40, 1500, "Empty layer", ""},
              {83000, 85000, "No fraction", ""},
              {3723456, 3724000, "Long layer", ""}}},
            {"lines that are no dialogue, or too short to hold times",
             {"Comment: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,Hello there",
              "Dialogue:", "Dialogue: 0,0:0"},
             {}},
        });
}

// Each tagged line ends where the next accepted tag starts. The last entry ends at kLrcOpenEndMs.
// A time such as "[01:02.25]" gives 62000 + 250 = 62250 ms. In the last case, the expected values
// reject a one-digit minute and a one-digit fraction. They also read "[00:02.5000]" as 2000 ms,
// which becomes the end of the first entry.
TEST(SubtitleFileGrammar, Lrc)
{
    RunCases(
        ParseLrcLines,
        {
            {"times from the next tag, the last one open",
             {"[ti:title]", "[00:01.500]Hello there", "[00:04.000]Second line",
              "[01:02.25]Third line."},
             {{1500, 4000, "Hello there", ""},
              {4000, 62250, "Second line", ""},
              {62250, kLrcOpenEndMs, "Third line.", ""}}},
            {"an untagged Chinese line below, punctuation its own; the end from two lines on",
             {"[00:01.50]Hello there？", "你好，那里", "[00:03.10]Next line here"},
             {{1500, 3100, "Hello there?", "你好，那里"},
              {3100, kLrcOpenEndMs, "Next line here", ""}}},
            {"a Chinese line with digits is Chinese",
             {"[00:01.50]Six times sixteen is 96.", "这是 6 乘以 16，即 96。",
              "[00:04.00]这是 6 乘以 16，即 96。"},
             {{1500, 4000, "Six times sixteen is 96.", "这是 6 乘以 16，即 96。"}}},
            {"English and Chinese on one line, the English after the tag",
             {"[00:01.50]Hello there 你好世界", "[00:02.500]<i>Hello</i> again，“你好世界。”"},
             {{1500, 2500, "Hello there", "你好世界"},
              {2500, kLrcOpenEndMs, "Hello again,\"", "你好世界。”"}}},
            {"short or Chinese texts give no sentence",
             {"[00:01.50]Hi", "[00:02.50]只有中文的一句话", "[00:03.00]Long enough"},
             {{3000, kLrcOpenEndMs, "Long enough", ""}}},
            {"other tag shapes: dropped, or no fraction",
             {"[00:01]Hello there, you", "[0:01.50]Hello there, you", "[00:01.5]Hello there, you",
              "[00:02.5000]Hello there, you"},
             {{1000, 2000, "Hello there, you", ""}, {2000, kLrcOpenEndMs, "Hello there, you", ""}}},
        });
}

TEST(SubtitleFileGrammar, CreditLinesTagsAndPunctuation)
{
    // Empty text counts as a credit line, alongside a group name or a season marker anywhere in
    // the line.
    EXPECT_EQ(IsCreditLine(""), 1);
    EXPECT_EQ(IsCreditLine("by 人人影视"), 1);
    EXPECT_EQ(IsCreditLine("a 第15季 b"), 1);
    // The full-width colon marker is only accepted after the start of the line. These two rows
    // show that it matches neither at position 0 nor in its ASCII form.
    EXPECT_EQ(IsCreditLine("时间轴：someone"), 0);  // at the very start
    EXPECT_EQ(IsCreditLine("时间轴:someone x"), 0); // ASCII colon
    EXPECT_EQ(IsCreditLine("Hello there"), 0);

    struct TagCase
    {
        const char *in, *out;
    };
    // Brace blocks are cut out wherever they appear. An unclosed "{" removes everything to the end
    // of the string. A "}" with no opening brace before it stays as text.
    const TagCase tags[] = {
        {"{\\b1}a{\\b1}b{\\i1}c", "abc"},
        {"a}b{c}d", "a}bd"},
        {"x{y", "x"},
        {"{", ""},
        {"{a{b}c", "c"},
        {"中{\\b1}文", "中文"},
        {"\x81{", "\x81{"},     // the brace is the trail byte of a double-byte character
        {"a{\x81}b}c", "ac"},   // so is the first closing brace: the block ends at the second
        {"{a}b{c{a}d}", "bd}"}, // blocks are removed left to right, a "{" inside one is text
        {"}{}{\\k1}", "}"},
    };
    for (const TagCase &c : tags) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StripAssTags(c.in), c.out);
    }

    // Besides mapping full-width punctuation to ASCII, the normaliser also removes HTML-style
    // italic tags.
    EXPECT_EQ(NormalizePunctuation("好。好？好！好，好；“好”<i>x</i>"), "好.好?好!好,好;\"好\"x");
}

// Every parser stops at the limit and says that there was more.
TEST(SubtitleFileGrammar, TheLimitCutsOff)
{
    // The ".srt" input has no cue numbers, so each entry starts at its time line. Every format
    // yields exactly three entries.
    const char *srt[] = {kTime, "One line.", "", kTime, "Two lines.", "", kTime, "Three.."};
    const char *ass[] = {"Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,One",
                         "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,Two",
                         "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,Three"};
    const char *lrc[] = {"[00:01.50]One line", "[00:02.50]Two lines", "[00:03.50]Three lines"};
    const struct
    {
        SubtitleEntries (*parse)(const CStringArray &, int);
        std::vector<std::string> lines;
    } formats[] = {{ParseSrtLines, {std::begin(srt), std::end(srt)}},
                   {ParseAssLines, {std::begin(ass), std::end(ass)}},
                   {ParseLrcLines, {std::begin(lrc), std::end(lrc)}}};
    // The same lines are parsed twice. With a limit of 3 everything fits and nothing is flagged.
    // With a limit of 2 the third entry is cut and bTruncated reports it.
    for (const auto &f : formats) {
        const SubtitleEntries all = f.parse(Lines(f.lines), 3);
        EXPECT_EQ(all.entries.size(), 3u);
        EXPECT_FALSE(all.bTruncated);
        const SubtitleEntries cut = f.parse(Lines(f.lines), 2);
        EXPECT_EQ(cut.entries.size(), 2u);
        EXPECT_TRUE(cut.bTruncated);
    }
}

// Damaged input: every prefix of a valid file cut inside its last line, and seeded noise built
// from the grammar's own characters. Nothing may hang, crash or go out of bounds (the sanitizer
// run watches), and every ".srt" and ".lrc" entry has an English text.
TEST(SubtitleFileGrammar, DamagedInputEndsCleanly)
{
    // Each file is valid up to its last line, which is cut short. Every prefix of it, from empty
    // to whole, becomes an input.
    const std::string files[] = {
        "1\n00:00:01,000 --> 00:00:02,500\n你好，欢迎。\nHello there.\n\n2\n00:00:03,000 --> 0",
        "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,{\\b1}你好\\NHello {x",
        "[00:01.50]Hello there 你好世界\n[00:04.000]Second line\n你好\n[0",
    };
    // "Dialogue:" appears among the characters so that noise can also form lines the ".ass" parser
    // tries to read. The size minus one keeps the terminating NUL out of the draw.
    const char alphabet[] = "[]{}:.,-> \\Nn0123456789\n\x81\xA1\xFE\x7B\x5C\x5D"
                            "Dialogue:00,,";
    // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
    std::mt19937 random(43);
    std::vector<std::string> inputs;
    // The loop runs n up to file.size() inclusive, so both the empty string and the whole file are
    // tested.
    for (const std::string &file : files)
        for (size_t n = 0; n <= file.size(); ++n)
            inputs.push_back(file.substr(0, n));
    for (int i = 0; i < 300; ++i) {
        // Noise lengths range from 0 to 199 bytes.
        std::string noise(random() % 200, '\0');
        for (char &ch : noise)
            ch = alphabet[random() % (sizeof alphabet - 1)];
        inputs.push_back(noise);
    }
    for (const std::string &input : inputs) {
        CStringArray lines;
        // The loop splits on '\n' by hand. find returning npos is clamped to the input size, so
        // the piece after the last newline becomes a line. An empty input, or one ending in '\n',
        // adds a final empty line. Setting start to end + 1 then passes the size and ends the
        // loop.
        for (size_t start = 0; start <= input.size();) {
            const size_t end = std::min(input.find('\n', start), input.size());
            lines.Add(CString(std::string_view(input).substr(start, end - start)));
            start = end + 1;
        }
        // Only the ".srt" and ".lrc" parsers promise an English text in every entry. For ".ass"
        // the test only checks that the limit of 5 holds.
        for (auto parse : {ParseSrtLines, ParseLrcLines})
            for (const SubtitleEntry &entry : parse(lines, 5).entries)
                EXPECT_FALSE(entry.strEnglish.IsEmpty()) << input;
        EXPECT_LE(ParseAssLines(lines, 5).entries.size(), 5u);
    }
}

} // namespace
