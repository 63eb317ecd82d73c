#include "platform/core/textchecks.h"

bool HasControlCharacter(std::string_view text)
{
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return true;
    return false;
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
