/*
 * Backs each device context with a small heap record of its surface's resolution, size and
 * printing flag. CDC answers GetDeviceCaps and IsPrinting from that record, giving 0 or false when
 * it has no handle. CWnd::GetDC builds a record from the widget's current DPI and size and hands
 * it out inside a CWindowDC, which owns it.
 */
#include "platform/win/dc.h"

#include <QWidget>

#include "platform/win/wnd.h"
#include "platform/win/wnd_p.h"

// The record behind a context handle: the resolution and size of its surface.
struct HDC__
{
    int dpiX;
    int dpiY;
    int cx;
    int cy;
    bool printing;
};

CDC::~CDC() = default;

HDC CDC::AfxCreateContext(int dpiX, int dpiY, int cx, int cy, bool printing)
{
    return new HDC__{dpiX, dpiY, cx, cy, printing};
}

void CDC::AfxDeleteContext(HDC hDC) { delete hDC; }

int CDC::GetDeviceCaps(int nIndex) const
{
    if (!m_hDC)
        return 0;
    switch (nIndex) {
    case LOGPIXELSX:
        return m_hDC->dpiX;
    case LOGPIXELSY:
        return m_hDC->dpiY;
    case HORZRES:
        return m_hDC->cx;
    case VERTRES:
        return m_hDC->cy;
    default:
        // Any other index answers 0.
        return 0;
    }
}

BOOL CDC::IsPrinting() const { return m_hDC && m_hDC->printing; }

namespace {

// A window's context owns its handle.
class CWindowDC : public CDC
{
public:
    // ReleaseDC deletes through a CDC pointer; the virtual ~CDC makes that reach this destructor,
    // which frees the record.
    ~CWindowDC() override { AfxDeleteContext(m_hDC); }
};

} // namespace

CDC *CWnd::GetDC()
{
    QWidget *w = afx::Widget(m_hWnd);
    if (!w)
        return nullptr;
    auto *dc = new CWindowDC;
    dc->m_hDC = CDC::AfxCreateContext(w->logicalDpiX(), w->logicalDpiY(), w->width(),
                                      w->height(), false);
    return dc;
}

int CWnd::ReleaseDC(CDC *pDC)
{
    if (!pDC)
        return 0;
    delete pDC;
    return 1;
}
