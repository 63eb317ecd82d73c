#pragma once
// CString: the program's byte string of GBK (code page 936) text, with the member API the
// program's code is written against. Lengths and indexes count bytes. Searches, replacements,
// trims and case changes work on whole characters: a trail byte such as 0x5C ('\\') or 'A' inside
// a double-byte character is never taken for a character of its own. Out-of-range arguments are
// clamped as the original does; nothing here throws.

#include <compare>
#include <concepts>
#include <cstdarg>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/types.h"

// True for a GBK lead byte (0x81-0xFE).
bool IsGbkLeadByte(unsigned char ch);

// Bytes (1, 2 or 4) of the character that starts at p, of which nRemaining bytes are available.
// A lead byte without a valid trail counts as a single byte, so malformed text is still walked
// safely; a GB18030 four-byte sequence (text from the system outside GBK) is kept whole.
int GbkCharLength(const char *p, int nRemaining);

class CString
{
public:
    CString() = default;
    // nullptr gives an empty string; a value below 0x10000 is a string id (MAKEINTRESOURCE)
    // and loads that string, as the original does.
    CString(const char *psz);
    CString(const unsigned char *psz);
    CString(const char *pch, int nLength);
    explicit CString(char ch, int nRepeat = 1);
    CString(std::string_view text);
    CString(const CString &) = default;
    CString(CString &&) noexcept = default;
    ~CString() = default;

    CString &operator=(const CString &) = default;
    CString &operator=(CString &&) noexcept = default;
    CString &operator=(const char *psz);
    CString &operator=(const unsigned char *psz);
    CString &operator=(char ch);
    CString &operator=(std::string_view text);

    CString &operator+=(const CString &str);
    CString &operator+=(const char *psz);
    CString &operator+=(char ch);

    // Size and access.
    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Index GetLength() reads the terminator; any other index out of range reads 0.
    char GetAt(int iChar) const;
    // An index out of range is ignored.
    void SetAt(int iChar, char ch);
    template <std::integral I> char operator[](I iChar) const { return GetAt(int(iChar)); }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }

    void SetString(const char *psz);
    void SetString(const char *pch, int nLength);
    void Append(const CString &str) { m_str += str.m_str; }
    void Append(const char *psz);
    void Append(const char *pch, int nLength);
    void AppendChar(char ch) { m_str += ch; }
    void Truncate(int nNewLength);

    // Raw buffer: write into it, then ReleaseBuffer. GetBuffer(n) keeps the current text and
    // gives room for at least n bytes plus the terminator.
    char *GetBuffer();
    char *GetBuffer(int nMinBufferLength);
    char *GetBufferSetLength(int nLength);
    // -1 takes the length up to the first terminator in the buffer.
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength);
    void Preallocate(int nLength);
    void FreeExtra();

    // Comparison: byte order (Compare) or with single-byte letters folded (CompareNoCase);
    // result < 0, 0 or > 0.
    int Compare(const char *psz) const;
    int CompareNoCase(const char *psz) const;

    // Searches return a byte index or -1 and match only at character boundaries.
    int Find(char ch, int iStart = 0) const;
    int Find(const char *pszSub, int iStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char *pszCharSet) const;

    // Extraction (byte counts, clamped to the string).
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char *pszCharSet) const;
    CString SpanExcluding(const char *pszCharSet) const;
    // Returns the next token after iStart, skipping leading delimiters; at the end returns an
    // empty string and sets iStart to -1.
    CString Tokenize(const char *pszTokens, int &iStart) const;

    // Changes in place. Case changes touch single-byte letters only.
    CString &MakeLower();
    CString &MakeUpper();
    CString &MakeReverse();
    // The Replace/Remove/Insert/Delete calls return the replacement count or new length as
    // the original does.
    int Replace(char chOld, char chNew);
    int Replace(const char *pszOld, const char *pszNew);
    int Remove(char ch);
    int Insert(int iIndex, char ch);
    int Insert(int iIndex, const char *psz);
    int Delete(int iIndex, int nCount = 1);

    // Without an argument these trim white space (space, \t, \n, \v, \f, \r).
    CString &Trim();
    CString &Trim(char chTarget);
    CString &Trim(const char *pszTargets);
    CString &TrimLeft();
    CString &TrimLeft(char chTarget);
    CString &TrimLeft(const char *pszTargets);
    CString &TrimRight();
    CString &TrimRight(char chTarget);
    CString &TrimRight(const char *pszTargets);

    // printf formatting. Pass a CString argument as (LPCTSTR)str or str.GetString().
    void Format(const char *pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // The format comes from the string table.
    void Format(UINT nFormatID, ...);
    void FormatV(const char *pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormat(const char *pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(UINT nFormatID, ...);
    void AppendFormatV(const char *pszFormat, va_list args) __attribute__((format(printf, 2, 0)));

    // Loads the string id from the table registered with AfxRegisterStringTable; FALSE (and
    // the string unchanged) when the id is missing.
    BOOL LoadString(UINT nID);

    friend bool operator==(const CString &a, const CString &b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString &a, const char *b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString &a, const CString &b)
    {
        return a.m_str.compare(b.m_str) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString &a, const char *b)
    {
        return a.Compare(b) <=> 0;
    }

    friend CString operator+(const CString &a, const CString &b);
    friend CString operator+(const CString &a, const char *b);
    friend CString operator+(const char *a, const CString &b);
    friend CString operator+(const CString &a, char b);
    friend CString operator+(char a, const CString &b);

private:
    std::string m_str;
};

// Prints the text as UTF-8 followed by its bytes in hex, so test failures read as text.
void PrintTo(const CString &str, std::ostream *os);
