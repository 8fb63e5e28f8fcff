#pragma once
// Who receives a cradle's answers. The entry of the cradle list puts one
// TLinkReceivers in its link's main data slot; every window or ulkctl command
// that talks to the detector holds a TLinkBinding on it, so several of them
// share one link and none clears or takes over what another one holds.
//
// Routing of an answer (its first byte is the code of the request):
//  - to the binding whose request with that code is the oldest unanswered
//    one (requests are noted by TLinkBinding::Send);
//  - otherwise to the binding that last sent that code (a request answered
//    by many packets, such as the datalog download, keeps reaching it);
//  - otherwise to every binding.
// A request left unanswered for kPendingLifetime no longer claims answers.
//
// Threads: Dispatch runs on the link's receive thread; the rest on any
// thread. Once Remove has returned, no call reaches the removed handler.
// Standard library only.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TZMlinkUSB;

namespace ulk
{

class TLinkReceivers
{
public:
    // A received packet (code byte first), valid only during the call.
    using Handler = std::function<void(const std::uint8_t *packet, std::uint16_t size)>;
    using Clock = std::chrono::steady_clock;
    // Longer than the longest answer wait of any request (the datalog erase).
    static constexpr std::chrono::seconds kPendingLifetime{40};

    // Returns the receiver's id (never 0, never reused).
    int Add(Handler handler);
    // Forgets the receiver and its requests; waits for a running call to it
    // unless called from inside a dispatch on the same thread.
    void Remove(int id);
    // Notes that receiver `id` is about to send a request with `code`.
    void NoteRequest(int id, std::uint8_t code);
    // Takes back a note whose request could not be sent.
    void DropRequest(int id, std::uint8_t code);
    // Hands a packet to its receivers (see the routing above).
    void Dispatch(const std::uint8_t *packet, std::uint16_t size);

    std::size_t Count() const;

    // The link the receivers listen to; null once the cradle is gone (the
    // cradle list clears it before freeing the link).
    void SetLink(TZMlinkUSB *link);
    TZMlinkUSB *Link() const;

private:
    struct Pending {
        int Id;
        std::uint8_t Code;
        Clock::time_point At;
    };
    std::vector<std::shared_ptr<Handler>> Targets(std::uint8_t code);

    mutable std::mutex FMutex;
    std::condition_variable FIdle;
    std::map<int, std::shared_ptr<Handler>> FHandlers;
    std::deque<Pending> FPending;
    std::map<std::uint8_t, int> FLastSender;
    int FNextId = 1;
    int FInFlight = 0;
    std::thread::id FDispatcher;
    TZMlinkUSB *FLink = nullptr;
};

} // namespace ulk
