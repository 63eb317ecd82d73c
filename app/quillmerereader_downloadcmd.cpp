// The check every downloader command passes before it is queued: data carried in a command (an
// address, a folder, a file name) must never change which fields the downloader reads.

#include "app/quillmerereader.h"
#include "platform/core/textchecks.h"
#include "resources/stringcommands.h"

namespace {

constexpr const char kDownloadWord[] = "DorvSoftDlAndPlay:";
constexpr const char kSeparator[] = "    ";
constexpr int kSeparatorLength = 4;

// The commands without data, each exactly as the frame sends it.
constexpr const char *kFixedCommands[] = {
    "ShowDorvSoftDownloader: ",    "StopAllDownloadTask: ", "Delete0N1DownloaderTask: ",
    "RestartDorvSoftDownloader: ", "DorvSoftUpdate: ",
};

// An address or file name: present, not padded with blanks (the downloader skips those), and
// without a control character, a separator or a command name that could be read as another
// field or command.
bool IsFieldText(const CString &strField)
{
    if (strField.IsEmpty() || strField[0] == ' ' || strField[strField.GetLength() - 1] == ' '
        || strField.Find(kSeparator) >= 0 || HasControlCharacter(strField))
        return false;
    for (const char *pszCommand : kFixedCommands) {
        CString strWord = pszCommand;
        strWord.TrimRight(' ');
        if (strField.Find(strWord) >= 0)
            return false;
    }
    for (const char *pszName : kStringCommandNames)
        if (strField.Find(pszName) >= 0)
            return false;
    return true;
}

// A file name that names a file of the target folder and nothing else.
bool IsPlainFileName(const CString &strName)
{
    return strName != "." && strName != ".." && strName.Find('\\') < 0 && strName.Find('/') < 0;
}

} // namespace

// The downloader reads the address up to the first separator and the file name after the last,
// the folder (which may hold blanks) in between: a separator inside the address or the name moves
// text into the folder, which then differs from the download folder.
BOOL CQuillmereReaderApp::IsSafeDownloaderCommand(const CString &strCommand) const
{
    for (const char *pszCommand : kFixedCommands)
        if (strCommand == pszCommand)
            return TRUE;
    const CString strPrefix = CString(kDownloadWord) + kSeparator;
    if (strCommand.Left(strPrefix.GetLength()) != strPrefix)
        return FALSE;
    const CString strRest = strCommand.Mid(strPrefix.GetLength());
    const int nUrlEnd = strRest.Find(kSeparator);
    int nNameStart = nUrlEnd;
    for (int nNext; (nNext = strRest.Find(kSeparator, nNameStart + 1)) >= 0;)
        nNameStart = nNext;
    if (nUrlEnd < 0 || nNameStart <= nUrlEnd)
        return FALSE;
    const CString strUrl = strRest.Left(nUrlEnd);
    const CString strFolder =
        strRest.Mid(nUrlEnd + kSeparatorLength, nNameStart - nUrlEnd - kSeparatorLength);
    const CString strName = strRest.Mid(nNameStart + kSeparatorLength);
    return IsFieldText(strUrl) && IsFieldText(strName) && IsPlainFileName(strName)
                   && !strFolder.IsEmpty() && strFolder == m_strDownloadDir
                   && !HasControlCharacter(strFolder)
               ? TRUE
               : FALSE;
}
