#pragma once
// The seek bar: a trackbar painted from bitmaps (the played part, the rest) with a bitmap
// thumb window. A click sets the position and leaves it in theApp.m_nSliderClickPos; hovering
// shows the media time under the pointer.

#include "playback/bitwnd.h"

class CBitSlider : public CSliderCtrl
{
public:
    CBitSlider() = default;
    ~CBitSlider() override;

    void SetCursor(HCURSOR hCursor);
    void SetThumb(CBitItem *pItem);
    void SetBitmapItems(CBitItem *pRestItem, CBitItem *pPlayedItem);
    void SetThumbOffset(int nOffset) { m_nThumbOffset = nOffset; }
    void SetBitmaps(UINT nRestId, UINT nPlayedId);
    void SetThumbBitmap(UINT nResourceId, int nFrameWidth, int nFrameHeight);

    // The thumb window's rectangle: centred on the trackbar's own thumb along the bar, at the
    // thumb offset across it.
    void GetThumbRect(LPRECT lprc) const;
    void DrawChannel(CDC *pDC, BOOL bMoveThumb);
    void UpdateTimeTip();

    BOOL PreTranslateMessage(MSG *pMsg) override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC *pDC);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    CBitWnd m_thumb;
    CBitItem *m_pPlayedItem = nullptr;
    CBitItem *m_pRestItem = nullptr;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bOwnsItems = FALSE;
    int m_nThumbOffset = 0;
    CToolTipCtrl m_tip;

private:
    void SizeToPlayed();
};
