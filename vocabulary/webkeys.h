#pragma once
// Key strokes the web views press for the user, and the main window's clipboard look-up.

#include "platform/platform.h"

// Ctrl down, the key down and up, Ctrl up, each with the scan code of its virtual key, to the
// window with the focus.
void PressCtrlKey(BYTE bVk);
// Asks the application's main window to look the clipboard's text up in the word pane
// (command ID_LOOKUP_CLIPBOARD_TEXT); nothing without a main window.
void LookUpClipboardInMainWindow();
