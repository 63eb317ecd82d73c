// BM_TrackCurrentSentence/3000: one following step of the reading view on a 3000-sentence talk,
// with a real libvlc player paused in the last sentence, so that the search runs through the
// whole table: the step that moves the highlight there (select, scroll, caption strip), and the
// usual step that finds the same sentence again and changes nothing.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/quillmerereader.h"
#include "platform/core/paths.h"
#include "platform/testing/hooks.h"
#include "playback/mainplayer.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "tools/fixtures.h"

namespace {

constexpr int kSentenceMs = 10;

bool WaitFor(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        afxtest::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A program folder that is the working directory, a talk of nSentences sentences of 10 ms each
// loaded into a reading view, and the main player paused in the last sentence.
class FollowingBench
{
public:
    explicit FollowingBench(int nSentences)
    {
        char tmpl[] = "/tmp/quill-bench-XXXXXX";
        const char *dir = mkdtemp(tmpl);
        if (!dir)
            return;
        m_dir = dir;
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        AfxSetProgramDirectory(dir);
        std::filesystem::create_directories(m_dir / "AppData/CommonData");
        std::ofstream(m_dir / "AppData/CommonData/Player.cfg")
            << "[core]\nquiet=1\naout=alsa\nvout=dummy\n[alsa]\nalsa-audio-device=null\n";

        std::vector<sampledata::Sentence> sentences;
        for (int i = 0; i < nSentences; ++i)
            sentences.push_back(
                {i * kSentenceMs, i * kSentenceMs + kSentenceMs - 2,
                 "Sentence " + std::to_string(i) + " of the talk, a line of common length.",
                 "第" + std::to_string(i) + "句，一行常见长度的中文。"});
        sampledata::WriteTalkScript(m_dir / "talk.script", sentences, sampledata::SmallLexicon());
        const int nLastMs = (nSentences - 1) * kSentenceMs + kSentenceMs / 2;
        sampledata::WriteToneWav(m_dir / "tone.wav", nLastMs + 1000, 8000);

        m_frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 1000, 700), nullptr, 0);
        m_frame.ShowWindow(SW_SHOW);
        m_view = new CQuillmereReaderView; // deletes itself with its window
        m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &m_frame,
                       AFX_IDW_PANE_FIRST, nullptr);
        theApp.m_strFontName = "Arial";
        theApp.m_nFontSize = 16;
        theApp.m_strDisplayMode = "script";
        theApp.m_strShowChn = "true";
        theApp.m_strSkipBlank = "true";
        theApp.m_nSkipBlankGap = 3000;
        theApp.m_nSubtitleOffset = 0;
        theApp.m_strPlaybackStarted = "true";
        theApp.m_strPlayerState = "OnPlay";
        theApp.m_strCurScriptPath = AfxGetProgramDirectory() + "\\talk.script";
        m_view->LoadSubtitleForMedia();
        afxtest::FireTimer(m_view->GetSafeHwnd(), 5000);
        m_view->CreateChnTipWindow();
        m_view->StartSentenceTracking(theApp.m_strCurScriptPath);

        // Made here, in the program folder, where it reads its configuration.
        m_pPlayer = std::make_unique<CVlcPlayer>();
        CVlcPlayer &player = *m_pPlayer;
        player.OpenMedia((m_dir / "tone.wav").c_str());
        player.Play();
        if (!WaitFor([&] { return player.GetState() == 3; }))
            return;
        player.Pause();
        if (!WaitFor([&] { return player.GetState() == 4; }))
            return;
        player.SetTime(nLastMs);
        if (!WaitFor([&] { return player.GetTime() == nLastMs; }))
            return;
        SetMainPlayer(&player);
        m_bReady = theApp.m_nLineCount == nSentences;
    }
    ~FollowingBench()
    {
        SetMainPlayer(nullptr);
        m_pPlayer.reset();
        m_frame.DestroyWindow();
        theApp.m_strPlaybackStarted.Empty();
        theApp.m_strPlayerState.Empty();
        if (!m_dir.empty()) {
            std::filesystem::current_path(m_oldCwd);
            std::filesystem::remove_all(m_dir);
        }
    }

    bool m_bReady = false;
    CQuillmereReaderView *m_view = nullptr;

private:
    std::filesystem::path m_dir, m_oldCwd;
    CWnd m_frame;
    std::unique_ptr<CVlcPlayer> m_pPlayer;
};

void BM_TrackCurrentSentence(benchmark::State &state)
{
    const int nSentences = int(state.range(0));
    FollowingBench bench(nSentences);
    if (!bench.m_bReady) {
        state.SkipWithError("the talk or the player is not ready");
        return;
    }
    for (auto _ : state) {
        theApp.m_nCurSentence = 0; // so that the step moves the highlight to the last sentence
        bench.m_view->TrackCurrentSentence();
        benchmark::DoNotOptimize(bench.m_view->m_nSelStart);
    }
    if (theApp.m_nCurSentence != nSentences - 1)
        state.SkipWithError("the last sentence was not found");
    state.SetItemsProcessed(state.iterations() * nSentences);
}

void BM_TrackCurrentSentenceUnchanged(benchmark::State &state)
{
    const int nSentences = int(state.range(0));
    FollowingBench bench(nSentences);
    if (!bench.m_bReady) {
        state.SkipWithError("the talk or the player is not ready");
        return;
    }
    bench.m_view->TrackCurrentSentence();
    for (auto _ : state) {
        bench.m_view->TrackCurrentSentence();
        benchmark::DoNotOptimize(theApp.m_nCurSentence);
    }
    if (theApp.m_nCurSentence != nSentences - 1)
        state.SkipWithError("the last sentence was not found");
    state.SetItemsProcessed(state.iterations() * nSentences);
}

} // namespace

BENCHMARK(BM_TrackCurrentSentence)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackCurrentSentenceUnchanged)->Arg(3000)->Unit(benchmark::kMicrosecond);
