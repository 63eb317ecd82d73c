/*
 * Shows one frame of a bitmap item, chosen by m_nState: 0 at rest, 1 on hover, 2 when pressed or
 * latched. Hover and leave come from TrackMouseEvent, armed on the first mouse move. A press flips
 * the latch when toggling, and the parent gets WM_COMMAND on press or on release. With forwarding
 * on, mouse messages are also resent to the parent in its own client coordinates.
 */
#include "playback/bitwnd.h"

BEGIN_MESSAGE_MAP(CBitWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CBitWnd::~CBitWnd()
{
    if (m_bOwnsItem)
        delete m_pItem;
}

BOOL CBitWnd::Create(DWORD dwStyle, CWnd *pParentWnd, UINT nID)
{
    // The window starts with an empty rectangle; SetItem or SetBitmap sizes it.
    return CreateEx(0, "QuillBitWnd", nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CBitWnd::SizeToFrame()
{
    // Without SWP_NOMOVE this also moves the window to (0, 0) in its parent.
    if (m_pItem)
        SetWindowPos(nullptr, 0, 0, m_pItem->GetFrameWidth(), m_pItem->GetFrameHeight(),
                     SWP_NOZORDER);
    Invalidate();
}

void CBitWnd::SetItem(CBitItem *pItem)
{
    // Only the first item is accepted.
    if (!m_hWnd || m_pItem || !pItem)
        return;
    m_pItem = pItem;
    m_bOwnsItem = FALSE;
    SizeToFrame();
}

void CBitWnd::SetBitmap(UINT nResourceId, int nFrameWidth, int nFrameHeight)
{
    // A borrowed item is dropped without being deleted.
    if (m_bOwnsItem)
        delete m_pItem;
    m_pItem = new CBitItem(nResourceId, nFrameWidth, nFrameHeight, 0);
    m_bOwnsItem = TRUE;
    SizeToFrame();
}

BOOL CBitWnd::OnEraseBkgnd(CDC *pDC)
{
    if (m_pItem) {
        const CPoint origin(0, 0);
        // The painting is done here; a state past the item's last frame draws nothing.
        m_pItem->DrawFrame(pDC, m_nState, FALSE, &origin);
    }
    return TRUE;
}

BOOL CBitWnd::OnSetCursor(CWnd *, UINT, UINT)
{
    if (!m_hCursor)
        return FALSE;
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CBitWnd::ForwardToParent(UINT message, UINT nFlags, CPoint point)
{
    CWnd *parent = GetParent();
    if (!m_bForward || !parent)
        return;
    // Goes through screen coordinates into the parent's client coordinates.
    ClientToScreen(&point);
    parent->ScreenToClient(&point);
    parent->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void CBitWnd::NotifyParent()
{
    if (CWnd *parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CBitWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        // Hover fires after 1 ms. Tracking stays armed until a leave clears m_bTracking.
        TRACKMOUSEEVENT tme{sizeof tme, TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&tme);
    }
    ForwardToParent(WM_MOUSEMOVE, nFlags, point);
}

void CBitWnd::OnMouseHover(UINT, CPoint)
{
    const int n = m_pItem ? m_pItem->GetFrameCount() : 0;
    m_nState = n > 1 ? 1 : 0;
    if (m_bLatched)
        m_nState = 2;
    Invalidate();
}

void CBitWnd::OnMouseLeave()
{
    const int n = m_pItem ? m_pItem->GetFrameCount() : 0;
    m_nState = m_bLatched ? 2 : 0;
    if (n < 2)
        m_nState = 0;
    m_bTracking = FALSE;
    Invalidate();
}

void CBitWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int n = m_pItem ? m_pItem->GetFrameCount() : 0;
    // The pressed frame shows only with three or more frames and when the button is not already
    // latched. The latch flips after the frame is chosen.
    m_nState = (n >= 3 && !m_bLatched) ? 2 : 0;
    if (m_bToggle)
        m_bLatched = !m_bLatched;
    Invalidate();
    // The parent's handler may destroy this window, so the handle is checked before forwarding.
    HWND self = m_hWnd;
    if (m_bNotifyOnPress)
        NotifyParent();
    if (::IsWindow(self))
        ForwardToParent(WM_LBUTTONDOWN, nFlags, point);
}

void CBitWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int n = m_pItem ? m_pItem->GetFrameCount() : 0;
    if (!m_bLatched) {
        m_nState = n > 1 ? 1 : 0;
        Invalidate();
    }
    HWND self = m_hWnd;
    // The parent gets WM_COMMAND on release unless m_bNotifyOnPress already sent it on press.
    if (!m_bNotifyOnPress)
        NotifyParent();
    if (::IsWindow(self))
        ForwardToParent(WM_LBUTTONUP, nFlags, point);
}
