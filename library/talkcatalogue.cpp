/*
 * Builds the catalogue's statements, checking sort key and category before they are spliced into
 * statement text. Turns each catalogue row into a talk's tree item text and file paths, and reads
 * the id and media name back from that text. A media file counts as downloaded only while the
 * downloader's mark beside it is absent. TalkDbConnection holds the pane's connection for one
 * routine and closes it on destruction.
 */
#include "library/talkcatalogue.h"

#include <cstring>

#include <sys/stat.h>

#include "app/quillmerereader.h"
#include "platform/core/textchecks.h"
#include "playback/talkfilenames.h"

namespace {

// These are the only sort keys BuildTalkListSql accepts, each compared whole and case-sensitively.
const char *const kSortKeys[] = {"id", "speaker", "title", "vedioname", "duration", "wordfrq"};

// A regular file (a folder of the name is no media).
bool IsExistingFile(const CString &strPath)
{
    struct stat st;
    return stat(ToOsPath(strPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

CString CellText(const SqlTable &table, int nRow, int nColumn)
{
    const char *pszCell = table.Cell(nRow, nColumn);
    return pszCell ? CString(pszCell) : CString();
}

bool IsTalkCategory(const CString &strCategory)
{
    return IsAllDigits(strCategory);
}

bool IsTalkSortKey(const CString &strSortKey)
{
    for (const char *pszKey : kSortKeys)
        if (strSortKey == pszKey)
            return true;
    return false;
}

BOOL BuildTalkListSql(const CString &strCategory, const CString &strSortKey, CString &strSql)
{
    // An empty category is allowed and picks the all-categories statement. Otherwise only digits
    // such as "12" can replace tmpcategoryid.
    if ((!strCategory.IsEmpty() && !IsTalkCategory(strCategory)) || !IsTalkSortKey(strSortKey)) {
        AfxTrace(TraceLevel::Warning, "catalogue: refused category \"%s\" or sort key \"%s\"",
                 strCategory.GetString(), strSortKey.GetString());
        return FALSE;
    }
    CString strText = strCategory.IsEmpty() ? kSqlTalksByKey : kSqlTalksOfCategoryByKey;
    strText.Replace("tmpcategoryid", strCategory);
    strText.Replace("tmpsortkeyword", strSortKey);
    strSql = strText;
    return TRUE;
}

bool IsPlainMediaName(const CString &strName)
{
    return !strName.IsEmpty() && strName.Find('\\') < 0 && strName.Find('/') < 0
           && strName.Find("..") < 0 && strName.Find("    ") < 0 && !HasControlCharacter(strName);
}

CString FindTalkMediaName(const CString &strPlaylistDir, const CString &strVedioName,
                          const TalkFileTest &fileExists, bool *pbFound)
{
    // Each try overwrites *pbFound, so at the end it tells the result for the last name tried.
    const auto exists = [&](const CString &strName) {
        const bool bFound =
            fileExists ? fileExists(strName) : IsDownloadedMedia(strPlaylistDir + strName);
        if (pbFound)
            *pbFound = bFound;
        return bFound;
    };
    if (exists(strVedioName))
        return strVedioName;
    // Only names ending in ".mp4" get variants, tried in this order after the name itself.
    if (strVedioName.Right(4) == ".mp4")
        for (const char *pszVariant : {".mp3", "-480p.mp4", "-light.mp4"}) {
            const CString strName = ReplaceFileExtension(strVedioName, pszVariant);
            if (exists(strName))
                return strName;
        }
    return strVedioName;
}

CString DownloadMarkPathOf(const CString &strMediaPath)
{
    // One buffer: a listing asks for the mark of every downloaded talk.
    CString strMark;
    // 11 is "." plus ".validator", so the buffer never grows: "C:\a\b.mp4" becomes
    // "C:\a\.b.mp4.validator", and "b.mp4" with no backslash becomes ".b.mp4.validator".
    strMark.Preallocate(strMediaPath.GetLength() + 11);
    strMark = strMediaPath;
    strMark.Insert(strMediaPath.ReverseFind('\\') + 1, '.');
    strMark += ".validator";
    return strMark;
}

bool IsDownloadedMedia(const CString &strMediaPath)
{
    return IsExistingFile(strMediaPath) && !IsExistingFile(DownloadMarkPathOf(strMediaPath));
}

CString SubtitleScriptPathOf(const CString &strMediaPath)
{
    CString strPath = ReplaceFileExtension(strMediaPath, ".script");
    strPath = ReplaceInFileName(strPath, "-light", "");
    return ReplaceInFileName(strPath, "-480p", "");
}

TalkRow ReadTalkRow(const SqlTable &table, int nRow, const CString &strPlaylistDir,
                    const CString &strLang, const TalkFileTest &fileExists)
{
    const bool bEnglish = strLang == "eng";
    TalkRow row;
    row.strId = CellText(table, nRow, 0);
    const CString strVedioName = CellText(table, nRow, 8);
    // A name failing the check leaves the media name, media path and script path empty, and the
    // item shows an empty media field.
    if (IsPlainMediaName(strVedioName)) {
        row.strMediaName =
            FindTalkMediaName(strPlaylistDir, strVedioName, fileExists, &row.bMediaFound);
        row.strMediaPath = strPlaylistDir + row.strMediaName;
        // Only the file name changes: naming the short name spares scanning the folder's text.
        row.strScriptPath = strPlaylistDir + SubtitleScriptPathOf(row.strMediaName);
    } else {
        AfxTrace(TraceLevel::Warning, "catalogue: talk %s names no plain media file",
                 row.strId.GetString());
    }
    // [id][title][speaker][media name][date]: built in one buffer, as every row of a long
    // listing makes one.
    const char *const pszParts[] = {row.strId.GetString(), table.Cell(nRow, bEnglish ? 4 : 5),
                                    table.Cell(nRow, bEnglish ? 6 : 7),
                                    row.strMediaName.GetString(), table.Cell(nRow, 3)};
    // The count starts at 1 for the newline and adds two brackets per part; a NULL cell adds
    // nothing, so the preallocation fits exactly.
    int nLength = 1;
    for (const char *pszPart : pszParts)
        nLength += 2 + (pszPart ? int(std::strlen(pszPart)) : 0);
    row.strItemText.Preallocate(nLength);
    for (const char *pszPart : pszParts) {
        row.strItemText += '[';
        if (pszPart)
            row.strItemText += pszPart;
        row.strItemText += ']';
    }
    row.strItemText += '\n';
    row.strItemText.Replace('*', '\'');
    return row;
}

CString TalkIdOfItem(const CString &strItemText)
{
    // Below 1 also rejects a leading "]"; "[ 42 ][..." gives "42".
    const int nClose = strItemText.Find(']');
    if (nClose < 1)
        return "";
    CString strId = strItemText.Mid(1, nClose - 1);
    strId.Trim();
    return strId;
}

CString MediaNameOfItem(const CString &strItemText)
{
    int nExtension = strItemText.Find(".mp4");
    if (nExtension < 0)
        nExtension = strItemText.Find(".mp3");
    if (nExtension < 0)
        return strItemText.Left(3);
    // The name starts after the last "[" before the extension. In "[7][T][S][Foo.mp4]", nExtension
    // is 13 and nOpen 9, so Mid(10, 7) gives "Foo.mp4".
    const int nOpen = strItemText.Left(nExtension).ReverseFind('[');
    const CString strName = strItemText.Mid(nOpen + 1, nExtension + 4 - (nOpen + 1));
    return IsPlainMediaName(strName) ? strName : CString();
}

TalkDbConnection::TalkDbConnection(CPlayListPane &pane, const char *pszFailureText) : m_pane(pane)
{
    const CString strOsPath = pane.FilePathToUtf8(theApp.m_strTalkDbPath);
    // An empty name would open a private temporary database instead of failing.
    int nResult = SQLITE_CANTOPEN;
    // Both the converted path and the configured path must be non-empty before the open is tried.
    if (!strOsPath.IsEmpty() && !theApp.m_strTalkDbPath.IsEmpty())
        nResult =
            sqlite3_open_v2(strOsPath.GetString(), &pane.m_pTalkDb, SQLITE_OPEN_READWRITE, nullptr);
    if (nResult != SQLITE_OK) {
        TRACE("catalogue: cannot open %s: %s", theApp.m_strTalkDbPath.GetString(),
              sqlite3_errstr(nResult));
        // A failed sqlite3_open_v2 may still leave a handle that needs closing; closing a null
        // handle does nothing.
        sqlite3_close(pane.m_pTalkDb);
        pane.m_pTalkDb = nullptr;
        theApp.PostStatusMessage(pszFailureText, "error", 5000);
    }
}

TalkDbConnection::~TalkDbConnection()
{
    // This runs whether or not the open succeeded, and resetting the pointer makes the bool test
    // false afterwards.
    sqlite3_close(m_pane.m_pTalkDb);
    m_pane.m_pTalkDb = nullptr;
}
