// Popup menus: TrackPopupMenu shows a menu as a toolkit menu; owner-drawn items are measured and
// painted by their owner window (WM_MEASUREITEM, WM_DRAWITEM). In a test session a queued
// answer chooses instead.

#include <cstring>
#include <deque>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWidgetAction>

#include "platform/gdi/gdi_p.h"
#include "platform/testing/hooks.h"
#include "platform/testing/menu_hooks.h"
#include "platform/win/popupmenu_p.h"
#include "platform/win/sysparams.h"
#include "platform/win/wnd.h"
#include "platform/win/wnd_p.h"

namespace {

// The menu whose owner-drawn item is being measured during a WM_MEASUREITEM send. MeasureItem
// saves and restores it, so a nested send leaves the outer value in place.
HMENU g_measuredMenu = nullptr;

// Test answers, first in first out; each test-mode TrackPopupMenu consumes one, and an empty queue
// means nothing is chosen.
std::deque<std::function<UINT(const afxtest::PopupMenuRecord &)>> &menuAnswers()
{
    static std::deque<std::function<UINT(const afxtest::PopupMenuRecord &)>> queue;
    return queue;
}

// Each popup opened in test mode, in order, kept until ClearPopupMenus.
std::vector<afxtest::PopupMenuRecord> &menuRecords()
{
    static std::vector<afxtest::PopupMenuRecord> list;
    return list;
}

struct ItemInfo
{
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU subMenu = nullptr;
    UINT_PTR data = 0;
    CString text;
};

// Reads by position. If the read fails, it returns a zeroed item (id 0, no text, no submenu).
ItemInfo ReadItem(CMenu *menu, UINT position)
{
    MENUITEMINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    ItemInfo item;
    if (!menu->GetMenuItemInfo(position, &info, TRUE))
        return item;
    item.type = info.fType;
    item.state = info.fState;
    item.id = info.wID;
    item.subMenu = info.hSubMenu;
    item.data = info.dwItemData;
    menu->GetMenuString(position, item.text, MF_BYPOSITION);
    return item;
}

SIZE MeasureItem(HWND owner, HMENU menu, const ItemInfo &item)
{
    // itemWidth and itemHeight start at 0, so an owner that does not handle the message yields a
    // 0×0 size.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.id, 0, 0, item.data};
    const HMENU saved = g_measuredMenu;
    g_measuredMenu = menu;
    ::SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    g_measuredMenu = saved;
    return SIZE{LONG(measure.itemWidth), LONG(measure.itemHeight)};
}

// The owner paints the item into a bitmap of its size, with the menu font selected.
QImage PaintItem(HWND owner, HMENU menu, const ItemInfo &item, QSize size, UINT state)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // A 32-bit bitmap of the item's size. The owner draws into it through the DC's handle passed
    // in DRAWITEMSTRUCT.
    bitmap.CreateBitmap(size.width(), size.height(), 1, 32, nullptr);
    CBitmap *oldBitmap = dc.SelectObject(&bitmap);
    NONCLIENTMETRICS metrics;
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    CFont font;
    font.CreateFontIndirect(&metrics.lfMenuFont);
    CFont *oldFont = dc.SelectObject(&font);
    DRAWITEMSTRUCT draw{ODT_MENU,        0,
                        item.id,         ODA_DRAWENTIRE,
                        state,           reinterpret_cast<HWND>(menu),
                        dc.GetSafeHdc(), RECT{0, 0, size.width(), size.height()},
                        item.data};
    ::SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // Restores the old objects before the font and bitmap are destroyed at the end of scope.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    // The image is copied out so it outlives the local bitmap.
    return static_cast<HBITMAP>(bitmap.m_hObject)->image.copy();
}

// Maps menu flags to owner-draw state bits: a hot, checked item gives ODS_SELECTED|ODS_CHECKED,
// and a grayed item adds ODS_GRAYED.
UINT ItemState(const ItemInfo &item, bool hot)
{
    UINT state = hot ? ODS_SELECTED : 0;
    if (item.state & (MF_GRAYED | MF_DISABLED))
        state |= ODS_GRAYED;
    if (item.state & MF_CHECKED)
        state |= ODS_CHECKED;
    return state;
}

// One owner-drawn item in a toolkit menu: painted by the owner, hot while the pointer is on it.
class OwnerDrawnItem : public QWidget
{
public:
    OwnerDrawnItem(HWND owner, HMENU menu, const ItemInfo &item, QSize size,
                   std::function<void()> choose)
        : m_owner(owner), m_menu(menu), m_item(item), m_size(size), m_choose(std::move(choose))
    {
        // Mouse tracking gives move events with no button held.
        setMouseTracking(true);
        setMinimumSize(size); // the menu may widen it to its column
    }
    QSize sizeHint() const override { return m_size; }

protected:
    // Asks the owner to paint on every repaint, at the widget's current size, which can exceed the
    // measured size once the menu widens it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0,
                          PaintItem(m_owner, m_menu, m_item, size(), ItemState(m_item, m_hot)));
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            m_hot = e->type() == QEvent::Enter;
            update();
        }
        return QWidget::event(e);
    }
    // Separators and disabled items ignore the release. Otherwise the choose callback stores the
    // id and closes the root menu.
    void mouseReleaseEvent(QMouseEvent *) override
    {
        const bool selectable =
            !(m_item.type & MF_SEPARATOR) && !(m_item.state & (MF_GRAYED | MF_DISABLED));
        if (selectable)
            m_choose();
    }

private:
    HWND m_owner;
    HMENU m_menu;
    ItemInfo m_item;
    QSize m_size;
    std::function<void()> m_choose;
    bool m_hot = false;
};

void SendInitMenuPopup(HWND owner, HMENU hMenu, UINT nIndex)
{
    ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(nIndex, 0));
}

// In a test every sub-popup counts as opened, in item order, after the popup that holds it.
void InitSubPopups(HWND owner, HMENU hMenu)
{
    // The CMenu and its item count are fetched again on each turn, because the WM_INITMENUPOPUP
    // handler may change or destroy the menu. The recursion is depth first, so a sub-popup's own
    // sub-popups are initialised right after it.
    for (UINT i = 0;; ++i) {
        CMenu *menu = CMenu::FromHandle(hMenu);
        if (!menu || i >= menu->GetMenuItemCount())
            return;
        const ItemInfo item = ReadItem(menu, i);
        if (item.subMenu && IsMenu(item.subMenu)) {
            SendInitMenuPopup(owner, item.subMenu, i);
            InitSubPopups(owner, item.subMenu);
        }
    }
}

// Whether a user could choose the command: an enabled item with this id anywhere in the menu.
bool Selectable(HMENU hMenu, UINT nID)
{
    CMenu *menu = CMenu::FromHandle(hMenu);
    if (!menu || nID == 0)
        return false;
    // 0xFFFFFFFF means no item has that id. An item that opens a popup does not count as a
    // command.
    const UINT state = menu->GetMenuState(nID, MF_BYCOMMAND);
    return state != 0xFFFFFFFF && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP));
}

// Builds target from hMenu recursively. root is the top menu that an owner-drawn choice closes.
// chosen is TrackPopupMenu's local, written through references that are used only while root runs
// exec.
void FillMenu(QMenu *target, HMENU hMenu, HWND owner, QMenu *root, UINT &chosen)
{
    CMenu *menu = CMenu::FromHandle(hMenu);
    if (!menu)
        return;
    const UINT count = menu->GetMenuItemCount();
    for (UINT i = 0; i < count; ++i) {
        const ItemInfo item = ReadItem(menu, i);
        const UINT id = item.id;
        auto choose = [&chosen, root, id] {
            chosen = id;
            root->close();
        };
        if (item.subMenu) {
            QMenu *sub = target->addMenu(afx::ToQString(item.text));
            FillMenu(sub, item.subMenu, owner, root, chosen);
            // The owner updates the sub-popup as it opens; its items are read again then.
            const HMENU hSub = item.subMenu;
            // owner, hSub, i, sub and root are copied into the slot. i is the item's position in
            // its parent and is sent as the WM_INITMENUPOPUP index.
            QObject::connect(sub, &QMenu::aboutToShow, [=, &chosen] {
                if (!owner || !IsMenu(hSub))
                    return;
                SendInitMenuPopup(owner, hSub, i);
                // The sub-popup is cleared and rebuilt from the updated menu, nested popups
                // included. The fill done at build time only supplies its first content.
                sub->clear();
                FillMenu(sub, hSub, owner, root, chosen);
            });
        } else if (item.type & MF_OWNERDRAW) {
            // Measured once, when the toolkit menu is built.
            const SIZE size = MeasureItem(owner, hMenu, item);
            auto *action = new QWidgetAction(target);
            action->setDefaultWidget(
                new OwnerDrawnItem(owner, hMenu, item, QSize(size.cx, size.cy), choose));
            target->addAction(action);
        } else if (item.type & MF_SEPARATOR) {
            target->addSeparator();
        } else {
            QAction *action = target->addAction(afx::ToQString(item.text));
            action->setEnabled(!(item.state & (MF_GRAYED | MF_DISABLED)));
            action->setCheckable(item.state & MF_CHECKED);
            action->setChecked(item.state & MF_CHECKED);
            // Plain actions only record the id; the toolkit closes the menu itself on trigger.
            QObject::connect(action, &QAction::triggered, [&chosen, id] { chosen = id; });
        }
    }
}

// Initialises the sub-popups and records the popup with the sizes of its top-level owner-drawn
// items, then takes the next queued answer. An answer that names a grayed, unknown or popup item
// turns into 0.
UINT AnswerInTest(HMENU hMenu, UINT nFlags, int x, int y, HWND owner)
{
    if (owner && !(nFlags & TPM_NONOTIFY))
        InitSubPopups(owner, hMenu);
    afxtest::PopupMenuRecord record{hMenu, nFlags, x, y, owner, {}};
    if (CMenu *menu = CMenu::FromHandle(hMenu)) {
        const UINT count = menu->GetMenuItemCount();
        for (UINT i = 0; i < count; ++i) {
            const ItemInfo item = ReadItem(menu, i);
            if ((item.type & MF_OWNERDRAW) && !item.subMenu)
                record.ownerDrawnSizes.push_back(MeasureItem(owner, hMenu, item));
        }
    }
    menuRecords().push_back(record);
    if (menuAnswers().empty())
        return 0;
    auto answer = std::move(menuAnswers().front());
    menuAnswers().pop_front();
    // Events are processed after the answer is dequeued and before it is called.
    afxtest::ProcessEvents(); // an open menu runs the event loop: windows repaint meanwhile
    const UINT chosen = answer(record);
    return Selectable(hMenu, chosen) ? chosen : 0;
}

} // namespace

HMENU afx::MenuOfMeasuredItem()
{
    return g_measuredMenu;
}

// Unless TPM_NONOTIFY is set, sends WM_INITMENUPOPUP for the top menu with index 0 and then checks
// again, since the handler may destroy the menu. With TPM_RETURNCMD it returns the chosen id and
// sends no command. Otherwise it posts WM_COMMAND with the id and reports whether anything was
// chosen.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, LPCRECT)
{
    if (!IsMenu(m_hMenu))
        return FALSE;
    const HWND owner = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    UINT chosen = 0;
    if (owner && !(nFlags & TPM_NONOTIFY)) {
        SendInitMenuPopup(owner, m_hMenu, 0);
        if (!IsMenu(m_hMenu))
            return FALSE;
    }
    if (afxtest::IsTestMode()) {
        chosen = AnswerInTest(m_hMenu, nFlags, x, y, owner);
    } else {
        // The menu is parented to the owner's widget, and exec blocks until the menu closes.
        QMenu root(owner ? afx::Widget(owner) : nullptr);
        FillMenu(&root, m_hMenu, owner, &root, chosen);
        root.exec(QPoint(x, y));
    }
    if (nFlags & TPM_RETURNCMD)
        return BOOL(chosen);
    // Posted rather than sent, so the command runs after TrackPopupMenu returns.
    if (chosen && owner)
        ::PostMessage(owner, WM_COMMAND, chosen, 0);
    return chosen != 0;
}

void afxtest::QueuePopupMenuAnswer(std::function<UINT(const PopupMenuRecord &)> answer)
{
    menuAnswers().push_back(std::move(answer));
}

const std::vector<afxtest::PopupMenuRecord> &afxtest::PopupMenus()
{
    return menuRecords();
}

// Drops both the records and any answers still queued.
void afxtest::ClearPopupMenus()
{
    menuRecords().clear();
    menuAnswers().clear();
}
