/*
 * Places a word box across the top and one or two web pages, chosen by m_nSplit, on every resize.
 */
#include "vocabulary/dictionaryformview.h"

IMPLEMENT_DYNCREATE(CDictionaryFormView, CFormView)

BEGIN_MESSAGE_MAP(CDictionaryFormView, CFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr int kSideMargin = 10;
constexpr int kWordBoxHeight = 50;
constexpr int kBottomGap = 50;
} // namespace

CDictionaryFormView::CDictionaryFormView() : CFormView(IDD)
{}

void CDictionaryFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_EXPLORER1, m_browserFirst);
    DDX_Control(pDX, IDC_FORM_EXPLORER2, m_browserSecond);
    DDX_Control(pDX, IDC_FORM_WORDCOMBO, m_comboWord);
}

void CDictionaryFormView::OnSize(UINT nType, int cx, int cy)
{
    // A size message can come before DoDataExchange attaches the controls, so each one is moved
    // only once its window exists.
    if (::IsWindow(m_comboWord.GetSafeHwnd()))
        m_comboWord.MoveWindow(kSideMargin, 0, cx - 2 * kSideMargin, kWordBoxHeight, TRUE);
    if (::IsWindow(m_browserFirst.GetSafeHwnd()) && ::IsWindow(m_browserSecond.GetSafeHwnd())) {
        // Split at 800 by 600: the first page is 780 by 300 from the top, and the second is 780 by
        // 250 from y 300, which leaves a 50-pixel gap at the bottom.
        if (m_nSplit) {
            m_browserFirst.MoveWindow(kSideMargin, 0, cx - 2 * kSideMargin, cy / 2, TRUE);
            m_browserSecond.MoveWindow(kSideMargin, cy / 2, cx - 2 * kSideMargin,
                                       cy / 2 - kBottomGap, TRUE);
        } else {
            m_browserFirst.MoveWindow(kSideMargin, 0, cx - 2 * kSideMargin, cy - kBottomGap, TRUE);
            m_browserSecond.MoveWindow(kSideMargin, 0, 1, 1, TRUE);
        }
    }
    CFormView::OnSize(nType, cx, cy);
}
