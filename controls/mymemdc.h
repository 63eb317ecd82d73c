#pragma once
// An off-screen context: drawing goes to a bitmap of the target's clip box, which is copied to
// the target when the object is destroyed, so the window does not flicker. A printing target is
// drawn on directly.

#include "platform/platform.h"

class CMyMemDC : public CDC
{
public:
    explicit CMyMemDC(CDC *pDC); // pDC must not be null
    ~CMyMemDC() override;

    CMyMemDC *operator->() { return this; }
    operator CMyMemDC *() { return this; }

private:
    CBitmap m_bmOffscreen;
    CBitmap *m_pOldBitmap = nullptr;
    CDC *m_pTargetDC;
    CRect m_rcArea;
    BOOL m_bOffscreen;
};
