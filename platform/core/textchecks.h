#pragma once
// Checks of program text (GBK) shared by the program's input checks and the downloader.

#include <string_view>

#include "platform/core/cstring.h"

// True when the text holds a control character: a byte below 0x20 (NUL included) or 0x7F. GBK
// trail bytes are 0x40 and above, so such a byte is never part of a double-byte character.
bool HasControlCharacter(std::string_view text);

// The whole text, embedded NULs included.
inline bool HasControlCharacter(const CString &str)
{
    return HasControlCharacter(std::string_view(str.GetString(), size_t(str.GetLength())));
}

// True when the two texts are equal but for the case of ASCII letters; other bytes (GBK and
// UTF-8 among them) must be the same.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// True when the text is one or more ASCII digits and nothing else.
bool IsAllDigits(std::string_view text);

inline bool IsAllDigits(const CString &str)
{
    return IsAllDigits(std::string_view(str.GetString(), size_t(str.GetLength())));
}
