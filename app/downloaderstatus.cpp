/*
 * Turns the trimmed lines of one downloader status file into fields: each numeric line is read by
 * its leading digits, saturating at the largest value, then clamped into the field's signed type.
 */
#include "app/downloaderstatus.h"

#include <climits>

namespace {

int ClampToInt(ULONGLONG nValue)
{
    return nValue > ULONGLONG(INT_MAX) ? INT_MAX : int(nValue);
}

LONGLONG ClampToLongLong(ULONGLONG nValue)
{
    return nValue > ULONGLONG(LLONG_MAX) ? LLONG_MAX : LONGLONG(nValue);
}

} // namespace

ULONGLONG DownloaderStatusNumber(const CString &strText)
{
    ULONGLONG nValue = 0;
    // Stops at the first non-digit or at the terminator.
    for (const char *p = strText.GetString(); *p >= '0' && *p <= '9'; ++p) {
        const ULONGLONG nDigit = ULONGLONG(*p - '0');
        // Tests before multiplying: when nValue * 10 + nDigit would pass ULLONG_MAX, it returns
        // that value rather than wrapping.
        if (nValue > (ULLONG_MAX - nDigit) / 10)
            return ULLONG_MAX;
        nValue = nValue * 10 + nDigit;
    }
    return nValue;
}

BOOL ParseDownloaderStatus(const CStringArray &arrLines, DownloaderStatusFields &fields)
{
    const INT_PTR nLines = arrLines.GetSize();
    if (nLines < kDownloaderStatusLines)
        return FALSE;
    fields.strMediaPath = arrLines[0];
    fields.strTotalSizeText = arrLines[1];
    fields.nFileSize = ClampToLongLong(DownloaderStatusNumber(arrLines[1]));
    fields.strPercent = arrLines[4].Left(5);
    fields.nPercent = ClampToInt(DownloaderStatusNumber(arrLines[4]));
    fields.strSpeed = arrLines[5];
    fields.nSpeed = ClampToInt(DownloaderStatusNumber(arrLines[5]));
    fields.nState = ClampToInt(DownloaderStatusNumber(arrLines[6]));
    fields.nRunning = ClampToInt(DownloaderStatusNumber(arrLines[8]));
    fields.strTaskText = arrLines[9];
    fields.nReadyBytes = 0;
    // Compares each line from index 10 on with the next one: values 900, 500, 2000 give 500, the
    // first that is smaller than the value after it.
    for (INT_PTR i = kDownloaderStatusLines; i + 1 < nLines; ++i) {
        const ULONGLONG nValue = DownloaderStatusNumber(arrLines[i]);
        if (nValue < DownloaderStatusNumber(arrLines[i + 1])) {
            fields.nReadyBytes = ClampToLongLong(nValue);
            break;
        }
    }
    return TRUE;
}
