#pragma once
// The player's states as its GetState() reports them.

inline constexpr int kPlaying = 3, kPaused = 4, kStopped = 5, kEnded = 6;
