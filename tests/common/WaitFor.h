#pragma once
// Waits of the tests, on the monotonic clock. On the thread of a running
// QCoreApplication they keep delivering its events (queued calls, timers,
// socket notifiers); elsewhere, and in tests without Qt, they sleep briefly
// between looks.
#include <chrono>
#include <thread>

#ifdef QT_CORE_LIB
#include <QCoreApplication>
#include <QThread>
#endif

namespace ulktest
{

namespace detail
{
inline void Pump()
{
#ifdef QT_CORE_LIB
    if (auto *app = QCoreApplication::instance(); app && app->thread() == QThread::currentThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is queued: leave the
        // shared cores to the threads being waited for.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
} // namespace detail

// Until pred holds or timeoutMs passed; returns pred's last result.
template <typename Pred> bool WaitFor(Pred pred, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return pred();
        detail::Pump();
    }
    return true;
}

// Lets ms pass while events are delivered: for things that take time by
// design (a repaint, a timer's tick), never to conclude that nothing came.
inline void Idle(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        detail::Pump();
}

} // namespace ulktest
