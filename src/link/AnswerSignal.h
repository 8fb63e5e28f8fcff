#pragma once
// A manual-reset event: set by the receive thread, awaited by a sender.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ulk
{

class AnswerSignal
{
public:
    void Set()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            set_ = true;
        }
        cv_.notify_all();
    }
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_);
        set_ = false;
    }
    // True when the signal is (or becomes) set within ms milliseconds.
    bool Wait(int ms)
    {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return set_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool set_ = false;
};

} // namespace ulk
