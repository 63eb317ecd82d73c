// Feeds arbitrary bytes to the zip reader as an archive in memory: every entry is read, found
// again by name and unzipped into memory, with and without a password. Inputs and the work per
// input are capped so that a run stays fast and bounded.

#include <cstddef>
#include <cstdint>

#include "library/zipreader.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
constexpr int kMaxEntries = 64;
constexpr int kMaxPartsPerEntry = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > kMaxInput)
        return 0;
    static char buffer[4096];
    for (const char *password : {static_cast<const char *>(nullptr), "pw"}) {
        ZipHandle *h = OpenZipFromMemory(data, unsigned(size), password);
        if (h == nullptr)
            continue;
        ZipEntry entry;
        GetZipEntryInfo(h, -1, &entry);
        int count = entry.index < kMaxEntries ? entry.index : kMaxEntries;
        for (int i = 0; i < count; ++i) {
            if (GetZipEntryInfo(h, i, &entry) != kZipOk)
                continue;
            int found = -1;
            FindZipEntry(h, entry.name, true, &found, nullptr);
            for (int part = 0; part < kMaxPartsPerEntry; ++part) {
                if (UnzipItemToMemory(h, i, buffer, sizeof buffer) != kZipMoreData)
                    break;
            }
        }
        CloseZipReader(h);
    }
    return 0;
}
