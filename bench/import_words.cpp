// BM_ImportWords/N: the vocabulary book's import of a word file of N lines (as the export writes
// them) into an empty book: the file read twice through its bounded line reader (counted, then
// stored), every word stored in one transaction. BM_ImportWordsFloor/N: the same N words, already
// in memory, inserted into an empty book by one prepared statement in one transaction, the floor
// the import is measured against in the same run (goal: at most twice the floor).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "platform/core/paths.h"
#include "vocabulary/vocabbooksql.h"
#include "vocabulary/wordimport.h"

namespace {

std::vector<std::string> Words(int nWords)
{
    std::vector<std::string> words;
    for (int i = 0; i < nWords; ++i)
        words.push_back("word" + std::to_string(1000000 + i));
    return words;
}

// An empty book: the table and no rows.
bool WriteEmptyBook(const std::string &strPath)
{
    std::filesystem::remove(strPath);
    sqlite3 *pDb = nullptr;
    const bool bOk =
        sqlite3_open(strPath.c_str(), &pDb) == SQLITE_OK
        && sqlite3_exec(pDb, kVocabBookCreateSql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(pDb);
    return bOk;
}

// Empties the book before a run, outside the timing; false after skipping the benchmark.
bool StartWithEmptyBook(benchmark::State &state, const std::string &strPath)
{
    state.PauseTiming();
    const bool bMade = WriteEmptyBook(strPath);
    state.ResumeTiming();
    if (!bMade)
        state.SkipWithError("cannot make the book");
    return bMade;
}

int BookRows(const std::string &strPath)
{
    sqlite3 *pDb = nullptr;
    sqlite3_stmt *pStmt = nullptr;
    int nRows = -1;
    if (sqlite3_open_v2(strPath.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(pDb, "select count(*) from tablename;", -1, &pStmt, nullptr)
               == SQLITE_OK
        && sqlite3_step(pStmt) == SQLITE_ROW)
        nRows = sqlite3_column_int(pStmt, 0);
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return nRows;
}

struct BenchFolder
{
    BenchFolder()
    {
        char tmpl[] = "/tmp/quill-bench-XXXXXX";
        const char *dir = mkdtemp(tmpl);
        strPath = dir ? dir : "";
    }
    ~BenchFolder()
    {
        if (!strPath.empty())
            std::filesystem::remove_all(strPath);
    }
    std::string strPath;
};

void BM_ImportWords(benchmark::State &state)
{
    const int nWords = int(state.range(0));
    BenchFolder folder;
    const std::string strFile = folder.strPath + "/words.txt";
    const std::string strBook = folder.strPath + "/UnKownWord.script";
    {
        std::ofstream out(strFile, std::ios::binary);
        for (const std::string &word : Words(nWords))
            out << word << "\r\n";
    }
    const CString strFileProgram = FromOsPath(strFile);
    WordImportResult result;
    int nSteps = 0;
    for (auto _ : state) {
        if (!StartWithEmptyBook(state, strBook))
            return;
        result = ImportWordFile(strFileProgram, strBook.c_str(), [&nSteps](int, int) { ++nSteps; });
        benchmark::DoNotOptimize(nSteps);
    }
    if (result.status != WordImportStatus::Done || result.nImported != nWords
        || BookRows(strBook) != nWords)
        state.SkipWithError("the import did not store every word");
    state.SetItemsProcessed(state.iterations() * nWords);
}

void BM_ImportWordsFloor(benchmark::State &state)
{
    const int nWords = int(state.range(0));
    BenchFolder folder;
    const std::string strBook = folder.strPath + "/UnKownWord.script";
    const std::vector<std::string> words = Words(nWords);
    bool bStored = true;
    for (auto _ : state) {
        if (!StartWithEmptyBook(state, strBook))
            return;
        sqlite3 *pDb = nullptr;
        sqlite3_stmt *pInsert = nullptr;
        bStored =
            sqlite3_open_v2(strBook.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(pDb, "begin;", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(pDb, kVocabBookInsertSql, -1, &pInsert, nullptr) == SQLITE_OK;
        for (size_t i = 0; bStored && i < words.size(); ++i) {
            sqlite3_bind_text(pInsert, 1, words[i].data(), int(words[i].size()), SQLITE_STATIC);
            bStored = sqlite3_step(pInsert) == SQLITE_DONE && sqlite3_reset(pInsert) == SQLITE_OK;
        }
        sqlite3_finalize(pInsert);
        bStored = bStored && sqlite3_exec(pDb, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(pDb);
    }
    if (!bStored || BookRows(strBook) != nWords)
        state.SkipWithError("the inserts failed");
    state.SetItemsProcessed(state.iterations() * nWords);
}

} // namespace

BENCHMARK(BM_ImportWords)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWordsFloor)->Arg(100000)->Unit(benchmark::kMillisecond);
