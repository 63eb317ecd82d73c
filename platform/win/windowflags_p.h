#pragma once
// Changing the flags of a shown top-level window without making its native window anew, which
// would hide it, give it a new id and lose its place with the window manager.

#include <Qt>

class QWidget;

namespace afx {

// Sets or clears a flag of a top-level window; a window the window system has made changes in
// place.
void SetWindowFlagInPlace(QWidget *w, Qt::WindowType flag, bool on);

// Sets or clears the window's "above others" state. On X11 the window manager is told directly
// (a message for a shown window, the window's state property for a hidden one) and the
// toolkit's flags stay as they are, since the toolkit makes a window whose "above" flag changed
// anew at its next show. Elsewhere it is the toolkit's flag, changed in place.
void SetStaysOnTop(QWidget *w, bool bOnTop);

} // namespace afx
