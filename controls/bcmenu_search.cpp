// BCMenu's searches by command and text, record resynchronisation with the live menu, and
// keyboard mnemonics.

#include <string>

#include "controls/bcmenu.h"
#include "controls/bcmenu_p.h"

using namespace bcmenu;

// ---- searching ------------------------------------------------------------------------------

CMenu *BCMenu::FindSubMenu(const char *lpszText)
{
    // The first item whose text matches wins even when it is not a popup, and then GetSubMenu
    // yields null and the search ends there. Null text matches an item with empty text.
    for (UINT i = 0; i < GetMenuItemCount(); ++i) {
        CString text;
        GetMenuString(i, text, MF_BYPOSITION);
        if (text == (lpszText ? lpszText : ""))
            return GetSubMenu(int(i));
    }
    return nullptr;
}

BCMenu *BCMenu::FindSubBCMenu(const wchar_t *lpszText)
{
    BCMenuData *record = FindRecordByText(lpszText);
    if (!record)
        return nullptr;
    // A popup record's m_nItemCommand holds its submenu's HMENU, as ResyncRecords stores it. The
    // result is null unless that handle maps permanently to a BCMenu.
    return AsBCMenu(CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(record->m_nItemCommand)));
}

BCMenu *BCMenu::FindSubBCMenu(const char *lpszText)
{
    return FindSubBCMenu(WideArg(lpszText));
}

int BCMenu::FindItemPosition(const wchar_t *lpszText)
{
    // The result is -1 unless at least one item is not a popup. Otherwise it is an index into
    // m_ItemRecords, which equals a menu position only while the records follow menu order.
    bool plainItem = false;
    for (UINT i = 0; i < GetMenuItemCount() && !plainItem; ++i)
        plainItem = GetSubMenu(int(i)) == nullptr;
    if (!plainItem)
        return -1;
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
        if (SameText(m_ItemRecords[i]->GetWideText(), lpszText))
            return int(i);
    return -1;
}

int BCMenu::FindItemPosition(const char *lpszText)
{
    return FindItemPosition(WideArg(lpszText));
}

BCMenu *BCMenu::FindCommandIn(UINT nID, int &nPosition, BCMenuList *pVisitedMenus,
                              BCMenuPositions *pVisitedPositions)
{
    // A (menu, position) pair counts as visited when it appears at the same index in both lists.
    // Without lists nothing counts as visited, and pVisitedPositions must be at least as long as
    // pVisitedMenus.
    auto visited = [&](int position) {
        if (!pVisitedMenus)
            return false;
        for (INT_PTR i = 0; i < pVisitedMenus->GetSize(); ++i)
            if ((*pVisitedMenus)[i] == this && (*pVisitedPositions)[i] == position)
                return true;
        return false;
    };
    // The search is depth first: a BCMenu popup is searched before the items after it, so the
    // first match in menu order is returned. Popups that are not BCMenus are not descended into.
    for (UINT i = 0; i < GetMenuItemCount(); ++i) {
        if (BCMenu *sub = AsBCMenu(GetSubMenu(int(i)))) {
            if (BCMenu *found =
                    sub->FindCommandIn(nID, nPosition, pVisitedMenus, pVisitedPositions))
                return found;
        } else if (GetMenuItemID(int(i)) == nID && !visited(int(i))) {
            nPosition = int(i);
            return this;
        }
    }
    nPosition = -1;
    return nullptr;
}

BCMenu *BCMenu::FindCommand(UINT nID, int &nPosition)
{
    return FindCommandIn(nID, nPosition, nullptr, nullptr);
}

BCMenu *BCMenu::FindNextCommand(UINT nID, int &nPosition, BCMenuList &visitedMenus,
                                BCMenuPositions &visitedPositions)
{
    // Nothing here appends to the lists. To get the next occurrence on the following call, the
    // caller must add each returned menu and position itself.
    return FindCommandIn(nID, nPosition, &visitedMenus, &visitedPositions);
}

BCMenuData *BCMenu::FindRecord(UINT nID)
{
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
        if (m_ItemRecords[i]->m_nItemCommand == nID)
            return m_ItemRecords[i];
    // When this menu's records lack the command, the BCMenu that holds the item is asked instead.
    // A holder equal to this means the item is here without a record, so the result is null rather
    // than endless recursion.
    int position = -1;
    BCMenu *holder = FindCommand(nID, position);
    return holder && holder != this ? holder->FindRecord(nID) : nullptr;
}

BCMenuData *BCMenu::FindRecordByText(const wchar_t *lpszText)
{
    // For each plain item the whole record list is scanned, so the position plays no part. A match
    // found in an earlier submenu wins over this menu's own records.
    for (UINT i = 0; i < GetMenuItemCount(); ++i) {
        if (BCMenu *sub = AsBCMenu(GetSubMenu(int(i)))) {
            if (BCMenuData *found = sub->FindRecordByText(lpszText))
                return found;
            continue;
        }
        for (INT_PTR r = 0; r < m_ItemRecords.GetSize(); ++r)
            if (SameText(m_ItemRecords[r]->GetWideText(), lpszText))
                return m_ItemRecords[r];
    }
    // A menu of popups only: its own records name the popups.
    for (INT_PTR r = 0; r < m_ItemRecords.GetSize(); ++r)
        if (SameText(m_ItemRecords[r]->GetWideText(), lpszText))
            return m_ItemRecords[r];
    return nullptr;
}

BCMenuData *BCMenu::FindRecordByText(const char *lpszText)
{
    return FindRecordByText(WideArg(lpszText));
}

// ---- resynchronisation ----------------------------------------------------------------------

int BCMenu::CountLeadingForeignItems()
{
    if (!m_bFromResource)
        return 0;
    // The first non-empty item text matching record b at position a gives a - b items without
    // records. For example, position 3 matching record 1 gives 2. No match, or a below b, gives 0.
    for (UINT a = 0; a < GetMenuItemCount(); ++a) {
        CString text;
        GetMenuString(a, text, MF_BYPOSITION);
        if (text.IsEmpty())
            continue;
        for (INT_PTR b = 0; b < m_ItemRecords.GetSize(); ++b)
            if (m_ItemRecords[b]->GetText() == text)
                return int(a) >= b ? int(a - b) : 0;
    }
    return 0;
}

void BCMenu::ResyncTopLevelPopups()
{
    INT_PTR r = 0;
    // Positions from the first record-backed item are paired with records in order, and a plain
    // item still uses up a record. Each popup is relabelled with its record's text as an ordinary
    // string item.
    for (UINT q = UINT(CountLeadingForeignItems());
         q < GetMenuItemCount() && r < m_ItemRecords.GetSize(); ++q, ++r) {
        CMenu *sub = GetSubMenu(int(q));
        if (!sub)
            continue;
        BCMenuData *record = m_ItemRecords[r];
        record->m_nItemFlags = MF_BYPOSITION | MF_POPUP;
        CMenu::ModifyMenu(q, MF_BYPOSITION | MF_POPUP, UINT_PTR(sub->m_hMenu), record->GetText());
    }
}

BCMenuData *BCMenu::TakeUnmatchedRecord(UINT_PTR nKey)
{
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i) {
        BCMenuData *record = m_ItemRecords[i];
        // m_bMatched lets each record be claimed only once, so repeated keys such as several
        // separators with key 0 get distinct records in order.
        if (!record->m_bMatched && record->m_nItemCommand == nKey) {
            record->m_bMatched = TRUE;
            return record;
        }
    }
    return nullptr;
}

BCMenuData *BCMenu::CreateRecordAt(UINT nPosition, UINT nFlags, UINT_PTR nID, const CString &text)
{
    auto *record = new BCMenuData;
    record->SetText(text.GetString());
    record->m_nItemFlags = nFlags;
    record->m_nItemCommand = nID;
    // Only owner-drawn items receive the record pointer as item data. The caller must store the
    // new record, since it owns it from then on.
    CMenu::ModifyMenu(nPosition, nFlags | MF_BYPOSITION, nID,
                      (nFlags & MF_OWNERDRAW) ? AsItemData(record) : nullptr);
    return record;
}

void BCMenu::ResyncRecords()
{
    // The records are rebuilt in menu order, so every claim mark is cleared before matching.
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
        m_ItemRecords[i]->m_bMatched = FALSE;
    CArray<BCMenuData *, BCMenuData *> records;
    for (UINT q = 0; q < GetMenuItemCount(); ++q) {
        const UINT state = GetMenuState(q, MF_BYPOSITION);
        CString text;
        GetMenuString(q, text, MF_BYPOSITION);
        BCMenuData *record = nullptr;
        if (state & MF_POPUP) {
            const auto handle = UINT_PTR(GetSubMenu(int(q))->m_hMenu);
            record = TakeUnmatchedRecord(handle);
            // An empty menu string leaves the stored text unchanged.
            if (record && !text.IsEmpty())
                record->SetText(text.GetString());
            else if (!record)
                record = CreateRecordAt(q, (state & 0xFF) | MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW,
                                        handle, text);
        } else if (state & MF_SEPARATOR) {
            record = TakeUnmatchedRecord(0);
            if (record)
                CMenu::ModifyMenu(q, record->m_nItemFlags | MF_BYPOSITION, 0, AsItemData(record));
            else
                record = CreateRecordAt(q, state | MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION, 0,
                                        CString());
        } else {
            const UINT id = GetMenuItemID(int(q));
            record = TakeUnmatchedRecord(id);
            if (record) {
                record->m_nItemFlags = state | MF_BYPOSITION | MF_OWNERDRAW;
                if (!text.IsEmpty())
                    record->SetText(text.GetString());
                CMenu::ModifyMenu(q, record->m_nItemFlags, id, AsItemData(record));
            } else {
                record = CreateRecordAt(q, state | MF_BYPOSITION | MF_OWNERDRAW, id, text);
            }
        }
        records.Add(record);
    }
    // Records that no live item claimed are deleted. The claimed ones move into the new array,
    // which m_ItemRecords then owns.
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
        if (!m_ItemRecords[i]->m_bMatched)
            delete m_ItemRecords[i];
    m_ItemRecords.Copy(records);
}

void BCMenu::ResyncIfBCMenu(CMenu *pMenu)
{
    if (BCMenu *menu = AsBCMenu(pMenu))
        menu->ResyncRecords();
}

LRESULT BCMenu::HandleMenuChar(UINT nChar, UINT nFlags, CMenu *pMenu)
{
    BCMenu *menu = AsBCMenu(pMenu);
    if (!menu || !(nFlags & MF_POPUP))
        return 0;
    // The key becomes "&" plus the character, with only A to Z lowered: 'F' gives "&f", which is
    // matched against lowered item texts.
    char key[3] = {'&', char(nChar & 0xFF), '\0'};
    if (key[1] >= 'A' && key[1] <= 'Z')
        key[1] = char(key[1] - 'A' + 'a');
    // When the item count differs from the record count, the records are rebuilt before matching.
    if (menu->GetMenuItemCount() != UINT(menu->m_ItemRecords.GetSize()))
        menu->ResyncRecords();
    for (UINT q = 0; q < menu->GetMenuItemCount(); ++q) {
        CString text;
        menu->GetItemText(q, text, MF_BYPOSITION);
        text.MakeLower();
        // The position goes in the low word and MNC_EXECUTE in the high word, so Windows chooses
        // and runs that item. A return of 0 leaves the key unhandled.
        if (text.Find(key) >= 0)
            return LRESULT(q | (MNC_EXECUTE << 16));
    }
    return 0;
}
