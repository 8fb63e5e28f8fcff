#pragma once
// Answers from a detector, handed from the link's receive thread to the
// command's own thread.
//
// While it lives, a LinkAnswers holds a binding on the cradle's entry, sends
// through it and queues every answer that passes its filter.
//
//     LinkAnswers answers(cradle.Entry, kCodeLogErase);
//     bool gone = !answers.SendCommand(kCodeLogErase);
//     std::optional<LinkAnswers::Bytes> answer;
//     if (!gone)
//         answer = answers.Next(kEraseTimeout, gone);
#include "Catalogue.h"
#include "LinkBinding.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class TConnectInfo;
class TZMlinkUSB;

namespace ulkctl
{

class LinkAnswers
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // Queues the packets that hold at least `minSize` bytes (at least one)
    // and, with a code, start with it. Shorter ones are not answers: they
    // neither end nor extend a wait.
    explicit LinkAnswers(TConnectInfo *entry, std::optional<std::uint8_t> code = std::nullopt,
                         std::size_t minSize = 1);
    ~LinkAnswers();
    LinkAnswers(const LinkAnswers &) = delete;
    LinkAnswers &operator=(const LinkAnswers &) = delete;

    // False when the cradle is gone or the request could not be sent.
    bool Send(const ulk::Request &request) { return FBinding.Send(request); }
    bool SendCommand(std::uint8_t code) { return FBinding.SendCommand(code); }
    // The cradle's link while it is there, else null.
    TZMlinkUSB *Link() const { return FBinding.Link(); }

    // The oldest queued answer, waiting up to `timeout` for one. Nullopt when
    // none came in time or the cradle went away (then `gone` is set).
    std::optional<Bytes> Next(std::chrono::milliseconds timeout, bool &gone);

    // Everything queued, waiting up to `atMost` for at least one answer.
    std::deque<Bytes> TakeAll(std::chrono::milliseconds atMost);

private:
    void Push(const std::uint8_t *packet, std::uint16_t size);

    std::optional<std::uint8_t> FCode;
    std::size_t FMinSize;
    std::mutex FMutex;
    std::condition_variable FReady;
    std::deque<Bytes> FQueue;
    ulk::TLinkBinding FBinding{ulk::TOrigin::Ulkctl}; // last: detached before the queue goes
};

} // namespace ulkctl
