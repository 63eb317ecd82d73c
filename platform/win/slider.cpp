/*
 * Implements the trackbar control as a toolkit widget that keeps its range, position, line and
 * page sizes and derives channel and thumb rectangles from its own size. Mouse and wheel input
 * reaches the same press, move, release and wheel handlers either as toolkit events or as window
 * messages passed through CSliderCtrl::DefWindowProc, so both paths move the position and notify
 * the parent in the same way. CSliderCtrl finds the widget from its window handle on every call,
 * and each accessor answers 0 or an empty rectangle when the handle has no trackbar widget.
 */
#include "platform/win/slider.h"

#include <cmath>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "platform/gdi/gdi_p.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

// Holds the control's whole state; CSliderCtrl reads and writes its public fields directly, so a
// new field must be kept consistent with setPosition's clamping.
class TrackbarWidget : public QWidget
{
public:
    TrackbarWidget(bool vertical, QWidget *parent) : QWidget(parent), m_vertical(vertical) {}

    // A negative page means "not set", so pageSize falls back to a fifth of the range.
    int min = 0, max = 100, pos = 0, line = 1, page = -1;
    int tipSide = TBTS_TOP;

    // With range 0..100 and no page set this gives 20; with range 0..3 the fifth is 0, so it is
    // raised to 1 and a page click always moves.
    int pageSize() const { return page >= 0 ? page : std::max(1, (max - min) / 5); }
    bool vertical() const { return m_vertical; }

    // Geometry in the bar's own orientation: "along" is x for a horizontal bar.
    int along() const { return m_vertical ? height() : width(); }
    int across() const { return m_vertical ? width() : height(); }

    QRect orient(int a0, int c0, int a1, int c1) const
    {
        return m_vertical ? QRect(QPoint(c0, a0), QPoint(c1 - 1, a1 - 1))
                          : QRect(QPoint(a0, c0), QPoint(a1 - 1, c1 - 1));
    }
    // For a 216 x 30 horizontal bar this gives left 8, right 208, top 13, bottom 17: a 4-pixel
    // strip centred across the bar.
    RECT channel() const
    {
        int a0 = 8, a1 = along() - 8, c0 = across() / 2 - 2, c1 = c0 + 4;
        return m_vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
    }
    int channelStart() const { return 8; }
    int channelLength() const { return std::max(0, along() - 16); }
    RECT thumb() const
    {
        int centre = channelStart();
        // The 64-bit product keeps (pos - min) * length from overflowing for wide ranges; with max
        // <= min the thumb stays at the channel start and the division is never reached.
        if (max > min)
            centre += int(qint64(pos - min) * channelLength() / (max - min));
        // Example: 216 x 30 bar, range 0..100, pos 50: length 200, centre 8 + 50 * 200 / 100 =
        // 108, so the thumb spans 103..114 along and 5..25 across.
        int a0 = centre - 5, a1 = a0 + 11, c0 = across() / 2 - 10, c1 = c0 + 20;
        return m_vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
    }
    int posFromPixel(int a) const
    {
        if (channelLength() <= 0 || max <= min)
            return min;
        // Inverse of thumb(): pixel 158 on a 200-pixel channel with range 0..100 gives (158 - 8) *
        // 100 / 200 = 75; pixels before or past the channel clamp to min or max.
        double v = double(a - channelStart()) * (max - min) / channelLength();
        return std::clamp(min + int(std::lround(v)), min, max);
    }

    void setPosition(int p, bool repaint = true)
    {
        // The upper bound is raised to min when max < min, because std::clamp requires lo <= hi;
        // such a range pins the position at min.
        pos = std::clamp(p, min, std::max(min, max));
        if (repaint)
            update();
    }

    void notify(int code)
    {
        // Sends nothing when the widget has no window record or no parent window.
        HWND h = HandleOf(this);
        WndRecord *rec = Record(h);
        if (!rec || !rec->parent)
            return;
        ::SendMessage(rec->parent, m_vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                      reinterpret_cast<LPARAM>(h));
    }

    void pressAt(QPoint p)
    {
        const int a = m_vertical ? p.y() : p.x();
        RECT t = thumb();
        if (CRect(t).PtInRect(POINT{p.x(), p.y()})) {
            m_dragging = true;
            // Remembers how far from the thumb centre the press landed, so moveAt subtracts it and
            // the thumb does not jump under the pointer.
            m_grab = a - ((m_vertical ? t.top : t.left) + 5);
            return;
        }
        const int centre = (m_vertical ? t.top : t.left) + 5;
        // A press before the thumb centre pages towards min, at or after it towards max, and
        // m_paged makes the release send TB_ENDTRACK.
        if (a < centre) {
            setPosition(pos - pageSize());
            notify(TB_PAGEUP);
        } else {
            setPosition(pos + pageSize());
            notify(TB_PAGEDOWN);
        }
        m_paged = true;
    }
    void moveAt(QPoint p)
    {
        if (!m_dragging)
            return;
        const int a = (m_vertical ? p.y() : p.x()) - m_grab;
        const int next = posFromPixel(a);
        // Only a real change of position repaints and sends TB_THUMBTRACK, so small moves within
        // one position stay silent.
        if (next != pos) {
            setPosition(next);
            notify(TB_THUMBTRACK);
        }
    }
    void releaseAt()
    {
        if (m_dragging) {
            m_dragging = false;
            notify(TB_THUMBPOSITION);
            notify(TB_ENDTRACK);
        } else if (m_paged) {
            notify(TB_ENDTRACK);
        }
        // Cleared on every release so a later release without a press sends nothing.
        m_paged = false;
    }
    void wheelBy(int delta)
    {
        // One notch is 120 units; a smaller delta truncates to 0 and is ignored. Wheel up
        // (positive) lowers the position and reports TB_LINEUP.
        const int notches = delta / 120;
        if (!notches)
            return;
        setPosition(pos - notches * line);
        notify(notches > 0 ? TB_LINEUP : TB_LINEDOWN);
        notify(TB_ENDTRACK);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            pressAt(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override { moveAt(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            releaseAt();
    }
    void wheelEvent(QWheelEvent *e) override { wheelBy(e->angleDelta().y()); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgb(ToRgb(GetSysColor(COLOR_BTNFACE))));
        RECT c = channel();
        p.fillRect(QRect(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1)),
                   QColor::fromRgb(ToRgb(GetSysColor(COLOR_BTNSHADOW))));
        RECT t = thumb();
        QRect tr(QPoint(t.left, t.top), QPoint(t.right - 1, t.bottom - 1));
        p.fillRect(tr, QColor::fromRgb(ToRgb(GetSysColor(COLOR_BTNFACE))));
        p.setPen(QColor::fromRgb(ToRgb(GetSysColor(COLOR_3DDKSHADOW))));
        p.drawRect(tr.adjusted(0, 0, -1, -1));
    }

private:
    bool m_vertical;
    bool m_dragging = false;
    bool m_paged = false;
    int m_grab = 0;
};

// Null when the handle's widget is missing or is not a trackbar, which every CSliderCtrl accessor
// checks.
TrackbarWidget *trackbar(HWND h)
{
    return dynamic_cast<TrackbarWidget *>(Widget(h));
}

} // namespace

QWidget *MakeTrackbar(const CREATESTRUCT &cs, QWidget *parent)
{
    return new TrackbarWidget(cs.style & TBS_VERT, parent);
}

} // namespace afx

using namespace afx;

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CSliderCtrl::GetRangeMin() const
{
    auto *t = trackbar(m_hWnd);
    return t ? t->min : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    auto *t = trackbar(m_hWnd);
    return t ? t->max : 0;
}

void CSliderCtrl::GetRange(int &nMin, int &nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw)
{
    SetRange(nMin, GetRangeMax(), bRedraw);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw)
{
    SetRange(GetRangeMin(), nMax, bRedraw);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    auto *t = trackbar(m_hWnd);
    if (!t)
        return;
    t->min = nMin;
    t->max = nMax;
    // Re-clamps the current position into the new range; the repaint happens only when bRedraw is
    // set.
    t->setPosition(t->pos, bRedraw);
}

int CSliderCtrl::GetPos() const
{
    auto *t = trackbar(m_hWnd);
    return t ? t->pos : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (auto *t = trackbar(m_hWnd))
        t->setPosition(nPos);
}

int CSliderCtrl::GetPageSize() const
{
    auto *t = trackbar(m_hWnd);
    return t ? t->pageSize() : 0;
}

int CSliderCtrl::SetPageSize(int nSize)
{
    auto *t = trackbar(m_hWnd);
    if (!t)
        return 0;
    // Answers the effective previous page (the computed fifth if none was set); a negative nSize
    // restores the default.
    int old = t->pageSize();
    t->page = nSize;
    return old;
}

int CSliderCtrl::SetTipSide(int nLocation)
{
    auto *t = trackbar(m_hWnd);
    if (!t)
        return 0;
    return std::exchange(t->tipSide, nLocation);
}

int CSliderCtrl::GetLineSize() const
{
    auto *t = trackbar(m_hWnd);
    return t ? t->line : 0;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    auto *t = trackbar(m_hWnd);
    return t ? std::exchange(t->line, nSize) : 0;
}

void CSliderCtrl::GetChannelRect(LPRECT lprc) const
{
    auto *t = trackbar(m_hWnd);
    *lprc = t ? t->channel() : RECT{0, 0, 0, 0};
}

void CSliderCtrl::GetThumbRect(LPRECT lprc) const
{
    auto *t = trackbar(m_hWnd);
    *lprc = t ? t->thumb() : RECT{0, 0, 0, 0};
}

LRESULT CSliderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *t = trackbar(m_hWnd);
    if (t) {
        const QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_LBUTTONDOWN:
            t->pressAt(p);
            return 0;
        case WM_MOUSEMOVE:
            // A move is a drag step only while the left button is held, matching the toolkit path
            // where moveAt ignores moves without a drag.
            if (wParam & MK_LBUTTON)
                t->moveAt(p);
            return 0;
        case WM_LBUTTONUP:
            t->releaseAt();
            return 0;
        case WM_MOUSEWHEEL:
            t->wheelBy(short(HIWORD(wParam)));
            return 0;
        default:
            break;
        }
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
