#include "controls/btnst.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CButtonST, CButton)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_GETDLGCODE()
    ON_WM_MEASUREITEM()
    ON_MESSAGE(BM_SETSTYLE, &CButtonST::OnSetStyle)
    ON_MESSAGE(BM_SETCHECK, &CButtonST::OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, &CButtonST::OnGetCheck)
    ON_MESSAGE(WM_MENUCHAR, &CButtonST::OnMenuChar)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CButtonST::OnClicked)
END_MESSAGE_MAP()

namespace {
constexpr UINT kTypeMask = 0x1F;
} // namespace

CButtonST::CButtonST()
{
    ResetColors(FALSE);
    SetUrl(nullptr);
}

CButtonST::~CButtonST()
{
    if (m_pOldParentBk && m_dcParentBk.GetSafeHdc())
        m_dcParentBk.SelectObject(m_pOldParentBk);
    FreeImages(TRUE);
    if (m_hCustomCursor)
        ::DestroyCursor(m_hCustomCursor);
    if (m_menu.GetSafeHmenu())
        m_menu.DestroyMenu();
}

void CButtonST::Repaint(BOOL bRepaint)
{
    if (bRepaint && m_hWnd)
        Invalidate();
}

// ---- images ---------------------------------------------------------------------------------

void CButtonST::FreeImages(BOOL bDestroy)
{
    if (bDestroy) {
        for (ButtonIcon &icon : m_icons)
            if (icon.hIcon)
                ::DestroyIcon(icon.hIcon);
        for (ButtonBitmap &bitmap : m_bitmaps) {
            if (bitmap.hBitmap)
                ::DeleteObject(bitmap.hBitmap);
            if (bitmap.hMask)
                ::DeleteObject(bitmap.hMask);
        }
    }
    std::memset(m_icons, 0, sizeof m_icons);
    std::memset(m_bitmaps, 0, sizeof m_bitmaps);
}

DWORD CButtonST::SetIcon(UINT nIconHover, UINT nIconAway)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HICON hover = nullptr, away = nullptr;
    if (nIconHover)
        hover = static_cast<HICON>(
            ::LoadImage(instance, MAKEINTRESOURCE(nIconHover), IMAGE_ICON, 0, 0, 0));
    if (nIconAway == kGrayCopy)
        away = reinterpret_cast<HICON>(INT_PTR(-2));
    else if (nIconAway)
        away = static_cast<HICON>(
            ::LoadImage(instance, MAKEINTRESOURCE(nIconAway), IMAGE_ICON, 0, 0, 0));
    return SetIconHandles(hover, away);
}

DWORD CButtonST::SetIconHandles(HICON hIconHover, HICON hIconAway)
{
    FreeImages(TRUE);
    HICON icons[2] = {hIconHover, hIconAway};
    if (hIconAway == reinterpret_cast<HICON>(INT_PTR(-2)))
        icons[1] = hIconHover ? CreateGrayIcon(hIconHover) : nullptr;
    for (int i = 0; i < 2; ++i) {
        if (!icons[i] && i == 1)
            continue; // the second icon is optional
        ICONINFO ii{};
        if (!::GetIconInfo(icons[i], &ii)) {
            for (int j = i; j < 2; ++j)
                if (icons[j] && (j == 1 || icons[j] != hIconHover))
                    ::DestroyIcon(icons[j]);
            FreeImages(TRUE);
            return ResultNoImage;
        }
        m_icons[i] = ButtonIcon{icons[i], ii.xHotspot * 2, ii.yHotspot * 2};
        ::DeleteObject(ii.hbmMask);
        ::DeleteObject(ii.hbmColor);
    }
    Repaint(TRUE);
    return ResultOk;
}

DWORD CButtonST::SetBitmapImages(UINT nBitmapHover, COLORREF crTransHover, UINT nBitmapAway,
                                 COLORREF crTransAway)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HBITMAP hover = nullptr, away = nullptr;
    if (nBitmapHover)
        hover = static_cast<HBITMAP>(
            ::LoadImage(instance, MAKEINTRESOURCE(nBitmapHover), IMAGE_BITMAP, 0, 0, 0));
    if (nBitmapAway)
        away = static_cast<HBITMAP>(
            ::LoadImage(instance, MAKEINTRESOURCE(nBitmapAway), IMAGE_BITMAP, 0, 0, 0));
    return SetBitmapImages(hover, crTransHover, away, crTransAway);
}

DWORD CButtonST::SetBitmapImages(HBITMAP hBitmapHover, COLORREF crTransHover, HBITMAP hBitmapAway,
                                 COLORREF crTransAway)
{
    FreeImages(TRUE);
    HBITMAP bitmaps[2] = {hBitmapHover, hBitmapAway};
    COLORREF colours[2] = {crTransHover, crTransAway};
    for (int i = 0; i < 2; ++i) {
        if (!bitmaps[i] && i == 1)
            continue; // the second bitmap is optional
        BITMAP bm{};
        if (!::GetObject(bitmaps[i], sizeof bm, &bm)) {
            FreeImages(TRUE);
            return ResultNoImage;
        }
        m_bitmaps[i] =
            ButtonBitmap{bitmaps[i], DWORD(bm.bmWidth), DWORD(bm.bmHeight), nullptr, colours[i]};
        m_bitmaps[i].hMask =
            CreateMask(bitmaps[i], DWORD(bm.bmWidth), DWORD(bm.bmHeight), colours[i]);
        if (!m_bitmaps[i].hMask) {
            FreeImages(TRUE);
            return ResultNoMask;
        }
    }
    Repaint(TRUE);
    return ResultOk;
}

HBITMAP CButtonST::CreateMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight,
                              COLORREF crTransColor)
{
    HBITMAP hMask = ::CreateBitmap(int(dwWidth), int(dwHeight), 1, 1, nullptr);
    if (!hMask)
        return nullptr;
    HDC hdcSrc = ::CreateCompatibleDC(nullptr);
    HDC hdcDest = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = ::SelectObject(hdcSrc, hSourceBitmap);
    HGDIOBJ oldDest = ::SelectObject(hdcDest, hMask);
    // Transparent pixels become 1 in the mask ...
    COLORREF oldBk = ::SetBkColor(hdcSrc, crTransColor);
    ::BitBlt(hdcDest, 0, 0, int(dwWidth), int(dwHeight), hdcSrc, 0, 0, SRCCOPY);
    // ... and black in the bitmap.
    COLORREF oldText = ::SetTextColor(hdcSrc, RGB(255, 255, 255));
    ::SetBkColor(hdcSrc, RGB(0, 0, 0));
    ::BitBlt(hdcSrc, 0, 0, int(dwWidth), int(dwHeight), hdcDest, 0, 0, SRCAND);
    ::SetTextColor(hdcSrc, oldText);
    ::SetBkColor(hdcSrc, oldBk);
    ::SelectObject(hdcSrc, oldSrc);
    ::SelectObject(hdcDest, oldDest);
    ::DeleteDC(hdcSrc);
    ::DeleteDC(hdcDest);
    return hMask;
}

HICON CButtonST::CreateGrayIcon(HICON hIcon)
{
    ICONINFO ii{};
    if (!::GetIconInfo(hIcon, &ii))
        return nullptr;
    HICON result = nullptr;
    BITMAP bm{};
    HDC mainDC = ::GetDC(nullptr);
    HDC srcDC = ::CreateCompatibleDC(mainDC);
    HDC destDC = ::CreateCompatibleDC(mainDC);
    HBITMAP grey = nullptr;
    if (::GetObject(ii.hbmColor, sizeof bm, &bm) && srcDC && destDC) {
        const int w = int(ii.xHotspot * 2), h = int(ii.yHotspot * 2);
        grey = ::CreateBitmap(w, h, bm.bmPlanes, bm.bmBitsPixel, nullptr);
        if (grey) {
            HGDIOBJ oldSrc = ::SelectObject(srcDC, ii.hbmColor);
            HGDIOBJ oldDest = ::SelectObject(destDC, grey);
            ::BitBlt(destDC, 0, 0, w, h, srcDC, 0, 0, SRCCOPY);
            CDC *dc = CDC::FromHandle(destDC);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    COLORREF c = dc->GetPixel(x, y);
                    if (c == 0)
                        continue;
                    BYTE level =
                        BYTE(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
                    dc->SetPixel(x, y, RGB(level, level, level));
                }
            ::SelectObject(srcDC, oldSrc);
            ::SelectObject(destDC, oldDest);
            ICONINFO gi{TRUE, 0, 0, ii.hbmMask, grey};
            result = ::CreateIconIndirect(&gi);
        }
    }
    if (grey)
        ::DeleteObject(grey);
    ::DeleteDC(srcDC);
    ::DeleteDC(destDC);
    ::ReleaseDC(nullptr, mainDC);
    ::DeleteObject(ii.hbmColor);
    ::DeleteObject(ii.hbmMask);
    return result;
}

// ---- setters --------------------------------------------------------------------------------

DWORD CButtonST::SetFlat(BOOL bFlat, BOOL bRepaint)
{
    m_bFlat = bFlat;
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::SetAlign(BYTE byAlign, BOOL bRepaint)
{
    if (byAlign > AlignImageRight)
        return ResultBadAlign;
    m_nAlign = byAlign;
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::SetCheck(int nCheck, BOOL bRepaint)
{
    if (m_bCheckBox) {
        m_nCheckState = nCheck ? 1 : 0;
        Repaint(bRepaint);
    }
    return ResultOk;
}

int CButtonST::GetCheck() const
{
    return m_nCheckState;
}

DWORD CButtonST::ResetColors(BOOL bRepaint)
{
    for (int slot : {SlotBackHover, SlotBackNormal, SlotBackFocus})
        m_crSlots[slot] = ::GetSysColor(COLOR_BTNFACE);
    for (int slot : {SlotTextHover, SlotTextNormal, SlotTextFocus})
        m_crSlots[slot] = ::GetSysColor(COLOR_BTNTEXT);
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::SetColor(BYTE bySlot, COLORREF crColor, BOOL bRepaint)
{
    if (bySlot > SlotTextFocus)
        return ResultBadSlot;
    m_crSlots[bySlot] = crColor;
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::GetColor(BYTE bySlot, COLORREF *crpColor) const
{
    if (bySlot > SlotTextFocus)
        return ResultBadSlot;
    if (crpColor)
        *crpColor = m_crSlots[bySlot];
    return ResultOk;
}

DWORD CButtonST::OffsetColor(BYTE bySlot, short shOffset, BOOL bRepaint)
{
    if (bySlot > SlotTextFocus)
        return ResultBadSlot;
    if (shOffset < -255 || shOffset > 255)
        return ResultBadOffset;
    const int channels[3] = {GetRValue(m_crSlots[bySlot]), GetGValue(m_crSlots[bySlot]),
                             GetBValue(m_crSlots[bySlot])};
    // All three channels move by the same amount, the largest that keeps each within 0..255.
    int offset = shOffset;
    if (shOffset > 0) {
        for (int c : channels)
            if (c + shOffset > 255)
                offset = std::min(offset, 255 - c);
    } else {
        for (int c : channels)
            if (c + shOffset < 0)
                offset = std::max(offset, -c);
    }
    m_crSlots[bySlot] = RGB(channels[0] + offset, channels[1] + offset, channels[2] + offset);
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::SetTrackInactive(BOOL bTrack)
{
    m_bTrackInactive = bTrack;
    return ResultOk;
}

DWORD CButtonST::SetCursorResource(int nCursorId, BOOL bRepaint)
{
    if (m_hCustomCursor) {
        ::DestroyCursor(m_hCustomCursor);
        m_hCustomCursor = nullptr;
    }
    if (nCursorId == 0)
        return ResultOk;
    m_hCustomCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nCursorId));
    Repaint(bRepaint);
    return m_hCustomCursor ? ResultOk : ResultNoImage;
}

DWORD CButtonST::SetFlatBorder(BOOL bBorder, BOOL bRepaint)
{
    m_bFlatBorder = bBorder;
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::SetFlatFocus(BOOL bFocus, BOOL bRepaint)
{
    m_bFlatFocus = bFocus;
    Repaint(bRepaint);
    return ResultOk;
}

void CButtonST::EnsureTipWindow()
{
    if (m_tipCtrl.GetSafeHwnd() || !m_hWnd)
        return;
    m_tipCtrl.Create(this);
    m_tipCtrl.Activate(FALSE);
    m_tipCtrl.SetMaxTipWidth(400);
}

void CButtonST::SetTipText(int nText, BOOL bActivate)
{
    CString text;
    text.LoadString(UINT(nText));
    if (text.IsEmpty())
        return;
    SetTipText(text.GetString(), bActivate);
}

void CButtonST::SetTipText(LPCTSTR lpszText, BOOL bActivate)
{
    if (!lpszText)
        return;
    EnsureTipWindow();
    if (m_tipCtrl.GetToolCount() == 0) {
        CRect rect;
        GetClientRect(rect);
        m_tipCtrl.AddTool(this, lpszText, rect, 1);
    }
    m_tipCtrl.UpdateTipText(lpszText, this, 1);
    m_tipCtrl.Activate(bActivate);
}

void CButtonST::EnableTip(BOOL bEnable)
{
    if (m_tipCtrl.GetToolCount() > 0)
        m_tipCtrl.Activate(bEnable);
}

void CButtonST::SetTransparent(BOOL bRepaint)
{
    m_bTransparent = TRUE;
    if (m_dcParentBk.GetSafeHdc()) {
        if (m_pOldParentBk)
            m_dcParentBk.SelectObject(m_pOldParentBk);
        m_pOldParentBk = nullptr;
        m_bmpParentBk.DeleteObject();
        m_dcParentBk.DeleteDC();
    }
    Repaint(bRepaint);
}

DWORD CButtonST::SetUrl(LPCTSTR lpszUrl)
{
    std::memset(m_szUrl, 0, sizeof m_szUrl);
    if (lpszUrl)
        std::strncpy(m_szUrl, lpszUrl, sizeof m_szUrl - 1);
    return ResultOk;
}

// ---- framework overrides --------------------------------------------------------------------

void CButtonST::PreSubclassWindow()
{
    const UINT style = GetStyle();
    m_nButtonType = style & kTypeMask;
    if (m_nButtonType & 0x2)
        m_bCheckBox = TRUE;
    if (m_nButtonType == BS_DEFPUSHBUTTON) {
        m_bDefault = TRUE;
        m_nButtonType = BS_PUSHBUTTON;
    }
    ModifyStyle(kTypeMask, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
    Invalidate();
}

BOOL CButtonST::PreTranslateMessage(MSG *pMsg)
{
    EnsureTipWindow();
    m_tipCtrl.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

LRESULT CButtonST::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN; // a double click is two clicks
    return CButton::DefWindowProc(message, wParam, lParam);
}

// ---- messages -------------------------------------------------------------------------------

BOOL CButtonST::OnSetCursor(CWnd *, UINT, UINT)
{
    m_hHandCursor = ::LoadCursor(nullptr, IDC_HAND);
    if (!m_hHandCursor)
        return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}

void CButtonST::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    CPoint screen = point;
    ClientToScreen(&screen);
    HWND under = ::WindowFromPoint(screen);
    if ((nFlags & MK_LBUTTON) && !m_bMouseOver)
        return;
    if (!m_bFlat)
        return;
    const BOOL active = m_bTrackInactive || CWnd::GetActiveWindow() != nullptr;
    if (under == m_hWnd && active) {
        if (!m_bMouseOver) {
            m_bMouseOver = TRUE;
            Invalidate();
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
    } else {
        EndHover();
    }
}

void CButtonST::OnMouseLeave()
{
    EndHover();
}

void CButtonST::EndHover()
{
    if (m_bFlat && m_bMouseOver) {
        m_bMouseOver = FALSE;
        Invalidate();
    }
}

void CButtonST::OnKillFocus(CWnd *pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    EndHover();
}

void CButtonST::OnCancelMode()
{
    CButton::OnCancelMode();
    EndHover();
}

void CButtonST::OnActivate(UINT nState, CWnd *pWndOther, BOOL bMinimized)
{
    CButton::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        EndHover();
}

void CButtonST::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    if (!bEnable) {
        if (CWnd *parent = GetParent()) {
            CWnd *next = parent->GetNextDlgTabItem(this, FALSE);
            if (next && next != this)
                next->SetFocus();
            else
                parent->SetFocus();
        }
    }
    EndHover();
}

void CButtonST::OnSysColorChange()
{
    CButton::OnSysColorChange();
    if (m_dcParentBk.GetSafeHdc()) {
        if (m_pOldParentBk)
            m_dcParentBk.SelectObject(m_pOldParentBk);
        m_pOldParentBk = nullptr;
        m_dcParentBk.DeleteDC();
    }
    m_bmpParentBk.DeleteObject();
}

UINT CButtonST::OnGetDlgCode()
{
    UINT code = CButton::OnGetDlgCode();
    code |= m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    return code;
}

void CButtonST::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU
        && BCMenu::IsBCSubMenu(reinterpret_cast<HMENU>(UINT_PTR(lpMeasureItemStruct->itemID))))
        m_menu.MeasureItem(lpMeasureItemStruct);
    else
        CButton::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CButtonST::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    const UINT type = UINT(wParam) & kTypeMask;
    if (type == BS_DEFPUSHBUTTON)
        m_bDefault = TRUE;
    else if (type == BS_PUSHBUTTON)
        m_bDefault = FALSE;
    ModifyStyle(kTypeMask, BS_OWNERDRAW);
    if (LOWORD(lParam))
        Invalidate();
    return 0;
}

LRESULT CButtonST::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (m_bCheckBox) {
        m_nCheckState = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? 1 : 0;
        Invalidate();
    }
    return 0;
}

LRESULT CButtonST::OnGetCheck(WPARAM, LPARAM)
{
    return m_bCheckBox ? m_nCheckState : 0;
}

LRESULT CButtonST::OnMenuChar(WPARAM wParam, LPARAM lParam)
{
    CMenu *menu = CMenu::FromHandle(reinterpret_cast<HMENU>(lParam));
    if (BCMenu::IsBCSubMenu(menu))
        return BCMenu::HandleMenuChar(LOWORD(wParam), HIWORD(wParam), menu);
    return Default();
}

HBRUSH CButtonST::CtlColor(CDC *, UINT)
{
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

DWORD CButtonST::SetPopupMenu(UINT nMenu, HWND hReceiver, BOOL bXPStyle, UINT nToolbarID,
                              CSize sizeToolbarIcon, COLORREF crToolbarMask, BOOL bRepaint)
{
    if (m_menu.GetSafeHmenu())
        m_menu.DestroyMenu();
    m_hMenuOwner = nullptr;
    m_bMenuShown = FALSE;
    if (nMenu) {
        BCMenu::SetDrawStyle(bXPStyle ? STYLE_XP : STYLE_CLASSIC);
        bool loaded = m_menu.LoadMenu(nMenu);
        if (loaded && nToolbarID) {
            m_menu.SetMaskColour(crToolbarMask);
            m_menu.SetImageSize(sizeToolbarIcon.cx, sizeToolbarIcon.cy);
            loaded = m_menu.LoadToolbarImages(nToolbarID);
        }
        if (!loaded) {
            if (m_menu.GetSafeHmenu())
                m_menu.DestroyMenu();
            return ResultNoImage;
        }
        m_hMenuOwner = hReceiver;
    }
    Repaint(bRepaint);
    return ResultOk;
}

BOOL CButtonST::OnClicked()
{
    SetFocus();
    if (m_bCheckBox) {
        m_nCheckState = m_nCheckState ? 0 : 1;
        Invalidate();
        return FALSE;
    }
    if (m_menu.GetSafeHmenu()) {
        m_bMenuShown = TRUE; // drawn pressed while the menu is open
        Invalidate();
        UpdateWindow();
        CRect rect;
        GetWindowRect(&rect);
        CMenu *popup = m_menu.GetSubMenu(0);
        const UINT command = popup ? UINT(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON
                                                                    | TPM_NONOTIFY | TPM_RETURNCMD,
                                                                rect.left, rect.bottom, this))
                                   : 0;
        m_bMenuShown = FALSE;
        Invalidate();
        if (command)
            ::PostMessage(m_hMenuOwner, WM_COMMAND, WPARAM(command), 0);
        return FALSE;
    }
    if (m_szUrl[0]) {
        SHELLEXECUTEINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.hwnd = m_hWnd;
        info.lpVerb = "open";
        info.lpFile = m_szUrl;
        info.nShow = SW_SHOWMAXIMIZED;
        ::ShellExecuteEx(&info);
    }
    return FALSE; // the parent still receives the notification
}

// ---- drawing --------------------------------------------------------------------------------

int CButtonST::ChosenImage() const
{
    const bool hoverImage =
        m_bCheckBox ? (m_bPressed != FALSE) : (m_bPressed || (m_bMouseOver && m_bFlat));
    if (hoverImage)
        return 0;
    const bool haveAway = m_icons[1].hIcon || m_bitmaps[1].hBitmap;
    return haveAway ? 1 : 0;
}

void CButtonST::LayoutImageRect(BOOL bHasTitle, RECT *rpItem, CRect *rpTitle, BOOL bIsPressed,
                                DWORD dwWidth, DWORD dwHeight, CRect *rpImage)
{
    CRect client(rpItem);
    const int w = int(dwWidth), h = int(dwHeight);
    rpImage->CopyRect(client);
    switch (m_nAlign) {
    case AlignImageLeft:
        if (!bHasTitle)
            rpImage->left += (rpImage->Width() - w) / 2;
        else {
            rpImage->left += 3;
            rpTitle->left += w + 3;
        }
        rpImage->top += (rpImage->Height() - h) / 2;
        break;
    case AlignImageRight:
        if (!bHasTitle)
            rpImage->left += (rpImage->Width() - w) / 2;
        else {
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
            rpImage->top = 3;
            rpTitle->top += h;
        }
        break;
    default:
        break;
    }
    if (bIsPressed && !m_bCheckBox)
        rpImage->OffsetRect(1, 1);
}

void CButtonST::DrawIconImage(CDC *pDC, BOOL bHasTitle, RECT *rpItem, CRect *rpCaption,
                              BOOL bIsPressed, BOOL bIsDisabled)
{
    const ButtonIcon &icon = m_icons[ChosenImage()];
    CRect image;
    LayoutImageRect(bHasTitle, rpItem, rpCaption, bIsPressed, icon.dwWidth, icon.dwHeight, &image);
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
    if (bIsDisabled && m_bGrayDisabledBitmap) {
        CDC workDC;
        workDC.CreateCompatibleDC(pDC);
        CBitmap work;
        work.CreateCompatibleBitmap(pDC, w, h);
        CBitmap *oldWork = workDC.SelectObject(&work);
        workDC.PatBlt(0, 0, w, h, WHITENESS);
        workDC.SetBkColor(RGB(255, 255, 255));
        workDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND);
        workDC.BitBlt(0, 0, w, h, &bitmapDC, 0, 0, SRCPAINT);
        workDC.SelectObject(oldWork);
        pDC->DrawState(image.TopLeft(), CSize(w, h), &work, DSS_DISABLED, nullptr);
    } else {
        pDC->BitBlt(image.left, image.top, w, h, &maskDC, 0, 0, SRCAND);
        pDC->BitBlt(image.left, image.top, w, h, &bitmapDC, 0, 0, SRCPAINT);
    }
    bitmapDC.SelectObject(oldBitmap);
    maskDC.SelectObject(oldMask);
}

void CButtonST::PaintParentBackground(CDC *pDC)
{
    CWnd *parent = GetParent();
    if (!parent)
        return;
    CClientDC parentDC(parent);
    CRect client, window;
    GetClientRect(client);
    GetWindowRect(window);
    parent->ScreenToClient(window);
    if (!m_dcParentBk.GetSafeHdc()) {
        m_dcParentBk.CreateCompatibleDC(&parentDC);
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
    if (m_bPressed)
        pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    return ResultOk;
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC *pDC = CDC::FromHandle(lpDIS->hDC);
    if (m_bCheckBox)
        m_bPressed = (lpDIS->itemState & ODS_SELECTED) || m_nCheckState;
    else
        m_bPressed = (lpDIS->itemState & ODS_SELECTED) || m_bMenuShown;
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    CRect item(lpDIS->rcItem);
    pDC->SetBkMode(TRANSPARENT);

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
    CRect caption(lpDIS->rcItem);
    const BOOL hasTitle = !title.IsEmpty();
    if (m_icons[0].hIcon)
        DrawIconImage(pDC, hasTitle, &lpDIS->rcItem, &caption, m_bPressed, m_bDisabled);
    if (m_bitmaps[0].hBitmap) {
        pDC->SetBkColor(RGB(255, 255, 255));
        DrawBitmapImage(pDC, hasTitle, &lpDIS->rcItem, &caption, m_bPressed, m_bDisabled);
    }

    if (hasTitle) {
        if (m_bPressed && !m_bCheckBox)
            caption.OffsetRect(1, 1);
        CRect centre = caption;
        pDC->DrawText(title, centre, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
        centre.OffsetRect((caption.Width() - centre.Width()) / 2,
                          (caption.Height() - centre.Height()) / 2);
        pDC->SetBkMode(TRANSPARENT);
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

    if (m_bFocused && (!m_bFlat || m_bFlatFocus)) {
        CRect focus(item);
        focus.DeflateRect(3, 3);
        pDC->DrawFocusRect(focus);
    }
}
