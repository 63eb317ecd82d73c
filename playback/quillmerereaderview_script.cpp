// The reading view's subtitle loading: the choice of loader, the subtitle database loader, the
// steps every loader shares, and the view's own query helpers.

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/quillmerereader.h"
#include "platform/core/trace.h"
#include "playback/quillmerereaderview.h"
#include "playback/subtitlefiles.h"
#include "playback/talkfilenames.h"

namespace {

const char kScriptQuery[] = "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,"
                            "chntxtlen,fgntxt,chntxt from tablename ;";

// The standard decimal conversion: leading digits count, anything else reads as 0; values
// beyond int are held at its ends.
int CellNumber(const char *pszCell)
{
    if (!pszCell)
        return 0;
    const char *p = pszCell;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long nValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (nValue <= INT_MAX) // beyond int it is held at the end anyway
            nValue = nValue * 10 + (*p - '0');
    return int(std::clamp<long long>(bNegative ? -nValue : nValue, INT_MIN, INT_MAX));
}

// The codes of subtitle files and their stand-ins in the English text. Each stand-in has the
// byte length of what it replaces, so that the positions stored in the database still address
// the text. Where two codes start alike the longer comes first.
struct TextCode
{
    std::string_view code;
    std::string_view standIn;
};
constexpr TextCode kEnglishCodes[] = {{"*", "'"},       {"—", "--"},          {"<i>", "---"},
                                      {"</i>", "----"}, {"0000,,", "------"}, {"0000,", "-----"},
                                      {"\\N", "--"},    {"{\\r}", "----"}};

// The bytes a code can start with.
constexpr std::array<bool, 256> kStartsEnglishCode = [] {
    std::array<bool, 256> starts{};
    for (const TextCode &code : kEnglishCodes)
        starts[static_cast<unsigned char>(code.code.front())] = true;
    return starts;
}();

// One pass over the text, character by character, in place. The stand-ins are all ASCII and hold
// no character of any code, so this gives what replacing each code in turn over the whole text
// gives.
CString CleanEnglish(const char *pszText)
{
    CString strText(pszText ? pszText : "");
    const int nLength = strText.GetLength();
    char *p = strText.GetBuffer();
    for (int i = 0; i < nLength;) {
        const auto ch = static_cast<unsigned char>(p[i]);
        if (ch < 0x80 && !kStartsEnglishCode[ch]) { // a character of its own, starting no code
            ++i;
            continue;
        }
        const std::string_view rest(p + i, size_t(nLength - i));
        const TextCode *pFound = nullptr;
        for (const TextCode &code : kEnglishCodes)
            if (rest.front() == code.code.front() && rest.starts_with(code.code)) {
                pFound = &code;
                break;
            }
        if (pFound) {
            std::memcpy(p + i, pFound->standIn.data(), pFound->standIn.size());
            i += int(pFound->code.size());
        } else {
            i += GbkCharLength(p + i, nLength - i);
        }
    }
    strText.ReleaseBuffer(nLength);
    return strText;
}

// Replaces each code in turn, as removing one may join the parts of another; a code that does not
// occur in the text costs only the search for it.
CString CleanChinese(const char *pszText)
{
    CString strText(pszText ? pszText : "");
    const auto replace = [&strText](const char *pszCode, const char *pszNew) {
        if (std::strstr(strText.GetString(), pszCode))
            strText.Replace(pszCode, pszNew);
    };
    replace("*", "'");
    replace("—", "--");
    for (const char *pszCode : {"<i>", "</i>", "0000,,", "0000,", "\\N", "{\\r}"})
        replace(pszCode, "");
    if (strText == "tmpchntxt")
        strText.Empty();
    return strText;
}

// A stored range that is negative, overflows or lies outside the joined text addresses nothing:
// it becomes empty, so the sentence is never highlighted and no sum over it wraps.
void ClearRangesOutside(int nTextLength)
{
    const int nCount = std::clamp(theApp.m_nLineCount, 0, MAX_SENTENCE_COUNT);
    for (int i = 0; i < nCount; ++i) {
        SentenceRecord &record = theApp.m_SentenceTable[i];
        const long long nStart = record.fgnstartpos;
        const long long nLength = record.fgntxtlen;
        if (nStart < 0 || nLength < 0 || nStart + nLength > nTextLength)
            record.fgnstartpos = record.fgntxtlen = 0;
    }
}

} // namespace

void CQuillmereReaderView::LoadSubtitleForMedia()
{
    // The file loaders find the encoding of the file as they read it (ReadSubtitleLines).
    const CString strKind = FileExtensionOf(theApp.m_strCurScriptPath);
    if (strKind == ".script")
        LoadScriptDb();
    else if (strKind == ".srt")
        ParseSrt();
    else if (strKind == ".ass")
        ParseAss();
    else if (strKind == ".lrc")
        ParseLrc();
}

void CQuillmereReaderView::PrepareSubtitleLoad()
{
    theApp.m_nLastEndTime = 0;

    // No wrapping until a layout sets its own.
    CDC *pDC = GetDC();
    if (pDC) {
        GetRichEditCtrl().SetTargetDevice(*pDC, 500000);
        ReleaseDC(pDC);
    }

    m_arrMarkSentence.RemoveAll();
    m_bWordMarks = 0;
    m_bPhraseMarks = 0;
    m_bAutoLookup = 0;

    std::memset(theApp.m_SentenceTable, 0, sizeof theApp.m_SentenceTable);
    std::memset(theApp.m_arrSentenceOffset, 0, sizeof theApp.m_arrSentenceOffset);
    theApp.m_arrChnLines.RemoveAll();
    theApp.m_arrEngLines.RemoveAll();
}

void CQuillmereReaderView::CompleteSubtitleLoad(const CString &strJoinedText)
{
    // The text and the program's text format in one step, as the text format would leave it.
    FillTextFormat();
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    ctrl.SetBackgroundColor(FALSE, theApp.m_crBack);
    ctrl.SetTextWithFormat(strJoinedText, m_cfWork);
    m_bSyncCharFormat = TRUE;
    theApp.m_strScriptLoaded = "true";
    m_bPositionsPending = true;
    SetTimer(5000, 500, nullptr); // records each sentence's display line once playing
}

void CQuillmereReaderView::LoadScriptDb()
{
    PrepareSubtitleLoad();
    theApp.m_nLineCount = 0;

    // Read-write without create: a missing file fails here and no empty database appears.
    const CString strDbPath = theApp.FilePathToUtf8(theApp.m_strCurScriptPath);
    m_nDbResult = sqlite3_open_v2(strDbPath, &m_pDb, SQLITE_OPEN_READWRITE, nullptr);
    const bool bOpened = m_nDbResult == SQLITE_OK;
    const QueryResult *pResult = bOpened ? GetTable(kScriptQuery) : nullptr;
    // SQLite reads the file lazily: a file that is not a database fails only at the query, and
    // counts as one that cannot be opened.
    if (!bOpened || m_nDbResult == SQLITE_NOTADB || m_nDbResult == SQLITE_CORRUPT) {
        AfxTrace(TraceLevel::Warning, "subtitle database %s: %s", strDbPath.GetString(),
                 m_pDb ? sqlite3_errmsg(m_pDb) : "cannot open");
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        theApp.PostStatusMessage("打开播放数据文件失败!", "error", 5000);
        return;
    }

    CString strJoined;
    if (pResult && pResult->nRow > 0) {
        int nRows = pResult->nRow;
        if (nRows > MAX_SENTENCE_COUNT) {
            nRows = MAX_SENTENCE_COUNT;
            theApp.PostStatusMessage("字幕超过3000句，只载入了前3000句！", "warning", 5000);
        }
        theApp.m_nLineCount = nRows;
        theApp.m_arrEngLines.SetSize(nRows);
        theApp.m_arrChnLines.SetSize(nRows);
        CString *pEnglish = theApp.m_arrEngLines.GetData();
        CString *pChinese = theApp.m_arrChnLines.GetData();
        for (int i = 0; i < nRows; ++i) {
            SentenceRecord &record = theApp.m_SentenceTable[i];
            record.linecnt = CellNumber(GetCell(pResult, i, 0));
            record.starttime = CellNumber(GetCell(pResult, i, 1));
            record.endtime = CellNumber(GetCell(pResult, i, 2));
            record.fgnstartpos = CellNumber(GetCell(pResult, i, 3));
            record.fgntxtlen = CellNumber(GetCell(pResult, i, 4));
            record.chnstartpos = CellNumber(GetCell(pResult, i, 5));
            record.chntxtlen = CellNumber(GetCell(pResult, i, 6));
            theApp.m_nLastEndTime = record.endtime;

            pEnglish[i] = CleanEnglish(GetCell(pResult, i, 7));
            pChinese[i] = CleanChinese(GetCell(pResult, i, 8));
        }
        long long nJoined = 0;
        for (int i = 0; i < nRows; ++i)
            nJoined += pEnglish[i].GetLength();
        if (nJoined <= INT_MAX)
            strJoined.Preallocate(int(nJoined));
        for (int i = 0; i < nRows; ++i)
            strJoined += pEnglish[i];
    }
    ClearRangesOutside(strJoined.GetLength());
    m_pTableResult.reset(); // the texts now live in the model
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    CompleteSubtitleLoad(strJoined);
}

int CQuillmereReaderView::IsMostlySingleByte(CString strText)
{
    return IsMostlySingleByteText(strText);
}

CQuillmereReaderView::QueryResult *
CQuillmereReaderView::GetTable(const char *pszSql, const std::vector<SqlValue> &params)
{
    if (!m_pTableResult)
        m_pTableResult = std::make_unique<QueryResult>();
    m_nDbResult = RunSqlTable(m_pDb, pszSql, params, *m_pTableResult, "reading view");
    return m_nDbResult == SQLITE_OK ? m_pTableResult.get() : nullptr;
}

const char *CQuillmereReaderView::GetCell(const QueryResult *pResult, int nRow, int nColumn) const
{
    return pResult ? pResult->Cell(nRow, nColumn) : nullptr;
}
