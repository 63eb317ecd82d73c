/*
 * Wraps a rich edit window in a thin typed layer: each method packs its arguments into one
 * message, sends it to the window through Send, and casts the reply back to the caller's type.
 * Create makes the window with the "RichEdit20A" class, which is the class the view also uses. The
 * format getters and setters fill in cbSize before sending, so callers need not set it, and the
 * caller's struct is changed as a result. The text readers size their own buffers from a character
 * count, at four bytes per character plus a terminator.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/richedit/richedit.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("RichEdit20A", nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- text ----------------------------------------------------------------------------------

long CRichEditCtrl::GetTextLength() const
{
    return long(Send(WM_GETTEXTLENGTH));
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr{0, 0};
    // The selection bounds give the character count that sizes the buffer; with an empty selection
    // (cpMin == cpMax) the buffer is a single zero byte.
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    // A character takes at most four bytes (GB18030); a break is written as one.
    std::vector<char> buffer(size_t(cr.cpMax - cr.cpMin) * 4 + 1, '\0');
    // The reply is the number of bytes copied, so the CString is built with that exact length and
    // does not rely on the terminator.
    const LRESULT n = Send(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.data(), int(n));
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    // A null text is sent as an empty string, so a null argument deletes the selection and inserts
    // nothing.
    Send(EM_REPLACESEL, WPARAM(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText ? lpszNewText : ""));
}

long CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString &refString) const
{
    // A negative nLast means "to the end", and then the whole text length sizes the buffer
    // whatever nFirst is. For example, nFirst=2 and nLast=7 give a count of 5 and a 21-byte
    // buffer, while nLast=-1 with 100 characters of text gives 401 bytes.
    const int count = nLast < 0 ? int(GetTextLength()) : nLast - nFirst;
    // A reversed range (nLast < nFirst, nLast not negative) gives a negative count, which is
    // clamped to 0, leaving a one-byte buffer.
    std::vector<char> buffer(size_t(std::max(0, count)) * 4 + 1, '\0');
    TEXTRANGE tr{CHARRANGE{nFirst, nLast}, buffer.data()};
    const LRESULT n = Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
    refString = CString(buffer.data(), int(n));
    return long(n);
}

int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // EM_GETLINE reads the buffer's capacity from its first WORD, so a buffer too small to hold
    // that WORD returns 0 and sends nothing.
    if (!lpszBuffer || nMaxLength < int(sizeof(WORD)))
        return 0;
    // The capacity has to fit in a WORD, so a larger buffer is reported as 0xFFFF; for example,
    // nMaxLength 100000 is reported as 65535.
    const WORD room = WORD(std::min(nMaxLength, 0xFFFF));
    // The value is copied byte by byte, so the buffer needs no WORD alignment.
    std::memcpy(lpszBuffer, &room, sizeof(room));
    // The reply is the count of characters copied over the capacity word; the text is not
    // terminated by this call.
    return int(Send(EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

BOOL CRichEditCtrl::GetModify() const
{
    return BOOL(Send(EM_GETMODIFY));
}
void CRichEditCtrl::SetModify(BOOL bModified)
{
    Send(EM_SETMODIFY, WPARAM(bModified));
}
BOOL CRichEditCtrl::CanUndo() const
{
    return BOOL(Send(EM_CANUNDO));
}
BOOL CRichEditCtrl::Undo()
{
    return BOOL(Send(EM_UNDO));
}
void CRichEditCtrl::EmptyUndoBuffer()
{
    Send(EM_EMPTYUNDOBUFFER);
}
void CRichEditCtrl::Copy()
{
    Send(WM_COPY);
}
void CRichEditCtrl::Cut()
{
    Send(WM_CUT);
}
void CRichEditCtrl::Paste()
{
    Send(WM_PASTE);
}
void CRichEditCtrl::Clear()
{
    Send(WM_CLEAR);
}
BOOL CRichEditCtrl::SetTextWithFormat(LPCTSTR lpszText, CHARFORMAT2 &cf)
{
    // cbSize is written into the caller's struct because it is passed by reference.
    cf.cbSize = sizeof(CHARFORMAT2);
    return BOOL(Send(EM_SETTEXTWITHFORMAT, reinterpret_cast<WPARAM>(&cf),
                     reinterpret_cast<LPARAM>(lpszText ? lpszText : "")));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly)
{
    return BOOL(Send(EM_SETREADONLY, WPARAM(bReadOnly)));
}

// ---- selection -----------------------------------------------------------------------------

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE cr{LONG(nStartChar), LONG(nEndChar)};
    // The range is built here and passed on, so both SetSel overloads send the same message.
    SetSel(cr);
}

void CRichEditCtrl::SetSel(CHARRANGE &cr)
{
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::GetSel(CHARRANGE &cr) const
{
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::GetSel(long &nStartChar, long &nEndChar) const
{
    CHARRANGE cr{0, 0};
    // Both scalar overloads read through the CHARRANGE overload; a range that the control leaves
    // unfilled reads as 0,0.
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

void CRichEditCtrl::GetSel(int &nStartChar, int &nEndChar) const
{
    CHARRANGE cr{0, 0};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

WORD CRichEditCtrl::GetSelectionType() const
{
    return WORD(Send(EM_SELECTIONTYPE));
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm)
{
    Send(EM_HIDESELECTION, WPARAM(bHide), LPARAM(bPerm));
}

// ---- lines and positions -------------------------------------------------------------------

int CRichEditCtrl::GetLineCount() const
{
    return int(Send(EM_GETLINECOUNT));
}
int CRichEditCtrl::LineIndex(int nLine) const
{
    return int(Send(EM_LINEINDEX, WPARAM(nLine)));
}
int CRichEditCtrl::LineLength(int nLine) const
{
    return int(Send(EM_LINELENGTH, WPARAM(nLine)));
}
long CRichEditCtrl::LineFromChar(long nIndex) const
{
    return long(Send(EM_EXLINEFROMCHAR, 0, LPARAM(nIndex)));
}
int CRichEditCtrl::GetFirstVisibleLine() const
{
    return int(Send(EM_GETFIRSTVISIBLELINE));
}
void CRichEditCtrl::LineScroll(int nLines, int nChars)
{
    // The message takes the horizontal count in wParam and the line count in lParam, which is the
    // reverse of this method's parameter order.
    Send(EM_LINESCROLL, WPARAM(nChars), LPARAM(nLines));
}

CPoint CRichEditCtrl::PosFromChar(UINT nChar) const
{
    POINTL pt{0, 0};
    // The control fills pt; if it does not, the zero-initialised point (0,0) is returned.
    Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), LPARAM(nChar));
    return CPoint(pt.x, pt.y);
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const
{
    // Kept as a second name for PosFromChar; a negative lChar wraps when it is cast to UINT.
    return PosFromChar(UINT(lChar));
}

int CRichEditCtrl::CharFromPos(CPoint pt) const
{
    POINTL p{pt.x, pt.y};
    return int(Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)));
}

BOOL CRichEditCtrl::SetTargetDevice(HDC hDC, long lLineWidth)
{
    return BOOL(Send(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), LPARAM(lLineWidth)));
}

BOOL CRichEditCtrl::SetTargetDevice(CDC &dc, long lLineWidth)
{
    // GetSafeHdc supplies the handle, so this overload follows the HDC overload.
    return SetTargetDevice(dc.GetSafeHdc(), lLineWidth);
}

void CRichEditCtrl::GetRect(LPRECT lpRect) const
{
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}
void CRichEditCtrl::SetRect(LPCRECT lpRect)
{
    Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

// ---- formats -------------------------------------------------------------------------------

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT &cf) const
{
    cf.cbSize = sizeof(CHARFORMAT);
    // SCF_DEFAULT applies to the control's default character format; the Selection variants below
    // use SCF_SELECTION instead.
    return DWORD(Send(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2 &cf) const
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return DWORD(Send(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT &cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return BOOL(Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2 &cf)
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return BOOL(Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT &cf) const
{
    cf.cbSize = sizeof(CHARFORMAT);
    return DWORD(Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2 &cf) const
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return DWORD(Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT &cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return BOOL(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2 &cf)
{
    cf.cbSize = sizeof(CHARFORMAT2);
    return BOOL(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT &pf) const
{
    pf.cbSize = sizeof(PARAFORMAT);
    return DWORD(Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2 &pf) const
{
    pf.cbSize = sizeof(PARAFORMAT2);
    return DWORD(Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT &pf)
{
    pf.cbSize = sizeof(PARAFORMAT);
    return BOOL(Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2 &pf)
{
    pf.cbSize = sizeof(PARAFORMAT2);
    return BOOL(Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    return COLORREF(Send(EM_SETBKGNDCOLOR, WPARAM(bSysColor), LPARAM(cr)));
}

// ---- searching, notifications and streams --------------------------------------------------

long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX *pFindText) const
{
    return long(Send(EM_FINDTEXTEX, WPARAM(dwFlags), reinterpret_cast<LPARAM>(pFindText)));
}

long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXT *pFindText) const
{
    // The result range chrgText starts at -1,-1 and is not copied back, so this overload yields
    // only the returned position. pFindText must not be null.
    FINDTEXTEX ex{pFindText->chrg, pFindText->lpstrText, CHARRANGE{-1, -1}};
    return FindText(dwFlags, &ex);
}

DWORD CRichEditCtrl::FindWordBreak(UINT nCode, DWORD nStart) const
{
    return DWORD(Send(EM_FINDWORDBREAK, WPARAM(nCode), LPARAM(nStart)));
}

DWORD CRichEditCtrl::GetEventMask() const
{
    return DWORD(Send(EM_GETEVENTMASK));
}

DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    return DWORD(Send(EM_SETEVENTMASK, 0, LPARAM(dwEventMask)));
}

long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM &es)
{
    // The caller's EDITSTREAM, including its callback, goes to the control unchanged; the reply is
    // passed back as the method's result.
    return long(Send(EM_STREAMIN, WPARAM(nFormat), reinterpret_cast<LPARAM>(&es)));
}

long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM &es)
{
    return long(Send(EM_STREAMOUT, WPARAM(nFormat), reinterpret_cast<LPARAM>(&es)));
}
