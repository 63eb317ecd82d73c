#pragma once
// One sentence of the loaded subtitles, and the size of the sentence table.

#include <cstdint>

// The most sentences a talk can have; input beyond it is cut off.
constexpr int MAX_SENTENCE_COUNT = 3000;

struct SentenceRecord
{
    int32_t linecnt;     // line number as stored (file loaders: the sentence's own index)
    int32_t starttime;   // ms from the start of the media
    int32_t endtime;     // ms
    int32_t fgnstartpos; // character position of the English text in the reading view
    int32_t fgntxtlen;   // its length in characters
    int32_t chnstartpos; // character position of the Chinese text, as stored
    int32_t chntxtlen;   // its length, as stored
};
