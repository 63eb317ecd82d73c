// Feeds arbitrary bytes to the shell's look-up of a document's application, as the text of both a
// desktop entry and an association list of the desktop's folders, and checks that any command
// found opens the document it was asked for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/win/desktopapps_p.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

// The desktop's folders of this process, in the temporary folder, removed at exit.
struct TempDesktop
{
    TempDesktop()
        : path(std::filesystem::temp_directory_path()
               / ("quill-desktop-fuzz-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path / "data" / "applications");
        std::filesystem::create_directories(path / "config");
        std::ofstream(path / "talk.mp4") << "media";
        setenv("XDG_DATA_HOME", (path / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (path / "config").c_str(), 1);
    }
    ~TempDesktop() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TempDesktop desktop;
    if (size > kMaxInput)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::ofstream(desktop.path / "data" / "applications" / "fuzz.desktop", std::ios::binary)
        << text;
    std::ofstream(desktop.path / "config" / "mimeapps.list", std::ios::binary) << text;
    const std::string document = (desktop.path / "talk.mp4").string();
    const std::vector<std::string> command = desktopapps::OpenCommand(document);
    if (!command.empty() && command.front().empty())
        std::abort();
    const std::vector<std::string> args = desktopapps::ExpandExec(text, document);
    bool named = false;
    for (const std::string &arg : args)
        named |=
            arg.find(document) != std::string::npos || arg.find("talk.mp4") != std::string::npos;
    if (!args.empty() && !named)
        std::abort();
    return 0;
}
