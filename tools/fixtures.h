#pragma once
// Small fixtures for tests: quick to write, no speech synthesis or encoding involved.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sampledata.h"

namespace sampledata {

// Three sentences: an apostrophe, a sentence without Chinese and an inflected word
// ("Don't stop running.", "She studies words.", "We made bread together.").
std::vector<Sentence> ThreeSentenceTalk();

// A dozen head words with their irregular forms, as the WordNet build makes them: "run",
// "study", "make", "go", "child", "word", ... with "made", "went", "children" and "running".
std::vector<DictEntry> SmallDictionary();
Lexicon SmallLexicon();

// Four talks in categories 1, 4, 4 and 99 (ids 1 to 4); talk 2 is famous; talk 3's title holds
// an apostrophe. Media names "talk1.mp4", "talk2.mp3", "talk3.mp4", "talk4.mp4".
std::vector<TalkRecord> SmallCatalogue();

// n distinct words in alphabetical order ("word000", "word001", ... for n > the real words).
std::vector<std::string> BookWords(int n);

// A WAV of the given length (16-bit, mono): a 440 Hz tone between silent edges of 100 ms.
void WriteToneWav(const std::filesystem::path &file, int nLengthMs, int nSampleRate = 22050);

// An uncompressed AVI of the given length (raw 24-bit video frames of nWidth x nHeight at
// nFramesPerSecond, with a moving bar, and a 16-bit mono PCM 440 Hz tone): a real video file that
// players open without any encoder. The file name's extension is the caller's (players probe the
// content, so "talk.mp4" plays too).
void WriteRawVideo(const std::filesystem::path &file, int nLengthMs, int nWidth = 64,
                   int nHeight = 48, int nFramesPerSecond = 5, int nSampleRate = 22050);

// A small program folder for tests: the folder tree, the small files, the four-talk catalogue,
// the three-sentence talk as Playlist\talk1.script with Playlist\talk1.mp4 (8 s of raw video),
// the dozen-word dictionary, a short MASTER.script and WordRoot.script.
void WriteSmallProgramFolder(const std::filesystem::path &root);

} // namespace sampledata
