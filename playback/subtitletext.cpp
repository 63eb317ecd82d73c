#include "playback/subtitletext.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "playback/subtitlefiles.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr int kSampledLines = 50;

// Writes the UTF-8 form of cp at p; the bytes written.
size_t PutUtf8(char *p, char32_t cp)
{
    if (cp < 0x80) {
        p[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        p[0] = char(0xC0 | (cp >> 6));
        p[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        p[0] = char(0xE0 | (cp >> 12));
        p[1] = char(0x80 | ((cp >> 6) & 0x3F));
        p[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    p[0] = char(0xF0 | (cp >> 18));
    p[1] = char(0x80 | ((cp >> 12) & 0x3F));
    p[2] = char(0x80 | ((cp >> 6) & 0x3F));
    p[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// The code points of UTF-16 text after its mark, in order; an unpaired surrogate is U+FFFD, an
// odd last byte is dropped.
template <class Visit>
void ForEachUtf16CodePoint(std::string_view bytes, bool bBigEndian, Visit visit)
{
    const auto unit = [&](size_t i) {
        const auto lo = static_cast<unsigned char>(bytes[i + (bBigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (bBigEndian ? 0 : 1)]);
        return char32_t(hi << 8 | lo);
    };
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
        visit(cp >= 0xD800 && cp <= 0xDFFF ? char32_t(0xFFFD) : cp);
    }
}

// UTF-16 to UTF-8, measured first so that no more memory is touched than the text needs.
std::string Utf16ToUtf8(std::string_view bytes, bool bBigEndian)
{
    size_t nOut = 0;
    ForEachUtf16CodePoint(bytes, bBigEndian, [&](char32_t cp) {
        nOut += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    });
    std::string out(nOut, '\0');
    char *p = out.data();
    ForEachUtf16CodePoint(bytes, bBigEndian, [&](char32_t cp) { p += PutUtf8(p, cp); });
    return out;
}

// UTF-16 without its mark, told by the NUL bytes that the ASCII characters of every subtitle
// format's first lines bring: 1 big-endian, -1 little-endian, 0 not UTF-16. Text of the program's
// code page or UTF-8 holds no NUL; the NULs a damaged file carries at its end are not looked at.
int Utf16OrderWithoutMark(std::string_view bytes)
{
    const size_t nSample = std::min<size_t>(bytes.size(), 64) & ~size_t(1);
    size_t anNul[2] = {}; // at even and at odd positions
    for (size_t i = 0; i < nSample; ++i)
        anNul[i % 2] += bytes[i] == '\0' ? 1 : 0;
    if (nSample == 0 || (anNul[0] > 0) == (anNul[1] > 0) || anNul[0] + anNul[1] < nSample / 8)
        return 0;
    return anNul[0] > 0 ? 1 : -1;
}

// The lines of a text one after another. They end at LF, with the CR of CR LF and one more CR
// before it dropped, as a text-mode read gives them; a text without any LF ends its lines at
// each CR. A last line without a line end counts, an empty remainder after the last line end
// does not.
class LineReader
{
public:
    explicit LineReader(std::string_view text)
        : m_text(text), m_chEnd(text.find('\n') == std::string_view::npos ? '\r' : '\n')
    {}

    bool Next(std::string_view &line)
    {
        if (m_nStart >= m_text.size())
            return false;
        size_t nEnd = m_text.find(m_chEnd, m_nStart);
        if (nEnd == std::string_view::npos)
            nEnd = m_text.size();
        line = m_text.substr(m_nStart, nEnd - m_nStart);
        for (int i = 0; i < 2 && m_chEnd == '\n' && !line.empty() && line.back() == '\r'; ++i)
            line.remove_suffix(1);
        m_nStart = nEnd + 1;
        return true;
    }

    size_t Count() const
    {
        const size_t nEnds = size_t(std::count(m_text.begin(), m_text.end(), m_chEnd));
        return nEnds + (!m_text.empty() && m_text.back() != m_chEnd ? 1 : 0);
    }

private:
    std::string_view m_text;
    char m_chEnd;
    size_t m_nStart = 0;
};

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
    LineReader reader(text.strBytes);
    std::string_view line;
    for (int i = 0; i < kSampledLines && reader.Next(line); ++i) {
        const std::string_view sample = SampleOf(line, format);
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
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        text.strBytes = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        text.bUnicode = true;
    } else if (const int nOrder = Utf16OrderWithoutMark(bytes); nOrder != 0) {
        text.strBytes = Utf16ToUtf8(bytes, nOrder > 0);
        text.bUnicode = true;
    } else {
        text.strBytes = std::move(strBytes);
        if (std::string_view(text.strBytes).starts_with(kUtf8Mark))
            text.strBytes.erase(0, kUtf8Mark.size());
        text.bUnicode = IsUtf8(text, format);
    }
    return text;
}

void SubtitleProgramLines(const SubtitleText &text, CStringArray &arrLines)
{
    LineReader reader(text.strBytes);
    arrLines.RemoveAll();
    arrLines.SetSize(INT_PTR(reader.Count()));
    std::string_view line;
    for (INT_PTR i = 0; reader.Next(line); ++i) {
        if (!text.bUnicode) {
            arrLines[i] = CString(line);
            continue;
        }
        const auto isBlank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
        while (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back()))
            line.remove_suffix(1);
        arrLines[i] = Utf8ToGbk(line);
    }
}
