// The word-frequency index of the talk catalogue: each downloaded talk scores the vocabulary-book
// words found in its word list, per thousand words of the talk, in the catalogue column wordfrq.

#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "app/quillmerereader.h"
#include "controls/progressdlg.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"
#include "playback/talkfilenames.h"

namespace {

constexpr const char *kDataFileOpenFailed = "打开数据文件失败!";

// One word list's database (the book or a talk's), opened read-write but never created; a
// failed open posts the message. Closed at the end of scope.
class WordListDb
{
public:
    explicit WordListDb(const CString &strOsPath)
    {
        if (strOsPath.IsEmpty()
            || sqlite3_open_v2(strOsPath.GetString(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr)
                   != SQLITE_OK) {
            TRACE("word frequency: cannot open %s", strOsPath.GetString());
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
            theApp.PostStatusMessage(kDataFileOpenFailed, "error", 5000);
        }
    }
    ~WordListDb() { sqlite3_close(m_pDb); }
    WordListDb(const WordListDb &) = delete;
    WordListDb &operator=(const WordListDb &) = delete;

    explicit operator bool() const { return m_pDb != nullptr; }
    // The first column of every row, trimmed; a failed statement reads as no rows.
    void ReadWords(const char *pszSql, CStringArray &words, int nMinLength)
    {
        SqlTable table;
        RunSqlTable(m_pDb, pszSql, {}, table, "word frequency");
        for (int i = 0; i < table.nRow; ++i) {
            const char *pszCell = table.Cell(i, 0);
            CString strWord = pszCell ? pszCell : "";
            strWord.Trim();
            if (strWord.GetLength() >= nMinLength)
                words.Add(strWord);
        }
    }

private:
    sqlite3 *m_pDb = nullptr;
};

} // namespace

void CPlayListPane::LoadVocabularyWords()
{
    m_arrBookWords.RemoveAll();
    WordListDb db(FilePathToUtf8(theApp.m_strVocabDbPath));
    if (db)
        db.ReadWords("select stroriginalword from tablename ;", m_arrBookWords, 0);
}

int CPlayListPane::CountVocabularyHits(CString strScriptPath)
{
    m_arrScriptWords.RemoveAll();
    {
        WordListDb db(FilePathToUtf8(strScriptPath));
        if (!db)
            return 0;
        db.ReadWords("select stroriginalword from wordlist ;", m_arrScriptWords, 2);
    }
    // Every pair of equal words counts: a word the book holds twice and the talk three times
    // gives six.
    std::unordered_map<std::string, int> bookCounts;
    for (INT_PTR i = 0; i < m_arrBookWords.GetSize(); ++i)
        ++bookCounts[m_arrBookWords[i].GetString()];
    int nHits = 0;
    for (INT_PTR i = 0; i < m_arrScriptWords.GetSize(); ++i) {
        const auto found = bookCounts.find(m_arrScriptWords[i].GetString());
        if (found != bookCounts.end())
            nHits += found->second;
    }
    return nHits;
}

void CPlayListPane::UpdateWordFrequency(CString strTalkId, CString strScore)
{
    // Within a rebuild the catalogue is open already, inside the rebuild's transaction.
    std::optional<TalkDbConnection> db;
    if (m_pTalkDb == nullptr) {
        db.emplace(*this, kTalkDbOpenFailed);
        if (!*db)
            return;
    }
    CString strSql = kSqlUpdateWordFrequency;
    strSql.Replace("tmpwordfrq", "?");
    strSql.Replace("tmpid", "?");
    // A failed update is only traced; the rebuild goes on with the next talk.
    GetTable(strSql, {std::atoll(strScore), std::atoll(strTalkId)});
}

int CPlayListPane::WordFrequencyScore(int nHits, const CString &strWordCount)
{
    const long long nWords = std::atoll(strWordCount.GetString());
    if (nWords <= 0)
        return 0;
    return static_cast<int>(static_cast<long long>(nHits) * 1000 / nWords);
}

void CPlayListPane::RebuildWordFrequency()
{
    ListScriptFiles(theApp.m_strPlaylistDir);
    const int nCount = static_cast<int>(m_arrFileList.GetSize());
    LoadVocabularyWords();

    CProgressDlg dlg;
    dlg.Create(CProgressDlg::IDD);
    dlg.ShowWindow(SW_SHOW);
    dlg.MoveWindow(theApp.m_nScreenCx / 2 - 250, theApp.m_nScreenCy / 2, 500, 30);
    dlg.m_progress.MoveWindow(0, 0, 500, 30);
    dlg.m_progress.SetRange(0, nCount);
    dlg.m_progress.SetBgColor(theApp.m_crBack);
    dlg.m_progress.SetTextColor(theApp.m_crText);

    // The scores are gathered first and stored together at the end.
    std::vector<std::pair<CString, CString>> scores;

    for (int i = 0; i < nCount; ++i) {
        dlg.m_progress.SetPos(i);
        CString strText;
        strText.Format("数据量较大，程序可能暂时没有反应，请不要关闭程序......%d",
                       i * 100 / nCount);
        dlg.m_progress.SetWindowText(strText + "%");

        const int nHits = CountVocabularyHits(m_arrFileList[i]);
        const CString strName = ReplaceFileExtension(FileNameOf(m_arrFileList[i]), ".mp4");
        for (INT_PTR t = 0; t + 2 < m_arrTalkFiles.GetSize(); t += 3) {
            if (m_arrTalkFiles[t] != strName)
                continue;
            CString strScore;
            strScore.Format("%d", WordFrequencyScore(nHits, m_arrTalkFiles[t + 2]));
            scores.emplace_back(m_arrTalkFiles[t + 1], strScore);
            break;
        }
    }
    StoreWordFrequencies(scores);
    dlg.DestroyWindow();
}

// Every score in one transaction, so that a rebuild stopped on the way (a kill, a crash, a
// failed commit) leaves the catalogue scored as before, never half with the old book and half
// with the new one. A single update that fails is skipped as before.
void CPlayListPane::StoreWordFrequencies(const std::vector<std::pair<CString, CString>> &scores)
{
    if (scores.empty())
        return;
    TalkDbConnection db(*this, kTalkDbOpenFailed);
    if (!db)
        return;
    if (sqlite3_exec(m_pTalkDb, "begin immediate;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        TRACE("word frequency: cannot start the update: %s", sqlite3_errmsg(m_pTalkDb));
        return;
    }
    for (const auto &[strTalkId, strScore] : scores)
        UpdateWordFrequency(strTalkId, strScore);
    if (sqlite3_exec(m_pTalkDb, "commit;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        TRACE("word frequency: cannot commit the scores: %s", sqlite3_errmsg(m_pTalkDb));
        sqlite3_exec(m_pTalkDb, "rollback;", nullptr, nullptr, nullptr);
    }
}
