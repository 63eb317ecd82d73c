/*
 * Implements the window object over toolkit widgets. Each HWND is a key into a registry of
 * WndRecord entries that tie the handle to its widget, owning CWnd, timers, font and parent.
 * Creation runs CreateEx, then PreCreateWindow, CreateFromStruct and CreateNativeWindow, and ends
 * with WM_CREATE. DestroyWindow sends WM_DESTROY, destroys the children, removes the record and
 * ends in PostNcDestroy. Messages enter through WindowProc, which records the current message for
 * Default and routes through OnWndMsg (message map, commands, notifications, reflection to child
 * controls). It falls back to DefWindowProc, which serves text, font and close itself or marks the
 * toolkit's input message for default handling.
 */
#include "platform/win/wnd.h"

#include <cstring>

#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "platform/gdi/gdi_p.h"
#include "platform/testing/hooks.h"
#include "platform/win/dialog.h"
#include "platform/win/popupmenu_p.h"
#include "platform/win/windowflags_p.h"
#include "platform/win/wnd_internal.h"

using namespace afx;

// ---- CWnd ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // Only a handle still in the registry is torn down. Once the application object is gone, the
    // widget and message work of DestroyWindow is skipped and the record is just erased.
    if (m_hWnd && Record(m_hWnd)) {
        if (QCoreApplication::instance())
            DestroyWindow();
        else
            WindowRegistry().erase(reinterpret_cast<UINT_PTR>(m_hWnd));
    }
}

// Returns nullptr for an unknown or destroyed handle. A detached handle yields the generic CWnd
// that Detach made for it.
CWnd *CWnd::FromHandle(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    return rec ? rec->owner : nullptr;
}

BOOL CWnd::Attach(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    // Fails for an unknown handle or when this object already holds one.
    if (!rec || m_hWnd)
        return FALSE;
    // The generic object's handle is cleared before delete so that its destructor does not destroy
    // the window this object now takes over.
    if (rec->ownerIsGeneric) {
        rec->owner->m_hWnd = nullptr; // the window stays; only its stand-in object goes
        delete rec->owner;
    }
    rec->owner = this;
    rec->ownerIsGeneric = false;
    m_hWnd = hWnd;
    return TRUE;
}

// Every registered window keeps an owner object. A plain CWnd takes over the handle, marked
// generic so that Attach may replace it and DestroyWindow deletes it. An unregistered handle is
// just cleared and returned.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (WndRecord *rec = Record(h)) {
        rec->owner = new CWnd;
        rec->owner->m_hWnd = h;
        rec->ownerIsGeneric = true;
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd *pParent)
{
    // FALSE when there is no parent or no child with that id.
    CWnd *item = pParent ? pParent->GetDlgItem(int(nID)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs only after the handle is attached, so PreSubclassWindow can use m_hWnd.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT &)
{
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                  CWnd *pParentWnd, UINT nID, void *pContext)
{
    // Create always makes a child window and passes no extended style.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT &rect, CWnd *pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rect becomes origin and size: {10, 20, 110, 70} gives x 10, y 20, width 100 and height
    // 50. The control id travels in the menu-handle slot.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    // The members are in CREATESTRUCT's declared order, so cx is nWidth and cy is nHeight.
    // PreCreateWindow may change any of them, and CreateFromStruct uses the changed values.
    CREATESTRUCT cs{lpParam, nullptr, nIDorHMenu,    hWndParent,     nHeight,       nWidth,
                    y,       x,       LONG(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    return CreateFromStruct(cs, UINT(reinterpret_cast<UINT_PTR>(nIDorHMenu)));
}

HWND CWnd::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    // A parent handle with no client widget fails the creation rather than producing an unparented
    // window.
    if (cs.hwndParent && !parent)
        return nullptr;
    // Only a child is placed inside its parent here. A top-level window starts without a parent.
    QWidget *w = CreateWidgetForClass(cs, (cs.style & WS_CHILD) ? parent : nullptr);
    if (!(cs.style & WS_CHILD) && parent) {
        // An owned top-level window (popup or dialog) stays above its owner.
        w->setParent(parent->window(), w->windowFlags() | Qt::Window);
    }
    // A negative width or height, as from a rect whose right lies left of its left, becomes 0.
    w->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    if (cs.lpszName)
        w->setWindowTitle(ToQString(cs.lpszName));
    // The class name is stored on the record after registration, since the handle exists only from
    // here on.
    HWND h = RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
    if (cs.lpszClass)
        Record(h)->className = cs.lpszClass;
    ConnectControl(w, h);
    return h;
}

BOOL CWnd::CreateFromStruct(CREATESTRUCT &cs, UINT nID)
{
    // A test hook can make creation with this id fail before anything is made.
    if (afxtest::TakeWindowCreationFailure(nID))
        return FALSE;
    HWND h = CreateNativeWindow(cs, nID);
    if (!h)
        return FALSE;
    // Set before WM_CREATE so that OnCreate handlers can already use the window.
    m_hWnd = h;
    if (cs.style & WS_DISABLED)
        Widget(h)->setEnabled(false);
    // Whichever class made it, a top-level window that asks to be topmost stays above the others.
    if ((cs.dwExStyle & WS_EX_TOPMOST) && Widget(h)->isWindow())
        SetWindowFlagInPlace(Widget(h), Qt::WindowStaysOnTopHint, true);
    // OnCreate returning -1 undoes the creation. DestroyWindow then runs WM_DESTROY and
    // PostNcDestroy as for any other window.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window itself, and that also counts as failure.
    if (!Record(h))
        return FALSE;
    if (cs.dwExStyle & WS_EX_ACCEPTFILES)
        DragAcceptFiles(TRUE);
    // Showing comes last, once the window is complete. WS_MAXIMIZE matters only together with
    // WS_VISIBLE.
    if (cs.style & WS_VISIBLE)
        ShowWindow((cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    WndRecord *rec = Record(h);
    if (!rec)
        return FALSE;
    // The destroying mark makes a nested call, from WM_DESTROY or from a child's teardown, return
    // TRUE without repeating the work.
    if (rec->destroying)
        return TRUE;
    rec->destroying = true;
    SendMessage(WM_DESTROY);
    // Children go after the parent's WM_DESTROY and before its record is removed, each through its
    // own DestroyWindow.
    for (HWND child : Children(h)) {
        if (CWnd *c = FromHandle(child))
            c->DestroyWindow();
    }
    rec = Record(h);
    // Held through QPointer, which becomes null if the widget was already deleted.
    QPointer<QWidget> widget = rec->widget;
    for (auto &[id, timer] : rec->timers)
        delete timer;
    const bool generic = rec->ownerIsGeneric;
    CWnd *owner = rec->owner;
    ForgetMouseTracking(h);
    // After this erase, Record(h) is null, and WindowProc and OnChildNotify use that to notice the
    // destruction.
    WindowRegistry().erase(reinterpret_cast<UINT_PTR>(h));
    if (widget) {
        // Clearing the property unlinks the widget from the dead handle. deleteLater defers
        // deletion to the event loop, since this may run inside one of the widget's own events.
        widget->setProperty(kHandleProperty, QVariant());
        widget->hide();
        widget->deleteLater();
    }
    if (owner)
        owner->m_hWnd = nullptr;
    // A generic owner from Detach is deleted here. An application object gets WM_NCDESTROY and
    // then PostNcDestroy, and nothing touches it afterwards.
    if (generic) {
        delete owner;
    } else if (owner) {
        owner->m_hWnd = h; // PostNcDestroy sees the handle being destroyed, as the original does
        owner->OnWndMsg(WM_NCDESTROY, 0, 0, nullptr);
        owner->m_hWnd = nullptr;
        owner->PostNcDestroy(); // may delete the object
    }
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The previous message is saved and restored, so a message sent from inside a handler does not
    // leave Default reading the inner message.
    MSG saved = m_currentMsg;
    const HWND hWnd = m_hWnd;
    m_currentMsg = MSG{hWnd, message, wParam, lParam, 0, 0, 0};
    const BOOL handled = OnWndMsg(message, wParam, lParam, &result);
    // A handler that destroyed the window (WM_CLOSE of a frame) may have deleted this object.
    if (hWnd && !Record(hWnd))
        return result;
    // Messages no handler took go to DefWindowProc.
    if (!handled)
        result = DefWindowProc(message, wParam, lParam);
    m_currentMsg = saved;
    return result;
}

const MSG *CWnd::GetCurrentMessage()
{
    return &m_currentMsg;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    // A control's colour message goes to the control first (reflection).
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        CWnd *child = FromHandle(reinterpret_cast<HWND>(lParam));
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wParam, lParam, &result);
    } else if (const AFX_MSGMAP_ENTRY *e = FindMessageEntry(message, 0, 0)) {
        result = e->pfn(this, AFX_MSGCALL{message, wParam, lParam, 0, nullptr, nullptr});
        handled = TRUE;
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // All WM_CTLCOLOR* messages share one map entry. The extra argument gives the kind as the
        // offset from WM_CTLCOLORMSGBOX, so WM_CTLCOLOREDIT yields CTLCOLOR_EDIT.
        if (const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_CTLCOLOR, 0, 0)) {
            result = e->pfn(this, AFX_MSGCALL{WM_CTLCOLOR, wParam, lParam,
                                              message - WM_CTLCOLORMSGBOX, nullptr, nullptr});
            handled = TRUE;
        }
    } else if (message == WM_DRAWITEM) {
        // Owner-draw messages always count as handled with result TRUE, whether or not a menu or
        // button drew anything.
        OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        result = TRUE;
        handled = TRUE;
    } else if (message == WM_MEASUREITEM) {
        OnMeasureItem(int(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        handled = TRUE;
    }
    if (pResult)
        *pResult = result;
    return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    // An accelerator's command comes without a control and with 1 in the high word.
    int nCode = !lParam && HIWORD(wParam) == 1 ? CN_COMMAND : HIWORD(wParam);
    // A control's notification goes to the control first (reflection).
    if (CWnd *child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this) {
        LRESULT result = 0;
        if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
            return TRUE;
    }
    // Commands the control did not take go through OnCmdMsg with the id and code.
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The child's own reflected WM_CTLCOLOR entry gets the control, DC and kind packed in
        // AFX_CTLCOLOR. A non-null brush becomes the result.
        const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (!e)
            return FALSE;
        AFX_CTLCOLOR color{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                           message - WM_CTLCOLORMSGBOX};
        const LRESULT brush =
            e->pfn(this, AFX_MSGCALL{WM_REFLECT_BASE + WM_CTLCOLOR, 0,
                                     reinterpret_cast<LPARAM>(&color), 0, nullptr, nullptr});
        if (!brush)
            return FALSE; // the handler left the colours to the parent
        if (pResult)
            *pResult = brush;
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    // The reflected command entry is looked up by notification code. A nonzero return from the
    // handler counts as handled.
    const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (!e)
        return FALSE;
    HWND self = m_hWnd;
    LRESULT r = e->pfn(this, AFX_MSGCALL{WM_REFLECT_BASE + WM_COMMAND, wParam, 0, LOWORD(wParam),
                                         nullptr, nullptr});
    if (pResult)
        *pResult = r;
    // If the handler destroyed the control, the command counts as handled and the parent does not
    // also receive it.
    return Record(self) ? BOOL(r != 0) : TRUE;
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
        // A menu item is measured by the CMenu whose item the popup-menu code is measuring. Other
        // controls get default handling.
        if (CMenu *menu = CMenu::FromHandlePermanent(afx::MenuOfMeasuredItem()))
            menu->MeasureItem(lpMeasureItemStruct);
        return;
    }
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
        // For a menu item the hwndItem field carries the HMENU.
        HMENU hMenu = reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem);
        if (CMenu *menu = CMenu::FromHandlePermanent(hMenu))
            menu->DrawItem(lpDrawItemStruct);
        return;
    }
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_BUTTON)
        return;
    // Only CButton objects draw themselves here. Other owner-draw controls are left undrawn.
    if (auto *button = dynamic_cast<CButton *>(FromHandle(lpDrawItemStruct->hwndItem)))
        button->DrawItem(lpDrawItemStruct);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT *pResult)
{
    auto *nmhdr = reinterpret_cast<NMHDR *>(lParam);
    if (!nmhdr)
        return FALSE;
    // Searched by notification code and sender id. Finding an entry is enough to count as handled,
    // and the handler writes its result through pResult.
    const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_NOTIFY, nmhdr->code, UINT(nmhdr->idFrom));
    if (!e)
        return FALSE;
    e->pfn(this,
           AFX_MSGCALL{WM_NOTIFY, nmhdr->idFrom, lParam, UINT(nmhdr->idFrom), nmhdr, pResult});
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A native control widget gets the message first and keeps it when its ControlProc handles it.
    if (auto *native = dynamic_cast<afx::NativeControl *>(Widget(m_hWnd))) {
        LRESULT result = 0;
        if (native->ControlProc(message, wParam, lParam, &result))
            return result;
    }
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETTEXT:
        if (QWidget *w = Widget(m_hWnd))
            SetWidgetText(w, ToQString(reinterpret_cast<const char *>(lParam)));
        return TRUE;
    case WM_GETTEXTLENGTH:
        if (QWidget *w = Widget(m_hWnd))
            return FromQString(WidgetText(w)).GetLength();
        return 0;
    case WM_GETTEXT: {
        QWidget *w = Widget(m_hWnd);
        auto *buf = reinterpret_cast<char *>(lParam);
        // Zero buffer size returns 0 without writing, because there is no room even for the
        // terminator.
        if (!w || !buf || wParam == 0)
            return 0;
        CString text = FromQString(WidgetText(w));
        // wParam counts the terminator: text "hello" with wParam 4 copies "hel" and returns 3.
        size_t n = std::min<size_t>(size_t(text.GetLength()), size_t(wParam) - 1);
        std::memcpy(buf, text.GetString(), n);
        buf[n] = '\0';
        return LRESULT(n);
    }
    case WM_DROPFILES:
        return 0;
    case WM_SETFONT:
        if (WndRecord *rec = Record(m_hWnd)) {
            // The handle is kept in the record, so WM_GETFONT returns exactly what was set. Null
            // restores the default font.
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (QWidget *w = Widget(m_hWnd)) {
                w->setFont(rec->font ? rec->font->font : QFont());
                // A combo box stays one line high: the line of its new font.
                if (auto *combo = qobject_cast<QComboBox *>(w))
                    combo->setFixedHeight(combo->sizeHint().height());
                // A nonzero lParam asks for a repaint.
                if (lParam)
                    w->update();
            }
        }
        return 0;
    case WM_GETFONT: {
        WndRecord *rec = Record(m_hWnd);
        return rec ? reinterpret_cast<LRESULT>(rec->font) : 0;
    }
    case WM_CONTEXTMENU:
        // Unhandled by a child window: its parent may show a menu.
        if (WndRecord *rec = Record(m_hWnd); rec && rec->parent && (GetStyle() & WS_CHILD))
            return ::SendMessage(rec->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_PAINT:
        NotePaintDefault();
        return 0;
    case WM_ERASEBKGND:
        // Erasing reports done without painting anything.
        return TRUE;
    case WM_SETCURSOR:
        return FALSE;
    default:
        // Only the input message being dispatched goes back to the toolkit; a message sent
        // meanwhile (a popup menu's WM_INITMENUPOPUP) that nobody handles changes nothing.
        if (m_hWnd == afx::toolkitInputWnd && message == afx::toolkitInputMessage)
            afx::defaultRequested = true;
        return 0;
    }
}

LRESULT CWnd::Default()
{
    // While the toolkit's input message is being dispatched, Default asks for the toolkit's own
    // handling instead. Any other current message is replayed through DefWindowProc. The handle
    // test keeps an empty MSG from matching a null toolkitInputWnd.
    if (m_currentMsg.hwnd == afx::toolkitInputWnd
        && m_currentMsg.message == afx::toolkitInputMessage && m_currentMsg.hwnd) {
        afx::defaultRequested = true;
        return 0;
    }
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

void CWnd::SetFont(CFont *pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT,
                  reinterpret_cast<WPARAM>(pFont ? static_cast<HFONT>(*pFont) : nullptr), bRedraw);
}

CFont *CWnd::GetFont() const
{
    // nullptr when no font was ever set on the window.
    const auto hFont = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG *)
{
    return FALSE;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return 0;
}

void CWnd::OnClose()
{
    DestroyWindow();
}

void CWnd::OnDropFiles(HDROP hDropInfo)
{
    // The drop handle is released even when no handler takes the files.
    DragFinish(hDropInfo);
}

HBRUSH CWnd::OnCtlColor(CDC *pDC, CWnd *, UINT nCtlColor)
{
    // Edit fields and lists stand on the window colour, the other controls on the face colour.
    const bool bWindowGround =
        nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX || nCtlColor == CTLCOLOR_MSGBOX;
    // CTLCOLOR_BTN, for example, sets window-text colour on COLOR_3DFACE and returns the face
    // brush.
    const int nGround = bWindowGround ? COLOR_WINDOW : COLOR_3DFACE;
    if (pDC) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(nGround));
    }
    return GetSysColorBrush(nGround);
}
