// RichEditWidget's character and paragraph formats, and the background colour.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QTextBlock>
#include <QTextDocument>

#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {
namespace {

// The character set has no place in a Qt character format, so it is kept under this user property;
// text without the property uses m_defaultCharset.
const int kCharsetProperty = QTextFormat::UserProperty + 1;

// setBackground uses this white when the system colour is asked for.
const COLORREF kWindow = 0xFFFFFF;

COLORREF fromColor(const QColor &c)
{
    // The alpha channel is dropped.
    return RGB(c.red(), c.green(), c.blue());
}

// The attributes of a character as the program sees them: its own or the default ones.
struct Effective
{
    bool bold, italic, underline, strike;
    double size;
    QString face;
    int charset;
    bool autoColor;
    COLORREF color;
    bool autoBack;
    COLORREF back;
};

// There are 1440 twips to an inch; at 96 dpi, 12 px becomes 180 twips. A dpi of 0 gives 0 instead
// of dividing by zero.
long pixelsToTwips(double px, int dpi)
{
    return dpi ? long(std::lround(px * 1440 / dpi)) : 0;
}

} // namespace
// Only fields whose mask bit is set become properties, so merging the result leaves everything
// else alone. Automatic colours add no property, so callers must clear the property themselves.
// yHeight is in twips, so 200 gives 10 pt; a height of 0 or less is ignored.
QTextCharFormat RichEditWidget::toQt(const CHARFORMAT &cf) const
{
    QTextCharFormat f;
    const DWORD m = cf.dwMask, e = cf.dwEffects;
    if (m & CFM_BOLD)
        f.setFontWeight((e & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (m & CFM_ITALIC)
        f.setFontItalic(e & CFE_ITALIC);
    if (m & CFM_UNDERLINE)
        f.setFontUnderline(e & CFE_UNDERLINE);
    if (m & CFM_STRIKEOUT)
        f.setFontStrikeOut(e & CFE_STRIKEOUT);
    if ((m & CFM_SIZE) && cf.yHeight > 0)
        f.setFontPointSize(cf.yHeight / 20.0);
    if (m & CFM_FACE) {
        // The face name may fill the array without a terminator, so its length is bounded by
        // LF_FACESIZE.
        const QString face =
            ToQString(CString(cf.szFaceName, int(strnlen(cf.szFaceName, LF_FACESIZE))));
        if (!face.isEmpty())
            f.setFontFamilies(QStringList{face});
    }
    if (m & CFM_CHARSET)
        f.setProperty(kCharsetProperty, int(cf.bCharSet));
    if ((m & CFM_COLOR) && !(e & CFE_AUTOCOLOR))
        f.setForeground(toColor(cf.crTextColor));
    // crBackColor is read only when cbSize shows a CHARFORMAT2, so a smaller structure is never
    // read beyond its end.
    if (cf.cbSize >= sizeof(CHARFORMAT2) && (m & CFM_BACKCOLOR) && !(e & CFE_AUTOBACKCOLOR))
        f.setBackground(toColor(static_cast<const CHARFORMAT2 &>(cf).crBackColor));
    return f;
}

namespace {

// Each attribute comes from the fragment's format when that format sets it, otherwise from the
// document's default font and m_defaultCharset. The text colour falls back to the palette's Text
// colour. The background falls back first to the default extra format and only then to the
// palette's Base colour.
Effective effective(const QTextCharFormat &f, const QFont &d, int defaultCharset,
                    const QPalette &pal, const QTextCharFormat &defaultExtra)
{
    Effective x;
    x.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : d.weight() >= QFont::DemiBold;
    x.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : d.italic();
    // An underline may be stored under either property, so both are checked before falling back to
    // the font.
    x.underline =
        f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle)
            ? f.fontUnderline()
            : d.underline();
    x.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : d.strikeOut();
    x.size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : d.pointSizeF();
    const QStringList families = f.fontFamilies().toStringList();
    x.face = families.isEmpty() ? d.family() : families.front();
    x.charset = f.hasProperty(kCharsetProperty) ? f.intProperty(kCharsetProperty) : defaultCharset;
    x.autoColor = !f.hasProperty(QTextFormat::ForegroundBrush);
    x.color =
        x.autoColor ? fromColor(pal.color(QPalette::Text)) : fromColor(f.foreground().color());
    const QTextCharFormat &backSource =
        f.hasProperty(QTextFormat::BackgroundBrush) ? f : defaultExtra;
    x.autoBack = !backSource.hasProperty(QTextFormat::BackgroundBrush);
    x.back = x.autoBack ? fromColor(pal.color(QPalette::Base))
                        : fromColor(backSource.background().color());
    return x;
}

// The result has a bit set for each attribute in which the two samples differ. Sizes are compared
// in rounded twentieths of a point, so 10.0 pt and 10.02 pt (both 200) count as equal.
DWORD differences(const Effective &a, const Effective &b)
{
    DWORD mask = 0;
    if (a.bold != b.bold)
        mask |= CFM_BOLD | CFM_WEIGHT;
    if (a.italic != b.italic)
        mask |= CFM_ITALIC;
    if (a.underline != b.underline)
        mask |= CFM_UNDERLINE | CFM_UNDERLINETYPE;
    if (a.strike != b.strike)
        mask |= CFM_STRIKEOUT;
    if (std::lround(a.size * 20) != std::lround(b.size * 20))
        mask |= CFM_SIZE;
    if (a.face != b.face)
        mask |= CFM_FACE;
    if (a.charset != b.charset)
        mask |= CFM_CHARSET;
    if (a.autoColor != b.autoColor || a.color != b.color)
        mask |= CFM_COLOR;
    if (a.autoBack != b.autoBack || a.back != b.back)
        mask |= CFM_BACKCOLOR;
    return mask;
}

void fill(const Effective &x, CHARFORMAT &cf)
{
    const UINT size = cf.cbSize;
    // Everything after cbSize is zeroed, up to the structure size the caller declared, so a
    // CHARFORMAT buffer is never written past its end; dwMask is set later by the caller.
    std::memset(reinterpret_cast<char *>(&cf) + sizeof(UINT), 0,
                (size >= sizeof(CHARFORMAT2) ? sizeof(CHARFORMAT2) : sizeof(CHARFORMAT))
                    - sizeof(UINT));
    DWORD e = 0;
    if (x.bold)
        e |= CFE_BOLD;
    if (x.italic)
        e |= CFE_ITALIC;
    if (x.underline)
        e |= CFE_UNDERLINE;
    if (x.strike)
        e |= CFE_STRIKEOUT;
    if (x.autoColor)
        e |= CFE_AUTOCOLOR;
    cf.yHeight = LONG(std::lround(x.size * 20));
    cf.crTextColor = x.color;
    cf.bCharSet = BYTE(x.charset);
    const CString face = FromQString(x.face);
    // The memset has already zeroed the array, so copying at most LF_FACESIZE - 1 bytes leaves it
    // terminated.
    std::strncpy(cf.szFaceName, face.GetString(), LF_FACESIZE - 1);
    if (size >= sizeof(CHARFORMAT2)) {
        auto &c2 = static_cast<CHARFORMAT2 &>(cf);
        if (x.autoBack)
            e |= CFE_AUTOBACKCOLOR;
        c2.wWeight = x.bold ? FW_BOLD : FW_NORMAL;
        c2.crBackColor = x.back;
        c2.bUnderlineType = x.underline ? CFU_UNDERLINE : CFU_UNDERLINENONE;
    }
    cf.dwEffects = e;
}

} // namespace

// One sample is taken per fragment that overlaps the selection. A mask bit stays set only where
// every sample agrees with the first, and the structure is filled from the first sample. Returns 0
// and leaves cf untouched when cbSize is too small.
DWORD RichEditWidget::getCharFormat(bool sel, CHARFORMAT &cf)
{
    if (cf.cbSize < sizeof(CHARFORMAT))
        return 0;
    const DWORD full = cf.cbSize >= sizeof(CHARFORMAT2) ? CFM_ALL2 : CFM_ALL;
    const QFont d = document()->defaultFont();
    const QPalette pal = palette();
    std::vector<Effective> samples;
    int start = 0, end = 0;
    selection(start, end);
    if (!sel) {
        // When sel is false, only the default attributes are reported, from an empty format.
        samples.push_back(effective(QTextCharFormat(), d, m_defaultCharset, pal, m_defaultExtra));
    } else if (start < end) {
        for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end;
             b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int fs = frag.position(), fe = fs + frag.length();
                if (fe <= start || fs >= end)
                    continue;
                samples.push_back(
                    effective(frag.charFormat(), d, m_defaultCharset, pal, m_defaultExtra));
            }
        }
    }
    // An empty selection reports the cursor's format, which is what gets typed next.
    if (samples.empty())
        samples.push_back(
            effective(textCursor().charFormat(), d, m_defaultCharset, pal, m_defaultExtra));
    DWORD mask = full;
    for (size_t i = 1; i < samples.size(); ++i)
        mask &= ~differences(samples.front(), samples[i]);
    fill(samples.front(), cf);
    cf.dwMask = mask;
    return mask;
}

// SCF_DEFAULT changes the default font, charset, palette and default background. Other values
// format either the whole text (SCF_ALL) or the selection; with an empty selection, the cursor's
// format for the next typing is changed.
void RichEditWidget::setCharFormat(WPARAM where, const CHARFORMAT &cf)
{
    if (cf.cbSize < sizeof(CHARFORMAT))
        return;
    const DWORD m = cf.dwMask, e = cf.dwEffects;
    const bool clearColor = (m & CFM_COLOR) && (e & CFE_AUTOCOLOR);
    const bool clearBack =
        cf.cbSize >= sizeof(CHARFORMAT2) && (m & CFM_BACKCOLOR) && (e & CFE_AUTOBACKCOLOR);
    const QTextCharFormat f = toQt(cf);
    QTextDocument *doc = document();

    if (where == SCF_DEFAULT) {
        QFont font = doc->defaultFont();
        // Weight is checked by whether the property is present, because toQt sets it only under
        // CFM_BOLD.
        if (f.hasProperty(QTextFormat::FontWeight))
            font.setBold(f.fontWeight() >= QFont::DemiBold);
        if (m & CFM_ITALIC)
            font.setItalic(f.fontItalic());
        if (m & CFM_UNDERLINE)
            font.setUnderline(f.fontUnderline());
        if (m & CFM_STRIKEOUT)
            font.setStrikeOut(f.fontStrikeOut());
        if (f.hasProperty(QTextFormat::FontPointSize))
            font.setPointSizeF(f.fontPointSize());
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty())
            font.setFamilies(families);
        doc->setDefaultFont(font);
        if (m & CFM_CHARSET)
            m_defaultCharset = cf.bCharSet;
        if (m & CFM_COLOR) {
            QPalette pal = palette();
            pal.setColor(QPalette::Text,
                         clearColor ? toColor(kWindowText) : toColor(cf.crTextColor));
            setPalette(pal);
        }
        // Text that shows the old default background is repainted with the new one, so the change
        // shows on text already present.
        if ((m & CFM_BACKCOLOR) && cf.cbSize >= sizeof(CHARFORMAT2)) {
            const QTextCharFormat before = m_defaultExtra;
            if (clearBack)
                m_defaultExtra.clearBackground();
            else
                m_defaultExtra.setBackground(f.background());
            repaintDefaultBackground(before, m_defaultExtra);
        }
        m_linesDirty = true;
        viewport()->update();
        return;
    }

    int start = 0, end = 0;
    if (where & SCF_ALL) {
        end = length() + 1;
    } else {
        selection(start, end);
        if (start == end) { // the format of what is typed next
            QTextCursor c = textCursor();
            QTextCharFormat next = c.charFormat();
            if (clearColor)
                next.clearForeground();
            if (clearBack)
                next.clearBackground();
            next.merge(f);
            c.setCharFormat(next);
            // keepScroll puts the scroll bars back, so setting the cursor does not move the view.
            keepScroll([&] { setTextCursor(c); });
            return;
        }
    }
    // A format of the whole text would lay all of it out again at once; without its page the
    // text is laid out again as far as it is shown or asked about, once the page is back.
    if (start == 0 && end >= length())
        takePage();
    // mergeCharFormat can add properties but not remove them, so affected pieces are rewritten
    // without them first. The pieces are collected before any change because setCharFormat
    // reshapes the fragments being iterated.
    if (clearColor || clearBack) { // back to the automatic colours: drop the properties
        struct Piece
        {
            int start, end;
            QTextCharFormat format;
        };
        std::vector<Piece> pieces;
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                // Each fragment is clipped to the range, so text outside it keeps its format.
                const int fs = std::max(start, frag.position());
                const int fe = std::min(end, frag.position() + frag.length());
                if (fs < fe)
                    pieces.push_back({fs, fe, frag.charFormat()});
            }
        for (Piece &piece : pieces) {
            if (clearColor)
                piece.format.clearForeground();
            if (clearBack)
                piece.format.clearBackground();
            QTextCursor c(doc);
            c.setPosition(piece.start);
            c.setPosition(piece.end, QTextCursor::KeepAnchor);
            c.setCharFormat(piece.format);
        }
    }
    QTextCursor c(doc);
    c.setPosition(start);
    c.setPosition(std::min(end, doc->characterCount() - 1), QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
}

// Text that shows the default background (it was inserted with it) follows a new default;
// ranges given a background of their own keep it.
void RichEditWidget::repaintDefaultBackground(const QTextCharFormat &before,
                                              const QTextCharFormat &after)
{
    // A fragment is taken to show the old default background when neither it nor the old default
    // has one, or when both have the same colour.
    const bool had = before.hasProperty(QTextFormat::BackgroundBrush);
    const QColor old = before.background().color();
    QTextDocument *doc = document();
    struct Piece
    {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const bool has = f.hasProperty(QTextFormat::BackgroundBrush);
            if (has == had && (!has || f.background().color() == old))
                pieces.push_back({frag.position(), frag.position() + frag.length(), f});
        }
    for (Piece &piece : pieces) {
        // A new default without a background drops the property, so the text goes back to the
        // palette's Base colour.
        if (after.hasProperty(QTextFormat::BackgroundBrush))
            piece.format.setBackground(after.background());
        else
            piece.format.clearBackground();
        QTextCursor c(doc);
        c.setPosition(piece.start);
        c.setPosition(piece.end, QTextCursor::KeepAnchor);
        c.setCharFormat(piece.format);
    }
}

// The tail of the structure is zeroed up to the declared size. The first block of the selection
// supplies the values, and a mask bit is cleared for each later block, up to the one holding end,
// that differs from it. Returns 0 when cbSize is too small.
DWORD RichEditWidget::getParaFormat(PARAFORMAT &pf)
{
    if (pf.cbSize < sizeof(PARAFORMAT))
        return 0;
    const UINT size = pf.cbSize;
    std::memset(reinterpret_cast<char *>(&pf) + sizeof(UINT), 0,
                (size >= sizeof(PARAFORMAT2) ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT))
                    - sizeof(UINT));
    int start = 0, end = 0;
    selection(start, end);
    const int dpi = logicalDpiX();
    struct Para
    {
        WORD align;
        long startIndent, rightIndent, offset;
    };
    auto read = [&](const QTextBlock &b) {
        const QTextBlockFormat f = b.blockFormat();
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        const WORD align = (a & Qt::AlignHCenter)   ? PFA_CENTER
                           : (a & Qt::AlignJustify) ? PFA_JUSTIFY
                           : (a & Qt::AlignRight)   ? PFA_RIGHT
                                                    : PFA_LEFT;
        // Qt indents every line by leftMargin and the first line further by textIndent, while
        // offset is how far the other lines sit past the first line. With leftMargin 48 px and
        // textIndent −24 px at 96 dpi, offset is 360 twips and startIndent is 720 − 360 = 360.
        const long offset = pixelsToTwips(-f.textIndent(), dpi);
        return Para{align, pixelsToTwips(f.leftMargin(), dpi) - offset,
                    pixelsToTwips(f.rightMargin(), dpi), offset};
    };
    QTextBlock b = document()->findBlock(start);
    const Para first = read(b);
    DWORD mask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
    // A block that starts exactly at end is also compared.
    for (b = b.next(); b.isValid() && b.position() <= end; b = b.next()) {
        const Para p = read(b);
        if (p.align != first.align)
            mask &= ~DWORD(PFM_ALIGNMENT);
        if (p.startIndent != first.startIndent)
            mask &= ~DWORD(PFM_STARTINDENT);
        if (p.rightIndent != first.rightIndent)
            mask &= ~DWORD(PFM_RIGHTINDENT);
        if (p.offset != first.offset)
            mask &= ~DWORD(PFM_OFFSET);
    }
    pf.dwMask = mask;
    pf.wAlignment = first.align;
    pf.dxStartIndent = LONG(first.startIndent);
    pf.dxRightIndent = LONG(first.rightIndent);
    pf.dxOffset = LONG(first.offset);
    return mask;
}

// Every block from the one holding start to the one holding end is rewritten. Each field whose
// mask bit is clear keeps the block's own value.
void RichEditWidget::setParaFormat(const PARAFORMAT &pf)
{
    if (pf.cbSize < sizeof(PARAFORMAT))
        return;
    int start = 0, end = 0;
    selection(start, end);
    const int dpi = logicalDpiX();
    QTextDocument *doc = document();
    const QTextBlock last = doc->findBlock(end);
    for (QTextBlock b = doc->findBlock(start); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (pf.dwMask & PFM_ALIGNMENT) {
            switch (pf.wAlignment) {
            case PFA_RIGHT:
                f.setAlignment(Qt::AlignRight);
                break;
            case PFA_CENTER:
                f.setAlignment(Qt::AlignHCenter);
                break;
            case PFA_JUSTIFY:
                f.setAlignment(Qt::AlignJustify);
                break;
            default:
                f.setAlignment(Qt::AlignLeft);
                break;
            }
        }
        long offset = pixelsToTwips(-f.textIndent(), dpi);
        long startIndent = pixelsToTwips(f.leftMargin(), dpi) - offset;
        if (pf.dwMask & PFM_STARTINDENT)
            startIndent = pf.dxStartIndent;
        else if (pf.dwMask & PFM_OFFSETINDENT)
            startIndent += pf.dxStartIndent;
        if (pf.dwMask & PFM_OFFSET)
            offset = pf.dxOffset;
        // Both Qt values are rebuilt from the two indents: the other lines sit at startIndent +
        // offset, and the first line is pulled back by offset.
        if (pf.dwMask & (PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_OFFSET)) {
            f.setLeftMargin(twipsToPixels(startIndent + offset, dpi));
            f.setTextIndent(-twipsToPixels(offset, dpi));
        }
        if (pf.dwMask & PFM_RIGHTINDENT)
            f.setRightMargin(twipsToPixels(pf.dxRightIndent, dpi));
        QTextCursor(b).setBlockFormat(f);
        // The loop stops after the block holding end; without this test it would run on to the
        // last block.
        if (b == last)
            break;
    }
}

// Returns the previous colour. Only the palette's Base colour changes, and the viewport is
// repainted so the change shows at once.
COLORREF RichEditWidget::setBackground(bool sysColor, COLORREF cr)
{
    const COLORREF old = m_background;
    m_background = sysColor ? kWindow : cr;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toColor(m_background));
    setPalette(pal);
    viewport()->update();
    return old;
}

} // namespace afx
