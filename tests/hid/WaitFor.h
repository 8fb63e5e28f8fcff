#pragma once
#include <chrono>
#include <thread>

namespace ulktest
{

// Polls pred until it holds or timeoutMs passed; returns the last result.
template <typename Pred> bool WaitFor(Pred pred, int timeoutMs = 2000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace ulktest
