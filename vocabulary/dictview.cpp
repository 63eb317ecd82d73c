/*
 * Lays out two list boxes side by side at full height on a white background with green list text.
 * SetListFont, called separately, gives both lists one shared font.
 */
#include "vocabulary/dictview.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNCREATE(CDictView, CFormView)

BEGIN_MESSAGE_MAP(CDictView, CFormView)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr int kListFontHeight = 30;
} // namespace

CDictView::CDictView() : CFormView(IDD)
{}

void CDictView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DICT_LIST1, m_listFirst);
    DDX_Control(pDX, IDC_DICT_LIST2, m_listSecond);
}

// The first list takes a fifth of the width, the second the rest.
void CDictView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    // The lists are moved only once DoDataExchange has attached both; at a width of 1000 the first
    // spans 0 to 200 and the second 200 to 1000.
    if (::IsWindow(m_listFirst.GetSafeHwnd()) && ::IsWindow(m_listSecond.GetSafeHwnd())) {
        m_listFirst.MoveWindow(0, 0, cx / 5, cy, TRUE);
        m_listSecond.MoveWindow(cx / 5, 0, cx * 4 / 5, cy, TRUE);
    }
}

void CDictView::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    // The whole client area is painted white in place of the base class's painting.
    dc.FillSolidRect(&rect, RGB(255, 255, 255));
}

HBRUSH CDictView::OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CFormView::OnCtlColor(pDC, pWnd, nCtlColor);
    // A null window gives id 0, which matches neither list, so only the two lists get the green
    // text; the base class's brush is returned unchanged.
    const int nId = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (nId == IDC_DICT_LIST1 || nId == IDC_DICT_LIST2)
        pDC->SetTextColor(kListTextColor);
    return hBrush;
}

// The font is made once, on the first call, and kept for the rest of the run.
void CDictView::SetListFont()
{
    static CFont *g_fontDictList = [] {
        auto *pFont = new CFont;
        LOGFONT lf{};
        GetGlobalData()->fontRegular.GetLogFont(&lf);
        // A scale of 1.5 gives a height of 45.
        lf.lfHeight = int(theApp.m_dScaleX * kListFontHeight);
        pFont->CreateFontIndirect(&lf);
        return pFont;
    }();
    m_listFirst.SetFont(g_fontDictList, TRUE);
    m_listSecond.SetFont(g_fontDictList, TRUE);
}
