/*
 * Imports a word list file into a vocabulary book database in two passes. The first pass reads
 * every line through CWordLineReader and counts words and refused lines, while CWordFileCensus
 * examines every byte read to judge the file as UTF-8, code-page text or no text. The second pass
 * rewinds, reads as UTF-8 if so judged, and inserts each word into the book inside one
 * transaction, skipping words already there. Any failure rolls the transaction back, so the book
 * gets either all the file's new words or none.
 */
#include "vocabulary/wordimport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/textchecks.h"
#include "vocabulary/exercisedb.h"
#include "vocabulary/vocabbooksql.h"

namespace {

// A line may span several fills of a buffer this size.
constexpr size_t kReadBytes = 64 * 1024;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The first CR or LF of the bytes, or null.
const char *FindLineEnd(const char *p, size_t n)
{
    const char *pLf = static_cast<const char *>(std::memchr(p, '\n', n));
    // The CR search stops at the LF, so in "a\r\nb" the CR at index 1 is found. Next then skips
    // the LF that follows it.
    const char *pCr = static_cast<const char *>(std::memchr(p, '\r', pLf ? size_t(pLf - p) : n));
    return pCr ? pCr : pLf;
}

// The book inside one transaction: every insert counts only once Commit succeeds.
class BookTransaction
{
public:
    explicit BookTransaction(const CString &strUtf8Path)
    {
        // sqlite3_open_v2 can return a handle even on failure, so it is closed here. A null m_pDb
        // then makes IsOpen false.
        if (sqlite3_open_v2(strUtf8Path, &m_pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
            return;
        }
        m_bBegun = Exec("begin;");
        // Ready needs the transaction begun, the create statement run and the insert prepared. A
        // book that opens but is not ready gives StoreFailed.
        m_bReady =
            m_bBegun && Exec(kVocabBookCreateSql)
            && sqlite3_prepare_v2(m_pDb, kVocabBookInsertSql, -1, &m_pInsert, nullptr) == SQLITE_OK;
    }
    ~BookTransaction()
    {
        sqlite3_finalize(m_pInsert);
        // Without a successful Commit the open transaction is rolled back here, so an early return
        // stores nothing.
        if (m_bBegun)
            Exec("rollback;");
        sqlite3_close(m_pDb);
    }
    BookTransaction(const BookTransaction &) = delete;
    BookTransaction &operator=(const BookTransaction &) = delete;

    bool IsOpen() const { return m_pDb != nullptr; }
    bool IsReady() const { return m_bReady; }
    // SQLITE_DONE for a stored word, SQLITE_CONSTRAINT for one already in the book.
    int Insert(const CString &strWord)
    {
        // SQLITE_STATIC means strWord must last through the step. The reset below ends that use
        // before the caller changes the string.
        sqlite3_bind_text(m_pInsert, 1, strWord, strWord.GetLength(), SQLITE_STATIC);
        const int nResult = sqlite3_step(m_pInsert);
        sqlite3_reset(m_pInsert);
        return nResult;
    }
    bool Commit()
    {
        // The statement is finalized first, so none is open when commit runs. If commit fails,
        // m_bBegun stays true and the destructor rolls back.
        sqlite3_finalize(m_pInsert);
        m_pInsert = nullptr;
        if (!Exec("commit;"))
            return false;
        m_bBegun = false;
        return true;
    }
    const char *Error() const { return m_pDb ? sqlite3_errmsg(m_pDb) : "not opened"; }

private:
    bool Exec(const char *pszSql)
    {
        return sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3 *m_pDb = nullptr;
    sqlite3_stmt *m_pInsert = nullptr;
    bool m_bBegun = false;
    bool m_bReady = false;
};

// A file with more bad bytes than one in this many is no text.
constexpr unsigned long long kBytesPerBadByte = 8;

} // namespace

void CWordFileCensus::Add(std::string_view bytes)
{
    // Only the first three bytes over all calls go into m_head, so a mark split across two reads
    // is still seen.
    if (m_head.size() < kUtf8Mark.size())
        m_head.append(bytes.substr(0, kUtf8Mark.size() - m_head.size()));
    m_nBytes += bytes.size();
    for (const char ch : bytes) {
        const auto by = static_cast<unsigned char>(ch);
        // Control bytes other than tab, LF, VT, FF and CR, plus DEL, count as bad under either
        // encoding.
        if ((by < 0x20 && by != '\t' && by != '\n' && by != '\v' && by != '\f' && by != '\r')
            || by == 0x7F)
            ++m_nControl;
        AddGbk(by);
        AddUtf8(by);
    }
}

// Characters of the code page as read as GB18030: one byte below 0x80; a lead byte 0x81-0xFE and
// a trail 0x40-0x7E or 0x80-0xFE; or lead, digit, lead, digit. A byte that breaks a character
// counts its lead as bad and starts anew.
void CWordFileCensus::AddGbk(unsigned char by)
{
    const bool bLead = by >= 0x81 && by <= 0xFE, bDigit = by >= '0' && by <= '9';
    switch (m_nGbkState) {
    // After a lead byte, a trail byte ends a two-byte character and a digit starts the four-byte
    // form.
    case 1:
        if ((by >= 0x40 && by <= 0x7E) || (by >= 0x80 && by <= 0xFE)) {
            m_nGbkState = 0;
            return;
        }
        if (bDigit) {
            m_nGbkState = 2;
            return;
        }
        break;
    case 2:
        if (bLead) {
            m_nGbkState = 3;
            return;
        }
        break;
    case 3:
        if (bDigit) {
            m_nGbkState = 0;
            return;
        }
        break;
    default:
        if (bLead)
            m_nGbkState = 1;
        else if (by >= 0x80)
            ++m_nBadGbk;
        return;
    }
    // The byte that broke the character is read again from state 0. Example: 0x81 then a space
    // counts one bad byte, and the space is then plain ASCII.
    ++m_nBadGbk;
    m_nGbkState = 0;
    AddGbk(by);
}

void CWordFileCensus::AddUtf8(unsigned char by)
{
    // After one bad sequence the file is not UTF-8, and the rest is skipped.
    if (m_bBadUtf8)
        return;
    if (m_nUtf8Trail > 0) {
        // Only the first trail byte can have narrowed bounds, so they go back to 0x80-0xBF for any
        // later trail.
        m_bBadUtf8 = by < m_utf8Low || by > m_utf8High;
        --m_nUtf8Trail;
        m_utf8Low = 0x80;
        m_utf8High = 0xBF;
        return;
    }
    if (by < 0x80)
        return;
    m_bNonAscii = true;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up lie past U+10FFFF, so they
    // fall to the bad branch.
    if (by >= 0xC2 && by <= 0xDF) {
        m_nUtf8Trail = 1;
    } else if (by >= 0xE0 && by <= 0xEF) {
        m_nUtf8Trail = 2;
        m_utf8Low = by == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        m_utf8High = by == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (by >= 0xF0 && by <= 0xF4) {
        m_nUtf8Trail = 3;
        m_utf8Low = by == 0xF0 ? 0x90 : 0x80;
        m_utf8High = by == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        m_bBadUtf8 = true;
    }
}

CWordFileCensus::Kind CWordFileCensus::Verdict() const
{
    // Pure ASCII with no mark is left to the code page, which reads it the same way.
    const bool bUtf8 = m_head == kUtf8Mark || (m_bNonAscii && !m_bBadUtf8 && m_nUtf8Trail == 0);
    // A UTF-8 file ignores the GBK count. A GBK character still open at the end counts as one bad
    // byte.
    const unsigned long long nBad =
        m_nControl + (bUtf8 ? 0 : m_nBadGbk + (m_nGbkState != 0 ? 1 : 0));
    // Example: 100 bytes with 12 bad gives 96, not over 100, so text. With 13 bad it gives 104, so
    // no text.
    if (nBad * kBytesPerBadByte > m_nBytes)
        return Kind::NotText;
    return bUtf8 ? Kind::Utf8 : Kind::CodePage;
}

BOOL CWordLineReader::Open(const CString &strPath)
{
    Close();
    const int fd = open(ToOsPath(strPath).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // Only a regular file is taken. A directory or device is refused before any read.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        return FALSE;
    }
    m_fd = fd;
    m_buffer.resize(kReadBytes);
    return Rewind();
}

void CWordLineReader::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

BOOL CWordLineReader::Rewind()
{
    m_nPos = m_nEnd = 0;
    m_bSkipLineFeed = false;
    m_bFirstLine = true;
    // The census starts anew with each pass, so the second pass does not count the file twice.
    m_census = CWordFileCensus();
    // m_bFailed also stops Fill, so after a failed rewind Next returns Failed.
    m_bFailed = m_fd < 0 || lseek(m_fd, 0, SEEK_SET) != 0;
    return m_bFailed ? FALSE : TRUE;
}

bool CWordLineReader::Fill()
{
    m_nPos = m_nEnd = 0;
    if (m_bFailed)
        return false;
    // A read interrupted by a signal is retried. An error sets m_bFailed, while end of file just
    // gives 0 bytes.
    ssize_t nRead;
    do
        nRead = read(m_fd, m_buffer.data(), m_buffer.size());
    while (nRead < 0 && errno == EINTR);
    m_bFailed = nRead < 0;
    m_nEnd = nRead > 0 ? size_t(nRead) : 0;
    // Every byte read passes through the census, so a first pass of Next to the end sees the whole
    // file.
    m_census.Add(std::string_view(m_buffer.data(), m_nEnd));
    return m_nEnd > 0;
}

// A line ends at LF, CR or CR LF, or at end of file when at least one byte came after the last
// line end.
CWordLineReader::Line CWordLineReader::Next(CString &strWord)
{
    const bool bFirstLine = std::exchange(m_bFirstLine, false);
    // A line past the bound is only looked through for its end, never kept.
    char line[kMaxWordLineBytes];
    size_t nLine = 0;
    bool bTooLong = false;
    bool bAny = false;
    for (;;) {
        if (m_nPos == m_nEnd && !Fill()) {
            if (m_bFailed)
                return Line::Failed;
            if (!bAny)
                return Line::End;
            break;
        }
        const char *p = m_buffer.data() + m_nPos;
        // A CR ended the previous line, and an LF at the start of this call belongs to it, even
        // across a refill. So CR LF makes one line, not an extra empty one.
        if (m_bSkipLineFeed) {
            m_bSkipLineFeed = false;
            if (*p == '\n') {
                ++m_nPos;
                continue;
            }
        }
        bAny = true;
        const size_t nAvailable = m_nEnd - m_nPos;
        const char *pEnd = FindLineEnd(p, nAvailable);
        const size_t nPiece = pEnd ? size_t(pEnd - p) : nAvailable;
        // With a bound of N, a line of N bytes is kept and one of N+1 is refused, even when it is
        // split over several fills.
        if (!bTooLong && nLine + nPiece > size_t(kMaxWordLineBytes))
            bTooLong = true;
        else if (!bTooLong)
            nLine = size_t(std::copy(p, p + nPiece, line + nLine) - line);
        m_nPos += nPiece;
        if (pEnd) {
            m_bSkipLineFeed = *pEnd == '\r';
            ++m_nPos;
            break;
        }
    }
    if (bTooLong)
        return Line::Refused;
    std::string_view text(line, nLine);
    // The mark is stripped only from the first line of a UTF-8 pass.
    if (bFirstLine && m_bUtf8 && text.starts_with(kUtf8Mark))
        text.remove_prefix(kUtf8Mark.size());
    CString strLine = m_bUtf8 ? Utf8ToGbk(text) : CString(text.data(), int(text.size()));
    // A character of UTF-8 may take more bytes in the code page: the bound holds for the word.
    if (strLine.GetLength() > kMaxWordLineBytes)
        return Line::Refused;
    // Trimming comes before the length check, so a line of spaces or one ASCII letter gives Empty,
    // which is neither counted nor refused. One character of the code page is 2 bytes and is a
    // word.
    strLine.Trim();
    if (HasControlCharacter(strLine))
        return Line::Refused;
    if (strLine.GetLength() < 2)
        return Line::Empty;
    strWord = exercisedb::StoredText(strLine);
    return Line::Word;
}

// Refused counts come from the first pass. nImported comes from the second and is reset to 0 on
// any failure, because the rollback drops those words.
WordImportResult ImportWordFile(const CString &strFilePath, const CString &strBookUtf8Path,
                                const std::function<void(int i, int n)> &progress)
{
    using Line = CWordLineReader::Line;
    WordImportResult result;
    CWordLineReader reader;
    if (!reader.Open(strFilePath)) {
        result.status = WordImportStatus::FileUnreadable;
        return result;
    }
    int nWords = 0;
    CString strWord;
    // First pass: counts words for the progress bar and feeds the census. Nothing is stored.
    for (Line line; (line = reader.Next(strWord)) != Line::End;) {
        if (line == Line::Failed) {
            result.status = WordImportStatus::ReadFailed;
            return result;
        }
        nWords += line == Line::Word ? 1 : 0;
        result.nRefused += line == Line::Refused ? 1 : 0;
    }
    const CWordFileCensus::Kind kind = reader.Census().Verdict();
    if (kind == CWordFileCensus::Kind::NotText) {
        AfxTrace(TraceLevel::Warning, "word import from %s: no text file", strFilePath.GetString());
        // The refused count is cleared too, so a file judged no text reports only its status.
        result = WordImportResult();
        result.status = WordImportStatus::NotText;
        return result;
    }
    if (!reader.Rewind()) {
        result.status = WordImportStatus::ReadFailed;
        return result;
    }
    // The census verdict decides whether the second pass decodes lines as UTF-8.
    if (kind == CWordFileCensus::Kind::Utf8)
        reader.ReadAsUtf8();

    BookTransaction book(strBookUtf8Path);
    if (!book.IsOpen()) {
        result.status = WordImportStatus::BookUnopened;
        return result;
    }
    // When the book is open but not ready, the loop is skipped and the destructor rolls back.
    result.status = book.IsReady() ? WordImportStatus::Done : WordImportStatus::StoreFailed;
    int i = 0;
    while (result.status == WordImportStatus::Done) {
        const Line line = reader.Next(strWord);
        if (line == Line::End)
            break;
        // A read failure ends the loop at its condition, after the continue below.
        if (line == Line::Failed)
            result.status = WordImportStatus::ReadFailed;
        if (line != Line::Word)
            continue;
        const int nStep = book.Insert(strWord);
        // SQLITE_CONSTRAINT is a word already in the book. It is skipped and not counted, and the
        // import goes on.
        if (nStep == SQLITE_DONE)
            ++result.nImported;
        else if (nStep != SQLITE_CONSTRAINT)
            result.status = WordImportStatus::StoreFailed;
        // The file may have grown since it was counted: the bar's end moves with it.
        if (progress)
            progress(i, std::max(nWords, i + 1));
        // i counts words offered, whether imported or not. With 10 counted and 12 found, the last
        // calls are (10, 11) and (11, 12).
        ++i;
    }
    // Commit happens only on a clean run. Otherwise BookTransaction's destructor rolls back at
    // return.
    if (result.status == WordImportStatus::Done && !book.Commit())
        result.status = WordImportStatus::StoreFailed;
    if (result.status != WordImportStatus::Done) {
        AfxTrace(TraceLevel::Warning, "word import from %s: nothing stored (%s)",
                 strFilePath.GetString(), book.Error());
        result.nImported = 0;
    }
    return result;
}
