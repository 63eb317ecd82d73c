// RichEditWidget's lines and positions: the laid-out lines, read from the top only as far as a
// question needs them, scrolling by lines, wrapping and the insets.

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {

void RichEditWidget::ensureLayout()
{
    // A hidden window is not told its size by the toolkit; its lines depend on it. It is laid
    // out once for each size it is given.
    if (!isVisible() && size() != m_hiddenSize) {
        m_hiddenSize = size();
        setViewportMargins(0, 0, 0, 0); // places the text area in the window
        QResizeEvent resize(size(), QSize());
        QApplication::sendEvent(this, &resize);
        setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    if (m_wrap == Wrap::Window && !isVisible()
        && document()->pageSize().width() != viewport()->width())
        document()->setPageSize(QSizeF(viewport()->width(), -1));
}

// The lines already read stay valid while the text, its formats and its page stay: laying out
// further down adds lines below them and moves none.
void RichEditWidget::startLines()
{
    ensureLayout();
    if (!m_linesDirty)
        return;
    m_lines.clear();
    m_nextBlock = document()->begin();
    m_linesDirty = false;
}

bool RichEditWidget::addParagraph()
{
    const QTextBlock b = m_nextBlock;
    if (!b.isValid())
        return false;
    m_nextBlock = b.next();
    // Asking for the paragraph's rectangle lays the text out down to its end, no further.
    const QRectF rect = document()->documentLayout()->blockBoundingRect(b);
    const int number = b.blockNumber();
    const QTextLayout *tl = b.layout();
    const int n = tl ? tl->lineCount() : 0;
    if (n == 0) {
        m_lines.push_back(
            {b.position(), b.length() - 1, number, -1, rect.top(), rect.height(), rect.left()});
        return true;
    }
    // Paragraphs of the text sit in the document's one frame, whose layout positions are
    // document coordinates.
    const QPointF origin = tl->position();
    for (int i = 0; i < n; ++i) {
        const QTextLine line = tl->lineAt(i);
        int len = line.textLength();
        if (i == n - 1)
            len = b.length() - 1 - line.textStart(); // up to the paragraph break
        m_lines.push_back({b.position() + line.textStart(), len, number, i, origin.y() + line.y(),
                           line.height(), origin.x() + line.x()});
    }
    return true;
}

const std::vector<RichEditWidget::VisualLine> &RichEditWidget::lines()
{
    startLines();
    while (addParagraph()) {
    }
    return m_lines;
}

const std::vector<RichEditWidget::VisualLine> &RichEditWidget::linesToLine(int line)
{
    startLines();
    while (int(m_lines.size()) <= line && addParagraph()) {
    }
    return m_lines;
}

const std::vector<RichEditWidget::VisualLine> &RichEditWidget::linesToY(double y)
{
    startLines();
    while ((m_lines.empty() || m_lines.back().top + m_lines.back().height <= y) && addParagraph()) {
    }
    return m_lines;
}

int RichEditWidget::lineOf(int pos)
{
    if (pos < 0)
        pos = textCursor().selectionStart();
    pos = std::min(pos, length());
    startLines();
    // Down to the paragraph that holds the position.
    while (m_nextBlock.isValid() && m_nextBlock.position() <= pos && addParagraph()) {
    }
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), pos,
                               [](int p, const VisualLine &l) { return p < l.start; });
    return it == m_lines.begin() ? 0 : int(it - m_lines.begin()) - 1;
}

int RichEditWidget::lineAtY(double y)
{
    const auto &laid = linesToY(y);
    // Lines run down the document: the first whose bottom lies below y.
    auto it = std::partition_point(laid.begin(), laid.end(),
                                   [y](const VisualLine &l) { return l.top + l.height <= y; });
    return it == laid.end() ? int(laid.size()) - 1 : int(it - laid.begin());
}

int RichEditWidget::firstVisibleLine()
{
    return lineAtY(verticalScrollBar()->value());
}

void RichEditWidget::lineScroll(int count, int chars)
{
    // A scroll to the top or above needs no line but the first.
    const int wanted = std::max(0, firstVisibleLine() + count);
    const auto &laid = linesToLine(wanted);
    const int target = std::min(wanted, int(laid.size()) - 1);
    const int value =
        target > 0 ? reachableScroll(int(std::ceil(laid[size_t(target)].top - 1e-6))) : 0;
    verticalScrollBar()->setValue(value);
    if (chars)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value()
                                        + chars * fontMetrics().averageCharWidth());
}

// The toolkit learns the height of the text laid out so far only at its next turn of the event
// loop, and until the layout ends its scroll bar may end above or below the end of the text. With
// a window's height of text laid out below it, a value is within reach; once the whole text is
// laid out, its height decides, as it will for the toolkit.
int RichEditWidget::reachableScroll(int value)
{
    linesToY(value + viewport()->height());
    QScrollBar *bar = verticalScrollBar();
    if (!m_nextBlock.isValid()) {
        const int end = std::max(0, document()->documentLayout()->documentSize().toSize().height()
                                        - viewport()->height());
        bar->setMaximum(end);
        return std::min(value, end);
    }
    if (bar->maximum() < value)
        bar->setMaximum(value);
    return value;
}

CPoint RichEditWidget::posFromChar(int pos)
{
    pos = std::clamp(pos, 0, length());
    // The display line that starts at or before the position: at a wrap the character begins
    // the next line, not the end of the one before.
    const VisualLine vl = m_lines[size_t(lineOf(pos))];
    const QTextBlock b = document()->findBlockByNumber(vl.block);
    const QTextLayout *tl = b.layout();
    double x = vl.left, y = vl.top;
    if (tl && vl.lineInBlock >= 0 && vl.lineInBlock < tl->lineCount())
        x = tl->position().x() + tl->lineAt(vl.lineInBlock).cursorToX(pos - b.position());
    return CPoint(int(std::ceil(x - 1e-6)) - horizontalScrollBar()->value(),
                  int(std::ceil(y - 1e-6)) - verticalScrollBar()->value());
}

int RichEditWidget::charFromPos(CPoint pt)
{
    // A point names a pixel; its centre decides between neighbouring characters.
    const double x = pt.x + horizontalScrollBar()->value() + 0.5;
    const double y = pt.y + verticalScrollBar()->value() + 0.5;
    const VisualLine vl = m_lines[size_t(lineAtY(y))];
    const QTextBlock b = document()->findBlockByNumber(vl.block);
    const QTextLayout *tl = b.layout();
    if (!tl || vl.lineInBlock < 0 || vl.lineInBlock >= tl->lineCount())
        return vl.start;
    const QTextLine line = tl->lineAt(vl.lineInBlock);
    int c = b.position() + line.xToCursor(x - tl->position().x(), QTextLine::CursorOnCharacter);
    const bool lastOfBlock = vl.lineInBlock == tl->lineCount() - 1;
    c = std::clamp(c, vl.start, vl.start + vl.length);
    if (!lastOfBlock && vl.length > 0 && c == vl.start + vl.length)
        c -= 1; // past the end of a wrapped line: its last character
    return c;
}

void RichEditWidget::applyWrap()
{
    switch (m_wrap) {
    case Wrap::Window:
        setLineWrapMode(QTextEdit::WidgetWidth);
        break;
    case Wrap::None:
        setLineWrapMode(QTextEdit::NoWrap);
        break;
    case Wrap::Width:
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(m_wrapPixels + std::max(0, int(m_inset.left))
                                 + std::max(0, int(m_inset.right)));
        break;
    }
    m_linesDirty = true;
}

void RichEditWidget::applyInsets()
{
    QTextFrame *root = document()->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    f.setLeftMargin(std::max(0, int(m_inset.left)));
    f.setTopMargin(std::max(0, int(m_inset.top)));
    f.setRightMargin(std::max(0, int(m_inset.right)));
    f.setBottomMargin(std::max(0, int(m_inset.bottom)));
    root->setFrameFormat(f);
    if (m_wrap == Wrap::Width)
        applyWrap();
    m_linesDirty = true;
}

} // namespace afx
