// Feeds arbitrary bytes to the subtitle file readers: the first byte chooses ".srt", ".ass" or
// ".lrc" (its value modulo 3) and, from 0x60 up, small pieces to read the file in (1 byte for
// 0x60 and one more for each value above), so that the joins of pieces are reached; the rest is
// a file's bytes, decoded (byte-order marks, UTF-16, UTF-8 sampling, line ends) and converted
// into lines as the loaders read a file, then parsed. The same text also
// goes through the occurrence groups of a subtitle database's word cell. Inputs are capped so
// that a run stays fast and bounded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "playback/occurrencegroups.h"
#include "playback/subtitlefiles.h"
#include "playback/subtitletext.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
constexpr int kMaxEntries = 3000; // the program's sentence limit

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > kMaxInput)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const SubtitleFormat format = data[0] % 3 == 0   ? SubtitleFormat::Srt
                                  : data[0] % 3 == 1 ? SubtitleFormat::Ass
                                                     : SubtitleFormat::Lrc;
    const size_t nPieceBytes = data[0] >= 0x60 ? size_t(data[0] - 0x5F) : kSubtitlePieceBytes;
    const CStringArray lines = SubtitleLinesOf(text, format, nPieceBytes).arrLines;
    switch (format) {
    case SubtitleFormat::Srt:
        ParseSrtLines(lines, kMaxEntries);
        break;
    case SubtitleFormat::Ass:
        ParseAssLines(lines, kMaxEntries);
        break;
    case SubtitleFormat::Lrc:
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
