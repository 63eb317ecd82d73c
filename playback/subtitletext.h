#pragma once
// The bytes of a plain subtitle file (".srt", ".ass", ".lrc") to lines of program text: the
// encoding is found (UTF-16 by its mark, UTF-8 by a sample or by validity, else the program's
// code page), a leading UTF-8 mark is dropped and lines end at LF, CR LF or, in a file without
// any LF, at a lone CR. Nothing here touches a window or a file, so the fuzz target links it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/collections.h"

enum class SubtitleFormat { Srt, Ass, Lrc };

// The lines of one file as found in it, in UTF-8 when bUnicode, else in the file's own bytes.
struct SubtitleText
{
    struct Span
    {
        size_t nStart, nLength;
    };
    std::string strBytes; // the text of the lines (a UTF-16 file decoded to UTF-8)
    std::vector<Span> lines;
    bool bUnicode = false; // UTF-8, or UTF-16 with its mark

    size_t LineCount() const { return lines.size(); }
    std::string_view Line(size_t i) const
    {
        return std::string_view(strBytes).substr(lines[i].nStart, lines[i].nLength);
    }
};

SubtitleText DecodeSubtitleText(std::string strBytes, SubtitleFormat format);

// Program text: Unicode lines are trimmed and converted; lines of the program's code page stay
// as they are.
void SubtitleProgramLines(const SubtitleText &text, CStringArray &arrLines);

// True when every byte of 0x80 and above is part of a well-formed UTF-8 sequence (no overlong
// form, no surrogate, nothing past U+10FFFF) and there is at least one.
bool IsWellFormedUtf8(std::string_view bytes);
