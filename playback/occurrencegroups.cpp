#include "playback/occurrencegroups.h"

#include <climits>
#include <cstring>

namespace {

// Digits only (blanks around them allowed), within int.
bool ParseDecimal(CString strText, int &nValue)
{
    strText.Trim();
    if (strText.IsEmpty() || strText.GetLength() > 10)
        return false;
    long long nParsed = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        if (strText[i] < '0' || strText[i] > '9')
            return false;
        nParsed = nParsed * 10 + (strText[i] - '0');
    }
    if (nParsed > INT_MAX)
        return false;
    nValue = int(nParsed);
    return true;
}

} // namespace

BOOL AppendOccurrenceGroups(const char *pszCell, CStringArray &arrGroups)
{
    const char *const p = pszCell ? pszCell : "";
    const size_t nLength = std::strlen(p);
    if (nLength > kMaxOccurrenceCellBytes)
        return FALSE;
    // One walk over the characters: a group runs from the first "(" after the last ")" to the
    // next ")". Neither bracket is ever a trail byte, but a walk by characters keeps the other
    // bytes of a double-byte character together as the text's searches do.
    int nOpen = -1;
    for (int i = 0, n = int(nLength); i < n;) {
        const int nChar = GbkCharLength(p + i, n - i);
        if (nChar == 1 && p[i] == '(' && nOpen < 0) {
            nOpen = i;
        } else if (nChar == 1 && p[i] == ')') {
            if (nOpen >= 0) {
                CString strGroup(p + nOpen + 1, i - nOpen - 1);
                if (strGroup.Trim().GetLength() >= 2)
                    arrGroups.Add(strGroup);
            }
            nOpen = -1;
        }
        i += nChar;
    }
    return TRUE;
}

BOOL SplitOccurrenceGroup(const CString &strGroup, OccurrenceGroup &group)
{
    const int nFirstColon = strGroup.Find(':');
    const int nLastColon = strGroup.ReverseFind(':');
    group = OccurrenceGroup{};
    if (nFirstColon < 0 || nLastColon <= nFirstColon
        || !ParseDecimal(strGroup.Mid(nFirstColon + 1, nLastColon - nFirstColon - 1), group.nLine))
        return FALSE;
    group.strForm = strGroup.Left(nFirstColon);
    if (!ParseDecimal(strGroup.Mid(nLastColon + 1), group.nPos))
        group.nPos = -1;
    return TRUE;
}
