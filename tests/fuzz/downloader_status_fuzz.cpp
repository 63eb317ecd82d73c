// Feeds arbitrary bytes to the status-file parser as the main window reads a status file: split
// into lines at "\n" (a "\r" before it dropped), each line trimmed, then parsed. Inputs are
// capped so that a run stays fast and bounded.

#include <cstddef>
#include <cstdint>

#include "app/downloaderstatus.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    CStringArray lines;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n')
            continue;
        size_t end = i;
        if (end > start && data[end - 1] == '\r')
            --end;
        if (i < size || end > start) {
            CString line(reinterpret_cast<const char *>(data + start), int(end - start));
            lines.Add(line.Trim());
        }
        start = i + 1;
    }
    DownloaderStatusFields fields;
    if (ParseDownloaderStatus(lines, fields) && fields.strPercent.GetLength() > 5)
        __builtin_trap();
    return 0;
}
