#pragma once
// The grammar of the plain subtitle files (".srt", ".ass", ".lrc"): lines of program text in,
// entries with times and English and Chinese texts out. The reading view's loaders put the
// entries into the subtitle model; nothing here touches a window, so the fuzz target links it
// alone.

#include <vector>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"

// One sentence read from a subtitle file: times in milliseconds, texts cleaned and trimmed,
// without a line end ("" for a missing Chinese text).
struct SubtitleEntry
{
    int nStartMs = 0;
    int nEndMs = 0;
    CString strEnglish;
    CString strChinese;
};

// The entries of one file in file order, at most the caller's limit; bTruncated when the file
// held more.
struct SubtitleEntries
{
    std::vector<SubtitleEntry> entries;
    bool bTruncated = false;
};

// The lrc end time of the last tagged line: past the end of any talk.
constexpr int kLrcOpenEndMs = 10000000;

SubtitleEntries ParseSrtLines(const CStringArray &arrLines, int nMaxEntries);
SubtitleEntries ParseAssLines(const CStringArray &arrLines, int nMaxEntries);
SubtitleEntries ParseLrcLines(const CStringArray &arrLines, int nMaxEntries);

// The English test: 1 when more than half of the trimmed text's bytes are not lead bytes of the
// code page, each byte taken by itself; 0 for an empty text.
int IsMostlySingleByteText(CString strText);

// 1 when the text is empty or holds a subtitle group's credit marker ("YYeTs", "字幕", a season
// mark ...) at a position greater than 0; a marker at the very start does not count.
int IsCreditLine(const CString &strText);

// The text without its override blocks: each "{" up to the next "}" is removed, left to right;
// an unclosed "{" ends the text. Time is linear in the text.
CString StripAssTags(CString strText);

// Full-width full stop, question and exclamation marks, comma, semicolon and quotation marks to
// ASCII; "<i>" and "</i>" removed.
CString NormalizePunctuation(CString strText);

// Byte position where the text of an ".ass" dialogue line starts: after the first "00,," (the
// last margin and the empty effect), else after the ninth comma; -1 when there is neither.
// Only ASCII digits and commas are searched for, which are never trail bytes of GBK nor inside
// a UTF-8 sequence, so the line may be of either encoding.
int AssTextPosition(const CString &strLine);
