#pragma once
// Private to the layer: the menu whose owner-drawn item is being measured, so that a window's
// default WM_MEASUREITEM handling finds the menu object that measures it.

#include "platform/win/menu.h"

namespace afx {

HMENU MenuOfMeasuredItem();

} // namespace afx
