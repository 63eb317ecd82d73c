#pragma once
// The desktop shell: "open" starts a program (a name ending in ".exe" that may be executed),
// hands any other file or a folder to the desktop's default application for its type (never
// running it, whatever its run bit or first bytes), and a web address to the browser. Tests read
// a record instead (platform/testing/hooks.h).

#include "platform/core/types.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_NOASSOC 31

// Returns a value above 32 on success, as the original does; SE_ERR_NOASSOC when no application
// takes a document's type. "Explorer.exe" with the parameters
// "/select," + a path opens the folder holding that file or folder in the file manager.
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                       LPCTSTR lpDirectory, int nShowCmd);

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_FLAG_NO_UI 0x00000400

struct SHELLEXECUTEINFO
{
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCTSTR lpVerb;
    LPCTSTR lpFile;
    LPCTSTR lpParameters;
    LPCTSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO *;

// The same as ShellExecute; hInstApp receives its result. TRUE on success.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO pExecInfo);
