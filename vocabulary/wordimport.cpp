#include "vocabulary/wordimport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/paths.h"
#include "platform/core/textchecks.h"
#include "vocabulary/exercisedb.h"
#include "vocabulary/vocabbooksql.h"

namespace {

constexpr size_t kReadBytes = 64 * 1024;

// The first CR or LF of the bytes, or null.
const char *FindLineEnd(const char *p, size_t n)
{
    const char *pLf = static_cast<const char *>(std::memchr(p, '\n', n));
    const char *pCr = static_cast<const char *>(std::memchr(p, '\r', pLf ? size_t(pLf - p) : n));
    return pCr ? pCr : pLf;
}

// The book inside one transaction: every insert counts only once Commit succeeds.
class BookTransaction
{
public:
    explicit BookTransaction(const CString &strUtf8Path)
    {
        if (sqlite3_open_v2(strUtf8Path, &m_pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
            return;
        }
        m_bBegun = Exec("begin;");
        m_bReady =
            m_bBegun && Exec(kVocabBookCreateSql)
            && sqlite3_prepare_v2(m_pDb, kVocabBookInsertSql, -1, &m_pInsert, nullptr) == SQLITE_OK;
    }
    ~BookTransaction()
    {
        sqlite3_finalize(m_pInsert);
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
        sqlite3_bind_text(m_pInsert, 1, strWord, strWord.GetLength(), SQLITE_STATIC);
        const int nResult = sqlite3_step(m_pInsert);
        sqlite3_reset(m_pInsert);
        return nResult;
    }
    bool Commit()
    {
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

} // namespace

BOOL CWordLineReader::Open(const CString &strPath)
{
    Close();
    const int fd = open(ToOsPath(strPath).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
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
    m_bFailed = m_fd < 0 || lseek(m_fd, 0, SEEK_SET) != 0;
    return m_bFailed ? FALSE : TRUE;
}

bool CWordLineReader::Fill()
{
    m_nPos = m_nEnd = 0;
    if (m_bFailed)
        return false;
    ssize_t nRead;
    do
        nRead = read(m_fd, m_buffer.data(), m_buffer.size());
    while (nRead < 0 && errno == EINTR);
    m_bFailed = nRead < 0;
    m_nEnd = nRead > 0 ? size_t(nRead) : 0;
    return m_nEnd > 0;
}

CWordLineReader::Line CWordLineReader::Next(CString &strWord)
{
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
    CString strLine(line, int(nLine));
    strLine.Trim();
    if (HasControlCharacter(strLine))
        return Line::Refused;
    if (strLine.GetLength() < 2)
        return Line::Empty;
    strWord = exercisedb::StoredText(strLine);
    return Line::Word;
}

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
    for (Line line; (line = reader.Next(strWord)) != Line::End;) {
        if (line == Line::Failed) {
            result.status = WordImportStatus::ReadFailed;
            return result;
        }
        nWords += line == Line::Word ? 1 : 0;
        result.nRefused += line == Line::Refused ? 1 : 0;
    }
    if (!reader.Rewind()) {
        result.status = WordImportStatus::ReadFailed;
        return result;
    }

    BookTransaction book(strBookUtf8Path);
    if (!book.IsOpen()) {
        result.status = WordImportStatus::BookUnopened;
        return result;
    }
    result.status = book.IsReady() ? WordImportStatus::Done : WordImportStatus::StoreFailed;
    int i = 0;
    while (result.status == WordImportStatus::Done) {
        const Line line = reader.Next(strWord);
        if (line == Line::End)
            break;
        if (line == Line::Failed)
            result.status = WordImportStatus::ReadFailed;
        if (line != Line::Word)
            continue;
        const int nStep = book.Insert(strWord);
        if (nStep == SQLITE_DONE)
            ++result.nImported;
        else if (nStep != SQLITE_CONSTRAINT)
            result.status = WordImportStatus::StoreFailed;
        // The file may have grown since it was counted: the bar's end moves with it.
        if (progress)
            progress(i, std::max(nWords, i + 1));
        ++i;
    }
    if (result.status == WordImportStatus::Done && !book.Commit())
        result.status = WordImportStatus::StoreFailed;
    if (result.status != WordImportStatus::Done) {
        AfxTrace(TraceLevel::Warning, "word import from %s: nothing stored (%s)",
                 strFilePath.GetString(), book.Error());
        result.nImported = 0;
    }
    return result;
}
