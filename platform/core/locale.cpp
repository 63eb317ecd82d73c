/*
 * Returns a fixed code-page-936 locale name for "chs" or a query, ignoring the category.
 */
#include "platform/core/locale.h"

#include <cstring>

const char *_tsetlocale(int category, const char *locale)
{
    (void)category;
    static const char kChs[] = "Chinese (Simplified)_China.936";
    if (locale == nullptr || std::strcmp(locale, "chs") == 0)
        return kChs;
    return nullptr;
}
