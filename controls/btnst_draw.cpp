// CButtonST's drawing: the image and caption layout, background, border and focus.

#include "controls/btnst.h"

// Returns 0 (the hover image) when a checkbox is down or checked, when a push button is pressed,
// or when a flat button has the mouse over it. Otherwise it returns 1 if an away icon or bitmap
// was stored, else 0, so a button given one image shows it in every state.
int CButtonST::ChosenImage() const
{
    const bool hoverImage =
        m_bCheckBox ? (m_bPressed != FALSE) : (m_bPressed || (m_bMouseOver && m_bFlat));
    if (hoverImage)
        return 0;
    const bool haveAway = m_icons[1].hIcon || m_bitmaps[1].hBitmap;
    return haveAway ? 1 : 0;
}

// Places a dwWidth by dwHeight image inside rpItem according to m_nAlign and narrows or lowers
// rpTitle to make room for it. Only rpImage's left and top are set; its right and bottom stay at
// the client's.
void CButtonST::LayoutImageRect(BOOL bHasTitle, RECT *rpItem, CRect *rpTitle, BOOL bIsPressed,
                                DWORD dwWidth, DWORD dwHeight, CRect *rpImage)
{
    CRect client(rpItem);
    const int w = int(dwWidth), h = int(dwHeight);
    rpImage->CopyRect(client);
    switch (m_nAlign) {
    case AlignImageLeft:
        // With no caption the image is centred: in a 100 by 30 client a 16 by 16 image gets left
        // 42 and top 7.
        if (!bHasTitle)
            rpImage->left += (rpImage->Width() - w) / 2;
        else {
            // A 3-pixel margin before the image; the caption then starts after the image and the
            // margin (left plus 19 for a 16-wide image).
            rpImage->left += 3;
            rpTitle->left += w + 3;
        }
        rpImage->top += (rpImage->Height() - h) / 2;
        break;
    case AlignImageRight:
        if (!bHasTitle)
            rpImage->left += (rpImage->Width() - w) / 2;
        else {
            // With a caption the image goes to the right edge: a 100-wide client and a 16-wide
            // image put the image at 81, and the caption ends 19 pixels short of its old width.
            rpTitle->right = rpTitle->Width() - w - 3;
            rpTitle->left = 3;
            rpImage->left = client.Width() - w - 3;
        }
        rpImage->top += (rpImage->Height() - h) / 2;
        break;
    case AlignImageAbove:
        rpImage->left += (rpImage->Width() - w) / 2;
        if (!bHasTitle)
            rpImage->top += (rpImage->Height() - h) / 2;
        else {
            // The image sits 3 pixels from the top and the caption is pushed down by the image's
            // height.
            rpImage->top = 3;
            rpTitle->top += h;
        }
        break;
    // Any other alignment leaves the image at the client's top-left corner.
    default:
        break;
    }
    // A pressed push button shifts its image by one pixel to look sunk; checkboxes stay down while
    // checked, so they are not shifted.
    if (bIsPressed && !m_bCheckBox)
        rpImage->OffsetRect(1, 1);
}

void CButtonST::DrawIconImage(CDC *pDC, BOOL bHasTitle, RECT *rpItem, CRect *rpCaption,
                              BOOL bIsPressed, BOOL bIsDisabled)
{
    const ButtonIcon &icon = m_icons[ChosenImage()];
    CRect image;
    LayoutImageRect(bHasTitle, rpItem, rpCaption, bIsPressed, icon.dwWidth, icon.dwHeight, &image);
    // DSS_DISABLED draws the icon embossed; width and height come from the stored icon, not from
    // the layout rectangle.
    pDC->DrawState(image.TopLeft(), CSize(int(icon.dwWidth), int(icon.dwHeight)), icon.hIcon,
                   bIsDisabled ? DSS_DISABLED : DSS_NORMAL, nullptr);
}

void CButtonST::DrawBitmapImage(CDC *pDC, BOOL bHasTitle, RECT *rpItem, CRect *rpCaption,
                                BOOL bIsPressed, BOOL bIsDisabled)
{
    const ButtonBitmap &bitmap = m_bitmaps[ChosenImage()];
    CRect image;
    LayoutImageRect(bHasTitle, rpItem, rpCaption, bIsPressed, bitmap.dwWidth, bitmap.dwHeight,
                    &image);
    const int w = int(bitmap.dwWidth), h = int(bitmap.dwHeight);
    CDC bitmapDC, maskDC;
    bitmapDC.CreateCompatibleDC(pDC);
    maskDC.CreateCompatibleDC(pDC);
    HGDIOBJ oldBitmap = bitmapDC.SelectObject(bitmap.hBitmap);
    HGDIOBJ oldMask = maskDC.SelectObject(bitmap.hMask);
    // The grey path first builds the image on a white square, then lets DrawState draw that square
    // in its disabled style.
    if (bIsDisabled && m_bGrayDisabledBitmap) {
        CDC workDC;
        workDC.CreateCompatibleDC(pDC);
        CBitmap work;
        work.CreateCompatibleBitmap(pDC, w, h);
        CBitmap *oldWork = workDC.SelectObject(&work);
        workDC.PatBlt(0, 0, w, h, WHITENESS);
        workDC.SetBkColor(RGB(255, 255, 255));
        // AND with the mask keeps the white where pixels are transparent and blackens the opaque
        // ones. OR with the bitmap, whose transparent pixels are already black, then paints in the
        // opaque pixels.
        workDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND);
        workDC.BitBlt(0, 0, w, h, &bitmapDC, 0, 0, SRCPAINT);
        // The work bitmap is taken out of workDC before DrawState uses it, since a GDI bitmap can
        // be selected into only one context at a time.
        workDC.SelectObject(oldWork);
        pDC->DrawState(image.TopLeft(), CSize(w, h), &work, DSS_DISABLED, nullptr);
    } else {
        // The same two-step composite straight onto the button: the mask clears the opaque area
        // and the bitmap fills it, so the background shows through the transparent colour.
        pDC->BitBlt(image.left, image.top, w, h, &maskDC, 0, 0, SRCAND);
        pDC->BitBlt(image.left, image.top, w, h, &bitmapDC, 0, 0, SRCPAINT);
    }
    bitmapDC.SelectObject(oldBitmap);
    maskDC.SelectObject(oldMask);
}

// Copies the parent's pixels behind the button into pDC. The copy is captured from the parent only
// when m_dcParentBk has no DC yet; later calls reuse that cached image.
void CButtonST::PaintParentBackground(CDC *pDC)
{
    CWnd *parent = GetParent();
    if (!parent)
        return;
    CClientDC parentDC(parent);
    CRect client, window;
    GetClientRect(client);
    GetWindowRect(window);
    // The window rectangle in the parent's client coordinates gives where the button's area starts
    // in the parent's drawing.
    parent->ScreenToClient(window);
    if (!m_dcParentBk.GetSafeHdc()) {
        m_dcParentBk.CreateCompatibleDC(&parentDC);
        // Any bitmap from an earlier capture is released before a new one is made at the client
        // size.
        m_bmpParentBk.DeleteObject();
        m_bmpParentBk.CreateCompatibleBitmap(&parentDC, client.right, client.bottom);
        m_pOldParentBk = m_dcParentBk.SelectObject(&m_bmpParentBk);
        m_dcParentBk.BitBlt(0, 0, client.right, client.bottom, &parentDC, window.left, window.top,
                            SRCCOPY);
    }
    pDC->BitBlt(0, 0, client.right, client.bottom, &m_dcParentBk, 0, 0, SRCCOPY);
}

DWORD CButtonST::DrawBackground(CDC *pDC, CRect *pRect)
{
    // Hover or pressed takes precedence over focus, and focus over the normal colour; the result
    // is always ResultOk.
    COLORREF colour = m_crSlots[SlotBackNormal];
    if (m_bMouseOver || m_bPressed)
        colour = m_crSlots[SlotBackHover];
    else if (m_bFocused)
        colour = m_crSlots[SlotBackFocus];
    CBrush brush(colour);
    pDC->FillRect(pRect, &brush);
    return ResultOk;
}

DWORD CButtonST::DrawBorder(CDC *pDC, CRect *pRect)
{
    // A pressed button swaps the light and dark edges so the flat border looks sunk instead of
    // raised.
    if (m_bPressed)
        pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    return ResultOk;
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC *pDC = CDC::FromHandle(lpDIS->hDC);
    // A checkbox counts as pressed while it is checked as well as while the mouse holds it down; a
    // push button also stays pressed while its menu is shown.
    if (m_bCheckBox)
        m_bPressed = (lpDIS->itemState & ODS_SELECTED) || m_nCheckState;
    else
        m_bPressed = (lpDIS->itemState & ODS_SELECTED) || m_bMenuShown;
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    CRect item(lpDIS->rcItem);
    pDC->SetBkMode(TRANSPARENT);

    // A non-flat button that is focused or default gets a black frame. Deflating afterwards keeps
    // the background and edges from covering the frame.
    if (!m_bFlat && (m_bFocused || m_bDefault)) {
        CBrush black(RGB(0, 0, 0));
        pDC->FrameRect(item, &black);
        item.DeflateRect(1, 1);
    }

    if (m_bTransparent)
        PaintParentBackground(pDC);
    else
        DrawBackground(pDC, &item);

    if (m_bPressed) {
        if (m_bFlat) {
            if (m_bFlatBorder)
                DrawBorder(pDC, &item);
        } else {
            CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
            pDC->FrameRect(item, &shadow);
        }
    } else if (m_bFlat) {
        if (m_bMouseOver && m_bFlatBorder)
            DrawBorder(pDC, &item);
    } else {
        CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
        CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        // Highlight and 3D-light lines form the outer and inner top-left edges; dark-shadow and
        // shadow lines form the outer and inner bottom-right ones. LineTo stops one pixel short of
        // its end point, hence the end coordinates one past the last pixel.
        CPen *old = pDC->SelectObject(&highlight);
        pDC->MoveTo(item.left, item.bottom - 1);
        pDC->LineTo(item.left, item.top);
        pDC->LineTo(item.right, item.top);
        pDC->SelectObject(&light);
        pDC->MoveTo(item.left + 1, item.bottom - 1);
        pDC->LineTo(item.left + 1, item.top + 1);
        pDC->LineTo(item.right, item.top + 1);
        pDC->SelectObject(&dark);
        pDC->MoveTo(item.left, item.bottom - 1);
        pDC->LineTo(item.right - 1, item.bottom - 1);
        pDC->LineTo(item.right - 1, item.top - 1);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(item.left + 1, item.bottom - 2);
        pDC->LineTo(item.right - 2, item.bottom - 2);
        pDC->LineTo(item.right - 2, item.top);
        pDC->SelectObject(old);
    }

    CString title;
    GetWindowText(title);
    // The caption area starts as the full item rectangle; the image layout calls then shrink or
    // move it around the image.
    CRect caption(lpDIS->rcItem);
    const BOOL hasTitle = !title.IsEmpty();
    if (m_icons[0].hIcon)
        DrawIconImage(pDC, hasTitle, &lpDIS->rcItem, &caption, m_bPressed, m_bDisabled);
    if (m_bitmaps[0].hBitmap) {
        // The white background colour makes the mask's 1 bits come out white when the monochrome
        // mask is blitted in DrawBitmapImage, so the AND leaves the background there.
        pDC->SetBkColor(RGB(255, 255, 255));
        DrawBitmapImage(pDC, hasTitle, &lpDIS->rcItem, &caption, m_bPressed, m_bDisabled);
    }

    if (hasTitle) {
        // A pressed push button moves its caption by one pixel, matching the image shift.
        if (m_bPressed && !m_bCheckBox)
            caption.OffsetRect(1, 1);
        CRect centre = caption;
        // DT_CALCRECT only measures the wrapped text into centre; nothing is drawn yet.
        pDC->DrawText(title, centre, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
        // Centres the measured text in the caption area: a 40 by 13 text in a 100 by 30 area moves
        // by 30 and 8.
        centre.OffsetRect((caption.Width() - centre.Width()) / 2,
                          (caption.Height() - centre.Height()) / 2);
        pDC->SetBkMode(TRANSPARENT);
        // Disabled text is drawn twice: in the highlight colour one pixel down-right, then in the
        // shadow colour in place, which gives an etched look.
        if (m_bDisabled) {
            centre.OffsetRect(1, 1);
            pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
            pDC->DrawText(title, centre, DT_WORDBREAK | DT_CENTER);
            centre.OffsetRect(-1, -1);
            pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
            pDC->DrawText(title, centre, DT_WORDBREAK | DT_CENTER);
        } else {
            const bool hover = m_bMouseOver || m_bPressed;
            pDC->SetTextColor(m_crSlots[hover ? SlotTextHover : SlotTextNormal]);
            pDC->SetBkColor(m_crSlots[hover ? SlotBackHover : SlotBackNormal]);
            pDC->DrawText(title, centre, DT_WORDBREAK | DT_CENTER);
        }
    }

    // Inset 3 pixels from the edge rectangle. Flat buttons show the focus only when m_bFlatFocus
    // is set.
    if (m_bFocused && (!m_bFlat || m_bFlatFocus)) {
        CRect focus(item);
        focus.DeflateRect(3, 3);
        pDC->DrawFocusRect(focus);
    }
}
