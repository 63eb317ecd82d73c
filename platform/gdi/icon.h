#pragma once
// Icons of the program's resources. Each icon id names an icon of the freedesktop naming
// specification, taken from the desktop's icon theme; where the theme has none the layer draws
// its own. Loaded icons are shared and live until the program ends, as the original's shared
// resource icons do.

#include "platform/core/types.h"

void AfxRegisterIcon(UINT nID, const char *lpszThemeName);
// The shared icon of a registered id, or nullptr for an id that names no icon.
HICON AfxLoadIcon(UINT nID);
