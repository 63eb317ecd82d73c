// The reading view's text layouts ("script", "para", "engchn"), the caption strip's command and
// the wheel.

#include <algorithm>
#include <cstring>

#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"

namespace {

constexpr long kNoWrapWidth = 500000; // twips: wider than any line
constexpr int kSentencesBeforeBreak = 20;
constexpr int kWheelLines = 10;
const char kIndent[] = "    ";

bool ScriptCommandsEnabled()
{
    return !theApp.m_strScriptLoaded.IsEmpty() && theApp.m_bHasScript != 0;
}

CString OnOneLine(CString strLine)
{
    strLine.Replace("\n", " ");
    return strLine;
}

bool StartsWithCapital(const CString &strLine)
{
    return !strLine.IsEmpty() && strLine[0] >= 'A' && strLine[0] <= 'Z';
}

// Sentences run together; a paragraph of at least 20 sentences ends before a sentence that
// starts with a capital letter. Each sentence's extra characters in front (indents and breaks)
// go to pOffsets.
CString ComposeParagraphs(int *pOffsets)
{
    CString strText;
    const int nLines = std::min(int(theApp.m_arrEngLines.GetSize()), MAX_SENTENCE_COUNT);
    int nInserted = 0, nInParagraph = 0;
    for (int i = 0; i < nLines; ++i) {
        CString strLine = theApp.m_arrEngLines[i];
        if (i == 0) {
            strLine = kIndent + strLine;
            nInserted = 4;
        }
        strLine = OnOneLine(strLine);
        ++nInParagraph;
        if (nInParagraph > kSentencesBeforeBreak && StartsWithCapital(strLine)) {
            strText += "\n";
            strLine = kIndent + strLine;
            nInParagraph = 0;
            nInserted += 5;
        }
        pOffsets[i] = nInserted;
        strText += strLine;
    }
    return strText;
}

// Each English line, then its Chinese line, as far as both languages go.
CString ComposeBilingual()
{
    CString strText;
    const int nPairs =
        int(std::min(theApp.m_arrEngLines.GetSize(), theApp.m_arrChnLines.GetSize()));
    for (int i = 0; i < nPairs; ++i) {
        strText += OnOneLine(theApp.m_arrEngLines[i]) + "\n";
        strText += OnOneLine(theApp.m_arrChnLines[i]) + "\n";
    }
    return strText;
}

} // namespace

void CQuillmereReaderView::SetDisplayLayout(const char *pszMode, long lLineWidth)
{
    RecordPendingPositions(); // while the loaded "script" text is still shown
    theApp.m_strDisplayMode = pszMode;
    if (CDC *pDC = GetDC()) {
        GetRichEditCtrl().SetTargetDevice(*pDC, lLineWidth);
        ReleaseDC(pDC);
    }
    RenderScriptText();
}

void CQuillmereReaderView::OnScriptScript()
{
    SetDisplayLayout("script", kNoWrapWidth);
}

void CQuillmereReaderView::OnScriptPara()
{
    SetDisplayLayout("para", 0);
}

void CQuillmereReaderView::OnScriptDouble()
{
    SetDisplayLayout("engchn", kNoWrapWidth);
}

void CQuillmereReaderView::RenderScriptText()
{
    // Vocabulary marks belong to the old text; its replacement drops their formats. The phrase
    // ranges would point into the new text, so the hover look-up forgets them too.
    m_bWordMarks = 0;
    m_bPhraseMarks = 0;
    m_nMarkCount = 0;

    m_strText.Empty();
    std::memset(theApp.m_arrSentenceOffset, 0, sizeof theApp.m_arrSentenceOffset);
    const CString &strMode = theApp.m_strDisplayMode;
    if (strMode == "script") {
        for (INT_PTR i = 0; i < theApp.m_arrEngLines.GetSize(); ++i)
            m_strText += theApp.m_arrEngLines[i];
    } else if (strMode == "para") {
        m_strText = ComposeParagraphs(theApp.m_arrSentenceOffset);
    } else if (strMode == "engchn") {
        m_strText = ComposeBilingual();
    }

    // The text in the program's format in one step, as the text format would leave it.
    FillTextFormat();
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetBackgroundColor(FALSE, theApp.m_crBack);
    ctrl.SetTextWithFormat(m_strText, m_cfWork);
    m_bSyncCharFormat = TRUE;
    ctrl.LineScroll(-3000);

    // The current sentence stays selected, when it is one of the table.
    int nStart = 0, nEnd = 0;
    if (GetSentenceRange(theApp.m_nCurSentence, nStart, nEnd)) {
        m_nSelStart = nStart;
        m_nSelEnd = nEnd;
        ctrl.SetSel(m_nSelStart, m_nSelEnd);
    }
}

void CQuillmereReaderView::OnShowChn()
{
    const bool bCreated = m_pChnTip && m_pChnTip->GetSafeHwnd();
    if (!theApp.m_strShowChn.IsEmpty()) {
        theApp.m_strShowChn.Empty();
        if (bCreated)
            m_pChnTip->ShowWindow(SW_HIDE);
        return;
    }
    theApp.m_strShowChn = "true";
    if (bCreated) {
        m_pChnTip->ShowWindow(SW_SHOWNOACTIVATE);
        PlaceChnTip();
    }
}

void CQuillmereReaderView::OnUpdateScriptScript(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ScriptCommandsEnabled());
    pCmdUI->SetCheck(theApp.m_strDisplayMode == "script");
}

void CQuillmereReaderView::OnUpdateScriptPara(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ScriptCommandsEnabled());
    pCmdUI->SetCheck(theApp.m_strDisplayMode == "para");
}

void CQuillmereReaderView::OnUpdateScriptDouble(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ScriptCommandsEnabled());
    pCmdUI->SetCheck(theApp.m_strDisplayMode == "engchn");
}

void CQuillmereReaderView::OnUpdateShowChn(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(ScriptCommandsEnabled());
    pCmdUI->SetCheck(!theApp.m_strShowChn.IsEmpty());
}

BOOL CQuillmereReaderView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    GetRichEditCtrl().LineScroll(zDelta >= 0 ? -kWheelLines : kWheelLines);
    return TRUE;
}
