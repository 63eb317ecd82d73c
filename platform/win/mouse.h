#pragma once
// Hover and leave tracking of the pointer (TrackMouseEvent): a window asks for one
// WM_MOUSEHOVER when the pointer rests over it for the hover time, and one WM_MOUSELEAVE when
// the pointer leaves it. Each request is answered once; a window asks again for more.

#include "platform/core/types.h"

#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

struct TRACKMOUSEEVENT
{
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT *;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
