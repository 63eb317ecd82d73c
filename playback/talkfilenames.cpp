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
    // A dot before the file name belongs to a folder.
    const int nDot = strPath.ReverseFind('.');
    CString strResult = nDot >= FolderLength(strPath) ? strPath.Left(nDot) : strPath;
    strResult += lpszNewExtension;
    return strResult;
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
