/*
 * Answers SPI_GETNONCLIENTMETRICS by zeroing the caller's structure, restoring cbSize and copying
 * the default GUI font into all five font fields.
 */
#include "platform/win/sysparams.h"

// The size check below compares against this exact layout.
static_assert(sizeof(NONCLIENTMETRICS) == 344, "the size the program passes");

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void *pvParam, UINT)
{
    auto *metrics = static_cast<NONCLIENTMETRICS *>(pvParam);
    // Rejects any other action or any size mismatch without touching the structure.
    if (uiAction != SPI_GETNONCLIENTMETRICS || !metrics || uiParam != sizeof(NONCLIENTMETRICS)
        || metrics->cbSize != sizeof(NONCLIENTMETRICS))
        return FALSE;
    *metrics = NONCLIENTMETRICS{};
    metrics->cbSize = sizeof(NONCLIENTMETRICS);
    LOGFONT font{};
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    metrics->lfCaptionFont = metrics->lfSmCaptionFont = metrics->lfMenuFont = font;
    metrics->lfStatusFont = metrics->lfMessageFont = font;
    return TRUE;
}
