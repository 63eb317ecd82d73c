// Feeds arbitrary bytes to the subtitle file grammars: the first byte chooses ".srt", ".ass" or
// ".lrc", the rest is split into lines as the loaders read a text file. The same text also goes
// through the occurrence groups of a subtitle database's word cell. Inputs are capped so that a
// run stays fast and bounded.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "playback/occurrencegroups.h"
#include "playback/subtitlefiles.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
constexpr int kMaxEntries = 3000; // the program's sentence limit

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > kMaxInput)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    CStringArray lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.Add(CString(line));
        start = end + 1;
    }
    switch (data[0] % 3) {
    case 0:
        ParseSrtLines(lines, kMaxEntries);
        break;
    case 1:
        ParseAssLines(lines, kMaxEntries);
        break;
    default:
        ParseLrcLines(lines, kMaxEntries);
        break;
    }
    CStringArray groups;
    AppendOccurrenceGroups(CString(text).GetString(), groups);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        OccurrenceGroup group;
        SplitOccurrenceGroup(groups[i], group);
    }
    return 0;
}
