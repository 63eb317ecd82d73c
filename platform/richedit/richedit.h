#pragma once
// The rich-edit control (window classes "RichEdit20A", "RichEdit20W", "RichEdit") and the view
// whose window is one. Texts in and out are GBK; positions count characters: a Chinese character
// is one position and a paragraph break ("\n", "\r\n" or "\r" in a text set) is one. Messages
// keep their original numbers, so code that sends EM_LINEINDEX (0xBB) and the rest works; the
// CRichEditCtrl members are thin wrappers over those messages.
//
// Conventions of this layer where the original leaves room:
// - Word wrap: a multi-line control wraps at its window edge unless it has WS_HSCROLL or
//   ES_AUTOHSCROLL; a single-line control never wraps. SetTargetDevice(dc, 0) wraps at the edge,
//   SetTargetDevice(nullptr, 1) and any line width wider than 16384 pixels switch wrapping off,
//   other widths wrap at that many twips.
// - SetSel never scrolls; ReplaceSel and typing bring the caret into view.
// - WM_GETTEXT writes a paragraph break as "\r\n", EM_GETSELTEXT and EM_GETTEXTRANGE as "\r".
// - EN_CHANGE is sent only for edits by the user (typing, pasting, dropping), and only with
//   ENM_CHANGE in the event mask; EN_SELCHANGE (a WM_NOTIFY with SELCHANGE) for every change of
//   the selection, with ENM_SELCHANGE. A notification is first offered to the control's own
//   ON_NOTIFY_REFLECT entry, then to the parent.
// - WM_CONTEXTMENU comes from the default handling of a right-button release and from the
//   keyboard (lParam -1); the toolkit's own context menu never shows. Unhandled, it goes to the
//   parent.
// - The formatting rectangle (GetRect/SetRect) keeps its distances to the client edges when the
//   control is resized.
// - LineScroll stops where the last line reaches the bottom of the window.
// - Layout is lazy: a text set in one operation (SetTextWithFormat) is laid out from the top as
//   it is shown, and every line, position and scrolling call lays out as far as it needs first,
//   so no call ever answers from a stale layout.

#include "platform/core/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/win/docview.h"
#include "platform/win/wnd.h"

// ---- messages -------------------------------------------------------------------------------

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDWORDBREAK (WM_USER + 76)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
// The layer's own: the whole text (lParam, GBK) and its format (wParam, CHARFORMAT or
// CHARFORMAT2) in one operation; see CRichEditCtrl::SetTextWithFormat.
#define EM_SETTEXTWITHFORMAT (WM_USER + 0x300)

#define WM_CUT 0x0300
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304

// Notifications (EN_CHANGE and EN_UPDATE are in messages.h).
#define EN_SELCHANGE 0x0702

// Event mask.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_SELCHANGE 0x00080000

// Styles of rich-edit windows beyond the edit styles.
#define ES_SAVESEL 0x00008000L
#define ES_SUNKEN 0x00004000L
#define ES_DISABLENOSCROLL 0x00002000L
#define ES_SELECTIONBAR 0x01000000L

// Selection types.
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_MULTICHAR 0x0004

// Character formats: masks, effects and where a format goes.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SMALLCAPS 0x00000040
#define CFM_ALLCAPS 0x00000080
#define CFM_HIDDEN 0x00000100
#define CFM_OUTLINE 0x00000200
#define CFM_SHADOW 0x00000400
#define CFM_EMBOSS 0x00000800
#define CFM_IMPRINT 0x00001000
#define CFM_DISABLED 0x00002000
#define CFM_REVISED 0x00004000
#define CFM_REVAUTHOR 0x00008000
#define CFM_SUBSCRIPT 0x00030000
#define CFM_SUPERSCRIPT CFM_SUBSCRIPT
#define CFM_ANIMATION 0x00040000
#define CFM_STYLE 0x00080000
#define CFM_KERNING 0x00100000
#define CFM_SPACING 0x00200000
#define CFM_WEIGHT 0x00400000
#define CFM_UNDERLINETYPE 0x00800000
#define CFM_LCID 0x02000000
#define CFM_BACKCOLOR 0x04000000
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
#define CFM_EFFECTS                                                                                \
    (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK)
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
#define CFM_EFFECTS2                                                                               \
    (CFM_EFFECTS | CFM_DISABLED | CFM_SMALLCAPS | CFM_ALLCAPS | CFM_HIDDEN | CFM_OUTLINE           \
     | CFM_SHADOW | CFM_EMBOSS | CFM_IMPRINT | CFM_REVISED | CFM_SUBSCRIPT | CFM_BACKCOLOR)
#define CFM_ALL2                                                                                   \
    (CFM_ALL | CFM_EFFECTS2 | CFM_BACKCOLOR | CFM_LCID | CFM_UNDERLINETYPE | CFM_WEIGHT            \
     | CFM_REVAUTHOR | CFM_SPACING | CFM_KERNING | CFM_STYLE | CFM_ANIMATION)

#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR
#define CFE_AUTOCOLOR 0x40000000

#define CFU_UNDERLINENONE 0
#define CFU_UNDERLINE 1

#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

#define LF_FACESIZE 32
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134
#define FW_NORMAL 400
#define FW_BOLD 700

struct CHARFORMAT
{
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[LF_FACESIZE];
};
using CHARFORMATA = CHARFORMAT;

struct CHARFORMAT2 : CHARFORMAT
{
    WORD wWeight;
    short sSpacing;
    COLORREF crBackColor;
    DWORD lcid;
    DWORD dwReserved;
    short sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
};
using CHARFORMAT2A = CHARFORMAT2;

static_assert(sizeof(CHARFORMAT) == 60, "CHARFORMAT keeps its original size");
static_assert(sizeof(CHARFORMAT2) == 84, "CHARFORMAT2 keeps its original size");

// Paragraph formats.
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_OFFSETINDENT 0x80000000

#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

#define MAX_TAB_STOPS 32

struct PARAFORMAT
{
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    WORD wReserved;
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment;
    short cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS];
};

struct PARAFORMAT2 : PARAFORMAT
{
    LONG dySpaceBefore;
    LONG dySpaceAfter;
    LONG dyLineSpacing;
    short sStyle;
    BYTE bLineSpacingRule;
    BYTE bOutlineLevel;
    WORD wShadingWeight;
    WORD wShadingStyle;
    WORD wNumberingStart;
    WORD wNumberingStyle;
    WORD wNumberingTab;
    WORD wBorderSpace;
    WORD wBorderWidth;
    WORD wBorders;
};

static_assert(sizeof(PARAFORMAT) == 156, "PARAFORMAT keeps its original size");
static_assert(sizeof(PARAFORMAT2) == 188, "PARAFORMAT2 keeps its original size");

// Ranges, finding and text ranges.
struct CHARRANGE
{
    LONG cpMin;
    LONG cpMax;
};

struct FINDTEXT
{
    CHARRANGE chrg;
    LPCSTR lpstrText;
};

struct FINDTEXTEX
{
    CHARRANGE chrg;
    LPCSTR lpstrText;
    CHARRANGE chrgText;
};

struct TEXTRANGE
{
    CHARRANGE chrg;
    LPSTR lpstrText;
};

struct POINTL
{
    LONG x;
    LONG y;
};

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004

// EN_SELCHANGE.
struct SELCHANGE
{
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
};

// Word breaks (EM_FINDWORDBREAK). Characters fall into classes: blanks (space, tab), the
// paragraph break, word characters (letters and digits of alphabetic scripts, the apostrophe and
// the underscore), ideographs (each one a word of its own) and punctuation (a run of it is one
// word). WB_CLASSIFY returns the class: 0 blank, 1 break, 2 word, 3 ideograph, 4 punctuation.
#define WB_LEFT 0
#define WB_RIGHT 1
#define WB_ISDELIMITER 2
#define WB_CLASSIFY 3
#define WB_MOVEWORDLEFT 4
#define WB_MOVEWORDRIGHT 5
#define WB_LEFTBREAK 6
#define WB_RIGHTBREAK 7

// Streams: the text form (GBK with "\r\n" breaks) and a minimal RTF form (plain paragraphs).
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, BYTE *pbBuff, LONG cb, LONG *pcb);
struct EDITSTREAM
{
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SFF_SELECTION 0x8000

// Message reflection: a notification that a control sends to its parent is offered to the
// control's own map first.
#ifndef WM_REFLECT_BASE
#define WM_REFLECT_BASE 0xBC00
#endif
#ifndef ON_NOTIFY_REFLECT
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    {                                                                                              \
        WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                           \
            AFX_THUNK((self->*(memberFxn))(static_cast<NMHDR *>(_m.pExtra), _m.pResult);           \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
#endif

// ---- the control ----------------------------------------------------------------------------

class CRichEditCtrl : public CWnd
{
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);

    // Text.
    long GetTextLength() const;
    CString GetSelText() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    long GetTextRange(int nFirst, int nLast, CString &refString) const;
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    // Replaces the whole text and gives it and the default format cf in one operation: the
    // result of SetWindowText, SetSel(0, -1), SetSelectionCharFormat(cf),
    // SetDefaultCharFormat(cf) and SetSel(0, 0), without their undo record and with the text
    // laid out once, lazily, instead of once for the text and again for the format.
    BOOL SetTextWithFormat(LPCTSTR lpszText, CHARFORMAT2 &cf);

    // Selection: SetSel(0, -1) selects everything, SetSel(-1, ...) removes the selection.
    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE &cr);
    void GetSel(long &nStartChar, long &nEndChar) const;
    void GetSel(int &nStartChar, int &nEndChar) const;
    void GetSel(CHARRANGE &cr) const;
    WORD GetSelectionType() const;
    void HideSelection(BOOL bHide, BOOL bPerm);

    // Display lines (wrapped lines count) and positions in client coordinates.
    int GetLineCount() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    long LineFromChar(long nIndex) const;
    int GetFirstVisibleLine() const;
    void LineScroll(int nLines, int nChars = 0);
    CPoint PosFromChar(UINT nChar) const;
    CPoint GetCharPos(long lChar) const;
    int CharFromPos(CPoint pt) const;
    BOOL SetTargetDevice(HDC hDC, long lLineWidth);
    BOOL SetTargetDevice(CDC &dc, long lLineWidth);
    void GetRect(LPRECT lpRect) const;
    void SetRect(LPCRECT lpRect);

    // Formats. The getters return the mask of the attributes that are the same over the whole
    // selection.
    DWORD GetDefaultCharFormat(CHARFORMAT &cf) const;
    DWORD GetDefaultCharFormat(CHARFORMAT2 &cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT &cf);
    BOOL SetDefaultCharFormat(CHARFORMAT2 &cf);
    DWORD GetSelectionCharFormat(CHARFORMAT &cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT2 &cf) const;
    BOOL SetSelectionCharFormat(CHARFORMAT &cf);
    BOOL SetSelectionCharFormat(CHARFORMAT2 &cf);
    DWORD GetParaFormat(PARAFORMAT &pf) const;
    DWORD GetParaFormat(PARAFORMAT2 &pf) const;
    BOOL SetParaFormat(PARAFORMAT &pf);
    BOOL SetParaFormat(PARAFORMAT2 &pf);
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);

    // Searching.
    long FindText(DWORD dwFlags, FINDTEXTEX *pFindText) const;
    long FindText(DWORD dwFlags, FINDTEXT *pFindText) const;
    DWORD FindWordBreak(UINT nCode, DWORD nStart) const;

    // Notifications and streams.
    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD dwEventMask);
    long StreamIn(int nFormat, EDITSTREAM &es);
    long StreamOut(int nFormat, EDITSTREAM &es);

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return const_cast<CRichEditCtrl *>(this)->SendMessage(message, wParam, lParam);
    }
};

// ---- printing -------------------------------------------------------------------------------

struct AfxPrintJob;

class CPrintInfo
{
public:
    CPrintInfo() = default;
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo &) = delete;
    CPrintInfo &operator=(const CPrintInfo &) = delete;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

    BOOL m_bDirect = FALSE;  // print without asking for a printer
    BOOL m_bPreview = FALSE; // the job feeds the preview
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;
    AfxPrintJob *m_pJob = nullptr; // the layer's printer, made by DoPreparePrinting

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

// ---- the view -------------------------------------------------------------------------------

class CRichEditView : public CView
{
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView() = default;
    ~CRichEditView() override;

    // The control that is this view's window.
    CRichEditCtrl &GetRichEditCtrl() const;

    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();

    // Character and paragraph formats of the selection, cached until the selection changes.
    CHARFORMAT2 &GetCharFormatSelection();
    PARAFORMAT2 &GetParaFormatSelection();
    void SetCharFormat(CHARFORMAT2 cf);
    void SetParaFormat(PARAFORMAT2 &pf);
    // Toggles an effect over the selection: it is added unless the whole selection has it, in
    // which case it is removed.
    void OnCharEffect(DWORD dwMask, DWORD dwEffect);
    // Checked when the whole selection has the effect, indeterminate (2) when part of it has.
    void OnUpdateCharEffect(CCmdUI *pCmdUI, DWORD dwMask, DWORD dwEffect);
    void OnParaAlign(WORD wAlign);
    void OnColorPick(COLORREF cr);

    // The reflected EN_SELCHANGE; a derived view that handles it calls this first.
    void OnSelChange(NMHDR *pNMHDR, LRESULT *pResult);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    // Printing: the framework's print, direct print and preview commands print the text.
    virtual BOOL OnPreparePrinting(CPrintInfo *pInfo);
    virtual void OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo);
    virtual void OnEndPrinting(CDC *pDC, CPrintInfo *pInfo);
    BOOL DoPreparePrinting(CPrintInfo *pInfo);
    void OnFilePrint();
    void OnFilePrintPreview();
    virtual void OnDraw(CDC *) {}

    DECLARE_MESSAGE_MAP()

protected:
    CHARFORMAT2 m_charformat{};
    PARAFORMAT2 m_paraformat{};
    BOOL m_bSyncCharFormat = TRUE;
    BOOL m_bSyncParaFormat = TRUE;

private:
    void PrintJob(UINT nCommand);
    mutable CRichEditCtrl m_ctrl; // shares this view's handle; never owns the window
};
