#pragma once
// The frame's bars above its docking area, for the bars that place themselves there.

class QMainWindow;
class QWidget;

namespace afx {

// The ribbon first, then the caption bar, one under the other across the frame's whole width,
// above the docking panes and the central view. A hidden bar takes no room.
void AddFrameTopBar(QMainWindow *frame, QWidget *bar, bool bFirst);
// Lays the top bars and the frame's docking area out now, so that sizes read right after a bar
// is shown or hidden are the new ones.
void ApplyFrameLayout(QMainWindow *frame);

} // namespace afx
