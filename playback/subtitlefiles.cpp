#include "playback/subtitlefiles.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/textchecks.h"

namespace {

// Credit lines of subtitle groups; the colons are full-width.
const char *const kCreditMarkers[] = {
    "YYeTs",  "人人影视", "字幕组", "字幕",     "商业用途", "时间轴：", "校对监制：", "第一季",
    "第1季",  "第二季",   "第2季",  "第三季",   "第3季",    "第四季",   "第4季",      "第五季",
    "第5季",  "第六季",   "第6季",  "第七季",   "第7季",    "第八季",   "第8季",      "第九季",
    "第9季",  "第十季",   "第10季", "第十一季", "第11季",   "第十二季", "第12季",     "第十三季",
    "第13季", "第十四季", "第14季", "第十五季", "第15季"};

// A text "contains" another when it occurs at a position greater than 0.
bool Contains(const CString &str, const char *pszPart)
{
    return str.Find(pszPart) > 0;
}

bool ContainsAnywhere(const CString &str, const char *pszPart)
{
    return str.Find(pszPart) >= 0;
}

CString Trimmed(CString str)
{
    return str.Trim();
}

bool IsLeadByteValue(char ch)
{
    const auto by = static_cast<unsigned char>(ch);
    return by >= 0x81 && by <= 0xFE;
}

// The standard decimal conversion: leading blanks, a sign and digits count, anything else
// reads as 0; values beyond int are held at its ends.
long long DecimalOf(const CString &str)
{
    const long long nValue = std::strtoll(str.GetString(), nullptr, 10);
    return std::clamp<long long>(nValue, INT_MIN, INT_MAX);
}

int ClampToInt(long long nValue)
{
    return int(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
}

int TimeMs(long long nHours, long long nMinutes, long long nSeconds, long long nMs)
{
    return ClampToInt(nHours * 3600000 + nMinutes * 60000 + nSeconds * 1000 + nMs);
}

// The text without the margin codes "0000,," and "0000," of ".ass" dialogue lines, where they
// stand as codes of their own: after a digit they end a number ("20000,") and stay.
CString RemoveMarginCodes(const CString &strText)
{
    const std::string_view text(strText.GetString(), size_t(strText.GetLength()));
    if (text.find("0000,") == std::string_view::npos)
        return strText;
    std::string kept;
    kept.reserve(text.size());
    bool bAfterDigit = false;
    for (size_t i = 0; i < text.size();) {
        if (!bAfterDigit && text.substr(i).starts_with("0000,")) {
            i += text.substr(i).starts_with("0000,,") ? 6 : 5;
            continue;
        }
        const auto nChar = size_t(GbkCharLength(text.data() + i, int(text.size() - i)));
        bAfterDigit = nChar == 1 && text[i] >= '0' && text[i] <= '9';
        kept.append(text.substr(i, nChar));
        i += nChar;
    }
    return CString(std::string_view(kept));
}

// Trimmed, without real line ends, the dash "—" in ASCII, and without italics and the break
// codes of ".ass" lines. The margin codes of ".ass" dialogue lines are removed from ".ass" text
// only: in ".srt" text they are numbers.
CString CleanText(CString strText, bool bAssMargins)
{
    strText.Trim();
    strText.Remove('\n');
    strText.Remove('\r');
    strText.Replace("—", "--");
    strText.Replace("<i>", "");
    strText.Replace("</i>", "");
    if (bAssMargins)
        strText = RemoveMarginCodes(strText);
    strText.Replace("\\N", "");
    strText.Replace("{\\r}", "");
    return strText;
}

// Adds an entry while the limit allows; false (and the result marked truncated) once it is full.
bool AddEntry(SubtitleEntries &result, int nMaxEntries, SubtitleEntry entry)
{
    if (int(result.entries.size()) >= nMaxEntries) {
        result.bTruncated = true;
        return false;
    }
    entry.strEnglish.Trim();
    entry.strChinese.Trim();
    result.entries.push_back(std::move(entry));
    return true;
}

// A cue of Chinese text alone with the times of the sentence before it is that sentence's
// Chinese line, as bilingual files written as two cues (English, then Chinese) have it; a
// sentence that has its Chinese line keeps it.
void SupplyChinese(SubtitleEntries &result, const SubtitleEntry &entry)
{
    if (result.entries.empty() || entry.strChinese.IsEmpty() || IsCreditLine(entry.strChinese))
        return;
    SubtitleEntry &previous = result.entries.back();
    if (previous.nStartMs == entry.nStartMs && previous.nEndMs == entry.nEndMs
        && previous.strChinese.IsEmpty())
        previous.strChinese = Trimmed(entry.strChinese);
}

int FindBytes(const CString &str, const char *pszPart)
{
    const size_t nPos = std::string_view(str.GetString(), size_t(str.GetLength())).find(pszPart);
    return nPos == std::string_view::npos ? -1 : int(nPos);
}

// Byte position after the ninth comma (the text field of a dialogue line), -1 without one.
int AfterNinthComma(const CString &strLine)
{
    int nCommas = 0;
    for (int i = 0; i < strLine.GetLength(); ++i)
        if (strLine[i] == ',' && ++nCommas == 9)
            return i + 1;
    return -1;
}

// Length of the SubRip formatting tag that starts the text ("<b>", "</I>", "<font color=...>",
// "</font>"; the letters in either case), 0 when none does. "<" and ">" are never trail bytes,
// so the bytes between them can be searched one by one.
size_t SrtTagLength(std::string_view rest)
{
    size_t n = 1;
    if (n < rest.size() && rest[n] == '/')
        ++n;
    const auto startsWithNoCase = [&](std::string_view name) {
        if (rest.size() - n < name.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (char(std::tolower(static_cast<unsigned char>(rest[n + i]))) != name[i])
                return false;
        return true;
    };
    if (startsWithNoCase("font")) {
        n += 4;
        if (n < rest.size() && rest[n] != '>' && rest[n] != ' ')
            return 0;
        const size_t nClose = rest.find('>', n);
        return nClose == std::string_view::npos ? 0 : nClose + 1;
    }
    for (std::string_view name : {"b", "i", "u", "s"})
        if (startsWithNoCase(name) && n + 1 < rest.size() && rest[n + 1] == '>')
            return n + 2;
    return 0;
}

// A ".srt" text line without its formatting tags and, when it holds one ("{\an8}"), without its
// override blocks; other braces are the text's own.
CString StripSrtTags(const CString &strLine)
{
    CString strText = strLine;
    const int nBlock = strText.Find("{\\");
    if (nBlock >= 0 && strText.Find('}', nBlock) > 0)
        strText = StripAssTags(strText);
    if (strText.Find('<') < 0)
        return strText;
    const std::string_view text(strText.GetString(), size_t(strText.GetLength()));
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t nTag = text[i] == '<' ? SrtTagLength(text.substr(i)) : 0;
        if (nTag > 0) {
            i += nTag;
        } else {
            kept += text[i++];
        }
    }
    return CString(std::string_view(kept));
}

// Digits at text[i] on: their value (held at 10^9 at most) and their count; i moves past them.
int ReadDigits(std::string_view text, size_t &i, long long &nValue)
{
    nValue = 0;
    int nDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++nDigits)
        nValue = std::min<long long>(nValue * 10 + (text[i] - '0'), 1000000000);
    return nDigits;
}

// A fraction of a second after "," or ".": 1 to 3 digits are tenths, hundredths or milliseconds;
// digits after the third are ignored. i moves past all of them.
long long ReadFractionMs(std::string_view text, size_t &i)
{
    long long nMs = 0;
    for (long long nScale = 100; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        nMs += (text[i] - '0') * nScale;
        nScale /= 10;
    }
    return nMs;
}

// One ".srt" time at text[i]: h:mm:ss (one or two digits of minutes and seconds) with an
// optional fraction after "," or "."; i moves past it. False when none stands there.
bool ReadSrtTime(std::string_view text, size_t &i, int &nMs)
{
    long long anField[3] = {}; // hours, minutes, seconds
    for (int nField = 0; nField < 3; ++nField) {
        if (nField > 0 && (i >= text.size() || text[i++] != ':'))
            return false;
        const int nDigits = ReadDigits(text, i, anField[nField]);
        if (nDigits == 0 || (nField > 0 && nDigits > 2))
            return false;
    }
    long long nFractionMs = 0;
    if (i + 1 < text.size() && (text[i] == ',' || text[i] == '.') && text[i + 1] >= '0'
        && text[i + 1] <= '9') {
        ++i;
        nFractionMs = ReadFractionMs(text, i);
    }
    nMs = TimeMs(anField[0], anField[1], anField[2], nFractionMs);
    return true;
}

// An ".srt" time line: blanks, a start time, "-->" with or without blanks around it, an end
// time, and the line's end or a blank (position codes may follow). Any other line is text.
bool ReadSrtTimeLine(const CString &strLine, SubtitleEntry &entry)
{
    const std::string_view text(strLine.GetString(), size_t(strLine.GetLength()));
    const auto skipBlanks = [&](size_t &i) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    size_t i = 0;
    skipBlanks(i);
    int nStart = 0, nEnd = 0;
    if (!ReadSrtTime(text, i, nStart))
        return false;
    skipBlanks(i);
    if (text.substr(i, 3) != "-->")
        return false;
    i += 3;
    skipBlanks(i);
    if (!ReadSrtTime(text, i, nEnd))
        return false;
    if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
        return false;
    entry.nStartMs = nStart;
    entry.nEndMs = nEnd;
    return true;
}

bool IsSrtTimeLine(const CString &strLine)
{
    SubtitleEntry entry;
    return ReadSrtTimeLine(strLine, entry);
}

// An ".ass" time h:mm:ss with an optional fraction of a second ("0:01:23", "0:0:0.04",
// "0:00:01.5"); fewer fields count from the seconds up.
int AssTimeMs(CString strField)
{
    strField.Trim();
    long long nFractionMs = 0;
    const int nDot = strField.Find('.');
    if (nDot >= 0) {
        long long nScale = 100;
        for (int i = nDot + 1; nScale > 0 && i < strField.GetLength(); ++i, nScale /= 10) {
            const char ch = strField[i];
            if (ch < '0' || ch > '9')
                break;
            nFractionMs += (ch - '0') * nScale;
        }
        strField = strField.Left(nDot);
    }
    long long anField[3] = {}; // hours, minutes, seconds
    for (int nField = 2; nField >= 0 && !strField.IsEmpty(); --nField) {
        const int nColon = strField.ReverseFind(':');
        anField[nField] = DecimalOf(strField.Mid(nColon + 1));
        strField = nColon >= 0 ? strField.Left(nColon) : CString();
    }
    return TimeMs(anField[0], anField[1], anField[2], nFractionMs);
}

// The ".ass" times: the second and third comma field after "Dialogue:" (the first is the layer,
// "0", "Marked=0" or empty).
void ReadAssTimes(const CString &strLine, SubtitleEntry &entry)
{
    const CString strFields = strLine.Mid(strLine.Find("Dialogue:") + 9);
    const int nFirstComma = strFields.Find(',');
    const int nSecondComma = nFirstComma < 0 ? -1 : strFields.Find(',', nFirstComma + 1);
    if (nSecondComma < 0)
        return;
    const int nThirdComma = strFields.Find(',', nSecondComma + 1);
    const int nEndLength =
        nThirdComma < 0 ? strFields.GetLength() - nSecondComma - 1 : nThirdComma - nSecondComma - 1;
    entry.nStartMs = AssTimeMs(strFields.Mid(nFirstComma + 1, nSecondComma - nFirstComma - 1));
    entry.nEndMs = AssTimeMs(strFields.Mid(nSecondComma + 1, nEndLength));
}

// The time of an ".lrc" tag [mm:ss.xx] or [mm:ss.xxx]: a two-digit fraction counts hundredths;
// a tag of another shape takes no fraction.
int LrcTagTimeMs(const CString &strLine)
{
    const int nClose = strLine.Find("]");
    long long nFractionMs = 0;
    if (nClose == 9)
        nFractionMs = DecimalOf(strLine.Mid(7, 2)) * 10;
    else if (nClose == 10)
        nFractionMs = DecimalOf(strLine.Mid(7, 3));
    return TimeMs(0, DecimalOf(strLine.Mid(1, 2)), DecimalOf(strLine.Mid(4, 2)), nFractionMs);
}

bool IsLrcTagged(const CString &strLine)
{
    return strLine.GetAt(0) == '[' && strLine.Find("]") > 0;
}

// A kept ".lrc" line passes the tag shape tests; empty lines and lines without brackets too.
bool IsLrcLineKept(const CString &strLine)
{
    const int nOpen = strLine.Find("[");
    const int nClose = strLine.Find("]");
    const int nLength = strLine.GetLength();
    if (nOpen < 0 && nClose > 0)
        return false;
    if (nOpen > 0 && nClose < 0)
        return false;
    if (nOpen >= 0 && nLength < 16)
        return false;
    if (nClose > 0 && nLength < 16)
        return false;
    if (nOpen == 0 && !(strLine.GetAt(3) == ':' && strLine.GetAt(6) == '.'))
        return false;
    return true;
}

// The byte position in a line as written where its text normalised by NormalizePunctuation
// reaches nNormalized bytes: each full-width mark counts as its one ASCII byte, "<i>" and "</i>"
// as nothing.
int RawPosition(const CString &strRaw, int nNormalized)
{
    static const char *const kMarks[] = {"。", "？", "！", "，", "；", "“", "”"};
    const std::string_view raw(strRaw.GetString(), size_t(strRaw.GetLength()));
    int nDone = 0;
    size_t i = 0;
    while (i < raw.size() && nDone < nNormalized) {
        const std::string_view rest = raw.substr(i);
        if (rest.starts_with("<i>") || rest.starts_with("</i>")) {
            i += rest[1] == '/' ? 4 : 3;
            continue;
        }
        const int nChar = GbkCharLength(rest.data(), int(rest.size()));
        const bool bMark =
            std::any_of(std::begin(kMarks), std::end(kMarks),
                        [&](const char *pszMark) { return rest.starts_with(pszMark); });
        nDone += bMark ? 1 : nChar;
        i += size_t(nChar);
    }
    return int(i);
}

// Index of the first run of five bytes that all start GBK characters, 0 when there is none.
int ChineseRunPosition(const CString &strLine)
{
    int nRun = 0;
    for (int i = 0; i < strLine.GetLength(); ++i) {
        nRun = IsLeadByteValue(strLine[i]) ? nRun + 1 : 0;
        if (nRun == 5)
            return i - 4;
    }
    return 0;
}

} // namespace

int IsMostlySingleByteText(CString strText)
{
    strText.Trim();
    const int nBytes = strText.GetLength();
    int nSingle = 0;
    for (int i = 0; i < nBytes; ++i)
        if (!IsLeadByteValue(strText[i]))
            ++nSingle;
    return nSingle > nBytes / 2 ? 1 : 0;
}

int IsCreditLine(const CString &strText)
{
    if (strText.IsEmpty())
        return 1;
    for (const char *pszMarker : kCreditMarkers)
        if (Contains(strText, pszMarker))
            return 1;
    return 0;
}

CString StripAssTags(CString strText)
{
    // One walk: text outside blocks is kept, a block is skipped up to and with its "}", an
    // unclosed "{" ends the text. Braces count only as characters of their own, never as the
    // trail byte of a double-byte character.
    const char *const p = strText.GetString();
    const int n = strText.GetLength();
    std::string strKept;
    strKept.reserve(size_t(n));
    bool bInBlock = false;
    for (int i = 0; i < n;) {
        const int nChar = GbkCharLength(p + i, n - i);
        if (nChar == 1 && p[i] == (bInBlock ? '}' : '{')) {
            bInBlock = !bInBlock;
        } else if (!bInBlock) {
            strKept.append(p + i, size_t(nChar));
        }
        i += nChar;
    }
    return CString(strKept.c_str(), int(strKept.size()));
}

CString NormalizePunctuation(CString strText)
{
    strText.Replace("。", ".");
    strText.Replace("？", "?");
    strText.Replace("！", "!");
    strText.Replace("，", ",");
    strText.Replace("；", ";");
    strText.Replace("“", "\"");
    strText.Replace("”", "\"");
    strText.Replace("<i>", "");
    strText.Replace("</i>", "");
    return strText;
}

int AssTextPosition(const CString &strLine)
{
    const int nMargin = FindBytes(strLine, "00,,");
    return nMargin >= 0 ? nMargin + 4 : AfterNinthComma(strLine);
}

SubtitleEntries ParseSrtLines(const CStringArray &arrLines, int nMaxEntries)
{
    SubtitleEntries result;
    const int nLines = int(arrLines.GetSize());
    int nNext = 0;
    while (nNext < nLines) {
        SubtitleEntry entry;
        if (!ReadSrtTimeLine(arrLines[nNext++], entry))
            continue;

        // Text lines up to an empty line, which is dropped, or up to the next entry: a time line
        // or a number with a time line after it. Lines are trimmed as a converted UTF-8 file's
        // are, so that a file loads the same in either encoding, and tested for their language
        // without their formatting tags.
        for (; nNext < nLines; ++nNext) {
            const CString strLine = Trimmed(arrLines[nNext]);
            if (IsSrtTimeLine(strLine))
                break;
            if (strLine.IsEmpty()) {
                ++nNext;
                break;
            }
            if (IsAllDigits(strLine) && nNext + 1 < nLines && IsSrtTimeLine(arrLines[nNext + 1]))
                break;
            const CString strText = Trimmed(StripSrtTags(strLine));
            if (!strText.IsEmpty())
                (IsMostlySingleByteText(strText) ? entry.strEnglish : entry.strChinese) +=
                    strText + " ";
        }

        entry.strEnglish = CleanText(entry.strEnglish, false);
        entry.strChinese = CleanText(entry.strChinese, false);
        if (IsCreditLine(entry.strEnglish)) {
            if (entry.strEnglish.IsEmpty())
                SupplyChinese(result, entry);
            continue;
        }
        entry.strEnglish = NormalizePunctuation(entry.strEnglish);
        if (!AddEntry(result, nMaxEntries, std::move(entry)))
            break;
    }
    return result;
}

SubtitleEntries ParseAssLines(const CStringArray &arrLines, int nMaxEntries)
{
    SubtitleEntries result;
    for (INT_PTR n = 0; n < arrLines.GetSize(); ++n) {
        const CString &strRaw = arrLines[n];
        if (!ContainsAnywhere(strRaw, "Dialogue:") || IsCreditLine(strRaw))
            continue;
        CString strLine = StripAssTags(strRaw);
        strLine.Replace("Default,,", "Default,");
        strLine.Replace("default,,", "default,");
        strLine.Replace("正文,,", "正文,");
        strLine.Replace("<i>", "");
        strLine.Replace("</i>", "");

        SubtitleEntry entry;
        ReadAssTimes(strRaw, entry);

        // The text after "00,,"; a line whose margins are written otherwise ("0,0,0,,") has
        // its text in the tenth field.
        CString strText;
        const int nMargin = FindBytes(strLine, "00,,");
        if (nMargin >= 0) {
            strText = strLine.Mid(nMargin + 4);
        } else {
            const int nField = AfterNinthComma(strRaw);
            if (nField < 0)
                continue;
            strText = StripAssTags(strRaw.Mid(nField));
            strText.Replace("<i>", "");
            strText.Replace("</i>", "");
        }

        int nBreak = strText.Find("\\N");
        if (nBreak < 0)
            nBreak = strText.Find("\\n");
        if (nBreak < 0) {
            (IsMostlySingleByteText(strText) ? entry.strEnglish : entry.strChinese) = strText;
        } else {
            // Two English halves are one English text, as two English lines of an ".srt" entry.
            const CString strFirst = strText.Left(nBreak);
            const CString strSecond = strText.Mid(nBreak + 2);
            const bool bEnglishFirst = IsMostlySingleByteText(strFirst) == 1;
            if (bEnglishFirst && IsMostlySingleByteText(strSecond)) {
                entry.strEnglish = Trimmed(strFirst) + " " + Trimmed(strSecond);
            } else {
                entry.strEnglish = bEnglishFirst ? strFirst : strSecond;
                entry.strChinese = bEnglishFirst ? strSecond : strFirst;
            }
        }

        entry.strEnglish.Trim();
        entry.strChinese = CleanText(entry.strChinese, true);
        if (entry.strEnglish.IsEmpty()) {
            SupplyChinese(result, entry);
            continue;
        }
        entry.strEnglish = NormalizePunctuation(CleanText(entry.strEnglish, true));
        if (!AddEntry(result, nMaxEntries, std::move(entry)))
            break;
    }
    return result;
}

SubtitleEntries ParseLrcLines(const CStringArray &arrLines, int nMaxEntries)
{
    // Each kept line as written, for the language tests and the Chinese texts, and with its
    // punctuation normalised, for the tags, the split and the English texts.
    std::vector<CString> raw, lines;
    for (INT_PTR n = 0; n < arrLines.GetSize(); ++n) {
        CString strLine = Trimmed(arrLines[n]);
        if (!IsLrcLineKept(strLine))
            continue;
        lines.push_back(NormalizePunctuation(strLine));
        raw.push_back(std::move(strLine));
    }
    const auto afterTag = [](const CString &strLine) {
        const int nClose = strLine.Find("]");
        return nClose > 0 ? strLine.Mid(nClose + 1) : strLine;
    };

    SubtitleEntries result;
    const size_t nKept = lines.size();
    for (size_t k = 0; k < nKept; ++k) {
        const CString &strLine = lines[k];
        const int nClose = strLine.Find("]");
        if (strLine.Find("[") < 0 || nClose < 0)
            continue;

        SubtitleEntry entry;
        entry.nStartMs = LrcTagTimeMs(strLine);
        entry.nEndMs = kLrcOpenEndMs;
        if (k + 1 < nKept && IsLrcTagged(lines[k + 1]))
            entry.nEndMs = LrcTagTimeMs(lines[k + 1]);
        else if (k + 2 < nKept && IsLrcTagged(lines[k + 2]))
            entry.nEndMs = LrcTagTimeMs(lines[k + 2]);

        // English and Chinese on one line split where the Chinese starts; otherwise the Chinese
        // may stand on the following line.
        const int nChinese = ChineseRunPosition(strLine);
        if (nChinese > 0) {
            entry.strEnglish = Trimmed(strLine.Mid(nClose + 1, nChinese - nClose - 1));
            entry.strChinese = Trimmed(raw[k].Mid(RawPosition(raw[k], nChinese)));
        } else {
            entry.strEnglish = Trimmed(strLine.Mid(nClose + 1));
            if (!IsMostlySingleByteText(afterTag(raw[k]))
                || !IsMostlySingleByteText(entry.strEnglish) || entry.strEnglish.GetLength() < 5)
                continue;
            if (k + 1 < nKept && !IsMostlySingleByteText(afterTag(raw[k + 1])))
                entry.strChinese = afterTag(raw[k + 1]);
        }
        if (!IsMostlySingleByteText(entry.strEnglish) || entry.strEnglish.GetLength() < 5)
            continue;
        if (!AddEntry(result, nMaxEntries, std::move(entry)))
            break;
    }
    return result;
}
