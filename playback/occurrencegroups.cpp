#include "playback/occurrencegroups.h"

#include <climits>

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

void AppendOccurrenceGroups(const char *pszCell, CStringArray &arrGroups)
{
    CString strRest(pszCell ? pszCell : "");
    strRest.Trim();
    while (strRest.Find('(') >= 0 && strRest.GetLength() >= 2) {
        const int nOpen = strRest.Find('(');
        const int nClose = strRest.Find(')');
        if (nClose < 0)
            break;
        if (nClose > nOpen) {
            CString strGroup = strRest.Mid(nOpen + 1, nClose - nOpen - 1);
            strGroup.Trim();
            if (strGroup.GetLength() >= 2)
                arrGroups.Add(strGroup);
        }
        strRest = strRest.Mid(nClose + 1);
        strRest.Trim();
    }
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
