// BM_OpenScript/N/again: what a learner waits for when a talk of N sentences opens: the reading
// view's calls of the frame's opening of the talk (text format, the subtitle database loaded into
// the view, following started, read-only, scrolled to the top, the line height taken) and the
// first screen drawn; in a new reading view (again = 0) or in one that shows the talk already
// (again = 1), as when a second talk is chosen. Its floor, the bare database read of the same file
// (open, the loader's SELECT through sqlite3_get_table, free, close), runs in the same run,
// alternating with it; the counters give the medians of both and of their per-pair ratios.

#include <algorithm>
#include <chrono>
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
#include "platform/testing/hooks.h"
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

// The floor: the loader's query of the talk's database and nothing else. Returns the rows read,
// -1 when the file does not open.
int ReadTalkRows(const std::string &strPath)
{
    sqlite3 *pDb = nullptr;
    if (sqlite3_open_v2(strPath.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(pDb);
        return -1;
    }
    char **ppResult = nullptr;
    int nRows = 0, nColumns = 0;
    sqlite3_get_table(pDb,
                      "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,"
                      "chntxtlen,fgntxt,chntxt from tablename ;",
                      &ppResult, &nRows, &nColumns, nullptr);
    benchmark::DoNotOptimize(ppResult);
    sqlite3_free_table(ppResult);
    sqlite3_close(pDb);
    return nRows;
}

// The reading view's part of opening a talk, as the frame does it once the talk's database
// exists, then the first screen drawn. Out of line, so that a profiler can collect it alone.
[[gnu::noinline]] void OpenTalk(CQuillmereReaderView &view)
{
    view.ApplyTextFormat();
    view.LoadSubtitleForMedia();
    theApp.m_strDocLoaded = "true";
    view.StartSentenceTracking(theApp.m_strCurScriptPath);
    CRichEditCtrl &edit = view.GetRichEditCtrl();
    edit.SetReadOnly(TRUE);
    edit.LineScroll(-3000);
    theApp.m_nLineHeight = view.GetLineHeight();
    view.UpdateWindow();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_OpenScript(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int nSentences = int(state.range(0));
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    AfxSetProgramDirectory(dir);
    WriteBenchTalk(dir, nSentences);
    const std::string strPath = std::string(dir) + "/talk.script";

    const bool bAgain = state.range(1) != 0;
    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 1000, 700), nullptr, 0);
    frame.ShowWindow(SW_SHOW);
    CQuillmereReaderView *view = nullptr;
    const auto newView = [&] {
        if (view)
            view->DestroyWindow();
        view = new CQuillmereReaderView; // deletes itself with its window
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame,
                     AFX_IDW_PANE_FIRST, nullptr);
        afxtest::ProcessEvents();
    };
    newView();
    theApp.m_strFontName = "Arial";
    theApp.m_nFontSize = 16;
    theApp.m_strCurScriptPath = AfxGetProgramDirectory() + "\\talk.script";

    // The reading view's memory for the talk: the process before the first load, after it, and
    // after the view was asked for its number of lines, which lays the whole text out. Measured on
    // the first run of each size only: the later runs start on the heap the earlier ones left.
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
        view->GetRichEditCtrl().GetLineCount();
        m.fLaidOut = ResidentMiB();
    }
    std::vector<double> opens, floors, ratios;
    int nRows = 0;
    for (auto _ : state) {
        // Untimed: the toolkit's pending work of the run before (the rest of its layout,
        // repaints) is done between the runs, as the program's idle time would.
        if (!bAgain)
            newView();
        afxtest::ProcessEvents();
        // The open first: a new view's set-up leaves the heap to be filled again, which the
        // floor's allocations would pay for if it came first.
        const auto t0 = Clock::now();
        OpenTalk(*view);
        const auto t1 = Clock::now();
        nRows = ReadTalkRows(strPath);
        const auto t2 = Clock::now();
        const double fOpen = std::chrono::duration<double>(t1 - t0).count();
        const double fFloor = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(fOpen);
        floors.push_back(fFloor);
        opens.push_back(fOpen);
        ratios.push_back(fOpen / fFloor);
    }
    state.counters["open_ms_median"] = Median(opens) * 1000;
    state.counters["floor_ms_median"] = Median(floors) * 1000;
    state.counters["ratio_median"] = Median(ratios);
    state.counters["rss_before_MiB"] = s_memory[nSentences].fBefore;
    state.counters["rss_loaded_MiB"] = s_memory[nSentences].fLoaded;
    state.counters["rss_laid_out_MiB"] = s_memory[nSentences].fLaidOut;
    if (theApp.m_nLineCount != nSentences || nRows != nSentences)
        state.SkipWithError("the talk did not load completely");
    state.SetItemsProcessed(state.iterations() * nSentences);
    frame.DestroyWindow();
    std::filesystem::remove_all(dir);
}

} // namespace

// The closing note of a change to the opening of a talk gives ratio_median, with the run's spread.
BENCHMARK(BM_OpenScript)
    ->ArgsProduct({{300, 3000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
