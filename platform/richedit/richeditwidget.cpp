#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>

#include "platform/core/codepage.h"
#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {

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
    takePage();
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

void RichEditWidget::takePage()
{
    if (m_pageTaken)
        return;
    m_takenPage = document()->pageSize();
    m_pageTaken = true;
    document()->setPageSize(QSizeF(0, 0));
}

void RichEditWidget::restorePage()
{
    if (!m_pageTaken || m_holdPage)
        return;
    m_pageTaken = false;
    // The toolkit's scroll bar shrinks to the text laid out at first; the view stays where it was.
    const int value = verticalScrollBar()->value();
    document()->setPageSize(m_takenPage);
    if (value > 0)
        verticalScrollBar()->setValue(reachableScroll(value));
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
    if (start >= 0) {
        if (end < 0 || end > len)
            end = len;
        start = std::min(start, len);
    }
    // The toolkit lays the text out down to a position the cursor is put at, and a selection of
    // several paragraphs whole to find what to repaint. A selection of the whole text, set or
    // cleared, comes before formatting all of it: the page is taken for it, and the text laid
    // out again as far as needed once the page is back.
    int oldStart = 0, oldEnd = 0;
    selection(oldStart, oldEnd);
    const auto whole = [len](int a, int b) { return a == 0 && b >= len && len > 0; };
    const bool held = m_holdPage;
    if (whole(oldStart, oldEnd) || whole(start, end)) {
        takePage();
        m_holdPage = true;
    }
    QTextCursor c = textCursor();
    if (start < 0) {
        c.clearSelection();
    } else {
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    keepScroll([&] { setTextCursor(c); });
    m_holdPage = held;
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

} // namespace afx
