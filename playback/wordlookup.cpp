/*
 * Holds the named word-lookup provider; null until SetWordLookup names one.
 */
#include "playback/wordlookup.h"

namespace {

CWordLookup *g_pWordLookup = nullptr;

} // namespace

CWordLookup *GetWordLookup()
{
    return g_pWordLookup;
}

void SetWordLookup(CWordLookup *pLookup)
{
    g_pWordLookup = pLookup;
}
