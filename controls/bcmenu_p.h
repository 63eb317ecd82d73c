/*
 * Inline helpers shared by BCMenu's sources. They convert narrow text to wide through the ANSI
 * code page and back through a BCMenuData record, compare wide texts with null counted as empty,
 * check a CMenu's runtime class, and pass a record pointer as owner-draw item data.
 */
#pragma once
// Private to BCMenu's sources: text conversions, record comparison and item data.

#include <cwchar>
#include <string>

#include "controls/bcmenu.h"

namespace bcmenu {

inline std::wstring Wide(const char *text)
{
    if (!text || !*text)
        return std::wstring();
    // Passing -1 as the source length makes the count include the terminator, which the resize
    // trims: "ab" gives n = 3 and a result of length 2.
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
    // Wide gives an empty string for both null and empty input, so only the flag can turn the
    // conversion back into nullptr.
    operator const wchar_t *() const { return null ? nullptr : value.c_str(); }
    std::wstring value;
    bool null;
};

inline CString Narrow(const std::wstring &text)
{
    BCMenuData record;
    record.SetText(text.c_str());
    return record.GetText();
}

inline bool SameText(const wchar_t *a, const wchar_t *b)
{
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0;
}

inline BCMenu *AsBCMenu(CMenu *pMenu)
{
    return pMenu && pMenu->IsKindOf(RUNTIME_CLASS(BCMenu)) ? static_cast<BCMenu *>(pMenu) : nullptr;
}

inline LPCTSTR AsItemData(BCMenuData *pRecord)
{
    return reinterpret_cast<LPCTSTR>(pRecord);
}

} // namespace bcmenu
