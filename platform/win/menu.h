#pragma once
// Menus: a menu handle holds items (command id or popup handle, text, flags). A CMenu object
// owns the handle it created or attached; FromHandlePermanent finds that object again.

#include "platform/core/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/win/object.h"

class CCmdTarget;
class CWnd;

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_DEFAULT 0x00001000L

// Menu item information (GetMenuItemInfo): state, id, submenu, the check-mark bitmaps given
// with SetMenuItemBitmaps (NULL otherwise) and the item data an owner-drawn item was added with.
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_DATA 0x00000020
#define MIIM_FTYPE 0x00000100
#define MF_END 0x00000080L

// TrackPopupMenu.
#define TPM_LEFTALIGN 0x0000L
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// Answers to WM_MENUCHAR, in the high word.
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

struct MENUITEMINFO
{
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    UINT_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFO = MENUITEMINFO *;

class CMenu : public CObject
{
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu &) = delete;
    CMenu &operator=(const CMenu &) = delete;

    HMENU m_hMenu = nullptr;

    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    static CMenu *FromHandle(HMENU hMenu);
    // The object that owns the handle, or nullptr.
    static CMenu *FromHandlePermanent(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Builds the menu registered under nIDResource (AfxRegisterMenuTemplate): a menu bar whose
    // items are the template's top-level items, popups with their own items. FALSE when no such
    // template is registered or this object already holds a menu.
    BOOL LoadMenu(UINT nIDResource);
    // Destroys the handle and the popup handles inside it; FALSE when there is none.
    virtual BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const; // -1 (0xFFFFFFFF) for a popup, 0 for a separator
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const;
    CMenu *GetSubMenu(int nPos) const;
    // An owner-drawn item's data is the pointer given as its text (MF_OWNERDRAW).
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) const;
    // The bitmaps are only remembered (GetMenuItemInfo answers them); the layer draws its own
    // check marks. The caller keeps them alive.
    BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap *pBmpUnchecked,
                            const CBitmap *pBmpChecked);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);

    // Shows this popup at (x, y) (screen coordinates) for pWnd and returns when it closes. With
    // TPM_RETURNCMD the chosen command id is returned (0 when none) and nothing is sent;
    // otherwise the choice goes to pWnd as WM_COMMAND and the result is TRUE when there was one.
    // Owner-drawn items are measured and painted through pWnd's WM_MEASUREITEM and WM_DRAWITEM.
    // Unless nFlags holds TPM_NONOTIFY, pWnd gets WM_INITMENUPOPUP (wParam the popup's handle,
    // lParam's low word its position in its parent) before this popup and before each
    // sub-popup opens. In a test session the answer queued with afxtest::QueuePopupMenuAnswer
    // chooses.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, LPCRECT lpRect = nullptr);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};

// The update walk a dialog runs from its WM_INITMENUPOPUP handler: each item of pPopupMenu
// (separators skipped) asks pTarget's update handlers for its state; an item that opens a
// sub-popup stands for that sub-popup's first item, and its handler may add or remove items
// but changes no state (the sub-popup is updated when it opens). Items without an update handler
// keep their state. The item count is read again after each handler: items a handler adds after
// its own are updated in turn; when items are removed, the walk steps back by their number
// (a handler that removes itself or items before it is followed by the next item).
void AfxUpdateMenuCmdUI(CCmdTarget *pTarget, CMenu *pPopupMenu);

BOOL IsMenu(HMENU hMenu);
BOOL DestroyMenu(HMENU hMenu);
