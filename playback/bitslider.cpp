/*
 * Paints a trackbar from two bitmap items: the played one up to the thumb and the rest from it,
 * each copied from the source position matching its place on screen. A CBitWnd child acts as the
 * thumb; it is placed by GetThumbRect and forwards its mouse messages here, so the trackbar's
 * handlers still see presses over it. A tooltip on both windows shows the media time derived from
 * the pointer, refreshed on mouse moves and clicks. Bitmap items are either borrowed
 * (SetBitmapItems) or made and owned (SetBitmaps); an owned pair is freed when replaced and in the
 * destructor.
 */
#include "playback/bitslider.h"

#include "app/quillmerereader.h"

BEGIN_MESSAGE_MAP(CBitSlider, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// Minutes and seconds of a time in milliseconds, each at least two digits ("75:03").
CString FormatTipTime(LONGLONG ms)
{
    // 4503000 ms gives 75 minutes and 4503 - 4500 = 3 seconds, so "75:03". Minutes above 99 take
    // more digits.
    const ULONGLONG value = ULONGLONG(ms);
    const ULONGLONG minutes = value / 60000;
    const ULONGLONG seconds = value / 1000 - minutes * 60;
    CString text;
    text.Format("%02llu:%02llu", minutes, seconds);
    return text;
}

} // namespace

CBitSlider::~CBitSlider()
{
    if (m_bOwnsItems) {
        delete m_pPlayedItem;
        delete m_pRestItem;
    }
}

// The thumb window gets the same cursor, so the cursor does not change over the thumb.
void CBitSlider::SetCursor(HCURSOR hCursor)
{
    m_hCursor = hCursor;
    m_thumb.SetCursor(hCursor);
}

void CBitSlider::SetThumb(CBitItem *pItem)
{
    // The thumb and the tooltip are made only once, and only after the slider's window exists; a
    // second call is ignored.
    if (!pItem || m_thumb.GetSafeHwnd() || !m_hWnd)
        return;
    m_thumb.Create(WS_CHILD | WS_VISIBLE, this, 0);
    m_thumb.SetItem(pItem);
    m_thumb.SetForwardMouse(TRUE);
    m_thumb.SetCursor(m_hCursor);
    m_tip.Create(this);
    m_tip.AddTool(this, LPSTR_TEXTCALLBACK);
    m_tip.AddTool(&m_thumb, LPSTR_TEXTCALLBACK);
    m_tip.SetDelayTime(100);
    UpdateTimeTip();
}

void CBitSlider::SizeToPlayed()
{
    // One frame of the played item sets the slider's size; its position stays.
    if (m_pPlayedItem)
        SetWindowPos(nullptr, 0, 0, m_pPlayedItem->GetFrameWidth(), m_pPlayedItem->GetFrameHeight(),
                     SWP_NOMOVE | SWP_NOZORDER);
}

void CBitSlider::SetBitmapItems(CBitItem *pRestItem, CBitItem *pPlayedItem)
{
    if (!m_hWnd || !pRestItem || !pPlayedItem)
        return;
    // A previously owned pair is freed before the borrowed items are taken; borrowed items are
    // only dropped.
    if (m_bOwnsItems) {
        delete m_pPlayedItem;
        delete m_pRestItem;
    }
    m_pRestItem = pRestItem;
    m_pPlayedItem = pPlayedItem;
    m_bOwnsItems = FALSE;
    SizeToPlayed();
}

void CBitSlider::SetBitmaps(UINT nRestId, UINT nPlayedId)
{
    if (!m_hWnd)
        return;
    if (m_bOwnsItems) {
        delete m_pPlayedItem;
        delete m_pRestItem;
    }
    m_pRestItem = new CBitItem(nRestId);
    m_pPlayedItem = new CBitItem(nPlayedId);
    m_bOwnsItems = TRUE;
    SizeToPlayed();
}

void CBitSlider::SetThumbBitmap(UINT nResourceId, int nFrameWidth, int nFrameHeight)
{
    // Works like SetThumb, except that the thumb window builds and owns its item from the
    // resource.
    if (!m_hWnd || m_thumb.GetSafeHwnd())
        return;
    m_thumb.Create(WS_CHILD | WS_VISIBLE, this, 0);
    m_thumb.SetBitmap(nResourceId, nFrameWidth, nFrameHeight);
    m_thumb.SetForwardMouse(TRUE);
    m_thumb.SetCursor(m_hCursor);
    m_tip.Create(this);
    m_tip.AddTool(this, LPSTR_TEXTCALLBACK);
    m_tip.AddTool(&m_thumb, LPSTR_TEXTCALLBACK);
    m_tip.SetDelayTime(100);
    UpdateTimeTip();
}

void CBitSlider::GetThumbRect(LPRECT lprc) const
{
    CRect thumbClient;
    if (m_thumb.GetSafeHwnd())
        m_thumb.GetClientRect(thumbClient);
    const int w = thumbClient.Width(), h = thumbClient.Height();
    CRect r;
    CSliderCtrl::GetThumbRect(r);
    // Across the bar the thumb window sits at m_nThumbOffset; along the bar its position follows
    // the trackbar's own thumb.
    if (GetStyle() & TBS_VERT) {
        lprc->left = m_nThumbOffset;
        lprc->right = lprc->left + w;
        lprc->top = r.top + (h - r.Height()) / 2;
        lprc->bottom = lprc->top + h;
    } else {
        lprc->top = m_nThumbOffset;
        lprc->bottom = lprc->top + h;
        lprc->left = r.left + (w - r.Width()) / 2;
        lprc->right = lprc->left + w;
    }
}

void CBitSlider::DrawChannel(CDC *pDC, BOOL bMoveThumb)
{
    if (!m_hWnd || !m_pRestItem || !m_pPlayedItem || !pDC)
        return;
    CRect c, t;
    GetClientRect(c);
    GetThumbRect(t);
    // The played item fills up to the thumb's near edge, or to its far edge when the thumb is
    // being moved. The rest item fills from the thumb's far edge to the end, copied from the same
    // position in its bitmap, so both line up with the bar.
    if (GetStyle() & TBS_VERT) {
        m_pPlayedItem->Draw(pDC, 0, 0, c.Width(), bMoveThumb ? t.bottom : t.top, 0, 0);
        m_pRestItem->Draw(pDC, 0, t.bottom, c.Width(), c.bottom - t.bottom, 0, t.bottom);
    } else {
        m_pPlayedItem->Draw(pDC, 0, 0, bMoveThumb ? t.right : t.left, c.Height(), 0, 0);
        m_pRestItem->Draw(pDC, t.right, 0, c.right - t.right, c.Height(), t.right, 0);
    }
    // Only painting moves the thumb window; mouse moves redraw the channel alone.
    if (bMoveThumb && m_thumb.GetSafeHwnd())
        m_thumb.MoveWindow(t, TRUE);
}

void CBitSlider::UpdateTimeTip()
{
    // Without a screen width the share cannot be computed (the bar is not laid out yet).
    if (theApp.m_nMediaLength < 1000 || theApp.m_nScreenCx <= 0 || !m_tip.GetSafeHwnd())
        return;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    // The pointer's screen x times whole milliseconds per screen pixel. At x 500 on a 1200-pixel
    // screen with 600000 ms of media, this gives 500 × 500 = 250000 ms, shown as "04:10". Media
    // shorter than a second gives no tip.
    const LONGLONG t = LONGLONG(cursor.x) * (theApp.m_nMediaLength / theApp.m_nScreenCx);
    const CString text = FormatTipTime(t);
    m_tip.UpdateTipText(text, this);
    if (m_thumb.GetSafeHwnd())
        m_tip.UpdateTipText(text, &m_thumb);
}

BOOL CBitSlider::PreTranslateMessage(MSG *pMsg)
{
    // The tooltip learns of the mouse only through relayed messages.
    if (m_tip.GetSafeHwnd())
        m_tip.RelayEvent(pMsg);
    return CSliderCtrl::PreTranslateMessage(pMsg);
}

void CBitSlider::OnPaint()
{
    CPaintDC dc(this);
    DrawChannel(&dc, TRUE);
}

BOOL CBitSlider::OnEraseBkgnd(CDC *)
{
    // Nothing is erased; the channel painting draws over the background.
    return TRUE;
}

BOOL CBitSlider::OnMouseWheel(UINT, short, CPoint)
{
    // Returning TRUE without calling the base handler keeps the wheel from moving the position.
    return TRUE;
}

BOOL CBitSlider::OnSetCursor(CWnd *, UINT, UINT)
{
    // FALSE leaves the cursor to the default handling.
    if (!m_hCursor)
        return FALSE;
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CBitSlider::OnMouseMove(UINT nFlags, CPoint point)
{
    {
        // The client context is released at the end of this block, before the base handler runs.
        CClientDC dc(this);
        DrawChannel(&dc, FALSE);
    }
    UpdateTimeTip();
    CSliderCtrl::OnMouseMove(nFlags, point);
}

void CBitSlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    // With no screen width known, the click is dropped entirely, including the base handler.
    if (theApp.m_nScreenCx == 0)
        return;
    CRect channel;
    GetChannelRect(channel);
    const int rangeMax = GetRangeMax();
    if (rangeMax > 0 && channel.Width() > 0) { // no unit without a range and a channel
        // The position is rounded up. A 200-pixel channel over range 100 gives 2 pixels per unit,
        // and a click 51 pixels in gives (51 + 1) / 2 = 26.
        const float unit = float(channel.Width()) / float(rangeMax);
        const int pos = int((float(point.x - channel.left) + unit - 1) / unit);
        SetPos(pos);
        theApp.m_nSliderClickPos = pos;
    }
    Invalidate();
    UpdateTimeTip();
    CSliderCtrl::OnLButtonUp(nFlags, point);
}
