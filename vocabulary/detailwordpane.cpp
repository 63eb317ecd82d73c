#include "vocabulary/detailwordpane.h"

IMPLEMENT_DYNAMIC(CDetailWordPane, CDockablePane)

BEGIN_MESSAGE_MAP(CDetailWordPane, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr int kComboHeight = 24;
}

int CDetailWordPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_comboWord.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
                            CRect(0, 0, 200, kComboHeight), this, IDC_WORD_COMBO))
        return -1;
    m_pWordView = new CWordOnlineView;
    if (!m_pWordView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                             CRect(0, kComboHeight, 200, 400), this, IDC_WORD_VIEW)) {
        m_pWordView = nullptr; // deleted with its failed window
        return -1;
    }
    return 0;
}

void CDetailWordPane::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    if (m_comboWord.GetSafeHwnd())
        m_comboWord.MoveWindow(0, 0, cx, kComboHeight);
    if (m_pWordView && m_pWordView->GetSafeHwnd())
        m_pWordView->MoveWindow(0, kComboHeight, cx, std::max(0, cy - kComboHeight));
}
