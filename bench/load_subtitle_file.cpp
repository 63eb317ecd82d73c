// BM_LoadSubtitleFile/F/E: a 10 MB subtitle file (F: 0 ".srt", 1 ".ass", 2 ".lrc"; E: 0 the
// program's code page, 1 UTF-8, 2 UTF-16 with its mark) loaded through the reading view's entry,
// as a learner's own file is: read and decoded piece by piece up to the line bound (100,000
// lines: the ".srt" and ".lrc" files hold more, and are read only that far), split into lines,
// parsed up to the sentence limit, put into the model and the view. The bytes per second count
// the whole file all the same. BM_LoadSubtitleFileFloor/F/E: the bare read of the same file
// into memory, the least any load does; the floor the load is measured against in the same run.
// A Unicode file's conversion is left out: the library's conversion of the whole text at once
// costs more than the loader's line by line, so it makes no floor.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/quillmerereader.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "playback/quillmerereaderview.h"

namespace {

constexpr size_t kFileBytes = 10 << 20;
const char *const kNames[] = {"talk.srt", "talk.ass", "talk.lrc"};

// One entry of the format in program text, number i.
std::string Entry(int nFormat, int i)
{
    const std::string eng = "Sentence " + std::to_string(i) + ", a line of common length, don't.";
    const std::string chn = "第" + std::to_string(i) + "句，一个普通长度的句子。";
    const int s = i % 3600, ms = i % 1000;
    char clock[64];
    if (nFormat == 0) {
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d", s / 3600,
                      s / 60 % 60, s % 60, ms, s / 3600, s / 60 % 60, s % 60, ms);
        return std::to_string(i + 1) + "\r\n" + clock + "\r\n" + chn + "\r\n" + eng + "\r\n\r\n";
    }
    if (nFormat == 1) {
        std::snprintf(clock, sizeof clock, "%d:%02d:%02d.%02d,%d:%02d:%02d.%02d", s / 3600,
                      s / 60 % 60, s % 60, ms / 10, s / 3600, s / 60 % 60, s % 60, ms / 10);
        return std::string("Dialogue: 0,") + clock + ",Default,,0000,0000,0000,," + chn + "\\N"
               + eng + "\r\n";
    }
    std::snprintf(clock, sizeof clock, "[%02d:%02d.%02d]", s / 60, s % 60, ms / 10);
    return clock + eng + "\r\n" + chn + "\r\n";
}

std::string Encoded(const std::string &gbk, int nEncoding)
{
    if (nEncoding == 0)
        return gbk;
    if (nEncoding == 1)
        return GbkToUtf8(gbk);
    const std::u16string wide = GbkToUtf16(gbk); // little-endian here
    return "\xFF\xFE" + std::string(reinterpret_cast<const char *>(wide.data()), wide.size() * 2);
}

// Writes the file into a new temporary folder; the folder, or "" when it cannot be made.
std::string WriteFile(int nFormat, int nEncoding)
{
    char tmpl[] = "/tmp/quill-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir)
        return {};
    std::string gbk = nFormat == 1 ? "[Events]\r\n" : "";
    for (int i = 0; gbk.size() < kFileBytes; ++i)
        gbk += Entry(nFormat, i);
    std::ofstream(std::filesystem::path(dir) / kNames[nFormat], std::ios::binary)
        << Encoded(gbk, nEncoding);
    return dir;
}

void BM_LoadSubtitleFile(benchmark::State &state)
{
    const int nFormat = int(state.range(0)), nEncoding = int(state.range(1));
    const std::string dir = WriteFile(nFormat, nEncoding);
    if (dir.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    AfxSetProgramDirectory(dir.c_str());
    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 1000, 700), nullptr, 0);
    auto *view = new CQuillmereReaderView; // deletes itself with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame,
                 AFX_IDW_PANE_FIRST, nullptr);
    theApp.m_strFontName = "Arial";
    theApp.m_nFontSize = 16;
    theApp.m_strCurScriptPath = AfxGetProgramDirectory() + "\\" + kNames[nFormat];
    for (auto _ : state) {
        view->LoadSubtitleForMedia();
        benchmark::DoNotOptimize(theApp.m_nLineCount);
    }
    state.counters["sentences"] = theApp.m_nLineCount;
    state.counters["chinese_of_first"] =
        theApp.m_nLineCount > 0 ? theApp.m_arrChnLines[0].GetLength() : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
    frame.DestroyWindow();
    std::filesystem::remove_all(dir);
}

void BM_LoadSubtitleFileFloor(benchmark::State &state)
{
    const int nFormat = int(state.range(0)), nEncoding = int(state.range(1));
    const std::string dir = WriteFile(nFormat, nEncoding);
    if (dir.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(dir) / kNames[nFormat];
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(std::filesystem::file_size(file), '\0');
        in.read(bytes.data(), std::streamsize(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
    std::filesystem::remove_all(dir);
}

void Arguments(benchmark::internal::Benchmark *b)
{
    for (int nFormat = 0; nFormat < 3; ++nFormat)
        for (int nEncoding = 0; nEncoding < 3; ++nEncoding)
            b->Args({nFormat, nEncoding});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_LoadSubtitleFile)->Apply(Arguments);
BENCHMARK(BM_LoadSubtitleFileFloor)->Apply(Arguments);
