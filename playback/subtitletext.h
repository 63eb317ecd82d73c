#pragma once
// The bytes of a plain subtitle file (".srt", ".ass", ".lrc") to lines of program text: the
// encoding is found (UTF-16 by its mark, UTF-8 by a sample or by validity, else the program's
// code page), a leading UTF-8 mark is dropped and lines end at LF, CR LF or, in a file without
// any LF, at a lone CR. Nothing here touches a window or a file, so the fuzz target links it.

#include <string>
#include <string_view>

#include "platform/core/collections.h"

enum class SubtitleFormat { Srt, Ass, Lrc };

// The text of one file: in UTF-8 when bUnicode, else the file's own bytes; without a leading
// UTF-8 mark.
struct SubtitleText
{
    std::string strBytes;  // a UTF-16 file decoded to UTF-8
    bool bUnicode = false; // UTF-8, or UTF-16 with its mark
};

SubtitleText DecodeSubtitleText(std::string strBytes, SubtitleFormat format);

// The text's lines as program text: Unicode lines are trimmed and converted; lines of the
// program's code page stay as they are.
void SubtitleProgramLines(const SubtitleText &text, CStringArray &arrLines);

// True when every byte of 0x80 and above is part of a well-formed UTF-8 sequence (no overlong
// form, no surrogate, nothing past U+10FFFF) and there is at least one.
bool IsWellFormedUtf8(std::string_view bytes);
