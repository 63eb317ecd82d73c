#include "platform/framework/panes.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>

#include "platform/framework/framewndex.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CBasePane, CWnd)
IMPLEMENT_DYNAMIC(CPane, CBasePane)
IMPLEMENT_DYNAMIC(CDockablePane, CPane)
IMPLEMENT_DYNAMIC(CMFCCaptionBar, CPane)

AFX_DOCK_TYPE CDockingManager::m_dockModeGlobal = DT_STANDARD;
AFX_SMARTDOCK_THEME CDockingManager::m_smartDockingTheme = AFX_SDT_DEFAULT;

void CDockingManager::SetDockingMode(AFX_DOCK_TYPE dockMode, AFX_SMARTDOCK_THEME theme)
{
    m_dockModeGlobal = dockMode;
    m_smartDockingTheme = theme;
}

void CBasePane::ShowPane(BOOL bShow, BOOL, BOOL)
{
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (auto *frame = dynamic_cast<CFrameWnd *>(GetParent()))
        frame->RecalcLayout();
}

BOOL CBasePane::IsVisible() const
{
    QWidget *w = Widget(m_hWnd);
    return w && !w->isHidden();
}

DWORD CBasePane::GetCurrentAlignment() const
{
    return GetStyle() & CBRS_ALIGN_ANY;
}

// ---- docking panes --------------------------------------------------------------------------

namespace {

QDockWidget::DockWidgetFeatures featuresFor(DWORD dwControlBarStyle)
{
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
    m_bHasGripper = bHasGripper;
    m_dwTabbedStyle = dwTabbedStyle;
    m_dwControlBarStyle = dwControlBarStyle;
    return CWnd::CreateEx(0, nullptr, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

HWND CDockablePane::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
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
    CPane::SetControlBarStyle(dwNewStyle);
    if (auto *dock = qobject_cast<QDockWidget *>(Widget(m_hWnd)))
        dock->setFeatures(featuresFor(dwNewStyle));
}

BOOL CDockablePane::CanAutoHide() const
{
    if (!(m_dwControlBarStyle & AFX_CBRS_AUTOHIDE))
        return FALSE;
    auto *frame = dynamic_cast<CFrameWndEx *>(GetParent());
    const DWORD side = m_dwDockedAlignment ? m_dwDockedAlignment : GetCurrentAlignment();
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

void CDockablePane::SetPaneWidth(int nWidth)
{
    auto *dock = qobject_cast<QDockWidget *>(Widget(m_hWnd));
    auto *frame = dock ? qobject_cast<QMainWindow *>(dock->parentWidget()) : nullptr;
    if (frame)
        frame->resizeDocks({dock}, {nWidth}, Qt::Horizontal);
}

// ---- the caption bar ------------------------------------------------------------------------

BOOL CMFCCaptionBar::Create(DWORD dwStyle, CWnd *pParentWnd, UINT uID, int nHeight,
                            BOOL bIsMessageBarMode)
{
    m_bIsMessageBarMode = bIsMessageBarMode;
    const int cy = nHeight < 0 ? 24 : nHeight;
    return CWnd::CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, cy), pParentWnd,
                          uID);
}

HWND CMFCCaptionBar::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = ClientWidget(cs.hwndParent);
    if (!parent)
        return nullptr;
    auto *bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    bar->setFixedHeight(std::max(cs.cy, 16));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(bar), 1);
    HWND h = RegisterWindow(this, bar, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
    if (auto *ex = dynamic_cast<CFrameWndEx *>(CWnd::FromHandle(cs.hwndParent)))
        ex->OnCaptionBarCreated(this);
    return h;
}

void CMFCCaptionBar::SetText(const CString &strText, int)
{
    m_strText = strText;
    if (QWidget *bar = Widget(m_hWnd))
        if (auto *label = bar->findChild<QLabel *>())
            label->setText(ToQString(strText));
}
