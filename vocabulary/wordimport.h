#pragma once
// The vocabulary book's import of a word text file (one word a line). The file is read one line
// at a time through a fixed buffer, so neither a huge file nor a huge line is ever held in
// memory, and every word is stored in one transaction: the book gets all of the file or none.

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// A line longer than this many bytes (its line end not counted) is no word: the book's column
// holds 100.
inline constexpr int kMaxWordLineBytes = 100;

// What a word file's bytes are: text of the program's code page, UTF-8 text (by its mark, or
// because every byte of 0x80 and above is well-formed UTF-8), or no text: more than one byte in
// eight is a NUL, another control character (tab and the line ends are none) or no part of a
// character of its encoding. Random bytes and a file of NULs are no text; a text file with a few
// bad lines is text. The bytes are given piece by piece.
class CWordFileCensus
{
public:
    enum class Kind { CodePage, Utf8, NotText };

    void Add(std::string_view bytes);
    Kind Verdict() const;

private:
    void AddGbk(unsigned char by);
    void AddUtf8(unsigned char by);

    unsigned long long m_nBytes = 0;
    unsigned long long m_nControl = 0; // NULs and the other control characters
    unsigned long long m_nBadGbk = 0;  // bytes that start no character of the code page
    int m_nGbkState = 0; // bytes of a GBK or GB18030 character seen, 0 between characters
    std::string m_head;  // the first bytes, for the UTF-8 mark
    bool m_bNonAscii = false;
    bool m_bBadUtf8 = false;
    int m_nUtf8Trail = 0;                              // trail bytes still due
    unsigned char m_utf8Low = 0x80, m_utf8High = 0xBF; // the range of the next trail byte
};

// The lines of a word file: CR, LF and CR LF each end a line; the last line needs no end.
class CWordLineReader
{
public:
    enum class Line {
        Word,    // a word to store: trimmed, 2 or more bytes, in stored form ("'" as "*")
        Refused, // too long, or holding a NUL or another control character once trimmed
        Empty,   // blank or a single byte: no word, and nothing wrong with it
        End,
        Failed, // the file could not be read on
    };

    CWordLineReader() = default;
    ~CWordLineReader() { Close(); }
    CWordLineReader(const CWordLineReader &) = delete;
    CWordLineReader &operator=(const CWordLineReader &) = delete;

    // FALSE when the path names no regular file that can be read (a folder, a device, a file
    // without permission).
    BOOL Open(const CString &strPath);
    void Close();
    // Back to the first line.
    BOOL Rewind();
    Line Next(CString &strWord);
    // The bytes read since the file was opened or rewound.
    const CWordFileCensus &Census() const { return m_census; }
    // Lines from here on are UTF-8, converted to program text (a leading mark dropped).
    void ReadAsUtf8() { m_bUtf8 = true; }

private:
    bool Fill();

    int m_fd = -1;
    std::string m_buffer;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    bool m_bSkipLineFeed = false; // the last line ended in CR: a LF next belongs to it
    bool m_bFailed = false;
    bool m_bUtf8 = false;
    bool m_bFirstLine = true; // the next line is the file's first: a UTF-8 mark may start it
    CWordFileCensus m_census;
};

enum class WordImportStatus {
    Done,
    FileUnreadable, // the file cannot be opened
    ReadFailed,     // the file could not be read to its end; nothing stored
    NotText,        // the file is no text file (CWordFileCensus); nothing stored
    BookUnopened,   // the vocabulary book cannot be opened
    StoreFailed,    // a word or the transaction could not be written; nothing stored
};

struct WordImportResult
{
    WordImportStatus status = WordImportStatus::Done;
    int nImported = 0; // words stored (a word already in the book is not)
    int nRefused = 0;  // lines skipped as too long or holding control characters
};

// Reads the file once to count its words (n) and to tell its kind, then, when it is text, stores
// them in the book (a UTF-8 path) in one transaction, calling progress(i, n) after word i of n.
// Runs on the calling thread.
WordImportResult ImportWordFile(const CString &strFilePath, const CString &strBookUtf8Path,
                                const std::function<void(int i, int n)> &progress);
