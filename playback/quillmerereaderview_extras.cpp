// Commands of the reading view that no ribbon element, menu item or accelerator sends (read
// modes, listening level, caption position, sentence repeat count, pause factor), and the
// operations nothing calls: file streams, the caption strip's placement beside the current line,
// the text's alignment and colour, and the array read.

#include <algorithm>

#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "resources/resource.h"

namespace {

constexpr int kMaxRepeatCount = 8;

// The stream callbacks: the cookie is the open file.
DWORD ReadFromFile(DWORD_PTR dwCookie, BYTE *pbBuff, LONG cb, LONG *pcb)
{
    *pcb = LONG(reinterpret_cast<CFile *>(dwCookie)->Read(pbBuff, UINT(cb)));
    return 0;
}

DWORD WriteToFile(DWORD_PTR dwCookie, BYTE *pbBuff, LONG cb, LONG *pcb)
{
    reinterpret_cast<CFile *>(dwCookie)->Write(pbBuff, UINT(cb));
    *pcb = cb;
    return 0;
}

} // namespace

void CQuillmereReaderView::OnStrikeThrough()
{
    OnCharEffect(CFM_STRIKEOUT, CFE_STRIKEOUT);
}

void CQuillmereReaderView::OnListenTest()
{
    theApp.m_nReadMode = 3;
}

void CQuillmereReaderView::OnFollowRead()
{
    theApp.m_nReadMode = 1;
}

void CQuillmereReaderView::OnRepeatRead()
{
    theApp.m_nReadMode = 2;
}

void CQuillmereReaderView::OnUpdateListenTest(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nReadMode == 3);
}

void CQuillmereReaderView::OnUpdateFollowRead(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nReadMode == 1);
}

void CQuillmereReaderView::OnUpdateRepeatRead(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nReadMode == 2);
}

void CQuillmereReaderView::OnDoubleLang()
{
    theApp.m_strDoubleLang = theApp.m_strDoubleLang.IsEmpty() ? "true" : "";
}

void CQuillmereReaderView::OnUpdateDoubleLang(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// In the listening test: the first of the levels 1 to 10 whose digits the combo's text holds.
void CQuillmereReaderView::OnListenLevel()
{
    auto *pCombo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, FindRibbonElement(ID_LISTEN_LEVEL));
    if (!pCombo || theApp.m_nReadMode != 3)
        return;
    theApp.m_nListenLevel = 1;
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        CString strLevel;
        strLevel.Format("%d", nLevel);
        if (pCombo->GetEditText().Find(strLevel) >= 0) {
            theApp.m_nListenLevel = nLevel;
            break;
        }
    }
}

void CQuillmereReaderView::OnChnTipUp()
{
    ToggleChnTipPos("Up");
}

void CQuillmereReaderView::OnChnTipDown()
{
    ToggleChnTipPos("Down");
}

void CQuillmereReaderView::ToggleChnTipPos(const char *pszPos)
{
    if (theApp.m_strChnTipPos != pszPos) {
        theApp.m_strChnTipPos = pszPos;
        return;
    }
    theApp.m_strChnTipPos.Empty();
    if (m_pChnTip && m_pChnTip->GetSafeHwnd())
        m_pChnTip->ShowWindow(SW_HIDE);
}

// The running repeat gives up: playback goes on past the sentence.
void CQuillmereReaderView::OnRepeatNext()
{
    theApp.m_nRepeatCount = 0;
}

void CQuillmereReaderView::OnUpdateRepeatNext(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_strPlayerState == "OnPlay" && theApp.m_nRepeatCount > 0);
}

// The repeat count is the number the combo's text starts with, kept within 0 to 8. A count
// starts on the current sentence; 0 ends repeating and plays on.
void CQuillmereReaderView::OnRepeatCount()
{
    auto *pCombo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, FindRibbonElement(ID_REPEAT_COUNT));
    if (!pCombo)
        return;
    theApp.m_nRepeatCount = std::clamp(atoi(pCombo->GetEditText()), 0, kMaxRepeatCount);
    if (theApp.m_nRepeatCount == 0) {
        theApp.m_strRepeatOn.Empty();
        SetTimer(300, 100, nullptr);
        theApp.m_strPlayerState = "OnPlay";
        FrameCommand(ID_PLAY);
        if (auto *pFactor =
                DYNAMIC_DOWNCAST(CMFCRibbonComboBox, FindRibbonElement(ID_PAUSE_FACTOR)))
            pFactor->SetEditText("0.0倍句长");
        theApp.m_dPauseFactor = 0;
        return;
    }
    theApp.m_strRepeatOn = "true";
    const int i = theApp.m_nCurSentence;
    if (!PlaySentenceFromLeadIn(i))
        return;
    SetTimer(400, 50, nullptr);
    HighlightSentence(i);
    ShowChnLine(i);
}

// In follow reading: the first of the factors 0.0 to 3.0 in half steps that the text holds.
void CQuillmereReaderView::OnPauseFactor()
{
    auto *pCombo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, FindRibbonElement(ID_PAUSE_FACTOR));
    if (!pCombo || theApp.m_nReadMode != 1)
        return;
    for (const char *pszFactor : {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}) {
        if (pCombo->GetEditText().Find(pszFactor) >= 0) {
            theApp.m_dPauseFactor = atof(pszFactor);
            return;
        }
    }
}

BOOL CQuillmereReaderView::StreamInTextFile(CString strPath)
{
    return StreamFile(strPath, SF_TEXT, true);
}

BOOL CQuillmereReaderView::StreamInRtfFile(CString strPath)
{
    return StreamFile(strPath, SF_RTF, true);
}

BOOL CQuillmereReaderView::StreamOutRtfFile(CString strPath)
{
    return StreamFile(strPath, SF_RTF, false);
}

BOOL CQuillmereReaderView::StreamFile(CString strPath, int nFormat, bool bIn)
{
    CFile file;
    if (!file.Open(strPath, bIn ? CFile::modeRead : CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
    es.pfnCallback = bIn ? ReadFromFile : WriteToFile;
    if (bIn) {
        GetRichEditCtrl().StreamIn(nFormat, es);
        UpdateVisibleLines();
    } else {
        GetRichEditCtrl().StreamOut(nFormat, es);
    }
    file.Close();
    return es.dwError == 0;
}

// The strip spans the view's width above or below the current sentence's first line, or fills
// the rest of that line to its right.
void CQuillmereReaderView::LayoutChnTip()
{
    if (!m_pChnTip || !m_pChnTip->GetSafeHwnd())
        return;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    const int nFirst = std::max(m_nSelStart, 0);
    const int nLine = int(ctrl.LineFromChar(nFirst));
    const CPoint ptLine = ctrl.PosFromChar(UINT(ctrl.LineIndex(nLine)));
    const int nLineHeight = GetLineHeight();
    CRect rcView;
    GetWindowRect(&rcView);
    CPoint ptTop(0, ptLine.y);
    ClientToScreen(&ptTop);
    CRect rcTip(rcView.left, ptTop.y - kCaptionHeight, rcView.right, ptTop.y);
    if (theApp.m_strChnTipPos == "Down") {
        rcTip.SetRect(rcView.left, ptTop.y + nLineHeight, rcView.right,
                      ptTop.y + nLineHeight + kCaptionHeight);
    } else if (theApp.m_strChnTipPos != "Up") {
        const int nLineEnd = ctrl.LineIndex(nLine) + ctrl.LineLength(ctrl.LineIndex(nLine));
        CPoint ptEnd = ctrl.PosFromChar(UINT(nLineEnd));
        ClientToScreen(&ptEnd);
        rcTip.SetRect(std::min(ptEnd.x, int(rcView.right) - 1), ptTop.y, rcView.right,
                      ptTop.y + kCaptionHeight);
    }
    m_pChnTip->MoveWindow(rcTip.left, rcTip.top, rcTip.Width(), rcTip.Height(), TRUE);
    const int i = theApp.m_nCurSentence;
    m_pChnTip->SetTipText(i >= 0 && i < theApp.m_arrChnLines.GetSize() ? theApp.m_arrChnLines[i]
                                                                       : CString());
}

void CQuillmereReaderView::AlignViewText()
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(0, -1);
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(PARAFORMAT2);
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = theApp.m_strCenterCaption.IsEmpty() ? PFA_LEFT : PFA_CENTER;
    SetParaFormat(pf);
    ctrl.SetSel(0, 0);
}

void CQuillmereReaderView::SetWholeTextColor(COLORREF crText)
{
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetSel(0, -1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = CFM_COLOR;
    cf.dwEffects = 0; // automatic colour off
    cf.crTextColor = crText;
    SetCharFormat(cf);
    ctrl.SetSel(0, 0);
}

int CQuillmereReaderView::GetArrayValue(const CArray<int, int> &arrValues, int nIndex)
{
    return nIndex >= 0 && nIndex < arrValues.GetSize() ? arrValues[nIndex] : 0;
}
