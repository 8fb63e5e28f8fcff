/*
 * Passes answers from the link's receive thread to a command's waiting thread. The binding's
 * handler filters each packet and appends a copy to a queue guarded by a mutex. Next or TakeAll
 * empty that queue on the caller's thread, woken through the condition variable after each push.
 * Next also wakes at least every 100 ms to see whether the link is gone.
 */
#include "LinkAnswers.h"

#include "ZMlinkUSB.h"

#include <algorithm>
#include <utility>

namespace ulkctl
{

namespace
{
// How often a waiting command looks whether the cradle went away.
constexpr std::chrono::milliseconds kGoneCheck{100};
} // namespace

LinkAnswers::LinkAnswers(TConnectInfo *entry, std::optional<std::uint8_t> code, std::size_t minSize)
    : FCode(code), FMinSize(minSize)
{
    FBinding.Attach(entry, [this](const std::uint8_t *packet, std::uint16_t size) { Push(packet, size); });
}

LinkAnswers::~LinkAnswers()
{
    // Waits for a running handler: nothing reaches this object afterwards.
    FBinding.Detach();
}

void LinkAnswers::Push(const std::uint8_t *packet, std::uint16_t size)
{
    // Raising a minSize of 0 to 1 keeps the read of packet[0] inside the packet.
    if (!packet || size < std::max<std::size_t>(FMinSize, 1) || (FCode && packet[0] != *FCode))
        return;
    {
        std::lock_guard lock(FMutex);
        FQueue.emplace_back(packet, packet + size);
    }
    FReady.notify_all();
}

std::optional<LinkAnswers::Bytes> LinkAnswers::Next(std::chrono::milliseconds timeout, bool &gone)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(FMutex);
    while (FQueue.empty()) {
        const TZMlinkUSB *link = FBinding.Link();
        // The link is checked only while the queue is empty, so answers that were queued before
        // the cradle went away are still returned.
        if (!link || link->DeviceGone()) {
            gone = true;
            return std::nullopt;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return std::nullopt;
        FReady.wait_until(lock, std::min(deadline, now + kGoneCheck));
    }
    Bytes answer = std::move(FQueue.front());
    FQueue.pop_front();
    return answer;
}

std::deque<LinkAnswers::Bytes> LinkAnswers::TakeAll(std::chrono::milliseconds atMost)
{
    std::unique_lock lock(FMutex);
    FReady.wait_for(lock, atMost, [this] { return !FQueue.empty(); });
    // Returns everything queued. The result is empty when nothing came within atMost.
    return std::exchange(FQueue, {});
}

} // namespace ulkctl
