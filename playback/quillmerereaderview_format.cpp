// The reading view's text-format group: text and background colour, bold, italic, underline,
// margins, font face and size, the ribbon's font controls following the selection, and
// printing.

#include <algorithm>

#include "app/quillmerereader.h"
#include "platform/richedit/printjob.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "resources/resource.h"

namespace {

constexpr int kMarginStep = 20; // pixels per side
constexpr long kMinTwips = 20, kMaxTwips = 32760;

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

} // namespace

CMFCRibbonBaseElement *CQuillmereReaderView::FindRibbonElement(UINT nID) const
{
    auto *pFrame = DYNAMIC_DOWNCAST(CFrameWndEx, GetParentFrame());
    CMFCRibbonBar *pRibbon = pFrame ? pFrame->GetRibbonBar() : nullptr;
    return pRibbon ? pRibbon->FindByID(nID) : nullptr;
}

void CQuillmereReaderView::OnUpdateFormatCommand(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(!theApp.m_strScriptLoaded.IsEmpty());
}

// Automatic colour (-1) is kept as the system's window-text colour, so that every window that
// takes theApp.m_crText later shows what the view shows.
void CQuillmereReaderView::OnFontColor()
{
    auto *pButton = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, FindRibbonElement(ID_FONT_COLOR));
    if (!pButton)
        return;
    const COLORREF crChosen = pButton->GetColor();
    theApp.m_crText = crChosen == COLORREF(-1) ? GetSysColor(COLOR_WINDOWTEXT) : crChosen;
    FrameCommand(ID_REFRESH_TREE_COLORS);
    SetWholeTextColor(theApp.m_crText);
    ++theApp.m_nColorVersion;
}

void CQuillmereReaderView::OnBackColor()
{
    auto *pButton = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, FindRibbonElement(ID_BUTTON_BACKCOLOR));
    if (!pButton)
        return;
    const COLORREF crChosen = pButton->GetColor();
    theApp.m_crBack = crChosen == COLORREF(-1) ? GetSysColor(COLOR_WINDOW) : crChosen;
    GetRichEditCtrl().SetBackgroundColor(FALSE, theApp.m_crBack);
    ++theApp.m_nColorVersion;
    FrameCommand(ID_REFRESH_TREE_COLORS);
}

void CQuillmereReaderView::OnFontBold()
{
    StartCharEffect(800);
}

void CQuillmereReaderView::OnFontItalic()
{
    StartCharEffect(900);
}

void CQuillmereReaderView::OnFontUnderline()
{
    StartCharEffect(1000);
}

void CQuillmereReaderView::OnUpdateFontBold(CCmdUI *pCmdUI)
{
    OnUpdateCharEffect(pCmdUI, CFM_BOLD, CFE_BOLD);
}

void CQuillmereReaderView::OnUpdateFontItalic(CCmdUI *pCmdUI)
{
    OnUpdateCharEffect(pCmdUI, CFM_ITALIC, CFE_ITALIC);
}

void CQuillmereReaderView::OnUpdateFontUnderline(CCmdUI *pCmdUI)
{
    OnUpdateCharEffect(pCmdUI, CFM_UNDERLINE, CFE_UNDERLINE);
}

// The talk pauses while the whole text is selected; the timer toggles the effect a second later.
void CQuillmereReaderView::StartCharEffect(UINT_PTR nTimer)
{
    if (theApp.m_strPlayerState == "OnPlay")
        FrameCommand(ID_PAUSE);
    SetFocus();
    GetRichEditCtrl().SetSel(0, -1);
    SetTimer(nTimer, 1000, nullptr);
}

// One-shot: the effect toggled over the whole text, and a paused talk resumes. The effect's
// mask bit is the effect's own bit.
void CQuillmereReaderView::ToggleCharEffect(UINT_PTR nTimer, DWORD dwEffect)
{
    KillTimer(nTimer);
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(0, -1);
    m_bSyncCharFormat = TRUE; // other code formats the text without telling the view
    OnCharEffect(dwEffect, dwEffect);
    ctrl.SetSel(0, 0);
    if (theApp.m_strPlayerState == "OnPause")
        FrameCommand(ID_PLAY);
}

void CQuillmereReaderView::OnIncreaseMargins()
{
    ShiftMargins(kMarginStep);
}

void CQuillmereReaderView::OnDecreaseMargins()
{
    ShiftMargins(-kMarginStep);
}

// Each formatting rectangle moves in (or out) by the pixels on every side, unless it is 20
// pixels wide or high or less.
void CQuillmereReaderView::ShiftMargins(int nPixels)
{
    auto shift = [nPixels](CRichEditCtrl &ctrl) {
        CRect rc;
        ctrl.GetRect(&rc);
        if (rc.Width() <= kMarginStep || rc.Height() <= kMarginStep)
            return;
        rc.DeflateRect(nPixels, nPixels);
        ctrl.SetRect(&rc);
    };
    shift(GetRichEditCtrl());
    if (m_pChnTip && m_pChnTip->m_richChn.GetSafeHwnd())
        shift(m_pChnTip->m_richChn);
    UpdateVisibleLines();
}

void CQuillmereReaderView::OnFontFace()
{
    auto *pCombo = DYNAMIC_DOWNCAST(CMFCRibbonFontComboBox, FindRibbonElement(ID_FONT_FONT));
    if (!pCombo)
        return;
    const CString strName = pCombo->GetEditText();
    if (pCombo->FindItem(strName) < 0) {
        m_bSyncCharFormat = TRUE;
        pCombo->SetEditText(GetCharFormatSelection().szFaceName);
        CString strFormat, strMessage;
        strFormat.LoadString(IDS_UNKNOWN_FONT);
        strMessage.Format(strFormat, (LPCTSTR)strName);
        theApp.PostStatusMessage(strMessage, "warning", 5000);
        return;
    }
    theApp.m_strFontName = strName;
    ++theApp.m_nColorVersion;
    ApplyTextFormat();
    UpdateVisibleLines();
}

void CQuillmereReaderView::OnFontSize()
{
    auto *pCombo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, FindRibbonElement(ID_FONT_FONTSIZE));
    if (!pCombo)
        return;
    const long lTwips = PointsTextToTwips(pCombo->GetEditText());
    if (lTwips == -2 || (lTwips >= 0 && lTwips < kMinTwips) || lTwips > kMaxTwips) {
        m_bSyncCharFormat = TRUE;
        pCombo->SetEditText(TwipsToPointsText(GetCharFormatSelection().yHeight));
        theApp.PostStatusMessage("The number must be between 1 and 1638.", "error", 5000);
        return;
    }
    if (lTwips > 0) {
        theApp.m_nFontSize = int(lTwips / 20);
        CRichEditCtrl &ctrl = GetRichEditCtrl();
        ctrl.SetSel(0, -1);
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(CHARFORMAT2);
        cf.dwMask = CFM_SIZE;
        cf.yHeight = lTwips;
        SetCharFormat(cf);
        ctrl.SetSel(0, 0);
        ++theApp.m_nColorVersion;
        if (m_pChnTip && m_pChnTip->m_richChn.GetSafeHwnd())
            m_pChnTip->ApplyTextFormat();
    }
    UpdateVisibleLines();
}

// The number is read whole, as integer and fraction digits, and point x 20 rounded to the
// nearest twip: adding fraction digits one by one in binary made "2.35" 46.999... and so 46.
// Fraction digits past the ninth cannot change a rounding whose halfway points have at most
// three decimals, and an integer part past twelve digits is far above every size.
long CQuillmereReaderView::PointsTextToTwips(LPCTSTR lpszText)
{
    constexpr long long kMaxTwips = 2147483647LL;
    const char *p = lpszText ? lpszText : "";
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return -1;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long nWhole = 0;
    int nDigits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++nDigits)
        if (nWhole < 1000000000000LL)
            nWhole = nWhole * 10 + (*p - '0');
    long long nFraction = 0, nScale = 1;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++nDigits)
            if (nScale < 1000000000LL) {
                nFraction = nFraction * 10 + (*p - '0');
                nScale *= 10;
            }
    }
    while (IsBlank(*p))
        ++p;
    if (nDigits == 0 || *p)
        return -2;
    if (bNegative)
        return 0;
    const long long nTwips = nWhole * 20 + (nFraction * 20 * 2 + nScale) / (2 * nScale);
    return long(std::min(nTwips, kMaxTwips));
}

CString CQuillmereReaderView::TwipsToPointsText(long lTwips)
{
    CString strText;
    if (lTwips < 0)
        return strText;
    const long nHalfPoints = (lTwips + 5) / 10;
    if (nHalfPoints % 2 == 0)
        strText.Format("%ld", nHalfPoints / 2);
    else
        strText.Format("%.1f", nHalfPoints / 2.0);
    return strText;
}

void CQuillmereReaderView::OnSelChange(NMHDR *pNMHDR, LRESULT *pResult)
{
    CRichEditView::OnSelChange(pNMHDR, pResult);
    NoteDoubleClickedWord();
    if (GetFocus() == this)
        UpdateRibbonFontControls();
}

// A face the combo does not list still shows in it, so that the box names the font in use.
void CQuillmereReaderView::UpdateRibbonFontControls()
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    const DWORD dwSame = GetRichEditCtrl().GetSelectionCharFormat(cf);
    auto *pFont = DYNAMIC_DOWNCAST(CMFCRibbonFontComboBox, FindRibbonElement(ID_FONT_FONT));
    if (pFont && !pFont->HasFocus() && !pFont->IsDroppedDown()) {
        if ((dwSame & CFM_FACE) && (dwSame & CFM_CHARSET)) {
            if (!pFont->SetFont(cf.szFaceName, cf.bCharSet))
                pFont->SetEditText(cf.szFaceName);
        } else {
            pFont->SetEditText("");
        }
    }
    if (auto *pSize = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, FindRibbonElement(ID_FONT_FONTSIZE)))
        pSize->SetEditText(TwipsToPointsText(cf.yHeight));
    SetFocus();
}

BOOL CQuillmereReaderView::OnPreparePrinting(CPrintInfo *pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CQuillmereReaderView::OnBeginPrinting(CDC *, CPrintInfo *)
{}

// A print that could not be made is told; a print file is never left in part.
void CQuillmereReaderView::OnEndPrinting(CDC *, CPrintInfo *pInfo)
{
    CString strFile;
    if (!AfxPrintJobFailed(pInfo, &strFile))
        return;
    theApp.PostStatusMessageKind(
        1, strFile.IsEmpty() ? CString("打印失败！") : "打印失败，无法写入文件[" + strFile + "]！",
        5);
}
