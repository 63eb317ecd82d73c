// A window's text font: the toolkit widget and its children write with the font's face and size.

#include <QComboBox>
#include <QFont>
#include <QVariant>
#include <QWidget>

#include "platform/gdi/gdi_p.h"
#include "platform/win/wnd.h"
#include "platform/win/wnd_p.h"

using namespace afx;

namespace {
constexpr const char *kFontProperty = "afxFont";
}

void CWnd::SetFont(CFont *pFont, BOOL bRedraw)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    const HFONT hFont = pFont ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    w->setProperty(kFontProperty, QVariant::fromValue(static_cast<void *>(hFont)));
    w->setFont(hFont ? hFont->font : QFont());
    // A combo box stays one line high: the line of its new font.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setFixedHeight(combo->sizeHint().height());
    if (bRedraw)
        w->update();
}

CFont *CWnd::GetFont() const
{
    QWidget *w = Widget(m_hWnd);
    auto hFont = w ? static_cast<HFONT>(w->property(kFontProperty).value<void *>()) : nullptr;
    if (!hFont)
        hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return CFont::FromHandle(hFont);
}
