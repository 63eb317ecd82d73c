#include "playback/talkfilenames.h"

#include <algorithm>

namespace {

// Length of the folder part, separator included (0 for a bare name).
int FolderLength(const CString &strPath)
{
    return std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/')) + 1;
}

} // namespace

CString FileNameOf(const CString &strPath)
{
    return strPath.Mid(FolderLength(strPath));
}

CString ReplaceFileExtension(const CString &strPath, LPCTSTR lpszNewExtension)
{
    const int nFolder = FolderLength(strPath);
    CString strName = strPath.Mid(nFolder);
    const int nDot = strName.ReverseFind('.');
    if (nDot >= 0)
        strName.Truncate(nDot);
    return strPath.Left(nFolder) + strName + lpszNewExtension;
}

CString ReplaceInFileName(const CString &strPath, LPCTSTR lpszFind, LPCTSTR lpszReplacement)
{
    const int nFolder = FolderLength(strPath);
    if (strPath.Find(lpszFind, nFolder) < 0)
        return strPath; // most names hold nothing to replace: no copies
    CString strName = strPath.Mid(nFolder);
    strName.Replace(lpszFind, lpszReplacement);
    return strPath.Left(nFolder) + strName;
}

CString FileExtensionOf(const CString &strPath)
{
    const CString strName = FileNameOf(strPath);
    const int nDot = strName.ReverseFind('.');
    if (nDot <= 0)
        return "";
    CString strExtension = strName.Mid(nDot);
    strExtension.MakeLower();
    return strExtension;
}
