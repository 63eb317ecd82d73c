#include "playback/subtitletext.h"

#include <algorithm>
#include <optional>
#include <string>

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

// UTF-16 text decoded to UTF-8 piece by piece: a unit or a byte that a piece's end cuts off
// from its pair waits for the next piece. An unpaired surrogate is U+FFFD; at the end an odd
// last byte is dropped.
class Utf16Decoder
{
public:
    explicit Utf16Decoder(bool bBigEndian) : m_bBigEndian(bBigEndian) {}

    void Decode(std::string_view bytes, bool bLast, std::string &out)
    {
        std::string joined;
        if (!m_held.empty()) {
            joined = m_held;
            joined.append(bytes);
            bytes = joined;
        }
        const auto unit = [&](size_t k) {
            const auto lo = static_cast<unsigned char>(bytes[2 * k + (m_bBigEndian ? 1 : 0)]);
            const auto hi = static_cast<unsigned char>(bytes[2 * k + (m_bBigEndian ? 0 : 1)]);
            return char32_t(hi << 8 | lo);
        };
        const size_t nUnits = bytes.size() / 2;
        size_t k = 0;
        for (; k < nUnits; ++k) {
            char32_t cp = unit(k);
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (k + 1 == nUnits && !bLast)
                    break; // its low half may start the next piece
                const char32_t low = k + 1 < nUnits ? unit(k + 1) : 0;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++k;
                }
            }
            char buffer[4];
            out.append(buffer, PutUtf8(buffer, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp));
        }
        m_held.assign(bLast ? std::string_view() : bytes.substr(2 * k));
    }

private:
    bool m_bBigEndian;
    std::string m_held;
};

// The bytes looked at to tell UTF-16 without its mark.
constexpr size_t kUtf16Sample = 4 << 10;

// UTF-16 without its mark, told by the NUL bytes of the first 4 KiB: the ASCII characters that
// every subtitle format's lines hold (numbers, times, tags, line ends) put a NUL at one parity
// (even: big-endian, odd: little-endian); a character U+xx00 (一, 开, Ā) puts one at the other.
// One unit in eight must carry a NUL at the one parity, and the other parity at most a quarter
// as many. Units of two NULs (a damaged file's padding) count only as units, so that they
// weigh against UTF-16. 1 big-endian, -1 little-endian, 0 not UTF-16.
int Utf16OrderWithoutMark(std::string_view bytes)
{
    const size_t nUnits = std::min(bytes.size(), kUtf16Sample) / 2;
    size_t anNul[2] = {}; // units whose one NUL is at the even or at the odd offset
    for (size_t k = 0; k < nUnits; ++k) {
        const bool bEven = bytes[2 * k] == '\0', bOdd = bytes[2 * k + 1] == '\0';
        if (bEven != bOdd)
            ++anNul[bOdd ? 1 : 0];
    }
    const bool bBigEndian = anNul[0] > anNul[1];
    const size_t nOne = anNul[bBigEndian ? 0 : 1], nOther = anNul[bBigEndian ? 1 : 0];
    if (nOne == 0 || nOne * 8 < nUnits || nOther * 4 > nOne)
        return 0;
    return bBigEndian ? 1 : -1;
}

// The text of a file piece by piece, up to its first kMaxSubtitleBytes bytes: UTF-16 (by its
// mark, or by the NULs of its first 4 KiB) decoded to UTF-8, other bytes as they are without a
// leading UTF-8 mark.
class TextPieces
{
public:
    TextPieces(const SubtitleByteSource &source, size_t nPieceBytes, size_t nMaxBytes)
        : m_source(source), m_nPieceBytes(std::max<size_t>(nPieceBytes, 1)), m_nLeft(nMaxBytes)
    {}

    bool AtEnd() const { return m_bAtEnd; }
    // More bytes followed the bound: the text ends inside the file.
    bool IsCut() const { return m_bCut; }
    bool IsUtf16() const { return m_utf16.has_value(); }

    // Appends the next piece to text; nothing once the source has ended. The first 4 KiB, read
    // first to tell the encoding, are handed on in pieces as the rest is.
    void Next(std::string &text)
    {
        if (m_bAtEnd)
            return;
        if (!m_bStarted)
            Start();
        std::string_view bytes;
        if (m_nSamplePos < m_sample.size()) {
            bytes = std::string_view(m_sample).substr(m_nSamplePos, m_nPieceBytes);
            m_nSamplePos += bytes.size();
        } else if (!m_bSourceEnded) {
            Read(m_nPieceBytes, m_bytes);
            bytes = m_bytes;
        }
        m_bAtEnd = m_nSamplePos == m_sample.size() && m_bSourceEnded;
        if (m_utf16)
            m_utf16->Decode(bytes, m_bAtEnd, text);
        else
            text.append(bytes);
    }

private:
    void Start()
    {
        m_bStarted = true;
        Read(kUtf16Sample, m_sample);
        const std::string_view sample(m_sample);
        if (sample.starts_with("\xFF\xFE") || sample.starts_with("\xFE\xFF")) {
            m_utf16.emplace(sample[0] == '\xFE');
            m_nSamplePos = 2;
        } else if (const int nOrder = Utf16OrderWithoutMark(sample); nOrder != 0) {
            m_utf16.emplace(nOrder > 0);
        } else if (sample.starts_with(kUtf8Mark)) {
            m_nSamplePos = kUtf8Mark.size();
        }
    }

    // Up to nSize bytes of the source, within the bound. One byte past the bound is asked for,
    // to know whether the file goes on.
    void Read(size_t nSize, std::string &bytes)
    {
        bytes.resize(std::min(nSize, m_nLeft + 1));
        size_t nHave = 0;
        while (nHave < bytes.size()) {
            const size_t nRead = m_source(bytes.data() + nHave, bytes.size() - nHave);
            if (nRead == 0)
                break;
            nHave += std::min(nRead, bytes.size() - nHave);
        }
        m_bSourceEnded = nHave < bytes.size();
        if (nHave > m_nLeft) {
            nHave = m_nLeft;
            m_bSourceEnded = m_bCut = true;
        }
        m_nLeft -= nHave;
        bytes.resize(nHave);
    }

    const SubtitleByteSource &m_source;
    size_t m_nPieceBytes;
    size_t m_nLeft; // the bytes the bound still allows
    std::string m_sample, m_bytes;
    size_t m_nSamplePos = 0; // the sample's bytes handed on (or skipped as a mark)
    std::optional<Utf16Decoder> m_utf16;
    bool m_bStarted = false;
    bool m_bSourceEnded = false;
    bool m_bAtEnd = false;
    bool m_bCut = false;
};

// Splits the text of the pieces into lines, up to the line bound. Lines end at LF, with the CR
// of CR LF and one more CR before it dropped, as a text-mode read gives them. When the text's
// first 64 KiB (further up to its first line end) hold more than ten times as many CR as LF,
// lines end instead at CR, at LF and at CR LF as one end. A last line without a line end counts,
// an empty remainder after the last line end does not, nor does a line cut by the byte bound.
class LineSplitter
{
public:
    LineSplitter(TextPieces &pieces, SubtitleLines &result) : m_pieces(pieces), m_result(result) {}

    void Run()
    {
        // The line end is chosen once the sample is read; only new text is searched each time.
        bool bLineEnd = false;
        while (!m_pieces.AtEnd() && m_text.size() <= kMaxPending
               && (m_text.size() < kLineEndSample || !bLineEnd)) {
            const size_t nSearched = m_text.size();
            m_pieces.Next(m_text);
            bLineEnd = bLineEnd || m_text.find_first_of("\r\n", nSearched) != std::string::npos;
        }
        const auto nLf = size_t(std::count(m_text.begin(), m_text.end(), '\n'));
        const auto nCr = size_t(std::count(m_text.begin(), m_text.end(), '\r'));
        m_bCrEnds = nCr > kCrPerLf * nLf;

        size_t nPos = 0;    // where the next line starts
        size_t nSearch = 0; // where its end is looked for: the text before holds none
        bool bAfterCr = false;
        while (true) {
            if (bAfterCr && nPos < m_text.size()) {
                nPos += m_text[nPos] == '\n' ? 1 : 0;
                bAfterCr = false;
            }
            nSearch = std::max(nSearch, nPos);
            const size_t nEnd =
                m_bCrEnds ? m_text.find_first_of("\r\n", nSearch) : m_text.find('\n', nSearch);
            if (nEnd == std::string::npos) {
                if (m_pieces.AtEnd()) {
                    m_result.bBytesCut = m_pieces.IsCut();
                    if (nPos < m_text.size() && !m_result.bBytesCut)
                        Take(std::string_view(m_text).substr(nPos));
                    return;
                }
                if (m_text.size() - nPos > kMaxPending) {
                    Take(std::string_view(m_text).substr(nPos)); // refused as overlong
                    return;
                }
                m_text.erase(0, nPos);
                nPos = 0;
                nSearch = m_text.size();
                m_pieces.Next(m_text);
                continue;
            }
            std::string_view line(m_text.data() + nPos, nEnd - nPos);
            if (m_bCrEnds)
                bAfterCr = m_text[nEnd] == '\r';
            for (int i = 0; i < 2 && !m_bCrEnds && line.ends_with('\r'); ++i)
                line.remove_suffix(1);
            nPos = nEnd + 1;
            if (!Take(line))
                return;
        }
    }

private:
    // A line without its end may hold two CRs more than the longest line.
    static constexpr size_t kMaxPending = size_t(kMaxSubtitleLineBytes) + 2;
    static constexpr size_t kLineEndSample = 64 << 10;
    static constexpr size_t kCrPerLf = 10;

    // Keeps the line; false when reading ends here: the line is one too many, or overlong.
    bool Take(std::string_view line)
    {
        CStringArray &arrLines = m_result.arrLines;
        if (arrLines.GetSize() >= kMaxSubtitleLines) {
            m_result.bCut = true;
            return false;
        }
        if (line.size() > size_t(kMaxSubtitleLineBytes)) {
            m_result.bOverlong = true;
            arrLines.RemoveAll();
            return false;
        }
        const INT_PTR n = arrLines.GetSize();
        arrLines.SetSize(n + 1);
        arrLines[n] = line;
        return true;
    }

    TextPieces &m_pieces;
    SubtitleLines &m_result;
    std::string m_text;
    bool m_bCrEnds = false;
};

std::string_view View(const CString &str)
{
    return std::string_view(str.GetString(), size_t(str.GetLength()));
}

// Whether every byte of 0x80 and above is part of a well-formed UTF-8 sequence; bAny is set
// when there is one.
bool HasOnlyWellFormedUtf8(std::string_view bytes, bool &bAny)
{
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
    return true;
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
// decides by whether that text is UTF-8; without one all the lines read decide by their validity.
bool IsUtf8(const CStringArray &arrLines, SubtitleFormat format)
{
    const INT_PTR nLines = arrLines.GetSize();
    for (INT_PTR i = 0; i < std::min<INT_PTR>(nLines, kSampledLines); ++i) {
        const std::string_view sample = SampleOf(View(arrLines[i]), format);
        if (sample.size() > 10 && !IsEnglish(sample))
            return IsWellFormedUtf8(sample);
    }
    bool bAny = false;
    for (INT_PTR i = 0; i < nLines; ++i)
        if (!HasOnlyWellFormedUtf8(View(arrLines[i]), bAny))
            return false;
    return bAny;
}

} // namespace

bool IsWellFormedUtf8(std::string_view bytes)
{
    bool bAny = false;
    return HasOnlyWellFormedUtf8(bytes, bAny) && bAny;
}

SubtitleLines ReadSubtitleText(const SubtitleByteSource &source, SubtitleFormat format,
                               size_t nPieceBytes, size_t nMaxBytes)
{
    SubtitleLines result;
    TextPieces pieces(source, nPieceBytes, nMaxBytes);
    LineSplitter(pieces, result).Run();
    result.bUnicode = pieces.IsUtf16() || IsUtf8(result.arrLines, format);
    if (!result.bUnicode)
        return result;
    const auto isBlank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    for (INT_PTR i = 0; i < result.arrLines.GetSize(); ++i) {
        std::string_view line = View(result.arrLines[i]);
        while (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back()))
            line.remove_suffix(1);
        result.arrLines[i] = Utf8ToGbk(line);
    }
    return result;
}

SubtitleLines SubtitleLinesOf(std::string_view bytes, SubtitleFormat format, size_t nPieceBytes,
                              size_t nMaxBytes)
{
    const SubtitleByteSource source = [&bytes](char *pBuffer, size_t nSize) {
        nSize = std::min(nSize, bytes.size());
        std::copy_n(bytes.data(), nSize, pBuffer);
        bytes.remove_prefix(nSize);
        return nSize;
    };
    return ReadSubtitleText(source, format, nPieceBytes, nMaxBytes);
}
