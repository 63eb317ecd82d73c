#pragma once
// Shell links and the desktop folder. A shell link saved here is a freedesktop launcher: the
// link path's ".lnk" ending becomes ".desktop", the file is made executable (desktops launch
// only such launchers) and its Exec line starts the link's target. The desktop folder is the
// user's XDG desktop folder; in a test session it is the folder afxtest::SetDesktopFolder
// names, and without one there is none, so tests never write to the user's desktop.

#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/win/ole.h"

using REFIID = const GUID &;
using LPCOLESTR = const wchar_t *;

#define S_OK HRESULT(0)
#define E_NOINTERFACE HRESULT(LONG(0x80004002u))
#define E_POINTER HRESULT(LONG(0x80004003u))
#define E_FAIL HRESULT(LONG(0x80004005u))
#define E_INVALIDARG HRESULT(LONG(0x80070057u))
#define REGDB_E_CLASSNOTREG HRESULT(LONG(0x80040154u))
#define SUCCEEDED(hr) (HRESULT(hr) >= 0)
#define FAILED(hr) (HRESULT(hr) < 0)

#define CLSCTX_INPROC_SERVER 0x1

extern const CLSID CLSID_ShellLink;
extern const GUID IID_IUnknown;
extern const GUID IID_IShellLinkA;
extern const GUID IID_IPersistFile;

// Objects count their references; the last Release deletes them.
struct IUnknown
{
    virtual HRESULT QueryInterface(REFIID riid, void **ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

#define HOTKEYF_SHIFT 0x01
#define HOTKEYF_CONTROL 0x02
#define HOTKEYF_ALT 0x04

struct IShellLinkA : IUnknown
{
    // The program path of the link's target.
    virtual HRESULT SetPath(LPCSTR pszFile) = 0;
    // Virtual key in the low byte, HOTKEYF_ flags in the high byte; 0 for none.
    virtual HRESULT SetHotkey(WORD wHotkey) = 0;
};

struct IPersistFile : IUnknown
{
    // Writes the object to the file (a program path as wide text), replacing an existing file.
    virtual HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
};

// Only CLSID_ShellLink in process is known.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID *ppv);

#define CSIDL_DESKTOPDIRECTORY 0x0010

// The program path of a special folder, without a trailing backslash, into a MAX_PATH buffer.
// FALSE (and pszPath emptied) when there is no such folder or its path does not fit; the
// folder is never created here (fCreate is ignored).
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPSTR pszPath, int csidl, BOOL fCreate);

// The user's desktop folder as the system names it (UTF-8, slashes): the XDG_DESKTOP_DIR line
// of user-dirs.dirs in the user's configuration folder, else $XDG_DESKTOP_DIR, else
// $HOME/Desktop, as xdg-user-dir answers. It need not exist.
std::string AfxXdgDesktopDirectory();

#define SHCNE_CREATE LONG(0x00000002)
#define SHCNE_UPDATEDIR LONG(0x00001000)
#define SHCNE_INTERRUPT LONG(0x80000000u)
#define SHCNF_PATHA 0x0005
#define SHCNF_FLUSH 0x1000

// Tells the desktop that a file or folder changed. Desktops here watch their folders
// themselves, so nothing is sent; test sessions record the call.
void SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID dwItem2);

namespace afxtest {

// The desktop folder of the test session (a program path); nullptr: none.
void SetDesktopFolder(const char *programPath);

struct ShellNotifyRecord
{
    LONG event;
    UINT flags;
    CString path; // dwItem1 as a path (SHCNF_PATHA)
};
const std::vector<ShellNotifyRecord> &ShellNotifications();
void ClearShellNotifications();

} // namespace afxtest
