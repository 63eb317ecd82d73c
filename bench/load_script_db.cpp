// BM_LoadScriptDb/3000: a talk's subtitle database of 3000 sentences loaded into the subtitle
// model and the reading view, text format included.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/quillmerereader.h"
#include "platform/core/paths.h"
#include "playback/quillmerereaderview.h"
#include "tools/fixtures.h"

namespace {

void BM_LoadScriptDb(benchmark::State &state)
{
    // The argument, 3000 as registered, sets how many sentences the talk holds.
    const int nSentences = int(state.range(0));
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    // The script path set below is built from this directory, so the talk must lie in the
    // temporary folder.
    AfxSetProgramDirectory(dir);
    const std::vector<sampledata::Sentence> base = sampledata::ThreeSentenceTalk();
    std::vector<sampledata::Sentence> sentences;
    for (int i = 0; i < nSentences; ++i) {
        // Sample sentences repeat in turn, each placed 2 seconds after the last and lasting 1.5 s:
        // sentence 4 spans 8000 to 9500 ms, with its number added to its English text.
        sampledata::Sentence s = base[size_t(i) % base.size()];
        s.nStartMs = i * 2000;
        s.nEndMs = i * 2000 + 1500;
        s.strEng += " Sentence " + std::to_string(i) + " of the talk, a line of common length.";
        sentences.push_back(s);
    }
    sampledata::WriteTalkScript(std::filesystem::path(dir) / "talk.script", sentences,
                                sampledata::SmallLexicon());

    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 1000, 700), nullptr, 0);
    auto *view = new CQuillmereReaderView; // deletes itself with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame,
                 AFX_IDW_PANE_FIRST, nullptr);
    // The font and script path are set once before the loop, so every iteration loads the same
    // file with the same format.
    theApp.m_strFontName = "Arial";
    theApp.m_nFontSize = 16;
    theApp.m_strCurScriptPath = AfxGetProgramDirectory() + "\\talk.script";

    for (auto _ : state) {
        view->LoadSubtitleForMedia();
        benchmark::DoNotOptimize(theApp.m_nLineCount);
    }
    // A count other than the number of sentences written means the view did not load the whole
    // talk, and the items counted below would be wrong.
    if (theApp.m_nLineCount != nSentences)
        state.SkipWithError("the talk did not load completely");
    state.SetItemsProcessed(state.iterations() * nSentences);
    // The frame is destroyed, taking the view with it, before the folder is removed.
    frame.DestroyWindow();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_LoadScriptDb)->Arg(3000)->Unit(benchmark::kMillisecond);
