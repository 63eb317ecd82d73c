#pragma once
// Plays the user's keyboard and mouse on a window. Every event enters the toolkit through its
// window-system interface, the path the platform plugins use, so it reaches the window under
// the pointer (or with the focus) exactly as the user's input would: PreTranslateMessage up the
// parent chain, WM_SETCURSOR, the message map and the toolkit's own handling.

#include <optional>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/geometry.h"
#include "platform/core/types.h"

namespace afxtest {

// One mouse event at a client point of the window. message: WM_MOUSEMOVE, WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP. keys: MK_CONTROL and MK_SHIFT
// held meanwhile (GetKeyState reports them until the next event). WM_LBUTTONDBLCLK is the
// second press of a double click: send it after WM_LBUTTONDOWN and WM_LBUTTONUP at that point.
// A button stays held (MK_LBUTTON on moves) until its release is sent.
void SimulateMouse(HWND hWnd, UINT message, POINT client, UINT keys = 0);
// A left click at a screen point on the window shown there; an open pop-up (a dropped-down
// palette or panel) takes it first, as it takes the user's. FALSE when no window shows there.
bool SimulateScreenClick(POINT screen);
// One wheel turn of delta (120 per notch, negative towards the user) at a client point.
void SimulateWheel(HWND hWnd, POINT client, int delta, UINT keys = 0);
// The pointer leaves the window's top-level window.
void SimulateMouseLeave(HWND hWnd);

// Files (program paths) dragged from outside the program and dropped at a client point of the
// window; true when a window there took the drop.
bool SimulateDrop(HWND hWnd, POINT client, const std::vector<CString> &programPaths);

// Key input goes to the window, which gets the focus first if it lacks it; with a null window it
// goes where the focus is (an open pop-up's first), as the user's next key would.
// Presses and releases a virtual key (VK_RETURN, 'A' ...), with Shift or Ctrl held when asked;
// the space bar carries its character " " as well.
void PressKey(HWND hWnd, UINT vk, bool shift = false, bool ctrl = false);
// Holds a virtual key down: its press, nRepeats auto-repeated presses, then its release.
void HoldKey(HWND hWnd, UINT vk, int nRepeats);
// Types GBK text, one key press and release per character.
void TypeText(HWND hWnd, const char *gbk);
// The keyboard's context-menu key.
void PressMenuKey(HWND hWnd);

// The colour the window shows at a client point, as it paints itself now. Empty for a point
// outside the window, a destroyed window or a handle that is no window, so a failed read is
// never taken for a colour.
std::optional<COLORREF> WindowPixel(HWND hWnd, POINT client);
// The colour the screen shows at a client point of the window: what the windows painted last,
// read without making any window paint (so a part that was never repainted shows stale). Empty
// as WindowPixel is.
std::optional<COLORREF> ShownPixel(HWND hWnd, POINT client);
// A screenshot of a screen rectangle of the window's top-level window, as the user sees it: every
// shown child window painted in its place, hidden ones not. Row by row; empty when the rectangle
// does not lie wholly inside the top-level window.
std::vector<COLORREF> Screenshot(HWND hWnd, const RECT &screen);

} // namespace afxtest
