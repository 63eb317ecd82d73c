// BM_LoadScriptDb/N: a talk's subtitle database of N sentences loaded into the subtitle model and
// the reading view, text format included. BM_LoadScriptDbFloor/N: the bare database read of the
// same file (open, the loader's SELECT through sqlite3_get_table, free, close), the floor the
// load is measured against in the same run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/quillmerereader.h"
#include "platform/core/paths.h"
#include "playback/quillmerereaderview.h"
#include "tools/fixtures.h"

namespace {

// The process's resident size in MiB.
double ResidentMiB()
{
    long nPages = 0, nResident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        std::fclose(f);
    }
    return double(nResident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Writes a talk of nSentences sentences into dir/talk.script.
void WriteBenchTalk(const char *dir, int nSentences)
{
    const std::vector<sampledata::Sentence> base = sampledata::ThreeSentenceTalk();
    std::vector<sampledata::Sentence> sentences;
    for (int i = 0; i < nSentences; ++i) {
        sampledata::Sentence s = base[size_t(i) % base.size()];
        s.nStartMs = i * 2000;
        s.nEndMs = i * 2000 + 1500;
        s.strEng += " Sentence " + std::to_string(i) + " of the talk, a line of common length.";
        sentences.push_back(s);
    }
    sampledata::WriteTalkScript(std::filesystem::path(dir) / "talk.script", sentences,
                                sampledata::SmallLexicon());
}

void BM_LoadScriptDb(benchmark::State &state)
{
    const int nSentences = int(state.range(0));
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    AfxSetProgramDirectory(dir);
    WriteBenchTalk(dir, nSentences);

    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 1000, 700), nullptr, 0);
    auto *view = new CQuillmereReaderView; // deletes itself with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame,
                 AFX_IDW_PANE_FIRST, nullptr);
    theApp.m_strFontName = "Arial";
    theApp.m_nFontSize = 16;
    theApp.m_strCurScriptPath = AfxGetProgramDirectory() + "\\talk.script";

    // The reading view's memory for the talk: the process before the first load, after it, and
    // after the view was asked for its last line, which lays the whole text out. Measured on the
    // first run of each size only: the later runs start on the heap the earlier ones left.
    struct Memory
    {
        double fBefore, fLoaded, fLaidOut;
    };
    static std::map<int, Memory> s_memory;
    if (!s_memory.count(nSentences)) {
        Memory &m = s_memory[nSentences];
        m.fBefore = ResidentMiB();
        view->LoadSubtitleForMedia();
        m.fLoaded = ResidentMiB();
        view->GetRichEditCtrl().LineIndex(nSentences - 1);
        m.fLaidOut = ResidentMiB();
    }
    for (auto _ : state) {
        view->LoadSubtitleForMedia();
        benchmark::DoNotOptimize(theApp.m_nLineCount);
    }
    state.counters["rss_before_MiB"] = s_memory[nSentences].fBefore;
    state.counters["rss_loaded_MiB"] = s_memory[nSentences].fLoaded;
    state.counters["rss_laid_out_MiB"] = s_memory[nSentences].fLaidOut;
    if (theApp.m_nLineCount != nSentences)
        state.SkipWithError("the talk did not load completely");
    state.SetItemsProcessed(state.iterations() * nSentences);
    frame.DestroyWindow();
    std::filesystem::remove_all(dir);
}

void BM_LoadScriptDbFloor(benchmark::State &state)
{
    const int nSentences = int(state.range(0));
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    WriteBenchTalk(dir, nSentences);
    const std::string strPath = std::string(dir) + "/talk.script";
    int nRows = 0;
    for (auto _ : state) {
        sqlite3 *pDb = nullptr;
        if (sqlite3_open_v2(strPath.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(pDb);
            state.SkipWithError("cannot open the talk's database");
            break;
        }
        char **ppResult = nullptr;
        int nColumns = 0;
        sqlite3_get_table(pDb,
                          "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,"
                          "chntxtlen,fgntxt,chntxt from tablename ;",
                          &ppResult, &nRows, &nColumns, nullptr);
        benchmark::DoNotOptimize(ppResult);
        sqlite3_free_table(ppResult);
        sqlite3_close(pDb);
    }
    if (nRows != nSentences)
        state.SkipWithError("the query did not read every sentence");
    state.SetItemsProcessed(state.iterations() * nSentences);
    std::filesystem::remove_all(dir);
}

} // namespace

// The closing note of a change to the load compares each load with its floor of the same run.
BENCHMARK(BM_LoadScriptDb)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScriptDbFloor)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
