// The palette a ribbon colour button drops down: the automatic entry, the standard colours, the
// document colours under their label and the entry that opens the colour dialog. Choosing one
// makes it the button's colour and sends the button's command. Also the colour names, document
// colours and other-colours entry that the button's palette shows.

#include <map>

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/framework/ribbon_internal.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/win/colordialog.h"
#include "platform/win/wnd_p.h"

using namespace afx;

namespace {

// The palette's object name: each palette carries it, and shownPalette looks for it among the
// anchor's direct children, so a widget under another name is never taken for the shown palette.
constexpr const char *kPaletteName = "quill_colorpalette";
constexpr const char *kOtherName = "quill_othercolors";
// Each colour entry holds the COLORREF it chooses under this property, as a uint. The automatic
// entry holds COLORREF(-1), and the other-colours button has no such property, so
// PaletteEntryScreenRect skips it.
constexpr const char *kColorProperty = "quill_color";
constexpr int kSwatch = 14;
// grid places index i at row i / 8 and column i % 8. So index 13 goes to row 1, column 5, and the
// forty standard colours fill five rows.
constexpr int kColumns = 8;

QIcon swatchIcon(COLORREF color)
{
    QPixmap pixmap(kSwatch, kSwatch);
    pixmap.fill(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    return QIcon(pixmap);
}

// A name registered through SetColorName wins; an unnamed colour such as RGB(255, 102, 0) gets the
// text RGB(255, 102, 0).
QString colorTip(COLORREF color)
{
    const CString strName = CMFCRibbonColorButton::GetColorName(color);
    if (!strName.IsEmpty())
        return ToQString(strName);
    return QStringLiteral("RGB(%1, %2, %3)")
        .arg(GetRValue(color))
        .arg(GetGValue(color))
        .arg(GetBValue(color));
}

// The button's new colour, and its command to the owner.
void choose(CMFCRibbonColorButton *pButton, COLORREF color)
{
    // The colour is set before the command goes out, so an owner reading GetColor while it handles
    // WM_COMMAND sees the new colour. A disabled or ownerless button still takes the colour but
    // sends nothing.
    pButton->SetColor(color);
    if (!pButton->IsDisabled() && pButton->m_hOwner)
        ::SendMessage(pButton->m_hOwner, WM_COMMAND, pButton->GetID(), 0);
}

// A popup frame parented to the anchor that deletes itself when closed, so each drop builds a
// fresh one from the button's current labels and colours.
class ColorPalette : public QFrame
{
public:
    ColorPalette(CMFCRibbonColorButton *pButton, QWidget *anchor)
        : QFrame(anchor, Qt::Popup), m_pButton(pButton)
    {
        setObjectName(QString::fromLatin1(kPaletteName));
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(4);
        // The automatic entry appears only with a non-empty label. It chooses COLORREF(-1) while
        // its swatch shows the automatic colour, and every ampersand is removed from its text.
        if (!pButton->GetAutomaticButtonLabel().IsEmpty()) {
            QToolButton *automatic =
                entry(COLORREF(-1), pButton->GetAutomaticColor(),
                      ToQString(pButton->GetAutomaticButtonLabel()).remove(QLatin1Char('&')));
            layout->addWidget(automatic);
        }
        layout->addLayout(grid(CMFCRibbonColorButton::GetStandardColors()));
        // The document colours and their label show only when the button has at least one document
        // colour.
        if (!pButton->GetDocumentColors().empty()) {
            layout->addWidget(new QLabel(ToQString(pButton->GetDocumentColorsLabel()), this));
            layout->addLayout(grid(pButton->GetDocumentColors()));
        }
        // The other-colours entry appears only with a non-empty label; it opens the colour dialog
        // through chooseOther instead of choosing a colour itself.
        if (!pButton->GetOtherButtonLabel().IsEmpty()) {
            auto *other = new QToolButton(this);
            other->setObjectName(QString::fromLatin1(kOtherName));
            other->setAutoRaise(true);
            other->setText(ToQString(pButton->GetOtherButtonLabel()).remove(QLatin1Char('&')));
            other->setToolTip(ToQString(pButton->GetOtherButtonToolTip()));
            other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            QObject::connect(other, &QToolButton::clicked, this, [this]() { chooseOther(); });
            layout->addWidget(other);
        }
    }

private:
    // An entry that chooses `chosen` and shows `shown`, with a text beside it or none.
    QToolButton *entry(COLORREF chosen, COLORREF shown, const QString &text)
    {
        auto *b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setIcon(swatchIcon(shown));
        b->setIconSize(QSize(kSwatch, kSwatch));
        b->setProperty(kColorProperty, uint(chosen));
        // A bare swatch gets the colour's name or RGB text as its tooltip; an entry with text
        // shows it beside the swatch and stretches across the palette instead.
        if (text.isEmpty()) {
            b->setToolTip(colorTip(shown));
        } else {
            b->setText(text);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        QObject::connect(b, &QToolButton::clicked, this, [this, chosen]() {
            // With WA_DeleteOnClose, close() only schedules the deletion, so m_pButton is still
            // readable on the next line, and the popup is gone before the owner handles the
            // command.
            close();
            choose(m_pButton, chosen);
        });
        return b;
    }
    QGridLayout *grid(const std::vector<COLORREF> &colors)
    {
        auto *g = new QGridLayout;
        g->setSpacing(1);
        for (size_t i = 0; i < colors.size(); ++i)
            g->addWidget(entry(colors[i], colors[i], QString()), int(i) / kColumns,
                         int(i) % kColumns);
        return g;
    }
    void chooseOther()
    {
        close();
        // COLORREF(-1) marks the automatic colour, so in that case the dialog starts from the
        // automatic colour's value.
        const COLORREF current = m_pButton->GetColor() == COLORREF(-1)
                                     ? m_pButton->GetAutomaticColor()
                                     : m_pButton->GetColor();
        CColorDialog dlg(current, CC_FULLOPEN, CWnd::FromHandle(m_pButton->m_hOwner));
        // Only OK chooses a colour; cancelling leaves the button's colour as it was and sends no
        // command.
        if (dlg.DoModal() == IDOK)
            choose(m_pButton, dlg.GetColor());
    }
    CMFCRibbonColorButton *m_pButton;
};

ColorPalette *shownPalette(CMFCRibbonBaseElement *pElement)
{
    // A null element, an element without a widget, no palette of that name, or a hidden palette
    // all give nullptr.
    QWidget *anchor = pElement ? widgetOf(pElement) : nullptr;
    auto *palette = anchor ? anchor->findChild<ColorPalette *>(QString::fromLatin1(kPaletteName),
                                                               Qt::FindDirectChildrenOnly)
                           : nullptr;
    return palette && palette->isVisible() ? palette : nullptr;
}

bool screenRectOf(QWidget *w, RECT *pRect)
{
    if (!w || !w->isVisible())
        return false;
    // The rectangle is in screen coordinates, with right and bottom exclusive: a 14 by 14 entry at
    // global (100, 50) gives {100, 50, 114, 64}.
    const QPoint tl = w->mapToGlobal(QPoint(0, 0));
    *pRect = RECT{tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height()};
    return true;
}

} // namespace

namespace afx {

void dropColorPalette(CMFCRibbonColorButton *pButton, QWidget *anchor)
{
    // Earlier palettes on the same anchor are deleted first, so at most one ColorPalette is a
    // direct child when shownPalette looks.
    for (ColorPalette *old : anchor->findChildren<ColorPalette *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *palette = new ColorPalette(pButton, anchor);
    palette->adjustSize();
    PlacePopup(palette, QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()));
    palette->show();
}

} // namespace afx

// The classic forty: dark to light in five rows of eight.
const std::vector<COLORREF> &CMFCRibbonColorButton::GetStandardColors()
{
    static const std::vector<COLORREF> colors = {
        RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),
        RGB(0, 51, 102),    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),
        RGB(128, 0, 0),     RGB(255, 102, 0),   RGB(128, 128, 0),   RGB(0, 128, 0),
        RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153), RGB(128, 128, 128),
        RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
        RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153),
        RGB(255, 0, 255),   RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
        RGB(0, 255, 255),   RGB(0, 204, 255),   RGB(153, 51, 102),  RGB(192, 192, 192),
        RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153), RGB(204, 255, 204),
        RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
    };
    return colors;
}

void CMFCRibbonColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic,
                                                  BOOL bEnable)
{
    // A null label or bEnable false leaves the label empty, which keeps the automatic entry out of
    // the palette; the automatic colour is stored either way.
    m_strAutomaticLabel = bEnable && lpszLabel ? lpszLabel : "";
    m_colorAutomatic = colorAutomatic;
}

namespace afxtest {

bool PaletteEntryScreenRect(CMFCRibbonBaseElement *pElement, COLORREF color, RECT *pRect)
{
    ColorPalette *palette = shownPalette(pElement);
    if (!palette)
        return false;
    // The first entry whose colour property equals the colour gives the rectangle; COLORREF(-1)
    // finds the automatic entry.
    for (QToolButton *b : palette->findChildren<QToolButton *>()) {
        const QVariant value = b->property(kColorProperty);
        if (value.isValid() && COLORREF(value.toUInt()) == color)
            return screenRectOf(b, pRect);
    }
    return false;
}

bool PaletteOtherScreenRect(CMFCRibbonBaseElement *pElement, RECT *pRect)
{
    ColorPalette *palette = shownPalette(pElement);
    return palette
           && screenRectOf(palette->findChild<QToolButton *>(QString::fromLatin1(kOtherName)),
                           pRect);
}

} // namespace afxtest

// ---- the colour button's names, document colours and other-colours entry ------------------

namespace {

std::map<COLORREF, CString> &colorNames()
{
    static std::map<COLORREF, CString> names;
    return names;
}

} // namespace

void CMFCRibbonColorButton::SetColorName(COLORREF color, const CString &strName)
{
    // A later name replaces the earlier one. An empty name makes the tooltip fall back to the RGB
    // text.
    colorNames()[color] = strName;
}

CString CMFCRibbonColorButton::GetColorName(COLORREF color)
{
    const auto it = colorNames().find(color);
    return it == colorNames().end() ? CString() : it->second;
}

void CMFCRibbonColorButton::SetDocumentColors(LPCTSTR lpszLabel,
                                              CList<COLORREF, COLORREF> &lstColors)
{
    m_strDocColorsLabel = lpszLabel;
    m_docColors.clear();
    // The list replaces the previous colours and keeps its order, which becomes the grid's order;
    // palettes read the colours only when they are built.
    for (POSITION pos = lstColors.GetHeadPosition(); pos;)
        m_docColors.push_back(lstColors.GetNext(pos));
}

void CMFCRibbonColorButton::EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip)
{
    m_strOtherLabel = lpszLabel;
    // A null tooltip is stored as empty; an empty label keeps the other-colours entry out of the
    // palette.
    m_strOtherToolTip = lpszToolTip ? lpszToolTip : "";
}
