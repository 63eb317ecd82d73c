#pragma once
// A small bitmap button: a child window that shows one frame of a CBitItem (0 normal, 1 hover,
// 2 pressed) and can pass its mouse messages on to its parent.

#include "playback/bititem.h"

class CBitWnd : public CWnd
{
public:
    CBitWnd() = default;
    ~CBitWnd() override;

    BOOL Create(DWORD dwStyle, CWnd *pParentWnd, UINT nID);
    // Keeps the item (not owned) and sizes the window to one frame.
    void SetItem(CBitItem *pItem);
    // Builds and owns an item from a bitmap resource.
    void SetBitmap(UINT nResourceId, int nFrameWidth, int nFrameHeight);
    void SetForwardMouse(BOOL bForward) { m_bForward = bForward; }
    void SetCursor(HCURSOR hCursor) { m_hCursor = hCursor; }

    BOOL OnEraseBkgnd(CDC *pDC);
    BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseHover(UINT nFlags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    int m_nState = 0;
    CBitItem *m_pItem = nullptr;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bLatched = FALSE;
    BOOL m_bToggle = FALSE;
    BOOL m_bForward = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bOwnsItem = FALSE;
    BOOL m_bNotifyOnPress = FALSE;

private:
    void SizeToFrame();
    void ForwardToParent(UINT message, UINT nFlags, CPoint point);
    void NotifyParent();
};
