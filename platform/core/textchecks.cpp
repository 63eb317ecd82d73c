/*
 * Byte-wise checks that consult no locale.
 */
#include "platform/core/textchecks.h"

#include <algorithm>

bool HasControlCharacter(std::string_view text)
{
    // char may be signed; the cast keeps bytes 0x80 and up from reading as negative and passing as
    // control characters.
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return true;
    return false;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool IsAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}
