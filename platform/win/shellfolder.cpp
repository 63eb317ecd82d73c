/*
 * Shows a directory dialog, or in test mode records the request and takes a queued answer. The
 * chosen program path is copied into malloc'ed memory that serves as the item id list.
 * SHGetPathFromIDList reads that memory back as a path, and CoTaskMemFree releases it with free.
 * Program paths are converted to OS paths before they reach the file system or the dialog, and
 * back when the dialog answers.
 */
#include "platform/win/shellfolder.h"

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include <QFileDialog>
#include <QStandardPaths>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/testing/hooks.h"
#include "platform/win/wnd_p.h"

namespace {

// An item id list is a NUL-terminated program path in malloc'ed memory.
PIDLIST_ABSOLUTE MakeIdList(const CString &programPath)
{
    // Length plus one also copies the terminator. On allocation failure nullptr is returned, which
    // SHBrowseForFolder passes on just like a cancel.
    auto *memory = static_cast<char *>(std::malloc(size_t(programPath.GetLength()) + 1));
    if (memory == nullptr)
        return nullptr;
    std::memcpy(memory, programPath.GetString(), size_t(programPath.GetLength()) + 1);
    return reinterpret_cast<PIDLIST_ABSOLUTE>(memory);
}

const char *PathOf(PCIDLIST_ABSOLUTE pidl)
{
    return reinterpret_cast<const char *>(pidl);
}

// The chosen folder, or false when the user cancelled.
bool AskFolder(const BROWSEINFO &bi, CString &chosen)
{
    const CString title = bi.lpszTitle != nullptr ? bi.lpszTitle : "";
    if (afxtest::IsTestMode()) {
        afxtest::RecordFolderDialog({title, bi.hwndOwner});
        return afxtest::TakeFolderAnswer(chosen);
    }
    QWidget *owner = bi.hwndOwner != nullptr ? afx::Widget(bi.hwndOwner) : nullptr;
    // pidlRoot only sets the dialog's starting folder, read as a program path; without it the
    // dialog starts at the desktop location.
    const QString start = bi.pidlRoot != nullptr
                              ? QString::fromStdString(ToOsPath(PathOf(bi.pidlRoot)))
                              : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder = QFileDialog::getExistingDirectory(owner, afx::ToQString(title), start,
                                                             QFileDialog::ShowDirsOnly);
    // The dialog answers an empty string when the user cancels.
    if (folder.isEmpty())
        return false;
    chosen = FromOsPath(folder.toStdString());
    return true;
}

} // namespace

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO lpbi)
{
    if (lpbi == nullptr)
        return nullptr;
    CString chosen;
    if (!AskFolder(*lpbi, chosen))
        return nullptr;
    if (lpbi->pszDisplayName != nullptr) {
        CString name = chosen;
        // Trailing backslashes are stripped except a lone one, then the part after the last
        // backslash is kept: "C:\Data\Work\" gives "Work", while "\" stays "\".
        while (name.GetLength() > 1 && name.Right(1) == "\\")
            name.Truncate(name.GetLength() - 1);
        const int slash = name.ReverseFind('\\');
        if (slash >= 0 && name.GetLength() > 1)
            name = name.Mid(slash + 1);
        // strncpy copies at most MAX_PATH - 1 bytes and may leave no terminator, so the last byte
        // is set explicitly; longer names are cut.
        std::strncpy(lpbi->pszDisplayName, name.GetString(), MAX_PATH - 1);
        lpbi->pszDisplayName[MAX_PATH - 1] = '\0';
    }
    return MakeIdList(chosen);
}

BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath)
{
    if (pszPath == nullptr)
        return FALSE;
    pszPath[0] = '\0';
    if (pidl == nullptr)
        return FALSE;
    const char *path = PathOf(pidl);
    struct stat st;
    // Rejects an empty path, a path that would not fit pszPath with its terminator, and anything
    // that is not an existing directory at the time of the call, so a folder removed after it was
    // picked fails.
    if (path[0] == '\0' || std::strlen(path) >= MAX_PATH || stat(ToOsPath(path).c_str(), &st) != 0
        || !S_ISDIR(st.st_mode))
        return FALSE;
    std::strcpy(pszPath, path);
    return TRUE;
}

void CoTaskMemFree(LPVOID pv)
{
    std::free(pv);
}
