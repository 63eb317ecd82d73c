#include "playback/doublelangformview.h"

#include <algorithm>

#include "app/quillmerereader.h"
#include "playback/textformat.h"
#include "playback/wordlookup.h"

IMPLEMENT_DYNCREATE(CDoubleLangFormView, CFormView)

BEGIN_MESSAGE_MAP(CDoubleLangFormView, CFormView)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDoubleLangFormView::CDoubleLangFormView() : CFormView(IDD)
{}

void CDoubleLangFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_LIST, m_list);
    DDX_Control(pDX, IDC_FORM_RICHEDIT1, m_edit);
}

void CDoubleLangFormView::LoadBilingualText()
{
    if (!m_edit.GetSafeHwnd())
        return;
    if (m_list.GetSafeHwnd())
        m_list.ShowWindow(SW_HIDE);
    // The text fills the view; the size of its making came before the control was bound.
    CRect rcClient;
    GetClientRect(&rcClient);
    m_edit.MoveWindow(0, 0, rcClient.Width(), rcClient.Height(), TRUE);
    // The lines keep their own line ends, so each Chinese line stands under its English line.
    CString strText;
    const INT_PTR nCount = std::min(theApp.m_arrEngLines.GetSize(), theApp.m_arrChnLines.GetSize());
    for (INT_PTR i = 0; i < nCount; ++i) {
        CString strNumber;
        strNumber.Format("%d.", int(i + 1));
        strText += strNumber + theApp.m_arrEngLines[i] + (i < 10 ? kShortIndent : kLongIndent)
                   + theApp.m_arrChnLines[i];
    }
    m_edit.SetWindowText(strText);
    ApplyTextFormat();
    SetTimer(100, 100, nullptr);
    m_nLastSentence = 0;
    m_edit.SetSel(0, 0);
}

void CDoubleLangFormView::ApplyTextFormat()
{
    if (!m_edit.GetSafeHwnd())
        return;
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_CHARSET;
    cf.dwEffects = CFE_BOLD; // automatic colour off
    SetFormatFaceName(cf, theApp.m_strFontName);
    cf.bCharSet = BYTE(theApp.m_nFontCharset);
    cf.crTextColor = theApp.m_crText;
    cf.yHeight = theApp.m_nFontSize * 20;
    m_edit.SetBackgroundColor(FALSE, theApp.m_crBack);
    m_edit.SetSel(0, -1);
    m_edit.SetSelectionCharFormat(cf);
    m_edit.SetSel(0, 0);
}

void CDoubleLangFormView::RefreshColors()
{
    if (theApp.m_nBilingualColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    theApp.m_nBilingualColorVersion = theApp.m_nColorVersion;
}

void CDoubleLangFormView::OnSize(UINT nType, int cx, int cy)
{
    if (m_edit.GetSafeHwnd())
        m_edit.MoveWindow(0, 0, cx, cy, TRUE);
    CFormView::OnSize(nType, cx, cy);
}

BOOL CDoubleLangFormView::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->message == WM_LBUTTONDBLCLK)
        SetTimer(200, 200, nullptr); // the control has selected the word by then
    return CFormView::PreTranslateMessage(pMsg);
}

void CDoubleLangFormView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 100)
        FollowCurrentSentence();
    if (nIDEvent == 200) {
        KillTimer(200);
        LookUpSelection();
    }
}

// The entry of sentence i starts with "i+1."; the entry found before it is selected, from its
// number to the character before the current number.
void CDoubleLangFormView::FollowCurrentSentence()
{
    const int nCurrent = theApp.m_nCurSentence;
    if (nCurrent == m_nLastSentence || !m_edit.GetSafeHwnd())
        return;
    m_nLastSentence = nCurrent;

    CString strNumber;
    strNumber.Format("%d.", nCurrent + 1);
    FINDTEXTEX find{};
    find.chrg.cpMin = 0;
    find.chrg.cpMax = -1;
    find.lpstrText = strNumber.GetString();
    const long nFound = m_edit.FindText(FR_DOWN, &find);
    if (nFound > 0) {
        m_edit.SetSel(find.chrgText);
        long nStart = 0, nEnd = 0;
        m_edit.GetSel(nStart, nEnd);
        if (theApp.m_nBilingualLastLine > 1)
            m_edit.SetSel(theApp.m_nBilingualLastLine + 1, nStart - 1);
        theApp.m_nBilingualLastLine = int(nStart - 1);
    }

    // Each entry takes two lines.
    const int nFirst = m_edit.GetFirstVisibleLine();
    if (2 * nCurrent - nFirst > theApp.m_nVisibleLines - 4) {
        int nScroll = theApp.m_nVisibleLines - 6;
        // A window of a few lines brings the entry's line to the top, never scrolls back.
        if (nScroll < 1)
            nScroll = 2 * nCurrent - nFirst;
        m_edit.LineScroll(nScroll);
    }
}

void CDoubleLangFormView::LookUpSelection()
{
    theApp.m_strViewStarted = "started";
    if (!m_edit.GetSafeHwnd())
        return;
    CString strText = m_edit.GetSelText();
    strText.Trim();
    CWordLookup *pLookup = GetWordLookup();
    if (strText.IsEmpty() || !pLookup)
        return;
    // The pane shows what it looks up, even after a silent hover look-up.
    theApp.m_strSilentLookup.Empty();
    pLookup->ShowWord(strText);
    if (CWnd *pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, ID_OPENDICT, 0);
}
