#pragma once
// Private to the layer: virtual-key codes from toolkit keys, and the key state table behind
// GetKeyState.

#include <QKeyEvent>

#include "platform/core/types.h"

namespace afx {
UINT VirtualKeyFromQt(int qtKey);
void NoteKeyEvent(const QKeyEvent *event);
} // namespace afx
