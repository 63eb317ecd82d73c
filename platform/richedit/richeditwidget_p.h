#pragma once
// Private to the layer: the toolkit side of the rich-edit control. RichEditWidget is a text
// widget that answers the control's messages (EM_*, WM_GETTEXT ...) through ControlProc, sends
// its notifications, and turns the right button's release into WM_CONTEXTMENU.

#include <memory>
#include <vector>

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/richedit/richedit.h"
#include "platform/win/wnd_p.h"

namespace afx {

// Registers the rich-edit window classes with the window-class factory.
void RegisterRichEditClasses();

class RichEditWidget : public QTextEdit, public NativeControl
{
public:
    RichEditWidget(DWORD style, DWORD exStyle, QWidget *parent);
    ~RichEditWidget() override;

    void AttachHandle(HWND hWnd) override;
    bool ControlProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    // What printing renders: a copy of the document, laid out, in the colours of the page
    // (text that would not read on white paper is black; the view's background is left out),
    // its lines wrapped at the page's edge.
    std::unique_ptr<QTextDocument> PrintCopy();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct VisualLine
    {
        int start;       // first character
        int length;      // characters, without the paragraph break
        int block;       // paragraph number
        int lineInBlock; // line of the paragraph's layout, -1 when it has none
        double top;      // document coordinates
        double height;
        double left;
    };
    enum class Wrap { Window, None, Width };
    enum class SelShow { Auto, Hidden, Shown };

    // Guards a call of the program: selection notifications are sent once at its end and
    // text changes are not the user's.
    struct ApiScope
    {
        explicit ApiScope(RichEditWidget *w);
        ~ApiScope();
        RichEditWidget *w;
    };
    // Guards a user edit: EN_CHANGE is sent at its end when the text changed.
    struct UserEditScope
    {
        explicit UserEditScope(RichEditWidget *w);
        ~UserEditScope();
        RichEditWidget *w;
    };

    // Text.
    void setText(const QString &text);
    void setTextWithFormat(const QString &text, const CHARFORMAT &cf);
    // Takes the document's page away: changes to its text are then not laid out. The page comes
    // back with the next message or event (restorePage); from then on the text is laid out from
    // the top as it is shown or asked about.
    void takePage();
    void restorePage();
    // A message that leaves a taken page taken: it neither shows nor measures the text.
    bool keepsPage(UINT message, WPARAM wParam, LPARAM lParam) const;
    QString text() const;                    // paragraph breaks as '\n'
    QString range(int start, int end) const; // paragraph breaks as '\n'
    bool textUnchanged(int pos, int removed, int added) const;
    int length() const; // characters, the final paragraph has no break
    void replaceSelection(const QString &text);
    static QString fromProgram(const char *gbk);
    static LRESULT copyOut(const CString &text, char *buffer, size_t size);

    // Selection.
    void selection(int &start, int &end) const;
    void setSelection(int start, int end);
    void noteSelection();
    bool selectionShown() const;

    // Lines and positions. The display lines are read from the top of the text as far as a
    // question needs them; the toolkit lays the text out that far and the rest later.
    void ensureLayout();
    void startLines();
    bool addParagraph();                    // false at the end of the text
    const std::vector<VisualLine> &lines(); // all of them
    const std::vector<VisualLine> &linesToLine(int line);
    const std::vector<VisualLine> &linesToY(double y);
    int lineOf(int pos);
    int lineAtY(double y);
    CPoint posFromChar(int pos);
    int charFromPos(CPoint pt);
    int firstVisibleLine();
    void lineScroll(int lines, int chars);
    int reachableScroll(int value);
    void applyWrap();
    void applyInsets();

    // Formats.
    QTextCharFormat toQt(const CHARFORMAT &cf) const;
    void fromQt(const QTextCharFormat &f, CHARFORMAT &cf) const;
    DWORD getCharFormat(bool selection, CHARFORMAT &cf);
    void setCharFormat(WPARAM where, const CHARFORMAT &cf);
    void repaintDefaultBackground(const QTextCharFormat &before, const QTextCharFormat &after);
    DWORD getParaFormat(PARAFORMAT &pf);
    void setParaFormat(const PARAFORMAT &pf);
    COLORREF setBackground(bool sysColor, COLORREF cr);

    // Finding.
    long find(DWORD flags, const CHARRANGE &range, const char *what, CHARRANGE *found);
    int wordBreak(UINT code, int pos);

    // Streams.
    long streamIn(WPARAM format, EDITSTREAM *es);
    long streamOut(WPARAM format, EDITSTREAM *es);

    // Notifications.
    void notify(UINT code, NMHDR *header);
    void sendContextMenu(LPARAM lParam);
    void keepScroll(const std::function<void()> &change);

    HWND m_hWnd = nullptr;
    DWORD m_style;
    DWORD m_eventMask = 0;
    int m_apiDepth = 0;
    int m_userDepth = 0;
    bool m_userChanged = false;
    int m_lastSelStart = 0;
    int m_lastSelEnd = 0;
    SelShow m_selShow = SelShow::Auto;
    Wrap m_wrap = Wrap::Window;
    int m_wrapPixels = 0;
    RECT m_inset{1, 1, 1, 1}; // formatting rectangle as distances to the client edges
    COLORREF m_background = 0xFFFFFF;
    int m_defaultCharset = GB2312_CHARSET;
    QTextCharFormat m_defaultExtra;  // default attributes that the document font cannot carry
    std::vector<VisualLine> m_lines; // of the paragraphs before m_nextBlock
    QTextBlock m_nextBlock;
    bool m_linesDirty = true;
    QSize m_hiddenSize;       // the size a hidden window was last laid out in
    bool m_pageTaken = false; // the document has no page until the next message or event
    QSizeF m_takenPage;
    bool m_holdPage = false; // inside setTextWithFormat
    mutable QString m_text;  // the text as positions count it
    mutable bool m_textDirty = true;
};

} // namespace afx
