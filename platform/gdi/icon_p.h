#pragma once
// Private to the layer: what an icon handle holds.

#include <QIcon>

#include "platform/core/types.h"

struct HICON__
{
    QIcon icon;
};

namespace afx {
inline QIcon ToQIcon(HICON hIcon)
{
    return hIcon ? hIcon->icon : QIcon();
}
} // namespace afx
