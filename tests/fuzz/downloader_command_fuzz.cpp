// Feeds arbitrary bytes to the downloader's command reader as the text of a command file, and
// checks what a download request it accepts may hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "downloader/command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    const downloader::Command command =
        downloader::ParseCommand(std::string(reinterpret_cast<const char *>(data), size));
    if (command.kind == downloader::CommandKind::DownloadAndPlay) {
        // The file name names no other folder; nothing of a request is empty. (Control
        // characters are refused later, where the task is run.)
        if (command.url.empty() || command.folder.empty() || command.name.empty()
            || command.name == "." || command.name == ".."
            || command.name.find_first_of("\\/") != std::string::npos)
            std::abort();
    } else if (!command.url.empty() || !command.folder.empty() || !command.name.empty()) {
        std::abort();
    }
    return 0;
}
