/*
 * Builds toolbars on QToolBar. Each button lives twice: as a CMFCToolBarButton in m_buttons and as
 * a QAction at the same index in the QToolBar, and every index-based method relies on the two
 * lists staying aligned. InsertButton adds both and wires the action's trigger to post WM_COMMAND
 * to the command target. LoadToolBar fills buttons from a template, and LoadBitmap cuts their
 * icons from one image strip. Style changes go through SetButtonStyle, which mirrors the TBBS bits
 * onto the action. Idle updates run a CToolCmdUI over every button, so update handlers reach
 * SetButtonStyle.
 */
#include "platform/framework/mfctoolbar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include "platform/gdi/gdi_p.h"
#include "platform/win/docview.h"
#include "platform/win/resources.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CMFCToolBar, CPane)

BEGIN_MESSAGE_MAP(CMFCToolBar, CPane)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMFCToolBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

QToolBar *toolBarOf(HWND hWnd)
{
    return qobject_cast<QToolBar *>(Widget(hWnd));
}

// The update state of one toolbar button.
class CToolCmdUI : public CCmdUI
{
public:
    // Holds the bar by reference. OnUpdateCmdUI sets m_nIndex before each DoUpdate, and each
    // override keeps the base behaviour, then writes the state into the button's TBBS bits.
    explicit CToolCmdUI(CMFCToolBar &bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        // Example: a style of TBBS_DISABLED with Enable(TRUE) becomes 0; Enable(TRUE) on an
        // enabled button leaves the style equal, which SetButtonStyle ignores.
        const UINT style = m_bar.GetButtonStyle(int(m_nIndex));
        m_bar.SetButtonStyle(int(m_nIndex),
                             bOn ? style & ~UINT(TBBS_DISABLED) : style | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        const UINT style = m_bar.GetButtonStyle(int(m_nIndex));
        m_bar.SetButtonStyle(int(m_nIndex),
                             nCheck ? style | TBBS_CHECKED : style & ~UINT(TBBS_CHECKED));
    }

private:
    CMFCToolBar &m_bar;
};

} // namespace

// The user-button and locked flags are accepted but not kept; a null text becomes empty.
CMFCToolBarButton::CMFCToolBarButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL, BOOL)
    : m_nID(uiID), m_iImage(iImage), m_strText(lpszText ? lpszText : "")
{}

CMFCToolBar::~CMFCToolBar() = default;

BOOL CMFCToolBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    // A null parent fails before any window is made; WS_CHILD is always added, and the first
    // rectangle is 100 by 24.
    return CreateEx(0, "ToolbarWindow32", nullptr, dwStyle | WS_CHILD, CRect(0, 0, 100, 24),
                    pParentWnd, nID);
}

HWND CMFCToolBar::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = ClientWidget(cs.hwndParent);
    if (!parent)
        return nullptr;
    auto *bar = new QToolBar(parent);
    bar->setMovable(false);
    // Negative sizes from the create struct become 0.
    bar->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    if (cs.style & WS_VISIBLE)
        bar->show();
    return RegisterWindow(this, bar, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

int CMFCToolBar::InsertButton(const CMFCToolBarButton &button, INT_PTR iInsertAt)
{
    QToolBar *bar = toolBarOf(m_hWnd);
    if (!bar)
        return -1;
    // An index out of range, including -1, appends: with 3 buttons, iInsertAt 5 or -1 gives index
    // 3.
    const int index = iInsertAt < 0 || iInsertAt > GetCount() ? GetCount() : int(iInsertAt);
    m_buttons.insert(m_buttons.begin() + index, std::make_unique<CMFCToolBarButton>(button));
    auto *action = new QAction(ToQString(button.m_strText), bar);
    action->setToolTip(ToQString(button.m_strText));
    action->setSeparator(button.m_nID == 0);
    const QList<QAction *> actions = bar->actions();
    // The action goes before the action now at that index, keeping QAction order equal to
    // m_buttons order; nullptr appends.
    bar->insertAction(index < actions.size() ? actions[index] : nullptr, action);
    // The handle and the id are copied into the lambda. At click time IsWindow(self) checks that
    // the toolbar's window still exists before this is used, and the command is posted, not sent.
    const HWND self = m_hWnd;
    const UINT id = button.m_nID;
    QObject::connect(action, &QAction::triggered, [this, self, id] {
        CWnd *target = IsWindow(self) ? GetCommandTarget() : nullptr;
        if (target)
            target->PostMessage(WM_COMMAND, id, reinterpret_cast<LPARAM>(self));
    });
    // A copied button may already carry TBBS bits, which show at once.
    ShowButtonState(index);
    return index;
}

BOOL CMFCToolBar::LoadToolBar(UINT uiResID, UINT, UINT, BOOL, UINT, UINT, UINT)
{
    const AfxToolBarTemplate *tmpl = AfxFindToolBarTemplate(uiResID);
    QToolBar *bar = toolBarOf(m_hWnd);
    if (!tmpl || !bar)
        return FALSE;
    // Buttons are 7 pixels larger than their images each way: a 16 by 15 image gives the default
    // 23 by 22 button.
    m_sizeButton = CSize(tmpl->cx + 7, tmpl->cy + 7);
    m_sizeImage = CSize(tmpl->cx, tmpl->cy);
    bar->setIconSize(QSize(tmpl->cx, tmpl->cy));
    int image = 0;
    for (UINT id : tmpl->buttons) {
        CString tip;
        // Separators (id 0) get no tooltip. A string "Open file\nOpen" gives the tooltip "Open",
        // and a string without a newline is used whole.
        if (id != 0 && tip.LoadString(id)) {
            const int newline = tip.Find('\n');
            tip = newline >= 0 ? tip.Mid(newline + 1) : tip;
        }
        // Only real buttons take image slots, numbered in order, so separators do not shift the
        // strip: ids 10, 0, 11 get images 0, -1, 1.
        InsertButton(CMFCToolBarButton(id, id ? image++ : -1, tip));
    }
    // Without a bitmap resource of this id the buttons keep no icon, and LoadToolBar still
    // succeeds.
    if (AfxBitmapResourceBitCount(uiResID) != 0)
        LoadBitmap(uiResID);
    return TRUE;
}

BOOL CMFCToolBar::LoadBitmap(UINT uiResID, UINT, UINT, BOOL, UINT, UINT)
{
    QToolBar *bar = toolBarOf(m_hWnd);
    CBitmap bitmap;
    if (!bar || !bitmap.LoadBitmap(uiResID))
        return FALSE;
    const QImage strip = static_cast<HBITMAP>(bitmap.GetSafeHandle())->image;
    const QList<QAction *> actions = bar->actions();
    for (int i = 0; i < GetCount() && i < actions.size(); ++i) {
        const int image = m_buttons[size_t(i)]->m_iImage;
        // Buttons without an image, or whose slot would run past the strip's right edge, get no
        // icon: with 16-pixel images and a 48-pixel strip, image 2 fits and image 3 is skipped.
        if (image < 0 || (image + 1) * m_sizeImage.cx > strip.width())
            continue;
        QImage icon = strip.copy(image * m_sizeImage.cx, 0, m_sizeImage.cx, m_sizeImage.cy)
                          .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if ((icon.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0)
                    icon.setPixel(x, y, 0);
        actions[i]->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
    return TRUE;
}

CSize CMFCToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // Separators add no size: 3 buttons and 1 separator with 23 by 22 buttons give 69 by 22
    // horizontally.
    int buttons = 0;
    for (const auto &button : m_buttons)
        buttons += button->m_nID != 0;
    return bHorz ? CSize(buttons * m_sizeButton.cx, m_sizeButton.cy)
                 : CSize(m_sizeButton.cx, buttons * m_sizeButton.cy);
}

CMFCToolBarButton *CMFCToolBar::GetButton(int iIndex) const
{
    // An out-of-range index gives nullptr, which GetButtonStyle turns into 0 and SetButtonStyle
    // into doing nothing.
    return iIndex >= 0 && iIndex < GetCount() ? m_buttons[size_t(iIndex)].get() : nullptr;
}

int CMFCToolBar::CommandToIndex(UINT nIDFind) const
{
    // The first button with the id wins; id 0 finds the first separator.
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[size_t(i)]->m_nID == nIDFind)
            return i;
    return -1;
}

UINT CMFCToolBar::GetButtonStyle(int nIndex) const
{
    const CMFCToolBarButton *button = GetButton(nIndex);
    return button ? button->m_nStyle : 0;
}

void CMFCToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    CMFCToolBarButton *button = GetButton(nIndex);
    // An unchanged style does nothing, so repeated idle updates leave the QAction alone.
    if (!button || button->m_nStyle == nStyle)
        return;
    button->m_nStyle = nStyle;
    ShowButtonState(nIndex);
}

void CMFCToolBar::ShowButtonState(int nIndex)
{
    QToolBar *bar = toolBarOf(m_hWnd);
    const CMFCToolBarButton *button = GetButton(nIndex);
    // The index must exist both in m_buttons and among the QToolBar's actions.
    if (!bar || !button || nIndex >= bar->actions().size())
        return;
    QAction *action = bar->actions()[nIndex];
    action->setEnabled(!(button->m_nStyle & TBBS_DISABLED));
    // The action is checkable only while the button is checked.
    action->setCheckable(button->m_nStyle & TBBS_CHECKED);
    action->setChecked(button->m_nStyle & TBBS_CHECKED);
}

CWnd *CMFCToolBar::GetOwner() const
{
    return m_pOwner ? m_pOwner : GetParent();
}

CWnd *CMFCToolBar::GetCommandTarget() const
{
    CWnd *owner = GetOwner();
    // Example: the owner is a view inside a frame and routing via the frame is on. The loop climbs
    // from the toolbar's parent to the first CFrameWnd; when none is found, the owner is used.
    if (!m_bRouteCommandsViaFrame || dynamic_cast<CFrameWnd *>(owner))
        return owner;
    CWnd *wnd = GetParent();
    while (wnd && !dynamic_cast<CFrameWnd *>(wnd))
        wnd = wnd->GetParent();
    return wnd ? wnd : owner;
}

void CMFCToolBar::OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    // A toolbar with no frame among its ancestors reaches here with a null target and updates
    // nothing.
    if (!pTarget)
        return;
    CToolCmdUI state(*this);
    for (int i = 0; i < GetCount(); ++i) {
        // One CToolCmdUI is reused, aimed at each button by index and id before its update.
        state.m_nIndex = UINT(i);
        state.m_nID = m_buttons[size_t(i)]->m_nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CMFCToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The frame that holds the toolbar routes its commands.
    CWnd *wnd = GetParent();
    while (wnd && !dynamic_cast<CFrameWnd *>(wnd))
        wnd = wnd->GetParent();
    // wParam carries the disable-if-no-handler flag of the idle message.
    OnUpdateCmdUI(wnd, BOOL(wParam));
    return 0;
}
