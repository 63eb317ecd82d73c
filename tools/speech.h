#pragma once
// Talks spoken with espeak-ng and encoded with ffmpeg.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sampledata.h"

namespace sampledata {

// Runs a program found on PATH with the arguments, without a shell, its output discarded;
// throws when it cannot be started or exits with a failure.
void RunProgram(const std::vector<std::string> &argv);

// Speaks every sentence with espeak-ng and joins the pieces into one mono WAV, with half a second
// of silence before the first sentence and a pause after each. The returned sentences carry the
// start and end of the sounded part of each piece, in milliseconds of the joined audio. The work
// folder receives one WAV per sentence.
std::vector<Sentence> SpeakTalk(const std::vector<Sentence> &sentences,
                                const std::filesystem::path &wavOut,
                                const std::filesystem::path &workDir);

// A still picture track (the title in white on blue, when the title is not empty and the font
// is installed) with the speech, H.264 and AAC in MP4.
void EncodeVideo(const std::filesystem::path &wav, const std::filesystem::path &mp4,
                 const std::string &title = "");
// The speech as MP3.
void EncodeAudio(const std::filesystem::path &wav, const std::filesystem::path &mp3);

} // namespace sampledata
