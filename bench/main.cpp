// The benchmarks' main: the offscreen application in test mode (manual timers), as the tests
// have it, so that views and their controls are real widgets.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <benchmark/benchmark.h>

#include "platform/testing/hooks.h"
#include "resources/resources.h"

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    afxtest::BeginSession(argc, argv);
    RegisterProgramResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The application and its windows stay up until the process ends; the report, buffered when
    // it goes to a file or a pipe, is written out first.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(0);
}
