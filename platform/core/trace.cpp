/*
 * Formats each message into a string sized by a first vsnprintf pass, strips trailing line ends,
 * converts the GBK text to UTF-8, then hands it to the installed handler or writes it to stderr
 * with a level prefix. The handler pointer is atomic, so setting and reading it need no lock.
 */
#include "platform/core/trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/codepage.h"

namespace {

std::atomic<TraceHandler> g_handler{nullptr};

const char *LevelName(TraceLevel level)
{
    switch (level) {
    case TraceLevel::Error:
        return "error";
    case TraceLevel::Warning:
        return "warning";
    case TraceLevel::Info:
        return "info";
    case TraceLevel::Debug:
        break;
    }
    return "debug";
}

} // namespace

void AfxTrace(TraceLevel level, const char *pszFormat, ...)
{
    static const bool debugEnabled = std::getenv("QUILLMERE_DEBUG") != nullptr;
    if (level == TraceLevel::Debug && !debugEnabled)
        return;

    va_list args;
    va_start(args, pszFormat);
    va_list sizing;
    // The sizing pass consumes its va_list, so it works on a copy and the writing pass still has
    // args at the start.
    va_copy(sizing, args);
    int nNeeded = std::vsnprintf(nullptr, 0, pszFormat, sizing);
    va_end(sizing);
    std::string text(size_t(nNeeded > 0 ? nNeeded : 0), '\0');
    if (nNeeded > 0)
        std::vsnprintf(text.data(), text.size() + 1, pszFormat, args);
    va_end(args);

    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::string utf8 = GbkToUtf8(text);
    if (TraceHandler handler = g_handler.load()) {
        handler(level, utf8.c_str());
        return;
    }
    // One write per line so that lines of several threads do not interleave.
    std::string line = std::string("[") + LevelName(level) + "] " + utf8 + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

TraceHandler AfxSetTraceHandler(TraceHandler handler)
{
    return g_handler.exchange(handler);
}
