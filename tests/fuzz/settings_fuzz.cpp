// Feeds arbitrary bytes to the settings file reader as the program's INI file, reads entries of
// it, and checks that a value written back reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/profile.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

// A settings folder of this process's own in the temporary folder, removed at exit.
struct TempConfigDir
{
    TempConfigDir()
        : path(std::filesystem::temp_directory_path()
               / ("quill-settings-fuzz-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path / "Fuzz");
        setenv("QUILLMERE_CONFIG_DIR", path.c_str(), 1);
    }
    ~TempConfigDir() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

const std::filesystem::path &ConfigDir()
{
    static const TempConfigDir dir;
    return dir.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    {
        std::ofstream out(ConfigDir() / "Fuzz" / "Settings.ini",
                          std::ios::binary | std::ios::trunc);
        out << text;
    }
    CProfileStore store;
    store.SetKey("Fuzz", "Settings");
    for (const char *section : {"Settings", "", "a"})
        for (const char *entry : {"Value", "", "a"}) {
            store.GetString(section, entry, "default");
            store.GetInt(section, entry, 7);
        }
    store.HasSection("Settings");

    // Any plain text written as a value reads back as it was, whatever else the file holds.
    std::string value;
    for (char c : text.substr(0, 64))
        if (c > 0 && c < 0x7F)
            value += c;
    if (!store.WriteString("Fuzz", "Value", value.c_str()))
        std::abort();
    CProfileStore reread;
    reread.SetKey("Fuzz", "Settings");
    if (reread.GetString("Fuzz", "Value", "missing") != value.c_str())
        std::abort();
    return 0;
}
