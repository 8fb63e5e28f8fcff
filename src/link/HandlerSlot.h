#pragma once
// One event handler slot of the link. The receive thread calls through it
// while the UI thread may set or clear it: once Set has returned, no call
// reaches the handler it replaced (Set waits for a running call to end).
// A handler may set slots and send on the link from inside its call.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ulk
{

template <typename Fn> class HandlerSlot
{
public:
    void Set(Fn fn)
    {
        auto next = fn ? std::make_shared<Fn>(std::move(fn)) : nullptr;
        std::shared_ptr<Fn> old;
        std::unique_lock<std::mutex> lock(m_);
        old = std::exchange(fn_, std::move(next));
        // From inside a call on the calling thread there is nothing to wait for
        // but that call itself.
        if (inFlight_ > 0 && caller_ != std::this_thread::get_id())
            idle_.wait(lock, [this] { return inFlight_ == 0; });
        lock.unlock();
        old.reset(); // the old handler is destroyed outside the lock
    }

    bool Assigned() const
    {
        std::lock_guard<std::mutex> lock(m_);
        return fn_ != nullptr;
    }

    template <typename... Args> void Invoke(Args &&...args)
    {
        std::shared_ptr<Fn> fn;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (!fn_)
                return;
            fn = fn_;
            ++inFlight_;
            caller_ = std::this_thread::get_id();
        }
        struct Done {
            HandlerSlot *slot;
            ~Done()
            {
                std::lock_guard<std::mutex> lock(slot->m_);
                if (--slot->inFlight_ == 0) {
                    slot->caller_ = std::thread::id();
                    slot->idle_.notify_all();
                }
            }
        } done{this};
        (*fn)(std::forward<Args>(args)...);
    }

private:
    mutable std::mutex m_;
    std::condition_variable idle_;
    std::shared_ptr<Fn> fn_;
    int inFlight_ = 0;
    std::thread::id caller_;
};

} // namespace ulk
