// BM_StripAssTags/N: one ".ass" dialogue line with N override blocks between its words, as a
// karaoke line carries one per syllable. BM_StripAssTagsFloor/N: one bare scan of the same
// bytes for the braces, the least the stripping does. Linear stripping keeps the ratio of the
// two the same for every N.

#include <algorithm>
#include <string>

#include <benchmark/benchmark.h>

#include "playback/subtitlefiles.h"

namespace {

std::string Line(int nTags)
{
    std::string line = "Dialogue: 0,0:00:01.00,0:00:05.00,Default,,0000,0000,0000,,";
    for (int i = 0; i < nTags; ++i)
        line += "{\\k" + std::to_string(i % 50) + "}syl ";
    return line;
}

void BM_StripAssTags(benchmark::State &state)
{
    const CString line = Line(int(state.range(0))).c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(StripAssTags(line).GetLength());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripAssTags)->Arg(2000)->Arg(8000)->Arg(32000)->Complexity(benchmark::oN);

void BM_StripAssTagsFloor(benchmark::State &state)
{
    const std::string line = Line(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(line.begin(), line.end(), '{')
                                 + std::count(line.begin(), line.end(), '}'));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripAssTagsFloor)->Arg(2000)->Arg(8000)->Arg(32000)->Complexity(benchmark::oN);

} // namespace
