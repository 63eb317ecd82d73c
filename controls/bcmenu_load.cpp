// BCMenu loaded from a menu resource: a menu bar of plain items over owner-drawn popups, with
// the accelerators of each popup aligned.

#include <algorithm>
#include <string>
#include <vector>

#include "controls/bcmenu.h"
#include "controls/bcmenu_p.h"

using namespace bcmenu;

namespace {

// The menu font of the non-client metrics; all zero when they cannot be read.
void CreateMenuFont(CFont &font)
{
    NONCLIENTMETRICS metrics{};
    // If the call fails, log stays zeroed and the font is created from that zeroed LOGFONT.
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
        // Words are little-endian, so the bytes 0x34 0x12 give 0x1234. A read that would pass
        // m_size fails without moving m_at.
        if (m_at + 2 > m_size)
            return false;
        value = UINT(m_data[m_at]) | UINT(m_data[m_at + 1]) << 8;
        m_at += 2;
        return true;
    }
    // Text reads a zero-terminated UTF-16 string, and it is false when the data ends first. A high
    // surrogate is joined with a following low one, whose high byte is checked before reading it.
    // For example, D83D then DE00 gives 0x1F600.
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
    // Skip may move past m_size, in which case the next Word fails.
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
    // A failed lookup returns FALSE and leaves the current menu untouched.
    if (!data)
        return FALSE;
    // The old menu is destroyed only once the resource data is in hand.
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;

    TemplateReader reader(data, SizeofResource(hInst, hRsrc));
    UINT version = 0, offset = 0;
    // The header holds a version word and an offset, and offset bytes are skipped to reach the
    // first item.
    bool whole = reader.Word(version) && reader.Word(offset);
    reader.Skip(offset);
    // menus is a stack of the menus being filled, and ends tells for each of them whether its last
    // item has been read.
    std::vector<BCMenu *> menus{this};
    std::vector<bool> ends{false};
    while (whole && !menus.empty()) {
        UINT option = 0, id = 0;
        std::wstring text;
        whole =
            reader.Word(option) && ((option & MF_POPUP) || reader.Word(id)) && reader.Text(text);
        if (!whole)
            break;
        // MF_END is a template marker, so it is removed before the flags reach AppendItem.
        const UINT flags = option & ~UINT(MF_END);
        if (option & MF_POPUP) {
            // MF_END on a popup ends the enclosing menu. That menu closes only after the popup's
            // own items, because the popup is pushed above it.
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
            // Each finished menu is aligned and popped in turn. For example, the last item of a
            // popup that was itself its parent's last entry closes both. The bar is popped last,
            // which ends the loop.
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
        // The bar's records lose MF_OWNERDRAW, and each bar item is modified again with its text;
        // a popup keeps its submenu handle.
        BCMenuData *record = m_ItemRecords[i];
        if (CMenu *sub = GetSubMenu(int(i))) {
            record->m_nItemFlags = MF_BYPOSITION | MF_POPUP;
            CMenu::ModifyMenu(i, record->m_nItemFlags, UINT_PTR(sub->m_hMenu), record->GetText());
        } else {
            record->m_nItemFlags = MF_BYPOSITION;
            CMenu::ModifyMenu(i, record->m_nItemFlags, record->m_nItemCommand, record->GetText());
        }
    }
    // m_bFromResource makes later appends and inserts resync the top-level popups and offset popup
    // records.
    m_bFromResource = TRUE;
    return TRUE;
}

// Labels are padded with spaces so that the text after the tab starts at the same width in every
// item. The target is the widest label plus one space: with labels of 40 and 55 px and a 3 px
// space, the target is 58, and the 40 px label gains spaces until it reaches at least 58.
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
    // The target uses only the items present in both lists, but every record is padded.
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
        // The tab and the text after it are kept unchanged.
        record->SetText((padded + text.substr(tab)).c_str());
    }
    // The old font is selected back before the font and the DC are destroyed.
    dc.SelectObject(old);
}
