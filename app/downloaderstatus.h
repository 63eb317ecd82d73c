#pragma once
// The fields of one status file of the downloader program: ten fixed lines (path, total size,
// two counters, percentage, speed, state, queue, activity flag, task text), then byte
// positions. The file comes from another program: nothing in it is trusted.

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

// The folders of the exchange with the downloader that are its own, and reached without
// following a link (CLinkFreeFolder): the last two of each exchange path
// (CommandExchange\Player2Downloader, DataExchange\DownloaderData, ...).
constexpr int kExchangeFolderLevels = 2;
// A status file needs at least this many lines.
constexpr int kDownloaderStatusLines = 10;
// The states of line 7 of a download that is complete and one that failed for good (one being
// tried again stays running).
constexpr int kDownloaderTaskDone = 2;
constexpr int kDownloaderTaskFailed = 3;

struct DownloaderStatusFields
{
    CString strMediaPath;     // line 1
    CString strTotalSizeText; // line 2
    LONGLONG nFileSize = 0;
    CString strPercent; // line 5, its first 5 characters
    int nPercent = 0;   // the integer part of line 5 ("45.6" gives 45, "100" gives 100)
    CString strSpeed;   // line 6, bytes per second
    int nSpeed = 0;
    int nState = 0;           // line 7; kDownloaderTaskFailed once the download failed for good
    int nRunning = 0;         // line 9; 0 means no transfer
    CString strTaskText;      // line 10
    LONGLONG nReadyBytes = 0; // bytes usable from the file's start (lines 11 on)
};

// The value of the leading decimal digits; 0 when the text does not start with a digit.
// Saturates at the largest value instead of wrapping.
ULONGLONG DownloaderStatusNumber(const CString &strText);

// Parses the lines of one status file, already trimmed. FALSE, with the fields untouched, when
// there are fewer than kDownloaderStatusLines lines. The ready bytes are the first value from
// line 11 on that is smaller than the value after it, else 0.
BOOL ParseDownloaderStatus(const CStringArray &arrLines, DownloaderStatusFields &fields);
