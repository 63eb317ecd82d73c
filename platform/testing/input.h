#pragma once
// Plays the user's keyboard and mouse on a window: the events enter the toolkit as real input,
// so they pass PreTranslateMessage, the window's message map and the default handling in order.

#include "platform/core/geometry.h"
#include "platform/core/types.h"

namespace afxtest {

// Types GBK text into the window, one key press and release per character.
void TypeText(HWND hWnd, const char *gbk);
// Presses and releases a virtual key (VK_RETURN, 'A' ...), with Shift or Ctrl held when asked.
void PressKey(HWND hWnd, UINT vk, bool shift = false, bool ctrl = false);
// One mouse event at a client point: message is WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
// WM_RBUTTONUP or WM_MOUSEMOVE.
void SendMouse(HWND hWnd, UINT message, POINT client);
// One turn of the wheel (120 per notch, negative towards the user) at a client point.
void TurnWheel(HWND hWnd, int delta, POINT client);
// The keyboard's context-menu key.
void PressMenuKey(HWND hWnd);

// The colour the window's client area shows at a point, as it would be painted now.
COLORREF WindowPixel(HWND hWnd, POINT client);

} // namespace afxtest
