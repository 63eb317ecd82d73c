#pragma once
// Private to the layer: when the event loop of the user-interface thread runs the application's
// idle work.

namespace afx {

// The shortest time between two rounds of idle work, in milliseconds.
constexpr int kIdleGapMs = 250;

// From the first call on, the application's idle work (CWinApp::OnIdle) runs when the event loop is
// about to wait after something that can change what the commands show (input, a window's timer, a
// message posted to a window), as the framework's own idle processing does, and at most once every
// kIdleGapMs: a cause within the gap runs it once the gap is over. Repaints and other wake-ups, a
// video frame among them, never run it. Later calls change nothing.
void ScheduleIdleWork();

} // namespace afx
