/*
 * Loads a bitmap resource into a memory context compatible with the screen and splits it into
 * equal frames, laid out left to right, or top to bottom when it is higher than wide. Drawing
 * reads from the work copy when the item has one, otherwise from the original. CopyFrameFrom
 * writes another item's frames into the work copy, and RefreshWorkCopy restores the work copy from
 * the original. GetFrameRect supplies the positions that DrawFrame, PtInFrame0 and CopyFrameFrom
 * use, and the item's offset moves them.
 */
#include "playback/bititem.h"

CBitItem::CBitItem(UINT nResourceId, int nFrameWidth, int nFrameHeight, int bWorkCopy)
    : m_bWorkCopy(bWorkCopy)
{
    CClientDC screen(nullptr);
    // On failure the item keeps zero size, no contexts and no frames. Every draw then returns 0
    // and GetFrameRect rejects every index.
    if (!m_bitmap.LoadBitmap(nResourceId) || !m_bitmap.GetBitmap(&m_bmInfo) || m_bmInfo.bmWidth <= 0
        || m_bmInfo.bmHeight <= 0) {
        // Only resources the program carries are named; a missing one leaves an item without
        // frames that draws nothing.
        AfxTrace(TraceLevel::Error, "bitmap resource %u missing", nResourceId);
        m_bmInfo = BITMAP{};
        m_bWorkCopy = 0;
        return;
    }
    m_memDC.CreateCompatibleDC(&screen);
    m_pOldBitmap = m_memDC.SelectObject(&m_bitmap);
    // The same resource is loaded a second time, so writes to the work copy leave m_bitmap
    // untouched.
    if (m_bWorkCopy && m_workBitmap.LoadBitmap(nResourceId)) {
        m_workDC.CreateCompatibleDC(&screen);
        m_pOldWorkBitmap = m_workDC.SelectObject(&m_workBitmap);
    }
    m_nFrameWidth = nFrameWidth ? nFrameWidth : m_bmInfo.bmWidth;
    m_nFrameHeight = nFrameHeight ? nFrameHeight : m_bmInfo.bmHeight;
    // A square bitmap counts as horizontal.
    m_bVertical = m_bmInfo.bmWidth < m_bmInfo.bmHeight;
    // A 120×30 bitmap with frame width 40 is horizontal and has 3 frames; with frame width 0 it
    // has one 120×30 frame. The divisor is held at 1 or more.
    m_nFrameCount = m_bVertical ? m_bmInfo.bmHeight / std::max(1, m_nFrameHeight)
                                : m_bmInfo.bmWidth / std::max(1, m_nFrameWidth);
    if (m_nFrameCount < 1)
        AfxTrace(TraceLevel::Error, "bitmap resource %u smaller than one frame", nResourceId);
}

CBitItem::~CBitItem()
{
    // Each bitmap is selected out of its context before that context is deleted, and the bitmaps
    // are deleted last, because GDI does not delete a bitmap still selected into a context.
    if (m_workDC.GetSafeHdc()) {
        m_workDC.SelectObject(m_pOldWorkBitmap);
        m_workDC.DeleteDC();
    }
    if (m_memDC.GetSafeHdc()) {
        m_memDC.SelectObject(m_pOldBitmap);
        m_memDC.DeleteDC();
    }
    m_workBitmap.DeleteObject();
    m_bitmap.DeleteObject();
}

BOOL CBitItem::Draw(CDC *pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, BOOL bStretch,
                    BOOL bCentre)
{
    CDC *src = SourceDC();
    if (!pDC || !src->GetSafeHdc())
        return 0;
    if (cx == 0)
        cx = m_bmInfo.bmWidth;
    if (cy == 0)
        cy = m_bmInfo.bmHeight;
    // Centring replaces x and y. A 100-wide box around a 60-wide bitmap gives x = 20; a box
    // narrower than the bitmap gives 0.
    if (bCentre) {
        x = cx < m_bmInfo.bmWidth ? 0 : (cx - m_bmInfo.bmWidth) / 2;
        y = cy < m_bmInfo.bmHeight ? 0 : (cy - m_bmInfo.bmHeight) / 2;
    }
    if (bStretch) {
        pDC->SetStretchBltMode(COLORONCOLOR);
        // On an axis where centring left a margin, the bitmap keeps its own size instead of being
        // stretched.
        if (x > 0)
            cx = m_bmInfo.bmWidth;
        if (y > 0)
            cy = m_bmInfo.bmHeight;
        return pDC->StretchBlt(x, y, cx, cy, src, 0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight,
                               SRCCOPY);
    }
    return pDC->BitBlt(x, y, cx, cy, src, xSrc, ySrc, SRCCOPY);
}

BOOL CBitItem::Draw(CDC *pDC, const CRect &rect, BOOL bStretch, BOOL bCentre)
{
    return Draw(pDC, rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, bStretch, bCentre);
}

int CBitItem::GetFrameRect(CRect &rect, int nIndex, BOOL bNoOffset, const CPoint *pOffset) const
{
    if (nIndex < 0 || nIndex >= m_nFrameCount)
        return 0;
    // Horizontal with frame width 40, nIndex 2 gives left 80; with offset (5, 0) the rectangle
    // spans 85 to 125 across.
    rect.left = m_bVertical ? 0 : nIndex * m_nFrameWidth;
    rect.top = m_bVertical ? nIndex * m_nFrameHeight : 0;
    if (!bNoOffset) {
        const CPoint offset = pOffset ? *pOffset : m_ptOffset;
        rect.left += offset.x;
        rect.top += offset.y;
    }
    rect.right = rect.left + m_nFrameWidth;
    rect.bottom = rect.top + m_nFrameHeight;
    return 1;
}

int CBitItem::DrawFrame(CDC *pDC, int nIndex, BOOL bAtFramePos, const CPoint *pOffset)
{
    CDC *src = SourceDC();
    CRect frame;
    // The source rectangle is taken without the offset; the offset moves only the destination.
    if (!pDC || !src->GetSafeHdc() || !GetFrameRect(frame, nIndex, TRUE))
        return 0;
    CPoint at = bAtFramePos ? frame.TopLeft() : CPoint(0, 0);
    const CPoint offset = pOffset ? *pOffset : m_ptOffset;
    at.Offset(offset.x, offset.y);
    return pDC->BitBlt(at.x, at.y, m_nFrameWidth, m_nFrameHeight, src, frame.left, frame.top,
                       SRCCOPY);
}

void CBitItem::RefreshWorkCopy()
{
    // Overwrites the whole work copy with the original, undoing every CopyFrameFrom.
    if (m_bWorkCopy && m_workDC.GetSafeHdc())
        m_workDC.BitBlt(0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight, &m_memDC, 0, 0, SRCCOPY);
}

BOOL CBitItem::PtInFrame0(CPoint point) const
{
    CRect frame;
    return GetFrameRect(frame, 0) && frame.PtInRect(point);
}

BOOL CBitItem::CopyFrameFrom(CBitItem &other, int nIndex)
{
    CRect frame;
    // Copies only into an item that has a work copy, from one that has none. It reads the other
    // item's original bitmap at the frame's own position.
    if (!m_bWorkCopy || !m_workDC.GetSafeHdc() || other.m_bWorkCopy
        || !other.GetFrameRect(frame, nIndex, TRUE))
        return FALSE;
    return m_workDC.BitBlt(frame.left, frame.top, frame.Width(), frame.Height(), &other.m_memDC,
                           frame.left, frame.top, SRCCOPY);
}

CRect CBitItem::GetItemRect(CPoint offset) const
{
    return CRect(offset.x, offset.y, offset.x + m_bmInfo.bmWidth, offset.y + m_bmInfo.bmHeight);
}
