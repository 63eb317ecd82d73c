#pragma once
// Docking-pane hooks for tests: where the user clicks on a pane's caption.

#include "platform/core/geometry.h"

class CDockablePane;

namespace afxtest {

// Where the close button of the pane's caption shows on the screen; FALSE when it shows none.
bool PaneCloseButtonScreenRect(CDockablePane *pPane, RECT *pRect);

} // namespace afxtest
