#pragma once
// Private to the layer: the picture behind an icon handle.

#include <QIcon>

#include "platform/gdi/icons.h"
#include "platform/gdi/imagelist.h"

namespace afx {

// The picture of a handle from AfxLoadIcon; a null icon for anything else.
QIcon IconOf(HICON hIcon);
// The picture of an image of the list, kept by the list until its images change.
QIcon ImageListIcon(HIMAGELIST hList, int nImage);

} // namespace afx
