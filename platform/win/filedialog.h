#pragma once
// File dialogs: CFileDialog asks for files to open or a file to save with the toolkit's dialog.
// The filter is the usual "description|patterns|...||" text (patterns separated by ";"). The
// layer keeps the chosen names itself: m_ofn.lpstrFile and m_ofn.nMaxFile need no buffer, and
// the current directory never changes (as with OFN_NOCHANGEDIR). In a test session the answer
// queued with afxtest::QueueFileDialogAnswer chooses (platform/testing/filedialog_hooks.h).

#include <vector>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/win/object.h"

class CWnd;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

struct OPENFILENAME
{
    DWORD lStructSize;
    HWND hwndOwner;
    LPCTSTR lpstrFilter;
    LPTSTR lpstrFile;
    DWORD nMaxFile;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    LPCTSTR lpstrDefExt;
};

// One entry of a dialog filter: its description and its patterns ("*.srt"), blanks trimmed;
// a piece without "*" or "." (such as a stray ")") is no pattern.
struct AfxFileFilter
{
    CString description;
    std::vector<CString> patterns;
};
std::vector<AfxFileFilter> AfxParseFileFilter(LPCTSTR lpszFilter);

class CFileDialog : public CObject
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    // bOpenFileDialog FALSE makes a save dialog. lpszDefExt is added to a typed name without
    // an extension; lpszFileName is the name the dialog starts with.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                         LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = nullptr, CWnd *pParentWnd = nullptr, DWORD dwSize = 0,
                         BOOL bVistaStyle = TRUE);
    CFileDialog(const CFileDialog &) = delete;
    CFileDialog &operator=(const CFileDialog &) = delete;

    // The caller may set lpstrInitialDir, lpstrTitle and Flags before DoModal.
    OPENFILENAME m_ofn;

    // IDOK when the user chose, IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    // The first chosen path and its parts (name, extension without the dot, name without it).
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // The chosen paths in the dialog's order: GetStartPosition gives null when none was chosen;
    // GetNextPathName answers one and moves pos on, to null after the last.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION &pos) const;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    std::vector<CString> m_arrChosen;
};
