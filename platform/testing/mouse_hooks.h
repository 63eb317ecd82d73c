#pragma once
// What tests use to move and press the mouse over windows: real toolkit events that go through
// the layer's input path (PreTranslateMessage, WM_SETCURSOR, the message map, the toolkit).

#include "platform/core/geometry.h"

namespace afxtest {

// message: WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK; pt in client
// coordinates of the window. The pointer's screen position follows.
void SimulateMouse(HWND hWnd, UINT message, POINT pt);
// The pointer leaves the window.
void SimulateMouseLeave(HWND hWnd);
// One wheel turn of delta (120 per notch) over the window at pt (client coordinates).
void SimulateWheel(HWND hWnd, POINT pt, int delta);
// Delivers the WM_MOUSEHOVER a window asked for with TrackMouseEvent (TRUE when it had asked).
bool FireMouseHover(HWND hWnd);
// The TME_ flags still pending for a window.
DWORD TrackedMouseEvents(HWND hWnd);

} // namespace afxtest
