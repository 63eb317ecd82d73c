/*
 * Implements menus as HMENU__ heap objects whose handles are valid only while listed in a registry
 * of live menus, so each operation checks the handle before touching it. A popup item stores its
 * sub-menu's handle in its id, which forms the tree that findItem searches and DestroyMenu frees.
 * CMenu wraps a handle: Attach and Detach record which object owns it, and FromHandle hands out
 * cached wrappers for handles no object owns. The destructor destroys whatever handle the object
 * still holds. AfxUpdateMenuCmdUI walks a popup's items through CMenuCmdUI so update handlers can
 * enable and check them by position.
 */
#include "platform/win/menu.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/win/cmdtarget.h"
#include "platform/win/resources.h"

struct HMENU__
{
    struct Item
    {
        // The flags the item was added with, minus MF_BYPOSITION; check and enable calls change
        // bits here in place.
        UINT flags;
        UINT_PTR id; // the popup's handle for MF_POPUP
        // Empty for owner-drawn and bitmap items.
        CString text;
        UINT_PTR data = 0; // an owner-drawn item's data
        // Bitmap handles are stored, not owned.
        HBITMAP unchecked = nullptr;
        HBITMAP checked = nullptr;
    };
    std::vector<Item> items;
    // True for handles from CreatePopupMenu.
    bool popup = false;
};

namespace {

std::unordered_set<HMENU> &liveMenus()
{
    // Handles created by newMenu and not yet destroyed; a handle is valid only while it is in this
    // set.
    static std::unordered_set<HMENU> set;
    return set;
}

std::unordered_map<HMENU, CMenu *> &permanent()
{
    // Maps a handle to the CMenu that attached it; temporary wrappers from FromHandle never enter
    // it.
    static std::unordered_map<HMENU, CMenu *> map;
    return map;
}

HMENU newMenu(bool popup)
{
    HMENU h = new HMENU__;
    h->popup = popup;
    liveMenus().insert(h);
    return h;
}

bool live(HMENU h)
{
    return h && liveMenus().count(h);
}

// The item addressed by position or command id (searching popups); its menu and index.
bool findItem(HMENU h, UINT nPosition, UINT nFlags, HMENU &menu, size_t &index)
{
    if (!live(h))
        return false;
    if (nFlags & MF_BYPOSITION) {
        // By position, only this menu's own items are addressed, never a popup's.
        if (nPosition >= h->items.size())
            return false;
        menu = h;
        index = nPosition;
        return true;
    }
    // By command, the search is depth-first in item order, so a popup's items are found before
    // later items of this menu. If a popup holding id 5 comes ahead of a top-level id 5, the
    // popup's item wins. Separators never match, and a popup whose handle is no longer live is
    // passed over.
    for (size_t i = 0; i < h->items.size(); ++i) {
        const auto &item = h->items[i];
        if (item.flags & MF_POPUP) {
            if (findItem(reinterpret_cast<HMENU>(item.id), nPosition, nFlags, menu, index))
                return true;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == nPosition) {
            menu = h;
            index = i;
            return true;
        }
    }
    return false;
}

HMENU__::Item makeItem(UINT nFlags, UINT_PTR nID, LPCTSTR text)
{
    // MF_BYPOSITION only says how a position was given and is not kept. An owner-drawn item's data
    // is the pointer passed as its text.
    return HMENU__::Item{nFlags & ~UINT(MF_BYPOSITION), (nFlags & MF_SEPARATOR) ? 0 : nID,
                         (text && !(nFlags & (MF_OWNERDRAW | MF_BITMAP))) ? CString(text)
                                                                          : CString(),
                         (nFlags & MF_OWNERDRAW) ? reinterpret_cast<UINT_PTR>(text) : 0};
}

} // namespace

IMPLEMENT_DYNAMIC(CMenu, CObject)

BOOL IsMenu(HMENU hMenu)
{
    return live(hMenu);
}

BOOL DestroyMenu(HMENU hMenu)
{
    if (!live(hMenu))
        return FALSE;
    // Popups are destroyed first, depth-first, so the whole tree below this handle goes with it.
    for (const auto &item : hMenu->items)
        if (item.flags & MF_POPUP)
            DestroyMenu(reinterpret_cast<HMENU>(item.id));
    liveMenus().erase(hMenu);
    delete hMenu;
    return TRUE;
}

CMenu::~CMenu()
{
    // An attached menu dies with its object; call Detach first to keep the handle.
    DestroyMenu();
}

CMenu *CMenu::FromHandlePermanent(HMENU hMenu)
{
    auto it = permanent().find(hMenu);
    return it == permanent().end() ? nullptr : it->second;
}

CMenu *CMenu::FromHandle(HMENU hMenu)
{
    if (!live(hMenu))
        return nullptr;
    if (CMenu *m = FromHandlePermanent(hMenu))
        return m;
    // One wrapper per handle is created on first use and reused after that; the map is static, so
    // the wrappers last for the whole program.
    static std::unordered_map<HMENU, CMenu *> temporary;
    CMenu *&w = temporary[hMenu];
    if (!w)
        w = new CMenu;
    w->m_hMenu = hMenu;
    return w;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Fails when this object already holds a handle; a handle attached again moves to the newest
    // object.
    if (!live(hMenu) || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    permanent()[hMenu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    auto it = permanent().find(h);
    // Only the owning object's entry is erased, so an object whose handle was later attached
    // elsewhere leaves that owner registered.
    if (it != permanent().end() && it->second == this)
        permanent().erase(it);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(newMenu(false));
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(newMenu(true));
}

namespace {

void appendTemplateItems(CMenu &menu, const std::vector<AfxMenuItem> &items)
{
    for (const AfxMenuItem &item : items) {
        if (item.IsPopup()) {
            CMenu popup;
            popup.CreatePopupMenu();
            appendTemplateItems(popup, item.popup);
            // The popup is detached before the local CMenu goes out of scope, so its destructor
            // does not destroy it. The parent menu now owns it and destroys it along with itself.
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), item.lpszText);
        } else if (item.IsSeparator()) {
            menu.AppendMenu(MF_SEPARATOR);
        } else {
            menu.AppendMenu(MF_STRING, item.nID, item.lpszText);
        }
    }
}

} // namespace

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const AfxMenuTemplate *tmpl = AfxFindMenuTemplate(nIDResource);
    // The template is checked before a handle is created, and an object that already holds a menu
    // is refused.
    if (!tmpl || m_hMenu || !CreateMenu())
        return FALSE;
    appendTemplateItems(*this, tmpl->items);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detaching first removes this object from the owner map before the handle is freed.
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!live(m_hMenu))
        return FALSE;
    m_hMenu->items.push_back(makeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!live(m_hMenu))
        return FALSE;
    HMENU menu = m_hMenu;
    size_t index = m_hMenu->items.size();
    // 0xFFFFFFFF appends. By command, the new item goes before the found item, in whichever popup
    // holds it, and an unknown command fails. A position past the end appends: with 3 items,
    // position 7 inserts at index 3.
    if (nPosition != 0xFFFFFFFF && !findItem(m_hMenu, nPosition, nFlags, menu, index)) {
        if (!(nFlags & MF_BYPOSITION))
            return FALSE;
        index = m_hMenu->items.size(); // past the end: appended
    }
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(index),
                       makeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    HMENU menu;
    size_t index;
    if (!findItem(m_hMenu, nPosition, nFlags, menu, index))
        return FALSE;
    // The whole item is replaced, so earlier check-mark bitmaps and state bits are gone; the new
    // flags are exactly nFlags.
    menu->items[index] = makeItem(nFlags, nIDNewItem, lpszNewItem);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    HMENU menu;
    size_t index;
    if (!findItem(m_hMenu, nPosition, nFlags, menu, index))
        return FALSE;
    // A removed popup's handle stays live; DeleteMenu is the variant that destroys it.
    menu->items.erase(menu->items.begin() + std::ptrdiff_t(index));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    HMENU menu;
    size_t index;
    if (!findItem(m_hMenu, nPosition, nFlags, menu, index))
        return FALSE;
    // The item is copied because erase invalidates the reference, and its popup handle is still
    // needed afterwards.
    auto item = menu->items[index];
    menu->items.erase(menu->items.begin() + std::ptrdiff_t(index));
    if (item.flags & MF_POPUP)
        ::DestroyMenu(reinterpret_cast<HMENU>(item.id));
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const
{
    // Answers 0xFFFFFFFF for a handle that is not live.
    return live(m_hMenu) ? UINT(m_hMenu->items.size()) : 0xFFFFFFFF;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (!live(m_hMenu) || nPos < 0 || size_t(nPos) >= m_hMenu->items.size())
        return 0xFFFFFFFF;
    const auto &item = m_hMenu->items[size_t(nPos)];
    return (item.flags & MF_POPUP) ? 0xFFFFFFFF : UINT(item.id);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    HMENU menu;
    size_t index;
    if (!findItem(m_hMenu, nID, nFlags, menu, index))
        return 0xFFFFFFFF;
    // Answers the full stored flags, including MF_POPUP and the type bits.
    return menu->items[index].flags;
}

int CMenu::GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const
{
    HMENU menu;
    size_t index;
    // Emptied first, so a failed lookup leaves an empty string.
    rString.Empty();
    if (!findItem(m_hMenu, nIDItem, nFlags, menu, index))
        return 0;
    rString = menu->items[index].text;
    return rString.GetLength();
}

CMenu *CMenu::GetSubMenu(int nPos) const
{
    if (!live(m_hMenu) || nPos < 0 || size_t(nPos) >= m_hMenu->items.size())
        return nullptr;
    const auto &item = m_hMenu->items[size_t(nPos)];
    // Goes through FromHandle, so the owning object is returned when there is one, otherwise a
    // cached wrapper.
    return (item.flags & MF_POPUP) ? FromHandle(reinterpret_cast<HMENU>(item.id)) : nullptr;
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO info, BOOL fByPos) const
{
    HMENU menu;
    size_t index;
    if (!info || !findItem(m_hMenu, uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND, menu, index))
        return FALSE;
    const auto &item = menu->items[index];
    const bool popup = item.flags & MF_POPUP;
    // Only the fields named in fMask are written; the rest keep whatever the caller put there.
    if (info->fMask & MIIM_STATE)
        info->fState = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
    if (info->fMask & MIIM_ID)
        info->wID = popup ? 0 : UINT(item.id);
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = popup ? reinterpret_cast<HMENU>(item.id) : nullptr;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = item.checked;
        info->hbmpUnchecked = item.unchecked;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = item.data;
    if (info->fMask & MIIM_FTYPE)
        info->fType =
            item.flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK);
    return TRUE;
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap *pBmpUnchecked,
                               const CBitmap *pBmpChecked)
{
    HMENU menu;
    size_t index;
    if (!findItem(m_hMenu, nPosition, nFlags, menu, index))
        return FALSE;
    auto &item = menu->items[index];
    item.unchecked = pBmpUnchecked ? static_cast<HBITMAP>(pBmpUnchecked->m_hObject) : nullptr;
    item.checked = pBmpChecked ? static_cast<HBITMAP>(pBmpChecked->m_hObject) : nullptr;
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    HMENU menu;
    size_t index;
    // nCheck serves both as the lookup flags and as the new state: MF_BYPOSITION | MF_CHECKED
    // (0x408) looks up by position and sets the check. The previous MF_CHECKED bit, 0 or 8, is
    // returned.
    if (!findItem(m_hMenu, nIDCheckItem, nCheck, menu, index))
        return 0xFFFFFFFF;
    UINT &flags = menu->items[index].flags;
    UINT old = flags & MF_CHECKED;
    flags = (flags & ~UINT(MF_CHECKED)) | (nCheck & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    HMENU menu;
    size_t index;
    // As in CheckMenuItem, nEnable gives both the lookup mode and the new grey and disabled bits,
    // and the old bits are returned.
    if (!findItem(m_hMenu, nIDEnableItem, nEnable, menu, index))
        return 0xFFFFFFFF;
    UINT &flags = menu->items[index].flags;
    UINT old = flags & (MF_GRAYED | MF_DISABLED);
    flags = (flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{}

namespace {

// A menu item's element: its handler enables and checks the item by position; an item that
// opens a sub-popup is never changed through it.
class CMenuCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        // m_nIndex is a position, hence MF_BYPOSITION. An index at or past m_nIndexMax changes
        // nothing.
        if (!m_pSubMenu && m_nIndex < m_nIndexMax)
            m_pMenu->EnableMenuItem(m_nIndex,
                                    MF_BYPOSITION | (bOn ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        if (!m_pSubMenu && m_nIndex < m_nIndexMax)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
};

} // namespace

void AfxUpdateMenuCmdUI(CCmdTarget *pTarget, CMenu *pPopupMenu)
{
    if (!pTarget || !pPopupMenu || !IsMenu(pPopupMenu->m_hMenu))
        return;
    CMenuCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
        // GetMenuItemID gives 0 for a separator and 0xFFFFFFFF for a popup.
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == UINT(-1)) {
            state.m_pSubMenu = pPopupMenu->GetSubMenu(int(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            // A popup item is updated under the id of its sub-popup's first item.
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue; // empty, or its first item is a separator or another popup
        } else {
            state.m_pSubMenu = nullptr;
        }
        state.DoUpdate(pTarget, FALSE);
        // A handler may destroy the menu, which ends the walk.
        if (!IsMenu(pPopupMenu->m_hMenu))
            return;
        // A handler added or removed items: go on after the item the walk was at.
        const UINT nCount = pPopupMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax) {
            // Example: with items a to f and the walk at e (index 4), a handler that removes e
            // leaves five items. The index steps back to 3, d's id differs from e's, and the
            // loop's increment moves on to f. An index that would go below 0 stops at 0.
            const UINT nRemoved = state.m_nIndexMax - nCount;
            state.m_nIndex = state.m_nIndex >= nRemoved ? state.m_nIndex - nRemoved : 0;
            while (state.m_nIndex < nCount
                   && pPopupMenu->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        // Items added after the current one raise the bound, so they are updated in turn.
        state.m_nIndexMax = nCount;
    }
}
