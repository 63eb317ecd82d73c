#pragma once
// The program run with a driver that plays its user outside the tests: a demonstration under a
// virtual display clicks through the program with the input of input.h on a real event loop.

#include <functional>

// Runs the application object as AfxWinMain does, calling onStarted once InitInstance has
// succeeded and before the event loop runs; the driver sets up its windows and timers there.
int AfxWinMainWithDriver(int argc, char **argv, const std::function<void()> &onStarted);
