/*
 * Writes .srt, .ass and .lrc subtitle files from sentences. Each writer builds the whole file as
 * one GBK string with CR LF line ends and formats times through Clock or its own tag. WriteEncoded
 * then converts that string to the requested encoding, adding a byte-order mark where the encoding
 * calls for one, and writes it in one piece.
 */
#include <cstdio>
#include <stdexcept>

#include <iconv.h>

#include "tools/sampledata.h"

namespace sampledata {

namespace {

std::string Convert(const std::string &text, const char *pszTo, const char *pszFrom)
{
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == iconv_t(-1))
        throw std::runtime_error(std::string("no converter to ") + pszTo);
    // Four output bytes per input byte is enough for any target here: one GB18030 byte becomes at
    // most two in UTF-16, and a four-byte GB18030 character becomes four bytes.
    std::string out(text.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    char *dest = out.data();
    size_t outLeft = out.size();
    // One call converts the whole text. Invalid or incomplete input returns -1, and the file is
    // never written.
    const size_t result = iconv(cd, &in, &inLeft, &dest, &outLeft);
    iconv_close(cd);
    if (result == size_t(-1))
        throw std::runtime_error("text is not " + std::string(pszFrom) + ": " + text);
    // What is left of the buffer is unused, so it is cut off.
    out.resize(out.size() - outLeft);
    return out;
}

std::string Encoded(const std::string &gbk, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Gbk:
        return gbk;
    case TextEncoding::Utf8:
        // GB18030 is a superset of GBK, so every GBK text converts when read as GB18030.
        return Convert(gbk, "UTF-8", "GB18030");
    case TextEncoding::Utf8Bom:
        return "\xEF\xBB\xBF" + Convert(gbk, "UTF-8", "GB18030");
    case TextEncoding::Utf16Le:
        return "\xFF\xFE" + Convert(gbk, "UTF-16LE", "GB18030");
    case TextEncoding::Utf16Be:
        return "\xFE\xFF" + Convert(gbk, "UTF-16BE", "GB18030");
    }
    // Reached only by a value outside the enumeration; such a value is written unconverted.
    return gbk;
}

void WriteEncoded(const std::filesystem::path &file, const std::string &gbk, TextEncoding encoding)
{
    WriteFile(file, Encoded(gbk, encoding));
}

// The time as the format writes it: hours, minutes, seconds and the milliseconds divided by
// nFractionDivisor.
std::string Clock(int nMs, const char *pszFormat, int nFractionDivisor)
{
    // For 3723456 ms, divisor 1 and "%02d:%02d:%02d,%03d" give 01:02:03,456; divisor 10 and
    // "%d:%02d:%02d.%02d" give 1:02:03.45.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pszFormat, nMs / 3600000, nMs / 60000 % 60,
                  nMs / 1000 % 60, nMs % 1000 / nFractionDivisor);
    return buffer;
}

} // namespace

void WriteSrt(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
              TextEncoding encoding)
{
    std::string out;
    int nNumber = 1;
    for (const Sentence &s : sentences) {
        // Entries are numbered from 1, with a blank line after each entry.
        out += std::to_string(nNumber++) + "\r\n";
        out += Clock(s.nStartMs, "%02d:%02d:%02d,%03d", 1) + " --> "
               + Clock(s.nEndMs, "%02d:%02d:%02d,%03d", 1) + "\r\n";
        if (!s.strChn.empty())
            out += s.strChn + "\r\n";
        out += s.strEng + "\r\n\r\n";
    }
    WriteEncoded(file, out, encoding);
}

void WriteAss(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
              TextEncoding encoding)
{
    std::string out = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                      "Effect, Text\r\n";
    for (const Sentence &s : sentences) {
        out += "Dialogue: 0," + Clock(s.nStartMs, "%d:%02d:%02d.%02d", 10) + ","
               + Clock(s.nEndMs, "%d:%02d:%02d.%02d", 10) + ",Default,,0000,0000,0000,,";
        // "\\N" is the two characters backslash and N, the line break inside an ASS dialogue text.
        out += (s.strChn.empty() ? std::string() : s.strChn + "\\N") + s.strEng + "\r\n";
    }
    WriteEncoded(file, out, encoding);
}

void WriteLrc(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
              TextEncoding encoding)
{
    std::string out = "[ti:sample]\r\n";
    for (const Sentence &s : sentences) {
        char tag[48];
        // Minutes are not wrapped at 60: 3723456 ms is tagged [62:03.45].
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", s.nStartMs / 60000,
                      s.nStartMs / 1000 % 60, s.nStartMs % 1000 / 10);
        out += tag + s.strEng + "\r\n";
        // The untagged Chinese line follows its English line.
        if (!s.strChn.empty())
            out += s.strChn + "\r\n";
    }
    WriteEncoded(file, out, encoding);
}

} // namespace sampledata
