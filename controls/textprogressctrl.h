#pragma once
// A progress bar that paints itself: the filled part and the rest in colours of its own, and over
// them a text (the percentage, or the window text) that takes the other part's colour where it
// crosses the edge of the filled part. Its range, position and colours are its own; the common
// control's are not used.

#include "platform/platform.h"

class CTextProgressCtrl : public CProgressCtrl
{
    DECLARE_DYNAMIC(CTextProgressCtrl)
public:
    CTextProgressCtrl();

    // Stores the bounds; no repaint.
    void SetRange(int nLower, int nUpper);
    // Repaints at once when the filled width changes, since callers' loops pump no messages.
    // Answers the previous position, or -1 without a window.
    int SetPos(int nPos);
    int StepIt();
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int GetPos() const { return m_nPos; }

    // The colour setters take effect at the next paint.
    void SetBarColor(COLORREF crBarClr);
    void SetBgColor(COLORREF crBgClr);
    void SetTextColor(COLORREF crTextClr);
    void SetBarTextColor(COLORREF crTextClr);
    COLORREF GetBarColor() const { return m_crBar; }
    COLORREF GetBgColor() const { return m_crBk; }
    COLORREF GetTextColor() const { return m_crTextOnBk; }
    COLORREF GetBarTextColor() const { return m_crTextOnBar; }
    void SetShowText(BOOL bShow);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC *pDC);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    int m_nPos = 0;
    int m_nStep = 1;
    int m_nMax = 100;
    int m_nMin = 0;
    CString m_strText;
    BOOL m_bShowText = TRUE;
    int m_nFilledWidth = -1; // at the last forced repaint; -1 = not yet computed
    COLORREF m_crBar;
    COLORREF m_crBk;
    COLORREF m_crTextOnBk;
    COLORREF m_crTextOnBar;

private:
    // The filled width for the position: client width x fraction, truncated.
    int FilledWidth(int nClientWidth) const;
};
