// Several windows and commands on one cradle: who gets which answer.
#include "LinkReceivers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace
{

using ulk::TLinkReceivers;

struct Recorder {
    std::string Name;
    std::string *Log;
    TLinkReceivers::Handler Handler()
    {
        return [this](const std::uint8_t *p, std::uint16_t) { *Log += Name + std::to_string(p[0]) + " "; };
    }
};

void Answer(TLinkReceivers &r, std::uint8_t code)
{
    const std::uint8_t packet[] = {code, 0};
    r.Dispatch(packet, sizeof packet);
}

TEST(LinkReceivers, AnswersFollowTheirRequests)
{
    TLinkReceivers r;
    std::string log;
    Recorder a{"A", &log}, b{"B", &log};
    const int ia = r.Add(a.Handler());
    const int ib = r.Add(b.Handler());

    Answer(r, 18); // nobody asked: everybody sees it
    EXPECT_EQ(log, "A18 B18 ");

    log.clear();
    r.NoteRequest(ia, 18);
    r.NoteRequest(ib, 18);
    r.NoteRequest(ib, 23);
    Answer(r, 23); // B's write, answered before the read-outs
    Answer(r, 18); // the oldest read-out request was A's
    Answer(r, 18);
    EXPECT_EQ(log, "B23 A18 B18 ");

    log.clear();
    r.NoteRequest(ia, 48); // one request, many blocks
    Answer(r, 48);
    Answer(r, 48);
    Answer(r, 48);
    EXPECT_EQ(log, "A48 A48 A48 ");

    // A request that could not be sent claims nothing; a receiver that left
    // takes its requests along.
    log.clear();
    r.NoteRequest(ib, 20);
    r.DropRequest(ib, 20);
    r.NoteRequest(ia, 20);
    r.Remove(ia);
    Answer(r, 20);
    Answer(r, 48);
    EXPECT_EQ(log, "B20 B48 ");
    EXPECT_EQ(r.Count(), 1u);
}

TEST(LinkReceivers, RemoveWaitsForARunningCallAndWorksFromInsideOne)
{
    TLinkReceivers r;
    std::promise<void> entered;
    std::atomic<bool> release{false}, finished{false};
    const int slow = r.Add([&](const std::uint8_t *, std::uint16_t) {
        entered.set_value();
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished = true;
    });
    std::thread receive([&] { Answer(r, 1); });
    entered.get_future().wait();
    auto removed = std::async(std::launch::async, [&] { r.Remove(slow); });
    EXPECT_EQ(removed.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    release = true;
    removed.get();
    EXPECT_TRUE(finished); // Remove returned only after the call ended
    receive.join();

    int self = 0;
    int calls = 0;
    self = r.Add([&](const std::uint8_t *, std::uint16_t) {
        ++calls;
        r.Remove(self); // a handler may let go of its own binding
    });
    Answer(r, 2);
    Answer(r, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.Count(), 0u);
}

} // namespace
