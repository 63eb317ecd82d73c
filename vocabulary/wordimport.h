#pragma once
// The vocabulary book's import of a word text file (one word a line). The file is read one line
// at a time through a fixed buffer, so neither a huge file nor a huge line is ever held in
// memory, and every word is stored in one transaction: the book gets all of the file or none.

#include <functional>
#include <string>

#include "platform/platform.h"

// A line longer than this many bytes (its line end not counted) is no word: the book's column
// holds 100.
inline constexpr int kMaxWordLineBytes = 100;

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

private:
    bool Fill();

    int m_fd = -1;
    std::string m_buffer;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    bool m_bSkipLineFeed = false; // the last line ended in CR: a LF next belongs to it
    bool m_bFailed = false;
};

enum class WordImportStatus {
    Done,
    FileUnreadable, // the file cannot be opened
    ReadFailed,     // the file could not be read to its end; nothing stored
    BookUnopened,   // the vocabulary book cannot be opened
    StoreFailed,    // a word or the transaction could not be written; nothing stored
};

struct WordImportResult
{
    WordImportStatus status = WordImportStatus::Done;
    int nImported = 0; // words stored (a word already in the book is not)
    int nRefused = 0;  // lines skipped as too long or holding control characters
};

// Reads the file once to count its words (n), then stores them in the book (a UTF-8 path) in
// one transaction, calling progress(i, n) after word i of n. Runs on the calling thread.
WordImportResult ImportWordFile(const CString &strFilePath, const CString &strBookUtf8Path,
                                const std::function<void(int i, int n)> &progress);
