#pragma once
// What tests use to answer file dialogs: the next dialog chooses the queued paths (program
// form, in this order); an empty list cancels it, and so does a dialog without a queued answer.
// A dialog that is not multi-select takes only the first path. Each dialog shown is recorded.

#include <vector>

#include "platform/core/cstring.h"
#include "platform/win/filedialog.h"

namespace afxtest {

struct FileDialogRecord
{
    BOOL bOpen;
    DWORD flags;
    CString defExt;
    CString fileName;
    CString initialDir;
    std::vector<AfxFileFilter> filters;
    HWND owner;
};
void QueueFileDialogAnswer(std::vector<CString> paths);
const std::vector<FileDialogRecord> &FileDialogs();
void ClearFileDialogs();

} // namespace afxtest
