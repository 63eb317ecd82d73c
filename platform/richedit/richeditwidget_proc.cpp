// RichEditWidget's window procedure: the control's messages.

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/richedit/richeditwidget_internal.h"
#include "platform/richedit/richeditwidget_p.h"

namespace afx {

// A selection of the whole text set or cleared, and a format of the whole text or the default,
// neither show nor measure it: setSelection and setCharFormat take the page for them.
bool RichEditWidget::keepsPage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // For a non-empty text, a range is whole when it starts at 0 and its end is negative or at or
    // past the length. With length 10, (0, -1), (0, 10) and (0, 12) are whole, while (1, 10) is
    // not. An empty text is never whole.
    const auto whole = [this](int a, int b) {
        const int len = length();
        return a == 0 && (b < 0 || b >= len) && len > 0;
    };
    // Checked against the current selection as well, so changing or clearing a whole-text
    // selection also leaves the page taken.
    const auto wholeSelected = [&] {
        int start = 0, end = 0;
        selection(start, end);
        return whole(start, end);
    };
    switch (message) {
    // These four leave a taken page taken whatever their arguments.
    case EM_SETTEXTWITHFORMAT:
    case EM_SETBKGNDCOLOR:
    case EM_SETTARGETDEVICE:
    case EM_GETCHARFORMAT:
        return true;
    case EM_SETCHARFORMAT:
        // The page stays taken when the format goes to all the text (SCF_ALL), to the default (no
        // SCF_SELECTION), or to a selection that spans the whole text.
        return (wParam & SCF_ALL) || !(wParam & SCF_SELECTION) || wholeSelected();
    case EM_SETSEL:
        return wholeSelected() || whole(int(wParam), int(lParam));
    case EM_EXSETSEL: {
        const auto *cr = reinterpret_cast<const CHARRANGE *>(lParam);
        // With no range given, only a whole selection already made keeps the page.
        return wholeSelected() || (cr && whole(cr->cpMin, cr->cpMax));
    }
    default:
        return false;
    }
}

bool RichEditWidget::ControlProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    // Messages that neither show nor measure the text leave a taken page taken: a load sets the
    // background and its wrapping around its text without laying out the old one, and formatting
    // the whole text (select all, read and set its format, make it the default) lays it out once,
    // afterwards, instead of at each step.
    if (!keepsPage(message, wParam, lParam))
        restorePage();
    // The scope lives to the end of the call, so its destructor runs after whichever case below
    // returns.
    ApiScope scope(this);
    // Each handled case sets r before returning true. The default case returns false and leaves
    // the caller's result untouched.
    LRESULT &r = *pResult;
    auto *ptr = reinterpret_cast<void *>(lParam);
    switch (message) {
    case WM_SETTEXT:
        setText(fromProgram(static_cast<const char *>(ptr)));
        r = TRUE;
        return true;
    case EM_SETTEXTWITHFORMAT: {
        const auto *cf = reinterpret_cast<const CHARFORMAT *>(wParam);
        // A null format, or one whose cbSize is smaller than CHARFORMAT, is refused with FALSE and
        // the text is left as it was.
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
        // text() gives breaks as '\n', and the program gets "\r\n". WM_GETTEXTLENGTH therefore
        // counts the bytes of the converted string, not characters: "a\nb" counts 4.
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
        // Here a break becomes a lone '\r'. The message carries no buffer size, so the room is
        // taken as the text's bytes plus one.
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
        // A negative cpMax, or one past the text, means the end, and cpMin is clamped into [0,
        // length]. With length 10, {3, -1} reads range(3, 10).
        const int end = (tr->chrg.cpMax < 0 || tr->chrg.cpMax > len) ? len : int(tr->chrg.cpMax);
        QString t = range(std::clamp(int(tr->chrg.cpMin), 0, len), end);
        t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const CString gbk = FromQString(t);
        r = copyOut(gbk, tr->lpstrText, size_t(gbk.GetLength()) + 1);
        return true;
    }
    case EM_GETLINE: {
        auto *buffer = static_cast<char *>(ptr);
        // Lines are read only down to the one asked for. The index is capped at INT_MAX so the
        // cast cannot turn negative.
        const auto &all = linesToLine(int(std::min<WPARAM>(wParam, INT_MAX)));
        if (!buffer || wParam >= all.size()) {
            r = 0;
            return true;
        }
        const VisualLine &l = all[wParam];
        QString t = range(l.start, l.start + l.length);
        // Only a line that ends at a paragraph break gets '\r'; a line that ends at a wrap gets
        // none.
        if (l.start + l.length < length() && text()[l.start + l.length] == QLatin1Char('\n'))
            t += QLatin1Char('\r');
        const CString gbk = FromQString(t);
        WORD room = 0;
        // The buffer's first WORD holds its room in bytes. At most that many bytes are copied,
        // with no terminator, and the count is the result. Room 5 and the line "hello world" give
        // "hello" and 5.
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
        // Both outputs get the full positions. The packed result holds start in the low word and
        // end in the high word: 3 and 7 give 0x00070003. It is -1 when either position exceeds 16
        // bits.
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
        // The result is the end of the selection as read back after setting it.
        r = end;
        return true;
    }
    case EM_SELECTIONTYPE: {
        int start = 0, end = 0;
        selection(start, end);
        // One selected character gives SEL_TEXT; two or more add SEL_MULTICHAR.
        r = start == end ? SEL_EMPTY : (SEL_TEXT | (end - start > 1 ? SEL_MULTICHAR : 0));
        return true;
    }
    case EM_HIDESELECTION:
        // A non-zero wParam hides the selection. With lParam set, the change goes into the style,
        // both here and in the window's record, and showing goes back to automatic. Without
        // lParam, only the shown state is overridden.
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
        // Counting needs every line, so the whole text is laid out.
        r = LRESULT(lines().size());
        return true;
    case EM_LINEINDEX: {
        // A line of -1 means the cursor's line. A negative line, or one past the last, gives -1.
        const int line = int(wParam) == -1 ? lineOf(textCursor().position()) : int(wParam);
        const auto &all = linesToLine(line);
        r = (line < 0 || size_t(line) >= all.size()) ? -1 : all[size_t(line)].start;
        return true;
    }
    case EM_LINELENGTH: {
        // Counts the characters before the selection on its first line plus those after it on its
        // last line. A line starting at 0 of length 10, with 3..7 selected, gives 3 + 3 = 6.
        // lineOf has read m_lines down to each position.
        if (int(wParam) == -1) { // unselected characters on the lines of the selection
            int start = 0, end = 0;
            selection(start, end);
            const VisualLine a = m_lines[size_t(lineOf(start))];
            const VisualLine b = m_lines[size_t(lineOf(end))];
            r = std::max(0, (start - a.start) + std::max(0, b.start + b.length - end));
        } else {
            // Here wParam is a character position, and the result is the length of its display
            // line.
            r = m_lines[size_t(lineOf(int(wParam)))].length;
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
        // lParam is the number of lines to scroll down, and wParam the number of characters to
        // scroll right.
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
        // Width 0 wraps at the window. No device with width 1 means no wrapping. Any other width
        // is in twips, converted at the device's horizontal dpi, or the widget's dpi when there is
        // no device, or 96 if that is not positive: 1440 twips at 96 dpi are 96 pixels. More than
        // 16384 pixels counts as no wrapping.
        if (width == 0) {
            m_wrap = Wrap::Window;
        } else if (!hdc && width == 1) {
            m_wrap = Wrap::None;
        } else {
            CDC dc;
            // The handle is set on dc only for the one query and is cleared before dc leaves
            // scope.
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
        // ensureLayout gives a hidden window its size before the viewport's size is read.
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
        // The rectangle is kept as distances from the client edges, so it follows resizes. In a
        // viewport 200 wide, a right edge of 190 keeps a right inset of 10. A null rectangle
        // restores the inset of 1 on each side.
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
        if (ptr) {
            // The events the change sends on the way (text changed, input method) leave a page
            // taken for it taken.
            const bool held = m_holdPage;
            // The outer value is restored afterwards, so a nested call cannot release a hold its
            // caller set.
            m_holdPage = held || keepsPage(message, wParam, lParam);
            setCharFormat(wParam, *static_cast<const CHARFORMAT *>(ptr));
            m_holdPage = held;
        }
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
        // The old mask is the result, and the new one replaces it.
        r = LRESULT(m_eventMask);
        m_eventMask = DWORD(lParam);
        return true;
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
        auto *ft = static_cast<FINDTEXTEX *>(ptr);
        if (!ft) {
            // With no find structure, the result is -1.
            r = -1;
            return true;
        }
        // Only EM_FINDTEXTEX has a place for the range found.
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
        // The result tells whether undo was available before undoing.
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
        // The message goes on to the parent recorded for the window; with no parent the result is
        // 0.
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
