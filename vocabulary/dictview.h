#pragma once
// A form view of an earlier dictionary layout: two word lists side by side on white, their
// words in green. Nothing in the program creates it.

#include "platform/platform.h"
#include "resources/resource.h"

class CDictView : public CFormView
{
    DECLARE_DYNCREATE(CDictView)
public:
    enum { IDD = IDD_DICT_VIEW };
    CDictView();

    static constexpr COLORREF kListTextColor = RGB(0, 125, 0);

    void OnSize(UINT nType, int cx, int cy);
    HBRUSH OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor);
    void OnPaint();
    // Both lists in the regular interface font at a height of 30 scaled by the screen width.
    void SetListFont();

    CListBox m_listFirst;  // 1012
    CListBox m_listSecond; // 1013

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    DECLARE_MESSAGE_MAP()
};
