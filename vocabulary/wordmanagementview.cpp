/*
 * Lays out, formats and marks the vocabulary view's controls, and routes its commands to handlers
 * defined elsewhere. OnSize keeps the word list and count line in a fixed left column and the
 * example list and example box on the right, records the client size, then lets PlaceBrowsers fill
 * the rest. RefreshColors reapplies both format sets only when the application's colour version
 * has moved on. HighlightListLine keeps the one marked word-list range in m_nMarkStart and
 * m_nMarkEnd, so a new mark always clears the old one first. The query helpers pass straight
 * through to the view's exercise connection.
 */
#include "vocabulary/wordmanagementview.h"

#include "app/quillmerereader.h"
#include "playback/purewmpdialog.h"
#include "playback/textformat.h"

IMPLEMENT_DYNCREATE(CWordManagementView, CFormView)

BEGIN_MESSAGE_MAP(CWordManagementView, CFormView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(ID_UNKOWNWORD, &CWordManagementView::OnUnkownWord)
    ON_UPDATE_COMMAND_UI(ID_UNKOWNWORD, &CWordManagementView::OnUpdateUnkownWord)
    ON_COMMAND(ID_EXPORT_WORD, &CWordManagementView::OnExportWord)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_WORD, &CWordManagementView::OnUpdateVocabularyBook)
    ON_COMMAND(ID_IMPORT_WORD, &CWordManagementView::OnImportWord)
    ON_UPDATE_COMMAND_UI(ID_IMPORT_WORD, &CWordManagementView::OnUpdateVocabularyBook)
    ON_COMMAND(ID_DELETE_ALLWORD, &CWordManagementView::OnDeleteAllWord)
    ON_UPDATE_COMMAND_UI(ID_DELETE_ALLWORD, &CWordManagementView::OnUpdateVocabularyBook)
    ON_COMMAND(ID_RANDOMDIVIDE, &CWordManagementView::OnRandomDivide)
    ON_UPDATE_COMMAND_UI(ID_RANDOMDIVIDE, &CWordManagementView::OnUpdateRandomDivide)
    ON_COMMAND(ID_REALEXAMIDIOMS, &CWordManagementView::OnRealExamIdioms)
    ON_UPDATE_COMMAND_UI(ID_REALEXAMIDIOMS, &CWordManagementView::OnUpdateRealExamIdioms)
    ON_COMMAND(ID_CURRENTUNITWORD, &CWordManagementView::OnCurrentUnitWord)
    ON_UPDATE_COMMAND_UI(ID_CURRENTUNITWORD, &CWordManagementView::OnUpdateCurrentUnitWord)
    ON_COMMAND(ID_CURRENTUNITPHASE, &CWordManagementView::OnCurrentUnitPhase)
    ON_UPDATE_COMMAND_UI(ID_CURRENTUNITPHASE, &CWordManagementView::OnUpdateCurrentUnitPhase)
    ON_COMMAND(ID_CURRENTUNITUNKOWNW, &CWordManagementView::OnCurrentUnitUnkownWord)
    ON_UPDATE_COMMAND_UI(ID_CURRENTUNITUNKOWNW, &CWordManagementView::OnUpdateCurrentUnitUnkownWord)
    ON_COMMAND(ID_PLAYEXAMPLESENTENCE, &CWordManagementView::OnPlayExampleSentence)
    ON_UPDATE_COMMAND_UI(ID_PLAYEXAMPLESENTENCE, &CWordManagementView::OnUpdatePlayExampleSentence)
    ON_COMMAND(ID_OPENPLAYERWND, &CWordManagementView::OnOpenPlayerWnd)
    ON_COMMAND(ID_PLAYTALK, &CWordManagementView::OnPlayTalk)
    ON_UPDATE_COMMAND_UI(ID_OPENPLAYERWND, &CWordManagementView::OnUpdateOpenPlayerWnd)
    ON_COMMAND(ID_GENERATEEXERCISE, &CWordManagementView::OnGenerateExercise)
    ON_COMMAND(ID_CHECKHISTORY, &CWordManagementView::OnCheckHistory)
    ON_COMMAND(ID_JUDGEKOWN, &CWordManagementView::OnJudgeKown)
    ON_UPDATE_COMMAND_UI(ID_JUDGEKOWN, &CWordManagementView::OnUpdateJudge)
    ON_COMMAND(ID_JUDGEUNKOWN, &CWordManagementView::OnJudgeUnkown)
    ON_UPDATE_COMMAND_UI(ID_JUDGEUNKOWN, &CWordManagementView::OnUpdateJudge)
    ON_COMMAND(ID_CHANGEWORD, &CWordManagementView::OnChangeWord)
    ON_UPDATE_COMMAND_UI(ID_CHANGEWORD, &CWordManagementView::OnUpdateChangeWord)
    ON_COMMAND(ID_CHANGEWORD_INTERVAL, &CWordManagementView::OnChangeWordInterval)
    ON_UPDATE_COMMAND_UI(ID_CHANGEWORD_INTERVAL, &CWordManagementView::OnUpdateChangeWordInterval)
    ON_COMMAND(ID_OUTLINEWORD, &CWordManagementView::OnOutlineWord)
    ON_UPDATE_COMMAND_UI(ID_OUTLINEWORD, &CWordManagementView::OnUpdateOutlineWord)
    ON_COMMAND(ID_REALEXAMWORD, &CWordManagementView::OnRealExamWord)
    ON_UPDATE_COMMAND_UI(ID_REALEXAMWORD, &CWordManagementView::OnUpdateRealExamWord)
END_MESSAGE_MAP()

namespace {

// Builds the character format that every format setter here starts from; CFE_BOLD is set only when
// the mask carries CFM_BOLD, so a mask without it leaves the boldness alone. nTwips is in
// twentieths of a point: 240 gives 12 pt.
CHARFORMAT2 ListFormat(const CString &strFace, DWORD dwMask, int nTwips, COLORREF crText)
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = dwMask;
    cf.dwEffects = (dwMask & CFM_BOLD) ? CFE_BOLD : 0; // automatic colour off
    SetFormatFaceName(cf, strFace);
    cf.bCharSet = BYTE(theApp.m_nFontCharset);
    cf.yHeight = nTwips;
    cf.crTextColor = crText;
    return cf;
}

} // namespace

// OnSize can arrive before DoDataExchange has attached the controls, so one without a window is
// skipped rather than moved.
void CWordManagementView::PlaceControl(CWnd &wnd, int x, int y, int cx, int cy)
{
    if (wnd.GetSafeHwnd())
        wnd.MoveWindow(x, y, cx, cy, TRUE);
}

void CWordManagementView::NavigateBrowser(CExplorer1 &browser, const CString &strUrl)
{
    if (!browser.GetSafeHwnd())
        return;
    // A zero-initialised VARIANT is VT_EMPTY, so Navigate gets none of its optional flags, frame,
    // post data or headers.
    VARIANT empty{};
    browser.Navigate(strUrl, &empty, &empty, &empty, &empty);
}

CWordManagementView::CWordManagementView() : CFormView(IDD)
{}

void CWordManagementView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_RICHEDIT1, m_editWordList);
    DDX_Control(pDX, IDC_FORM_RICHEDIT2, m_editCount);
    DDX_Control(pDX, IDC_FORM_RICHEDIT3, m_editExamples);
    DDX_Control(pDX, IDC_FORM_RICHEDIT4, m_editExample);
    DDX_Control(pDX, IDC_FORM_EXPLORER1, m_browserWord);
    DDX_Control(pDX, IDC_FORM_EXPLORER2, m_browserRoot);
}

void CWordManagementView::OnSize(UINT nType, int cx, int cy)
{
    m_cx = cx;
    m_cy = cy;
    PlaceControl(m_editWordList, 0, 0, kListWidth, cy - 30);
    PlaceControl(m_editCount, 0, cy - 30, kListWidth, 30);
    PlaceControl(m_editExamples, kListWidth, 0, cx - kListWidth, cy / 3 - 40);
    PlaceControl(m_editExample, kListWidth, cy / 3 - 40, cx - kListWidth, 80);
    PlaceBrowsers();
    CFormView::OnSize(nType, cx, cy);
}

void CWordManagementView::RefreshColors()
{
    // Equal versions mean these colours are already on the controls; the version is recorded only
    // after both format calls, so a skipped control is simply formatted with the next change.
    if (theApp.m_nWordViewColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    ApplyListFormat();
    theApp.m_nWordViewColorVersion = theApp.m_nColorVersion;
}

void CWordManagementView::ApplyTextFormat()
{
    if (m_editWordList.GetSafeHwnd()) {
        CHARFORMAT2 cf = ListFormat(theApp.m_strFontName,
                                    CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD, 240,
                                    theApp.m_crText);
        m_editWordList.SetDefaultCharFormat(cf);
        m_editWordList.SetBackgroundColor(FALSE, theApp.m_crBack);
    }
    if (m_editExamples.GetSafeHwnd()) {
        // This mask has no CFM_CHARSET or CFM_BOLD, so the example list keeps its own character
        // set and boldness.
        CHARFORMAT2 cf =
            ListFormat(theApp.m_strFontName, CFM_SIZE | CFM_COLOR | CFM_FACE, 240, theApp.m_crText);
        m_editExamples.SetDefaultCharFormat(cf);
        m_editExamples.SetBackgroundColor(FALSE, theApp.m_crBack);
    }
}

void CWordManagementView::ApplyListFormat()
{
    const DWORD mask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD;
    if (m_editCount.GetSafeHwnd()) {
        CHARFORMAT2 cf = ListFormat(theApp.m_strFontName, mask, 240, 0xFF0000);
        m_editCount.SetDefaultCharFormat(cf);
        m_editCount.SetBackgroundColor(FALSE, 0x1299FF);
        m_editCount.SetReadOnly(TRUE);
    }
    if (m_editExample.GetSafeHwnd()) {
        // The example box ignores the interface font: always Arial at 280 twips (14 pt).
        CHARFORMAT2 cf = ListFormat("Arial", mask, 280, theApp.m_crText);
        m_editExample.SetDefaultCharFormat(cf);
        m_editExample.SetBackgroundColor(FALSE, theApp.m_crBack);
        m_editExample.SetReadOnly(TRUE);
    }
}

void CWordManagementView::MarkRange(CRichEditCtrl &ctrl, long nStart, long nEnd)
{
    // An empty or reversed range returns before SetSel, so the control's selection is left as it
    // was; otherwise the marked range stays selected.
    if (nEnd <= nStart)
        return;
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = 0xFFFFFF;
    cf.crBackColor = 0x578B2E;
    ctrl.SetSel(nStart, nEnd);
    ctrl.SetSelectionCharFormat(cf);
}

void CWordManagementView::HighlightListLine(long nStart, long nEnd)
{
    // Unmarking goes first, so a new range that overlaps the old one ends up marked. The default
    // format is what ApplyTextFormat set, so the old range returns to the list's plain look.
    if (m_nMarkEnd > m_nMarkStart) {
        CHARFORMAT2 cfPlain{};
        cfPlain.cbSize = sizeof(CHARFORMAT2);
        m_editWordList.GetDefaultCharFormat(cfPlain);
        m_editWordList.SetSel(m_nMarkStart, m_nMarkEnd);
        m_editWordList.SetSelectionCharFormat(cfPlain);
    }
    MarkRange(m_editWordList, nStart, nEnd);
    m_nMarkStart = nStart;
    m_nMarkEnd = nEnd;
}

void CWordManagementView::MeasureListLines()
{
    if (!m_editWordList.GetSafeHwnd())
        return;
    int nLineHeight = 0;
    if (m_editWordList.GetLineCount() > 1)
        nLineHeight = m_editWordList.PosFromChar(UINT(m_editWordList.LineIndex(1))).y
                      - m_editWordList.PosFromChar(UINT(m_editWordList.LineIndex(0))).y;
    // One line, or lines reported at the same height, would divide by zero; a height of 1 makes
    // the count the client height in pixels.
    if (nLineHeight == 0)
        nLineHeight = 1;
    CRect rcClient;
    m_editWordList.GetClientRect(rcClient);
    m_nVisibleLines = rcClient.Height() / nLineHeight;
}

void CWordManagementView::SetTextMargins(int nMargin)
{
    for (CRichEditCtrl *pEdit : {&m_editWordList, &m_editCount, &m_editExamples, &m_editExample}) {
        if (!pEdit->GetSafeHwnd())
            continue;
        CRect rect;
        pEdit->GetRect(rect);
        // GetRect returns the current formatting rectangle, so each call narrows it further; a
        // rectangle of 20 px or less is left alone.
        if (rect.Width() > 20 && rect.Height() > 20) {
            rect.left += nMargin;
            rect.right -= nMargin;
            pEdit->SetRect(rect);
        }
    }
}

void CWordManagementView::PlacePlayerWnd()
{
    CPureWMPDialog *pVideoWnd = theApp.m_pPureWmpDlg;
    if (!pVideoWnd || !pVideoWnd->GetSafeHwnd())
        return;
    // The window is hidden before it is moved, and m_staticVideo is stretched to the full 500 x
    // 400 client area.
    pVideoWnd->ShowWindow(SW_HIDE);
    pVideoWnd->MoveWindow(theApp.m_nScreenCx - 500, 50, 500, 400);
    if (pVideoWnd->m_staticVideo.GetSafeHwnd())
        pVideoWnd->m_staticVideo.MoveWindow(0, 0, 500, 400);
    // theApp keeps the placement as the string "true", not a bool.
    theApp.m_strPlayerWndPlaced = "true";
}

int CWordManagementView::GetArrayValue(const CArray<int, int> &arrValues, int i)
{
    // For an array of three, i = 2 gives element 2 while i = 3 or i = -1 gives 0.
    return i >= 0 && i < int(arrValues.GetSize()) ? arrValues[i] : 0;
}

CString CWordManagementView::FilePathToUtf8(const CString &strPath)
{
    // An empty path stays empty and never reaches ToOsPath.
    return strPath.IsEmpty() ? CString() : CString(ToOsPath(strPath));
}

const SqlTable *CWordManagementView::GetTable(const char *pszSql,
                                              const std::vector<SqlValue> &params)
{
    // Each query's result replaces the previous one, so a table pointer from an earlier call is
    // not read after the next query.
    return m_db.GetTable(pszSql, params);
}

const char *CWordManagementView::GetCell(const SqlTable *pResult, int nRow, int nColumn)
{
    // Static so that helpers without the view can read cells through the connection class.
    return CExerciseConnection::GetCell(pResult, nRow, nColumn);
}
