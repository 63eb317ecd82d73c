#pragma once
// The trackbar (class "msctls_trackbar32"), with a fixed geometry so that code that computes
// positions from pixels gets the same answers everywhere. For a horizontal bar of client size
// cx x cy (a vertical bar is the same with x and y exchanged):
//  - channel: left 8, right cx - 8, top cy / 2 - 2, bottom top + 4;
//  - thumb: 11 pixels along the bar, 20 across; its centre lies at
//    channel.left + (pos - min) * channel.width / (max - min) (integer division), its top at
//    cy / 2 - 10;
//  - a pixel x maps to the position min + round((x - channel.left) * (max - min) / channel.width),
//    kept within the range.
// A press on the thumb drags it (TB_THUMBTRACK while moving, TB_THUMBPOSITION and TB_ENDTRACK on
// release); a press elsewhere moves the position by one page towards the pointer (TB_PAGEUP or
// TB_PAGEDOWN, then TB_ENDTRACK); the wheel moves it by one line per notch. Changes are reported
// to the parent with WM_HSCROLL (WM_VSCROLL for a vertical bar). The page is a fifth of the
// range unless set, the line 1.

#include "platform/win/wnd.h"

#define TRACKBAR_CLASS "msctls_trackbar32"
#define TBS_HORZ 0x0000
#define TBS_VERT 0x0002
#define TBS_NOTHUMB 0x0080
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8
#define TBTS_TOP 0
#define TBTS_LEFT 1
#define TBTS_BOTTOM 2
#define TBTS_RIGHT 3

class CSliderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID);

    int GetRangeMin() const;
    int GetRangeMax() const;
    void GetRange(int &nMin, int &nMax) const;
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetPos() const;
    void SetPos(int nPos);
    int GetPageSize() const;
    int SetPageSize(int nSize);
    int GetLineSize() const;
    int SetLineSize(int nSize);
    // Which side of the bar its tip shows on (TBTS_TOP at first); answers the previous side.
    int SetTipSide(int nLocation);
    void GetChannelRect(LPRECT lprc) const;
    void GetThumbRect(LPRECT lprc) const;

    // The trackbar's own handling of mouse messages sent to it (the toolkit's events reach it
    // directly).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
