#include "app/mycaptionbar.h"

IMPLEMENT_DYNAMIC(CMyCaptionBar, CMFCCaptionBar)

BEGIN_MESSAGE_MAP(CMyCaptionBar, CMFCCaptionBar)
END_MESSAGE_MAP()

CMyCaptionBar::CMyCaptionBar() = default;

CMyCaptionBar::~CMyCaptionBar() = default;

// A solid fill of the bar's background colour; the base draws the icon and the text on it.
void CMyCaptionBar::OnDrawBackground(CDC *pDC, CRect rect)
{
    CBrush brush;
    brush.CreateSolidBrush(m_clrBarBackground);
    CBrush *pOldBrush = pDC->SelectObject(&brush);
    pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
    pDC->SelectObject(pOldBrush);
    brush.DeleteObject();
}
