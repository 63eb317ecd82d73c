/*
 * An owner-drawn push button. Each setter stores a colour or flag and invalidates, and DrawItem
 * then fills the face, draws a sunken edge while selected or a raised one otherwise, and centres
 * the caption on one line.
 */
#include "controls/mybutton.h"

IMPLEMENT_DYNAMIC(CMyButton, CButton)

BEGIN_MESSAGE_MAP(CMyButton, CButton)
END_MESSAGE_MAP()

CMyButton::CMyButton()
    : m_crCaptionBk(::GetSysColor(COLOR_BTNFACE)), m_crFace(::GetSysColor(COLOR_BTNFACE)),
      m_pFont(new CFont)
{}

CMyButton::~CMyButton()
{
    delete m_pFaceBitmap;
    delete m_pFont;
}

void CMyButton::SetTextColor(COLORREF crColor)
{
    m_crCaption = crColor;
    Invalidate();
}

void CMyButton::SetBackColor(COLORREF crColor)
{
    m_crFace = crColor;
    delete m_pFaceBitmap;
    m_pFaceBitmap = nullptr;
    Invalidate();
}

void CMyButton::SetCaptionBkColor(COLORREF crColor)
{
    m_crCaptionBk = crColor;
    Invalidate();
}

void CMyButton::SetFlag(BOOL bFlag)
{
    m_bFlag = bFlag;
    Invalidate();
}

void CMyButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    // The context belongs to the system for this paint only; Detach at the end keeps CDC's
    // destructor from deleting it.
    dc.Attach(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    dc.FillSolidRect(rect, m_crFace);
    dc.DrawEdge(rect, (lpDrawItemStruct->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED,
                BF_RECT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(m_crCaptionBk);
    dc.SetTextColor(m_crCaption);
    // Captions longer than MAX_PATH - 1 characters are cut off.
    char text[MAX_PATH] = {};
    GetWindowText(text, MAX_PATH);
    dc.DrawText(text, -1, rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc.Detach();
}
