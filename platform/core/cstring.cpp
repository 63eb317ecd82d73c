/*
 * Implements the GBK byte string declared in the header on top of a single std::string member.
 * GbkCharLength works out how many bytes the character at a position spans. Searches, trims,
 * replacements, case changes and reversal walk the text from byte 0 in those steps, so they take a
 * match only where a character starts. Helpers in the anonymous namespaces supply character
 * length, set membership, case folding, trim predicates and printf sizing to the members. Members
 * that take indexes or counts clamp them instead of failing, and formatting builds a fresh string
 * before it is stored.
 */
#include "platform/core/cstring.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/strings.h"

bool IsGbkLeadByte(unsigned char ch)
{
    return ch >= 0x81 && ch <= 0xFE;
}

int GbkCharLength(const char *p, int nRemaining)
{
    // Fewer than two bytes left, or a first byte outside 0x81-0xFE, always counts as one
    // character, which keeps every ASCII byte single.
    if (nRemaining < 2 || !IsGbkLeadByte(static_cast<unsigned char>(p[0])))
        return 1;
    auto b1 = static_cast<unsigned char>(p[1]);
    // A second byte in 0x40-0xFE other than 0x7F makes a two-byte character; e.g. 0xB0 0xA1 gives
    // 2, and 0x81 0x5C also gives 2, so that backslash byte is never seen alone.
    if (b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F)
        return 2;
    // A digit as second byte starts the four-byte form of digit, lead byte, digit, which needs
    // four bytes left; e.g. 0x81 0x30 0x81 0x30 gives 4.
    if (b1 >= 0x30 && b1 <= 0x39 && nRemaining >= 4
        && IsGbkLeadByte(static_cast<unsigned char>(p[2])) && p[3] >= 0x30 && p[3] <= 0x39)
        return 4;
    // A lead byte followed by anything else, such as 0x7F or a control byte, counts alone so that
    // every walk still moves forward.
    return 1;
}

namespace {

int CharLen(const std::string &s, size_t i)
{
    // The rest of the string after byte i is passed as the bytes available, so a character at the
    // end is never read past the string.
    return GbkCharLength(s.data() + i, int(s.size() - i));
}

// Whether the byte occurs anywhere in the text. Most searches look for a byte the text does not
// hold at all, and this answers them without walking the text character by character.
bool HoldsByte(const std::string &s, char ch)
{
    return std::memchr(s.data(), ch, s.size()) != nullptr;
}

bool IsSpaceChar(char ch)
{
    // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return;
    // only ASCII bytes qualify.
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Whether the character [ch, ch + len) is one of the characters of the set.
bool SetContains(const char *pszSet, const char *ch, int len)
{
    // A null set holds nothing, so SpanIncluding(nullptr) gives an empty string and
    // SpanExcluding(nullptr) gives the whole text.
    if (pszSet == nullptr)
        return false;
    int nSet = int(std::strlen(pszSet));
    // The set is walked in GBK steps too, so a double-byte member matches only a whole double-byte
    // character and never one of its bytes.
    for (int i = 0; i < nSet;) {
        int n = GbkCharLength(pszSet + i, nSet - i);
        // Length and bytes must both agree: the set "A" does not match a double-byte character
        // whose trail byte is 'A'.
        if (n == len && std::memcmp(pszSet + i, ch, size_t(len)) == 0)
            return true;
        i += n;
    }
    return false;
}

// Folds single-byte letters to lower case, leaving double-byte characters alone.
std::string FoldCase(std::string_view text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size();) {
        int n = GbkCharLength(out.data() + i, int(out.size() - i));
        // Only one-byte characters change, so a double-byte character compares by its raw bytes.
        if (n == 1 && out[i] >= 'A' && out[i] <= 'Z')
            out[i] = char(out[i] - 'A' + 'a');
        i += size_t(n);
    }
    return out;
}

int Sign(int v)
{
    // Reduces any comparison result to -1, 0 or 1; e.g. a compare result of 7 gives 1.
    return (v > 0) - (v < 0);
}

} // namespace

CString::CString(const char *psz)
{
    // Non-null pointer values below 0x10000 are taken as string ids and loaded through LoadString;
    // if the id is not found, the string stays empty.
    auto value = reinterpret_cast<std::uintptr_t>(psz);
    if (value != 0 && value < 0x10000)
        LoadString(UINT(value));
    else if (psz != nullptr)
        m_str = psz;
}

CString::CString(const unsigned char *psz) : CString(reinterpret_cast<const char *>(psz))
{}

CString::CString(const char *pch, int nLength)
{
    // Exactly nLength bytes are taken, embedded zeros included; a length of zero or less gives an
    // empty string.
    if (pch != nullptr && nLength > 0)
        m_str.assign(pch, size_t(nLength));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(size_t(nRepeat), ch);
}

CString::CString(std::string_view text) : m_str(text)
{}

CString &CString::operator=(const char *psz)
{
    // This goes through SetString, so assignment never treats a small pointer value as a string
    // id, unlike the constructor, and nullptr clears the text.
    SetString(psz);
    return *this;
}

CString &CString::operator=(const unsigned char *psz)
{
    SetString(reinterpret_cast<const char *>(psz));
    return *this;
}

CString &CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString &CString::operator=(std::string_view text)
{
    m_str.assign(text);
    return *this;
}

CString &CString::operator+=(const CString &str)
{
    m_str += str.m_str;
    return *this;
}

CString &CString::operator+=(const char *psz)
{
    Append(psz);
    return *this;
}

CString &CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

char CString::GetAt(int iChar) const
{
    // Index GetLength() is allowed because c_str() keeps a terminator there, so reading one past
    // the text yields '\0'.
    if (iChar < 0 || iChar > GetLength())
        return '\0';
    return m_str.c_str()[iChar];
}

void CString::SetAt(int iChar, char ch)
{
    // A raw byte is written with no character check, so the caller chooses whether a double-byte
    // character is kept whole.
    if (iChar >= 0 && iChar < GetLength())
        m_str[size_t(iChar)] = ch;
}

void CString::SetString(const char *psz)
{
    if (psz == nullptr)
        m_str.clear();
    else
        m_str.assign(psz); // assign handles psz pointing into m_str
}

void CString::SetString(const char *pch, int nLength)
{
    if (pch == nullptr || nLength <= 0)
        m_str.clear();
    else
        m_str.assign(pch, size_t(nLength));
}

void CString::Append(const char *psz)
{
    if (psz != nullptr)
        m_str.append(psz);
}

void CString::Append(const char *pch, int nLength)
{
    if (pch != nullptr && nLength > 0)
        m_str.append(pch, size_t(nLength));
}

void CString::Truncate(int nNewLength)
{
    // This only shortens: a length below 0, or at or above GetLength(), leaves the text as it is.
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_str.resize(size_t(nNewLength));
}

char *CString::GetBuffer()
{
    return m_str.data();
}

char *CString::GetBuffer(int nMinBufferLength)
{
    // The buffer grows to nMinBufferLength zero-filled bytes but never shrinks, so the current
    // text stays; std::string keeps a terminator after size(), which gives the extra byte.
    if (nMinBufferLength > GetLength())
        m_str.resize(size_t(nMinBufferLength));
    return m_str.data();
}

char *CString::GetBufferSetLength(int nLength)
{
    // Negative lengths count as 0; growing pads with zeros and shrinking cuts the text.
    m_str.resize(size_t(std::max(nLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = int(strnlen(m_str.data(), m_str.size()));
    // A requested length above the buffer size is cut to that size, so this can only shrink; e.g.
    // GetBuffer(10), then writing "abc" and a terminator, then ReleaseBuffer() leaves length 3.
    m_str.resize(std::min(size_t(nNewLength), m_str.size()));
}

void CString::ReleaseBufferSetLength(int nNewLength)
{
    // Unlike ReleaseBuffer, this can also grow the string, padding it with zeros.
    m_str.resize(size_t(std::max(nNewLength, 0)));
}

void CString::Preallocate(int nLength)
{
    if (nLength > 0)
        m_str.reserve(size_t(nLength));
}

void CString::FreeExtra()
{
    m_str.shrink_to_fit();
}

int CString::Compare(const char *psz) const
{
    // A null argument compares as the empty string, so an empty CString compares equal to nullptr.
    return Sign(std::string_view(m_str).compare(psz != nullptr ? psz : ""));
}

int CString::CompareNoCase(const char *psz) const
{
    // Both sides are copied and folded, so only A-Z against a-z is ignored; e.g. "Abc" against
    // "aBC" gives 0.
    return Sign(FoldCase(m_str).compare(FoldCase(psz != nullptr ? psz : "")));
}

int CString::Find(char ch, int iStart) const
{
    if (!HoldsByte(m_str, ch))
        return -1;
    // The walk starts at 0 rather than iStart so that character boundaries stay aligned, and
    // matches before iStart are passed over. Only one-byte characters can match, so the 0x5C in
    // 0x81 0x5C is never returned.
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && int(i) >= iStart && m_str[i] == ch)
            return int(i);
        i += size_t(n);
    }
    return -1;
}

int CString::Find(const char *pszSub, int iStart) const
{
    iStart = std::max(iStart, 0);
    // iStart equal to the length is still valid; with an empty substring it is returned as the
    // match position.
    if (iStart > GetLength())
        return -1;
    size_t nSub = pszSub != nullptr ? std::strlen(pszSub) : 0;
    if (nSub == 0)
        return iStart;
    // A plain byte search rules out the common case of no match before the slower aligned walk.
    if (m_str.find(pszSub, 0, nSub) == std::string::npos)
        return -1;
    // Candidates are tried only at character starts, so a byte match that begins on a trail byte
    // is stepped over.
    for (size_t i = 0; i + nSub <= m_str.size();) {
        if (int(i) >= iStart && m_str.compare(i, nSub, pszSub) == 0)
            return int(i);
        i += size_t(CharLen(m_str, i));
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    if (!HoldsByte(m_str, ch))
        return -1;
    int found = -1;
    // The scan runs forward and keeps the last match, because walking backward cannot tell lead
    // bytes from trail bytes.
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] == ch)
            found = int(i);
        i += size_t(n);
    }
    return found;
}

int CString::FindOneOf(const char *pszCharSet) const
{
    // Returns the first character start whose whole character is in the set; a null set gives -1.
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (SetContains(pszCharSet, m_str.data() + i, n))
            return int(i);
        i += size_t(n);
    }
    return -1;
}

CString CString::Mid(int iFirst) const
{
    // A negative iFirst counts as 0 for the length too, so Mid(-3) returns the whole text.
    return Mid(iFirst, GetLength() - std::max(iFirst, 0));
}

CString CString::Mid(int iFirst, int nCount) const
{
    iFirst = std::max(iFirst, 0);
    nCount = std::max(nCount, 0);
    if (iFirst >= GetLength())
        return CString();
    // The count is cut to the bytes that remain; e.g. with length 5, Mid(3, 10) returns 2 bytes.
    // Counts are in bytes, so a result can end inside a double-byte character.
    nCount = std::min(nCount, GetLength() - iFirst);
    return CString(std::string_view(m_str).substr(size_t(iFirst), size_t(nCount)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    // The count is clamped to 0..length before the start is computed; e.g. with length 4, Right(9)
    // returns the whole string.
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(const char *pszCharSet) const
{
    size_t i = 0;
    // The walk stops at the first character outside the set, so the result is always a prefix and
    // can be empty.
    while (i < m_str.size()) {
        int n = CharLen(m_str, i);
        if (!SetContains(pszCharSet, m_str.data() + i, n))
            break;
        i += size_t(n);
    }
    return Left(int(i));
}

CString CString::SpanExcluding(const char *pszCharSet) const
{
    size_t i = 0;
    while (i < m_str.size()) {
        int n = CharLen(m_str, i);
        if (SetContains(pszCharSet, m_str.data() + i, n))
            break;
        i += size_t(n);
    }
    return Left(int(i));
}

CString CString::Tokenize(const char *pszTokens, int &iStart) const
{
    // An iStart outside the text ends tokenizing: it returns an empty string and sets iStart to
    // -1, which the next call also rejects.
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    // With no delimiters the rest of the text is one token, and iStart goes past the end so the
    // next call reports the end.
    if (pszTokens == nullptr || *pszTokens == '\0') {
        CString rest = Mid(iStart);
        iStart = GetLength() + 1;
        return rest;
    }
    // Walk from the start so that iStart past a double-byte character stays aligned.
    size_t i = 0;
    // If iStart lands on a trail byte, i moves on to the next character start.
    while (i < size_t(iStart))
        i += size_t(CharLen(m_str, i));
    // Leading delimiters are skipped; if only delimiters remain, tokenizing ends with -1.
    while (i < m_str.size() && SetContains(pszTokens, m_str.data() + i, CharLen(m_str, i)))
        i += size_t(CharLen(m_str, i));
    if (i >= m_str.size()) {
        iStart = -1;
        return CString();
    }
    size_t end = i;
    while (end < m_str.size() && !SetContains(pszTokens, m_str.data() + end, CharLen(m_str, end)))
        end += size_t(CharLen(m_str, end));
    // iStart moves one past the byte that ended the token; e.g. "a,b" with "," returns "a" and
    // iStart 2, then "b" and iStart 4, then an empty string and -1.
    iStart = int(end) + 1;
    return Mid(int(i), int(end - i));
}

CString &CString::MakeLower()
{
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        // Only one-byte characters change; a trail byte in 'A'-'Z' inside a double-byte character
        // is left alone.
        if (n == 1 && m_str[i] >= 'A' && m_str[i] <= 'Z')
            m_str[i] = char(m_str[i] - 'A' + 'a');
        i += size_t(n);
    }
    return *this;
}

CString &CString::MakeUpper()
{
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        // Same rule as MakeLower: only one-byte letters change.
        if (n == 1 && m_str[i] >= 'a' && m_str[i] <= 'z')
            m_str[i] = char(m_str[i] - 'a' + 'A');
        i += size_t(n);
    }
    return *this;
}

CString &CString::MakeReverse()
{
    // Characters, not bytes, are reversed. Each character is copied whole into its mirrored place,
    // so a double-byte pair keeps its byte order; e.g. 'a' 0xB0 0xA1 becomes 0xB0 0xA1 'a'.
    std::string out(m_str.size(), '\0');
    size_t end = m_str.size();
    for (size_t i = 0; i < m_str.size();) {
        size_t n = size_t(CharLen(m_str, i));
        end -= n;
        std::memcpy(out.data() + end, m_str.data() + i, n);
        i += n;
    }
    m_str.swap(out);
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    // Equal characters, or a byte that is absent, return 0 without a scan.
    if (chOld == chNew || !HoldsByte(m_str, chOld))
        return 0;
    int nCount = 0;
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] == chOld) {
            m_str[i] = chNew;
            ++nCount;
        }
        i += size_t(n);
    }
    return nCount;
}

int CString::Replace(const char *pszOld, const char *pszNew)
{
    size_t nOld = pszOld != nullptr ? std::strlen(pszOld) : 0;
    // An empty or null pattern, or one absent from the text, returns 0 and leaves the text
    // untouched.
    if (nOld == 0 || m_str.find(pszOld, 0, nOld) == std::string::npos)
        return 0;
    // Copies first: either argument may point into this string.
    std::string oldText(pszOld, nOld);
    std::string newText(pszNew != nullptr ? pszNew : "");
    std::string out;
    int nCount = 0;
    for (size_t i = 0; i < m_str.size();) {
        // A match is tried at each character start, and a match is then skipped whole, so matches
        // never overlap; e.g. "aaa" with "aa" gives one replacement and leaves "a".
        if (m_str.compare(i, nOld, oldText) == 0) {
            out += newText;
            i += nOld;
            ++nCount;
        } else {
            size_t n = size_t(CharLen(m_str, i));
            out.append(m_str, i, n);
            i += n;
        }
    }
    // If the byte search found the pattern only at positions that are not character starts, nCount
    // stays 0 and the text is kept.
    if (nCount > 0)
        m_str.swap(out);
    return nCount;
}

int CString::Remove(char ch)
{
    std::string out;
    int nCount = 0;
    for (size_t i = 0; i < m_str.size();) {
        size_t n = size_t(CharLen(m_str, i));
        if (n == 1 && m_str[i] == ch)
            ++nCount;
        else
            out.append(m_str, i, n);
        i += n;
    }
    // The string is rebuilt even when nothing was removed, which leaves the same text.
    m_str.swap(out);
    return nCount;
}

int CString::Insert(int iIndex, char ch)
{
    // Negative indexes insert at the front and indexes past the end append; the new length is
    // returned.
    iIndex = std::clamp(iIndex, 0, GetLength());
    m_str.insert(size_t(iIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int iIndex, const char *psz)
{
    iIndex = std::clamp(iIndex, 0, GetLength());
    if (psz != nullptr)
        m_str.insert(size_t(iIndex), std::string(psz));
    return GetLength();
}

int CString::Delete(int iIndex, int nCount)
{
    iIndex = std::max(iIndex, 0);
    nCount = std::max(nCount, 0);
    // A start at or past the end deletes nothing; otherwise the count is cut to the bytes that
    // remain.
    if (iIndex < GetLength()) {
        nCount = std::min(nCount, GetLength() - iIndex);
        m_str.erase(size_t(iIndex), size_t(nCount));
    }
    return GetLength();
}

namespace {

template <class Pred> void TrimLeftIf(std::string &s, Pred trimmed)
{
    // Erases the run of characters at the front for which the predicate holds, stepping a whole
    // character at a time.
    size_t i = 0;
    while (i < s.size()) {
        int n = CharLen(s, i);
        if (!trimmed(s.data() + i, n))
            break;
        i += size_t(n);
    }
    s.erase(0, i);
}

template <class Pred> void TrimRightIf(std::string &s, Pred trimmed)
{
    // keep marks the end of the last character that is not trimmed. The walk goes forward because
    // trail bytes cannot be recognised from the end; e.g. "ab  " leaves keep at 2.
    size_t keep = 0;
    for (size_t i = 0; i < s.size();) {
        int n = CharLen(s, i);
        i += size_t(n);
        // The predicate gets the start of the character just stepped over.
        if (!trimmed(s.data() + i - n, n))
            keep = i;
    }
    s.resize(keep);
}

auto SpaceTest()
{
    // Only one-byte characters can be white space.
    return [](const char *p, int n) { return n == 1 && IsSpaceChar(*p); };
}

auto CharTest(char ch)
{
    return [ch](const char *p, int n) { return n == 1 && *p == ch; };
}

auto SetTest(const char *pszSet)
{
    // The lambda holds the set pointer, not a copy, so the set must outlive the trim call.
    return [pszSet](const char *p, int n) { return SetContains(pszSet, p, n); };
}

} // namespace

CString &CString::Trim()
{
    // Right side first, then left; the result is the same either way, and the right trim leaves
    // less for the left one to walk.
    return TrimRight().TrimLeft();
}

CString &CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString &CString::Trim(const char *pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString &CString::TrimLeft()
{
    TrimLeftIf(m_str, SpaceTest());
    return *this;
}

CString &CString::TrimLeft(char chTarget)
{
    TrimLeftIf(m_str, CharTest(chTarget));
    return *this;
}

CString &CString::TrimLeft(const char *pszTargets)
{
    // The set is copied into a local so that it stays valid while m_str is erased, even when
    // pszTargets points into this string.
    std::string set(pszTargets != nullptr ? pszTargets : "");
    TrimLeftIf(m_str, SetTest(set.c_str()));
    return *this;
}

CString &CString::TrimRight()
{
    TrimRightIf(m_str, SpaceTest());
    return *this;
}

CString &CString::TrimRight(char chTarget)
{
    TrimRightIf(m_str, CharTest(chTarget));
    return *this;
}

CString &CString::TrimRight(const char *pszTargets)
{
    std::string set(pszTargets != nullptr ? pszTargets : "");
    TrimRightIf(m_str, SetTest(set.c_str()));
    return *this;
}

void CString::Format(const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    // The format is loaded into its own CString; a missing id leaves it empty, and the result is
    // then empty too.
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format.GetString(), args);
    va_end(args);
}

namespace {

// Formats into a new string: an argument may point into the string being changed.
std::string FormatText(const char *pszFormat, va_list args)
{
    // A null format gives empty text.
    if (pszFormat == nullptr)
        return std::string();
    va_list sizing;
    // vsnprintf uses up a va_list, so a copy sizes the text and the original list writes it.
    va_copy(sizing, args);
    int nNeeded = std::vsnprintf(nullptr, 0, pszFormat, sizing);
    va_end(sizing);
    // A zero length or a formatting error gives empty text.
    if (nNeeded <= 0)
        return std::string();
    std::string text(size_t(nNeeded), '\0');
    // The size passed includes the terminator slot that std::string keeps after size(); e.g. "%d"
    // with 42 needs 2 bytes and writes into 3.
    std::vsnprintf(text.data(), text.size() + 1, pszFormat, args);
    return text;
}

} // namespace

void CString::FormatV(const char *pszFormat, va_list args)
{
    m_str = FormatText(pszFormat, args);
}

void CString::AppendFormat(const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    AppendFormatV(format.GetString(), args);
    va_end(args);
}

void CString::AppendFormatV(const char *pszFormat, va_list args)
{
    m_str += FormatText(pszFormat, args);
}

BOOL CString::LoadString(UINT nID)
{
    const char *text = AfxLookupString(nID);
    if (text == nullptr)
        return FALSE;
    // The table text is copied; on failure m_str keeps its old content.
    m_str = text;
    return TRUE;
}

CString operator+(const CString &a, const CString &b)
{
    // Each operator+ copies the left operand and appends the right one, leaving both inputs
    // unchanged.
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString &a, const char *b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char *a, const CString &b)
{
    // A pointer on the left goes through the const char * constructor, so a null pointer gives an
    // empty start and a value below 0x10000 loads a string id.
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString &a, char b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString &b)
{
    // A char on the left uses the explicit (ch, 1) constructor, giving a one-byte string.
    CString result(a);
    result += b;
    return result;
}

void PrintTo(const CString &str, std::ostream *os)
{
    static const char kHex[] = "0123456789ABCDEF";
    *os << '"' << GbkToUtf8(std::string_view(str.GetString(), size_t(str.GetLength()))) << "\" [";
    for (int i = 0; i < str.GetLength(); ++i) {
        // Each byte is printed as two upper-case hex digits, separated by spaces; e.g. 0xB0 0xA1
        // prints "B0 A1".
        auto b = static_cast<unsigned char>(str.GetAt(i));
        if (i > 0)
            *os << ' ';
        *os << kHex[b >> 4] << kHex[b & 15];
    }
    *os << ']';
}
