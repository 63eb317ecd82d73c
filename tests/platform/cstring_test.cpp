/*
 * Tests CString on GBK text, where a double-byte character must be handled as one unit so that a
 * trail byte equal to an ASCII character is never found, replaced, trimmed or case-folded. Most
 * tests are tables of Case entries. RunCases builds a fresh CString from each input, runs the
 * case's lambda, and checks both the number it returns and the text left behind. Later tests cover
 * construction and concatenation, raw buffer access through GetBuffer and ReleaseBuffer,
 * printf-style Format, and loading text by ID from a registered string table.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/cstring.h"
#include "platform/core/strings.h"

// GBK test text: 乗 is 81 5C (trail byte '\'), 丄 is 81 41 (trail 'A'), 乤 is 81 61 (trail 'a'),
// 亅 is 81 7C (trail '|'). Source literals are compiled to GBK.

namespace {

struct Case
{
    const char *name;
    const char *input;
    // Changes the string and returns the call's result (an index, count or length).
    std::function<int(CString &)> op;
    // Compared with what op returns; cases that only change the text return 0.
    int expectedResult;
    const char *expectedText;
};

// Each case gets its own CString, so no case sees another's edits. SCOPED_TRACE names the failing
// case.
void RunCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CString s(c.input);
        EXPECT_EQ(c.op(s), c.expectedResult);
        EXPECT_EQ(s, CString(c.expectedText));
    }
}

} // namespace

TEST(CStringGbk, TrailBytesAreNeverMatchedAsCharacters)
{
    // Results are byte offsets. In "乗\\x" the backslash is at 2 because 乗 is two bytes. A search
    // starting at 1 is inside the first 乗, so its 5C trail is skipped and the real backslash in
    // "乗乗\\" is found at 4. In "丄\\" the bytes 41 5C spell "A\\", but 41 is a trail byte, so the
    // search gives -1.
    RunCases({
        {"Find backslash skips trail 5C", "乗\\x", [](CString &s) { return s.Find('\\'); }, 2,
         "乗\\x"},
        {"Find A skips trail 41", "丄A", [](CString &s) { return s.Find('A'); }, 2, "丄A"},
        {"Find from a start inside a character", "乗乗\\",
         [](CString &s) { return s.Find('\\', 1); }, 4, "乗乗\\"},
        {"Find substring across a character boundary", "丄\\",
         [](CString &s) { return s.Find("A\\"); }, -1, "丄\\"},
        {"Find Chinese substring", "目录\\播放", [](CString &s) { return s.Find("播放"); }, 5,
         "目录\\播放"},
        {"Find substring from start", "ab ab", [](CString &s) { return s.Find("ab", 1); }, 3,
         "ab ab"},
        {"ReverseFind the last real separator", "目录\\乗",
         [](CString &s) { return s.ReverseFind('\\'); }, 4, "目录\\乗"},
        {"ReverseFind only a trail byte", "乗乗", [](CString &s) { return s.ReverseFind('\\'); },
         -1, "乗乗"},
        {"FindOneOf skips trail bytes", "丄乗x\\", [](CString &s) { return s.FindOneOf("\\A|"); },
         5, "丄乗x\\"},
        {"FindOneOf with a Chinese set member", "abc放",
         [](CString &s) { return s.FindOneOf("播放"); }, 3, "abc放"},
        {"Replace char keeps trail bytes", "乗\\乗",
         [](CString &s) { return s.Replace('\\', '/'); }, 1, "乗/乗"},
        {"Replace string keeps trail bytes", "丄A亅|",
         [](CString &s) { return s.Replace("A", "b"); }, 1, "丄b亅|"},
        {"Replace Chinese text", "播放 播放", [](CString &s) { return s.Replace("播放", "停"); }, 2,
         "停 停"},
        {"Replace to a longer text", "a.b.c", [](CString &s) { return s.Replace(".", "::"); }, 2,
         "a::b::c"},
        {"Remove keeps trail bytes", "丄A丄", [](CString &s) { return s.Remove('A'); }, 1, "丄丄"},
        {"Remove backslash", "乗\\乗\\", [](CString &s) { return s.Remove('\\'); }, 2, "乗乗"},
        {"SpanExcluding stops at the real separator", "乗\\x",
         [](CString &s) {
             // The span stops at the real backslash, not at the 5C trail inside 乗, so only 乗 is
             // kept.
             s = s.SpanExcluding("\\");
             return 0;
         },
         0, "乗"},
        {"SpanIncluding takes whole characters", "AA丄B",
         [](CString &s) {
             // The span stops at 丄 even though its trail byte is 'A'.
             s = s.SpanIncluding("A");
             return 0;
         },
         0, "AA"},
    });
}

TEST(CStringGbk, CaseChangesAndReverseKeepDoubleByteCharacters)
{
    // CompareNoCase folds only ASCII. 丄 and 乤 differ only by a trail-byte letter's case, so they
    // do not compare equal, and (== 0) gives 0. Compare orders bytes as unsigned, so a lead byte
    // of 0x81 or more sorts after 'z' and the result is 1.
    RunCases({
        {"MakeLower", "ABC丄乤Z",
         [](CString &s) {
             // Only ASCII letters change. The 'A' trail of 丄 is left as it is, which keeps the
             // character intact.
             s.MakeLower();
             return 0;
         },
         0, "abc丄乤z"},
        {"MakeUpper", "abc乤丄z",
         [](CString &s) {
             // The 'a' trail of 乤 is not upper-cased.
             s.MakeUpper();
             return 0;
         },
         0, "ABC乤丄Z"},
        {"MakeReverse", "ab播放乗",
         [](CString &s) {
             // Characters are reversed whole, so each double-byte character keeps its two bytes in
             // order.
             s.MakeReverse();
             return 0;
         },
         0, "乗放播ba"},
        {"CompareNoCase folds ASCII", "ABC乤", [](CString &s) { return s.CompareNoCase("abc乤"); },
         0, "ABC乤"},
        {"CompareNoCase does not fold trail bytes", "丄",
         [](CString &s) { return s.CompareNoCase("乤") == 0; }, 0, "丄"},
        {"Compare is byte order", "abc", [](CString &s) { return s.Compare("abd"); }, -1, "abc"},
        {"Compare high bytes sort after ASCII", "播", [](CString &s) { return s.Compare("z"); }, 1,
         "播"},
    });
}

TEST(CStringGbk, TrimsMatchWholeCharacters)
{
    RunCases({
        {"Trim white space", " \t播放\r\n ",
         [](CString &s) {
             // With no argument, Trim removes spaces, tabs, CRs and LFs from both ends.
             s.Trim();
             return 0;
         },
         0, "播放"},
        {"TrimRight backslash keeps a trailing 5C trail", "乗",
         [](CString &s) {
             // The last byte is 5C, but it is the trail of 乗, so it stays.
             s.TrimRight('\\');
             return 0;
         },
         0, "乗"},
        {"TrimRight set keeps trail bytes", "目录\\乗",
         [](CString &s) {
             s.TrimRight("\\/");
             return 0;
         },
         0, "目录\\乗"},
        {"TrimRight backslashes", "目录\\\\",
         [](CString &s) {
             // Both real backslashes at the end are removed, one after the other.
             s.TrimRight('\\');
             return 0;
         },
         0, "目录"},
        {"TrimLeft char", "xx播x",
         [](CString &s) {
             s.TrimLeft('x');
             return 0;
         },
         0, "播x"},
        {"Trim Chinese set member", "。播放。",
         [](CString &s) {
             // The set holds a double-byte character, and it is matched and removed whole at each
             // end.
             s.Trim("。");
             return 0;
         },
         0, "播放"},
        {"Trim all", "   ",
         [](CString &s) {
             s.Trim();
             // An all-space string trims down to nothing, so the returned length is 0.
             return s.GetLength();
         },
         0, ""},
    });
}

TEST(CStringGbk, ExtractionClampsOutOfRangeArguments)
{
    // Offsets and counts are in bytes, and out-of-range arguments are clamped rather than
    // rejected. Insert returns the new length: "ab" plus the 2-byte 播 gives 4. Delete also returns
    // the new length: removing the 2 bytes of 播 from "a播b" leaves 2. An out-of-range GetAt returns
    // 0, so the sum of two is 0.
    RunCases({
        {"Mid", "0123456",
         [](CString &s) {
             s = s.Mid(2, 3);
             return 0;
         },
         0, "234"},
        {"Mid to end", "0123456",
         [](CString &s) {
             s = s.Mid(5);
             return 0;
         },
         0, "56"},
        {"Mid negative first", "0123",
         [](CString &s) {
             // A negative start is clamped to 0 and the count of 2 stays, giving "01".
             s = s.Mid(-2, 2);
             return 0;
         },
         0, "01"},
        {"Mid count past end", "0123",
         [](CString &s) {
             // The count is cut to the 2 bytes left after index 2.
             s = s.Mid(2, 100);
             return 0;
         },
         0, "23"},
        {"Mid first past end", "0123",
         [](CString &s) {
             s = s.Mid(10);
             return 0;
         },
         0, ""},
        {"Mid negative count", "0123",
         [](CString &s) {
             // A negative count gives an empty result.
             s = s.Mid(1, -1);
             return 0;
         },
         0, ""},
        {"Left", "播放x",
         [](CString &s) {
             // Left(2) takes 2 bytes, which is exactly the one character 播.
             s = s.Left(2);
             return 0;
         },
         0, "播"},
        {"Left negative", "abc",
         [](CString &s) {
             s = s.Left(-1);
             return 0;
         },
         0, ""},
        {"Left past end", "abc",
         [](CString &s) {
             s = s.Left(9);
             return 0;
         },
         0, "abc"},
        {"Right", "x播放",
         [](CString &s) {
             // Right(4) takes the last 4 bytes, which are the two Chinese characters.
             s = s.Right(4);
             return 0;
         },
         0, "播放"},
        {"Right past end", "abc",
         [](CString &s) {
             s = s.Right(9);
             return 0;
         },
         0, "abc"},
        {"Insert char", "ac", [](CString &s) { return s.Insert(1, 'b'); }, 3, "abc"},
        {"Insert past end appends", "ab", [](CString &s) { return s.Insert(100, "播"); }, 4,
         "ab播"},
        {"Insert negative prepends", "b", [](CString &s) { return s.Insert(-3, 'a'); }, 2, "ab"},
        {"Delete", "a播b", [](CString &s) { return s.Delete(1, 2); }, 2, "ab"},
        {"Delete past end", "abc", [](CString &s) { return s.Delete(1, 100); }, 1, "a"},
        {"Delete from past end", "abc", [](CString &s) { return s.Delete(5, 1); }, 3, "abc"},
        {"GetAt out of range", "ab", [](CString &s) { return s.GetAt(5) + s.GetAt(-1); }, 0, "ab"},
        {"SetAt out of range is ignored", "ab",
         [](CString &s) {
             // Index 2 equals the length of "ab", so it is outside the string and nothing changes.
             s.SetAt(2, 'x');
             return 0;
         },
         0, "ab"},
    });
}

TEST(CStringGbk, TokenizeSkipsEmptyTokensAndEndsWithMinusOne)
{
    CString text("乗\\表,,\\x");
    std::vector<CString> tokens;
    int pos = 0;
    // Tokenize returns the next token and advances pos. Empty tokens between ",," and "\\" are
    // skipped, and the 5C trail of 乗 is not a separator. After the last token it sets pos to -1,
    // and the loop tests pos before keeping t, so the last empty result is dropped.
    for (CString t = text.Tokenize("\\,", pos); pos != -1; t = text.Tokenize("\\,", pos))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<CString>{"乗", "表", "x"}));
    EXPECT_EQ(pos, -1);
}

TEST(CStringGbk, ConstructionAssignmentAndConcatenation)
{
    // The (char, count) constructor repeats the character.
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    // A null pointer constructs an empty string.
    EXPECT_EQ(CString(static_cast<const char *>(nullptr)), "");
    EXPECT_EQ(CString(std::string_view("播放")), "播放");

    CString s = "播";
    s += "放";
    s += '!';
    s += CString("?");
    EXPECT_EQ(s, "播放!?");
    EXPECT_EQ("<" + s + '>', "<播放!?>");
    EXPECT_EQ('[' + CString("x") + "]" + CString("y"), "[x]y");
    EXPECT_TRUE(CString("a") < "b");
    EXPECT_TRUE("b" > CString("a"));
    EXPECT_TRUE(CString("a") != CString("b"));
    // Converting to LPCTSTR gives the same pointer as GetString.
    EXPECT_STREQ(static_cast<LPCTSTR>(s), s.GetString());

    s = s; // self-assignment keeps the text
    EXPECT_EQ(s, "播放!?");
    // The pointer skips the 2 bytes of 播 inside s's own buffer, and the expected "放!?" shows the
    // text is read correctly even though s is the target.
    s = s.GetString() + 2; // assignment from a pointer into the string itself
    EXPECT_EQ(s, "放!?");
}

TEST(CStringGbk, BufferAccessFollowsReleaseBuffer)
{
    CString s("old");
    // GetBuffer(64) gives at least 64 writable chars. ReleaseBuffer with no length measures up to
    // the terminator: 播放中 is 3 × 2 = 6 bytes.
    char *p = s.GetBuffer(64);
    std::snprintf(p, 64, "%s", "播放中");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s, "播放中");

    // GetBufferSetLength sets the length to 2 before the writes, and ReleaseBuffer(2) keeps those
    // 2 bytes.
    p = s.GetBufferSetLength(2);
    p[0] = 'o';
    p[1] = 'k';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "ok");

    // ReleaseBuffer(1) cuts the text to its first byte.
    s.GetBuffer(10);
    s.ReleaseBuffer(1);
    EXPECT_EQ(s, "o");
}

TEST(CStringGbk, FormatUsesPrintfSemantics)
{
    CString s;
    // %05.1f pads 3.1 with zeros to width 5 ("003.1"), and %x prints 255 as "ff".
    s.Format("%s=%d, %05.1f, %x", "播放", -7, 3.14159, 255u);
    EXPECT_EQ(s, "播放=-7, 003.1, ff");

    // AppendFormat adds to the existing text, and %3s pads "a" to three columns.
    s.AppendFormat("[%3s]", "a");
    EXPECT_EQ(s, "播放=-7, 003.1, ff[  a]");

    std::string longText(5000, 'x');
    // The result is 5000 + 1 + 3 = 5004 bytes, so Format must not be limited to a small fixed
    // buffer.
    s.Format("%s|%s", longText.c_str(), "end");
    EXPECT_EQ(s.GetLength(), 5004);
    EXPECT_EQ(s.Right(4), "|end");

    // The string's own text as an argument.
    s = "abc";
    // The argument points into s itself, and the expected "<abc>" shows it is read before s's text
    // is replaced.
    s.Format("<%s>", s.GetString());
    EXPECT_EQ(s, "<abc>");
}

TEST(CStringGbk, LoadStringReadsTheRegisteredTable)
{
    // Registers text for IDs 61001 and 61002. LoadString, the ID form of Format, and the CString
    // constructor given an ID as a pointer all look up this table.
    static const std::pair<UINT, const char *> table[] = {{61001, "播放 %d 次"}, {61002, "ok"}};
    AfxRegisterStringTable(table, std::size(table));

    CString s("unchanged");
    // An ID that is not registered returns FALSE and leaves the string as it was.
    EXPECT_FALSE(s.LoadString(61999));
    EXPECT_EQ(s, "unchanged");
    EXPECT_TRUE(s.LoadString(61002));
    EXPECT_EQ(s, "ok");
    // Format with a UINT ID takes the format string from the table and then formats 3 into it.
    s.Format(61001u, 3);
    EXPECT_EQ(s, "播放 3 次");
    // A pointer whose value is a small integer is treated as a string ID, so this loads "ok".
    EXPECT_EQ(CString(reinterpret_cast<const char *>(uintptr_t(61002))), "ok");
}
