// BCMenu's item operations: adding, inserting, changing and removing items, each with its
// record.

#include <algorithm>
#include <string>

#include "controls/bcmenu.h"
#include "controls/bcmenu_p.h"

using namespace bcmenu;

// ---- adding ---------------------------------------------------------------------------------

UINT BCMenu::ItemFlags(UINT nFlags, UINT_PTR nID)
{
    // A command id of zero always becomes an owner-drawn separator, whatever flags were passed.
    // Only MF_BYPOSITION is kept from them, so a positional insert of a separator still goes by
    // position.
    if (nID == 0)
        return (nFlags & MF_BYPOSITION) ? MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION
                                        : MF_SEPARATOR | MF_OWNERDRAW;
    // For a popup the id carries the submenu's handle. It is recorded in the shared
    // g_BCMenuSubMenus list and in this menu's m_OwnSubMenus, and RemoveByPosition later looks for
    // it there by handle.
    if (nFlags & MF_POPUP) {
        g_BCMenuSubMenus.Add(reinterpret_cast<HMENU>(nID));
        m_OwnSubMenus.Add(reinterpret_cast<HMENU>(nID));
    }
    // Every other item gets MF_OWNERDRAW so that its BCMenuData record, handed over as item data,
    // is used for drawing.
    return nFlags | MF_OWNERDRAW;
}

// The check-image pointer and both bitmap fields are assigned, not duplicated, so parent and
// submenu refer to the same images. m_bCheckImagesBorrowed marks the submenu's copy as borrowed.
void BCMenu::BorrowCheckImages(BCMenu *pSubMenu) const
{
    pSubMenu->m_pCheckImages = m_pCheckImages;
    pSubMenu->m_nHotCheckBitmap = m_nHotCheckBitmap;
    pSubMenu->m_nCheckBitmap = m_nCheckBitmap;
    pSubMenu->m_bCheckImagesBorrowed = TRUE;
}

// A negative toolbar id means there is no toolbar, and the record takes whatever FindSharedImage
// returns for the command. Otherwise the command's image is taken from the toolbar bitmap and
// added to the shared images. If the bitmap resource cannot be added, m_nSharedIndex keeps its
// previous value.
void BCMenu::SetSharedImage(BCMenuData *pRecord, UINT_PTR nID, int nToolBarID)
{
    if (nToolBarID < 0) {
        pRecord->m_nSharedIndex = FindSharedImage(UINT(nID));
        return;
    }
    // index starts at 0, which is the value used if GetToolbarImageIndex does not set it.
    int index = 0;
    GetToolbarImageIndex(UINT(nID), UINT(nToolBarID), &index);
    CImageList images;
    CreateCellList(images);
    if (AddBitmapResource(&images, UINT(nToolBarID)))
        pRecord->m_nSharedIndex = AddSharedImage(&images, index, UINT(nID));
}

// ItemFlags runs first, so separators and popups have their final flags before those flags are
// stored in the record and passed to the system.
BOOL BCMenu::AppendItem(const wchar_t *lpszText, UINT nFlags, UINT_PTR nID, int nToolBarID)
{
    nFlags = ItemFlags(nFlags, nID);
    // The record is held in m_ItemRecords, and RemoveByPosition's dropRecord deletes it when the
    // item goes.
    auto *record = new BCMenuData;
    record->SetText(lpszText);
    m_ItemRecords.Add(record);
    SetSharedImage(record, nID, nToolBarID);
    record->m_nItemFlags = nFlags;
    record->m_nItemCommand = nID;
    // The record's address is passed as the item data of the system menu item.
    const BOOL result = CMenu::AppendMenu(nFlags, nID, AsItemData(record));
    // For a menu built by LoadMenu, the top-level popups are resynced after every append.
    if (m_bFromResource)
        ResyncTopLevelPopups();
    return result;
}

BOOL BCMenu::AppendItem(const char *lpszText, UINT nFlags, UINT_PTR nID, int nToolBarID)
{
    // The narrow text is widened by WideArg and handed to the wide overload; the other char
    // overloads work the same way.
    return AppendItem(WideArg(lpszText), nFlags, nID, nToolBarID);
}

BOOL BCMenu::AppendItem(const wchar_t *lpszText, UINT nFlags, UINT_PTR nID, CImageList *pImages,
                        int nIndex)
{
    nFlags = ItemFlags(nFlags, nID);
    auto *record = new BCMenuData;
    record->SetText(lpszText);
    m_ItemRecords.Add(record);
    // With an image list, the record gets its own list holding a copy of image nIndex, and
    // m_nImageSource and m_nImageIndex are set to 0 with it. Without a list, the record's image
    // fields keep their defaults.
    if (pImages) {
        record->m_nImageSource = 0;
        record->m_nImageIndex = 0;
        record->m_pImages = new CImageList;
        CopyImage(pImages, nIndex, record->m_pImages);
    }
    record->m_nItemFlags = nFlags;
    record->m_nItemCommand = nID;
    return CMenu::AppendMenu(nFlags, nID, AsItemData(record));
}

BOOL BCMenu::AppendItem(const char *lpszText, UINT nFlags, UINT_PTR nID, CImageList *pImages,
                        int nIndex)
{
    return AppendItem(WideArg(lpszText), nFlags, nID, pImages, nIndex);
}

// These AppendMenu overloads only reorder their arguments and forward them to AppendItem.
BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const wchar_t *lpszText, int nToolBarID)
{
    return AppendItem(lpszText, nFlags, nID, nToolBarID);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const char *lpszText, int nToolBarID)
{
    return AppendItem(lpszText, nFlags, nID, nToolBarID);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const wchar_t *lpszText, CImageList *pImages,
                        int nIndex)
{
    return AppendItem(lpszText, nFlags, nID, pImages, nIndex);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const char *lpszText, CImageList *pImages,
                        int nIndex)
{
    return AppendItem(lpszText, nFlags, nID, pImages, nIndex);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const wchar_t *lpszText, CBitmap *pBitmap)
{
    // A null bitmap appends a text-only item. The cast selects the image-list overload rather than
    // the toolbar-id one.
    if (!pBitmap)
        return AppendItem(lpszText, nFlags, nID, static_cast<CImageList *>(nullptr), 0);
    // The bitmap goes into a temporary cell list that AppendItem copies from; the list is
    // destroyed when this function returns.
    CImageList images;
    CreateCellList(images);
    images.Add(pBitmap, TransparentColour());
    return AppendItem(lpszText, nFlags, nID, &images, 0);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const char *lpszText, CBitmap *pBitmap)
{
    // The cast makes the call resolve to the wide CBitmap overload.
    return AppendMenu(nFlags, nID, static_cast<const wchar_t *>(WideArg(lpszText)), pBitmap);
}

BOOL BCMenu::InsertItem(UINT nPosition, const wchar_t *lpszText, UINT nFlags, UINT_PTR nID,
                        int nToolBarID)
{
    // For an insert by command, the new item goes in front of command nPosition, by position, in
    // whichever menu FindCommand reports as holding that command. If no menu holds it, the result
    // is FALSE and nothing is created.
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu *holder = FindCommand(nPosition, position);
        return holder ? holder->InsertItem(UINT(position), lpszText, nFlags | MF_BYPOSITION, nID,
                                           nToolBarID)
                      : FALSE;
    }
    nFlags = ItemFlags(nFlags, nID);
    // A position of 0xFFFFFFFF, which is -1 as a UINT, means the end of the menu.
    if (nPosition == 0xFFFFFFFF)
        nPosition = GetMenuItemCount();
    INT_PTR recordIndex = nPosition;
    // In a menu built from a resource, the record index of a popup is reduced by the count from
    // CountLeadingForeignItems. For example, a count of 2 and nPosition 5 give record index 3. A
    // position below that count is not reduced.
    if ((nFlags & MF_POPUP) && m_bFromResource) {
        const UINT foreign = UINT(CountLeadingForeignItems());
        if (nPosition >= foreign)
            recordIndex = nPosition - foreign;
    }
    // Records stay a list without gaps, whatever position was asked for.
    recordIndex = std::min(recordIndex, m_ItemRecords.GetSize());
    auto *record = new BCMenuData;
    record->SetText(lpszText);
    SetSharedImage(record, nID, nToolBarID);
    m_ItemRecords.InsertAt(recordIndex, record);
    record->m_nItemFlags = nFlags;
    record->m_nItemCommand = nID;
    // The system gets the unadjusted nPosition; only the index into m_ItemRecords was shifted.
    const BOOL result = CMenu::InsertMenu(nPosition, nFlags, nID, AsItemData(record));
    if (m_bFromResource)
        ResyncTopLevelPopups();
    return result;
}

BOOL BCMenu::InsertItem(UINT nPosition, const char *lpszText, UINT nFlags, UINT_PTR nID,
                        int nToolBarID)
{
    return InsertItem(nPosition, WideArg(lpszText), nFlags, nID, nToolBarID);
}

BOOL BCMenu::InsertItem(UINT nPosition, const wchar_t *lpszText, UINT nFlags, UINT_PTR nID,
                        CImageList *pImages, int nIndex)
{
    // This uses the same redirection by command as the toolbar overload.
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu *holder = FindCommand(nPosition, position);
        return holder ? holder->InsertItem(UINT(position), lpszText, nFlags | MF_BYPOSITION, nID,
                                           pImages, nIndex)
                      : FALSE;
    }
    nFlags = ItemFlags(nFlags, nID);
    if (nPosition == 0xFFFFFFFF)
        nPosition = GetMenuItemCount();
    auto *record = new BCMenuData;
    record->SetText(lpszText);
    // Here the image goes into the shared images, where AppendItem instead gives the record a
    // private copy.
    if (pImages)
        record->m_nSharedIndex = AddSharedImage(pImages, nIndex, UINT(nID));
    // The index is clamped so that the record list has no gaps. For example, position 7 in a list
    // of 3 records inserts at index 3.
    m_ItemRecords.InsertAt(std::min<INT_PTR>(nPosition, m_ItemRecords.GetSize()), record);
    record->m_nItemFlags = nFlags;
    record->m_nItemCommand = nID;
    return CMenu::InsertMenu(nPosition, nFlags, nID, AsItemData(record));
}

BOOL BCMenu::InsertItem(UINT nPosition, const char *lpszText, UINT nFlags, UINT_PTR nID,
                        CImageList *pImages, int nIndex)
{
    return InsertItem(nPosition, WideArg(lpszText), nFlags, nID, pImages, nIndex);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const wchar_t *lpszText,
                        int nToolBarID)
{
    return InsertItem(nPosition, lpszText, nFlags, nID, nToolBarID);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const char *lpszText,
                        int nToolBarID)
{
    return InsertItem(nPosition, lpszText, nFlags, nID, nToolBarID);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const wchar_t *lpszText,
                        CImageList *pImages, int nIndex)
{
    return InsertItem(nPosition, lpszText, nFlags, nID, pImages, nIndex);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const char *lpszText,
                        CImageList *pImages, int nIndex)
{
    return InsertItem(nPosition, lpszText, nFlags, nID, pImages, nIndex);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const wchar_t *lpszText,
                        CBitmap *pBitmap)
{
    if (!pBitmap)
        return InsertItem(nPosition, lpszText, nFlags, nID, static_cast<CImageList *>(nullptr), 0);
    CImageList images;
    CreateCellList(images);
    images.Add(pBitmap, TransparentColour());
    return InsertItem(nPosition, lpszText, nFlags, nID, &images, 0);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, const char *lpszText,
                        CBitmap *pBitmap)
{
    return InsertMenu(nPosition, nFlags, nID, static_cast<const wchar_t *>(WideArg(lpszText)),
                      pBitmap);
}

// The popup is created before it is appended, because its handle serves as the item's id. The
// BCMenu object is returned to the caller.
BCMenu *BCMenu::AppendSubMenu(const wchar_t *lpszText)
{
    auto *sub = new BCMenu;
    BorrowCheckImages(sub);
    sub->CreatePopupMenu();
    AppendItem(lpszText, MF_POPUP, UINT_PTR(sub->m_hMenu), -1);
    return sub;
}

BCMenu *BCMenu::AppendSubMenu(const char *lpszText)
{
    return AppendSubMenu(WideArg(lpszText));
}

// ---- changing -------------------------------------------------------------------------------

// Applies change to the record of every item that carries the command (or to a new record of
// this menu when none does), then makes the first item with the command owner-drawn.
template <class Change>
static BOOL ModifyEveryItem(BCMenu *self, const wchar_t *lpszText, UINT nID, Change change)
{
    int position = -1;
    // FindCommand gives the first menu and position that hold nID. A null menu means no item
    // carries the command.
    BCMenu *menu = self->FindCommand(nID, position);
    BCMenuList menus;
    BCMenuPositions positions;
    BCMenuData *record = nullptr;
    for (;;) {
        // When no item holds the command, or its position lies beyond the holder's records, a new
        // record is appended to this menu instead.
        if (menu && position < menu->m_ItemRecords.GetSize()) {
            record = menu->m_ItemRecords[position];
        } else {
            record = new BCMenuData;
            self->m_ItemRecords.Add(record);
        }
        if (lpszText)
            record->SetText(lpszText);
        // The image source and index are reset before change runs, so only what change sets
        // afterwards remains.
        record->m_nImageSource = -1;
        record->m_nImageIndex = -1;
        change(record);
        // MF_BYPOSITION is cleared because the item is modified by command below, and MF_OWNERDRAW
        // is always set.
        record->m_nItemFlags = (record->m_nItemFlags & ~UINT(MF_BYPOSITION)) | MF_OWNERDRAW;
        record->m_nItemCommand = nID;
        // With no item found, the single new record is the only one changed.
        if (!menu)
            break;
        // The visited menus and positions are collected and passed to FindNextCommand to find the
        // next item that carries nID.
        menus.Add(menu);
        positions.Add(position);
        menu = self->FindNextCommand(nID, position, menus, positions);
        if (!menu)
            break;
    }
    // A single ModifyMenu by command follows, and its item data is the record that the loop
    // touched last.
    return self->CMenu::ModifyMenu(nID, MF_BYCOMMAND | MF_OWNERDRAW, nID, AsItemData(record));
}

BOOL BCMenu::ModifyItem(const wchar_t *lpszText, UINT nID, int nToolBarID)
{
    // Any private image list is freed, and the shared image is looked up again for the command.
    // With a negative nToolBarID that lookup is FindSharedImage.
    return ModifyEveryItem(this, lpszText, nID, [&](BCMenuData *record) {
        delete record->m_pImages;
        record->m_pImages = nullptr;
        SetSharedImage(record, nID, nToolBarID);
    });
}

BOOL BCMenu::ModifyItem(const char *lpszText, UINT nID, int nToolBarID)
{
    return ModifyItem(WideArg(lpszText), nID, nToolBarID);
}

BOOL BCMenu::ModifyItem(const wchar_t *lpszText, UINT nID, CImageList *pImages, int nIndex)
{
    return ModifyEveryItem(this, lpszText, nID, [&](BCMenuData *record) {
        // A null image list leaves the private list untouched, and leaves the source and index at
        // the -1 set by ModifyEveryItem.
        if (!pImages)
            return;
        delete record->m_pImages;
        record->m_pImages = nullptr;
        record->m_nSharedIndex = AddSharedImage(pImages, nIndex, nID);
    });
}

BOOL BCMenu::ModifyItem(const char *lpszText, UINT nID, CImageList *pImages, int nIndex)
{
    return ModifyItem(WideArg(lpszText), nID, pImages, nIndex);
}

BOOL BCMenu::ModifyItem(const wchar_t *lpszText, UINT nID, CBitmap *pBitmap)
{
    // A null bitmap still updates the text and resets the image source and index.
    if (!pBitmap)
        return ModifyItem(lpszText, nID, static_cast<CImageList *>(nullptr), 0);
    CImageList images;
    CreateCellList(images);
    images.Add(pBitmap, TransparentColour());
    return ModifyItem(lpszText, nID, &images, 0);
}

BOOL BCMenu::ModifyItem(const char *lpszText, UINT nID, CBitmap *pBitmap)
{
    return ModifyItem(static_cast<const wchar_t *>(WideArg(lpszText)), nID, pBitmap);
}

BOOL BCMenu::ModifyItem(const wchar_t *lpszText, UINT nID, COLORREF crFill, COLORREF crBorder,
                        int nHatchStyle, CSize *pSwatchSize)
{
    // The cell is the menu's image size. pSwatchSize, when given, replaces the first size passed
    // to MakeSwatchBitmap; otherwise both sizes are the cell.
    const CSize cell(m_nImageWidth, m_nImageHeight);
    CClientDC dc(AfxGetMainWnd()); // the screen when there is no main window
    CBitmap swatch;
    MakeSwatchBitmap(&dc, &swatch, pSwatchSize ? *pSwatchSize : cell, cell, crFill, crBorder,
                     nHatchStyle);
    // swatch lives until ModifyItem has copied it into a cell list.
    return ModifyItem(lpszText, nID, &swatch);
}

BOOL BCMenu::ModifyItem(const char *lpszText, UINT nID, COLORREF crFill, COLORREF crBorder,
                        int nHatchStyle, CSize *pSwatchSize)
{
    return ModifyItem(static_cast<const wchar_t *>(WideArg(lpszText)), nID, crFill, crBorder,
                      nHatchStyle, pSwatchSize);
}

BOOL BCMenu::ModifyItemByText(const wchar_t *lpszOldText, const wchar_t *lpszNewText, int nBitmapID)
{
    BCMenuData *record = FindRecordByText(lpszOldText);
    // When no record matches the old text, FALSE is returned and nothing changes.
    if (!record)
        return FALSE;
    // A null new text keeps the current text.
    if (lpszNewText)
        record->SetText(lpszNewText);
    // A negative nBitmapID stores that value as the source, sets the index to -1, and leaves any
    // private list as it is.
    record->m_nImageSource = nBitmapID;
    record->m_nImageIndex = -1;
    if (nBitmapID >= 0) {
        record->m_nImageIndex = 0;
        // An existing private list is emptied and reused; otherwise a new one is allocated.
        if (record->m_pImages)
            record->m_pImages->DeleteImageList();
        else
            record->m_pImages = new CImageList;
        CreateCellList(*record->m_pImages);
        // If the bitmap resource cannot be added, the record is left with no image at all, and
        // TRUE is still returned.
        if (!AddBitmapResource(record->m_pImages, UINT(nBitmapID))) {
            delete record->m_pImages;
            record->m_pImages = nullptr;
            record->m_nImageSource = -1;
            record->m_nImageIndex = -1;
        }
    }
    return TRUE;
}

BOOL BCMenu::ModifyItemByText(const char *lpszOldText, const char *lpszNewText, int nBitmapID)
{
    return ModifyItemByText(WideArg(lpszOldText), WideArg(lpszNewText), nBitmapID);
}

// By position, nItem indexes m_ItemRecords directly, and FALSE is returned when it is out of
// range. Only the record's text changes; no system menu call is made.
BOOL BCMenu::SetItemText(UINT nItem, CString strText, UINT nFlags)
{
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu *holder = FindCommand(nItem, position);
        return holder ? holder->SetItemText(UINT(position), strText, MF_BYPOSITION) : FALSE;
    }
    if (nItem >= UINT(m_ItemRecords.GetSize()))
        return FALSE;
    m_ItemRecords[nItem]->SetText(strText.GetString());
    return TRUE;
}

// The text comes from the record, not from the system menu's string.
BOOL BCMenu::GetItemText(UINT nItem, CString &strText, UINT nFlags)
{
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu *holder = FindCommand(nItem, position);
        return holder ? holder->GetItemText(UINT(position), strText, MF_BYPOSITION) : FALSE;
    }
    if (nItem >= UINT(m_ItemRecords.GetSize()))
        return FALSE;
    strText = m_ItemRecords[nItem]->GetText();
    return TRUE;
}

// ---- removing -------------------------------------------------------------------------------

template <class Remove> BOOL BCMenu::RemoveByPosition(UINT nPosition, Remove remove, bool deleting)
{
    const UINT state = GetMenuState(nPosition, MF_BYPOSITION);
    if (state == 0xFFFFFFFF)
        return FALSE; // no item there
    // dropRecord frees a record and closes the gap it leaves in m_ItemRecords.
    auto dropRecord = [this](INT_PTR i) {
        delete m_ItemRecords[i];
        m_ItemRecords.RemoveAt(i);
    };
    // A plain separator goes to the last branch, and every other item is matched by handle or by
    // command id.
    if (!(state & MF_SEPARATOR) || (state & MF_POPUP)) {
        CMenu *sub = (state & MF_POPUP) ? GetSubMenu(int(nPosition)) : nullptr;
        if (sub) {
            const HMENU handle = sub->m_hMenu;
            BCMenu *bcSub = AsBCMenu(sub);
            // Scanning from the end keeps RemoveAt from shifting entries that are not yet visited.
            // The handle is removed from the global list only when this menu owns it, and then
            // every matching global entry is removed.
            for (INT_PTR i = m_OwnSubMenus.GetUpperBound(); i >= 0; --i)
                if (m_OwnSubMenus[i] == handle) {
                    m_OwnSubMenus.RemoveAt(i);
                    for (INT_PTR j = g_BCMenuSubMenus.GetUpperBound(); j >= 0; --j)
                        if (g_BCMenuSubMenus[j] == handle)
                            g_BCMenuSubMenus.RemoveAt(j);
                }
            // The submenu is emptied from the last position down, so lower positions stay valid.
            // Each call of remove recurses into nested popups and their records.
            if (bcSub)
                for (int i = int(bcSub->GetMenuItemCount()) - 1; i >= 0; --i)
                    remove(bcSub, UINT(i));
            // A popup's record carries the submenu handle as its command, as AppendItem stored it;
            // only the last matching record is dropped.
            for (INT_PTR i = m_ItemRecords.GetUpperBound(); i >= 0; --i)
                if (m_ItemRecords[i]->m_nItemCommand == UINT_PTR(handle)) {
                    dropRecord(i);
                    break;
                }
            // delete on a null bcSub does nothing.
            delete bcSub;
        } else {
            // For a plain item, the first record whose command equals the item's id is dropped.
            const UINT id = GetMenuItemID(int(nPosition));
            for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
                if (m_ItemRecords[i]->m_nItemCommand == id) {
                    dropRecord(i);
                    break;
                }
        }
    } else if (nPosition < UINT(m_ItemRecords.GetSize())
               && (!deleting || !m_ItemRecords[nPosition]->GetWideText()
                   || !*m_ItemRecords[nPosition]->GetWideText())) {
        // Separators all share id 0, so their record is matched by position. When deleting, the
        // record is dropped only if its text is null or empty.
        dropRecord(nPosition);
    }
    // The record work comes first, while GetSubMenu and GetMenuItemID can still read the item.
    // DeleteMenu also destroys a popup's menu handle, whereas RemoveMenu leaves it.
    return deleting ? CMenu::DeleteMenu(nPosition, MF_BYPOSITION)
                    : CMenu::RemoveMenu(nPosition, MF_BYPOSITION);
}

BOOL BCMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    // For a command held by no menu, the call goes straight to CMenu and no record work is done.
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        if (BCMenu *holder = FindCommand(nPosition, position))
            return holder->RemoveMenu(UINT(position), MF_BYPOSITION);
        return CMenu::RemoveMenu(nPosition, nFlags);
    }
    return RemoveByPosition(
        nPosition, [](BCMenu *sub, UINT i) { sub->RemoveMenu(i, MF_BYPOSITION); }, false);
}

BOOL BCMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        if (BCMenu *holder = FindCommand(nPosition, position))
            return holder->DeleteMenu(UINT(position), MF_BYPOSITION);
        return CMenu::DeleteMenu(nPosition, nFlags);
    }
    return RemoveByPosition(
        nPosition, [](BCMenu *sub, UINT i) { sub->DeleteMenu(i, MF_BYPOSITION); }, true);
}

int BCMenu::RemoveMenu(const wchar_t *lpszText, int nRule)
{
    // The found item is removed first. Rules 1 to 3 then remove the item just above it, and rule 3
    // removes one more. For example, a match at 4 under rule 3 removes the old items 4, 3 and then
    // 2. The result is the found position, or -1.
    const int position = FindItemPosition(lpszText);
    if (position == -1)
        return -1;
    RemoveMenu(UINT(position), MF_BYPOSITION);
    if ((nRule == 1 || nRule == 2 || nRule == 3) && position >= 1)
        RemoveMenu(UINT(position - 1), MF_BYPOSITION);
    if (nRule == 3 && position >= 1)
        RemoveMenu(UINT(position - 1), MF_BYPOSITION);
    return position;
}

int BCMenu::RemoveMenu(const char *lpszText, int nRule)
{
    return RemoveMenu(static_cast<const wchar_t *>(WideArg(lpszText)), nRule);
}

int BCMenu::DeleteMenu(const wchar_t *lpszText, int nRule)
{
    // This follows the same rules as RemoveMenu by text, but the items are deleted.
    const int position = FindItemPosition(lpszText);
    if (position == -1)
        return -1;
    DeleteMenu(UINT(position), MF_BYPOSITION);
    if ((nRule == 1 || nRule == 2 || nRule == 3) && position >= 1)
        DeleteMenu(UINT(position - 1), MF_BYPOSITION);
    if (nRule == 3 && position >= 1)
        DeleteMenu(UINT(position - 1), MF_BYPOSITION);
    return position;
}

int BCMenu::DeleteMenu(const char *lpszText, int nRule)
{
    return DeleteMenu(static_cast<const wchar_t *>(WideArg(lpszText)), nRule);
}
