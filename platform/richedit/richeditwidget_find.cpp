// RichEditWidget's text search and word breaks.

#include <algorithm>

#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {
namespace {

// Han characters are found by their script property, while kana (0x3040–0x30FF) and Hangul
// syllables (0xAC00–0xD7AF) are found by their code-point ranges.
bool isIdeograph(QChar c)
{
    const ushort u = c.unicode();
    return c.script() == QChar::Script_Han || (u >= 0x3040 && u <= 0x30FF)
           || (u >= 0xAC00 && u <= 0xD7AF);
}

// Word classes of FindWordBreak: 0 blank, 1 paragraph break, 2 word, 3 ideograph, 4 punctuation.
int charClass(QChar c)
{
    // This test has to come before isSpace, because '\n' also counts as a space; if the order were
    // swapped, line breaks would be classed as blanks (0) rather than breaks (1).
    if (c == QLatin1Char('\n') || c == kParagraphSeparator)
        return 1;
    if (c.isSpace())
        return 0;
    if (isIdeograph(c))
        return 3;
    // The apostrophe and the underscore join letters and digits, so "don't" or "a_b" form a single
    // run of class 2.
    if (c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QLatin1Char('_'))
        return 2;
    return 4;
}

// Whole-word searching: letters and digits of alphabetic scripts form words.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() && !isIdeograph(c);
}

// A match fails only when a word character sits on both sides of one of its edges. For example,
// "cat" in "concat" at pos 3 fails because 'n' and 'c' are both word characters. This assumes n >
// 0 and pos + n <= text.size().
bool isWholeWord(const QString &text, int pos, int n)
{
    const int end = pos + n;
    if (pos > 0 && isWordChar(text[pos - 1]) && isWordChar(text[pos]))
        return false;
    if (end < text.size() && isWordChar(text[end - 1]) && isWordChar(text[end]))
        return false;
    return true;
}

} // namespace
// Returns the start of the first accepted match, or -1; found is set to {-1, -1} first, so it
// reads -1 whenever nothing is found.
long RichEditWidget::find(DWORD flags, const CHARRANGE &r, const char *what, CHARRANGE *found)
{
    if (found)
        *found = CHARRANGE{-1, -1};
    const QString needle = fromProgram(what);
    // A null or empty needle returns -1 without searching.
    if (needle.isEmpty())
        return -1;
    const QString hay = text();
    const int len = int(hay.size()), n = int(needle.size());
    const Qt::CaseSensitivity cs = (flags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool whole = flags & FR_WHOLEWORD;
    int hit = -1;
    if (flags & FR_DOWN) {
        const int lo = std::clamp(int(r.cpMin), 0, len);
        // A cpMax of -1 or past the end means up to the end; a match must end at or before hi, so
        // one that spills past it stops the loop.
        const int hi = (r.cpMax < 0 || r.cpMax > len) ? len : int(r.cpMax);
        for (int pos = int(hay.indexOf(needle, lo, cs)); pos >= 0 && pos + n <= hi;
             pos = int(hay.indexOf(needle, pos + 1, cs)))
            if (!whole || isWholeWord(hay, pos, n)) {
                hit = pos;
                break;
            }
    } else { // upwards from cpMin to cpMax (-1: the start)
        // With cpMin = 10 and cpMax = -1, hi is 10 and lo is 0. The search starts at hi - n so
        // that the whole match lies below hi, and each next candidate starts one position earlier
        // than the last, so overlapping matches are tried too.
        const int hi = (r.cpMin < 0 || r.cpMin > len) ? len : int(r.cpMin);
        const int lo = std::clamp(int(r.cpMax), 0, hi);
        for (int pos = hi - n >= 0 ? int(hay.lastIndexOf(needle, hi - n, cs)) : -1; pos >= lo;
             pos = pos > 0 ? int(hay.lastIndexOf(needle, pos - 1, cs)) : -1)
            if (!whole || isWholeWord(hay, pos, n)) {
                hit = pos;
                break;
            }
    }
    if (hit >= 0 && found)
        *found = CHARRANGE{hit, hit + n};
    return hit;
}

int RichEditWidget::wordBreak(UINT code, int pos)
{
    const QString t = text();
    const int len = int(t.size());
    pos = std::clamp(pos, 0, len);
    auto cls = [&](int i) { return charClass(t[i]); };
    auto single = [](int c) { return c == 1 || c == 3; }; // a break or an ideograph stands alone
    int i = pos;
    switch (code) {
    case WB_CLASSIFY:
        // A position at or past the end is classified as a paragraph break.
        return pos < len ? cls(pos) : 1;
    case WB_ISDELIMITER:
        return pos < len && cls(pos) == 0;
    case WB_LEFT:
    case WB_MOVEWORDLEFT:
        // Blanks to the left are skipped first, then one run of the class found there. For
        // example, in "ab  cd" from 6 the result is 4, and from 4 it is 0.
        while (i > 0 && cls(i - 1) == 0)
            --i;
        if (i > 0) {
            const int c = cls(i - 1);
            if (single(c))
                --i;
            else
                while (i > 0 && cls(i - 1) == c)
                    --i;
        }
        return i;
    case WB_RIGHT:
    case WB_MOVEWORDRIGHT:
        // The run under pos is left first, then any blanks after it. For example, in "ab  cd" from
        // 0 the result is 4.
        if (i < len) {
            const int c = cls(i);
            if (single(c))
                ++i;
            else if (c != 0)
                while (i < len && cls(i) == c)
                    ++i;
        }
        while (i < len && cls(i) == 0)
            ++i;
        return i;
    case WB_LEFTBREAK:
        // The result is the start of the run holding pos; for breaks, ideographs and pos at the
        // end, pos itself is returned.
        if (i < len && !single(cls(i)))
            while (i > 0 && cls(i - 1) == cls(pos))
                --i;
        return i;
    case WB_RIGHTBREAK:
        if (i < len) {
            const int c = cls(i);
            // A break or ideograph ends one character after pos.
            if (single(c))
                return i + 1;
            while (i < len && cls(i) == c)
                ++i;
        }
        return i;
    default:
        return pos;
    }
}

} // namespace afx
