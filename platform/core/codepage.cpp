/*
 * Converts text between the program's GBK code page and UTF-8, UTF-16 and UTF-32 through iconv,
 * and builds Win32-style MultiByteToWideChar and WideCharToMultiByte on top. Every path goes
 * through Convert, which takes a per-thread cached iconv descriptor, resets it and converts into a
 * growing buffer, writing a caller-chosen replacement for each invalid or cut-off input unit. The
 * public calls choose the direction, the replacement and the unit size, and the Win32 pair adds
 * argument checks, size queries and error flags.
 */
#include "platform/core/codepage.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

#include <iconv.h>

#include "platform/core/trace.h"

namespace {

// The UTF-16 and UTF-32 names carry this machine's byte order, so converted bytes read directly as
// char16_t and wchar_t values.
constexpr bool kLittle = std::endian::native == std::endian::little;
const char *const kGbk = "GB18030";
const char *const kUtf8 = "UTF-8";
const char *const kUtf16 = kLittle ? "UTF-16LE" : "UTF-16BE";
const char *const kUtf32 = kLittle ? "UTF-32LE" : "UTF-32BE";

// iconv descriptors are opened once per thread and direction.
class DescriptorCache
{
public:
    ~DescriptorCache()
    {
        for (const Entry &e : m_entries)
            iconv_close(e.cd);
    }
    // Entries match by pointer, not text, which holds because every caller passes one of the
    // constants above. A failed open is not stored, so each later call retries and traces again.
    iconv_t Get(const char *to, const char *from)
    {
        for (const Entry &e : m_entries) {
            if (e.to == to && e.from == from)
                return e.cd;
        }
        iconv_t cd = iconv_open(to, from);
        if (cd == iconv_t(-1)) {
            AfxTrace(TraceLevel::Error, "iconv_open(%s, %s) failed: %s", to, from,
                     std::strerror(errno));
            return cd;
        }
        m_entries.push_back({to, from, cd});
        return cd;
    }

private:
    struct Entry
    {
        const char *to;
        const char *from;
        iconv_t cd;
    };
    std::vector<Entry> m_entries;
};

bool IsAscii(const char *in, size_t len)
{
    for (size_t i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(in[i]) >= 0x80)
            return false;
    }
    return true;
}

// Converts len bytes of input; an invalid input unit (unitSize bytes) is skipped and the
// replacement written in its place. Returns false only when the conversion is unavailable.
bool Convert(const char *to, const char *from, const char *in, size_t len, size_t unitSize,
             std::string_view replacement, std::string &out, int *pnInvalid = nullptr)
{
    static thread_local DescriptorCache cache;
    out.clear();
    if (pnInvalid != nullptr)
        *pnInvalid = 0;
    iconv_t cd = cache.Get(to, from);
    if (cd == iconv_t(-1))
        return false;
    // A cached descriptor may keep shift state from an earlier conversion on this thread; this
    // call returns it to the initial state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    // One GBK byte can become a four-byte UTF-32 unit, so len * 4 plus slack usually avoids
    // regrowth.
    std::string buffer(len * 4 + 16, '\0');
    char *src = const_cast<char *>(in);
    size_t srcLeft = len;
    size_t used = 0;
    while (true) {
        char *dst = buffer.data() + used;
        size_t dstLeft = buffer.size() - used;
        size_t rc = srcLeft > 0 ? iconv(cd, &src, &srcLeft, &dst, &dstLeft)
                                : iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        used = size_t(dst - buffer.data());
        if (rc != size_t(-1)) {
            if (srcLeft == 0)
                break;
            continue;
        }
        // Output full: src and srcLeft already point past what was converted, so after doubling,
        // the loop resumes where it stopped.
        if (errno == E2BIG) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // EILSEQ (invalid or unconvertible) or EINVAL (cut off at the end).
        if (pnInvalid != nullptr)
            ++*pnInvalid;
        if (buffer.size() - used < replacement.size())
            buffer.resize(buffer.size() * 2 + replacement.size());
        std::memcpy(buffer.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        // EILSEQ skips one unit (a byte of GBK or UTF-8, a UTF-16 unit, a wchar_t) and goes on;
        // EINVAL means the final sequence is incomplete, so the whole remainder becomes one
        // replacement. Example: GBK "a\x81" gives "a", one U+FFFD, then stops.
        size_t skip = errno == EINVAL ? srcLeft : std::min(unitSize, srcLeft);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (srcLeft == 0)
            break;
    }
    buffer.resize(used);
    out.swap(buffer);
    return true;
}

std::string Utf8Replacement()
{
    return "\xEF\xBF\xBD";
}

// U+FFFD as one code unit of Unit in native byte order, matching kUtf16 or kUtf32 output.
template <class Unit> std::string UnitReplacement()
{
    Unit u = 0xFFFD;
    return std::string(reinterpret_cast<const char *>(&u), sizeof u);
}

// iconv name for a code page of the two Win32 calls, or nullptr when it is not supported.
const char *CodePageName(UINT codePage)
{
    // Every name of the program's code page maps to the same GB18030 constant; returning the
    // constants themselves lets the descriptor cache and WideCharToMultiByte compare pointers.
    switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case CP_GBK:
    case CP_GB18030:
        return kGbk;
    case CP_UTF8:
        return kUtf8;
    default:
        return nullptr;
    }
}

} // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    // Bytes below 0x80 mean the same in GBK and UTF-8, so all-ASCII text is copied without iconv.
    if (IsAscii(gbk.data(), gbk.size()))
        return std::string(gbk);
    std::string out;
    // Convert clears out before anything can fail, so an unavailable conversion yields an empty
    // string.
    Convert(kUtf8, kGbk, gbk.data(), gbk.size(), 1, Utf8Replacement(), out);
    return out;
}

CString Utf8ToGbk(std::string_view utf8)
{
    if (IsAscii(utf8.data(), utf8.size()))
        return CString(utf8);
    std::string out;
    Convert(kGbk, kUtf8, utf8.data(), utf8.size(), 1, "?", out);
    return CString(out);
}

std::u16string GbkToUtf16(std::string_view gbk)
{
    std::string out;
    Convert(kUtf16, kGbk, gbk.data(), gbk.size(), 1, UnitReplacement<char16_t>(), out);
    return std::u16string(reinterpret_cast<const char16_t *>(out.data()), out.size() / 2);
}

CString Utf16ToGbk(std::u16string_view utf16)
{
    std::string out;
    Convert(kGbk, kUtf16, reinterpret_cast<const char *>(utf16.data()), utf16.size() * 2, 2, "?",
            out);
    return CString(out);
}

int MultiByteToWideChar(UINT codePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        wchar_t *lpWideCharStr, int cchWideChar)
{
    const char *from = CodePageName(codePage);
    if (from == nullptr || lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1
        || cchWideChar < 0 || (cchWideChar > 0 && lpWideCharStr == nullptr))
        return 0;
    // A length of -1 converts the terminator too: "ab" gives 3 input bytes, 12 UTF-32 bytes, a
    // result of 3.
    size_t len = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : size_t(cbMultiByte);
    std::string out;
    int nInvalid = 0;
    if (!Convert(kUtf32, from, lpMultiByteStr, len, 1, UnitReplacement<char32_t>(), out, &nInvalid))
        return 0;
    // With the flag, any replacement fails the whole call and nothing is written.
    if (nInvalid > 0 && (dwFlags & MB_ERR_INVALID_CHARS) != 0)
        return 0;
    int nChars = int(out.size() / sizeof(wchar_t));
    if (cchWideChar == 0)
        return nChars;
    // A destination that is too small receives nothing, not even the part that fits.
    if (nChars > cchWideChar)
        return 0;
    std::memcpy(lpWideCharStr, out.data(), out.size());
    return nChars;
}

int WideCharToMultiByte(UINT codePage, DWORD dwFlags, const wchar_t *lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL *lpUsedDefaultChar)
{
    const char *to = CodePageName(codePage);
    if (to == nullptr || lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1
        || cbMultiByte < 0 || (cbMultiByte > 0 && lpMultiByteStr == nullptr))
        return 0;
    if (to == kUtf8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))
        return 0;
    size_t len = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : size_t(cchWideChar);
    // Example: CP_ACP with lpDefaultChar "*" turns an unpaired surrogate into '*'; a null or empty
    // lpDefaultChar gives '?'.
    std::string replacement = to == kUtf8 ? Utf8Replacement()
                              : lpDefaultChar != nullptr && *lpDefaultChar != '\0'
                                  ? std::string(1, *lpDefaultChar)
                                  : std::string("?");
    std::string out;
    int nInvalid = 0;
    if (!Convert(to, kUtf32, reinterpret_cast<const char *>(lpWideCharStr), len * sizeof(wchar_t),
                 sizeof(wchar_t), replacement, out, &nInvalid))
        return 0;
    if (nInvalid > 0 && to == kUtf8 && (dwFlags & WC_ERR_INVALID_CHARS) != 0)
        return 0;
    // Set before the size checks, so a size query or a too-small destination still reports whether
    // a replacement was needed.
    if (lpUsedDefaultChar != nullptr)
        *lpUsedDefaultChar = nInvalid > 0 ? TRUE : FALSE;
    if (cbMultiByte == 0)
        return int(out.size());
    if (out.size() > size_t(cbMultiByte))
        return 0;
    std::memcpy(lpMultiByteStr, out.data(), out.size());
    return int(out.size());
}

BOOL AreFileApisANSI()
{
    return TRUE;
}

BOOL IsDBCSLeadByte(BYTE TestChar)
{
    return TestChar >= 0x81 && TestChar <= 0xFE;
}
