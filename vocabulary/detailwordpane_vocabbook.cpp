// The vocabulary book: one SQLite file (theApp.m_strVocabDbPath) with the table
// tablename(stroriginalword), one row per word, "'" stored as "*". The word is always a bound
// value; a word holding "'" is refused with the message a failed statement gives.

#include "app/quillmerereader.h"
#include "vocabulary/detailwordpane.h"
#include "vocabulary/vocabbooksql.h"

namespace {

constexpr const char *kFindWordSql = "select *  from  tablename where stroriginalword = ?;";
constexpr const char *kDeleteSql = "delete  from  tablename where stroriginalword = ?;";
constexpr int kMessageMs = 3000;

// Stored words keep "'" as "*", so a word holding "'" cannot be stored or found as it is.
bool IsStorable(const CString &strWord)
{
    return strWord.Find('\'') < 0;
}

} // namespace

bool CDetailWordPane::openVocabBook(int nFlags)
{
    return openDatabase(theApp.m_strVocabDbPath, nFlags);
}

void CDetailWordPane::OnSaveWord()
{
    if (!openVocabBook(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return;
    const CString strWord = theApp.m_strCurWord;
    // An empty word is no entry of the book.
    const bool bStorable = IsStorable(strWord) && !strWord.IsEmpty();
    if (bStorable && GetTable(kVocabBookCreateSql) && GetTable(kVocabBookInsertSql, {strWord})) {
        theApp.PostStatusMessage("保存成功！", "msg", kMessageMs);
    } else {
        const QueryResult *pFound = bStorable ? GetTable(kFindWordSql, {strWord}) : nullptr;
        if (pFound && pFound->nRow >= 1)
            theApp.PostStatusMessage("保存失败，该单词已经存在于生词库中！", "warning", kMessageMs);
        else
            theApp.PostStatusMessage("保存失败！", "error", kMessageMs);
    }
    closeDatabase();
}

void CDetailWordPane::OnDelWord()
{
    // Removing a word never makes a book: a missing file is left missing.
    if (!openVocabBook(SQLITE_OPEN_READWRITE))
        return;
    const CString strWord = theApp.m_strCurWord;
    if (IsStorable(strWord) && GetTable(kDeleteSql, {strWord}))
        theApp.PostStatusMessage("删除成功！", "msg", kMessageMs);
    else
        theApp.PostStatusMessage("删除失败！", "error", kMessageMs);
    closeDatabase();
}

void CDetailWordPane::SaveWord(CString strWord)
{
    strWord.Trim();
    if (!openVocabBook(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return;
    const bool bQuiet = !theApp.m_strQuietSave.IsEmpty();
    const bool bSaved = IsStorable(strWord) && !strWord.IsEmpty() && GetTable(kVocabBookCreateSql)
                        && GetTable(kVocabBookInsertSql, {strWord});
    if (!bQuiet) {
        if (bSaved)
            theApp.PostStatusMessage("保存成功！", "msg", kMessageMs);
        else
            theApp.PostStatusMessage("保存失败！", "error", kMessageMs);
    }
    closeDatabase();
    theApp.m_strQuietSave.Empty();
}
