// BCMenu's items: loading from a menu resource, adding, inserting, changing and removing items
// with one record each, the searches by command and text, record resynchronisation with the
// live menu, and keyboard mnemonics.

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "controls/bcmenu.h"

namespace {

std::wstring Wide(const char *text)
{
    if (!text || !*text)
        return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    wide.resize(size_t(n) - 1);
    return wide;
}

// NULL stays NULL.
struct WideArg
{
    explicit WideArg(const char *text) : value(Wide(text)), null(text == nullptr) {}
    operator const wchar_t *() const { return null ? nullptr : value.c_str(); }
    std::wstring value;
    bool null;
};

CString Narrow(const std::wstring &text)
{
    BCMenuData record;
    record.SetText(text.c_str());
    return record.GetText();
}

bool SameText(const wchar_t *a, const wchar_t *b)
{
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0;
}

BCMenu *AsBCMenu(CMenu *pMenu)
{
    return pMenu && pMenu->IsKindOf(RUNTIME_CLASS(BCMenu)) ? static_cast<BCMenu *>(pMenu) : nullptr;
}

LPCTSTR AsItemData(BCMenuData *pRecord)
{
    return reinterpret_cast<LPCTSTR>(pRecord);
}

// The menu font of the non-client metrics; all zero when they cannot be read.
void CreateMenuFont(CFont &font)
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = 344;
    LOGFONT log{};
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        log = metrics.lfMenuFont;
    font.CreateFontIndirect(&log);
}

// Reads the standard menu template; false when it ends before its last item.
class TemplateReader
{
public:
    TemplateReader(const BYTE *data, DWORD size) : m_data(data), m_size(size) {}
    bool Word(UINT &value)
    {
        if (m_at + 2 > m_size)
            return false;
        value = UINT(m_data[m_at]) | UINT(m_data[m_at + 1]) << 8;
        m_at += 2;
        return true;
    }
    bool Text(std::wstring &text)
    {
        text.clear();
        for (UINT unit = 0;;) {
            if (!Word(unit))
                return false;
            if (unit == 0)
                return true;
            UINT low = 0;
            if (unit >= 0xD800 && unit < 0xDC00 && m_at + 2 <= m_size
                && (m_data[m_at + 1] & 0xFC) == 0xDC && Word(low))
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            text += wchar_t(unit);
        }
    }
    void Skip(UINT bytes) { m_at += bytes; }

private:
    const BYTE *m_data;
    DWORD m_size;
    DWORD m_at = 0;
};

} // namespace

// ---- loading --------------------------------------------------------------------------------

BOOL BCMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    HRSRC hRsrc = FindResource(hInst, lpszResourceName, RT_MENU);
    HGLOBAL hGlobal = hRsrc ? LoadResource(hInst, hRsrc) : nullptr;
    const auto *data = static_cast<const BYTE *>(LockResource(hGlobal));
    if (!data)
        return FALSE;
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;

    TemplateReader reader(data, SizeofResource(hInst, hRsrc));
    UINT version = 0, offset = 0;
    bool whole = reader.Word(version) && reader.Word(offset);
    reader.Skip(offset);
    std::vector<BCMenu *> menus{this};
    std::vector<bool> ends{false};
    while (whole && !menus.empty()) {
        UINT option = 0, id = 0;
        std::wstring text;
        whole =
            reader.Word(option) && ((option & MF_POPUP) || reader.Word(id)) && reader.Text(text);
        if (!whole)
            break;
        const UINT flags = option & ~UINT(MF_END);
        if (option & MF_POPUP) {
            if (option & MF_END)
                ends.back() = true;
            auto *sub = new BCMenu;
            BorrowCheckImages(sub);
            sub->CreatePopupMenu();
            menus.back()->AppendItem(text.c_str(), flags, UINT_PTR(sub->m_hMenu), -1);
            menus.push_back(sub);
            ends.push_back(false);
        } else {
            menus.back()->AppendItem(text.c_str(), flags, id, -1);
            if (option & MF_END)
                ends.back() = true;
            while (!menus.empty() && ends.back()) {
                menus.back()->AlignAccelerators();
                menus.pop_back();
                ends.pop_back();
            }
        }
    }
    FreeResource(hGlobal);
    if (!whole) { // a damaged template loads nothing
        DestroyMenu();
        return FALSE;
    }

    // The bar's own items are drawn by the system: plain strings and popups.
    for (UINT i = 0; i < GetMenuItemCount() && i < UINT(m_ItemRecords.GetSize()); ++i) {
        BCMenuData *record = m_ItemRecords[i];
        if (CMenu *sub = GetSubMenu(int(i))) {
            record->m_nItemFlags = MF_BYPOSITION | MF_POPUP;
            CMenu::ModifyMenu(i, record->m_nItemFlags, UINT_PTR(sub->m_hMenu), record->GetText());
        } else {
            record->m_nItemFlags = MF_BYPOSITION;
            CMenu::ModifyMenu(i, record->m_nItemFlags, record->m_nItemCommand, record->GetText());
        }
    }
    m_bFromResource = TRUE;
    return TRUE;
}

void BCMenu::AlignAccelerators()
{
    CFont font;
    CreateMenuFont(font);
    CClientDC dc(AfxGetMainWnd());
    CFont *old = dc.SelectObject(&font);
    auto width = [&dc](const std::wstring &text) { return dc.GetTextExtent(Narrow(text)).cx; };
    auto label = [](const BCMenuData *record) {
        const std::wstring text = record->GetWideText() ? record->GetWideText() : L"";
        return text.substr(0, text.find(L'\t'));
    };

    int target = 0;
    const INT_PTR items = std::min<INT_PTR>(GetMenuItemCount(), m_ItemRecords.GetSize());
    for (INT_PTR i = 0; i < items; ++i)
        target = std::max(target, width(label(m_ItemRecords[i]) + L" "));
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i) {
        BCMenuData *record = m_ItemRecords[i];
        const std::wstring text = record->GetWideText() ? record->GetWideText() : L"";
        const size_t tab = text.find(L'\t');
        if (tab == std::wstring::npos)
            continue;
        std::wstring padded = text.substr(0, tab);
        for (int now = width(padded); now < target;) {
            padded += L' ';
            const int wider = width(padded);
            if (wider <= now)
                break; // a blank of no width would never get there
            now = wider;
        }
        record->SetText((padded + text.substr(tab)).c_str());
    }
    dc.SelectObject(old);
}

// ---- adding ---------------------------------------------------------------------------------

UINT BCMenu::ItemFlags(UINT nFlags, UINT_PTR nID)
{
    if (nID == 0)
        return (nFlags & MF_BYPOSITION) ? MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION
                                        : MF_SEPARATOR | MF_OWNERDRAW;
    if (nFlags & MF_POPUP) {
        g_BCMenuSubMenus.Add(reinterpret_cast<HMENU>(nID));
        m_OwnSubMenus.Add(reinterpret_cast<HMENU>(nID));
    }
    return nFlags | MF_OWNERDRAW;
}

void BCMenu::BorrowCheckImages(BCMenu *pSubMenu) const
{
    pSubMenu->m_pCheckImages = m_pCheckImages;
    pSubMenu->m_nHotCheckBitmap = m_nHotCheckBitmap;
    pSubMenu->m_nCheckBitmap = m_nCheckBitmap;
    pSubMenu->m_bCheckImagesBorrowed = TRUE;
}

void BCMenu::SetSharedImage(BCMenuData *pRecord, UINT_PTR nID, int nToolBarID)
{
    if (nToolBarID < 0) {
        pRecord->m_nSharedIndex = FindSharedImage(UINT(nID));
        return;
    }
    int index = 0;
    GetToolbarImageIndex(UINT(nID), UINT(nToolBarID), &index);
    CImageList images;
    CreateCellList(images);
    if (AddBitmapResource(&images, UINT(nToolBarID)))
        pRecord->m_nSharedIndex = AddSharedImage(&images, index, UINT(nID));
}

BOOL BCMenu::AppendItem(const wchar_t *lpszText, UINT nFlags, UINT_PTR nID, int nToolBarID)
{
    nFlags = ItemFlags(nFlags, nID);
    auto *record = new BCMenuData;
    record->SetText(lpszText);
    m_ItemRecords.Add(record);
    SetSharedImage(record, nID, nToolBarID);
    record->m_nItemFlags = nFlags;
    record->m_nItemCommand = nID;
    const BOOL result = CMenu::AppendMenu(nFlags, nID, AsItemData(record));
    if (m_bFromResource)
        ResyncTopLevelPopups();
    return result;
}

BOOL BCMenu::AppendItem(const char *lpszText, UINT nFlags, UINT_PTR nID, int nToolBarID)
{
    return AppendItem(WideArg(lpszText), nFlags, nID, nToolBarID);
}

BOOL BCMenu::AppendItem(const wchar_t *lpszText, UINT nFlags, UINT_PTR nID, CImageList *pImages,
                        int nIndex)
{
    nFlags = ItemFlags(nFlags, nID);
    auto *record = new BCMenuData;
    record->SetText(lpszText);
    m_ItemRecords.Add(record);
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
    if (!pBitmap)
        return AppendItem(lpszText, nFlags, nID, static_cast<CImageList *>(nullptr), 0);
    CImageList images;
    CreateCellList(images);
    images.Add(pBitmap, TransparentColour());
    return AppendItem(lpszText, nFlags, nID, &images, 0);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nID, const char *lpszText, CBitmap *pBitmap)
{
    return AppendMenu(nFlags, nID, static_cast<const wchar_t *>(WideArg(lpszText)), pBitmap);
}

BOOL BCMenu::InsertItem(UINT nPosition, const wchar_t *lpszText, UINT nFlags, UINT_PTR nID,
                        int nToolBarID)
{
    if (!(nFlags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu *holder = FindCommand(nPosition, position);
        return holder ? holder->InsertItem(UINT(position), lpszText, nFlags | MF_BYPOSITION, nID,
                                           nToolBarID)
                      : FALSE;
    }
    nFlags = ItemFlags(nFlags, nID);
    if (nPosition == 0xFFFFFFFF)
        nPosition = GetMenuItemCount();
    INT_PTR recordIndex = nPosition;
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
    if (pImages)
        record->m_nSharedIndex = AddSharedImage(pImages, nIndex, UINT(nID));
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
    BCMenu *menu = self->FindCommand(nID, position);
    BCMenuList menus;
    BCMenuPositions positions;
    BCMenuData *record = nullptr;
    for (;;) {
        if (menu && position < menu->m_ItemRecords.GetSize()) {
            record = menu->m_ItemRecords[position];
        } else {
            record = new BCMenuData;
            self->m_ItemRecords.Add(record);
        }
        if (lpszText)
            record->SetText(lpszText);
        record->m_nImageSource = -1;
        record->m_nImageIndex = -1;
        change(record);
        record->m_nItemFlags = (record->m_nItemFlags & ~UINT(MF_BYPOSITION)) | MF_OWNERDRAW;
        record->m_nItemCommand = nID;
        if (!menu)
            break;
        menus.Add(menu);
        positions.Add(position);
        menu = self->FindNextCommand(nID, position, menus, positions);
        if (!menu)
            break;
    }
    return self->CMenu::ModifyMenu(nID, MF_BYCOMMAND | MF_OWNERDRAW, nID, AsItemData(record));
}

BOOL BCMenu::ModifyItem(const wchar_t *lpszText, UINT nID, int nToolBarID)
{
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
    const CSize cell(m_nImageWidth, m_nImageHeight);
    CClientDC dc(AfxGetMainWnd()); // the screen when there is no main window
    CBitmap swatch;
    MakeSwatchBitmap(&dc, &swatch, pSwatchSize ? *pSwatchSize : cell, cell, crFill, crBorder,
                     nHatchStyle);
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
    if (!record)
        return FALSE;
    if (lpszNewText)
        record->SetText(lpszNewText);
    record->m_nImageSource = nBitmapID;
    record->m_nImageIndex = -1;
    if (nBitmapID >= 0) {
        record->m_nImageIndex = 0;
        if (record->m_pImages)
            record->m_pImages->DeleteImageList();
        else
            record->m_pImages = new CImageList;
        CreateCellList(*record->m_pImages);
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
    auto dropRecord = [this](INT_PTR i) {
        delete m_ItemRecords[i];
        m_ItemRecords.RemoveAt(i);
    };
    if (!(state & MF_SEPARATOR) || (state & MF_POPUP)) {
        CMenu *sub = (state & MF_POPUP) ? GetSubMenu(int(nPosition)) : nullptr;
        if (sub) {
            const HMENU handle = sub->m_hMenu;
            BCMenu *bcSub = AsBCMenu(sub);
            for (INT_PTR i = m_OwnSubMenus.GetUpperBound(); i >= 0; --i)
                if (m_OwnSubMenus[i] == handle) {
                    m_OwnSubMenus.RemoveAt(i);
                    for (INT_PTR j = g_BCMenuSubMenus.GetUpperBound(); j >= 0; --j)
                        if (g_BCMenuSubMenus[j] == handle)
                            g_BCMenuSubMenus.RemoveAt(j);
                }
            if (bcSub)
                for (int i = int(bcSub->GetMenuItemCount()) - 1; i >= 0; --i)
                    remove(bcSub, UINT(i));
            for (INT_PTR i = m_ItemRecords.GetUpperBound(); i >= 0; --i)
                if (m_ItemRecords[i]->m_nItemCommand == UINT_PTR(handle)) {
                    dropRecord(i);
                    break;
                }
            delete bcSub;
        } else {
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
        dropRecord(nPosition);
    }
    return deleting ? CMenu::DeleteMenu(nPosition, MF_BYPOSITION)
                    : CMenu::RemoveMenu(nPosition, MF_BYPOSITION);
}

BOOL BCMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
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

// ---- searching ------------------------------------------------------------------------------

CMenu *BCMenu::FindSubMenu(const char *lpszText)
{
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
    return AsBCMenu(CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(record->m_nItemCommand)));
}

BCMenu *BCMenu::FindSubBCMenu(const char *lpszText)
{
    return FindSubBCMenu(WideArg(lpszText));
}

int BCMenu::FindItemPosition(const wchar_t *lpszText)
{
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
    auto visited = [&](int position) {
        if (!pVisitedMenus)
            return false;
        for (INT_PTR i = 0; i < pVisitedMenus->GetSize(); ++i)
            if ((*pVisitedMenus)[i] == this && (*pVisitedPositions)[i] == position)
                return true;
        return false;
    };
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
    return FindCommandIn(nID, nPosition, &visitedMenus, &visitedPositions);
}

BCMenuData *BCMenu::FindRecord(UINT nID)
{
    for (INT_PTR i = 0; i < m_ItemRecords.GetSize(); ++i)
        if (m_ItemRecords[i]->m_nItemCommand == nID)
            return m_ItemRecords[i];
    int position = -1;
    BCMenu *holder = FindCommand(nID, position);
    return holder && holder != this ? holder->FindRecord(nID) : nullptr;
}

BCMenuData *BCMenu::FindRecordByText(const wchar_t *lpszText)
{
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
    CMenu::ModifyMenu(nPosition, nFlags | MF_BYPOSITION, nID,
                      (nFlags & MF_OWNERDRAW) ? AsItemData(record) : nullptr);
    return record;
}

void BCMenu::ResyncRecords()
{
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
    char key[3] = {'&', char(nChar & 0xFF), '\0'};
    if (key[1] >= 'A' && key[1] <= 'Z')
        key[1] = char(key[1] - 'A' + 'a');
    if (menu->GetMenuItemCount() != UINT(menu->m_ItemRecords.GetSize()))
        menu->ResyncRecords();
    for (UINT q = 0; q < menu->GetMenuItemCount(); ++q) {
        CString text;
        menu->GetItemText(q, text, MF_BYPOSITION);
        text.MakeLower();
        if (text.Find(key) >= 0)
            return LRESULT(q | (MNC_EXECUTE << 16));
    }
    return 0;
}
