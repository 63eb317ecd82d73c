/*
 * Provides the clipboard, global-memory and synthetic-key calls over the Qt clipboard and Qt key
 * events, for CF_TEXT only. The open flag, the text buffer handed out while open and the last
 * memory given to SetClipboardData are file-level state shared by all callers. Calls go
 * OpenClipboard, then Get, Set or Empty, then CloseClipboard. Global memory handles are plain
 * malloc blocks, and locking returns the same pointer. Tests can read or set the clipboard text
 * and make OpenClipboard fail.
 */
#include "platform/win/clipboard.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "platform/win/keys.h"
#include "platform/win/keys_p.h"
#include "platform/win/wnd_p.h"

// Declared here and exported by Qt GUI; keybd_event uses it to deliver a key event to the focused
// top-level window.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString &text, bool autorep,
                                    ushort count);

using namespace afx;

namespace {
bool clipboardOpen = false;
// Set by FailClipboardOpen so that every open fails.
bool failOpen = false;
std::string clipboardData;        // the text handed out while the clipboard is open
HANDLE clipboardMemory = nullptr; // the global memory last handed to the clipboard, owned
// Modifiers held by keybd_event, kept across calls: Ctrl down, then C down, sends Ctrl+C.
Qt::KeyboardModifiers heldModifiers;

int qtKeyOf(BYTE vk)
{
    // Letters and digits use the same codes as virtual keys and Qt keys. Other keys are found by
    // searching the Qt range through VirtualKeyFromQt, and give 0 when none matches.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    for (int key = Qt::Key_Escape; key <= Qt::Key_F35; ++key)
        if (VirtualKeyFromQt(key) == vk)
            return key;
    return 0;
}
} // namespace

BOOL OpenClipboard(HWND)
{
    // A second open without a close fails, as does any open while failure is forced.
    if (clipboardOpen || failOpen)
        return FALSE;
    clipboardOpen = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!clipboardOpen)
        return FALSE;
    clipboardOpen = false;
    // The pointer from GetClipboardData is valid only until this clears its buffer.
    clipboardData.clear();
    return TRUE;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!clipboardOpen || uFormat != CF_TEXT)
        return nullptr;
    const QString text = QApplication::clipboard()->text();
    if (text.isNull())
        return nullptr;
    // Each call converts to the program's encoding into the same buffer, so an earlier returned
    // pointer no longer holds its text.
    clipboardData = FromQString(text).GetString();
    return clipboardData.data();
}

BOOL EmptyClipboard()
{
    if (!clipboardOpen)
        return FALSE;
    QApplication::clipboard()->clear();
    // Frees the memory the clipboard took over in SetClipboardData.
    std::free(clipboardMemory);
    clipboardMemory = nullptr;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (!clipboardOpen || uFormat != CF_TEXT || !hMem)
        return nullptr;
    QApplication::clipboard()->setText(ToQString(static_cast<const char *>(hMem)));
    // Giving the same handle again keeps it; a different one frees the earlier block, since the
    // clipboard owns what it is given.
    if (clipboardMemory != hMem)
        std::free(clipboardMemory);
    clipboardMemory = hMem;
    return hMem;
}

HANDLE GlobalAlloc(UINT uFlags, size_t dwBytes)
{
    // A zero-byte request still asks for one byte.
    void *p = std::malloc(dwBytes ? dwBytes : 1);
    if (p && (uFlags & GMEM_ZEROINIT))
        std::memset(p, 0, dwBytes);
    return p;
}

HANDLE GlobalFree(HANDLE hMem)
{
    std::free(hMem);
    return nullptr;
}

LPVOID GlobalLock(HANDLE hMem)
{
    return hMem;
}

BOOL GlobalUnlock(HANDLE)
{
    return FALSE; // no lock count left, as for memory that is no longer locked
}

void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, UINT_PTR)
{
    const bool up = dwFlags & KEYEVENTF_KEYUP;
    Qt::KeyboardModifier modifier = Qt::NoModifier;
    if (bVk == VK_CONTROL)
        modifier = Qt::ControlModifier;
    else if (bVk == VK_SHIFT)
        modifier = Qt::ShiftModifier;
    else if (bVk == VK_MENU)
        modifier = Qt::AltModifier;
    if (modifier != Qt::NoModifier)
        heldModifiers.setFlag(modifier, !up);
    QWidget *focus = QApplication::focusWidget();
    QWindow *window = focus ? focus->window()->windowHandle() : nullptr;
    const int key = qtKeyOf(bVk);
    // Modifier state is updated even when there is no focused window or no matching Qt key.
    if (!window || !key)
        return;
    qt_handleKeyEvent(window, up ? QEvent::KeyRelease : QEvent::KeyPress, key, heldModifiers,
                      QString(), false, 1);
}

UINT MapVirtualKey(UINT uCode, UINT uMapType)
{
    if (uMapType != MAPVK_VK_TO_VSC)
        return 0;
    // The set-1 scan codes of the keys the program strokes.
    switch (uCode) {
    case VK_CONTROL:
        return 0x1D;
    case VK_SHIFT:
        return 0x2A;
    case 'C':
        return 0x2E;
    case 'V':
        return 0x2F;
    case 'F':
        return 0x21;
    default:
        return 0;
    }
}

namespace afxtest {
CString ClipboardText()
{
    return FromQString(QApplication::clipboard()->text());
}

void SetClipboardText(const char *gbk)
{
    QApplication::clipboard()->setText(ToQString(gbk));
}

void FailClipboardOpen(bool bFail)
{
    failOpen = bFail;
}
} // namespace afxtest

BOOL AfxReadClipboardText(HWND hWndOwner, CString &strText)
{
    if (!OpenClipboard(hWndOwner))
        return FALSE;
    HANDLE hData = GetClipboardData(CF_TEXT);
    const char *pszText = static_cast<const char *>(GlobalLock(hData));
    // An empty or non-text clipboard gives an empty string, and the call still returns TRUE.
    strText = pszText ? pszText : "";
    strText.Trim();
    if (hData)
        GlobalUnlock(hData);
    CloseClipboard();
    return TRUE;
}
