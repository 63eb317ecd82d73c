#pragma once
// Where a subtitle database says its words and phrases occur: the cells of its tables
// "wordlist" and "phaselist" hold groups "(form:line:pos)", one per occurrence. Nothing here
// touches a window, so the fuzz target links it alone.

#include "platform/core/collections.h"
#include "platform/core/cstring.h"

// The longest cell read. A cell holds one short group per occurrence of a word or phrase in one
// talk; a longer one is damaged or made to stall the reader.
constexpr size_t kMaxOccurrenceCellBytes = 1 << 20;

// Appends the groups of one cell in order: the texts between each "(" and the next ")", trimmed,
// of two or more characters. A "(" that no ")" follows ends the list. A cell longer than
// kMaxOccurrenceCellBytes is refused whole: FALSE, nothing appended. Time is linear in the cell.
BOOL AppendOccurrenceGroups(const char *pszCell, CStringArray &arrGroups);

// One group: the form as written in the subtitles (before the first ":"), the sentence's index
// (between the first and the last ":") and the form's character offset in the sentence's English
// text (after the last ":").
struct OccurrenceGroup
{
    CString strForm;
    int nLine = -1;
    int nPos = -1; // -1 when the text after the last ":" is not a decimal number
};
// FALSE when the group has no line that is a decimal number (blanks around it allowed).
BOOL SplitOccurrenceGroup(const CString &strGroup, OccurrenceGroup &group);
