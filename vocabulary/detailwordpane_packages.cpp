// The subtitle package store: SQLite files below theApp.m_strSubtitlesDir, each with the table
// tablename(strkeyword, DATA) that maps a media file's key to its zipped subtitle database.
// The program writes theApp.m_strSubtitleStorePath and reads every ".data" file of the folder.
// Each operation opens its file into the pane's connection and closes it before returning.

#include "app/quillmerereader.h"
#include "library/subtitlepackage.h"
#include "playback/talkfilenames.h"
#include "vocabulary/bufferutils.h"
#include "vocabulary/detailwordpane.h"

namespace {

constexpr const char *kCreateSql =
    "create table tablename( strkeyword varchar(200) primary key,  DATA blob );";
constexpr const char *kFindPackageSql = "select * from tablename where strkeyword = ?;";
constexpr const char *kInsertSql = "insert into tablename values(?, ?);";
constexpr int kDamagedMessageSeconds = 10;
constexpr int kKeyBufferSize = 200;

} // namespace

bool CDetailWordPane::openDatabase(const CString &strPath, int nFlags)
{
    if (sqlite3_open_v2(FilePathToUtf8(strPath), &m_pDb, nFlags, nullptr) == SQLITE_OK)
        return true;
    AfxTrace(TraceLevel::Warning, "database not opened: %s", strPath.GetString());
    closeDatabase();
    return false;
}

void CDetailWordPane::closeDatabase()
{
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
}

// 1 when the open file holds a row for the key, 0 when it does not or cannot be queried.
int CDetailWordPane::storeHoldsKey(const CString &strKey)
{
    const QueryResult *pResult = GetTable(kFindPackageSql, {strKey});
    return pResult && pResult->nRow >= 1 ? 1 : 0;
}

int CDetailWordPane::IsPackageStored(CString strKey)
{
    theApp.m_arrDataFiles.RemoveAll();
    theApp.FindDataFiles(theApp.m_strSubtitlesDir);
    for (INT_PTR i = 0; i < theApp.m_arrDataFiles.GetSize(); ++i) {
        // A file that cannot be opened ends the probe: the files after it are not asked.
        if (!openDatabase(theApp.m_arrDataFiles[i], SQLITE_OPEN_READWRITE))
            return 0;
        const int nFound = storeHoldsKey(strKey);
        closeDatabase();
        if (nFound)
            return 1;
    }
    return 0;
}

CString CDetailWordPane::LoadSubtitlePackage()
{
    theApp.m_arrDataFiles.RemoveAll();
    theApp.FindDataFiles(theApp.m_strSubtitlesDir);
    CString strStoreFile;
    for (INT_PTR i = 0; i < theApp.m_arrDataFiles.GetSize() && strStoreFile.IsEmpty(); ++i) {
        if (!openDatabase(theApp.m_arrDataFiles[i], SQLITE_OPEN_READWRITE))
            continue;
        if (storeHoldsKey(theApp.m_strPackageKey))
            strStoreFile = theApp.m_arrDataFiles[i];
        closeDatabase();
    }
    if (strStoreFile.IsEmpty())
        return "";

    const CString strPackage = ExtractPackageBlob(strStoreFile, theApp.m_strPackageKey);
    if (!strPackage.IsEmpty() && PathFileExists(strPackage)) {
        if (UnzipPackageScript(strPackage, theApp.m_strTmpScriptPath)) {
            theApp.m_strCurScriptPath = theApp.m_strTmpScriptPath;
        } else {
            theApp.PostStatusMessageKind(1, "字幕库文件已经破损！", kDamagedMessageSeconds);
            DeleteFile(strPackage);
        }
    }
    return theApp.m_strPackageKey;
}

CString CDetailWordPane::ExtractPackageBlob(CString strStoreFile, CString strKey)
{
    strKey.MakeLower();
    if (!openDatabase(strStoreFile, SQLITE_OPEN_READWRITE))
        return "";
    sqlite3_stmt *pStmt = nullptr;
    if (sqlite3_prepare_v2(m_pDb, kFindPackageSql, -1, &pStmt, nullptr) != SQLITE_OK
        || sqlite3_bind_text(pStmt, 1, strKey.GetString(), strKey.GetLength(), SQLITE_TRANSIENT)
               != SQLITE_OK) {
        sqlite3_finalize(pStmt);
        closeDatabase();
        return "";
    }
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
        const void *pData = sqlite3_column_blob(pStmt, 1);
        const int nBytes = sqlite3_column_bytes(pStmt, 1);
        CFile file;
        if (!file.Open(theApp.m_strTmpJpgPath,
                       CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            continue;
        try {
            file.Write(pData, UINT(nBytes));
            file.Close();
        } catch (CException *e) {
            e->Delete();
        }
    }
    sqlite3_finalize(pStmt);
    closeDatabase();
    return theApp.m_strTmpJpgPath;
}

void CDetailWordPane::StorePackage(CString strKey)
{
    const bool bNew = !PathFileExists(theApp.m_strSubtitleStorePath);
    if (!openDatabase(theApp.m_strSubtitleStorePath,
                      SQLITE_OPEN_READWRITE | (bNew ? SQLITE_OPEN_CREATE : 0)))
        return;
    if (bNew)
        sqlite3_exec(m_pDb, kCreateSql, nullptr, nullptr, nullptr);
    strKey.MakeLower();
    size_t nSize = 0;
    FileBuffer package = ReadWholeFile(theApp.m_strTmpJpgPath, nSize);
    // Room for a 40-character key in UTF-8; a longer key is not stored.
    char szKey[kKeyBufferSize];
    int nKeyBytes = kKeyBufferSize;
    sqlite3_stmt *pStmt = nullptr;
    // A key already stored is refused by the primary key: the first package stays.
    if (package && AnsiToUtf8Buffer(strKey, szKey, nKeyBytes)
        && sqlite3_prepare_v2(m_pDb, kInsertSql, -1, &pStmt, nullptr) == SQLITE_OK
        && sqlite3_bind_text(pStmt, 1, szKey, nKeyBytes - 1, SQLITE_STATIC) == SQLITE_OK
        && sqlite3_bind_blob64(pStmt, 2, package.get(), sqlite3_uint64(nSize), SQLITE_STATIC)
               == SQLITE_OK)
        sqlite3_step(pStmt);
    sqlite3_finalize(pStmt);
    FreeFileBuffer(package);
    closeDatabase();
}

void CDetailWordPane::StoreCurrentPackage()
{
    StorePackage(theApp.m_strPackageKey);
}

void CDetailWordPane::CollectStoreScriptFiles()
{
    CFileFind finder;
    for (BOOL bMore = finder.FindFile(theApp.m_strSubtitlesDir + "*.*"); bMore;) {
        bMore = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        if (FileExtensionOf(finder.GetFilePath()) == ".script")
            m_arrStoreScriptFiles.Add(finder.GetFilePath());
    }
    finder.Close();
}
