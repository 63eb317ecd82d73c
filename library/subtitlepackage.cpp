/*
 * Unzips a subtitle package's database. The archive is opened and its entry count read, then the
 * first entry whose name is longer than ".script" and ends in it (any case) is unzipped to the
 * target, and the handle is closed.
 */
#include "library/subtitlepackage.h"

#include "library/zipreader.h"
#include "library/zipwriter.h"

void CloseZip(ZipHandle *hZip)
{
    if (IsZipReaderHandle(hZip))
        CloseZipReader(hZip);
    else
        CloseZipWriter(hZip);
}

bool UnzipPackageScript(const CString &strPackagePath, const CString &strTarget)
{
    ZipHandle *hZip = OpenZipFile(strPackagePath, nullptr);
    if (!hZip)
        return false;
    ZipEntry entry{};
    bool bTaken = false;
    if (GetZipEntryInfo(hZip, -1, &entry) == kZipOk && entry.index >= 1) {
        const int nCount = entry.index;
        if (PathFileExists(strTarget))
            DeleteFile(strTarget);
        for (int i = 0; i < nCount; ++i) {
            if (GetZipEntryInfo(hZip, i, &entry) != kZipOk)
                continue;
            const CString strName(entry.name);
            // A name of exactly ".script" is skipped. The first match ends the search even when
            // its unzip fails.
            if (strName.GetLength() <= 7 || strName.Right(7).CompareNoCase(".script") != 0)
                continue;
            bTaken = UnzipItemToFile(hZip, i, strTarget) == kZipOk && PathFileExists(strTarget);
            break;
        }
    }
    CloseZip(hZip);
    return bTaken;
}
