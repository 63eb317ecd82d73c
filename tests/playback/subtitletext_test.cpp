// The bytes of a subtitle file to lines of program text: encodings, byte-order marks, line ends.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "playback/subtitletext.h"
#include "tests/support/text.h"

namespace {

// Runs SubtitleLinesOf over the whole byte string and copies each line out as a std::string, so
// the cases can compare plain vectors. The Unicode flag is written only when the caller passes a
// place for it, and the piece size defaults to the reader's own kSubtitlePieceBytes.
std::vector<std::string> ProgramLines(const std::string &bytes, SubtitleFormat format,
                                      bool *pbUnicode = nullptr,
                                      size_t nPieceBytes = kSubtitlePieceBytes)
{
    // SubtitleLinesOf takes the format because the part of the file it samples for the encoding
    // depends on it, as the .ass test below shows.
    const SubtitleLines text = SubtitleLinesOf(bytes, format, nPieceBytes);
    if (pbUnicode)
        *pbUnicode = text.bUnicode;
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < text.arrLines.GetSize(); ++i)
        lines.emplace_back(text.arrLines[i].GetString());
    return lines;
}

// Builds a UTF-16 file with its byte-order mark first, then each 16-bit unit as two bytes in the
// chosen order.
std::string Utf16(const std::u16string &text, bool bBigEndian)
{
    // FE FF marks big-endian and FF FE little-endian. Tests that want a file without its mark cut
    // these two bytes with substr(2).
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // hi is the unit's top 8 bits and lo its bottom 8. For 'a' (0x0061), hi is 0x00 and lo is
        // 0x61.
        const char hi = char(unit >> 8), lo = char(unit & 0xFF);
        // Big-endian writes the high byte first, so 'a' becomes 00 61, while little-endian gives
        // 61 00; ASCII text therefore puts its NULs at one fixed parity, which the tests without a
        // mark rely on.
        bytes += bBigEndian ? hi : lo;
        bytes += bBigEndian ? lo : hi;
    }
    return bytes;
}

// Each case gives the raw file bytes, the format, whether the reader should judge the file
// Unicode, and the program-text lines it should produce.
TEST(SubtitleText, EncodingsAndLineEnds)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        SubtitleFormat format;
        // True for the UTF-8 and UTF-16 cases and false where the file stays in the program's code
        // page.
        bool bUnicode;
        std::vector<std::string> lines; // program text
    };
    // English words with non-ASCII punctuation, so only the validity of the UTF-8 can mark such a
    // file as UTF-8; where a code-page line decides first, these bytes come back unchanged.
    const std::string curly = U8(u8"don’t — yet");
    // The line-end cases follow a ratio of CR to LF. "a\rb\r\r\nc\r\n" has LFs, so a lone CR stays
    // inside "a\rb". Ten CRs with one LF still splits on LF only. Twenty-two CRs with two LFs is
    // more than ten per LF, so CR, LF and CR LF all end lines. In the stray-byte case, \xB0 after
    // the sampled UTF-8 line cannot undo the decision and comes out as '?'.
    const Case cases[] = {
        {"program code page, CR LF",
         "1\r\n你好，朋友们好啊\r\n",
         SubtitleFormat::Srt,
         false,
         {"1", "你好，朋友们好啊"}},
        {"English-only UTF-8 is UTF-8 by its validity",
         "1\r\n" + curly + "\r\n",
         SubtitleFormat::Srt,
         true,
         {"1", "don’t — yet"}},
        {"a UTF-8 mark is dropped and decides nothing alone",
         "\xEF\xBB\xBF[00:01.00]Hello\r\n",
         SubtitleFormat::Lrc,
         false,
         {"[00:01.00]Hello"}},
        {"UTF-8 lrc is sampled like srt",
         "\xEF\xBB\xBF[00:01.00]" + std::string(U8(u8"你好，我的朋友们")) + "\n",
         SubtitleFormat::Lrc,
         true,
         {"[00:01.00]你好，我的朋友们"}},
        {"the sampled line decides over a stray byte later",
         "1\n" + std::string(U8(u8"你好，我的朋友们")) + "\nbad \xB0\n",
         SubtitleFormat::Srt,
         true,
         {"1", "你好，我的朋友们", "bad ?"}},
        {"a program-text line decides although later lines are UTF-8",
         "你好，我的朋友们\n" + curly + "\n",
         SubtitleFormat::Srt,
         false,
         {"你好，我的朋友们", curly}},
        {"UTF-16 little-endian, surrogate pair, lines trimmed",
         Utf16(u" Hi \r\n\U0001F600\r\n你好", false),
         SubtitleFormat::Ass,
         true,
         {"Hi", "\x94\x39\xFC\x36", "你好"}},
        {"UTF-16 big-endian, an unpaired surrogate is U+FFFD, an odd last byte dropped",
         Utf16(u"a\xD800z\n", true) + "\x01",
         SubtitleFormat::Srt,
         true,
         {"a\x84\x31\xA4\x37z"}},
        {"UTF-16 little-endian without its mark",
         Utf16(u"1\r\n你好", false).substr(2),
         SubtitleFormat::Srt,
         true,
         {"1", "你好"}},
        {"UTF-16 big-endian without its mark",
         Utf16(u"[00:01.00]你好", true).substr(2),
         SubtitleFormat::Lrc,
         true,
         {"[00:01.00]你好"}},
        {"NULs only after the start are the file's damage, not UTF-16",
         "1\n你好\n" + std::string(80, '\0'),
         SubtitleFormat::Srt,
         false,
         {"1", "你好", ""}},
        {"CR-only line ends, an empty line kept",
         "a\rb\r\rc",
         SubtitleFormat::Srt,
         false,
         {"a", "b", "", "c"}},
        {"with LF a CR ends no line; CR CR LF is one line end",
         "a\rb\r\r\nc\r\n",
         SubtitleFormat::Srt,
         false,
         {"a\rb", "c"}},
        {"ten CR to one LF: still LF",
         "a\rb\rc\rd\re\rf\rg\rh\ri\rj\r\nk",
         SubtitleFormat::Srt,
         false,
         {"a\rb\rc\rd\re\rf\rg\rh\ri\rj", "k"}},
        {"more than ten CR to one LF: CR, LF and CR LF end lines",
         "a\r\nb\nc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\rp\rq\rr\rs\rt\ru\rv\rw\r",
         SubtitleFormat::Srt,
         false,
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
          "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w"}},
        {"a CR file with one stray LF",
         "1\r00:00:01,000 --> 00:00:02,500\rHello there.\r\r2\r00:00:03,000 --> "
         "00:00:04,000\rHow are you?\r\r3\r00:00:05,000 --> 00:00:06,000\rFine.\n\r",
         SubtitleFormat::Srt,
         false,
         {"1", "00:00:01,000 --> 00:00:02,500", "Hello there.", "", "2",
          "00:00:03,000 --> 00:00:04,000", "How are you?", "", "3", "00:00:05,000 --> 00:00:06,000",
          "Fine.", ""}},
        {"empty file", "", SubtitleFormat::Srt, false, {}},
    };
    // SCOPED_TRACE tags any failure with the case name, since the table shares a single set of
    // expectations.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool bUnicode = false;
        EXPECT_EQ(ProgramLines(c.bytes, c.format, &bUnicode), c.lines);
        EXPECT_EQ(bUnicode, c.bUnicode);
    }
}

// A file is read in pieces: whatever a piece's end cuts (a UTF-16 unit or surrogate pair, a
// UTF-8 mark, CR LF or CR CR LF, a line) reads as it does in one piece.
TEST(SubtitleText, PiecesJoinAsOneText)
{
    // With the three-byte UTF-8 mark, this pad ends at byte 63, so a 64-byte piece ends just
    // before CR CR LF. Without the mark, the CR LF lands on bytes 61 and 62.
    const std::string pad(61, 'x');
    const struct
    {
        const char *name;
        std::string bytes;
    } texts[] = {
        {"UTF-16 with surrogate pairs and an odd end",
         Utf16(u"1\r\n\U0001F600\U0001F601\r\nab\U0001F602\xD800", false) + "\x01"},
        {"UTF-16 big-endian without its mark",
         Utf16(u"[00:01.00]\U0001F600\n你好\n", true).substr(2)},
        {"UTF-16 little-endian without its mark, 一 first",
         Utf16(u"一个人\r\n1\r\n00:00:01,000 --> 00:00:02,000\r\n\U0001F600开始\r\n", false)
             .substr(2)},
        {"UTF-8 with its mark, CR CR LF",
         "\xEF\xBB\xBF" + pad + "\r\r\n" + U8(u8"你好，我的朋友们") + "\r\n"},
        {"CR lines with CR LF among them",
         pad + "\r\na\rb\r\nc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\r"},
    };
    // The whole-file read, with the default piece size, is the reference. Pieces of 1, 2, 3, 5 and
    // 64 bytes must give the same lines and the same Unicode flag; a 1-byte piece splits every
    // UTF-16 unit and every CR LF.
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        bool bUnicode = false;
        const auto whole = ProgramLines(t.bytes, SubtitleFormat::Srt, &bUnicode);
        // At least two lines are required, so a piece boundary can fall inside a line end and
        // still be compared.
        ASSERT_GE(whole.size(), 2u);
        for (const size_t nPiece : {1, 2, 3, 5, 64}) {
            SCOPED_TRACE(nPiece);
            bool bUnicodeInPieces = false;
            EXPECT_EQ(ProgramLines(t.bytes, SubtitleFormat::Srt, &bUnicodeInPieces, nPiece), whole);
            EXPECT_EQ(bUnicodeInPieces, bUnicode);
        }
    }
}

// UTF-16 without its mark is told by the share of NULs at either parity of the first 4 KiB:
// characters U+xx00 (一, 开, 最, Ā) put NULs at the other parity, and a long Chinese first line
// puts none in the first bytes. Files of the program's code page and UTF-8 stay as they are.
TEST(SubtitleText, Utf16WithoutItsMark)
{
    // The ASCII lines put a NUL in each unit's high byte, so whatever each case puts first decides
    // how strongly the first bytes lean to one parity.
    const std::u16string entries = u"1\r\n00:00:01,000 --> 00:00:02,000\r\nOne man.\r\n\r\n"
                                   u"2\r\n00:00:03,000 --> 00:00:04,000\r\n开始最好\r\n";
    const std::vector<std::string> entryLines = {
        "1", "00:00:01,000 --> 00:00:02,000", "One man.", "",
        "2", "00:00:03,000 --> 00:00:04,000", "开始最好"};
    // Puts a case's own first line in front of the seven entry lines.
    const auto withFirst = [&](const char *pszFirst) {
        std::vector<std::string> lines = {pszFirst};
        lines.insert(lines.end(), entryLines.begin(), entryLines.end());
        return lines;
    };
    // Forty 好 units make 80 bytes at the start of the file with no NUL among them, so the parity
    // count must look past the first line.
    const std::u16string longChinese(40, u'好');
    // The expected first line: the same forty characters as a narrow literal, the form every other
    // expected line in this file takes.
    std::string longChineseLine; // as program text
    for (int i = 0; i < 40; ++i)
        longChineseLine += "好";
    struct Case
    {
        const char *name;
        std::string bytes;
        SubtitleFormat format;
        bool bUnicode;
        std::vector<std::string> lines;
    };
    // In the last case, 4000 NULs plus one byte fill both parities about equally, so neither byte
    // order wins and the file stays in the code page.
    const Case cases[] = {
        {"little-endian, 一 first", Utf16(u"一个人\r\n" + entries, false).substr(2),
         SubtitleFormat::Srt, true, withFirst("一个人")},
        {"big-endian, 一 first", Utf16(u"一个人\r\n" + entries, true).substr(2),
         SubtitleFormat::Srt, true, withFirst("一个人")},
        {"little-endian, Ā first", Utf16(u"Āb\r\n" + entries, false).substr(2), SubtitleFormat::Srt,
         true, withFirst(Utf8ToGbk(U8(u8"Āb")).GetString())},
        {"a long Chinese first line", Utf16(longChinese + u"\r\n" + entries, false).substr(2),
         SubtitleFormat::Srt, true, withFirst(longChineseLine.c_str())},
        {"a lyric title of 一个人",
         Utf16(u"[ti:一个人]\n[00:01.00]One man.\n[00:02.00]开始最好\n", true).substr(2),
         SubtitleFormat::Lrc,
         true,
         {"[ti:一个人]", "[00:01.00]One man.", "[00:02.00]开始最好"}},
        {"program code page",
         "一个人\r\n1\r\n开始最好\r\n",
         SubtitleFormat::Srt,
         false,
         {"一个人", "1", "开始最好"}},
        {"UTF-8",
         U8(u8"一个人\n1\n开始最好，一个人\n"),
         SubtitleFormat::Srt,
         true,
         {"一个人", "1", "开始最好，一个人"}},
        {"a code-page file padded with NULs at either parity",
         "1\r\n开始\r\n" + std::string(4000, '\0') + "\x01",
         SubtitleFormat::Srt,
         false,
         {"1", "开始", ""}}, // the line as program text ends at its first NUL
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool bUnicode = false;
        EXPECT_EQ(ProgramLines(c.bytes, c.format, &bUnicode), c.lines);
        EXPECT_EQ(bUnicode, c.bUnicode);
    }
}

// A file is read up to kMaxSubtitleLines lines and says when it held more; a line longer than
// kMaxSubtitleLineBytes refuses the file, however far it stands.
TEST(SubtitleText, BoundsOfTheRead)
{
    // kMaxSubtitleLines - 1 LFs followed by "last" make exactly kMaxSubtitleLines lines, the empty
    // ones included.
    const std::string full = std::string(size_t(kMaxSubtitleLines) - 1, '\n') + "last";
    // Exactly kMaxSubtitleLineBytes bytes, the longest line that is still accepted; one more byte,
    // even with no line end after it, refuses the file.
    const std::string longest(size_t(kMaxSubtitleLineBytes), 'x');
    const struct
    {
        const char *name;
        std::string bytes;
        // nLines is the count of lines kept, zero when the file is refused. bCut means more lines
        // followed than were read, and bOverlong means a line passed the byte limit.
        size_t nLines;
        bool bCut, bOverlong;
    } cases[] = {
        {"as many lines as allowed", full, size_t(kMaxSubtitleLines), false, false},
        {"and their line end", full + "\r\n", size_t(kMaxSubtitleLines), false, false},
        {"one line more", full + "\nx", size_t(kMaxSubtitleLines), true, false},
        {"one CR line more", std::string(size_t(kMaxSubtitleLines), '\r') + "\r",
         size_t(kMaxSubtitleLines), true, false},
        {"the longest line, with CR CR LF", "1\n" + longest + "\r\r\n2", 3, false, false},
        {"a line too long", "1\n" + longest + "x\n2", 0, false, true},
        {"a line too long without an end", "1\n" + longest + "xyz", 0, false, true},
        {"a UTF-16 line too long as UTF-8",
         Utf16(std::u16string(size_t(kMaxSubtitleLineBytes) / 3 + 1, u'你'), false), 0, false,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This uses the default piece size and byte bound, so only the line limits are exercised.
        const SubtitleLines lines = SubtitleLinesOf(c.bytes, SubtitleFormat::Srt);
        EXPECT_EQ(size_t(lines.arrLines.GetSize()), c.nLines);
        EXPECT_EQ(lines.bCut, c.bCut);
        EXPECT_EQ(lines.bOverlong, c.bOverlong);
    }
}

// A file is read up to its byte bound: the lines that end within it are kept, the line the bound
// cuts is not, and the read says that the file went on. A file of exactly the bound is whole.
// The bound counts the file's bytes (a UTF-16 file's, its mark among them), in any pieces.
TEST(SubtitleText, TheByteBound)
{
    // The byte bound is 8 (see the call below). "ab\ncde\r\n" is exactly 8 bytes and is whole. In
    // "ab\ncdefgh\n", byte 8 falls inside cdefgh, so that line is dropped. The UTF-16 file with
    // its mark has 2 + 12 bytes; its first 8 bytes hold the mark and "ab\n", so only "ab"
    // survives.
    const struct
    {
        const char *name;
        std::string bytes;
        std::vector<std::string> lines;
        bool bBytesCut;
    } cases[] = {
        {"as many bytes as allowed", "ab\ncde\r\n", {"ab", "cde"}, false},
        {"and no last line end", "ab\ncd\nef", {"ab", "cd", "ef"}, false},
        {"one byte more", "ab\ncde\r\n\n", {"ab", "cde"}, true},
        {"a line cut", "ab\ncdefgh\n", {"ab"}, true},
        {"a UTF-16 line cut", Utf16(u"ab\ncd\n", false), {"ab"}, true},
        {"a UTF-16 line end at the bound", Utf16(u"ab\r\n\n", true).substr(2), {"ab"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const size_t nPiece : {1, 3, 64}) {
            SCOPED_TRACE(nPiece);
            // The third argument is the piece size and the fourth the byte bound. The bound must
            // cut at the same place however the pieces fall.
            const SubtitleLines text = SubtitleLinesOf(c.bytes, SubtitleFormat::Srt, nPiece, 8);
            std::vector<std::string> lines;
            for (INT_PTR i = 0; i < text.arrLines.GetSize(); ++i)
                lines.emplace_back(text.arrLines[i].GetString());
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(text.bBytesCut, c.bBytesCut);
            // A byte cut is reported apart from a line-count cut; no case here reaches
            // kMaxSubtitleLines.
            EXPECT_FALSE(text.bCut);
        }
    }
}

// The ".ass" sample is the Chinese half of a dialogue text at its break.
TEST(SubtitleText, AssSamplesTheChineseHalf)
{
    // Nine commas end the header fields, so the dialogue text starts right after this prefix.
    const std::string line = "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,";
    const std::string chinese = U8(u8"你好，我的朋友们");
    bool bUnicode = false;
    // The text before \N is plain ASCII and the Chinese half after it is UTF-8; the sample taken
    // from the second half is what sets the flag.
    ProgramLines(line + "Hello\\N" + chinese + "\n", SubtitleFormat::Ass, &bUnicode);
    EXPECT_TRUE(bUnicode);
    // The same bytes in the program's code page decide against UTF-8 at the first dialogue line.
    ProgramLines(line + "Hello\\N你好，我的朋友们\n" + line + "\xE2\x80\x99\n", SubtitleFormat::Ass,
                 &bUnicode);
    // The first dialogue line decides the encoding; the bytes on the later dialogue line do not
    // change it.
    EXPECT_FALSE(bUnicode);
}

// Plain ASCII is expected to be false, so the function reports true only for text with at least
// one multibyte sequence in which every sequence is valid.
TEST(SubtitleText, WellFormedUtf8)
{
    const struct
    {
        std::string bytes;
        bool bWellFormed;
    } cases[] = {
        {"plain ASCII", false},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\x80", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xE4\xBD", false},         // cut off
        {"\xC4\xE3\xBA\xC3", false}, // GBK
        {"\x80", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.bWellFormed);
    }
}

} // namespace
