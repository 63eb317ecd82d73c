#pragma once
// A push button drawn in a face colour of its choice with a coloured caption. Its control
// carries BS_OWNERDRAW in the dialog template.

#include "platform/platform.h"

class CMyButton : public CButton
{
    DECLARE_DYNAMIC(CMyButton)
public:
    CMyButton();
    ~CMyButton() override;

    void SetTextColor(COLORREF crColor);
    void SetBackColor(COLORREF crColor);
    void SetCaptionBkColor(COLORREF crColor);
    void SetFlag(BOOL bFlag);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    DECLARE_MESSAGE_MAP()

    COLORREF m_crCaption = RGB(220, 0, 0);
    COLORREF m_crCaptionBk;
    COLORREF m_crFace;
    CBitmap *m_pFaceBitmap = nullptr; // never stored: the face always shows m_crFace
    BOOL m_bFlag = TRUE;              // kept, not read by the drawing
    HBITMAP m_hFaceBitmap = nullptr;
    CFont *m_pFont; // made with the button, not selected by the drawing
};
