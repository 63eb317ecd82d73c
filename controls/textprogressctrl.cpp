/*
 * A progress bar that keeps its own range, position and step and paints itself off-screen through
 * CMyMemDC. SetPos repaints only when the filled width in whole pixels changes, and OnSize clears
 * that cached width. A caption, which is the window text or else the percentage, is drawn in two
 * colours that switch at the bar's edge.
 */
#include "controls/textprogressctrl.h"

#include <cmath>
#include <cstring>

#include "controls/mymemdc.h"

IMPLEMENT_DYNAMIC(CTextProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CTextProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CTextProgressCtrl::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CTextProgressCtrl::OnGetText)
END_MESSAGE_MAP()

namespace {

// The fraction of the range that the position covers; 0 for an empty or reversed range, which
// paints nothing (no division by zero).
double fractionOf(int nPos, int nMin, int nMax)
{
    // Range 0 to 100 with position 25 gives 0.25; positions outside the range give fractions below
    // 0 or above 1.
    if (nMin >= nMax)
        return 0.0;
    return (double(nPos) - double(nMin)) / (double(nMax) - double(nMin));
}

// Truncates towards zero, kept inside int for positions far outside the range.
int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::trunc(std::clamp(value, -1e9, 1e9)));
}

} // namespace

CTextProgressCtrl::CTextProgressCtrl()
    : m_crBar(GetSysColor(COLOR_HIGHLIGHT)), m_crBk(GetSysColor(COLOR_WINDOW)),
      m_crTextOnBk(GetSysColor(COLOR_HIGHLIGHT)), m_crTextOnBar(GetSysColor(COLOR_WINDOW))
{}

int CTextProgressCtrl::FilledWidth(int nClientWidth) const
{
    // A 200-pixel client at fraction 0.25 gives 50; the value can be negative or wider than the
    // client.
    return truncated(nClientWidth * fractionOf(m_nPos, m_nMin, m_nMax));
}

void CTextProgressCtrl::SetRange(int nLower, int nUpper)
{
    // Only stored, with no repaint; the next SetPos or paint uses the new range.
    m_nMin = nLower;
    m_nMax = nUpper;
}

int CTextProgressCtrl::SetPos(int nPos)
{
    // Without a window the position is left unchanged and -1 is returned.
    if (!::IsWindow(m_hWnd))
        return -1;
    const int nOldPos = m_nPos;
    m_nPos = nPos;
    CRect rect;
    GetClientRect(rect);
    const int nWidth = FilledWidth(rect.Width());
    // Steps too small to move the edge skip the repaint: with range 0 to 1000 and 200 pixels,
    // positions 0 to 4 all give width 0. UpdateWindow paints at once, so the bar moves even while
    // the caller keeps the thread busy.
    if (nWidth != m_nFilledWidth) {
        m_nFilledWidth = nWidth;
        Invalidate();
        UpdateWindow();
    }
    return nOldPos;
}

int CTextProgressCtrl::StepIt()
{
    return SetPos(m_nPos + m_nStep);
}

int CTextProgressCtrl::OffsetPos(int nPos)
{
    return SetPos(m_nPos + nPos);
}

int CTextProgressCtrl::SetStep(int nStep)
{
    const int nOldStep = m_nStep;
    m_nStep = nStep;
    return nOldStep;
}

void CTextProgressCtrl::SetBarColor(COLORREF crBarClr)
{
    m_crBar = crBarClr;
}
void CTextProgressCtrl::SetBgColor(COLORREF crBgClr)
{
    m_crBk = crBgClr;
}
void CTextProgressCtrl::SetTextColor(COLORREF crTextClr)
{
    m_crTextOnBk = crTextClr;
}
void CTextProgressCtrl::SetBarTextColor(COLORREF crTextClr)
{
    m_crTextOnBar = crTextClr;
}

void CTextProgressCtrl::SetShowText(BOOL bShow)
{
    // Compared as booleans, so two different nonzero values count as no change.
    const BOOL bChanged = !m_bShowText != !bShow;
    m_bShowText = bShow;
    if (::IsWindow(m_hWnd) && bChanged)
        Invalidate();
}

BOOL CTextProgressCtrl::OnEraseBkgnd(CDC *)
{
    // Returning TRUE skips erasing; OnPaint covers every pixel of the client area, and erasing
    // first would flicker.
    return TRUE;
}

void CTextProgressCtrl::OnSize(UINT nType, int cx, int cy)
{
    CProgressCtrl::OnSize(nType, cx, cy);
    // -1 makes the next SetPos repaint at the new size unless its width is also -1.
    m_nFilledWidth = -1;
}

void CTextProgressCtrl::OnPaint()
{
    // The paint context validates the window even when the range paints nothing.
    CPaintDC paintDC(this);
    if (m_nMin >= m_nMax)
        return;
    const double fraction = fractionOf(m_nPos, m_nMin, m_nMax);
    CMyMemDC dc(&paintDC);
    CRect client;
    GetClientRect(client);
    CRect filled = client;
    // The clamp keeps the bar inside the client: position 150 in 0 to 100 fills to the right edge,
    // and a negative fraction leaves no filled area.
    filled.right =
        std::clamp(client.left + truncated(client.Width() * fraction), client.left, client.right);
    CRect rest = client;
    rest.left = filled.right;
    dc->FillSolidRect(filled, m_crBar);
    dc->FillSolidRect(rest, m_crBk);
    if (!m_bShowText)
        return;
    CString text = m_strText;
    if (text.IsEmpty())
        text.Format("%d%%", truncated(fraction * 100));
    dc->SetBkMode(TRANSPARENT);
    // The text is drawn twice over the whole client: clipped to the bar in the bar's text colour,
    // then clipped to the rest in the other colour. Clearing the clip in between is needed because
    // IntersectClipRect narrows the existing clip region.
    dc->IntersectClipRect(filled);
    dc->SetTextColor(m_crTextOnBar);
    dc->DrawText(text, client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc->SelectClipRgn(nullptr);
    dc->IntersectClipRect(rest);
    dc->SetTextColor(m_crTextOnBk);
    dc->DrawText(text, client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc->SelectClipRgn(nullptr);
}

LRESULT CTextProgressCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    // Default lets the control store its text as usual; the copy in m_strText drives painting,
    // with null counted as empty, and only a change repaints.
    const LRESULT result = Default();
    const char *text = reinterpret_cast<const char *>(lParam);
    const CString strText = text ? text : "";
    if (strText != m_strText) {
        m_strText = strText;
        Invalidate();
    }
    return result;
}

LRESULT CTextProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // A buffer of no characters gets nothing, not even the terminating zero.
    auto *buffer = reinterpret_cast<char *>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    // At most wParam - 1 characters leave room for the zero; with wParam 4 and text Saving, the
    // buffer gets Sav and 3 is returned, not counting the terminator.
    const size_t nCopied = std::min(size_t(m_strText.GetLength()), size_t(wParam) - 1);
    std::memcpy(buffer, m_strText.GetString(), nCopied);
    buffer[nCopied] = '\0';
    return LRESULT(nCopied);
}
