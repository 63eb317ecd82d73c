// BM_OccurrenceGroups/N: the groups of one word-list cell of N groups "(form:line:pos)", the
// cell the phrase marks and the exercises read. BM_OccurrenceGroupsFloor/N: one bare scan of the
// same bytes for the brackets, the least a reader of the cell does. Linear reading keeps the
// ratio of the two the same for every N.

#include <algorithm>
#include <string>

#include <benchmark/benchmark.h>

#include "playback/occurrencegroups.h"

namespace {

std::string Cell(int nGroups)
{
    std::string cell;
    for (int i = 0; i < nGroups; ++i)
        cell += "(running:" + std::to_string(i % 3000) + ":" + std::to_string(i % 97) + ") ";
    return cell;
}

void BM_OccurrenceGroups(benchmark::State &state)
{
    const std::string cell = Cell(int(state.range(0)));
    for (auto _ : state) {
        CStringArray groups;
        AppendOccurrenceGroups(cell.c_str(), groups);
        benchmark::DoNotOptimize(groups.GetSize());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OccurrenceGroups)->Arg(2000)->Arg(8000)->Arg(32000)->Complexity(benchmark::oN);

void BM_OccurrenceGroupsFloor(benchmark::State &state)
{
    const std::string cell = Cell(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(cell.begin(), cell.end(), '(')
                                 + std::count(cell.begin(), cell.end(), ')'));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OccurrenceGroupsFloor)->Arg(2000)->Arg(8000)->Arg(32000)->Complexity(benchmark::oN);

} // namespace
