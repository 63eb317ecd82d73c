#pragma once
// Text helpers of the tests.

// The UTF-8 bytes of a u8 literal (plain literals are compiled to GBK), as a plain string.
inline const char *U8(const char8_t *text)
{
    return reinterpret_cast<const char *>(text);
}
