// Key/value tables of the user-data database: a text key and five text values per row. Keys
// and values are always bound as statement parameters; a table name cannot be bound, so only
// the program's own table names are accepted. Stored texts keep "'" as "*", as the program's
// other databases do, and readers turn it back; so a real "*" in a key or value is refused, as
// it would read back as "'" and a key holding it would name another key's row.

#include <cctype>
#include <initializer_list>

#include "app/quillmerereader.h"

namespace {

const char *const kKeyValueTables[] = {"LocalMediaPlaylistTable", "LocalMediaPlayHistoryTable",
                                       "PanAdressTable"};

bool IsKeyValueTable(const CString &strTable)
{
    for (const char *name : kKeyValueTables)
        if (strTable == name)
            return true;
    AfxTrace(TraceLevel::Warning, "user data: refused unknown table name \"%s\"",
             strTable.GetString());
    return false;
}

// False, with a warning, when one of the texts holds a "*".
bool IsStorable(const CString &strTable, std::initializer_list<const CString *> texts)
{
    for (const CString *pText : texts) {
        if (pText->Find('*') >= 0) {
            AfxTrace(TraceLevel::Warning, "user data: refused \"%s\" for %s: it holds a \"*\"",
                     pText->GetString(), strTable.GetString());
            return false;
        }
    }
    return true;
}

CString ToStored(CString str)
{
    str.Replace('\'', '*');
    return str;
}

CString FromStored(CString str)
{
    str.Replace('*', '\'');
    return str;
}

// Replaces the placeholder word of a statement template with a checked table name.
CString WithTable(const char *pszTemplate, const CString &strTable)
{
    CString strSql = pszTemplate;
    strSql.Replace("tmptablename", strTable);
    return strSql;
}

// The application's working connection, open for the length of one operation.
class UserDataConnection
{
public:
    UserDataConnection(CQuillmereReaderApp &app, const CString &strPath, int nFlags) : m_app(app)
    {
        // An empty name would open a private temporary database that keeps nothing.
        if (strPath.IsEmpty()) {
            m_app.m_nUserDataDbResult = SQLITE_CANTOPEN;
            return;
        }
        m_app.m_nUserDataDbResult =
            sqlite3_open_v2(ToOsPath(strPath).c_str(), &m_app.m_pUserDataDb, nFlags, nullptr);
        if (m_app.m_nUserDataDbResult != SQLITE_OK) {
            TRACE("user data: cannot open %s: %s", strPath.GetString(),
                  sqlite3_errstr(m_app.m_nUserDataDbResult));
            sqlite3_close(m_app.m_pUserDataDb);
            m_app.m_pUserDataDb = nullptr;
        }
    }
    ~UserDataConnection()
    {
        if (m_app.m_pUserDataDb)
            sqlite3_close(m_app.m_pUserDataDb);
        m_app.m_pUserDataDb = nullptr;
    }
    UserDataConnection(const UserDataConnection &) = delete;
    UserDataConnection &operator=(const UserDataConnection &) = delete;

    explicit operator bool() const { return m_app.m_pUserDataDb != nullptr; }

private:
    CQuillmereReaderApp &m_app;
};

} // namespace

CQuillmereReaderApp::QueryResult *CQuillmereReaderApp::GetTable(const char *pszSql,
                                                                const std::vector<SqlValue> &params)
{
    if (!m_pUserDataDbTable)
        m_pUserDataDbTable = std::make_unique<QueryResult>();
    m_nUserDataDbResult =
        RunSqlTable(m_pUserDataDb, pszSql, params, *m_pUserDataDbTable, "user data");
    return m_nUserDataDbResult == SQLITE_OK ? m_pUserDataDbTable.get() : nullptr;
}

const char *CQuillmereReaderApp::GetCell(const QueryResult *pResult, int nRow, int nColumn) const
{
    return pResult ? pResult->Cell(nRow, nColumn) : nullptr;
}

const char *CQuillmereReaderApp::GetColumnName(const QueryResult *pResult, int nColumn) const
{
    return pResult ? pResult->ColumnName(nColumn) : nullptr;
}

int CQuillmereReaderApp::KeyValueExists(CString strDbPath, CString strTable, CString strKey)
{
    if (!IsStorable(strTable, {&strKey}))
        return 0;
    UserDataConnection db(*this, strDbPath, SQLITE_OPEN_READWRITE);
    if (!db || !IsKeyValueTable(strTable))
        return 0;
    const QueryResult *pResult =
        GetTable(WithTable("select * from  tmptablename where strKeyWord = ?;", strTable),
                 {ToStored(strKey)});
    return pResult && pResult->nRow > 0 ? 1 : 0;
}

// Creates the database and the table when missing, then replaces the key's row. The steps run
// in one transaction, so a failed insert leaves the previous row in place.
int CQuillmereReaderApp::KeyValuePut(CString strTable, CString strKey, CString strValue1,
                                     CString strValue2, CString strValue3, CString strValue4,
                                     CString strValue5)
{
    // Checked before opening, so that a refused call makes no file.
    if (!IsKeyValueTable(strTable)
        || !IsStorable(strTable,
                       {&strKey, &strValue1, &strValue2, &strValue3, &strValue4, &strValue5}))
        return 0;
    UserDataConnection db(*this, m_strUserDataDbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db || !GetTable("begin immediate;"))
        return 0;
    GetTable(WithTable("create table if not exists tmptablename( strKeyWord varchar(1000) primary "
                       "key ,strContentInfo1 varchar(1000) ,strContentInfo2 "
                       "varchar(1000),strContentInfo3 varchar(1000),strContentInfo4 "
                       "varchar(1000),strContentInfo5 varchar(1000) );",
                       strTable));
    const CString strStoredKey = ToStored(strKey);
    GetTable(WithTable("delete  from  tmptablename where strKeyWord = ?;", strTable),
             {strStoredKey});
    if (!GetTable(WithTable("insert into tmptablename values( ?, ?, ?, ?, ?, ? );", strTable),
                  {strStoredKey, ToStored(strValue1), ToStored(strValue2), ToStored(strValue3),
                   ToStored(strValue4), ToStored(strValue5)})
        || !GetTable("commit;")) {
        AfxTrace(TraceLevel::Warning, "user data: cannot store \"%s\" in %s", strKey.GetString(),
                 strTable.GetString());
        GetTable("rollback;");
        return 0;
    }
    return 1;
}

// Answers 1 whenever the database opened; whether a row was deleted is not reported. A key
// holding "*" is refused with 0.
int CQuillmereReaderApp::KeyValueDelete(CString strTable, CString strKey)
{
    if (!IsStorable(strTable, {&strKey}))
        return 0;
    UserDataConnection db(*this, m_strUserDataDbPath, SQLITE_OPEN_READWRITE);
    if (!db)
        return 0;
    if (IsKeyValueTable(strTable))
        GetTable(WithTable("delete  from  tmptablename where strKeyWord = ?;", strTable),
                 {ToStored(strKey)});
    return 1;
}

// Loads one key's row, or every row for an empty key, into the table's array: six trimmed
// strings per row. Answers 1 whenever the database opened; a table name that is none of the
// three loads nothing. A key holding "*" is refused with 0 and the array is kept.
int CQuillmereReaderApp::KeyValueLoad(CString strTable, CString strKey)
{
    if (!IsStorable(strTable, {&strKey}))
        return 0;
    UserDataConnection db(*this, m_strUserDataDbPath, SQLITE_OPEN_READWRITE);
    if (!db)
        return 0;
    if (!IsKeyValueTable(strTable))
        return 1;
    CStringArray *pRows = strTable == m_strPanAddressTable    ? &m_arrPanAddress
                          : strTable == m_strLocalFolderTable ? &m_arrLocalFolderRows
                          : strTable == m_strPlayHistoryTable ? &m_arrPlayHistory
                                                              : nullptr;
    if (!pRows)
        return 1;
    pRows->RemoveAll();
    const QueryResult *pResult =
        strKey.IsEmpty()
            ? GetTable(WithTable("select * from tmptablename", strTable))
            : GetTable(WithTable("select * from tmptablename where strKeyWord = ?;", strTable),
                       {ToStored(strKey)});
    if (!pResult)
        return 1;
    for (int r = 0; r < pResult->nRow; ++r)
        for (int c = 0; c < pResult->nColumn; ++c)
            pRows->Add(FromStored(CString(GetCell(pResult, r, c)).Trim()));
    return 1;
}

CString CQuillmereReaderApp::GetLocalFolderPath(CString strKey)
{
    if (!IsStorable(m_strLocalFolderTable, {&strKey}))
        return CString();
    UserDataConnection db(*this, m_strUserDataDbPath, SQLITE_OPEN_READWRITE);
    if (!db)
        return CString();
    const QueryResult *pResult =
        GetTable("select strContentInfo1 from  LocalMediaPlaylistTable where strKeyWord = ?;",
                 {ToStored(strKey)});
    if (!pResult || pResult->nRow < 1)
        return CString();
    return FromStored(CString(GetCell(pResult, 0, 0)).Trim());
}
