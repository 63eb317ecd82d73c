#include "controls/mymemdc.h"

CMyMemDC::CMyMemDC(CDC *pDC) : m_pTargetDC(pDC), m_bOffscreen(!pDC->IsPrinting())
{
    if (m_bOffscreen) {
        pDC->GetClipBox(&m_rcArea);
        // A target with nothing to draw on is drawn on directly.
        m_bOffscreen =
            !m_rcArea.IsRectEmpty() && CreateCompatibleDC(pDC)
            && m_bmOffscreen.CreateCompatibleBitmap(pDC, m_rcArea.Width(), m_rcArea.Height());
        if (m_bOffscreen) {
            m_pOldBitmap = SelectObject(&m_bmOffscreen);
            SetWindowOrg(m_rcArea.left, m_rcArea.top);
            return;
        }
        DeleteDC();
    }
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
}

CMyMemDC::~CMyMemDC()
{
    if (m_bOffscreen) {
        m_pTargetDC->BitBlt(m_rcArea.left, m_rcArea.top, m_rcArea.Width(), m_rcArea.Height(), this,
                            m_rcArea.left, m_rcArea.top, SRCCOPY);
        SelectObject(m_pOldBitmap);
    } else {
        // The handles are the target's: leave them to it.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}
