// The rich-edit control and view: positions in characters, selection, display lines, formats,
// finding, notifications, input reaching the message maps, and printing.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/richedit/printjob.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/printing.h"
#include "tests/platform/tempdir.h"
#include "tests/support/pdfpages.h"

namespace {

// Id of the edit under test, used both to create it and in the host's message map; the reference
// control later gets kEditId + 1, so its notifications match none of the host's entries and never
// reach these counters.
constexpr UINT kEditId = 1014;

// A shown top-level window that receives the control's notifications.
class CHostWnd : public CWnd
{
public:
    // Number of EN_CHANGE notifications received; the tests read it after typing to tell user
    // edits from changes made by calls.
    int changes = 0;
    // Each EN_SELCHANGE range in the order it arrived, so a test can check both how many came and
    // the last range.
    std::vector<CHARRANGE> selChanges;
    int contextMenus = 0;

    void OnChange() { ++changes; }
    // The header handed over by ON_NOTIFY starts a SELCHANGE, so the cast reaches the new range
    // that follows it.
    void OnSelChange(NMHDR *pNMHDR, LRESULT *)
    {
        selChanges.push_back(reinterpret_cast<SELCHANGE *>(pNMHDR)->chrg);
    }
    void OnContextMenu(CWnd *, CPoint) { ++contextMenus; }
    DECLARE_MESSAGE_MAP()
};

// Routes EN_CHANGE and EN_SELCHANGE only from the child with id kEditId, and routes WM_CONTEXTMENU
// to the host itself, which lets the context-menu tests see whether a menu request was passed up
// to the parent.
BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
    ON_EN_CHANGE(kEditId, &CHostWnd::OnChange)
    ON_NOTIFY(EN_SELCHANGE, kEditId, &CHostWnd::OnSelChange)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

class RichEdit : public ::testing::Test
{
protected:
    CHostWnd host;
    CRichEditCtrl edit;

    // ES_NOHIDESEL keeps the selection drawn while another window has the focus; the selection
    // test depends on that, and on recreating the control without it.
    void SetUp() override { Make(ES_MULTILINE | WS_VSCROLL | ES_NOHIDESEL, 200, 100); }

    // The host is created and shown once and then reused; the edit is destroyed and created again
    // on every call, so a test can change the style or size halfway through and start from an
    // empty control.
    void Make(DWORD style, int cx, int cy)
    {
        if (!host.m_hWnd) {
            ASSERT_TRUE(
                host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
            host.ShowWindow(SW_SHOW);
        }
        if (edit.m_hWnd)
            edit.DestroyWindow();
        ASSERT_TRUE(
            edit.Create(style | WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &host, kEditId));
        // Lets creation and first-paint events run before the test asks anything, so no answer
        // depends on events still pending.
        afxtest::ProcessEvents();
    }

    // Paragraph breaks come back as CR LF whatever form they were set in, so expected strings
    // below use "\r\n".
    CString Text() const
    {
        CString s;
        edit.GetWindowText(s);
        return s;
    }
};

// A text of many short words that wraps in a narrow control.
CString LongLine()
{
    // Forty copies of "word " give one paragraph of 200 positions with no break; the tests use 199
    // as the last character and expect a length of 200 when nothing wraps.
    CString s;
    for (int i = 0; i < 40; ++i)
        s += "word ";
    return s;
}

// Every line ends with a break, so Lines(n) holds n paragraphs and then an empty last line;
// Lines(100) has 101 lines.
CString Lines(int n)
{
    CString s;
    for (int i = 0; i < n; ++i) {
        CString line;
        line.Format("line %d\n", i);
        s += line;
    }
    return s;
}

TEST_F(RichEdit, ParagraphBreaksAndChineseCountOnePositionEach)
{
    struct Case
    {
        const char *text;
    } cases[] = {{"ab\ncd\n"}, {"ab\r\ncd\r\n"}, {"ab\rcd\r"}};
    for (const Case &c : cases) {
        edit.SetWindowText(c.text);
        EXPECT_EQ(edit.LineIndex(1), 3) << c.text;
        EXPECT_EQ(edit.LineLength(3), 2) << c.text;
        EXPECT_EQ(edit.GetLineCount(), 3) << c.text;
        EXPECT_EQ(edit.LineFromChar(2), 0) << c.text; // the break belongs to its line
        EXPECT_EQ(edit.LineFromChar(6), 2) << c.text;
        EXPECT_EQ(Text(), "ab\r\ncd\r\n") << c.text;
        // The text length counts the text as it reads back with CR LF, 2+2+2+2 = 8, and not the 6
        // positions.
        EXPECT_EQ(edit.GetTextLength(), 8) << c.text;
    }

    edit.SetWindowText("中文ab\r\n第二行");
    EXPECT_EQ(Text(), "中文ab\r\n第二行");
    EXPECT_EQ(edit.LineIndex(1), 5);
    EXPECT_EQ(edit.LineLength(0), 4);
    edit.SetSel(1, 3);
    long start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(edit.GetSelText(), "文a");
    edit.SetSel(3, 6); // across the break, which reads as one carriage return
    EXPECT_EQ(edit.GetSelText(), "b\r第");
    edit.SetSel(0, -1);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 8);
    edit.SetSel(-1, 0); // removes the selection
    edit.GetSel(s, e);
    EXPECT_EQ(s, e);

    // Messages by their original numbers work on the bare handle.
    EXPECT_EQ(::SendMessage(edit.m_hWnd, 0xBB, 1, 0), 5);
    // The line count here is 2 because this text ends without a break.
    EXPECT_EQ(::SendMessage(edit.m_hWnd, EM_GETLINECOUNT, 0, 0), 2);

    // Positions 2 to 4 are "ab"; three characters go in their place and the caret lands after them
    // at 2 + 3 = 5.
    edit.SetSel(2, 4);
    edit.ReplaceSel("汉字和");
    EXPECT_EQ(Text(), "中文汉字和\r\n第二行");
    edit.GetSel(s, e);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(e, 5);
    CString range;
    // The range 4 to 7 covers 和, the break and 第; the return value counts bytes, two for each
    // Chinese character in the narrow encoding and one for the single carriage return, giving 5.
    EXPECT_EQ(edit.GetTextRange(4, 7, range), 5); // bytes
    EXPECT_EQ(range, "和\r第");
}

// Text goes in as converting it whole at once gives, also where ASCII bytes follow or sit inside
// characters beyond ASCII and where bytes are not valid: trail bytes in the ASCII range, four-byte
// characters, a lead byte before ASCII, a four-byte start cut off by ASCII, a lead at the end.
TEST_F(RichEdit, TextConvertsAsAWholeAroundASCII)
{
    // Each byte string goes in as narrow text; the expected result comes from converting the whole
    // string in one round trip, so the control has to treat every boundary between ASCII and other
    // bytes the way that single conversion does.
    const char *cases[] = {
        "plain ASCII only",
        "中文 and English, 中文",
        "\x81\x5C\x81\x40x\\y", // trails 0x5C and 0x40
        "a\x81\x30\x81\x30"
        "b\x81\x30\x81\x30", // four-byte characters
        "a\x81 bcd",         // lead byte before ASCII
        "a\x81\x30xyz",      // four-byte start cut off by ASCII
        "a\x81\x30\x81xy",
        "ab\x81", // lead byte at the end
        "\x80\xFF\xFE"
        "abc\xA1",
    };
    for (const char *text : cases) {
        edit.SetWindowText(text);
        // Converting to UTF-16 and back gives the text exactly as the control has to return it,
        // including how invalid bytes come out.
        EXPECT_EQ(Text(), Utf16ToGbk(GbkToUtf16(text))) << text;
    }
}

TEST_F(RichEdit, TargetDeviceSwitchesWrappingOfDisplayLines)
{
    edit.SetWindowText(LongLine());
    // The last position of the 200-character LongLine.
    const int last = 199;

    CDC *dc = host.GetDC();
    ASSERT_NE(dc, nullptr);
    // A line width of 0 with the window's DC wraps the display lines at the control's edge, so the
    // 200-character paragraph breaks into several lines.
    edit.SetTargetDevice(*dc, 0); // wrap at the window edge
    const int wrapped = edit.GetLineCount();
    EXPECT_GT(wrapped, 3);
    EXPECT_EQ(edit.LineFromChar(last), wrapped - 1);
    EXPECT_EQ(edit.LineFromChar(0), 0);
    // Every display line starts where the one before it ended.
    for (int i = 1; i < wrapped; ++i)
        EXPECT_EQ(edit.LineIndex(i),
                  edit.LineIndex(i - 1) + edit.LineLength(edit.LineIndex(i - 1)));

    // A line width of 500000 twips is far wider than the text, so the whole paragraph stays on one
    // display line.
    edit.SetTargetDevice(*dc, 500000); // no wrapping
    host.ReleaseDC(dc);
    EXPECT_EQ(edit.GetLineCount(), 1);
    EXPECT_EQ(edit.LineFromChar(last), 0);
    EXPECT_EQ(edit.LineLength(0), 200);

    // A narrower formatting rectangle wraps sooner and reads back as set.
    edit.SetTargetDevice(nullptr, 0);
    CRect rect;
    edit.GetRect(rect);
    EXPECT_GT(rect.Width(), 150);
    // Moving each side in by 40 pixels makes the rectangle 80 narrower; the check above keeps it
    // wider than 70, so it still holds words but wraps into more lines than before.
    CRect narrow(rect.left + 40, rect.top, rect.right - 40, rect.bottom);
    edit.SetRect(narrow);
    CRect back;
    edit.GetRect(back);
    EXPECT_EQ(back, narrow);
    EXPECT_GT(edit.GetLineCount(), wrapped);
}

// What a control shows and answers, read through its messages only.
struct EditState
{
    CString text;
    long selStart = 0, selEnd = 0;
    BOOL canUndo = FALSE, modified = FALSE;
    CHARFORMAT2 all{}, part{}, def{}, caretStart{}, caretLine{}; // caret: what is typed next
    DWORD allMask = 0, partMask = 0;
    // Samples kept in the order ReadState takes them, from the end of the text backwards, so that
    // two snapshots compare element by element.
    std::vector<int> lineStarts, linesOfChars, ys, xs;
    int firstVisible = 0, firstAfterScroll = 0;
};

// ReadState restores the selection before it returns, but the scroll it makes stays in place; two
// snapshots therefore compare only when both start from the same scroll position.
EditState ReadState(CRichEditCtrl &edit, int scrollLines)
{
    EditState st;
    edit.GetWindowText(st.text);
    edit.GetSel(st.selStart, st.selEnd);
    st.canUndo = edit.CanUndo();
    st.modified = edit.GetModify();
    st.firstVisible = edit.GetFirstVisibleLine();
    // Lines and positions from the last character backwards, so that nothing before asked for
    // the layout of the start.
    const int length = int(edit.GetTextLength());
    // The step is a 23rd of the length and at least 1: a length of 230 samples 230, 220, ... 0,
    // and an empty text samples only position 0.
    for (int pos = length; pos >= 0; pos -= std::max(1, length / 23)) {
        st.linesOfChars.push_back(int(edit.LineFromChar(pos)));
        const CPoint pt = edit.PosFromChar(UINT(pos));
        st.xs.push_back(pt.x);
        st.ys.push_back(pt.y);
    }
    // Line starts are also read from the last line down, so the first query is about the end of
    // the layout.
    for (int i = edit.GetLineCount() - 1; i >= 0; --i)
        st.lineStarts.push_back(edit.LineIndex(i));
    // Scrolling by a given count and reading the first visible line shows whether both controls
    // agree on how far the layout lets them scroll.
    edit.LineScroll(scrollLines);
    st.firstAfterScroll = edit.GetFirstVisibleLine();
    st.def.cbSize = sizeof(CHARFORMAT2);
    edit.GetDefaultCharFormat(st.def);
    long start = 0, end = 0;
    edit.GetSel(start, end);
    // Selecting everything makes the returned mask show which attributes the whole text shares.
    edit.SetSel(0, -1);
    st.allMask = edit.GetSelectionCharFormat(st.all);
    // A range from a third to a half of the text, which in the tests' texts lies well inside the
    // body.
    edit.SetSel(length / 3, length / 2);
    st.partMask = edit.GetSelectionCharFormat(st.part);
    edit.SetSel(0, 0);
    edit.GetSelectionCharFormat(st.caretStart);
    const int line = std::max(0, edit.LineIndex(std::min(3, edit.GetLineCount() - 1)));
    edit.SetSel(line, line);
    edit.GetSelectionCharFormat(st.caretLine);
    // Puts back the selection read at the start, so the next snapshot sees the same selection.
    edit.SetSel(start, end);
    return st;
}

// canUndo is left out here; the test checks it on its own, because the reference control had its
// undo buffer emptied by an explicit call.
void ExpectSameState(const EditState &a, const EditState &b)
{
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.selStart, b.selStart);
    EXPECT_EQ(a.selEnd, b.selEnd);
    EXPECT_EQ(a.modified, b.modified);
    EXPECT_EQ(a.lineStarts, b.lineStarts);
    EXPECT_EQ(a.linesOfChars, b.linesOfChars);
    EXPECT_EQ(a.xs, b.xs);
    EXPECT_EQ(a.ys, b.ys);
    EXPECT_EQ(a.firstVisible, b.firstVisible);
    EXPECT_EQ(a.firstAfterScroll, b.firstAfterScroll);
    EXPECT_EQ(a.allMask, b.allMask);
    EXPECT_EQ(a.partMask, b.partMask);
    // memcmp compares every byte of the formats, including the face name's padding, so both
    // snapshots have to fill the structures the same way from the same zeroed start.
    EXPECT_EQ(0, std::memcmp(&a.all, &b.all, sizeof(CHARFORMAT2)));
    EXPECT_EQ(0, std::memcmp(&a.part, &b.part, sizeof(CHARFORMAT2)));
    EXPECT_EQ(0, std::memcmp(&a.def, &b.def, sizeof(CHARFORMAT2)));
    EXPECT_EQ(0, std::memcmp(&a.caretStart, &b.caretStart, sizeof(CHARFORMAT2)));
    EXPECT_EQ(0, std::memcmp(&a.caretLine, &b.caretLine, sizeof(CHARFORMAT2)));
}

// The one-operation text and format against the five calls it stands for, on a control that
// already held a text with a selection, queried at once: nothing may answer from the layout of
// the old text or from a layout not yet done.
TEST_F(RichEdit, TextWithFormatAnswersAsTheTextAndItsFormatSetApart)
{
    CString mixed; // lines of different heights: Chinese ones may take a taller fallback font
    for (int i = 0; i < 400; ++i) {
        CString line;
        line.Format(i % 7 == 3 ? "第%d句，中文 and English\n" : "Line %d of the text.\n", i);
        mixed += line;
    }
    struct Case
    {
        const char *name;
        CString text;
        long lineWidth; // 0 wraps at the edge, 500000 twips do not wrap
        DWORD effects;
        // -1 means no second wrapping call; 0 re-wraps at the window edge after the text is in
        // place.
        long lineWidthAfter = -1; // a new wrapping right after the text, if any
        bool indentedOld = false; // the old text's paragraphs indented and centred
    };
    const Case cases[] = {
        {"no wrap, many lines", mixed, 500000, CFE_BOLD},
        {"wrapped long lines", LongLine() + "\n" + LongLine() + "\n" + mixed, 0, CFE_BOLD},
        {"automatic colour", Lines(50), 500000, CFE_BOLD | CFE_AUTOCOLOR},
        {"wrapping switched on after the text", LongLine() + "\n" + mixed, 500000, CFE_BOLD, 0},
        {"empty text", CString(), 500000, CFE_BOLD},
        {"after an indented, centred text", mixed, 0, CFE_BOLD, -1, true},
    };
    // Same style and size as edit but with its own id, placed beside it, so both controls wrap at
    // the same width.
    CRichEditCtrl reference;
    ASSERT_TRUE(reference.Create(ES_MULTILINE | WS_VSCROLL | ES_NOHIDESEL | WS_CHILD | WS_VISIBLE,
                                 CRect(200, 0, 400, 100), &host, kEditId + 1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(CHARFORMAT2);
        cf.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD;
        cf.dwEffects = c.effects;
        cf.yHeight = 16 * 20;
        cf.crTextColor = RGB(10, 20, 30);
        std::strcpy(cf.szFaceName, "DejaVu Sans");
        // Both controls get the same old state, with text, indentation, scroll, selection and
        // wrapping, so that anything carried over from the old text would make them differ.
        for (CRichEditCtrl *ctrl : {&edit, &reference}) {
            ctrl->SetWindowText(Lines(300)); // an old text, scrolled, with a selection
            if (c.indentedOld) {
                PARAFORMAT2 pf{};
                pf.cbSize = sizeof pf;
                pf.dwMask = PFM_STARTINDENT | PFM_ALIGNMENT;
                pf.dxStartIndent = 600;
                pf.wAlignment = PFA_CENTER;
                ctrl->SetSel(0, -1);
                ctrl->SetParaFormat(pf);
            }
            ctrl->LineScroll(20);
            ctrl->SetSel(5, 40);
            CDC *dc = host.GetDC();
            ctrl->SetTargetDevice(*dc, c.lineWidth);
            host.ReleaseDC(dc);
        }
        // Lets both controls finish laying out the old text before the new one goes in.
        afxtest::ProcessEvents();

        // The reference takes the five separate steps, text, whole-selection format, default
        // format, caret to 0 and empty undo buffer, that SetTextWithFormat stands for.
        CHARFORMAT2 cfRef = cf;
        reference.SetWindowText(c.text);
        reference.SetSel(0, -1);
        reference.SetSelectionCharFormat(cfRef);
        reference.SetDefaultCharFormat(cfRef);
        reference.SetSel(0, 0);
        reference.EmptyUndoBuffer();
        const auto wrapAfter = [&](CRichEditCtrl &ctrl) {
            if (c.lineWidthAfter < 0)
                return;
            CDC *dc = host.GetDC();
            ctrl.SetTargetDevice(*dc, c.lineWidthAfter);
            host.ReleaseDC(dc);
        };
        wrapAfter(reference);
        // Asking for the line count makes the reference lay out the whole text; processing events
        // afterwards lets it settle before it is read.
        reference.GetLineCount(); // laid out completely
        afxtest::ProcessEvents();
        const EditState expected = ReadState(reference, 30);

        // The control under test takes the text in one call and is read right after wrapAfter,
        // with no events processed, so any answer drawn from a layout not yet finished would
        // differ from the reference.
        ASSERT_TRUE(edit.SetTextWithFormat(c.text, cf));
        wrapAfter(edit);
        const EditState got = ReadState(edit, 30); // no event in between
        ExpectSameState(got, expected);
        EXPECT_FALSE(got.canUndo); // the new text is no edit to undo
        // Every non-empty case text contains breaks, so it has more than one line start; the empty
        // case has exactly one.
        if (!c.text.IsEmpty()) {
            EXPECT_GT(got.lineStarts.size(), size_t(1));
        }
    }
}

TEST_F(RichEdit, PositionsOfAWrappedParagraphMapBackToTheirCharacters)
{
    // Three positions for "中文 " plus the 200 of LongLine give the 203 positions checked below.
    edit.SetWindowText(CString("中文 ") + LongLine());
    ASSERT_GT(edit.GetLineCount(), 3);
    const int length = 203;
    // Each character's point has to map back to that same character, on every wrapped display
    // line.
    for (int i = 0; i < length; ++i) {
        const CPoint p = edit.PosFromChar(UINT(i));
        EXPECT_EQ(edit.CharFromPos(p), i) << "character " << i;
    }
    // The second display line starts below the first, at the left edge.
    const CPoint first = edit.PosFromChar(0);
    const CPoint second = edit.PosFromChar(UINT(edit.LineIndex(1)));
    EXPECT_GT(second.y, first.y);
    EXPECT_EQ(second.x, first.x);
    // Below the last line is the end of the text.
    EXPECT_EQ(edit.CharFromPos(CPoint(5, 5000)), edit.LineIndex(edit.GetLineCount() - 1));
}

TEST_F(RichEdit, LineScrollMovesTheFirstVisibleLine)
{
    // Lines(100) holds 101 lines, enough to scroll past 12 in a 100-pixel-high control.
    edit.SetWindowText(Lines(100));
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    edit.LineScroll(5);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 5);
    edit.LineScroll(7);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 12);
    // Positions are client coordinates: line 12 is now at the top.
    EXPECT_LT(edit.PosFromChar(UINT(edit.LineIndex(12))).y, 5);
    EXPECT_LT(edit.PosFromChar(0).y, 0);
    // Selecting does not scroll.
    edit.SetSel(0, 3);
    afxtest::ProcessEvents();
    EXPECT_EQ(edit.GetFirstVisibleLine(), 12);
    edit.LineScroll(-3000);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    // A new text starts at the top.
    edit.LineScroll(10);
    // Setting a new text resets the scroll to the top.
    edit.SetWindowText(Lines(50));
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
}

// A loaded text is laid out only as far as the questions asked about it reach. Each question,
// asked first of a text just loaded or after the top was asked about, gets the answer of a
// control that laid the whole text out and settled first; so does a resize that re-wraps.
TEST_F(RichEdit, LinesLaidOutOnDemandAnswerAsTheWholeLayout)
{
    // Each sentence is its own paragraph, except that when i % 97 == 5 the sentence is followed by
    // LongLine, which wraps; i = 5, 102, 199 and so on.
    CString text; // most lines fit the control, a few wrap
    for (int i = 0; i < 3000; ++i) {
        CString line;
        line.Format(i % 97 == 5 ? "Talk %d " : "Sentence %d.\n", i);
        text += line + (i % 97 == 5 ? LongLine() + "\n" : CString());
    }
    // The last sentence has no break after it, so the text ends inside a line.
    CString last("The end of the talk, a sentence of its own.");
    text += last;
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE;
    cf.yHeight = 12 * 20;
    std::strcpy(cf.szFaceName, "DejaVu Sans");
    const int length = text.GetLength();
    // Read by the questions that change the layout, so that the reference run settles again after
    // its change while the other runs answer at once.
    bool wholeFirst = false; // the control laid the whole text out and settled before it is asked
    using Ask = std::function<std::vector<int>(CRichEditCtrl &)>;
    const auto point = [](CPoint p) { return std::vector<int>{p.x, p.y}; };
    struct Question
    {
        const char *name;
        Ask ask;
    };
    // 15 points is 300 twips, larger than the 12-point (240-twip) load format.
    CHARFORMAT2 largerFont{};
    largerFont.cbSize = sizeof largerFont;
    largerFont.dwMask = CFM_SIZE;
    largerFont.yHeight = 15 * 20;
    const Question questions[] = {
        {"the start of a line far down",
         [](CRichEditCtrl &e) {
             return std::vector<int>{e.LineIndex(2900), e.LineIndex(9000)};
         }},
        {"the line and position of characters far down",
         [&](CRichEditCtrl &e) {
             std::vector<int> v{int(e.LineFromChar(length - 3)), e.LineLength(length - 3)};
             for (int pos : {length - 3, length, length / 2}) {
                 const std::vector<int> p = point(e.PosFromChar(UINT(pos)));
                 v.insert(v.end(), p.begin(), p.end());
             }
             return v;
         }},
        {"the character at a point below the text",
         [](CRichEditCtrl &e) { return std::vector<int>{e.CharFromPos(CPoint(5, 1000000))}; }},
        {"a line's text far down",
         [](CRichEditCtrl &e) {
             // The first WORD of the buffer is set to its capacity, the form EM_GETLINE reads
             // before it copies the line into the same buffer.
             char buffer[300] = {};
             *reinterpret_cast<WORD *>(buffer) = WORD(sizeof buffer - 1);
             const int n = e.GetLine(2999, buffer, int(sizeof buffer - 1));
             std::vector<int> v(buffer, buffer + n);
             v.push_back(e.GetLine(99999, buffer, int(sizeof buffer - 1)));
             return v;
         }},
        {"a scroll to the end",
         [&](CRichEditCtrl &e) {
             // An oversized scroll stops at the last line the layout allows, which depends on
             // every line height above it.
             e.LineScroll(100000);
             const std::vector<int> p = point(e.PosFromChar(UINT(length)));
             return std::vector<int>{e.GetFirstVisibleLine(), p[0], p[1]};
         }},
        {"a scroll into the middle and back to the top",
         [](CRichEditCtrl &e) {
             e.LineScroll(1500);
             std::vector<int> v{e.GetFirstVisibleLine(), e.PosFromChar(UINT(e.LineIndex(1500))).y};
             e.LineScroll(-3000);
             v.push_back(e.GetFirstVisibleLine());
             v.push_back(e.PosFromChar(UINT(e.LineIndex(1))).y - e.PosFromChar(0).y);
             return v;
         }},
        {"a resize that re-wraps",
         [&](CRichEditCtrl &e) {
             // 120 pixels re-wraps the text; in the reference run the new width is laid out
             // completely and settled before it is asked.
             e.MoveWindow(0, 0, 120, 100);
             if (wholeFirst) { // the answers of the new width's whole layout
                 e.GetLineCount();
                 afxtest::ProcessEvents();
             }
             const std::vector<int> p = point(e.PosFromChar(UINT(length - 3)));
             std::vector<int> v{e.GetLineCount(), e.LineIndex(2900), int(e.LineFromChar(length))};
             v.insert(v.end(), p.begin(), p.end());
             // Back to 200 pixels, so the count is that of the original width after two re-wraps.
             e.MoveWindow(0, 0, 200, 100);
             v.push_back(e.GetLineCount());
             return v;
         }},
        {"a larger font for the whole text while scrolled",
         [&](CRichEditCtrl &e) {
             e.LineScroll(1500);
             e.SetSel(0, -1);
             CHARFORMAT2 larger = largerFont;
             e.SetSelectionCharFormat(larger);
             e.SetSel(0, 0);
             if (wholeFirst) {
                 e.GetLineCount();
                 afxtest::ProcessEvents();
             }
             const std::vector<int> p = point(e.PosFromChar(UINT(length - 3)));
             return std::vector<int>{e.GetFirstVisibleLine(), e.LineIndex(2900), p[0], p[1]};
         }},
        {"the whole text's format read, set and made the default while scrolled",
         [&](CRichEditCtrl &e) {
             e.LineScroll(1500);
             e.SetSel(0, -1);
             CHARFORMAT2 read{};
             read.cbSize = sizeof read;
             const DWORD same = e.GetSelectionCharFormat(read);
             CHARFORMAT2 larger = largerFont;
             e.SetSelectionCharFormat(larger);
             e.SetDefaultCharFormat(larger);
             e.SetSel(0, 0);
             if (wholeFirst) {
                 e.GetLineCount();
                 afxtest::ProcessEvents();
             }
             const std::vector<int> p = point(e.PosFromChar(UINT(length - 3)));
             // same & CFM_SIZE tells whether the whole text had one size before the change, and
             // read.yHeight gives that size.
             std::vector<int> v{int(same & CFM_SIZE),
                                int(read.yHeight),
                                e.GetFirstVisibleLine(),
                                e.LineIndex(2900),
                                p[0],
                                p[1]};
             // The screen drawn: its pixels of text, then the scroll bar's span of the text in
             // the new format.
             e.UpdateWindow();
             CRect screen;
             e.GetWindowRect(&screen);
             // The number of pixels different from the first pixel stands for the amount of text
             // drawn; it has to match between runs.
             const std::vector<COLORREF> shot = afxtest::Screenshot(e.m_hWnd, screen);
             v.push_back(int(shot.size()));
             v.push_back(int(std::count_if(shot.begin(), shot.end(),
                                           [&](COLORREF c) { return c != shot.front(); })));
             // The bottom scroll position after the format change depends on the new line heights.
             e.LineScroll(100000);
             v.push_back(e.GetFirstVisibleLine());
             return v;
         }},
        {"the number of lines",
         [](CRichEditCtrl &e) { return std::vector<int>{e.GetLineCount()}; }},
    };
    // load resets the width to 200 and loads the text in one call; only with whole set does it
    // force the full layout and let it settle before the question.
    const auto load = [&](bool whole) {
        wholeFirst = whole;
        edit.MoveWindow(0, 0, 200, 100);
        afxtest::ProcessEvents();
        CHARFORMAT2 f = cf;
        EXPECT_TRUE(edit.SetTextWithFormat(text, f));
        if (whole) {
            edit.GetLineCount();
            afxtest::ProcessEvents();
        }
    };
    // Each question is asked three times: of the settled whole layout, of a text just loaded, and
    // after the top was queried and drawn; the last two have to match the first.
    for (const Question &q : questions) {
        SCOPED_TRACE(q.name);
        load(true);
        const std::vector<int> expected = q.ask(edit);
        // An empty answer would make the later comparisons pass trivially.
        ASSERT_FALSE(expected.empty());
        load(false); // asked first, no event in between
        EXPECT_EQ(q.ask(edit), expected);
        load(false); // after the first screen was asked about and drawn
        // Scroll to the top and query and paint the first screen, so that a partial layout of the
        // top exists before the question.
        edit.LineScroll(-3000);
        EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
        edit.LineIndex(1);
        edit.PosFromChar(0);
        edit.UpdateWindow();
        EXPECT_EQ(q.ask(edit), expected);
    }
}

// Fills only the mask, effects and the two colours; every other member stays zero, so it sets only
// what the mask names.
CHARFORMAT2 Format(DWORD mask, DWORD effects, COLORREF text = 0, COLORREF back = 0)
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.crTextColor = text;
    cf.crBackColor = back;
    return cf;
}

TEST_F(RichEdit, SelectionFormatsReadBackAndMixedSelectionsClearTheirMasks)
{
    // Positions 0 to 4 are "bold", 5 to 10 "plain" and the break, 11 to 14 "next".
    edit.SetWindowText("bold plain\nnext");
    edit.SetSel(0, 4);
    CHARFORMAT2 set = Format(CFM_BOLD | CFM_COLOR | CFM_BACKCOLOR, CFE_BOLD, RGB(255, 255, 255),
                             RGB(46, 139, 87));
    EXPECT_TRUE(edit.SetSelectionCharFormat(set));

    CHARFORMAT2 got{};
    DWORD mask = edit.GetSelectionCharFormat(got);
    // A selection with one format throughout reports every CHARFORMAT2 attribute as valid.
    EXPECT_EQ(mask, DWORD(CFM_ALL2));
    EXPECT_EQ(got.dwMask, mask);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_FALSE(got.dwEffects & (CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR));
    EXPECT_EQ(got.crTextColor, RGB(255, 255, 255));
    EXPECT_EQ(got.crBackColor, RGB(46, 139, 87));
    // The bold effect also sets the weight to FW_BOLD.
    EXPECT_EQ(got.wWeight, FW_BOLD);

    // Half formatted: the attributes that differ leave the mask, the others stay.
    edit.SetSel(2, 7);
    mask = edit.GetSelectionCharFormat(got);
    EXPECT_EQ(mask & (CFM_BOLD | CFM_WEIGHT | CFM_COLOR | CFM_BACKCOLOR), 0u);
    EXPECT_EQ(mask, DWORD(CFM_ALL2 & ~(CFM_BOLD | CFM_WEIGHT | CFM_COLOR | CFM_BACKCOLOR)));
    // The smaller CHARFORMAT gets the CFM_ALL set of mask bits, which has no weight or background
    // bit to clear.
    CHARFORMAT small{};
    mask = edit.GetSelectionCharFormat(small);
    EXPECT_EQ(mask, DWORD(CFM_ALL & ~(CFM_BOLD | CFM_COLOR)));

    // The plain part reports automatic colours.
    edit.SetSel(5, 10);
    mask = edit.GetSelectionCharFormat(got);
    EXPECT_EQ(mask, DWORD(CFM_ALL2));
    EXPECT_TRUE(got.dwEffects & CFE_AUTOCOLOR);
    EXPECT_TRUE(got.dwEffects & CFE_AUTOBACKCOLOR);
    EXPECT_FALSE(got.dwEffects & CFE_BOLD);

    // Automatic colour given back removes the explicit one.
    edit.SetSel(0, 4);
    CHARFORMAT2 autoColor = Format(CFM_COLOR, CFE_AUTOCOLOR);
    edit.SetSelectionCharFormat(autoColor);
    edit.GetSelectionCharFormat(got);
    EXPECT_TRUE(got.dwEffects & CFE_AUTOCOLOR);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
}

TEST_F(RichEdit, DefaultFormatAppliesToTextWithoutItsOwnAndSizesTravelInTwips)
{
    CHARFORMAT2 def =
        Format(CFM_SIZE | CFM_FACE | CFM_CHARSET | CFM_COLOR | CFM_BOLD, CFE_BOLD, RGB(0, 0, 255));
    // Sizes are in twips, 20 to a point, so 360 is 18 points.
    def.yHeight = 360;
    def.bCharSet = ANSI_CHARSET;
    std::strcpy(def.szFaceName, "DejaVu Sans");
    EXPECT_TRUE(edit.SetDefaultCharFormat(def));
    edit.SetWindowText("abc def");

    CHARFORMAT2 got{};
    EXPECT_EQ(edit.GetDefaultCharFormat(got), DWORD(CFM_ALL2));
    EXPECT_EQ(got.yHeight, 360);
    EXPECT_STREQ(got.szFaceName, "DejaVu Sans");

    // Positions 4 to 7 are "def"; only they get the smaller size, and "abc" keeps the default.
    edit.SetSel(4, 7);
    CHARFORMAT2 size = Format(CFM_SIZE, 0);
    size.yHeight = 210; // 10.5 points
    edit.SetSelectionCharFormat(size);

    edit.SetSel(0, 3);
    edit.GetSelectionCharFormat(got);
    EXPECT_EQ(got.yHeight, 360);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(got.crTextColor, RGB(0, 0, 255));
    EXPECT_EQ(got.bCharSet, ANSI_CHARSET);
    EXPECT_STREQ(got.szFaceName, "DejaVu Sans");
    edit.SetSel(4, 7);
    edit.GetSelectionCharFormat(got);
    EXPECT_EQ(got.yHeight, 210);
    // The whole text holds two sizes, so the size bit leaves the mask.
    edit.SetSel(0, -1);
    EXPECT_FALSE(edit.GetSelectionCharFormat(got) & CFM_SIZE);

    // A new default background reaches the text that shows the default, not a marked range.
    CHARFORMAT2 back = Format(CFM_BACKCOLOR, 0, 0, RGB(18, 153, 255));
    edit.SetDefaultCharFormat(back);
    edit.SetWindowText("marked plain");
    edit.SetSel(0, 6);
    CHARFORMAT2 mark = Format(CFM_BACKCOLOR, 0, 0, RGB(46, 139, 87));
    edit.SetSelectionCharFormat(mark);
    back.crBackColor = RGB(255, 119, 0);
    // Changing the default again changes "plain" at 7 to 12, which has no background of its own,
    // and leaves the marked "marked" as it is.
    edit.SetDefaultCharFormat(back);
    edit.SetSel(7, 12);
    edit.GetSelectionCharFormat(got);
    EXPECT_EQ(got.crBackColor, RGB(255, 119, 0));
    edit.SetSel(0, 6);
    edit.GetSelectionCharFormat(got);
    EXPECT_EQ(got.crBackColor, RGB(46, 139, 87));
}

TEST_F(RichEdit, ParagraphAlignmentBackgroundAndReadOnly)
{
    edit.SetWindowText("one\ntwo\nthree");
    // Position 4 is the "t" of "two", so only the second paragraph is centred.
    edit.SetSel(4, 5);
    PARAFORMAT2 pf{};
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_CENTER;
    EXPECT_TRUE(edit.SetParaFormat(pf));
    PARAFORMAT2 got{};
    EXPECT_TRUE(edit.GetParaFormat(got) & PFM_ALIGNMENT);
    EXPECT_EQ(got.wAlignment, PFA_CENTER);
    edit.SetSel(0, 1);
    edit.GetParaFormat(got);
    EXPECT_EQ(got.wAlignment, PFA_LEFT);
    edit.SetSel(0, -1); // left and centred paragraphs
    EXPECT_FALSE(edit.GetParaFormat(got) & PFM_ALIGNMENT);

    // SetBackgroundColor returns the colour it replaces: white at first, then the grey just set
    // when switching to the system colour.
    EXPECT_EQ(edit.SetBackgroundColor(FALSE, RGB(83, 83, 83)), RGB(255, 255, 255));
    EXPECT_EQ(edit.SetBackgroundColor(TRUE, 0), RGB(83, 83, 83));

    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetSel(0, 0);
    // Typing into a read-only control leaves the text unchanged.
    afxtest::TypeText(edit.m_hWnd, "x");
    EXPECT_EQ(Text(), "one\r\ntwo\r\nthree");
    afxtest::PressKey(edit.m_hWnd, 'A', false, true); // Ctrl+A still selects everything
    long start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    // The whole text runs to 13 positions: 3 + 1 + 3 + 1 + 5.
    EXPECT_EQ(end, 13);
    edit.SetReadOnly(FALSE);
    edit.SetSel(0, 0);
    // With read-only off again, the same typed key inserts at the caret at 0.
    afxtest::TypeText(edit.m_hWnd, "x");
    EXPECT_EQ(Text(), "xone\r\ntwo\r\nthree");
}

TEST_F(RichEdit, TheSelectionShowsWithoutFocusOnlyWithNoHideSel)
{
    // Blanks, so that a pixel in a character cell shows only its background.
    const CString blanks = "          x";
    // shown samples the pixel midway between a character and the next, 3 pixels below the top of
    // the line; on blanks that pixel is background, so anything but white means the selection
    // colour.
    auto shown = [&](int pos) {
        const CPoint a = edit.PosFromChar(UINT(pos)), b = edit.PosFromChar(UINT(pos + 1));
        const std::optional<COLORREF> pixel =
            afxtest::WindowPixel(edit.m_hWnd, POINT{(a.x + b.x) / 2, a.y + 3});
        EXPECT_TRUE(pixel.has_value()) << "pixel of the edit at " << pos;
        return pixel.value_or(RGB(255, 255, 255)) != RGB(255, 255, 255);
    };
    // A second control takes the focus, so the rich edit draws its selection while unfocused.
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 200, 100, 220), &host, 2));
    other.SetFocus();
    edit.SetWindowText(blanks);
    edit.SetSel(0, 4);
    ASSERT_EQ(CWnd::GetFocus(), &other);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(6));
    // HideSelection with FALSE as the second argument hides the selection for now without changing
    // the style.
    edit.HideSelection(TRUE, FALSE);
    EXPECT_FALSE(shown(1));
    edit.HideSelection(FALSE, FALSE);
    EXPECT_TRUE(shown(1));

    // Recreated without ES_NOHIDESEL, the unfocused control shows no selection.
    Make(ES_MULTILINE, 200, 100);
    edit.SetWindowText(blanks);
    edit.SetSel(0, 4);
    EXPECT_FALSE(shown(1));
}

TEST_F(RichEdit, FindTextHonoursWholeWordCaseAndDirection)
{
    // Positions: a=0, "run" at 2, "running" at 7, "Run" at 15, the break at 18, the last "run" at
    // 19.
    edit.SetWindowText("a run, running Run\nrun");
    struct Case
    {
        DWORD flags;
        LONG from, to;
        const char *what;
        long found;
        LONG length; // positions the match covers
    } cases[] = {
        {FR_DOWN | FR_WHOLEWORD, 0, -1, "Run", 2, 3},
        {FR_DOWN | FR_WHOLEWORD, 3, -1, "Run", 15, 3},
        {FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, 0, -1, "run", 2, 3},
        {FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, 3, -1, "run", 19, 3},
        {FR_DOWN, 3, -1, "run", 7, 3},                 // part of "running" without whole word
        {FR_DOWN | FR_WHOLEWORD, 3, 17, "run", -1, 0}, // the match must end inside the range
        {FR_DOWN, 0, -1, "Run,\nrun", -1, 0},          // text that is not there
        {FR_DOWN, 0, -1, "Run\r\nrun", 15, 7},         // a break in the text matches a break
        {FR_WHOLEWORD, -1, 0, "run", 19, 3},           // upwards from the end
        {FR_WHOLEWORD, 18, 0, "run", 15, 3},
        {0xB, 5, -1, "RUN", 15, 3}, // the program's flags value 0xB
    };
    // Each case starts from a fresh FINDTEXTEX and checks both the returned start and the found
    // range, whose end is the start plus the positions covered, or -1 when nothing is found.
    for (const Case &c : cases) {
        // The search range, the text and a zeroed result range that FindText fills in.
        FINDTEXTEX ft{CHARRANGE{c.from, c.to}, c.what, CHARRANGE{0, 0}};
        EXPECT_EQ(edit.FindText(c.flags, &ft), c.found) << c.what << " from " << c.from;
        EXPECT_EQ(ft.chrgText.cpMin, c.found) << c.what;
        EXPECT_EQ(ft.chrgText.cpMax, c.found < 0 ? -1 : c.found + c.length) << c.what;
    }
    // After a format change and after a replacement by as many characters, the new text counts.
    edit.SetSel(2, 5);
    CHARFORMAT2 bold = Format(CFM_BOLD, CFE_BOLD);
    edit.SetSelectionCharFormat(bold);
    FINDTEXTEX again{CHARRANGE{0, -1}, "run", CHARRANGE{0, 0}};
    EXPECT_EQ(edit.FindText(FR_DOWN | FR_WHOLEWORD, &again), 2);
    // "ran" takes the place of exactly three positions, so later positions stay put and the next
    // whole-word "run" is the one at 15.
    edit.ReplaceSel("ran");
    EXPECT_EQ(edit.FindText(FR_DOWN | FR_WHOLEWORD, &again), 15);
    FINDTEXTEX ran{CHARRANGE{0, -1}, "ran", CHARRANGE{0, 0}};
    EXPECT_EQ(edit.FindText(FR_DOWN | FR_WHOLEWORD, &ran), 2);

    // Chinese text is found by character positions.
    edit.SetWindowText("第一句话。第二句话。");
    // Each character of the Chinese text is one position, so 第二 starts at 5 and ends at 7.
    FINDTEXTEX ft{CHARRANGE{0, -1}, "第二", CHARRANGE{0, 0}};
    EXPECT_EQ(edit.FindText(FR_DOWN, &ft), 5);
    EXPECT_EQ(ft.chrgText.cpMax, 7);
}

TEST_F(RichEdit, WordBreaksFollowTheWordClasses)
{
    // Positions: "hello" 0 to 4, comma 5, space 6, "world" 7 to 11, space 12, "don't" 13 to 17,
    // break 18, 中 19, 文 20, a 21, b 22.
    edit.SetWindowText("hello, world don't\n中文ab");
    struct Case
    {
        UINT code;
        DWORD from;
        DWORD result;
    } cases[] = {
        {WB_MOVEWORDLEFT, 3, 0},    {WB_MOVEWORDLEFT, 0, 0},    {WB_MOVEWORDLEFT, 9, 7},
        {WB_MOVEWORDLEFT, 7, 5},    {WB_MOVEWORDRIGHT, 1, 5},   {WB_MOVEWORDRIGHT, 5, 7},
        {WB_MOVEWORDRIGHT, 8, 13},  {WB_MOVEWORDRIGHT, 14, 18}, {WB_MOVEWORDRIGHT, 18, 19},
        {WB_MOVEWORDRIGHT, 19, 20}, {WB_MOVEWORDLEFT, 22, 21},  {WB_RIGHTBREAK, 9, 12},
        {WB_LEFTBREAK, 9, 7},       {WB_CLASSIFY, 5, 4},        {WB_CLASSIFY, 19, 3},
        {WB_ISDELIMITER, 6, 1},     {WB_ISDELIMITER, 7, 0},
    };
    // Traced from the table: right from 8 skips the rest of "world" and the space to 13; right
    // from 19 to 20 treats each Chinese character as its own word; left from 22 stops at 21, where
    // "ab" starts.
    for (const Case &c : cases)
        EXPECT_EQ(edit.FindWordBreak(c.code, c.from), c.result)
            << "code " << c.code << " from " << c.from;
}

TEST_F(RichEdit, NotificationsFollowTheEventMaskAndOnlyUserEditsChange)
{
    edit.SetWindowText("abc");
    edit.SetSel(0, 1);
    // Before any event mask is set, selecting sends no notification.
    EXPECT_TRUE(host.selChanges.empty()); // no mask, no notifications
    // SetEventMask returns the mask it replaces, 0 here.
    EXPECT_EQ(edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE), 0u);
    EXPECT_EQ(edit.GetEventMask(), DWORD(ENM_CHANGE | ENM_SELCHANGE));

    edit.SetSel(1, 3);
    edit.SetSel(1, 3); // unchanged: nothing
    // The same range given from the other end counts as no change, so only the first of the three
    // calls notifies.
    edit.SetSel(3, 1); // the same range from the other end: nothing
    ASSERT_EQ(host.selChanges.size(), 1u);
    EXPECT_EQ(host.selChanges[0].cpMin, 1);
    EXPECT_EQ(host.selChanges[0].cpMax, 3);

    host.selChanges.clear();
    // Changes made by calls raise no EN_CHANGE; after SetWindowText the caret is at 0, so
    // ReplaceSel puts "more " in front.
    edit.SetWindowText("new text");
    edit.ReplaceSel("more ");
    EXPECT_EQ(host.changes, 0);
    EXPECT_EQ(Text(), "more new text");

    // Each typed character is one change, inserted at the caret after "more " (position 5), which
    // leaves the caret at 7.
    afxtest::TypeText(edit.m_hWnd, "ab");
    EXPECT_EQ(host.changes, 2);
    EXPECT_EQ(Text(), "more abnew text");
    ASSERT_FALSE(host.selChanges.empty());
    EXPECT_EQ(host.selChanges.back().cpMin, 7);

    // Without ENM_CHANGE, typing "c" (caret to 8) adds no change.
    edit.SetEventMask(ENM_SELCHANGE);
    afxtest::TypeText(edit.m_hWnd, "c");
    EXPECT_EQ(host.changes, 2);
    // Arrows move the caret without changing the text.
    afxtest::PressKey(edit.m_hWnd, VK_LEFT);
    EXPECT_EQ(host.changes, 2);
    EXPECT_EQ(host.selChanges.back().cpMin, 7);
}

TEST_F(RichEdit, StreamsCarryTextAndMinimalRtf)
{
    struct Buffer
    {
        std::string data;
        size_t read = 0;
    };
    // The out callback takes every byte offered and reports them all as written.
    auto out = [](DWORD_PTR cookie, BYTE *buf, LONG cb, LONG *pcb) -> DWORD {
        reinterpret_cast<Buffer *>(cookie)->data.append(reinterpret_cast<char *>(buf), size_t(cb));
        *pcb = cb;
        return 0;
    };
    // The in callback copies what is left up to cb bytes; once it reports 0 bytes the stream ends.
    auto in = [](DWORD_PTR cookie, BYTE *buf, LONG cb, LONG *pcb) -> DWORD {
        auto *b = reinterpret_cast<Buffer *>(cookie);
        const size_t n = std::min(size_t(cb), b->data.size() - b->read);
        std::memcpy(buf, b->data.data() + b->read, n);
        b->read += n;
        *pcb = LONG(n);
        return 0;
    };

    // The braces and the backslash are characters that RTF has to escape and read back unchanged.
    edit.SetWindowText("第一行 {x}\n\\second");
    Buffer text, rtf;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&text), 0, out};
    edit.StreamOut(SF_TEXT, es);
    EXPECT_EQ(text.data, std::string("第一行 {x}\r\n\\second"));
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
    edit.StreamOut(SF_RTF, es);
    // rfind with a start of 0 matches only at the beginning, so this checks that the output starts
    // as RTF.
    EXPECT_EQ(rtf.data.rfind("{\\rtf1", 0), 0u);

    edit.SetWindowText("");
    es = EDITSTREAM{reinterpret_cast<DWORD_PTR>(&rtf), 0, in};
    // The rtf buffer was never read, so reading starts at 0; the result counts characters: 3 + 1 +
    // 3 + 1 + 7 = 15.
    EXPECT_EQ(edit.StreamIn(SF_RTF, es), 15); // characters
    EXPECT_EQ(Text(), "第一行 {x}\r\n\\second");
    // The text buffer is read again from its start.
    text.read = 0;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&text);
    edit.SetSel(0, 3);
    // With SFF_SELECTION the streamed text replaces only the selection, here 第一行, and the rest of
    // the old text follows it.
    edit.StreamIn(SF_TEXT | SFF_SELECTION, es);
    EXPECT_EQ(Text(), "第一行 {x}\r\n\\second {x}\r\n\\second");
}

// ---- the control in a dialog template --------------------------------------------------------

class CTemplateDlg : public CDialog
{
public:
    // 64001 has to match the id of the template registered in the test below.
    CTemplateDlg() : CDialog(UINT(64001)) {}
    CRichEditCtrl m_text;
    // DDX_Control attaches m_text to the template control with id 1014 when the dialog exchanges
    // data during its creation.
    void DoDataExchange(CDataExchange *pDX) override { DDX_Control(pDX, 1014, m_text); }
};

TEST(RichEditTemplate, ControlsOfTheTemplateClassesAreRichEdits)
{
    // Two controls of the rich-edit class: 1014 visible and read-only, 1021 only 40 units wide and
    // without WS_VISIBLE.
    AfxDialogTemplate tmpl{64001,
                           nullptr,
                           WS_POPUP,
                           0,
                           0,
                           0,
                           185,
                           118,
                           "",
                           "MS Shell Dlg",
                           8,
                           {{1014, "RichEdit20A", "", 0, 0, 180, 100,
                             ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_VISIBLE, 0},
                            {1021, "RichEdit20A", "", 0, 0, 40, 40, ES_MULTILINE, 0}}};
    AfxRegisterDialogTemplate(tmpl);
    CTemplateDlg dlg;
    ASSERT_TRUE(dlg.Create(64001, nullptr));
    ASSERT_NE(dlg.m_text.m_hWnd, nullptr);
    dlg.m_text.SetWindowText("甲\n乙");
    EXPECT_EQ(dlg.m_text.LineIndex(1), 2);
    EXPECT_TRUE(dlg.m_text.GetStyle() & ES_READONLY);
    CString text;
    dlg.GetDlgItemText(1014, text);
    EXPECT_EQ(text, "甲\r\n乙");

    // A hidden control has display lines too: wrapped at its own width, or not at all.
    CWnd *hidden = dlg.GetDlgItem(1021);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsWindowVisible());
    hidden->SetWindowText(LongLine());
    // The hidden control wraps the 200-character paragraph at its own narrow width into more than
    // ten lines.
    const LRESULT wrapped = hidden->SendMessage(EM_GETLINECOUNT);
    EXPECT_GT(wrapped, 10);
    hidden->SendMessage(EM_SETTARGETDEVICE, 0, 500000);
    EXPECT_EQ(hidden->SendMessage(EM_GETLINECOUNT), 1);
    EXPECT_EQ(hidden->SendMessage(EM_LINEINDEX, 0), 0);
    dlg.DestroyWindow();
}

// ---- the view ---------------------------------------------------------------------------------

class CTestView : public CRichEditView
{
public:
    // Count of EN_SELCHANGE notifications reflected back to the view.
    int selChanges = 0;
    int contextMenus = 0;
    CPoint menuPoint;
    std::vector<short> wheels;
    // true keeps wheel messages away from the base handler and only records their delta.
    bool ownWheel = true;
    // true swallows the right-button release so the base handler never sees it.
    bool ownRightButton = false;
    // A log of the printing steps in the order they were called, compared as a whole by the
    // printing tests.
    std::vector<CString> printing;
    CSize lastSize;

    // The base handler runs first; the size recorded is the one WM_SIZE reported.
    void OnSize(UINT nType, int cx, int cy)
    {
        CRichEditView::OnSize(nType, cx, cy);
        lastSize = CSize(cx, cy);
    }

    void OnSelChange(NMHDR *pNMHDR, LRESULT *pResult)
    {
        CRichEditView::OnSelChange(pNMHDR, pResult);
        ++selChanges;
    }
    void OnContextMenu(CWnd *, CPoint point)
    {
        ++contextMenus;
        menuPoint = point;
    }
    void OnRButtonUp(UINT nFlags, CPoint point)
    {
        if (!ownRightButton)
            CRichEditView::OnRButtonUp(nFlags, point);
    }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
    {
        if (!ownWheel)
            return CRichEditView::OnMouseWheel(nFlags, zDelta, pt);
        wheels.push_back(zDelta);
        return TRUE;
    }
    // Logs whether the command asked for a direct print, then leaves the decision to
    // DoPreparePrinting, which can refuse.
    BOOL OnPreparePrinting(CPrintInfo *pInfo) override
    {
        printing.push_back(pInfo->m_bDirect ? "prepare direct" : "prepare");
        return DoPreparePrinting(pInfo);
    }
    // IsPrinting tells a printer DC apart from a screen DC.
    void OnBeginPrinting(CDC *pDC, CPrintInfo *) override
    {
        printing.push_back(pDC->IsPrinting() ? "begin printing" : "begin");
    }
    void OnEndPrinting(CDC *, CPrintInfo *pInfo) override
    {
        CString strFile;
        // AfxPrintJobFailed reports a failed job and the file it was writing, so the log shows
        // that file.
        printing.push_back(AfxPrintJobFailed(pInfo, &strFile) ? "end failed: " + strFile : "end");
    }
    DECLARE_MESSAGE_MAP()
};

// EN_SELCHANGE is handled by the view itself as a reflected notification; both print commands go
// to the same OnFilePrint, and the log tells them apart by m_bDirect.
BEGIN_MESSAGE_MAP(CTestView, CRichEditView)
    ON_NOTIFY_REFLECT(EN_SELCHANGE, &CTestView::OnSelChange)
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_SIZE()
    ON_COMMAND(ID_FILE_PRINT, &CRichEditView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CRichEditView::OnFilePrint)
END_MESSAGE_MAP()

class RichEditViewTest : public ::testing::Test
{
protected:
    // A host of the same kind as the control tests use, whose counters show whether notifications
    // or menus went past the view to its parent.
    CHostWnd frame;
    CTestView *view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(
            frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
        view = new CTestView; // deletes itself with its window
        // The view's window is its rich-edit control, created as the frame's first pane.
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120),
                                 &frame, AFX_IDW_PANE_FIRST, nullptr));
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        // Clears the print file so that a later test starts without one.
        afxtest::SetPrintToFile("");
    }
};

TEST_F(RichEditViewTest, TheViewIsARichEditThatWrapsAtItsEdge)
{
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    // The control and the view share one window handle.
    EXPECT_EQ(ctrl.m_hWnd, view->m_hWnd);
    ctrl.SetWindowText(LongLine());
    EXPECT_GT(ctrl.GetLineCount(), 3);
    EXPECT_TRUE(view->GetStyle() & ES_NOHIDESEL);
    CString text;
    view->GetWindowText(text);
    EXPECT_EQ(text, LongLine());

    // WM_SIZE tells the new client size, which GetClientRect reads too.
    view->MoveWindow(0, 0, 250, 90);
    afxtest::ProcessEvents();
    CRect client;
    view->GetClientRect(client);
    // WM_SIZE passes the client size, which is smaller than the 250 by 90 window once borders are
    // taken off.
    EXPECT_EQ(view->lastSize, client.Size());
    EXPECT_GT(client.Width(), 200);
    EXPECT_LE(client.Width(), 250);
}

TEST_F(RichEditViewTest, SelectionChangesReachTheViewOnceEach)
{
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    ctrl.SetWindowText("one two three");
    view->selChanges = 0;
    // The repeated (0, 3) is no change, so these calls, with the arrow key after them, make three
    // notifications.
    ctrl.SetSel(0, 3);
    ctrl.SetSel(0, 3);
    ctrl.SetSel(4, 7);
    afxtest::PressKey(view->m_hWnd, VK_RIGHT);
    EXPECT_EQ(view->selChanges, 3);
    EXPECT_TRUE(frame.selChanges.empty()); // reflected to the view, not sent on to the parent
}

TEST_F(RichEditViewTest, ARightButtonReleaseMakesExactlyOneContextMenu)
{
    view->GetRichEditCtrl().SetWindowText("some text");
    // A point inside the client area, converted below to the screen coordinates that the menu
    // handler receives.
    const POINT at{20, 5};
    afxtest::SimulateMouse(view->m_hWnd, WM_RBUTTONDOWN, at);
    // The press alone makes no menu; the release makes one.
    EXPECT_EQ(view->contextMenus, 0); // not on the press
    afxtest::SimulateMouse(view->m_hWnd, WM_RBUTTONUP, at);
    EXPECT_EQ(view->contextMenus, 1);
    CPoint screen(at.x, at.y);
    view->ClientToScreen(&screen);
    EXPECT_EQ(view->menuPoint, screen);

    // A view that handles the release itself gets no menu from it.
    view->ownRightButton = true;
    afxtest::SimulateMouse(view->m_hWnd, WM_RBUTTONDOWN, at);
    afxtest::SimulateMouse(view->m_hWnd, WM_RBUTTONUP, at);
    EXPECT_EQ(view->contextMenus, 1);

    // The keyboard asks too, with the point (-1, -1).
    afxtest::PressKey(view->m_hWnd, VK_F1 + 9, true);
    EXPECT_EQ(view->contextMenus, 2);
    EXPECT_EQ(view->menuPoint, CPoint(-1, -1));
    // The menu key makes a third request, and none of the three reaches the frame.
    afxtest::PressMenuKey(view->m_hWnd);
    EXPECT_EQ(view->contextMenus, 3);
    EXPECT_EQ(frame.contextMenus, 0);
}

// A plain control with no menu handler of its own passes WM_CONTEXTMENU to its parent, the host,
// whose counter goes to 1.
TEST(RichEditContextMenu, AControlWithoutAHandlerPassesTheMenuToItsParent)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    host.ShowWindow(SW_SHOW);
    CRichEditCtrl edit;
    ASSERT_TRUE(
        edit.Create(ES_MULTILINE | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, kEditId));
    afxtest::SimulateMouse(edit.m_hWnd, WM_RBUTTONDOWN, POINT{10, 10});
    afxtest::SimulateMouse(edit.m_hWnd, WM_RBUTTONUP, POINT{10, 10});
    EXPECT_EQ(host.contextMenus, 1);
    host.DestroyWindow();
}

TEST_F(RichEditViewTest, TheViewsWheelHandlerReplacesTheControls)
{
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    ctrl.SetWindowText(Lines(100));
    // One notch down, handled only by the view's override, so the first visible line stays 0.
    afxtest::SimulateWheel(view->m_hWnd, POINT{20, 20}, -120);
    ASSERT_EQ(view->wheels.size(), 1u);
    EXPECT_EQ(view->wheels[0], -120);
    EXPECT_EQ(ctrl.GetFirstVisibleLine(), 0);

    // Passed to the base handler, the same notch scrolls the text.
    view->ownWheel = false; // the default handling scrolls
    afxtest::SimulateWheel(view->m_hWnd, POINT{20, 20}, -120);
    EXPECT_GT(ctrl.GetFirstVisibleLine(), 0);
}

TEST_F(RichEditViewTest, CharacterEffectIsAddedUnlessTheWholeSelectionHasIt)
{
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    ctrl.SetWindowText("ab cd");
    // Only "ab" gets bold, so the whole text "ab cd" is mixed.
    ctrl.SetSel(0, 2);
    view->OnCharEffect(CFM_BOLD, CFE_BOLD);
    ctrl.SetSel(0, -1);
    CCmdUI ui;
    view->OnUpdateCharEffect(&ui, CFM_BOLD, CFE_BOLD);
    // A check value of 2 means mixed; the command then adds bold to all the text rather than
    // removing it.
    EXPECT_EQ(ui.m_nCheck, 2); // mixed
    view->OnCharEffect(CFM_BOLD, CFE_BOLD);
    CHARFORMAT2 cf{};
    EXPECT_TRUE(ctrl.GetSelectionCharFormat(cf) & CFM_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    view->OnUpdateCharEffect(&ui, CFM_BOLD, CFE_BOLD);
    EXPECT_EQ(ui.m_nCheck, 1);
    // Once the whole selection has bold, the same command removes it; the mask still reports bold
    // as uniform.
    view->OnCharEffect(CFM_BOLD, CFE_BOLD);
    ctrl.GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwMask & CFM_BOLD);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
}

TEST_F(RichEditViewTest, PrintingTheViewWritesItsTextToAPdf)
{
    TempDir dir;
    const std::string pdf = dir.Os("view.pdf");
    view->GetRichEditCtrl().SetWindowText("Quillmere printing check\nsecond paragraph");

    // With no print file set, printing stops after prepare, with no begin or end and no file
    // written.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT); // no file: refused without a dialog
    EXPECT_EQ(view->printing, std::vector<CString>{"prepare"});
    EXPECT_FALSE(std::filesystem::exists(pdf));

    view->printing.clear();
    afxtest::SetPrintToFile(pdf.c_str());
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->printing, (std::vector<CString>{"prepare", "begin printing", "end"}));
    ASSERT_TRUE(std::filesystem::exists(pdf));

    // The PDF's text is read through a pipe from pdftotext; a nonzero status from pclose means the
    // tool did not run.
    const std::string command = "pdftotext '" + pdf + "' -";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof(buf), pipe))
        text.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    EXPECT_NE(text.find("Quillmere printing check"), std::string::npos) << text;
    EXPECT_NE(text.find("second paragraph"), std::string::npos) << text;

    view->printing.clear();
    std::filesystem::remove(pdf);
    // The direct command takes the same path and writes the file again.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(view->printing, (std::vector<CString>{"prepare direct", "begin printing", "end"}));
    EXPECT_TRUE(std::filesystem::exists(pdf));

    // A print file that cannot be made is reported to the view, and nothing of it is left.
    view->printing.clear();
    // The parent directory does not exist, so the file cannot be made; the end handler sees the
    // failure with the path, and no directory is created.
    const std::string missing = dir.Os("missing/view.pdf");
    afxtest::SetPrintToFile(missing.c_str());
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->printing, (std::vector<CString>{"prepare", "begin printing",
                                                    "end failed: " + FromOsPath(missing)}));
    EXPECT_FALSE(std::filesystem::exists(dir.Os("missing")));
}

// On paper, text keeps its colour only where it reads against what is under it (4.5 : 1): the
// view's background is not printed, marks keep their own background, and text that would not
// read prints black (white on a dark mark background). Lines the view does not wrap wrap at the
// page's edge. The screen keeps its colours.
TEST_F(RichEditViewTest, APrintedPageKeepsEveryTextReadable)
{
    // A line width of 1 with no device turns wrapping off on the screen, so the long line below
    // wraps only on the page.
    view->GetRichEditCtrl().SetTargetDevice(nullptr, 1); // no wrapping on the screen
    constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
    constexpr COLORREF kViewBack = RGB(83, 83, 83), kNearWhite = RGB(255, 251, 240);
    constexpr COLORREF kGreen = RGB(46, 139, 87), kNavy = RGB(0, 0, 128);
    // Each line's format and the ink it has to print with; the greys 0x76 and 0x77 sit on either
    // side of the 4.5 : 1 limit against white paper, so one keeps its colour and the other turns
    // black.
    const struct
    {
        const char *text;
        COLORREF color; // CLR_INVALID: the default (automatic) colour
        COLORREF back;  // CLR_INVALID: none of its own
        COLORREF printed;
    } lines[] = {
        {"Default colour line", CLR_INVALID, CLR_INVALID, kBlack},
        {"Near white line", kNearWhite, CLR_INVALID, kBlack},
        {"Readable grey line", RGB(0x76, 0x76, 0x76), CLR_INVALID, RGB(0x76, 0x76, 0x76)},
        {"Pale grey line", RGB(0x77, 0x77, 0x77), CLR_INVALID, kBlack},
        {"Dark red line", RGB(192, 0, 0), CLR_INVALID, RGB(192, 0, 0)},
        {"White on green mark", kWhite, kGreen, kBlack},
        {"Light on navy mark", kNearWhite, kNavy, kNearWhite},
        {"View background line", kNearWhite, kViewBack, kBlack},
    };
    CRichEditCtrl &ctrl = view->GetRichEditCtrl();
    CString strText;
    for (const auto &line : lines)
        strText += CString(line.text) + "\n";
    // A line far wider than the page wraps there instead of running off it.
    CString strLong = "Longline";
    for (int i = 0; i < 40; ++i)
        strLong += " word";
    strText += strLong + " lastword";
    ctrl.SetWindowText(strText);
    // A dark view background with near-white default text, which would not read on white paper.
    ctrl.SetBackgroundColor(FALSE, kViewBack);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_COLOR | CFM_SIZE;
    cf.crTextColor = kNearWhite;
    cf.yHeight = 24 * 20;
    ctrl.SetDefaultCharFormat(cf);
    ctrl.SetSel(0, -1);
    cf.dwMask = CFM_SIZE;
    // Only the size is applied to the whole text, so colours stay the default.
    ctrl.SetSelectionCharFormat(cf);
    // Each line covers its letters plus one break, so "Default colour line" takes 0 to 18 and the
    // next line starts at 20.
    int nStart = 0; // characters: one per letter and per paragraph break
    for (const auto &line : lines) {
        const int nLength = int(std::strlen(line.text));
        ctrl.SetSel(nStart, nStart + nLength);
        nStart += nLength + 1;
        cf = CHARFORMAT2{};
        cf.cbSize = sizeof(CHARFORMAT2);
        if (line.color != CLR_INVALID) {
            cf.dwMask |= CFM_COLOR;
            cf.crTextColor = line.color;
        }
        if (line.back != CLR_INVALID) {
            cf.dwMask |= CFM_BACKCOLOR;
            cf.crBackColor = line.back;
        }
        ctrl.SetSelectionCharFormat(cf);
    }
    ctrl.SetSel(0, 0);

    TempDir dir;
    const std::string pdf = dir.Os("colours.pdf");
    afxtest::SetPrintToFile(pdf.c_str());
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string printed = PdfText(pdf);
    for (const auto &line : lines)
        EXPECT_NE(printed.find(line.text), std::string::npos) << line.text;
    // A line break has to fall between "Longline" and "lastword", proof that the unwrapped line
    // wrapped on the page.
    const size_t nLong = printed.find("Longline"), nLast = printed.find("lastword");
    ASSERT_NE(nLast, std::string::npos) << printed;
    EXPECT_NE(printed.substr(nLong, nLast - nLong).find('\n'), std::string::npos) << printed;

    PdfPage page;
    ASSERT_TRUE(RenderPdfPage(pdf, 1, 100, page));
    // Each drawn pixel against the paper or mark background it stands on (the nearest one to
    // its left in its row).
    std::set<COLORREF> inks;
    int nTextPixels = 0;
    for (int y = 0; y < page.height; ++y) {
        // Each row starts on white paper.
        COLORREF under = kWhite;
        for (int x = 0; x < page.width; ++x) {
            const COLORREF c = page.at(x, y);
            if (c == kWhite || c == kGreen || c == kNavy) {
                under = c;
                continue;
            }
            ++nTextPixels;
            inks.insert(c);
            // The first pixel under 4.5 : 1 is reported and the test stops, rather than reporting
            // every pixel.
            if (ContrastRatio(c, under) < 4.5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " RGB(" << int(GetRValue(c)) << ","
                              << int(GetGValue(c)) << "," << int(GetBValue(c)) << ") on RGB("
                              << int(GetRValue(under)) << "," << int(GetGValue(under)) << ","
                              << int(GetBValue(under)) << ")";
                return;
            }
        }
    }
    EXPECT_GT(nTextPixels, 1000);
    std::set<COLORREF> expected;
    for (const auto &line : lines)
        expected.insert(line.printed);
    // The inks drawn have to be exactly the printed colours of the table, no more and no fewer.
    EXPECT_EQ(inks, expected) << "the inks drawn";

    // The view shows what it showed.
    const int nNearWhite = int(std::strlen(lines[0].text)) + 1;
    ctrl.SetSel(nNearWhite, nNearWhite + 4);
    cf = CHARFORMAT2{};
    cf.cbSize = sizeof(CHARFORMAT2);
    ctrl.GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, kNearWhite);
    CRect rc;
    view->GetClientRect(&rc);
    // The top-right corner of the client area is still the dark view background, so printing left
    // the screen's colours as they were.
    EXPECT_EQ(afxtest::WindowPixel(view->m_hWnd, CPoint(rc.right - 30, 0)), kViewBack);
}

} // namespace
