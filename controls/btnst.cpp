/*
 * Implements CButtonST's setters, its setup when subclassed and its message handlers. The setters
 * store colours, alignment, flat look, cursor, tooltip and address, then invalidate when asked.
 * PreSubclassWindow records the original button type and makes the control owner-drawn, so the
 * style and check messages are answered here. The mouse, focus, activation and enable handlers all
 * end the hover look through EndHover. A click toggles the check state, pops up the menu or opens
 * the address, in that order of precedence.
 */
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

// These style bits are read as the button type and replaced by BS_OWNERDRAW.
constexpr UINT kTypeMask = 0x1F;

} // namespace

CButtonST::CButtonST()
{
    // The colour slots start from the system button colours, and the address starts empty.
    ResetColors(FALSE);
    SetUrl(nullptr);
}

CButtonST::~CButtonST()
{
    // The bitmap first selected into the memory DC is restored before the members are destroyed.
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
    // Before the window exists this does nothing, so the setters can run before subclassing.
    if (bRepaint && m_hWnd)
        Invalidate();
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
    // BYTE is unsigned, so only the upper bound needs a check.
    if (byAlign > AlignImageRight)
        return ResultBadAlign;
    m_nAlign = byAlign;
    Repaint(bRepaint);
    return ResultOk;
}

DWORD CButtonST::SetCheck(int nCheck, BOOL bRepaint)
{
    if (m_bCheckBox) {
        // Any nonzero value is stored as 1. Outside check-box mode the call changes nothing but
        // still returns ResultOk.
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
    // Background slots take the button face colour and text slots take the button text colour.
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
    // For example, (250,100,10) with +20 is limited to +5 and gives (255,105,15). (5,100,200) with
    // -20 is limited to -5 and gives (0,95,195).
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
    // The previous cursor is destroyed first. An id of 0 only clears it and returns without
    // repainting.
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
    // The tooltip is created once the window exists and stays inactive until text is set.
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
    // Only one tool, with id 1, is registered, using the client rectangle at the time it is added.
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
    // Any cached copy of the parent background is discarded, with its old bitmap deselected first.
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
    // The buffer is zero-filled and at most size - 1 characters are copied, so a terminator always
    // remains.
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
    // Any type with bit 0x2 set turns on check-box mode, for example BS_CHECKBOX (2) and
    // BS_AUTOCHECKBOX (3).
    if (m_nButtonType & 0x2)
        m_bCheckBox = TRUE;
    // The owner-draw style replaces the type, so the default flag is kept separately for
    // OnGetDlgCode.
    if (m_nButtonType == BS_DEFPUSHBUTTON) {
        m_bDefault = TRUE;
        m_nButtonType = BS_PUSHBUTTON;
    }
    // SWP_FRAMECHANGED makes Windows apply the style change to the frame at once.
    ModifyStyle(kTypeMask, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
    Invalidate();
}

BOOL CButtonST::PreTranslateMessage(MSG *pMsg)
{
    EnsureTipWindow();
    // Every message is relayed to the tooltip so it sees the pointer's moves.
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
    // The system hand cursor is loaded on each call and shown for every hit-test area.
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
    // While the left button is held, hover does not start unless it is already on, so dragging in
    // from outside does not light the button.
    if ((nFlags & MK_LBUTTON) && !m_bMouseOver)
        return;
    if (!m_bFlat)
        return;
    // Hover starts only when inactive tracking is on or the calling thread has an active window.
    const BOOL active = m_bTrackInactive || CWnd::GetActiveWindow() != nullptr;
    if (under == m_hWnd && active) {
        if (!m_bMouseOver) {
            m_bMouseOver = TRUE;
            Invalidate();
            // A WM_MOUSELEAVE is requested once hover starts, so OnMouseLeave ends it even if no
            // further move arrives.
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
    // Only flat buttons track hover, and they repaint only when the state changes.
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
    // A disabled button hands focus on to the next tab item, or to the parent if none is found.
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
    // A change of system colours drops the cached parent background.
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
    // The dialog manager learns from this whether the button is the default push button.
    code |= m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    return code;
}

void CButtonST::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // For a submenu, itemID carries the submenu's handle, and those requests go to m_menu.
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU
        && BCMenu::IsBCSubMenu(reinterpret_cast<HMENU>(UINT_PTR(lpMeasureItemStruct->itemID))))
        m_menu.MeasureItem(lpMeasureItemStruct);
    else
        CButton::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CButtonST::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    // A push type sets or clears the default flag. The owner-draw type is then restored, and the
    // low word of lParam is the redraw flag.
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
        // Indeterminate counts as checked, so the state stays 0 or 1.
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
    // lParam holds the menu handle, and wParam holds the character in its low word and the menu
    // flags in its high word.
    CMenu *menu = CMenu::FromHandle(reinterpret_cast<HMENU>(lParam));
    if (BCMenu::IsBCSubMenu(menu))
        return BCMenu::HandleMenuChar(LOWORD(wParam), HIWORD(wParam), menu);
    return Default();
}

HBRUSH CButtonST::CtlColor(CDC *, UINT)
{
    // The reflected colour message returns a hollow brush, so no background is painted for the
    // control.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

DWORD CButtonST::SetPopupMenu(UINT nMenu, HWND hReceiver, BOOL bXPStyle, UINT nToolbarID,
                              CSize sizeToolbarIcon, COLORREF crToolbarMask, BOOL bRepaint)
{
    // Each call replaces the previous menu. On failure no menu remains and the receiver stays
    // cleared.
    if (m_menu.GetSafeHmenu())
        m_menu.DestroyMenu();
    m_hMenuOwner = nullptr;
    m_bMenuShown = FALSE;
    if (nMenu) {
        // The draw style is set through a static call, so it is not stored per button.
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
    // The button takes focus before any action.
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
        // With TPM_RETURNCMD and TPM_NONOTIFY the chosen command is returned, not sent, and is 0
        // on cancel. The menu opens at the button's lower-left corner.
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
    // The address opens only when neither check-box mode nor a menu applies. SEE_MASK_FLAG_NO_UI
    // suppresses error dialogs.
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
