#pragma once
// The demo talks: our own texts with Chinese translations, and the catalogue rows around them.

#include <string>
#include <vector>

#include "tools/sampledata.h"

namespace sampledata {

enum class TalkFiles {
    Video,        // <name>.mp4 and <name>.script
    Audio,        // <name>.mp3 and <name>.script (the catalogue names the .mp3)
    Video480p,    // <name>-480p.mp4 and <name>.script (the catalogue names <name>.mp4)
    ScriptOnly,   // <name>.script only
    MediaOnly,    // <name>.mp4 only
    CatalogueOnly // no files: a talk still to be downloaded
};

struct DemoTalk
{
    TalkRecord record; // duration and word count are filled in from the spoken text
    TalkFiles files = TalkFiles::CatalogueOnly;
    std::vector<Sentence> sentences; // times are filled in by speaking them
};

std::vector<DemoTalk> DemoTalks();
std::vector<int> DemoFamousIds();

} // namespace sampledata
