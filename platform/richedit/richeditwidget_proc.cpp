#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include "platform/core/codepage.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {
namespace {

const int kCharsetProperty = QTextFormat::UserProperty + 1;
const QChar kParagraphSeparator(0x2029);
const COLORREF kWindowText = 0x000000;
const COLORREF kWindow = 0xFFFFFF;

QColor toColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF fromColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}

bool isIdeograph(QChar c)
{
    const ushort u = c.unicode();
    return c.script() == QChar::Script_Han || (u >= 0x3040 && u <= 0x30FF)
           || (u >= 0xAC00 && u <= 0xD7AF);
}

// Word classes of FindWordBreak: 0 blank, 1 paragraph break, 2 word, 3 ideograph, 4 punctuation.
int charClass(QChar c)
{
    if (c == QLatin1Char('\n') || c == kParagraphSeparator)
        return 1;
    if (c.isSpace())
        return 0;
    if (isIdeograph(c))
        return 3;
    if (c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QLatin1Char('_'))
        return 2;
    return 4;
}

// Whole-word searching: letters and digits of alphabetic scripts form words.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() && !isIdeograph(c);
}

bool isWholeWord(const QString &text, int pos, int n)
{
    const int end = pos + n;
    if (pos > 0 && isWordChar(text[pos - 1]) && isWordChar(text[pos]))
        return false;
    if (end < text.size() && isWordChar(text[end - 1]) && isWordChar(text[end]))
        return false;
    return true;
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

int twipsToPixels(long twips, int dpi)
{
    return int((long long)twips * dpi / 1440);
}
long pixelsToTwips(double px, int dpi)
{
    return dpi ? long(std::lround(px * 1440 / dpi)) : 0;
}

// The minimal RTF form: plain paragraphs of GBK text.
QByteArray rtfFromText(const QByteArray &gbk, const QByteArray &face)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 " + face
                     + ";}}\r\n\\f0 ";
    for (char ch : gbk) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == '\r')
            continue;
        if (b == '\n')
            out += "\\par\r\n";
        else if (b == '\t')
            out += "\\tab ";
        else if (b == '\\' || b == '{' || b == '}')
            out += '\\', out += char(b);
        else if (b >= 0x80)
            out += QByteArray("\\'") + QByteArray::number(b, 16).rightJustified(2, '0');
        else
            out += char(b);
    }
    out += "}";
    return out;
}

QByteArray textFromRtf(const QByteArray &rtf)
{
    QByteArray out;
    // Groups whose first control word names a destination hold no text.
    static const char *const skipped[] = {"fonttbl", "colortbl", "stylesheet", "info",
                                          "pict",    "header",   "footer"};
    int depth = 0, skipDepth = -1;
    bool groupStart = false;
    const int n = int(rtf.size());
    for (int i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            groupStart = true;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            groupStart = false;
            continue;
        }
        const bool skipping = skipDepth >= 0;
        if (c == '\\' && i + 1 < n) {
            const char d = rtf[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                if (!skipping)
                    out += d;
                ++i;
            } else if (d == '\'' && i + 3 < n) {
                if (!skipping)
                    out += char(rtf.mid(i + 2, 2).toInt(nullptr, 16));
                i += 3;
            } else if (d == '*') {
                if (groupStart && !skipping)
                    skipDepth = depth;
                ++i;
            } else {
                int j = i + 1;
                while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                if (j < n && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
                    ++j;
                    while (j < n && std::isdigit(static_cast<unsigned char>(rtf[j])))
                        ++j;
                }
                if (j < n && rtf[j] == ' ')
                    ++j;
                i = j - 1;
                if (groupStart && !skipping)
                    for (const char *s : skipped)
                        if (word == s)
                            skipDepth = depth;
                if (skipDepth < 0) {
                    if (word == "par" || word == "line")
                        out += '\n';
                    else if (word == "tab")
                        out += '\t';
                }
            }
            groupStart = false;
            continue;
        }
        groupStart = false;
        if (c == '\r' || c == '\n' || skipping)
            continue;
        out += c;
    }
    return out;
}

} // namespace

void RegisterRichEditClasses()
{
    auto make = [](const CREATESTRUCT &cs, QWidget *parent) -> QWidget * {
        return new RichEditWidget(DWORD(cs.style), cs.dwExStyle, parent);
    };
    for (const char *name : {"RichEdit20A", "RichEdit20W", "RichEdit", "RICHEDIT50W"})
        RegisterWindowClass(name, make);
}

// ---- scopes ---------------------------------------------------------------------------------

RichEditWidget::ApiScope::ApiScope(RichEditWidget *widget) : w(widget)
{
    ++w->m_apiDepth;
}

RichEditWidget::ApiScope::~ApiScope()
{
    if (--w->m_apiDepth == 0)
        w->noteSelection();
}

RichEditWidget::UserEditScope::UserEditScope(RichEditWidget *widget) : w(widget)
{
    ++w->m_userDepth;
}

RichEditWidget::UserEditScope::~UserEditScope()
{
    if (--w->m_userDepth > 0 || !w->m_userChanged)
        return;
    w->m_userChanged = false;
    if ((w->m_eventMask & ENM_CHANGE) && Record(w->m_hWnd))
        NotifyParent(w->m_hWnd, EN_CHANGE);
}

// ---- construction ---------------------------------------------------------------------------

RichEditWidget::RichEditWidget(DWORD style, DWORD exStyle, QWidget *parent)
    : QTextEdit(parent), m_style(style)
{
    setAcceptRichText(false);
    setFrameShape((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                      : QFrame::NoFrame);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    const bool multiLine = style & ES_MULTILINE;
    const auto policy = [&](DWORD bar) {
        if (!multiLine || !(style & bar))
            return Qt::ScrollBarAlwaysOff;
        return (style & ES_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    };
    setVerticalScrollBarPolicy(policy(WS_VSCROLL));
    setHorizontalScrollBarPolicy(policy(WS_HSCROLL));
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_wrap = multiLine && !(style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? Wrap::Window : Wrap::None;

    QTextDocument *doc = document();
    doc->setDocumentMargin(0);
    QFont font = doc->defaultFont();
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toColor(m_background));
    pal.setColor(QPalette::Text, toColor(kWindowText));
    setPalette(pal);
    if (style & ES_READONLY) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    connect(doc, &QTextDocument::contentsChange, this, [this](int pos, int removed, int added) {
        m_linesDirty = true;
        if (!m_textDirty && !textUnchanged(pos, removed, added))
            m_textDirty = true;
        if (m_userDepth > 0 && m_apiDepth == 0 && (removed || added))
            m_userChanged = true;
    });
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            [this] { m_linesDirty = true; });
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { m_linesDirty = true; });
    auto selectionMoved = [this] {
        if (m_apiDepth == 0)
            noteSelection();
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, selectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, selectionMoved);
    applyInsets();
    applyWrap();
}

RichEditWidget::~RichEditWidget()
{
    // The toolkit's teardown may still move the cursor; nothing of this class may run then.
    m_hWnd = nullptr;
    disconnect(document()->documentLayout(), nullptr, this, nullptr);
    disconnect(document(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

void RichEditWidget::AttachHandle(HWND hWnd)
{
    m_hWnd = hWnd;
    if (WndRecord *rec = Record(hWnd))
        rec->client = viewport(); // client coordinates are those of the text area
}

// ---- text -----------------------------------------------------------------------------------

// Runs of ASCII go in as they are; the rest goes through the code page conversion in pieces
// that each end with three ASCII bytes in a row (or the text's end). A character of the code page
// is at most four bytes and none has two ASCII bytes after a byte beyond ASCII, so each piece
// starts and ends where converting the whole text at once would, and every character, valid or
// not, converts as it would there.
QString RichEditWidget::fromProgram(const char *gbk)
{
    if (!gbk)
        return QString();
    const std::string_view all(gbk);
    QString text;
    text.reserve(qsizetype(all.size()));
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && static_cast<unsigned char>(all[j]) < 0x80)
            ++j;
        text.append(QLatin1StringView(all.data() + i, qsizetype(j - i)));
        if (j == all.size())
            break;
        size_t k = j;
        for (int nAscii = 0; k < all.size() && nAscii < 3; ++k)
            nAscii = static_cast<unsigned char>(all[k]) < 0x80 ? nAscii + 1 : 0;
        const std::u16string part = GbkToUtf16(all.substr(j, k - j));
        text.append(QStringView(part.data(), qsizetype(part.size())));
        i = k;
    }
    if (!std::strchr(gbk, '\r'))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

LRESULT RichEditWidget::copyOut(const CString &text, char *buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    const size_t n = std::min<size_t>(size_t(text.GetLength()), size - 1);
    std::memcpy(buffer, text.GetString(), n);
    buffer[n] = '\0';
    return LRESULT(n);
}

int RichEditWidget::length() const
{
    return document()->characterCount() - 1;
}

QString RichEditWidget::text() const
{
    if (m_textDirty) {
        m_text = document()->toPlainText(); // one character per position, breaks as '\n'
        m_text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        m_textDirty = false;
    }
    return m_text;
}

// A change that replaced characters by as many equal ones only changed their format.
bool RichEditWidget::textUnchanged(int pos, int removed, int added) const
{
    if (removed != added || pos < 0 || pos + added > m_text.size() + 1)
        return false;
    QTextCursor c(document());
    c.setPosition(pos);
    c.setPosition(std::min(pos + added, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    QString now = c.selectedText();
    now.replace(kParagraphSeparator, QLatin1Char('\n'));
    now.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    now.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
    return QStringView(m_text).mid(pos, now.size()) == now;
}

QString RichEditWidget::range(int start, int end) const
{
    return text().mid(start, std::max(0, end - start));
}

void RichEditWidget::setText(const QString &text)
{
    ApiScope scope(this);
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockCharFormat(m_defaultExtra);
    c.insertText(text, m_defaultExtra);
    c.endEditBlock();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

// The text with the format that formatting all of it would leave, put in while the document has
// no page: its layout then only drops the old lines. The page comes back with the next message
// or event, before anything can show or ask about the text, and the text is then laid out once,
// lazily from the top, as far as it is shown or asked about. The result is that of setting the
// text, selecting it all, formatting the selection, making the format the default and putting the
// caret at the start; only the undo record of the format is missing.
void RichEditWidget::setTextWithFormat(const QString &text, const CHARFORMAT &cf)
{
    ApiScope scope(this);
    m_holdPage = true; // events sent on the way (palette, cursor) leave the page taken
    QTextDocument *doc = document();
    if (!m_pageTaken) {
        m_takenPage = doc->pageSize();
        m_pageTaken = true;
        doc->setPageSize(QSizeF(0, 0));
    }
    if (text.isEmpty()) { // no text to format: the format is what is typed next
        setText(text);
        doc->setUndoRedoEnabled(false);
        setSelection(0, -1);
        setCharFormat(SCF_SELECTION, cf);
    } else {
        QTextCharFormat format = m_defaultExtra;
        if ((cf.dwMask & CFM_COLOR) && (cf.dwEffects & CFE_AUTOCOLOR))
            format.clearForeground();
        if (cf.cbSize >= sizeof(CHARFORMAT2) && (cf.dwMask & CFM_BACKCOLOR)
            && (cf.dwEffects & CFE_AUTOBACKCOLOR))
            format.clearBackground();
        format.merge(toQt(cf));
        doc->setUndoRedoEnabled(false);
        QTextCursor c(doc);
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        c.setBlockCharFormat(format);
        c.insertText(text, format);
        c.endEditBlock();
        doc->setModified(true); // as formatting the text has always left it
        c.movePosition(QTextCursor::Start);
        setTextCursor(c);
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    setCharFormat(SCF_DEFAULT, cf);
    setSelection(0, 0);
    doc->setUndoRedoEnabled(true);
    m_holdPage = false;
}

void RichEditWidget::restorePage()
{
    if (!m_pageTaken || m_holdPage)
        return;
    m_pageTaken = false;
    document()->setPageSize(m_takenPage);
}

void RichEditWidget::replaceSelection(const QString &text)
{
    ApiScope scope(this);
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
    ensureCursorVisible();
}

// ---- selection ------------------------------------------------------------------------------

void RichEditWidget::selection(int &start, int &end) const
{
    const QTextCursor c = textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
}

void RichEditWidget::keepScroll(const std::function<void()> &change)
{
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    change();
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void RichEditWidget::setSelection(int start, int end)
{
    ApiScope scope(this);
    const int len = length();
    QTextCursor c = textCursor();
    if (start < 0) {
        c.clearSelection();
    } else {
        if (end < 0 || end > len)
            end = len;
        start = std::min(start, len);
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    keepScroll([&] { setTextCursor(c); });
    viewport()->update();
}

void RichEditWidget::noteSelection()
{
    int start = 0, end = 0;
    selection(start, end);
    if (start == m_lastSelStart && end == m_lastSelEnd)
        return;
    m_lastSelStart = start;
    m_lastSelEnd = end;
    if (!(m_eventMask & ENM_SELCHANGE) || !Record(m_hWnd))
        return;
    SELCHANGE change{};
    change.chrg = CHARRANGE{start, end};
    change.seltyp =
        start == end ? SEL_EMPTY : WORD(SEL_TEXT | (end - start > 1 ? SEL_MULTICHAR : 0));
    notify(EN_SELCHANGE, &change.nmhdr);
}

bool RichEditWidget::selectionShown() const
{
    switch (m_selShow) {
    case SelShow::Hidden:
        return false;
    case SelShow::Shown:
        return true;
    default:
        return hasFocus() || (m_style & ES_NOHIDESEL);
    }
}

// ---- notifications --------------------------------------------------------------------------

void RichEditWidget::notify(UINT code, NMHDR *header)
{
    SendNotify(m_hWnd, code, header);
}

void RichEditWidget::sendContextMenu(LPARAM lParam)
{
    if (Record(m_hWnd))
        ::SendMessage(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), lParam);
}

// ---- input ----------------------------------------------------------------------------------

void RichEditWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        sendContextMenu(LPARAM(-1));
        event->accept();
        return;
    }
    UserEditScope scope(this);
    QTextEdit::keyPressEvent(event);
}

void RichEditWidget::inputMethodEvent(QInputMethodEvent *event)
{
    UserEditScope scope(this);
    QTextEdit::inputMethodEvent(event);
}

void RichEditWidget::insertFromMimeData(const QMimeData *source)
{
    UserEditScope scope(this);
    QTextEdit::insertFromMimeData(source);
}

// Reached only when the window's handlers left the release to the default handling.
void RichEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        const QPoint g = event->globalPosition().toPoint();
        sendContextMenu(MAKELPARAM(g.x(), g.y()));
        event->accept();
    }
}

void RichEditWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's menu comes from the button's release; only the keyboard's arrives here.
    if (event->reason() == QContextMenuEvent::Keyboard)
        sendContextMenu(LPARAM(-1));
    event->accept();
}

bool RichEditWidget::event(QEvent *event)
{
    restorePage();
    return QTextEdit::event(event);
}

bool RichEditWidget::viewportEvent(QEvent *event)
{
    restorePage();
    return QTextEdit::viewportEvent(event);
}

void RichEditWidget::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    viewport()->update();
}

void RichEditWidget::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    viewport()->update();
}

void RichEditWidget::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    m_linesDirty = true;
    if (Record(m_hWnd)) // the new client size, now that the text area is laid out
        ::SendMessage(m_hWnd, WM_SIZE, SIZE_RESTORED,
                      MAKELPARAM(viewport()->width(), viewport()->height()));
}

// The selection shows while the control has the focus, or always with ES_NOHIDESEL, in the
// active highlight colours.
void RichEditWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    QRect clip = event->rect().translated(dx, dy);
    painter.translate(-dx, -dy);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette = palette();
    const QTextCursor c = textCursor();
    ctx.cursorPosition = hasFocus() && !isReadOnly() && !c.hasSelection() ? c.position() : -1;
    if (c.hasSelection() && selectionShown()) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = c;
        sel.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
        sel.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
        ctx.selections.append(sel);
    }
    document()->documentLayout()->draw(&painter, ctx);
}

// ---- lines and positions --------------------------------------------------------------------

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
    document()->documentLayout()->documentSize();
}

const std::vector<RichEditWidget::VisualLine> &RichEditWidget::lines()
{
    ensureLayout();
    if (!m_linesDirty)
        return m_lines;
    m_lines.clear();
    QTextDocument *doc = document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    int number = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++number) {
        const QTextLayout *tl = b.layout();
        const int n = tl ? tl->lineCount() : 0;
        if (n == 0) {
            const QRectF rect = layout->blockBoundingRect(b);
            m_lines.push_back(
                {b.position(), b.length() - 1, number, -1, rect.top(), rect.height(), rect.left()});
            continue;
        }
        // Paragraphs of the text sit in the document's one frame, whose layout positions are
        // document coordinates.
        const QPointF origin = tl->position();
        for (int i = 0; i < n; ++i) {
            const QTextLine line = tl->lineAt(i);
            int len = line.textLength();
            if (i == n - 1)
                len = b.length() - 1 - line.textStart(); // up to the paragraph break
            m_lines.push_back({b.position() + line.textStart(), len, number, i,
                               origin.y() + line.y(), line.height(), origin.x() + line.x()});
        }
    }
    m_linesDirty = false;
    return m_lines;
}

int RichEditWidget::lineOf(int pos)
{
    const auto &all = lines();
    if (pos < 0)
        pos = textCursor().selectionStart();
    pos = std::min(pos, length());
    auto it = std::upper_bound(all.begin(), all.end(), pos,
                               [](int p, const VisualLine &l) { return p < l.start; });
    return it == all.begin() ? 0 : int(it - all.begin()) - 1;
}

int RichEditWidget::lineAtY(double y)
{
    const auto &all = lines();
    // Lines run down the document: the first whose bottom lies below y.
    auto it = std::partition_point(all.begin(), all.end(),
                                   [y](const VisualLine &l) { return l.top + l.height <= y; });
    return it == all.end() ? int(all.size()) - 1 : int(it - all.begin());
}

int RichEditWidget::firstVisibleLine()
{
    return lineAtY(verticalScrollBar()->value());
}

void RichEditWidget::lineScroll(int count, int chars)
{
    const auto &all = lines();
    const int target = std::clamp(firstVisibleLine() + count, 0, int(all.size()) - 1);
    verticalScrollBar()->setValue(target == 0 ? 0 : int(std::ceil(all[size_t(target)].top - 1e-6)));
    if (chars)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value()
                                        + chars * fontMetrics().averageCharWidth());
}

CPoint RichEditWidget::posFromChar(int pos)
{
    const auto &all = lines();
    pos = std::clamp(pos, 0, length());
    // The display line that starts at or before the position: at a wrap the character begins
    // the next line, not the end of the one before.
    const VisualLine vl = all[size_t(lineOf(pos))];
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
    const auto &all = lines();
    // A point names a pixel; its centre decides between neighbouring characters.
    const double x = pt.x + horizontalScrollBar()->value() + 0.5;
    const double y = pt.y + verticalScrollBar()->value() + 0.5;
    const VisualLine vl = all[size_t(lineAtY(y))];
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

// ---- formats --------------------------------------------------------------------------------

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
        const QString face =
            ToQString(CString(cf.szFaceName, int(strnlen(cf.szFaceName, LF_FACESIZE))));
        if (!face.isEmpty())
            f.setFontFamilies(QStringList{face});
    }
    if (m & CFM_CHARSET)
        f.setProperty(kCharsetProperty, int(cf.bCharSet));
    if ((m & CFM_COLOR) && !(e & CFE_AUTOCOLOR))
        f.setForeground(toColor(cf.crTextColor));
    if (cf.cbSize >= sizeof(CHARFORMAT2) && (m & CFM_BACKCOLOR) && !(e & CFE_AUTOBACKCOLOR))
        f.setBackground(toColor(static_cast<const CHARFORMAT2 &>(cf).crBackColor));
    return f;
}

namespace {

Effective effective(const QTextCharFormat &f, const QFont &d, int defaultCharset,
                    const QPalette &pal, const QTextCharFormat &defaultExtra)
{
    Effective x;
    x.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : d.weight() >= QFont::DemiBold;
    x.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : d.italic();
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
            keepScroll([&] { setTextCursor(c); });
            return;
        }
    }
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
        const long offset = pixelsToTwips(-f.textIndent(), dpi);
        return Para{align, pixelsToTwips(f.leftMargin(), dpi) - offset,
                    pixelsToTwips(f.rightMargin(), dpi), offset};
    };
    QTextBlock b = document()->findBlock(start);
    const Para first = read(b);
    DWORD mask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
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
        if (pf.dwMask & (PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_OFFSET)) {
            f.setLeftMargin(twipsToPixels(startIndent + offset, dpi));
            f.setTextIndent(-twipsToPixels(offset, dpi));
        }
        if (pf.dwMask & PFM_RIGHTINDENT)
            f.setRightMargin(twipsToPixels(pf.dxRightIndent, dpi));
        QTextCursor(b).setBlockFormat(f);
        if (b == last)
            break;
    }
}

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

// ---- finding --------------------------------------------------------------------------------

long RichEditWidget::find(DWORD flags, const CHARRANGE &r, const char *what, CHARRANGE *found)
{
    if (found)
        *found = CHARRANGE{-1, -1};
    const QString needle = fromProgram(what);
    if (needle.isEmpty())
        return -1;
    const QString hay = text();
    const int len = int(hay.size()), n = int(needle.size());
    const Qt::CaseSensitivity cs = (flags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool whole = flags & FR_WHOLEWORD;
    int hit = -1;
    if (flags & FR_DOWN) {
        const int lo = std::clamp(int(r.cpMin), 0, len);
        const int hi = (r.cpMax < 0 || r.cpMax > len) ? len : int(r.cpMax);
        for (int pos = int(hay.indexOf(needle, lo, cs)); pos >= 0 && pos + n <= hi;
             pos = int(hay.indexOf(needle, pos + 1, cs)))
            if (!whole || isWholeWord(hay, pos, n)) {
                hit = pos;
                break;
            }
    } else { // upwards from cpMin to cpMax (-1: the start)
        const int hi = (r.cpMin < 0 || r.cpMin > len) ? len : int(r.cpMin);
        const int lo = std::clamp(int(r.cpMax), 0, hi);
        for (int pos = hi - n >= 0 ? int(hay.lastIndexOf(needle, hi - n, cs)) : -1; pos >= lo;
             pos = pos > 0 ? int(hay.lastIndexOf(needle, pos - 1, cs)) : -1)
            if (!whole || isWholeWord(hay, pos, n)) {
                hit = pos;
                break;
            }
    }
    if (hit >= 0 && found)
        *found = CHARRANGE{hit, hit + n};
    return hit;
}

int RichEditWidget::wordBreak(UINT code, int pos)
{
    const QString t = text();
    const int len = int(t.size());
    pos = std::clamp(pos, 0, len);
    auto cls = [&](int i) { return charClass(t[i]); };
    auto single = [](int c) { return c == 1 || c == 3; }; // a break or an ideograph stands alone
    int i = pos;
    switch (code) {
    case WB_CLASSIFY:
        return pos < len ? cls(pos) : 1;
    case WB_ISDELIMITER:
        return pos < len && cls(pos) == 0;
    case WB_LEFT:
    case WB_MOVEWORDLEFT:
        while (i > 0 && cls(i - 1) == 0)
            --i;
        if (i > 0) {
            const int c = cls(i - 1);
            if (single(c))
                --i;
            else
                while (i > 0 && cls(i - 1) == c)
                    --i;
        }
        return i;
    case WB_RIGHT:
    case WB_MOVEWORDRIGHT:
        if (i < len) {
            const int c = cls(i);
            if (single(c))
                ++i;
            else if (c != 0)
                while (i < len && cls(i) == c)
                    ++i;
        }
        while (i < len && cls(i) == 0)
            ++i;
        return i;
    case WB_LEFTBREAK:
        if (i < len && !single(cls(i)))
            while (i > 0 && cls(i - 1) == cls(pos))
                --i;
        return i;
    case WB_RIGHTBREAK:
        if (i < len) {
            const int c = cls(i);
            if (single(c))
                return i + 1;
            while (i < len && cls(i) == c)
                ++i;
        }
        return i;
    default:
        return pos;
    }
}

// ---- streams --------------------------------------------------------------------------------

long RichEditWidget::streamIn(WPARAM format, EDITSTREAM *es)
{
    if (!es || !es->pfnCallback)
        return 0;
    QByteArray data;
    BYTE buffer[4096];
    for (;;) {
        LONG got = 0;
        const DWORD error = es->pfnCallback(es->dwCookie, buffer, LONG(sizeof(buffer)), &got);
        if (error) {
            es->dwError = error;
            break;
        }
        if (got <= 0)
            break;
        data.append(reinterpret_cast<const char *>(buffer), got);
    }
    if ((format & 0xFF) == SF_RTF)
        data = textFromRtf(data);
    const QString text = fromProgram(data.constData());
    if (format & SFF_SELECTION)
        replaceSelection(text);
    else
        setText(text);
    return long(text.size());
}

long RichEditWidget::streamOut(WPARAM format, EDITSTREAM *es)
{
    if (!es || !es->pfnCallback)
        return 0;
    QString t;
    if (format & SFF_SELECTION) {
        int start = 0, end = 0;
        selection(start, end);
        t = range(start, end);
    } else {
        t = text();
    }
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const CString gbk = FromQString(t);
    QByteArray data(gbk.GetString(), gbk.GetLength());
    if ((format & 0xFF) == SF_RTF)
        data = rtfFromText(QByteArray(gbk.GetString(), gbk.GetLength()),
                           FromQString(document()->defaultFont().family()).GetString());
    long written = 0;
    while (written < data.size()) {
        LONG chunk = LONG(std::min<qsizetype>(4096, data.size() - written));
        LONG done = 0;
        const DWORD error = es->pfnCallback(
            es->dwCookie, reinterpret_cast<BYTE *>(data.data() + written), chunk, &done);
        if (error) {
            es->dwError = error;
            break;
        }
        if (done <= 0)
            break;
        written += done;
    }
    return written;
}

// ---- the window procedure -------------------------------------------------------------------

bool RichEditWidget::ControlProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    // Messages that neither show nor measure the text leave a taken page taken: a load sets the
    // background and its wrapping around its text without laying out the old one.
    if (message != EM_SETTEXTWITHFORMAT && message != EM_SETBKGNDCOLOR
        && message != EM_SETTARGETDEVICE)
        restorePage();
    ApiScope scope(this);
    LRESULT &r = *pResult;
    auto *ptr = reinterpret_cast<void *>(lParam);
    switch (message) {
    case WM_SETTEXT:
        setText(fromProgram(static_cast<const char *>(ptr)));
        r = TRUE;
        return true;
    case EM_SETTEXTWITHFORMAT: {
        const auto *cf = reinterpret_cast<const CHARFORMAT *>(wParam);
        if (!cf || cf->cbSize < sizeof(CHARFORMAT)) {
            r = FALSE;
            return true;
        }
        setTextWithFormat(fromProgram(static_cast<const char *>(ptr)), *cf);
        r = TRUE;
        return true;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        QString t = text();
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        const CString gbk = FromQString(t);
        r = message == WM_GETTEXTLENGTH ? gbk.GetLength()
                                        : copyOut(gbk, static_cast<char *>(ptr), size_t(wParam));
        return true;
    }
    case EM_GETSELTEXT: {
        int start = 0, end = 0;
        selection(start, end);
        QString t = range(start, end);
        t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const CString gbk = FromQString(t);
        r = copyOut(gbk, static_cast<char *>(ptr), size_t(gbk.GetLength()) + 1);
        return true;
    }
    case EM_GETTEXTRANGE: {
        auto *tr = static_cast<TEXTRANGE *>(ptr);
        if (!tr || !tr->lpstrText) {
            r = 0;
            return true;
        }
        const int len = length();
        const int end = (tr->chrg.cpMax < 0 || tr->chrg.cpMax > len) ? len : int(tr->chrg.cpMax);
        QString t = range(std::clamp(int(tr->chrg.cpMin), 0, len), end);
        t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const CString gbk = FromQString(t);
        r = copyOut(gbk, tr->lpstrText, size_t(gbk.GetLength()) + 1);
        return true;
    }
    case EM_GETLINE: {
        auto *buffer = static_cast<char *>(ptr);
        const auto &all = lines();
        if (!buffer || wParam >= all.size()) {
            r = 0;
            return true;
        }
        const VisualLine &l = all[wParam];
        QString t = range(l.start, l.start + l.length);
        if (l.start + l.length < length() && text()[l.start + l.length] == QLatin1Char('\n'))
            t += QLatin1Char('\r');
        const CString gbk = FromQString(t);
        WORD room = 0;
        std::memcpy(&room, buffer, sizeof(room));
        const size_t n = std::min<size_t>(room, size_t(gbk.GetLength()));
        std::memcpy(buffer, gbk.GetString(), n);
        r = LRESULT(n);
        return true;
    }
    case EM_REPLACESEL:
        replaceSelection(fromProgram(static_cast<const char *>(ptr)));
        r = 0;
        return true;
    case EM_GETSEL: {
        int start = 0, end = 0;
        selection(start, end);
        if (wParam)
            *reinterpret_cast<DWORD *>(wParam) = DWORD(start);
        if (lParam)
            *static_cast<DWORD *>(ptr) = DWORD(end);
        r = (start > 0xFFFF || end > 0xFFFF) ? -1 : LRESULT(MAKELONG(WORD(start), WORD(end)));
        return true;
    }
    case EM_SETSEL:
        setSelection(int(wParam), int(lParam));
        r = 0;
        return true;
    case EM_EXGETSEL: {
        int start = 0, end = 0;
        selection(start, end);
        if (auto *cr = static_cast<CHARRANGE *>(ptr))
            *cr = CHARRANGE{start, end};
        r = 0;
        return true;
    }
    case EM_EXSETSEL: {
        if (auto *cr = static_cast<CHARRANGE *>(ptr))
            setSelection(cr->cpMin, cr->cpMax);
        int start = 0, end = 0;
        selection(start, end);
        r = end;
        return true;
    }
    case EM_SELECTIONTYPE: {
        int start = 0, end = 0;
        selection(start, end);
        r = start == end ? SEL_EMPTY : (SEL_TEXT | (end - start > 1 ? SEL_MULTICHAR : 0));
        return true;
    }
    case EM_HIDESELECTION:
        if (lParam) { // permanently: the style changes
            m_style = wParam ? (m_style & ~DWORD(ES_NOHIDESEL)) : (m_style | ES_NOHIDESEL);
            if (WndRecord *rec = Record(m_hWnd))
                rec->style =
                    wParam ? (rec->style & ~DWORD(ES_NOHIDESEL)) : (rec->style | ES_NOHIDESEL);
            m_selShow = SelShow::Auto;
        } else {
            m_selShow = wParam ? SelShow::Hidden : SelShow::Shown;
        }
        viewport()->update();
        r = 0;
        return true;
    case EM_GETLINECOUNT:
        r = LRESULT(lines().size());
        return true;
    case EM_LINEINDEX: {
        const auto &all = lines();
        const int line = int(wParam) == -1 ? lineOf(textCursor().position()) : int(wParam);
        r = (line < 0 || size_t(line) >= all.size()) ? -1 : all[size_t(line)].start;
        return true;
    }
    case EM_LINELENGTH: {
        const auto &all = lines();
        if (int(wParam) == -1) { // unselected characters on the lines of the selection
            int start = 0, end = 0;
            selection(start, end);
            const VisualLine a = all[size_t(lineOf(start))];
            const VisualLine b = all[size_t(lineOf(end))];
            r = std::max(0, (start - a.start) + std::max(0, b.start + b.length - end));
        } else {
            r = all[size_t(lineOf(int(wParam)))].length;
        }
        return true;
    }
    case EM_LINEFROMCHAR:
        r = lineOf(int(wParam));
        return true;
    case EM_EXLINEFROMCHAR:
        r = lineOf(int(lParam));
        return true;
    case EM_GETFIRSTVISIBLELINE:
        r = firstVisibleLine();
        return true;
    case EM_LINESCROLL:
        lineScroll(int(lParam), int(wParam));
        r = TRUE;
        return true;
    case EM_SCROLLCARET:
        ensureCursorVisible();
        r = TRUE;
        return true;
    case EM_POSFROMCHAR: {
        const CPoint p = posFromChar(int(lParam));
        if (auto *out = reinterpret_cast<POINTL *>(wParam))
            *out = POINTL{p.x, p.y};
        r = 0;
        return true;
    }
    case EM_CHARFROMPOS: {
        const auto *in = static_cast<const POINTL *>(ptr);
        r = in ? charFromPos(CPoint(in->x, in->y)) : 0;
        return true;
    }
    case EM_SETTARGETDEVICE: {
        const auto hdc = reinterpret_cast<HDC>(wParam);
        const long width = long(lParam);
        const Wrap oldWrap = m_wrap;
        const int oldPixels = m_wrapPixels;
        if (width == 0) {
            m_wrap = Wrap::Window;
        } else if (!hdc && width == 1) {
            m_wrap = Wrap::None;
        } else {
            CDC dc;
            dc.m_hDC = hdc;
            const int dpi = hdc ? dc.GetDeviceCaps(LOGPIXELSX) : logicalDpiX();
            dc.m_hDC = nullptr;
            const int px = twipsToPixels(width, dpi > 0 ? dpi : 96);
            m_wrap = px > 16384 ? Wrap::None : Wrap::Width;
            m_wrapPixels = px;
        }
        // The same wrapping again changes no line.
        const bool same = m_wrap == oldWrap && (m_wrap != Wrap::Width || m_wrapPixels == oldPixels);
        if (!same) {
            restorePage(); // the toolkit gives the document the page of the new wrapping
            applyWrap();
        }
        r = TRUE;
        return true;
    }
    case EM_GETRECT: {
        ensureLayout();
        if (auto *rect = static_cast<RECT *>(ptr))
            *rect = RECT{m_inset.left, m_inset.top, viewport()->width() - m_inset.right,
                         viewport()->height() - m_inset.bottom};
        r = 0;
        return true;
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
        ensureLayout();
        if (const auto *rect = static_cast<const RECT *>(ptr))
            m_inset = RECT{rect->left, rect->top, viewport()->width() - rect->right,
                           viewport()->height() - rect->bottom};
        else
            m_inset = RECT{1, 1, 1, 1};
        applyInsets();
        r = 0;
        return true;
    }
    case EM_GETCHARFORMAT:
        r = ptr ? getCharFormat(wParam & SCF_SELECTION, *static_cast<CHARFORMAT *>(ptr)) : 0;
        return true;
    case EM_SETCHARFORMAT:
        if (ptr)
            setCharFormat(wParam, *static_cast<const CHARFORMAT *>(ptr));
        r = ptr != nullptr;
        return true;
    case EM_GETPARAFORMAT:
        r = ptr ? getParaFormat(*static_cast<PARAFORMAT *>(ptr)) : 0;
        return true;
    case EM_SETPARAFORMAT:
        if (ptr)
            setParaFormat(*static_cast<const PARAFORMAT *>(ptr));
        r = ptr != nullptr;
        return true;
    case EM_SETBKGNDCOLOR:
        r = LRESULT(setBackground(wParam != 0, COLORREF(lParam)));
        return true;
    case EM_SETREADONLY:
        setReadOnly(wParam != 0);
        setTextInteractionFlags(wParam ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextEditorInteraction);
        if (WndRecord *rec = Record(m_hWnd))
            rec->style = wParam ? (rec->style | ES_READONLY) : (rec->style & ~DWORD(ES_READONLY));
        r = TRUE;
        return true;
    case EM_GETEVENTMASK:
        r = LRESULT(m_eventMask);
        return true;
    case EM_SETEVENTMASK:
        r = LRESULT(m_eventMask);
        m_eventMask = DWORD(lParam);
        return true;
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
        auto *ft = static_cast<FINDTEXTEX *>(ptr);
        if (!ft) {
            r = -1;
            return true;
        }
        r = find(DWORD(wParam), ft->chrg, ft->lpstrText,
                 message == EM_FINDTEXTEX ? &ft->chrgText : nullptr);
        return true;
    }
    case EM_FINDWORDBREAK:
        r = wordBreak(UINT(wParam), int(lParam));
        return true;
    case EM_GETMODIFY:
        r = document()->isModified();
        return true;
    case EM_SETMODIFY:
        document()->setModified(wParam != 0);
        r = 0;
        return true;
    case EM_CANUNDO:
        r = document()->isUndoAvailable();
        return true;
    case EM_CANREDO:
        r = document()->isRedoAvailable();
        return true;
    case EM_UNDO:
    case WM_UNDO:
        r = document()->isUndoAvailable();
        undo();
        return true;
    case EM_REDO:
        r = document()->isRedoAvailable();
        redo();
        return true;
    case EM_EMPTYUNDOBUFFER:
        document()->clearUndoRedoStacks();
        r = 0;
        return true;
    case WM_COPY:
        copy();
        r = 0;
        return true;
    case WM_CUT:
        cut();
        r = 0;
        return true;
    case WM_PASTE:
        paste();
        r = 0;
        return true;
    case WM_CLEAR:
        textCursor().removeSelectedText();
        r = 0;
        return true;
    case EM_STREAMIN:
        r = streamIn(wParam, static_cast<EDITSTREAM *>(ptr));
        return true;
    case EM_STREAMOUT:
        r = streamOut(wParam, static_cast<EDITSTREAM *>(ptr));
        return true;
    case WM_CONTEXTMENU: // unhandled by the window: its parent may show a menu
        if (WndRecord *rec = Record(m_hWnd); rec && rec->parent)
            r = ::SendMessage(rec->parent, WM_CONTEXTMENU, wParam, lParam);
        else
            r = 0;
        return true;
    default:
        return false;
    }
}

} // namespace afx
