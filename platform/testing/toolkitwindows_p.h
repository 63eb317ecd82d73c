#pragma once
// Private to the layer: records a toolkit window of its own as the learner sees it now.

class QWidget;

namespace afx {

// Records the shown window's title, width and visible texts under the kind (afxtest's
// ToolkitWindows).
void RecordToolkitWindow(const char *kind, QWidget *window);

} // namespace afx
