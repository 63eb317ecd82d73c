/*
 * Wires the reading view's window messages and ribbon commands to their handlers, and keeps the
 * view's text in the program's font and colours. RefreshColors compares the program's colour
 * version with the one last applied to the view. When they differ, it calls ApplyTextFormat, which
 * has FillTextFormat build m_cfWork from theApp's face, size and text colour and puts it on the
 * whole text and as the default format. The caption strip gets the same format in that step once
 * it exists. Commands for the main frame go through FrameCommand, and the destructor releases the
 * view's database handle and caption strip.
 */
#include "playback/quillmerereaderview.h"

#include "app/quillmerereader.h"
#include "playback/mainplayer.h"
#include "playback/showchndlg.h"
#include "playback/textformat.h"
#include "resources/resource.h"

// Lets the framework create the view from its runtime class, which the DECLARE_DYNCREATE in the
// header needs.
IMPLEMENT_DYNCREATE(CQuillmereReaderView, CRichEditView)

BEGIN_MESSAGE_MAP(CQuillmereReaderView, CRichEditView)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_SCRIPT_SCRIPT, &CQuillmereReaderView::OnScriptScript)
    ON_COMMAND(ID_SCRIPT_PARA, &CQuillmereReaderView::OnScriptPara)
    ON_COMMAND(ID_SCRIPT_DOUBLE, &CQuillmereReaderView::OnScriptDouble)
    ON_COMMAND(ID_SHOWCHN, &CQuillmereReaderView::OnShowChn)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_SCRIPT, &CQuillmereReaderView::OnUpdateScriptScript)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_PARA, &CQuillmereReaderView::OnUpdateScriptPara)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_DOUBLE, &CQuillmereReaderView::OnUpdateScriptDouble)
    ON_UPDATE_COMMAND_UI(ID_SHOWCHN, &CQuillmereReaderView::OnUpdateShowChn)
    ON_COMMAND(ID_CLICKMODE, &CQuillmereReaderView::OnClickMode)
    ON_UPDATE_COMMAND_UI(ID_CLICKMODE, &CQuillmereReaderView::OnUpdateClickMode)
    ON_COMMAND_RANGE(ID_REPEAT_2, ID_REPEAT_12, &CQuillmereReaderView::OnRepeatSelected)
    ON_COMMAND(ID_CLICK_GETWORD, &CQuillmereReaderView::OnClickGetWord)
    ON_UPDATE_COMMAND_UI(ID_CLICK_GETWORD, &CQuillmereReaderView::OnUpdateClickGetWord)
    ON_COMMAND(ID_TRANSLATE_SITE_A, &CQuillmereReaderView::OnTranslateSiteA)
    ON_COMMAND(ID_TRANSLATE_SITE_B, &CQuillmereReaderView::OnTranslateSiteB)
    ON_COMMAND(ID_TRANSLATE_SELECTION, &CQuillmereReaderView::OnTranslateSelection)
    ON_COMMAND(ID_MARK_WORDS, &CQuillmereReaderView::OnMarkWords)
    ON_COMMAND(ID_MARK_PHRASES, &CQuillmereReaderView::OnMarkPhrases)
    ON_UPDATE_COMMAND_UI(ID_MARK_WORDS, &CQuillmereReaderView::OnUpdateMarkWords)
    ON_UPDATE_COMMAND_UI(ID_MARK_PHRASES, &CQuillmereReaderView::OnUpdateMarkPhrases)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_AUTO_LOOKUP, &CQuillmereReaderView::OnAutoLookup)
    ON_COMMAND_RANGE(ID_MARK_MYWORD, ID_MARK_GRE, &CQuillmereReaderView::OnMarkWordList)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MARK_MYWORD, ID_MARK_GRE,
                               &CQuillmereReaderView::OnUpdateMarkWordList)
    ON_COMMAND(ID_CLEAR_MARKS, &CQuillmereReaderView::OnClearMarks)
    ON_UPDATE_COMMAND_UI(ID_CLEAR_MARKS, &CQuillmereReaderView::OnUpdateClearMarks)
    ON_COMMAND(ID_FONT_COLOR, &CQuillmereReaderView::OnFontColor)
    ON_COMMAND(ID_BUTTON_BACKCOLOR, &CQuillmereReaderView::OnBackColor)
    ON_COMMAND(ID_FONT_BOLD, &CQuillmereReaderView::OnFontBold)
    ON_COMMAND(ID_FONT_ITALIC, &CQuillmereReaderView::OnFontItalic)
    ON_COMMAND(ID_FONT_UNDERLINE, &CQuillmereReaderView::OnFontUnderline)
    ON_COMMAND(ID_INCREASE, &CQuillmereReaderView::OnIncreaseMargins)
    ON_COMMAND(ID_DECREASE, &CQuillmereReaderView::OnDecreaseMargins)
    ON_COMMAND(ID_FONT_FONT, &CQuillmereReaderView::OnFontFace)
    ON_COMMAND(ID_FONT_FONTSIZE, &CQuillmereReaderView::OnFontSize)
    ON_UPDATE_COMMAND_UI(ID_FONT_COLOR, &CQuillmereReaderView::OnUpdateFormatCommand)
    ON_UPDATE_COMMAND_UI(ID_BUTTON_BACKCOLOR, &CQuillmereReaderView::OnUpdateFormatCommand)
    ON_UPDATE_COMMAND_UI(ID_INCREASE, &CQuillmereReaderView::OnUpdateFormatCommand)
    ON_UPDATE_COMMAND_UI(ID_DECREASE, &CQuillmereReaderView::OnUpdateFormatCommand)
    ON_UPDATE_COMMAND_UI(ID_FONT_FONT, &CQuillmereReaderView::OnUpdateFormatCommand)
    ON_UPDATE_COMMAND_UI(ID_FONT_FONTSIZE, &CQuillmereReaderView::OnUpdateFormatCommand)
    ON_UPDATE_COMMAND_UI(ID_FONT_BOLD, &CQuillmereReaderView::OnUpdateFontBold)
    ON_UPDATE_COMMAND_UI(ID_FONT_ITALIC, &CQuillmereReaderView::OnUpdateFontItalic)
    ON_UPDATE_COMMAND_UI(ID_FONT_UNDERLINE, &CQuillmereReaderView::OnUpdateFontUnderline)
    ON_NOTIFY_REFLECT(EN_SELCHANGE, &CQuillmereReaderView::OnSelChange)
    // Print and print preview come with the rich-edit view; direct printing is its print too.
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CRichEditView::OnFilePrint)
    ON_COMMAND(ID_STRIKE_THROUGH, &CQuillmereReaderView::OnStrikeThrough)
    ON_COMMAND(ID_LISTEN_TEST, &CQuillmereReaderView::OnListenTest)
    ON_COMMAND(ID_FOLLOW_READ, &CQuillmereReaderView::OnFollowRead)
    ON_COMMAND(ID_REPEAT_READ, &CQuillmereReaderView::OnRepeatRead)
    ON_UPDATE_COMMAND_UI(ID_LISTEN_TEST, &CQuillmereReaderView::OnUpdateListenTest)
    ON_UPDATE_COMMAND_UI(ID_FOLLOW_READ, &CQuillmereReaderView::OnUpdateFollowRead)
    ON_UPDATE_COMMAND_UI(ID_REPEAT_READ, &CQuillmereReaderView::OnUpdateRepeatRead)
    ON_COMMAND(ID_DOUBLE_LANG, &CQuillmereReaderView::OnDoubleLang)
    ON_UPDATE_COMMAND_UI(ID_DOUBLE_LANG, &CQuillmereReaderView::OnUpdateDoubleLang)
    ON_COMMAND(ID_LISTEN_LEVEL, &CQuillmereReaderView::OnListenLevel)
    ON_COMMAND(ID_CHN_UP, &CQuillmereReaderView::OnChnTipUp)
    ON_COMMAND(ID_CHN_DOWN, &CQuillmereReaderView::OnChnTipDown)
    ON_COMMAND(ID_REPEAT_NEXT, &CQuillmereReaderView::OnRepeatNext)
    ON_UPDATE_COMMAND_UI(ID_REPEAT_NEXT, &CQuillmereReaderView::OnUpdateRepeatNext)
    ON_COMMAND(ID_REPEAT_COUNT, &CQuillmereReaderView::OnRepeatCount)
    ON_COMMAND(ID_PAUSE_FACTOR, &CQuillmereReaderView::OnPauseFactor)
END_MESSAGE_MAP()

CQuillmereReaderView::~CQuillmereReaderView()
{
    // m_pDb starts null, so the connection is closed only when one is held.
    if (m_pDb)
        sqlite3_close(m_pDb);
    // Deleting a null m_pChnTip does nothing, so a view whose strip was never created needs no
    // check.
    delete m_pChnTip; // its window went with the view's, or goes now
}

BOOL CQuillmereReaderView::PreCreateWindow(CREATESTRUCT &cs)
{
    // The window style stays as the rich-edit view sets it.
    return CRichEditView::PreCreateWindow(cs);
}

// Without it the empty view would show the control's own white until the first talk opens.
void CQuillmereReaderView::OnInitialUpdate()
{
    CRichEditView::OnInitialUpdate();
    // Acts only when the colour version has moved on since it was last applied, so text that is
    // already current is left untouched.
    RefreshColors();
}

// The text is the whole picture; the document holds nothing to draw.
void CQuillmereReaderView::OnDraw(CDC *)
{}

// SendMessage returns only after the frame's handler has run, so the caller's next lines see the
// state that command left behind.
void CQuillmereReaderView::FrameCommand(UINT nID)
{
    if (CWnd *pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, nID, 0);
}

void CQuillmereReaderView::FillTextFormat()
{
    // Zeroing first drops every mask bit and effect left from an earlier call, so only the four
    // masked properties below take effect.
    m_cfWork = CHARFORMAT2{};
    m_cfWork.cbSize = sizeof(CHARFORMAT2);
    // With CFM_BOLD in the mask and CFE_BOLD in the effects the text is bold, and CFM_COLOR
    // without CFE_AUTOCOLOR makes crTextColor apply.
    m_cfWork.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD;
    m_cfWork.dwEffects = CFE_BOLD; // automatic colour off
    // yHeight is in twips, 20 per point, so a size of 12 gives 240.
    m_cfWork.yHeight = theApp.m_nFontSize * 20;
    m_cfWork.crTextColor = theApp.m_crText;
    SetFormatFaceName(m_cfWork, theApp.m_strFontName);
}

void CQuillmereReaderView::ApplyTextFormat()
{
    FillTextFormat();
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    // Selecting everything lets SetSelectionCharFormat reach the existing text, while
    // SetDefaultCharFormat covers text put in later.
    ctrl.SetSel(0, -1);
    // FALSE tells the control to use the given colour instead of the system window colour.
    ctrl.SetBackgroundColor(FALSE, theApp.m_crBack);
    ctrl.SetSelectionCharFormat(m_cfWork);
    ctrl.SetDefaultCharFormat(m_cfWork);
    // Collapses the selection so the whole text does not stay highlighted, leaving the caret at 0.
    ctrl.SetSel(0, 0);
}

void CQuillmereReaderView::RefreshColors()
{
    // Equal versions mean the colours are already applied. The format commands move
    // m_nColorVersion on when colours, face or size change.
    if (theApp.m_nViewColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    // The strip is formatted only once it exists, with m_strChnTipCreated set and the pointer
    // held.
    if (!theApp.m_strChnTipCreated.IsEmpty() && m_pChnTip)
        m_pChnTip->ApplyTextFormat();
    // Storing the version after applying makes the next call return at once until the colours
    // change again. For example, versions 4 against 3 apply and store 4, and then 4 against 4
    // skips.
    theApp.m_nViewColorVersion = theApp.m_nColorVersion;
}
