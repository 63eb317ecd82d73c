/*
 * CProgressCtrl drives the QProgressBar that MakeProgressBar creates for the window, starting at a
 * range of 0 to 100 with no text. Each call finds the bar through the window handle and does
 * nothing, or answers zeros, when there is no bar.
 */
#include "platform/win/progressctrl.h"

#include <QProgressBar>

#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace afx {

QWidget *MakeProgressBar(const CREATESTRUCT &, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace afx

namespace {

QProgressBar *barOf(HWND hWnd)
{
    return qobject_cast<QProgressBar *>(Widget(hWnd));
}

} // namespace

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    // An upper bound below the lower one is raised to it: SetRange32(10, 5) gives 10 to 10.
    if (QProgressBar *bar = barOf(m_hWnd))
        bar->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int &nLower, int &nUpper) const
{
    QProgressBar *bar = barOf(m_hWnd);
    nLower = bar ? bar->minimum() : 0;
    nUpper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar *bar = barOf(m_hWnd);
    if (!bar)
        return 0;
    // A value below the minimum, such as that of a bar in its reset state, is reported as the
    // minimum.
    const int previous = bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    // Out-of-range positions are clamped: with a range of 0 to 100, SetPos(150) stores 100.
    bar->setValue(std::clamp(nPos, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    QProgressBar *bar = barOf(m_hWnd);
    return bar ? std::max(bar->value(), bar->minimum()) : 0;
}
