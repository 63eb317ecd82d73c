#include "playback/subtitletext.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "playback/subtitlefiles.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr int kSampledLines = 50;

void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// UTF-16 after its mark to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is
// dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bBigEndian)
{
    const auto unit = [&](size_t i) {
        const auto lo = static_cast<unsigned char>(bytes[i + (bBigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (bBigEndian ? 0 : 1)]);
        return char32_t(hi << 8 | lo);
    };
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    const size_t nUnits = bytes.size() / 2;
    for (size_t k = 0; k < nUnits; ++k) {
        char32_t cp = unit(2 * k);
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < nUnits) {
            const char32_t low = unit(2 * (k + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++k;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

// Lines end at LF, with the CR of CR LF and one more CR before it dropped, as a text-mode read
// gives them; a file without any LF ends its lines at each CR. A last line without a line end
// counts, an empty remainder after the last line end does not.
std::vector<SubtitleText::Span> SplitLines(std::string_view text)
{
    std::vector<SubtitleText::Span> lines;
    const char chEnd = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(chEnd, start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        for (int i = 0; i < 2 && chEnd == '\n' && !line.empty() && line.back() == '\r'; ++i)
            line.remove_suffix(1);
        lines.push_back({start, line.size()});
        start = end + 1;
    }
    return lines;
}

bool IsEnglish(std::string_view text)
{
    return IsMostlySingleByteText(CString(text)) == 1;
}

// The Chinese text of a sampled line that can decide: a whole ".srt" or ".lrc" line, the half of
// an ".ass" dialogue text at its break that is not English; empty for a line that cannot.
std::string_view SampleOf(std::string_view line, SubtitleFormat format)
{
    if (format != SubtitleFormat::Ass)
        return line;
    size_t nBreak = line.find("\\N");
    if (nBreak == 0 || nBreak == std::string_view::npos)
        nBreak = line.find("\\n");
    const int nText = AssTextPosition(CString(line));
    if (nBreak == 0 || nBreak == std::string_view::npos || nText < 0 || nBreak < size_t(nText))
        return {};
    const std::string_view first = line.substr(size_t(nText), nBreak - size_t(nText));
    return IsEnglish(first) ? line.substr(nBreak + 2) : first;
}

// The first of the first 50 lines whose Chinese text is longer than 10 bytes and not English
// decides by whether that text is UTF-8; without one the whole text decides by its validity.
bool IsUtf8(const SubtitleText &text, SubtitleFormat format)
{
    const size_t nSampled = std::min<size_t>(text.LineCount(), kSampledLines);
    for (size_t i = 0; i < nSampled; ++i) {
        const std::string_view sample = SampleOf(text.Line(i), format);
        if (sample.size() > 10 && !IsEnglish(sample))
            return IsWellFormedUtf8(sample);
    }
    return IsWellFormedUtf8(text.strBytes);
}

} // namespace

bool IsWellFormedUtf8(std::string_view bytes)
{
    bool bAny = false;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const auto by = static_cast<unsigned char>(bytes[i]);
        if (by < 0x80) {
            ++i;
            continue;
        }
        bAny = true;
        size_t nTrail = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the range of the first trail byte
        if (by >= 0xC2 && by <= 0xDF) {
            nTrail = 1;
        } else if (by >= 0xE0 && by <= 0xEF) {
            nTrail = 2;
            lo = by == 0xE0 ? 0xA0 : 0x80;
            hi = by == 0xED ? 0x9F : 0xBF;
        } else if (by >= 0xF0 && by <= 0xF4) {
            nTrail = 3;
            lo = by == 0xF0 ? 0x90 : 0x80;
            hi = by == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (size_t k = 1; k <= nTrail; ++k) {
            if (i + k >= n)
                return false;
            const auto trail = static_cast<unsigned char>(bytes[i + k]);
            if (trail < (k == 1 ? lo : 0x80) || trail > (k == 1 ? hi : 0xBF))
                return false;
        }
        i += nTrail + 1;
    }
    return bAny;
}

SubtitleText DecodeSubtitleText(std::string strBytes, SubtitleFormat format)
{
    SubtitleText text;
    const std::string_view bytes(strBytes);
    const bool bLittle = bytes.starts_with("\xFF\xFE");
    if (bLittle || bytes.starts_with("\xFE\xFF")) {
        text.strBytes = Utf16ToUtf8(bytes.substr(2), !bLittle);
        text.bUnicode = true;
    } else {
        text.strBytes = std::move(strBytes);
        if (std::string_view(text.strBytes).starts_with(kUtf8Mark))
            text.strBytes.erase(0, kUtf8Mark.size());
    }
    text.lines = SplitLines(text.strBytes);
    if (!text.bUnicode)
        text.bUnicode = IsUtf8(text, format);
    return text;
}

void SubtitleProgramLines(const SubtitleText &text, CStringArray &arrLines)
{
    arrLines.RemoveAll();
    arrLines.SetSize(INT_PTR(text.LineCount()));
    for (size_t i = 0; i < text.LineCount(); ++i) {
        std::string_view line = text.Line(i);
        if (!text.bUnicode) {
            arrLines[INT_PTR(i)] = CString(line);
            continue;
        }
        const auto isBlank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
        while (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back()))
            line.remove_suffix(1);
        arrLines[INT_PTR(i)] = Utf8ToGbk(line);
    }
}
