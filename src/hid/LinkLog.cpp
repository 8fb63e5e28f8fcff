/*
 * Sends link diagnostic lines to an installed sink, or to stderr when the environment variable
 * asks for it; one mutex guards reading, replacing and calling the sink.
 */
#include "LinkLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ulk
{

namespace
{

bool EnvironmentAsks()
{
    // Read once and cached, so changing the variable after the first call has no effect.
    static const bool on = [] {
        const char *v = std::getenv(kLinkLogEnv);
        return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
    }();
    return on;
}

std::mutex &SinkMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(const std::string &)> &Sink()
{
    static std::function<void(const std::string &)> sink;
    return sink;
}

} // namespace

bool LinkLogEnabled()
{
    if (EnvironmentAsks())
        return true;
    std::lock_guard<std::mutex> lock(SinkMutex());
    return static_cast<bool>(Sink());
}

void LinkLog(const std::string &line)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    // The sink runs with the mutex held, so it must not log or set a sink itself.
    if (Sink())
        Sink()("ulk-link: " + line);
    else if (EnvironmentAsks())
        std::fprintf(stderr, "ulk-link: %s\n", line.c_str());
}

void SetLinkLogSink(std::function<void(const std::string &)> sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

} // namespace ulk
