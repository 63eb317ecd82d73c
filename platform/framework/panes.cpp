/*
 * Implements the pane classes on Qt. Docking panes become QDockWidgets in the frame's QMainWindow,
 * caption bars become plain widgets in the frame's column of top bars, and a divider resizes all
 * visible docks of one side together. A dockable pane keeps its control-bar style and its docked
 * side; the frame's DockPane reports that side through OnDocked, and FloatPane clears it.
 * CPaneDivider owns two CPaneContainer views tied to one frame handle and side: one for the whole
 * side and one rebound to a single pane. Layout changes are forced at once through applyDockLayout
 * or the frame's RecalcLayout, so sizes read right after a change are current.
 */
#include "platform/framework/panes.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

#include "platform/framework/framewndex.h"
#include "platform/framework/framewndex_p.h"
#include "platform/framework/visualmanager.h"
#include "platform/testing/pane_hooks.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CBasePane, CWnd)
IMPLEMENT_DYNAMIC(CPane, CBasePane)
IMPLEMENT_DYNAMIC(CDockablePane, CPane)
IMPLEMENT_DYNAMIC(CMFCCaptionBar, CPane)

AFX_DOCK_TYPE CDockingManager::m_dockModeGlobal = DT_STANDARD;
AFX_SMARTDOCK_THEME CDockingManager::m_smartDockingTheme = AFX_SDT_DEFAULT;

// Static members, so the mode and theme are shared by every docking manager.
void CDockingManager::SetDockingMode(AFX_DOCK_TYPE dockMode, AFX_SMARTDOCK_THEME theme)
{
    m_dockModeGlobal = dockMode;
    m_smartDockingTheme = theme;
}

void CBasePane::ShowPane(BOOL bShow, BOOL, BOOL)
{
    // A pane whose parent is a frame makes that frame redo its layout at once, so the freed room
    // goes elsewhere; bDelay and bActivate are not used.
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (auto *frame = dynamic_cast<CFrameWnd *>(GetParent()))
        frame->RecalcLayout();
}

BOOL CBasePane::IsVisible() const
{
    QWidget *w = Widget(m_hWnd);
    // isHidden, not isVisible: a pane not hidden itself counts as visible even while its frame is
    // not shown yet.
    return w && !w->isHidden();
}

DWORD CBasePane::GetCurrentAlignment() const
{
    // Zero for a pane whose style names no side.
    return GetStyle() & CBRS_ALIGN_ANY;
}

// ---- docking panes --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDockablePane, CPane)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CDockablePane::OnClose()
{
    // Closing only hides the pane and relayouts the frame; the base close handling is not called.
    ShowPane(FALSE, FALSE, FALSE);
}

namespace {

QDockWidget::DockWidgetFeatures featuresFor(DWORD dwControlBarStyle)
{
    // Every pane can be moved; only AFX_CBRS_FLOAT and AFX_CBRS_CLOSE add floating and closing. A
    // style with AFX_CBRS_CLOSE alone gives a movable, closable dock that cannot float.
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable;
    if (dwControlBarStyle & AFX_CBRS_FLOAT)
        features |= QDockWidget::DockWidgetFloatable;
    if (dwControlBarStyle & AFX_CBRS_CLOSE)
        features |= QDockWidget::DockWidgetClosable;
    return features;
}

} // namespace

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd *pParentWnd, const RECT &rect,
                           BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                           DWORD dwControlBarStyle, CCreateContext *)
{
    // These are stored before CreateEx because CreateNativeWindow reads m_dwControlBarStyle for
    // the dock's features.
    m_bHasGripper = bHasGripper;
    m_dwTabbedStyle = dwTabbedStyle;
    m_dwControlBarStyle = dwControlBarStyle;
    return CWnd::CreateEx(0, nullptr, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

HWND CDockablePane::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    // A dockable pane needs a QMainWindow parent; any other parent fails creation.
    auto *frame = qobject_cast<QMainWindow *>(Widget(cs.hwndParent));
    if (!frame)
        return nullptr;
    auto *dock = new QDockWidget(frame);
    dock->setFeatures(featuresFor(m_dwControlBarStyle));
    auto *client = new QWidget(dock);
    dock->setWidget(client);
    dock->resize(std::max(0, cs.cx), std::max(0, cs.cy));
    if (cs.lpszName)
        dock->setWindowTitle(ToQString(cs.lpszName));
    // Until the frame docks it, the pane waits hidden on the side its style names.
    const Qt::DockWidgetArea area =
        (cs.style & CBRS_ALIGN_RIGHT) ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    frame->addDockWidget(area, dock);
    dock->hide();
    return RegisterWindow(this, dock, client, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

void CDockablePane::SetControlBarStyle(DWORD dwNewStyle)
{
    // The dock's Qt features follow the new bits at once.
    CPane::SetControlBarStyle(dwNewStyle);
    if (auto *dock = qobject_cast<QDockWidget *>(Widget(m_hWnd)))
        dock->setFeatures(featuresFor(dwNewStyle));
}

BOOL CDockablePane::CanAutoHide() const
{
    if (!(m_dwControlBarStyle & AFX_CBRS_AUTOHIDE))
        return FALSE;
    auto *frame = dynamic_cast<CFrameWndEx *>(GetParent());
    // The docked side counts first; before the frame docks the pane, the side in its style is
    // used. Example: an AFX_CBRS_AUTOHIDE pane styled left, in a frame that auto-hides left and
    // right, gives TRUE; the same pane docked on top gives FALSE.
    const DWORD side = m_dwDockedAlignment ? m_dwDockedAlignment : GetCurrentAlignment();
    // A pane whose parent is not a CFrameWndEx cannot auto-hide.
    return frame && (frame->GetAutoHideAlignment() & side);
}

BOOL CDockablePane::IsDocked() const
{
    return m_dwDockedAlignment != 0;
}

DWORD CDockablePane::GetDockedAlignment() const
{
    return m_dwDockedAlignment;
}

namespace {

// Lays the frame's docking area out now rather than on the next pass of the event loop, so
// that sizes read right after a change are the new ones.
void applyDockLayout(QMainWindow *frame)
{
    QCoreApplication::sendPostedEvents(frame, QEvent::LayoutRequest);
    if (frame->layout())
        frame->layout()->activate();
}

} // namespace

void CDockablePane::SetPaneWidth(int nWidth)
{
    auto *dock = qobject_cast<QDockWidget *>(Widget(m_hWnd));
    auto *frame = dock ? qobject_cast<QMainWindow *>(dock->parentWidget()) : nullptr;
    if (!frame)
        return;
    // Layout runs before the resize so resizeDocks starts from current sizes, and after it so the
    // new width reads back at once; widths below 1 become 1.
    applyDockLayout(frame);
    frame->resizeDocks({dock}, {std::max(1, nWidth)}, Qt::Horizontal);
    applyDockLayout(frame);
}

CDockablePane::~CDockablePane() = default;

namespace {

QMainWindow *frameOf(HWND hFrame)
{
    return qobject_cast<QMainWindow *>(Widget(hFrame));
}

Qt::DockWidgetArea areaOf(DWORD dwAlignment)
{
    // Anything but a single right, top or bottom bit maps to left, combined bits included.
    return dwAlignment == CBRS_ALIGN_RIGHT    ? Qt::RightDockWidgetArea
           : dwAlignment == CBRS_ALIGN_TOP    ? Qt::TopDockWidgetArea
           : dwAlignment == CBRS_ALIGN_BOTTOM ? Qt::BottomDockWidgetArea
                                              : Qt::LeftDockWidgetArea;
}

// The docked, not floating panes of one side, the hidden ones only when asked for.
QList<QDockWidget *> docksOnSide(QMainWindow *frame, DWORD dwAlignment, bool bHiddenToo)
{
    QList<QDockWidget *> docks;
    if (!frame)
        return docks;
    // Only direct children count, so docks of nested main windows are left out.
    for (QDockWidget *dock : frame->findChildren<QDockWidget *>(Qt::FindDirectChildrenOnly))
        if (!dock->isFloating() && frame->dockWidgetArea(dock) == areaOf(dwAlignment)
            && (bHiddenToo || !dock->isHidden()))
            docks.append(dock);
    return docks;
}

CRect screenRectOf(const QWidget *w)
{
    // The widget's own rectangle in screen coordinates.
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    return CRect(topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height());
}

} // namespace

CPaneDivider *CDockablePane::GetDefaultPaneDivider()
{
    auto *dock = qobject_cast<QDockWidget *>(Widget(m_hWnd));
    // A floating pane, or one not docked yet, has no divider.
    if (!dock || dock->isFloating() || !m_dwDockedAlignment)
        return nullptr;
    HWND hFrame = GetParent() ? GetParent()->m_hWnd : nullptr;
    // The divider is made again when the pane has changed sides, so its containers describe the
    // current side; a pointer from an earlier call then no longer points at a live divider.
    if (!m_pDivider || m_pDivider->GetCurrentAlignment() != m_dwDockedAlignment)
        m_pDivider = std::make_unique<CPaneDivider>(hFrame, m_dwDockedAlignment);
    return m_pDivider.get();
}

void CDockablePane::FloatPane(const CRect &rectFloat)
{
    auto *dock = qobject_cast<QDockWidget *>(Widget(m_hWnd));
    if (!dock)
        return;
    dock->setFloating(true);
    // A floating dock is a top-level window, so rectFloat is in screen coordinates.
    dock->setGeometry(rectFloat.left, rectFloat.top, rectFloat.Width(), rectFloat.Height());
    // Clearing the docked side makes IsDocked FALSE and GetDefaultPaneDivider return nullptr until
    // the frame docks the pane again.
    m_dwDockedAlignment = 0;
}

// ---- dividers and containers ----------------------------------------------------------------

void CPaneContainer::GetWindowRect(CRect &rect, BOOL bIgnoreVisibility) const
{
    rect.SetRectEmpty();
    // A container bound to one pane reports that pane alone; otherwise it reports the union of the
    // side's docks, and stays empty when none qualifies.
    if (m_hPane) {
        if (QWidget *w = Widget(m_hPane); w && (bIgnoreVisibility || !w->isHidden()))
            rect = screenRectOf(w);
        return;
    }
    for (QDockWidget *dock : docksOnSide(frameOf(m_hFrame), m_dwAlignment, bIgnoreVisibility)) {
        const CRect r = screenRectOf(dock);
        // Example: docks at x 0..200, y 0..300 and x 0..180, y 300..500 give the union 0, 0, 200,
        // 500.
        rect = rect.IsRectEmpty()
                   ? r
                   : CRect(std::min(rect.left, r.left), std::min(rect.top, r.top),
                           std::max(rect.right, r.right), std::max(rect.bottom, r.bottom));
    }
}

CPaneDivider::CPaneDivider(HWND hFrame, DWORD dwAlignment)
{
    // Both containers share the frame and the side, and the single-pane container's parent is the
    // side container.
    m_side.m_hFrame = m_pane.m_hFrame = hFrame;
    m_side.m_dwAlignment = m_pane.m_dwAlignment = dwAlignment;
    m_pane.m_pParent = &m_side;
}

CPaneContainer *CPaneDivider::FindPaneContainer(CDockablePane *pBar, BOOL &bLeftBar)
{
    // bLeftBar is set even when no container is returned: TRUE for the left or top side.
    bLeftBar = (GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
    if (!pBar || !pBar->m_hWnd)
        return nullptr;
    // The one single-pane container is rebound on each call, so a container returned earlier now
    // names the new pane.
    m_pane.m_hPane = pBar->m_hWnd;
    return &m_pane;
}

// The side's visible panes take the new extent together; the frame keeps its central area at
// least one pixel wide (or high), so a request beyond the frame is clamped.
void CPaneDivider::Move(CPoint ptOffset, BOOL bAdjustLayout)
{
    QMainWindow *frame = frameOf(m_side.m_hFrame);
    const QList<QDockWidget *> docks = docksOnSide(frame, GetCurrentAlignment(), false);
    if (docks.isEmpty())
        return;
    // Layout runs first, so the side's rectangle and the central widget's size are current.
    applyDockLayout(frame);
    const DWORD side = GetCurrentAlignment();
    const bool horizontal = side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT;
    CRect rect;
    m_side.GetWindowRect(rect);
    const int extent = horizontal ? rect.Width() : rect.Height();
    // Moving a left divider right (positive x) widens the side; on the right and bottom sides the
    // sign flips.
    const int delta = side == CBRS_ALIGN_LEFT    ? ptOffset.x
                      : side == CBRS_ALIGN_RIGHT ? -ptOffset.x
                      : side == CBRS_ALIGN_TOP   ? ptOffset.y
                                                 : -ptOffset.y;
    const QWidget *central = frame->centralWidget();
    const int room = central ? (horizontal ? central->width() : central->height()) : 0;
    // Example: a left side 200 wide with a central area of 600 and an offset of +700 asks for 900,
    // clamped to 200+600-1 = 799, leaving the central area 1 pixel; an offset of -250 gives 1.
    const int wanted = std::clamp(extent + delta, 1, std::max(1, extent + room - 1));
    QList<int> sizes;
    // Every visible dock on the side gets the same extent.
    for (int i = 0; i < docks.size(); ++i)
        sizes.append(wanted);
    frame->resizeDocks(docks, sizes, horizontal ? Qt::Horizontal : Qt::Vertical);
    // With bAdjustLayout the result is laid out now, and the frame refits its view.
    if (bAdjustLayout) {
        applyDockLayout(frame);
        if (auto *wnd = dynamic_cast<CFrameWnd *>(CWnd::FromHandle(m_side.m_hFrame)))
            wnd->RecalcLayout();
    }
}

// ---- the caption bar ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMFCCaptionBar, CPane)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CMFCCaptionBar::~CMFCCaptionBar() = default;

BOOL CMFCCaptionBar::Create(DWORD dwStyle, CWnd *pParentWnd, UINT uID, int nHeight,
                            BOOL bIsMessageBarMode)
{
    m_bIsMessageBarMode = bIsMessageBarMode;
    // A negative height means 30 pixels; 0 is kept here but becomes 16 at creation.
    const int cy = nHeight < 0 ? 30 : nHeight;
    return CWnd::CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, cy), pParentWnd,
                          uID);
}

HWND CMFCCaptionBar::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    auto *frame = qobject_cast<QMainWindow *>(Widget(cs.hwndParent));
    // Under a QMainWindow the bar joins the column of top bars after those already there; any
    // other parent gets a plain child widget in its client area.
    QWidget *parent = frame ? frame : ClientWidget(cs.hwndParent);
    if (!parent)
        return nullptr;
    auto *bar = new QWidget(parent);
    // The bar is never less than 16 pixels high.
    bar->setFixedHeight(std::max(cs.cy, 16));
    if (frame)
        AddFrameTopBar(frame, bar, false);
    return RegisterWindow(this, bar, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

void CMFCCaptionBar::SetText(const CString &strText, BarElementAlignment bmpAlignment)
{
    m_strText = strText;
    m_textAlignment = bmpAlignment;
    Invalidate();
}

void CMFCCaptionBar::SetBitmap(UINT uiBmpResID, COLORREF clrTransparent, BOOL bStretch,
                               BarElementAlignment bmpAlignment)
{
    m_bitmap.DeleteObject();
    // A failed load leaves no bitmap and records id 0; setting a bitmap drops any icon set
    // earlier.
    m_uiBmpResID = m_bitmap.LoadBitmap(uiBmpResID) ? uiBmpResID : 0;
    m_clrTransparent = clrTransparent;
    m_bStretch = bStretch;
    m_imageAlignment = bmpAlignment;
    m_hIcon = nullptr;
    Invalidate();
}

void CMFCCaptionBar::SetIcon(HICON hIcon, BarElementAlignment iconAlignment)
{
    // An icon is drawn instead of a loaded bitmap, which stays loaded behind it.
    m_hIcon = hIcon;
    m_imageAlignment = iconAlignment;
    Invalidate();
}

void CMFCCaptionBar::SetFont(CFont *pFont, BOOL bRedraw)
{
    m_pFont = pFont;
    // Without bRedraw the new font shows on the next paint.
    if (bRedraw)
        Invalidate();
}

void CMFCCaptionBar::OnDrawBackground(CDC *pDC, CRect rect)
{
    pDC->FillSolidRect(rect, m_clrBarBackground);
}

// Background, then the image and the text side by side from the left (or the right, or centred
// together), each vertically centred. A border line closes the bar unless it is flat.
void CMFCCaptionBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    OnDrawBackground(&dc, rect);
    if (!m_bFlatBorder) {
        CBrush border(m_clrBarBorder);
        dc.FrameRect(rect, &border);
    }

    CSize image(0, 0);
    if (m_hIcon) {
        // Icons are drawn at the system's small-icon size.
        image = CSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    } else if (m_bitmap.GetSafeHandle()) {
        BITMAP bm{};
        m_bitmap.GetBitmap(&bm);
        // A stretched bitmap becomes a square of the bar's height: a 32 by 16 bitmap in a 30-pixel
        // bar is drawn 30 by 30.
        image = m_bStretch ? CSize(rect.Height(), rect.Height()) : CSize(bm.bmWidth, bm.bmHeight);
    }
    CFont *font = m_pFont ? m_pFont : &GetGlobalData()->fontRegular;
    CFont *oldFont = dc.SelectObject(font);
    const CSize text = m_strText.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(m_strText);
    // The 6-pixel gap exists only when there are both an image and text.
    const int gap = image.cx && text.cx ? 6 : 0;
    const int width = image.cx + gap + text.cx;
    const int margin = m_nMargin + 6;
    int x = rect.left + margin;
    // Centred placement ignores the margin: text 100 wide in a 400-wide bar with no image starts
    // at x = 150. Right placement with m_nMargin 4 starts at right - 10 - width.
    if (m_textAlignment == ALIGN_CENTER)
        x = rect.left + (rect.Width() - width) / 2;
    else if (m_textAlignment == ALIGN_RIGHT)
        x = rect.right - margin - width;

    if (m_hIcon) {
        DrawIconEx(dc, x, rect.top + (rect.Height() - image.cy) / 2, m_hIcon, image.cx, image.cy, 0,
                   nullptr, DI_NORMAL);
    } else if (image.cx) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap *old = memory.SelectObject(&m_bitmap);
        BITMAP bm{};
        m_bitmap.GetBitmap(&bm);
        const int top = rect.top + (rect.Height() - image.cy) / 2;
        // Each drawn pixel samples the bitmap by nearest-neighbour scaling: a 32-wide bitmap drawn
        // 16 wide reads column 10 for px 5. Pixels equal to m_clrTransparent are skipped, so the
        // background shows through.
        for (int py = 0; py < image.cy; ++py)
            for (int px = 0; px < image.cx; ++px) {
                const COLORREF c =
                    memory.GetPixel(px * bm.bmWidth / image.cx, py * bm.bmHeight / image.cy);
                if (c != m_clrTransparent)
                    dc.SetPixel(x + px, top + py, c);
            }
        // The old bitmap goes back into the memory DC before that DC is destroyed.
        memory.SelectObject(old);
    }
    if (text.cx) {
        // The text starts after the image and the gap, and is cut with an ellipsis at the right
        // margin.
        CRect textRect(x + image.cx + gap, rect.top, rect.right - m_nMargin, rect.bottom);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_clrBarText);
        dc.DrawText(m_strText, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    dc.SelectObject(oldFont);
}

// ---- test hooks -----------------------------------------------------------------------------

namespace afxtest {

bool PaneCloseButtonScreenRect(CDockablePane *pPane, RECT *pRect)
{
    auto *dock = pPane ? qobject_cast<QDockWidget *>(Widget(pPane->m_hWnd)) : nullptr;
    // Finds the close button by the object name Qt gives a QDockWidget's own close button.
    auto *button = dock ? dock->findChild<QAbstractButton *>("qt_dockwidget_closebutton") : nullptr;
    // false, with *pRect untouched, when there is no dock or no close button, or when the button
    // is not shown.
    if (!button || !button->isVisible())
        return false;
    *pRect = screenRectOf(button);
    return true;
}

} // namespace afxtest
