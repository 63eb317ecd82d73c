/*
 * Serves the resource calls by building resource bytes on demand from the menu, toolbar and bitmap
 * templates that the Afx lookups return. A handle is a std::map node keyed by (type, id), so its
 * address stays fixed for the run. LoadResource and SizeofResource rebuild each time and keep a
 * new copy only when the bytes differ, so pointers handed out earlier stay valid.
 * AfxLoadSysColorBitmap reads such bitmap bytes back, swaps black and three grays for system
 * button colours, and makes a colour or 1-bit bitmap.
 */
#include "platform/win/resourcedata.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/codepage.h"

struct HRSRC__
{
    UINT type;
    UINT id;
    // Every distinct build of the data: a pointer handed out stays valid for the run.
    std::vector<std::unique_ptr<std::vector<BYTE>>> builds;
};

namespace {

// The standard resource type numbers for bitmap, menu and toolbar.
constexpr UINT kBitmap = 2, kMenu = 4, kToolBar = 241;
// Menu template item flags: the item opens a popup, and the item is the last of its level.
constexpr WORD kPopup = 0x10, kEnd = 0x80;

std::map<std::pair<UINT, UINT>, HRSRC__> &resourceHandles()
{
    static std::map<std::pair<UINT, UINT>, HRSRC__> map;
    return map;
}

// Accepts an integer resource id or a "#digits" string: "#130" gives 130, while "#70000", "#12x"
// and plain names fail.
bool idOf(LPCTSTR name, UINT &id)
{
    if (!name)
        return false;
    if (IS_INTRESOURCE(name)) {
        id = UINT(reinterpret_cast<UINT_PTR>(name));
        return true;
    }
    if (name[0] != '#' || name[1] < '0' || name[1] > '9')
        return false;
    char *end = nullptr;
    const unsigned long value = std::strtoul(name + 1, &end, 10);
    if (*end || value > 0xFFFF)
        return false;
    id = UINT(value);
    return true;
}

// Little-endian, low byte first.
void putWord(std::vector<BYTE> &out, UINT value)
{
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE((value >> 8) & 0xFF));
}

void putDword(std::vector<BYTE> &out, DWORD value)
{
    putWord(out, value & 0xFFFF);
    putWord(out, value >> 16);
}

// The program's text as NUL-terminated UTF-16.
void putText(std::vector<BYTE> &out, const char *text)
{
    // Starts as a single NUL, so null or empty text writes just the terminator.
    std::vector<wchar_t> wide(1, L'\0');
    if (text && *text) {
        const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (n > 0) {
            wide.assign(size_t(n), L'\0');
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
        }
    }
    for (wchar_t c : wide) {
        const auto u = char32_t(c);
        // A code point above 0xFFFF is split into a surrogate pair: U+1F600 becomes 0xD83D and
        // 0xDE00.
        if (u > 0xFFFF) {
            putWord(out, 0xD800 + ((u - 0x10000) >> 10));
            putWord(out, 0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            putWord(out, UINT(u));
        }
        // Stops after writing the first NUL.
        if (u == 0)
            break;
    }
}

void putMenuItems(std::vector<BYTE> &out, const std::vector<AfxMenuItem> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const AfxMenuItem &item = items[i];
        const bool popup = item.IsPopup();
        // The last item of each level gets kEnd: three plain items give the flags 0, 0 and 0x80. A
        // popup item has no id word, and its children follow its text.
        putWord(out, (popup ? kPopup : 0) | (i + 1 == items.size() ? kEnd : 0));
        if (!popup)
            putWord(out, item.nID);
        putText(out, item.lpszText);
        if (popup)
            putMenuItems(out, item.popup);
    }
}

bool buildMenu(UINT id, std::vector<BYTE> &out)
{
    const AfxMenuTemplate *tmpl = AfxFindMenuTemplate(id);
    if (!tmpl)
        return false;
    putWord(out, 0); // version
    putWord(out, 0); // offset of the first item after the header
    putMenuItems(out, tmpl->items);
    return true;
}

bool buildToolBar(UINT id, std::vector<BYTE> &out)
{
    const AfxToolBarTemplate *tmpl = AfxFindToolBarTemplate(id);
    if (!tmpl)
        return false;
    // Version 1, then button width, height, count and one word per button id.
    putWord(out, 1);
    putWord(out, UINT(tmpl->cx));
    putWord(out, UINT(tmpl->cy));
    putWord(out, UINT(tmpl->buttons.size()));
    for (UINT button : tmpl->buttons)
        putWord(out, button);
    return true;
}

// Reads the loaded bitmap pixel by pixel into a bottom-up BI_RGB DIB. It uses the palette's depth
// when AfxStandardPalette gives entries, otherwise 24 bits.
bool buildBitmap(UINT id, std::vector<BYTE> &out)
{
    const int bitCount = AfxBitmapResourceBitCount(id);
    if (!bitCount)
        return false;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return false;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    const int cx = info.bmWidth, cy = info.bmHeight;
    const COLORREF *palette = nullptr;
    const int entries = AfxStandardPalette(bitCount, &palette);
    const int bits = entries ? bitCount : 24;
    // Rows are padded to 4 bytes: 10 pixels at 4 bits give (40 + 31) / 32 * 4 = 8 bytes.
    const int stride = ((cx * bits + 31) / 32) * 4;
    putDword(out, sizeof(BITMAPINFOHEADER));
    putDword(out, DWORD(cx));
    putDword(out, DWORD(cy)); // bottom-up
    putWord(out, 1);
    putWord(out, UINT(bits));
    putDword(out, BI_RGB);
    putDword(out, DWORD(stride * cy));
    putDword(out, 0);
    putDword(out, 0);
    putDword(out, 0); // all entries of the depth are used
    putDword(out, 0);
    for (int i = 0; i < entries; ++i) {
        out.push_back(GetBValue(palette[i]));
        out.push_back(GetGValue(palette[i]));
        out.push_back(GetRValue(palette[i]));
        out.push_back(0);
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap *old = dc.SelectObject(&bitmap);
    std::map<COLORREF, int> index;
    // Filled from the top index down, so a colour that appears twice maps to its lowest index.
    for (int i = entries - 1; i >= 0; --i)
        index[palette[i]] = i;
    // The last pixel row is written first, because the DIB is bottom-up.
    for (int y = cy - 1; y >= 0; --y) {
        std::vector<BYTE> row(size_t(stride), 0);
        for (int x = 0; x < cx; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            if (bits == 24) {
                row[size_t(x * 3)] = GetBValue(c);
                row[size_t(x * 3 + 1)] = GetGValue(c);
                row[size_t(x * 3 + 2)] = GetRValue(c);
                continue;
            }
            auto it = index.find(c); // loading reduced the colours to the palette
            // A colour missing from the palette becomes index 0.
            const int n = it == index.end() ? 0 : it->second;
            if (bits == 8)
                row[size_t(x)] = BYTE(n);
            else
                row[size_t(x / 2)] |= BYTE((x % 2) ? n : n << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    dc.SelectObject(old);
    return true;
}

bool build(const HRSRC__ &res, std::vector<BYTE> &out)
{
    switch (res.type) {
    case kMenu:
        return buildMenu(res.id, out);
    case kBitmap:
        return buildBitmap(res.id, out);
    case kToolBar:
        return buildToolBar(res.id, out);
    default:
        return false;
    }
}

bool exists(UINT type, UINT id)
{
    switch (type) {
    case kMenu:
        return AfxFindMenuTemplate(id) != nullptr;
    case kBitmap:
        return AfxBitmapResourceBitCount(id) != 0;
    case kToolBar:
        return AfxFindToolBarTemplate(id) != nullptr;
    default:
        return false;
    }
}

// Returns a stable pointer to bytes equal to a fresh build, or null when the build fails. Equal
// bytes reuse the last copy, so repeated loads do not grow the list.
const std::vector<BYTE> *latest(HRSRC__ *res)
{
    std::vector<BYTE> bytes;
    if (!build(*res, bytes))
        return nullptr;
    if (res->builds.empty() || *res->builds.back() != bytes)
        res->builds.push_back(std::make_unique<std::vector<BYTE>>(std::move(bytes)));
    return res->builds.back().get();
}

// A null module stands for the program itself.
bool ourModule(HMODULE hModule)
{
    return !hModule || hModule == AfxGetResourceHandle();
}

DWORD readDword(const BYTE *p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

} // namespace

// Null unless the template exists. The same (type, id) always yields the same handle.
HRSRC FindResource(HMODULE hModule, LPCTSTR lpName, LPCTSTR lpType)
{
    UINT id = 0, type = 0;
    if (!ourModule(hModule) || !idOf(lpName, id) || !idOf(lpType, type) || !exists(type, id))
        return nullptr;
    HRSRC__ &res = resourceHandles()[{type, id}];
    res.type = type;
    res.id = id;
    return &res;
}

// The HGLOBAL is the byte vector itself; LockResource answers its data.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    if (!ourModule(hModule) || !hResInfo)
        return nullptr;
    return const_cast<std::vector<BYTE> *>(latest(hResInfo));
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData ? static_cast<std::vector<BYTE> *>(hResData)->data() : nullptr;
}

// Rebuilds as well; when the bytes are unchanged it reports the size of the copy LoadResource
// returned.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    if (!ourModule(hModule) || !hResInfo)
        return 0;
    const std::vector<BYTE> *bytes = latest(hResInfo);
    return bytes ? DWORD(bytes->size()) : 0;
}

// Nothing is released; every build lives for the run.
BOOL FreeResource(HGLOBAL)
{
    return FALSE;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR)
{
    return AfxGetResourceHandle();
}

HBITMAP AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc, BOOL bMono)
{
    HGLOBAL data = LoadResource(hInst, hRsrc);
    const DWORD size = SizeofResource(hInst, hRsrc);
    const auto *bytes = static_cast<const BYTE *>(LockResource(data));
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    const int bits = header.biBitCount;
    if (header.biCompression != BI_RGB
        || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || header.biWidth <= 0
        || header.biHeight == 0)
        return nullptr;
    const int cx = header.biWidth, cy = std::abs(header.biHeight);
    // 0 entries above 8 bits, otherwise biClrUsed or 2^bits: 4 bits with biClrUsed 0 gives 16.
    const DWORD entries = bits > 8 ? 0 : header.biClrUsed ? header.biClrUsed : DWORD(1) << bits;
    const size_t stride = size_t(((cx * bits + 31) / 32) * 4);
    const size_t tableAt = header.biSize, bitsAt = tableAt + entries * 4;
    // Every byte read below must lie within size, or the call fails.
    if (entries > 256 || bitsAt + stride * size_t(cy) > size)
        return nullptr;
    std::vector<COLORREF> table(entries);
    for (DWORD i = 0; i < entries; ++i) {
        const DWORD q = readDword(bytes + tableAt + i * 4); // blue, green, red
        COLORREF c = RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF);
        // Black, dark gray, light gray and white become the button text, shadow, face and
        // highlight colours.
        if (c == RGB(0, 0, 0))
            c = GetSysColor(COLOR_BTNTEXT);
        else if (c == RGB(128, 128, 128))
            c = GetSysColor(COLOR_BTNSHADOW);
        else if (c == RGB(192, 192, 192))
            c = GetSysColor(COLOR_BTNFACE);
        else if (c == RGB(255, 255, 255))
            c = GetSysColor(COLOR_BTNHIGHLIGHT);
        table[i] = c;
    }
    std::vector<DWORD> pixels(size_t(cx) * size_t(cy));
    for (int y = 0; y < cy; ++y) {
        // A positive height means bottom-up, so output row 0 comes from the last stored row.
        const BYTE *row = bytes + bitsAt + stride * size_t(header.biHeight > 0 ? cy - 1 - y : y);
        for (int x = 0; x < cx; ++x) {
            if (bits > 8) { // blue, green, red without a table, nothing to map
                const BYTE *p = row + size_t(x) * size_t(bits / 8);
                pixels[size_t(y) * size_t(cx) + size_t(x)] =
                    DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
                continue;
            }
            const int bit = x * bits;
            // Pixels are packed high bit first: at 4 bits, x = 3 gives bit 12, the low nibble of
            // byte 1.
            const UINT n = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            // An index past the table gives black.
            const COLORREF c = n < entries ? table[n] : 0;
            pixels[size_t(y) * size_t(cx) + size_t(x)] =
                DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
        }
    }
    if (!bMono)
        return CreateBitmap(cx, cy, 1, 32, pixels.data());
    // Mono rows are padded to 2 bytes: 20 pixels give 4 bytes per row.
    const size_t monoStride = size_t((cx + 15) / 16) * 2;
    std::vector<BYTE> mono(monoStride * size_t(cy), 0);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const DWORD p = pixels[size_t(y) * size_t(cx) + size_t(x)];
            // A pixel whose channel average is 128 or more sets its bit.
            if (((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3 >= 128)
                mono[size_t(y) * monoStride + size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
        }
    return CreateBitmap(cx, cy, 1, 1, mono.data());
}
