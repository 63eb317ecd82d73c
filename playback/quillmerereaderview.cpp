#include "playback/quillmerereaderview.h"

#include <cstring>

#include "app/quillmerereader.h"

IMPLEMENT_DYNCREATE(CQuillmereReaderView, CRichEditView)

BEGIN_MESSAGE_MAP(CQuillmereReaderView, CRichEditView)
END_MESSAGE_MAP()

CQuillmereReaderView::~CQuillmereReaderView()
{
    if (m_pDb)
        sqlite3_close(m_pDb);
}

BOOL CQuillmereReaderView::PreCreateWindow(CREATESTRUCT &cs)
{
    return CRichEditView::PreCreateWindow(cs);
}

// The text is the whole picture; the document holds nothing to draw.
void CQuillmereReaderView::OnDraw(CDC *)
{}

void CQuillmereReaderView::ApplyTextFormat()
{
    m_cfWork = CHARFORMAT2{};
    m_cfWork.cbSize = sizeof(CHARFORMAT2);
    m_cfWork.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD;
    m_cfWork.dwEffects = CFE_BOLD; // automatic colour off
    m_cfWork.yHeight = theApp.m_nFontSize * 20;
    m_cfWork.crTextColor = theApp.m_crText;
    // The face field holds at most 31 bytes and its terminator; a cut never splits a character.
    const CString &strFace = theApp.m_strFontName;
    int nFace = 0;
    while (nFace < strFace.GetLength()) {
        const int nChar = IsDBCSLeadByte(BYTE(strFace[nFace])) ? 2 : 1;
        if (nFace + nChar > LF_FACESIZE - 1)
            break;
        nFace += nChar;
    }
    std::memcpy(m_cfWork.szFaceName, strFace.GetString(), size_t(nFace));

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
    theApp.m_nViewColorVersion = theApp.m_nColorVersion;
}
