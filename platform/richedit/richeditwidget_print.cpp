// RichEditWidget's text as it goes on paper: a copy of the document whose colours read on white
// paper and whose lines wrap at the page, while the control keeps what it shows.

#include <algorithm>
#include <cmath>
#include <vector>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {
namespace {

// The least contrast printed text keeps against what is under it (as for normal-size text on a
// screen: 4.5 : 1).
constexpr double kPrintContrast = 4.5;

double relativeLuminance(const QColor &c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text's colour where it reads on `under`; otherwise black, or white on a dark background
// of the text's own.
QColor printInk(const QColor &ink, const QColor &under)
{
    if (contrast(ink, under) >= kPrintContrast)
        return ink;
    const QColor black(Qt::black), white(Qt::white);
    return contrast(black, under) >= contrast(white, under) ? black : white;
}

} // namespace

// The view's background is the screen's, not the page's: it is not printed, and neither is a
// text background of the same colour or the control's default text background. Other text
// backgrounds (marks) are printed, and the text's colour is judged against them.
std::unique_ptr<QTextDocument> RichEditWidget::PrintCopy()
{
    restorePage();
    std::unique_ptr<QTextDocument> copy(document()->clone());
    // Paper has its width: text the control does not wrap (its lines may run wider than any
    // page) wraps at the page's edge instead of running off it.
    QTextOption option = copy->defaultTextOption();
    if (option.wrapMode() == QTextOption::NoWrap) {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        copy->setDefaultTextOption(option);
    }
    const QColor viewBack = toColor(m_background);
    const bool hasDefaultBack = m_defaultExtra.hasProperty(QTextFormat::BackgroundBrush);
    const QColor defaultBack = m_defaultExtra.background().color();
    const QColor defaultInk = palette().color(QPalette::Text); // the automatic colour shown
    struct Piece
    {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat f = frag.charFormat();
            if (f.hasProperty(QTextFormat::BackgroundBrush)) {
                const QBrush back = f.background();
                if (back.style() == Qt::NoBrush || back.color() == viewBack
                    || (hasDefaultBack && back.color() == defaultBack))
                    f.clearBackground();
            }
            const QColor under = f.hasProperty(QTextFormat::BackgroundBrush)
                                     ? f.background().color()
                                     : QColor(Qt::white);
            const QColor ink =
                f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : defaultInk;
            f.setForeground(printInk(ink, under));
            pieces.push_back({frag.position(), frag.position() + frag.length(), f});
        }
    }
    for (const Piece &piece : pieces) {
        QTextCursor c(copy.get());
        c.setPosition(piece.start);
        c.setPosition(piece.end, QTextCursor::KeepAnchor);
        c.setCharFormat(piece.format);
    }
    return copy;
}

} // namespace afx
