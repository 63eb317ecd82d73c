#pragma once
// Device contexts as far as the program uses them: a window's screen context (its resolution, for
// the rich-edit target device) and the printer context handed to the printing overrides.

#include "platform/core/types.h"

struct HDC__;
using HDC = HDC__ *;

#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZRES 8
#define VERTRES 10

class CDC
{
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC &) = delete;
    CDC &operator=(const CDC &) = delete;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // LOGPIXELSX/Y (dots per inch) and HORZRES/VERTRES (pixels of the surface).
    int GetDeviceCaps(int nIndex) const;
    BOOL IsPrinting() const;

    // Makes a context for a surface of the given resolution and size; the layer's windows and
    // printers use it.
    static HDC AfxCreateContext(int dpiX, int dpiY, int cx, int cy, bool printing);
    static void AfxDeleteContext(HDC hDC);
};
