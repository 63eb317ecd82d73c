// RichEditWidget's streams in and out: plain text and the minimal RTF form.

#include <algorithm>

#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {
namespace {

// The minimal RTF form: plain paragraphs of GBK text.
QByteArray rtfFromText(const QByteArray &gbk, const QByteArray &face)
{
    // The header declares ANSI code page 936 and one font, f0 with charset 134 named by face, and
    // selects f0 before the first text byte.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 " + face
                     + ";}}\r\n\\f0 ";
    // Each byte is mapped on its own, so both bytes of a GBK double-byte character become two hex
    // escapes; for example, a lead byte 0xB0 is written as \'b0, while bytes below 0x80 other than
    // the specials are copied as they are.
    for (char ch : gbk) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // Dropping CR makes a CRLF pair and a lone LF both end a paragraph with exactly one \par.
        if (b == '\r')
            continue;
        if (b == '\n')
            out += "\\par\r\n";
        else if (b == '\t')
            out += "\\tab ";
        else if (b == '\\' || b == '{' || b == '}')
            out += '\\', out += char(b);
        else if (b >= 0x80)
            out += QByteArray("\\'") + QByteArray::number(b, 16).rightJustified(2, '0');
        else
            out += char(b);
    }
    // Closes the group opened by the header, so the braces balance whatever the text held.
    out += "}";
    return out;
}

// Walks the RTF byte by byte while tracking group depth; skipDepth holds the depth of the group
// whose content is dropped, or -1 when none is. Literal bytes, escaped specials and hex escapes
// are kept, \par and \line become LF, \tab becomes a tab, and every other control word is dropped.
// Hex escapes give back raw bytes, so the result is in the code page the RTF was written in.
QByteArray textFromRtf(const QByteArray &rtf)
{
    QByteArray out;
    // Groups whose first control word names a destination hold no text.
    static const char *const skipped[] = {"fonttbl", "colortbl", "stylesheet", "info",
                                          "pict",    "header",   "footer"};
    int depth = 0, skipDepth = -1;
    // True only between a '{' and the first thing after it, so only a group's first control word
    // or \* can mark the group as skipped.
    bool groupStart = false;
    const int n = int(rtf.size());
    for (int i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            groupStart = true;
            continue;
        }
        if (c == '}') {
            // Only the close of the skipped group itself ends skipping; groups nested inside it
            // close at deeper depths and leave skipDepth alone.
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            groupStart = false;
            continue;
        }
        const bool skipping = skipDepth >= 0;
        // A backslash that is the last byte has no following byte, so it falls through to the text
        // branch and is kept as a literal.
        if (c == '\\' && i + 1 < n) {
            const char d = rtf[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                if (!skipping)
                    out += d;
                ++i;
            } else if (d == '\'' && i + 3 < n) {
                // \'hh is taken as one byte from its two hex digits; the bound check makes sure
                // both digits exist, for example \'b0 gives the byte 0xB0.
                if (!skipping)
                    out += char(rtf.mid(i + 2, 2).toInt(nullptr, 16));
                i += 3;
            } else if (d == '*') {
                // \* at the start of a group marks an ignorable destination, such as {\*\generator
                // ...}, and the whole group is skipped.
                if (groupStart && !skipping)
                    skipDepth = depth;
                ++i;
            } else {
                // A control word is its letters, then an optional signed number, then one optional
                // space that belongs to the word; for example, in "\fs24 Hi" the word is "fs", j
                // passes "24" and the space, and text resumes at 'H'.
                int j = i + 1;
                while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                if (j < n && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
                    ++j;
                    while (j < n && std::isdigit(static_cast<unsigned char>(rtf[j])))
                        ++j;
                }
                if (j < n && rtf[j] == ' ')
                    ++j;
                // Leaves i on the last byte the word used, because the loop's ++i then moves past
                // it.
                i = j - 1;
                // A destination word that opens its group, such as {\fonttbl ...}, marks that
                // group's depth, and nothing inside it is emitted.
                if (groupStart && !skipping)
                    for (const char *s : skipped)
                        if (word == s)
                            skipDepth = depth;
                // Reads skipDepth rather than skipping, so a word that has just started a skip
                // adds nothing either.
                if (skipDepth < 0) {
                    if (word == "par" || word == "line")
                        out += '\n';
                    else if (word == "tab")
                        out += '\t';
                }
            }
            groupStart = false;
            continue;
        }
        groupStart = false;
        // Raw CR and LF inside RTF are only layout; line breaks in the text come from \par and
        // \line.
        if (c == '\r' || c == '\n' || skipping)
            continue;
        out += c;
    }
    return out;
}

} // namespace
// Collects the callback's whole output before converting it, so the RTF parser always sees a
// complete document. The return value is the length of the inserted QString, not the number of
// bytes read.
long RichEditWidget::streamIn(WPARAM format, EDITSTREAM *es)
{
    if (!es || !es->pfnCallback)
        return 0;
    QByteArray data;
    BYTE buffer[4096];
    // The callback is called again until it reports an error, which is kept in dwError while the
    // bytes read so far are still used, or until it returns no bytes.
    for (;;) {
        LONG got = 0;
        const DWORD error = es->pfnCallback(es->dwCookie, buffer, LONG(sizeof(buffer)), &got);
        if (error) {
            es->dwError = error;
            break;
        }
        if (got <= 0)
            break;
        data.append(reinterpret_cast<const char *>(buffer), got);
    }
    // Only the low byte names the format; SFF_SELECTION lives in the higher bits, and any format
    // other than SF_RTF is read as plain text.
    if ((format & 0xFF) == SF_RTF)
        data = textFromRtf(data);
    const QString text = fromProgram(data.constData());
    // With SFF_SELECTION the text replaces only the current selection; otherwise it replaces the
    // whole content.
    if (format & SFF_SELECTION)
        replaceSelection(text);
    else
        setText(text);
    return long(text.size());
}

// Gets the selection or the whole text, turns it into CRLF lines in the program's encoding,
// optionally wraps it in the minimal RTF, and returns how many bytes the callback accepted.
long RichEditWidget::streamOut(WPARAM format, EDITSTREAM *es)
{
    if (!es || !es->pfnCallback)
        return 0;
    QString t;
    if (format & SFF_SELECTION) {
        int start = 0, end = 0;
        selection(start, end);
        t = range(start, end);
    } else {
        t = text();
    }
    // LF becomes CRLF first so plain-text output has CRLF line ends; rtfFromText drops the CR
    // again, so RTF still gets one \par per line.
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const CString gbk = FromQString(t);
    QByteArray data(gbk.GetString(), gbk.GetLength());
    if ((format & 0xFF) == SF_RTF)
        data = rtfFromText(QByteArray(gbk.GetString(), gbk.GetLength()),
                           FromQString(document()->defaultFont().family()).GetString());
    long written = 0;
    // The data is offered in chunks of at most 4096 bytes, and each next chunk starts after what
    // the callback actually took; 10000 bytes taken in full go as 4096, 4096 and 1808. An error or
    // a callback that takes nothing stops the loop early.
    while (written < data.size()) {
        LONG chunk = LONG(std::min<qsizetype>(4096, data.size() - written));
        LONG done = 0;
        const DWORD error = es->pfnCallback(
            es->dwCookie, reinterpret_cast<BYTE *>(data.data() + written), chunk, &done);
        if (error) {
            es->dwError = error;
            break;
        }
        if (done <= 0)
            break;
        written += done;
    }
    return written;
}

} // namespace afx
