#pragma once
// Private to the layer: the picture behind an icon handle.

#include <QIcon>

#include "platform/gdi/icons.h"

namespace afx {

// The picture of a handle from AfxLoadIcon; a null icon for anything else.
QIcon IconOf(HICON hIcon);

} // namespace afx
