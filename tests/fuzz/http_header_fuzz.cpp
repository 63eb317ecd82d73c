// Feeds arbitrary bytes to the layer's HTTP header handling as a response head, line by line as
// libcurl hands it over, then asks for headers the way the program's queries do.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/httprequest_p.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    const std::string head(reinterpret_cast<const char *>(data), size);
    quillnet::HttpRequest request;
    for (size_t start = 0; start < head.size();) {
        size_t end = head.find('\n', start);
        end = end == std::string::npos ? head.size() : end + 1;
        request.TakeHeaderLine(head.substr(start, end - start));
        start = end;
    }
    std::string value;
    for (const char *name : {"Content-Length", "Location", "Content-Type", "", "x"})
        for (DWORD index = 0; index < 3; ++index)
            request.FindHeader(name, index, value);
    const std::string raw = request.RawHeaders();
    // The raw head is the status line and one line per header, then an empty line.
    if (raw.size() < 4 || raw.compare(raw.size() - 4, 4, "\r\n\r\n") != 0)
        std::abort();
    request.StatusCode();
    request.StatusText();
    return 0;
}
