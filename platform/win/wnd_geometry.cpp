// CWnd's state, geometry, text and relations: showing, moving, styles, ids, parents, focus.

#include <algorithm>
#include <cstring>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "platform/gdi/gdi_p.h"
#include "platform/testing/hooks.h"
#include "platform/win/windowflags_p.h"
#include "platform/win/wnd_internal.h"

namespace afx {
namespace {

// A window shown without activation must leave activation and the focus where they were. Where
// the platform activates every window it shows anyway (the offscreen platform does), this
// filter hands them back to the window and the widget that had them before the show.
class KeepActivationFilter : public QObject
{
public:
    // The filter is a child of the widget it watches, so it is deleted with that widget.
    explicit KeepActivationFilter(QObject *parent) : QObject(parent) {}
    // Guarded pointers become null when the widget they name is destroyed, so the filter never
    // touches a dead window or focus widget.
    QPointer<QWidget> previousActive;
    QPointer<QWidget> previousFocus;

    // Handles every activation of the watched window while a previous window is recorded. It
    // re-activates that window and restores the recorded focus. It answers false, so the window
    // still receives the activation event.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && previousActive) {
            previousActive->activateWindow();
            if (previousFocus)
                previousFocus->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
};

// Only a hidden top-level window gets the no-activation attribute, flag and filter; a child widget
// or an already visible window is just shown.
void ShowWithoutActivating(QWidget *w)
{
    if (w->isWindow() && !w->isVisible()) {
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        SetWindowFlagInPlace(w, Qt::WindowDoesNotAcceptFocus, true);
        // The filter is found again by this name among the widget's direct children, so repeated
        // shows reuse one filter instead of installing a second one.
        const QString name = QStringLiteral("quill_keep_activation");
        auto *filter = static_cast<KeepActivationFilter *>(
            w->findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
        if (!filter) {
            filter = new KeepActivationFilter(w);
            filter->setObjectName(name);
            w->installEventFilter(filter);
        }
        // Records the active window and focus widget at the moment of this show. If this window is
        // itself the active one, nothing is recorded, because there is nothing to hand back.
        filter->previousActive = QApplication::activeWindow();
        filter->previousFocus = QApplication::focusWidget();
        if (filter->previousActive == w)
            filter->previousActive = nullptr;
    }
    w->show();
}

} // namespace

} // namespace afx

using namespace afx;

// State and geometry -------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    // isHidden tells whether the widget was explicitly hidden, so a child of a hidden parent still
    // counts as visible. The previous state is what ShowWindow answers.
    const BOOL wasVisible = !w->isHidden();
    const bool show = nCmdShow != SW_HIDE;
    // WM_SHOWWINDOW is sent only on a real change and before the widget changes, with wParam 1 for
    // showing and 0 for hiding.
    if (bool(wasVisible) != show)
        SendMessage(WM_SHOWWINDOW, show, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window; then w must not be touched, and the
    // previous state is answered.
    if (!Record(m_hWnd))
        return wasVisible;
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow()) {
            // Without a window manager (a bare X server) the maximised state alone changes
            // nothing, so the window also takes the whole work area. A pop-up without caption
            // and border covers the whole screen, and so does every window on a test session's
            // screen, whose size the toolkit's screen does not have.
            // The place it had is the one SW_SHOWNORMAL and SW_RESTORE give back.
            if (!w->isMaximized())
                w->setProperty("afxNormalGeometry", w->geometry());
            // Example: a WS_POPUP window without WS_CAPTION or WS_THICKFRAME on a 1920x1080 screen
            // gets the geometry 0,0,1920,1080 rather than the screen's available area.
            const WndRecord *rec = Record(m_hWnd);
            int cxTest = 0, cyTest = 0;
            if ((rec && (rec->style & WS_POPUP) && !(rec->style & (WS_CAPTION | WS_THICKFRAME)))
                || afxtest::ScreenSize(cxTest, cyTest))
                w->setGeometry(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            else if (QScreen *screen = w->screen())
                w->setGeometry(screen->availableGeometry());
            w->showMaximized();
        } else {
            w->show();
        }
        break;
    // The minimise commands act only on top-level windows; a child window is left as it is.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (w->isWindow())
            w->showMinimized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // Restoring first leaves the maximised or minimised state, then puts back the geometry
        // saved before maximising. The saved value is cleared so that a later restore does not
        // reuse it.
        if (w->isWindow() && (w->isMaximized() || w->isMinimized())) {
            w->showNormal();
            const QVariant normal = w->property("afxNormalGeometry");
            // If the window is still maximised after showNormal, the saved place is not applied.
            if (normal.isValid() && !w->isMaximized())
                w->setGeometry(normal.toRect());
            w->setProperty("afxNormalGeometry", QVariant());
        } else
            w->show();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        ShowWithoutActivating(w);
        break;
    // Every other command, SW_SHOW among them, simply shows the widget.
    default:
        w->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isVisible();
}

BOOL CWnd::IsZoomed() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isMaximized();
}

BOOL CWnd::IsIconic() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isMinimized();
}

// Answers nonzero when the window was disabled before the call, not the new state.
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->isEnabled();
}

// bRepaint is ignored. A child's rectangle is in its parent's coordinates, and negative sizes
// become 0.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    if (!w->isWindow()) {
        w->setGeometry(x, y, std::max(0, nWidth), std::max(0, nHeight));
        return;
    }
    // A top-level window's rectangle is its frame's, as GetWindowRect answers it.
    const QSize frame = w->frameGeometry().size() - w->size();
    w->move(x, y);
    w->resize(std::max(0, nWidth - frame.width()), std::max(0, nHeight - frame.height()));
}

void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint)
{
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}

// Coordinates are applied as given, with negative sizes clamped to 0. Z-order is handled only for
// top-level windows.
BOOL CWnd::SetWindowPos(const CWnd *pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    if (!(nFlags & SWP_NOMOVE))
        w->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        w->resize(std::max(0, cx), std::max(0, cy));
    if (!(nFlags & SWP_NOZORDER) && w->isWindow()) {
        // HWND_TOPMOST and HWND_NOTOPMOST may come as the insert-after pointer itself.
        const bool bTopMostArg = pWndInsertAfter == reinterpret_cast<const CWnd *>(HWND_TOPMOST);
        const bool bNoTopMostArg =
            pWndInsertAfter == reinterpret_cast<const CWnd *>(HWND_NOTOPMOST);
        // Of the insert-after values, only HWND_TOPMOST and HWND_NOTOPMOST lead to a change below.
        HWND after = !pWndInsertAfter ? HWND_TOP
                     : bTopMostArg    ? HWND_TOPMOST
                     : bNoTopMostArg  ? HWND_NOTOPMOST
                                      : pWndInsertAfter->m_hWnd;
        // A window not yet made by the window system is hidden by a flag change; it is shown
        // again as it was.
        const bool bWasVisible = w->isVisible();
        // The widget's stay-on-top flag and WS_EX_TOPMOST in the record are changed together, so
        // GetExStyle reports what the widget does.
        if (after == HWND_TOPMOST) {
            SetStaysOnTop(w, true);
            if (WndRecord *rec = Record(m_hWnd))
                rec->exStyle |= WS_EX_TOPMOST;
        } else if (after == HWND_NOTOPMOST) {
            SetStaysOnTop(w, false);
            if (WndRecord *rec = Record(m_hWnd))
                rec->exStyle &= ~DWORD(WS_EX_TOPMOST);
        }
        if (bWasVisible && !w->isVisible())
            w->show();
    }
    // Showing and hiding go through ShowWindow, so WM_SHOWWINDOW is sent. With both flags set, the
    // hide runs last and wins.
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

// The rectangle is that of the client widget, which may differ from the window's widget; its
// origin is always 0,0. A dead handle gives an empty rectangle.
void CWnd::GetClientRect(LPRECT lpRect) const
{
    QWidget *c = ClientWidget(m_hWnd);
    *lpRect = c ? RECT{0, 0, c->width(), c->height()} : RECT{0, 0, 0, 0};
}

// Screen coordinates. A top-level window includes its frame decorations, while a child covers only
// its own widget.
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    QWidget *w = Widget(m_hWnd);
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    QPoint tl = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
    QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
    *lpRect = RECT{tl.x(), tl.y(), tl.x() + size.width(), tl.y() + size.height()};
}

// A point is left unchanged when the window has no client widget.
void CWnd::ClientToScreen(LPPOINT p) const
{
    if (QWidget *c = ClientWidget(m_hWnd)) {
        QPoint g = c->mapToGlobal(QPoint(p->x, p->y));
        *p = POINT{g.x(), g.y()};
    }
}

// Both corners are mapped separately, so the size is kept.
void CWnd::ClientToScreen(LPRECT r) const
{
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ScreenToClient(LPPOINT p) const
{
    if (QWidget *c = ClientWidget(m_hWnd)) {
        QPoint l = c->mapFromGlobal(QPoint(p->x, p->y));
        *p = POINT{l.x(), l.y()};
    }
}

void CWnd::ScreenToClient(LPRECT r) const
{
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

// The area is the whole screen, or the owner's window rectangle when an owner with a handle
// exists. Example: on a 1920x1080 screen an 800x600 window moves to 560,240.
void CWnd::CenterWindow(CWnd *pAlternateOwner)
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CWnd *owner = pAlternateOwner ? pAlternateOwner : GetParent();
    if (owner && owner->m_hWnd)
        owner->GetWindowRect(area);
    // Only a top-level window is moved; a child window stays where it is.
    if (w->isWindow())
        w->move(area.left + (area.Width() - w->width()) / 2,
                area.top + (area.Height() - w->height()) / 2);
}

void CWnd::BringWindowToTop()
{
    if (QWidget *w = Widget(m_hWnd))
        w->raise();
}

// Answers TRUE whenever the widget exists, whether or not the platform actually activates it.
BOOL CWnd::SetForegroundWindow()
{
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return FALSE;
    w->raise();
    w->activateWindow();
    return TRUE;
}

// bErase is ignored; the whole widget is scheduled for painting.
void CWnd::Invalidate(BOOL)
{
    if (QWidget *w = Widget(m_hWnd))
        w->update();
}

// The rectangle is in client coordinates of the client widget; a null rectangle means the whole
// client area.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL)
{
    QWidget *w = ClientWidget(m_hWnd);
    if (!w)
        return;
    if (lpRect)
        w->update(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                  lpRect->bottom - lpRect->top);
    else
        w->update();
}

// The update rectangle, region and flags are ignored; the window is painted now through
// UpdateWindow.
BOOL CWnd::RedrawWindow(LPCRECT, void *, UINT)
{
    if (!Widget(m_hWnd))
        return FALSE;
    UpdateWindow();
    return TRUE;
}

// The context is allocated on the heap; the caller owns it until it hands it to ReleaseDC, which
// deletes it.
CDC *CWnd::GetDC()
{
    return new CClientDC(this);
}

// Answers 1 after deleting the context, or 0 for a null pointer.
int CWnd::ReleaseDC(CDC *pDC)
{
    if (!pDC)
        return 0;
    delete pDC;
    return 1;
}

void CWnd::UpdateWindow()
{
    // The paint message is handled now, as on the original platform; the toolkit shows the
    // result at its next paint.
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    // When RenderWindow answers true, only an update of the client widget is scheduled; otherwise
    // the widget repaints synchronously.
    if (RenderWindow(m_hWnd))
        ClientWidget(m_hWnd)->update();
    else
        w->repaint();
}

// Text, ids and relations --------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // A null text is sent as an empty string, so handlers always receive a valid pointer.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

// First asks for the length, then lets WM_GETTEXT fill a buffer one byte longer for the
// terminator. The count it answers is taken as the string's length; a length of 5 gives a 6-byte
// buffer.
void CWnd::GetWindowText(CString &rString) const
{
    auto *self = const_cast<CWnd *>(this);
    int n = int(self->SendMessage(WM_GETTEXTLENGTH, 0, 0));
    std::string buf(size_t(n) + 1, '\0');
    n = int(
        self->SendMessage(WM_GETTEXT, WPARAM(buf.size()), reinterpret_cast<LPARAM>(buf.data())));
    rString = CString(buf.data(), n);
}

// The text is fetched even for a null buffer. At most nMaxCount - 1 characters are copied, always
// terminated. Example: "Hello" with nMaxCount 4 copies "Hel" and answers 3.
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    CString text;
    GetWindowText(text);
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    int n = std::min(text.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, text.GetString(), size_t(n));
    lpszStringBuf[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    return int(const_cast<CWnd *>(this)->SendMessage(WM_GETTEXTLENGTH, 0, 0));
}

// A dead handle answers id 0.
int CWnd::GetDlgCtrlID() const
{
    WndRecord *rec = Record(m_hWnd);
    return rec ? int(rec->id) : 0;
}

// Changes only the recorded id and answers the previous one, or 0 for a dead handle.
int CWnd::SetDlgCtrlID(int nID)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return 0;
    int old = int(rec->id);
    rec->id = UINT(nID);
    return old;
}

// bOnlyPerm is ignored. Each child receives the message before its own children, depth first, in
// the order Children gives.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL)
{
    for (HWND child : Children(m_hWnd)) {
        if (!IsWindow(child))
            continue; // destroyed by an earlier child's handler
        ::SendMessage(child, message, wParam, lParam);
        if (bDeep)
            if (CWnd *pChild = CWnd::FromHandle(child))
                pChild->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// Only direct children are searched, and the first child with the id wins. The answer is the
// object that owns the child's record.
CWnd *CWnd::GetDlgItem(int nID) const
{
    for (HWND child : Children(m_hWnd))
        if (WndRecord *rec = Record(child); rec && rec->id == UINT(nID))
            return rec->owner;
    return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd *item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

// Answers the text's length, or 0 with an emptied string when no child has the id.
int CWnd::GetDlgItemText(int nID, CString &rString) const
{
    rString.Empty();
    if (CWnd *item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

// A dead handle or a window without a recorded parent, such as one made a child of the desktop,
// answers nullptr.
CWnd *CWnd::GetParent() const
{
    WndRecord *rec = Record(m_hWnd);
    return rec ? FromHandle(rec->parent) : nullptr;
}

// Answers the previous parent. Reparenting a widget hides it and may move it, so its visibility
// and geometry are saved here and restored after.
CWnd *CWnd::SetParent(CWnd *pWndNewParent)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return nullptr;
    CWnd *old = FromHandle(rec->parent);
    QWidget *w = rec->widget;
    if (pWndNewParent == GetDesktopWindow())
        pWndNewParent = nullptr;
    QWidget *newParent = pWndNewParent ? ClientWidget(pWndNewParent->m_hWnd) : nullptr;
    const bool visible = w->isVisible();
    const QRect geometry = w->geometry();
    // No parent and neither caption nor sizing border gives a frameless top-level window. A new
    // parent with WS_CHILD embeds the widget in the parent's client widget. A new parent without
    // WS_CHILD gives a top-level window over that parent's window; any other case gives a framed
    // top-level window.
    if (!newParent && !(rec->style & (WS_CAPTION | WS_THICKFRAME)))
        w->setParent(nullptr, w->windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    else if (newParent && (rec->style & WS_CHILD))
        w->setParent(newParent);
    else if (newParent)
        w->setParent(newParent->window(), w->windowFlags() | Qt::Window);
    else
        w->setParent(nullptr, w->windowFlags() | Qt::Window);
    w->setGeometry(geometry);
    w->setVisible(visible);
    rec->parent = pWndNewParent ? pWndNewParent->m_hWnd : nullptr;
    return old;
}

CWnd *CWnd::GetDesktopWindow()
{
    // One static object stands for the desktop; its handle stays null, and SetParent recognises it
    // only by its address.
    static CWnd desktop;
    return &desktop;
}

// Climbs recorded parents until one has none; a window without a parent answers itself.
CWnd *CWnd::GetTopLevelParent() const
{
    CWnd *w = const_cast<CWnd *>(this);
    while (CWnd *p = w->GetParent())
        w = p;
    return w;
}

// WS_VISIBLE and WS_DISABLED come from the widget's live state, not the stored bits. A child that
// is not explicitly hidden reports WS_VISIBLE even under a hidden parent.
DWORD CWnd::GetStyle() const
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return 0;
    DWORD style = rec->style & ~DWORD(WS_VISIBLE | WS_DISABLED);
    if (rec->widget && !rec->widget->isHidden())
        style |= WS_VISIBLE;
    if (rec->widget && !rec->widget->isEnabled())
        style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const
{
    WndRecord *rec = Record(m_hWnd);
    return rec ? rec->exStyle : 0;
}

// Changes only the recorded style bits; the widget itself is not altered, and nFlags is ignored.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return FALSE;
    rec->style = (rec->style & ~dwRemove) | dwAdd;
    return TRUE;
}

// Only WS_EX_TOPMOST is carried to the widget, and only when it is a top-level window and either
// mask touches that bit.
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WndRecord *rec = Record(m_hWnd);
    if (!rec)
        return FALSE;
    rec->exStyle = (rec->exStyle & ~dwRemove) | dwAdd;
    if (rec->widget && rec->widget->isWindow() && ((dwRemove | dwAdd) & WS_EX_TOPMOST))
        SetStaysOnTop(rec->widget, rec->exStyle & WS_EX_TOPMOST);
    return TRUE;
}

// Answers the window that had the focus before, which is nullptr when the focus widget maps to no
// window object.
CWnd *CWnd::SetFocus()
{
    CWnd *old = GetFocus();
    if (QWidget *w = Widget(m_hWnd))
        w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd *CWnd::GetFocus()
{
    return FromHandle(HandleOf(QApplication::focusWidget()));
}

CWnd *CWnd::GetActiveWindow()
{
    return FromHandle(HandleOf(QApplication::activeWindow()));
}

// Tab stops are the direct children with WS_TABSTOP that are visible and enabled, in Children
// order, and the search wraps. Example: with 3 stops and the control at index 2, next gives
// (2+1)%3 = 0. Previous from index 0 gives (0+2)%3 = 2.
CWnd *CWnd::GetNextDlgTabItem(CWnd *pWndCtl, BOOL bPrevious) const
{
    std::vector<HWND> stops;
    for (HWND child : Children(m_hWnd)) {
        CWnd *c = FromHandle(child);
        if (c && (c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled())
            stops.push_back(child);
    }
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), pWndCtl ? pWndCtl->m_hWnd : nullptr);
    // A control that is not among the stops, or null, gives the first stop, or the last one when
    // going backwards.
    if (it == stops.end())
        return FromHandle(bPrevious ? stops.back() : stops.front());
    std::ptrdiff_t i = it - stops.begin();
    std::ptrdiff_t n = std::ptrdiff_t(stops.size());
    return FromHandle(stops[size_t((i + (bPrevious ? n - 1 : 1)) % n)]);
}

// The widget's drop acceptance and WS_EX_ACCEPTFILES are kept in step; IsDropTarget reads the
// widget.
void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (QWidget *w = Widget(m_hWnd))
        w->setAcceptDrops(bAccept);
    if (WndRecord *rec = Record(m_hWnd))
        rec->exStyle = bAccept ? (rec->exStyle | WS_EX_ACCEPTFILES)
                               : (rec->exStyle & ~DWORD(WS_EX_ACCEPTFILES));
}

BOOL CWnd::IsDropTarget() const
{
    QWidget *w = Widget(m_hWnd);
    return w && w->acceptDrops();
}

// A handle with no window object answers FALSE.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    CWnd *w = CWnd::FromHandle(hWnd);
    return w ? w->ShowWindow(nCmdShow) : FALSE;
}

// A test screen size, when set, replaces the primary screen's full geometry. Indices not listed
// answer 0, and the icon and menu sizes are fixed values.
int GetSystemMetrics(int nIndex)
{
    int cx = 0, cy = 0;
    if (!afxtest::ScreenSize(cx, cy)) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            cx = screen->geometry().width();
            cy = screen->geometry().height();
        }
    }
    switch (nIndex) {
    case SM_CXSCREEN:
        return cx;
    case SM_CYSCREEN:
        return cy;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    default:
        return 0;
    }
}

// ---- pop-ups -----------------------------------------------------------------------------------

QRect afx::PopupScreenArea(const QPoint &at)
{
    // A test screen size wins. Otherwise the available area of the screen under the point is used,
    // falling back to the primary screen, and an empty rectangle when there is no screen.
    int cx = 0, cy = 0;
    if (afxtest::ScreenSize(cx, cy))
        return QRect(0, 0, cx, cy);
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void afx::PlacePopup(QWidget *popup, const QRect &anchor)
{
    const QRect area = PopupScreenArea(anchor.center());
    const QSize size = popup->size();
    // A QRect's bottom is inclusive, so bottom() + 1 is the first row below the anchor.
    QPoint at(anchor.left(), anchor.bottom() + 1);
    if (!area.isEmpty()) {
        // Shifted left to end at the screen's right edge, never past its left edge.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
        // Flipped above the anchor when it does not fit below and does fit above; otherwise as
        // low as the screen lets it.
        if (at.y() + size.height() > area.bottom() + 1) {
            if (anchor.top() - size.height() >= area.top())
                at.setY(anchor.top() - size.height());
            else
                at.setY(std::max(area.top(), area.bottom() + 1 - size.height()));
        }
    }
    popup->move(at);
}
