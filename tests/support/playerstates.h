#pragma once
// The player's states as its GetState() reports them, by the names the tests use.

#include "playback/vlcplayer.h"

inline constexpr int kPlaying = CVlcPlayer::kPlaying, kPaused = CVlcPlayer::kPaused,
                     kStopped = CVlcPlayer::kStopped, kEnded = CVlcPlayer::kEnded;
