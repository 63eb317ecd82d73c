#include "playback/quillmerereaderview.h"

#include "app/quillmerereader.h"
#include "playback/mainplayer.h"
#include "playback/showchndlg.h"
#include "playback/textformat.h"
#include "resources/resource.h"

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
END_MESSAGE_MAP()

CQuillmereReaderView::~CQuillmereReaderView()
{
    if (m_pDb)
        sqlite3_close(m_pDb);
    delete m_pChnTip; // its window went with the view's, or goes now
}

BOOL CQuillmereReaderView::PreCreateWindow(CREATESTRUCT &cs)
{
    return CRichEditView::PreCreateWindow(cs);
}

// The text is the whole picture; the document holds nothing to draw.
void CQuillmereReaderView::OnDraw(CDC *)
{}

void CQuillmereReaderView::FillTextFormat()
{
    m_cfWork = CHARFORMAT2{};
    m_cfWork.cbSize = sizeof(CHARFORMAT2);
    m_cfWork.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD;
    m_cfWork.dwEffects = CFE_BOLD; // automatic colour off
    m_cfWork.yHeight = theApp.m_nFontSize * 20;
    m_cfWork.crTextColor = theApp.m_crText;
    SetFormatFaceName(m_cfWork, theApp.m_strFontName);
}

void CQuillmereReaderView::ApplyTextFormat()
{
    FillTextFormat();
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(0, -1);
    ctrl.SetBackgroundColor(FALSE, theApp.m_crBack);
    ctrl.SetSelectionCharFormat(m_cfWork);
    ctrl.SetDefaultCharFormat(m_cfWork);
    ctrl.SetSel(0, 0);
}

void CQuillmereReaderView::RefreshColors()
{
    if (theApp.m_nViewColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    if (!theApp.m_strChnTipCreated.IsEmpty() && m_pChnTip)
        m_pChnTip->ApplyTextFormat();
    theApp.m_nViewColorVersion = theApp.m_nColorVersion;
}
