#pragma once
// The bytes of a plain subtitle file (".srt", ".ass", ".lrc") to lines of program text: the
// encoding is found (UTF-16 by its mark or its NULs, UTF-8 by a sample or by validity, else the
// program's code page), a leading UTF-8 mark is dropped and lines end at LF (with CR LF), or at
// CR in a text of far more CR than LF. The bytes are read piece by piece and only up to a fixed
// number of lines and of bytes, so that no file, however large or odd, costs more than those.
// Nothing here touches a window or a file, so the fuzz target links it.

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/core/collections.h"

enum class SubtitleFormat { Srt, Ass, Lrc };

// The lines a subtitle file is read up to. A file of 3000 sentences has some 30,000 lines; a
// file with more than this is damaged or made to stall the loader, and the rest is not read.
constexpr int kMaxSubtitleLines = 100000;

// The longest line a subtitle file may hold, as read (UTF-16 as UTF-8). Real lines are a
// sentence or two; a file with a longer one is damaged or made to stall the loader, and is
// refused whole.
constexpr int kMaxSubtitleLineBytes = 1 << 20;

// The bytes of a subtitle file that are read. A file of 3000 sentences is well below 1 MiB; a
// larger one is damaged or made to stall the loader, and the rest is not read.
constexpr size_t kMaxSubtitleBytes = 64 << 20;

// Where a file's bytes come from: fills up to nSize bytes at pBuffer and answers how many it
// gave, 0 at the end (or on an error).
using SubtitleByteSource = std::function<size_t(char *pBuffer, size_t nSize)>;

struct SubtitleLines
{
    CStringArray arrLines;  // program text; Unicode lines trimmed and converted
    bool bUnicode = false;  // UTF-8 or UTF-16
    bool bCut = false;      // more than kMaxSubtitleLines lines: the rest was not read
    bool bBytesCut = false; // more than kMaxSubtitleBytes bytes: the rest, and the line the
                            // bound cuts, were not read
    bool bOverlong = false; // a line longer than kMaxSubtitleLineBytes: no lines are kept
};

// The size of the pieces a file is read in.
constexpr size_t kSubtitlePieceBytes = 64 << 10;

// Reads lines from the source until its end, a cut or an overlong line. The pieces may be chosen
// smaller (the tests and the fuzz target do, to reach the joins of pieces); the tests choose a
// smaller byte bound as well.
SubtitleLines ReadSubtitleText(const SubtitleByteSource &source, SubtitleFormat format,
                               size_t nPieceBytes = kSubtitlePieceBytes,
                               size_t nMaxBytes = kMaxSubtitleBytes);

// The same for bytes in memory.
SubtitleLines SubtitleLinesOf(std::string_view bytes, SubtitleFormat format,
                              size_t nPieceBytes = kSubtitlePieceBytes,
                              size_t nMaxBytes = kMaxSubtitleBytes);

// True when every byte of 0x80 and above is part of a well-formed UTF-8 sequence (no overlong
// form, no surrogate, nothing past U+10FFFF) and there is at least one.
bool IsWellFormedUtf8(std::string_view bytes);
