#pragma once
// What tests read of the toolkit's own windows (message boxes, file and colour dialogs, the
// standard context menu of a web view): the texts the learner reads in them and whether their
// titles fit.

#include <vector>

#include "platform/core/cstring.h"

namespace afxtest {

struct ToolkitWindowRecord
{
    CString kind;                  // "message box", "file dialog", "colour dialog" or "menu"
    CString title;                 // the window's title; empty for a menu
    std::vector<CString> texts;    // its buttons', labels', lists' and items' texts, '&' removed
    std::vector<CString> cells;    // the cells of its tables of items (a file list), row by row
    std::vector<CString> cutCells; // those of them too narrow for their text
    int width = 0;                 // the window's width as shown
    int titleWidth = 0;            // the title's width in the bold font of a title bar
};

// While set, a test session's message boxes, file dialogs and colour dialogs are made as outside
// tests, shown, recorded and closed again before they take their queued answers. A web view's
// context menu is always recorded in a test session, shown and closed in place of waiting for a
// choice. Off by default; ClearToolkitWindows leaves it as it is.
void SetToolkitWindowsShown(bool bShown);
bool ToolkitWindowsShown();
const std::vector<ToolkitWindowRecord> &ToolkitWindows();
void ClearToolkitWindows();

} // namespace afxtest
