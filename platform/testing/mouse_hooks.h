#pragma once
// Mouse tracking as tests see it (TrackMouseEvent); the mouse itself is played through input.h.

#include "platform/core/geometry.h"
#include "platform/testing/input.h"

namespace afxtest {

// Delivers the WM_MOUSEHOVER a window asked for with TrackMouseEvent (TRUE when it had asked).
bool FireMouseHover(HWND hWnd);
// The TME_ flags still pending for a window.
DWORD TrackedMouseEvents(HWND hWnd);

} // namespace afxtest
