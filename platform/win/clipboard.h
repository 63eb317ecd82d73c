#pragma once
// The clipboard's text and synthetic key strokes (the program copies a selection by pressing
// Ctrl+C on behalf of the user).

#include <cstddef>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#define CF_TEXT 1
#define KEYEVENTF_KEYUP 0x0002
#define MAPVK_VK_TO_VSC 0
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// Opening fails while the clipboard is held by another window (or a test makes it fail).
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// CF_TEXT: the clipboard's text as GBK, valid until the clipboard closes; null without text
// or when the clipboard is not open.
HANDLE GetClipboardData(UINT uFormat);
// Empties the open clipboard and makes the window its owner; FALSE when it is not open.
BOOL EmptyClipboard();
// CF_TEXT: hands the NUL-terminated GBK text of the global memory to the clipboard (as UTF-16
// for the toolkit, the bytes unchanged otherwise: no CR is added); the clipboard then owns the
// memory and frees it when its data is replaced. Null, the memory still the caller's, when the
// clipboard is not open or the format is not CF_TEXT.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// Global memory: the handle is its address (GlobalLock answers it); null when nothing could be
// allocated. GlobalFree answers null once the memory is freed.
HANDLE GlobalAlloc(UINT uFlags, size_t dwBytes);
HANDLE GlobalFree(HANDLE hMem);
LPVOID GlobalLock(HANDLE hMem);
BOOL GlobalUnlock(HANDLE hMem);

// The clipboard's text, trimmed of blanks at both ends, through the calls above; FALSE and the
// text unchanged when the clipboard cannot be opened (an empty text when it holds none).
BOOL AfxReadClipboardText(HWND hWndOwner, CString &strText);

// A key stroke from the keyboard, to the window that has the focus. Ctrl, Shift and Alt held
// down by earlier strokes apply to the keys that follow until their release.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, UINT_PTR dwExtraInfo);
UINT MapVirtualKey(UINT uCode, UINT uMapType);

namespace afxtest {
// The clipboard's text as GBK, read or set as another program would.
CString ClipboardText();
void SetClipboardText(const char *gbk);
// While set, OpenClipboard fails as when another program holds the clipboard.
void FailClipboardOpen(bool bFail);
} // namespace afxtest
