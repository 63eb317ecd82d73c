#pragma once
// System parameters: the non-client metrics, whose fonts (caption, menu, status, message) are
// the layer's default interface font; the sizes are left 0.

#include "platform/gdi/gdi.h"

#define SPI_GETNONCLIENTMETRICS 0x0029

struct NONCLIENTMETRICS
{
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
    int iPaddedBorderWidth;
};

// SPI_GETNONCLIENTMETRICS only: uiParam and cbSize must both be sizeof(NONCLIENTMETRICS) (344).
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void *pvParam, UINT fWinIni);
