#pragma once
// Records the layer's log lines while in scope, so a test can check what was logged.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/trace.h"

class TraceCapture
{
public:
    TraceCapture() : m_previous(AfxSetTraceHandler(&Record)) { Lines().clear(); }
    ~TraceCapture() { AfxSetTraceHandler(m_previous); }
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    int Count(TraceLevel level) const
    {
        std::lock_guard lock(Mutex());
        int n = 0;
        for (const auto &line : Lines())
            n += line.first == level ? 1 : 0;
        return n;
    }
    // Every line so far, one per row, for failure messages.
    std::string Text() const
    {
        std::lock_guard lock(Mutex());
        std::string text;
        for (const auto &line : Lines())
            text += line.second + "\n";
        return text;
    }

private:
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::pair<TraceLevel, std::string>> &Lines()
    {
        static std::vector<std::pair<TraceLevel, std::string>> lines;
        return lines;
    }
    static void Record(TraceLevel level, const char *text)
    {
        std::lock_guard lock(Mutex());
        Lines().emplace_back(level, text);
    }

    TraceHandler m_previous;
};
