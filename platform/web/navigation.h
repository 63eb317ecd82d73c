#pragma once
// The record of web navigations: every address an HTML view or a browser control was sent to,
// in order, with the window that shows it. Tests read it; the program never does.

#include <vector>

#include "platform/core/cstring.h"

namespace afxtest {

struct NavigationRecord
{
    HWND window;
    CString url;
};
const std::vector<NavigationRecord> &Navigations();
void ClearNavigations();

// The text the web view of the window shows (its page as plain text); empty for a blank page
// or a window that is not a web view.
CString WebViewText(HWND hWnd);

} // namespace afxtest
