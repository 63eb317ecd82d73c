#pragma once
// A bitmap resource divided into equal frames, side by side (or stacked when the bitmap is
// narrower than it is high), held in a memory context for drawing.

#include "platform/platform.h"

class CBitItem
{
public:
    // Frame width or height 0: the bitmap's. With bWorkCopy the item draws from a second copy
    // of the bitmap that can be changed without touching the first.
    CBitItem(UINT nResourceId, int nFrameWidth = 0, int nFrameHeight = 0, int bWorkCopy = 0);
    ~CBitItem();
    CBitItem(const CBitItem &) = delete;
    CBitItem &operator=(const CBitItem &) = delete;

    // Copies (x, y, cx, cy) from (xSrc, ySrc), or stretches the whole bitmap into it; cx or cy 0
    // means the bitmap's size. Returns the copy's result, 0 without a context.
    BOOL Draw(CDC *pDC, int x, int y, int cx = 0, int cy = 0, int xSrc = 0, int ySrc = 0,
              BOOL bStretch = FALSE, BOOL bCentre = FALSE);
    BOOL Draw(CDC *pDC, const CRect &rect, BOOL bStretch = FALSE, BOOL bCentre = FALSE);
    // 0 when nIndex is past the last frame.
    int GetFrameRect(CRect &rect, int nIndex, BOOL bNoOffset = FALSE,
                     const CPoint *pOffset = nullptr) const;
    // Copies frame nIndex to the context at the frame's own position (bAtFramePos) or at (0, 0),
    // moved by the offset.
    int DrawFrame(CDC *pDC, int nIndex, BOOL bAtFramePos = FALSE, const CPoint *pOffset = nullptr);
    void RefreshWorkCopy();
    BOOL PtInFrame0(CPoint point) const;
    // Copies frame nIndex of another item (without a work copy) into this item's work copy, at
    // that frame's position.
    BOOL CopyFrameFrom(CBitItem &other, int nIndex);
    CRect GetItemRect(CPoint offset) const;

    int GetFrameCount() const { return m_nFrameCount; }
    int GetFrameWidth() const { return m_nFrameWidth; }
    int GetFrameHeight() const { return m_nFrameHeight; }
    int GetBitmapWidth() const { return m_bmInfo.bmWidth; }
    int GetBitmapHeight() const { return m_bmInfo.bmHeight; }
    CDC *GetMemDC() { return &m_memDC; }
    int HasWorkCopy() const { return m_bWorkCopy; }

private:
    CDC *SourceDC() { return m_bWorkCopy ? &m_workDC : &m_memDC; }

    int m_nFrameCount = 0;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    int m_bWorkCopy = 0;
    int m_bVertical = 0;
    CPoint m_ptOffset;
    BITMAP m_bmInfo{};
    CBitmap m_bitmap;
    CBitmap m_workBitmap;
    CDC m_memDC;
    CDC m_workDC;
    CBitmap *m_pOldBitmap = nullptr;
    CBitmap *m_pOldWorkBitmap = nullptr;
};
