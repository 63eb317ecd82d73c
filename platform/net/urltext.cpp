/*
 * Runs the text through GbkToUtf8, then percent-encodes every resulting byte except ASCII letters,
 * digits and "-", ".", "_", "~".
 */
#include "platform/net/urltext.h"

#include "platform/core/codepage.h"

CString AfxEncodeUrlText(const CString &strText)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : GbkToUtf8(std::string_view(strText.GetString(), strText.GetLength()))) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                                || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
                                || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            // High nibble first, then low: a byte 0xE4 becomes "%E4".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return CString(out.c_str());
}
