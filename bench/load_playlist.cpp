// BM_LoadPlaylist: the playlist pane's listing of a catalogue of 5,000 talks, every talk with its
// media file and subtitle database in the playlist folder, so every row is looked up, filtered
// and shown. BM_LoadPlaylistFloor: the bare read of the same statement on the same file (open,
// sqlite3_get_table, free, close), the floor the listing is measured against in the same run.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "platform/core/paths.h"
#include "tools/fixtures.h"

namespace {

constexpr int kTalks = 5000;

// A program folder with the catalogue and, for every talk, its media file and subtitle database.
std::string WriteBenchCatalogue()
{
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir)
        return "";
    const std::filesystem::path root(dir);
    std::filesystem::create_directories(root / "AppData" / "BasicDict");
    std::filesystem::create_directories(root / "Playlist");
    const std::vector<sampledata::TalkRecord> base = sampledata::SmallCatalogue();
    std::vector<sampledata::TalkRecord> talks;
    for (int i = 0; i < kTalks; ++i) {
        sampledata::TalkRecord talk = base[size_t(i) % base.size()];
        talk.nId = i + 1;
        talk.strVedioName = "talk" + std::to_string(i + 1) + ".mp4";
        talk.strTitle += " " + std::to_string(i + 1);
        talks.push_back(talk);
        for (const char *ext : {".mp4", ".script"})
            std::ofstream(root / "Playlist" / ("talk" + std::to_string(i + 1) + ext)) << "x";
    }
    sampledata::WriteCatalogue(root / "AppData" / "BasicDict" / "QORINFO.script", talks, {2});
    return dir;
}

void BM_LoadPlaylist(benchmark::State &state)
{
    const std::string dir = WriteBenchCatalogue();
    if (dir.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    AfxSetProgramDirectory(dir.c_str());
    const CString strProgram = AfxGetProgramDirectory() + "\\";
    theApp.m_strTalkDbPath = strProgram + "AppData\\BasicDict\\QORINFO.script";
    theApp.m_strPlaylistDir = strProgram + "Playlist\\";
    theApp.m_strMediaFilter = "Both";
    theApp.m_strPlaylistLang = "eng";
    theApp.m_strFamousOnly.Empty();
    theApp.m_strPlaylistSearch.Empty();

    auto *frame = new CFrameWnd; // deletes itself with its window
    frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700), nullptr, 0);
    CPlayListPane pane;
    pane.Create("Playlist(播放列表)", frame, CRect(0, 0, 400, 600), TRUE, 602,
                WS_CHILD | WS_VISIBLE);
    for (auto _ : state) {
        theApp.m_arrLocalPlaylist.RemoveAll();
        pane.LoadPlaylist("", "id");
        benchmark::DoNotOptimize(pane.m_nShownCount);
    }
    if (pane.m_nShownCount != kTalks)
        state.SkipWithError("the listing did not show every talk");
    state.SetItemsProcessed(state.iterations() * kTalks);
    frame->DestroyWindow();
    theApp.m_arrLocalPlaylist.RemoveAll();
    std::filesystem::remove_all(dir);
}

void BM_LoadPlaylistFloor(benchmark::State &state)
{
    const std::string dir = WriteBenchCatalogue();
    if (dir.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string strPath = dir + "/AppData/BasicDict/QORINFO.script";
    int nRows = 0;
    for (auto _ : state) {
        sqlite3 *pDb = nullptr;
        if (sqlite3_open_v2(strPath.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(pDb);
            state.SkipWithError("cannot open the catalogue");
            break;
        }
        char **ppResult = nullptr;
        int nColumns = 0;
        sqlite3_get_table(pDb, "select * from tablename order by  id desc;", &ppResult, &nRows,
                          &nColumns, nullptr);
        benchmark::DoNotOptimize(ppResult);
        sqlite3_free_table(ppResult);
        sqlite3_close(pDb);
    }
    if (nRows != kTalks)
        state.SkipWithError("the query did not read every talk");
    state.SetItemsProcessed(state.iterations() * kTalks);
    std::filesystem::remove_all(dir);
}

} // namespace

// The closing note of a change to the listing compares it with its floor of the same run.
BENCHMARK(BM_LoadPlaylist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlaylistFloor)->Unit(benchmark::kMillisecond);
