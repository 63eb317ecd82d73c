// Feeds arbitrary bytes to the downloader's task file reader, and checks that what it reads is
// written back to a file that reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "downloader/taskfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    const std::vector<downloader::SavedTask> tasks = downloader::ParseTaskFile(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const std::vector<downloader::SavedTask> again =
        downloader::ParseTaskFile(downloader::FormatTaskFile(tasks));
    if (again.size() != tasks.size())
        std::abort();
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].id.empty() || tasks[i].url.empty() || tasks[i].target.empty()
            || again[i].id != tasks[i].id || again[i].url != tasks[i].url
            || again[i].target != tasks[i].target || again[i].lengthBound != tasks[i].lengthBound)
            std::abort();
    }
    return 0;
}
