// BM_SaveSubtitleOffset/N: the frame's subtitle offset save on a talk's subtitle database of N
// sentences (open, every time shifted, close). BM_SaveSubtitleOffsetFloor/N: a bare update of
// the same rows' two times by the offset in one statement, the floor the save is measured
// against in the same run. Each run alternates the offset's sign, so the times stay put.

#include <filesystem>
#include <string>

#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/core/paths.h"

namespace {

// dir/talk.script with the sentence table of nSentences rows, times as text as the format
// stores them.
bool WriteOffsetTalk(const std::string &strDir, int nSentences)
{
    sqlite3 *pDb = nullptr;
    const std::string strPath = strDir + "/talk.script";
    bool bOk = sqlite3_open(strPath.c_str(), &pDb) == SQLITE_OK
               && sqlite3_exec(pDb,
                               "create table tablename( linecnt varchar(20), starttime "
                               "varchar(20), endtime varchar(20), fgnstartpos varchar(20), "
                               "fgntxtlen varchar(20), chnstartpos varchar(20), chntxtlen "
                               "varchar(20), fgntxt text, chntxt text ); begin;",
                               nullptr, nullptr, nullptr)
                      == SQLITE_OK;
    sqlite3_stmt *pInsert = nullptr;
    bOk = bOk
          && sqlite3_prepare_v2(pDb,
                                "insert into tablename values (?1, ?2, ?3, '0', '0', '0', '0', "
                                "'A sentence of the talk.', '一句话。');",
                                -1, &pInsert, nullptr)
                 == SQLITE_OK;
    for (int i = 0; bOk && i < nSentences; ++i) {
        const std::string strLine = std::to_string(i + 1), strStart = std::to_string(i * 2000),
                          strEnd = std::to_string(i * 2000 + 1500);
        sqlite3_bind_text(pInsert, 1, strLine.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(pInsert, 2, strStart.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(pInsert, 3, strEnd.c_str(), -1, SQLITE_TRANSIENT);
        bOk = sqlite3_step(pInsert) == SQLITE_DONE && sqlite3_reset(pInsert) == SQLITE_OK;
    }
    sqlite3_finalize(pInsert);
    bOk = bOk && sqlite3_exec(pDb, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(pDb);
    return bOk;
}

// The stored start time of the last sentence.
long long LastStart(const std::string &strDir)
{
    sqlite3 *pDb = nullptr;
    sqlite3_stmt *pStmt = nullptr;
    long long nStart = -1;
    if (sqlite3_open_v2((strDir + "/talk.script").c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(pDb, "select starttime from tablename order by rowid desc limit 1;",
                              -1, &pStmt, nullptr)
               == SQLITE_OK
        && sqlite3_step(pStmt) == SQLITE_ROW)
        nStart = sqlite3_column_int64(pStmt, 0);
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return nStart;
}

std::string MakeBenchDir()
{
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    return dir ? dir : "";
}

void BM_SaveSubtitleOffset(benchmark::State &state)
{
    const int nSentences = int(state.range(0));
    const std::string strDir = MakeBenchDir();
    if (strDir.empty() || !WriteOffsetTalk(strDir, nSentences)) {
        state.SkipWithError("cannot write the talk's database");
        return;
    }
    AfxSetProgramDirectory(strDir.c_str());
    const CString strPath = AfxGetProgramDirectory() + "\\talk.script";
    static CMainFrame frame; // its window is not needed for the save
    int nOffsetMs = -400;
    bool bSaved = true;
    for (auto _ : state) {
        bSaved = frame.SaveSubtitleOffset(strPath, nOffsetMs) && bSaved;
        nOffsetMs = -nOffsetMs;
    }
    if (!bSaved
        || LastStart(strDir)
               != (long long)(nSentences - 1) * 2000 - (state.iterations() % 2 ? 400 : 0))
        state.SkipWithError("the save did not shift every sentence");
    state.SetItemsProcessed(state.iterations() * nSentences);
    std::filesystem::remove_all(strDir);
}

void BM_SaveSubtitleOffsetFloor(benchmark::State &state)
{
    const int nSentences = int(state.range(0));
    const std::string strDir = MakeBenchDir();
    if (strDir.empty() || !WriteOffsetTalk(strDir, nSentences)) {
        state.SkipWithError("cannot write the talk's database");
        return;
    }
    const std::string strPath = strDir + "/talk.script";
    int nOffsetMs = -400;
    bool bSaved = true;
    for (auto _ : state) {
        sqlite3 *pDb = nullptr;
        sqlite3_stmt *pStmt = nullptr;
        bSaved = sqlite3_open_v2(strPath.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                 && sqlite3_prepare_v2(pDb,
                                       "update tablename set starttime = starttime + ?1, "
                                       "endtime = endtime + ?1;",
                                       -1, &pStmt, nullptr)
                        == SQLITE_OK
                 && sqlite3_bind_int(pStmt, 1, nOffsetMs) == SQLITE_OK
                 && sqlite3_step(pStmt) == SQLITE_DONE && bSaved;
        sqlite3_finalize(pStmt);
        sqlite3_close(pDb);
        nOffsetMs = -nOffsetMs;
    }
    if (!bSaved)
        state.SkipWithError("the update failed");
    state.SetItemsProcessed(state.iterations() * nSentences);
    std::filesystem::remove_all(strDir);
}

} // namespace

// The closing note of a change to the save compares it with its floor of the same run.
BENCHMARK(BM_SaveSubtitleOffset)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSubtitleOffsetFloor)->Arg(100000)->Unit(benchmark::kMillisecond);
