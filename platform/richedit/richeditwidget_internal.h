#pragma once
// Private to the files of RichEditWidget: constants and conversions more than one of them uses.

#include <QChar>
#include <QColor>

#include "platform/win/wnd.h"

namespace afx {

inline const QChar kParagraphSeparator(0x2029);
inline constexpr COLORREF kWindowText = 0x000000;

inline QColor toColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline int twipsToPixels(long twips, int dpi)
{
    return int((long long)twips * dpi / 1440);
}

} // namespace afx
