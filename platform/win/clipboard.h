#pragma once
// The clipboard's text and synthetic key strokes (the program copies a selection by pressing
// Ctrl+C on behalf of the user).

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#define CF_TEXT 1
#define KEYEVENTF_KEYUP 0x0002
#define MAPVK_VK_TO_VSC 0

// Opening fails while the clipboard is held by another window (or a test makes it fail).
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// CF_TEXT: the clipboard's text as GBK, valid until the clipboard closes; null without text
// or when the clipboard is not open.
HANDLE GetClipboardData(UINT uFormat);
LPVOID GlobalLock(HANDLE hMem);
BOOL GlobalUnlock(HANDLE hMem);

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
