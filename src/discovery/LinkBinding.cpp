/*
 * Ties one window's or command's traffic to a cradle entry's shared receivers and tracks its
 * acknowledged writes until they are answered. Attach registers a wrapper with TLinkReceivers
 * whose Received first settles any write waiting on the incoming code and publishes the outcome,
 * then hands the packet to the caller's handler. Send notes each request with the receivers and
 * records acknowledged writes in FWrites under FWritesMutex, then takes both back when the link
 * refuses the packet. The destructor detaches, so no handler call outlives the binding.
 */
#include "LinkBinding.h"

#include "ConnectInfo.h"
#include "ZMlinkUSB.h"

#include <QMetaObject>
#include <algorithm>
#include <optional>
#include <utility>

namespace ulk
{

bool TLinkBinding::Attach(TConnectInfo *entry, TLinkReceivers::Handler handler)
{
    // Detaching first means a second Attach leaves only one registration for this binding.
    Detach();
    if (!entry || !entry->Receivers)
        return false;
    FEntry = entry;
    // Holding the receivers by shared pointer keeps them alive for the Remove in Detach, even if
    // the entry goes first.
    FReceivers = entry->Receivers;
    FId =
        FReceivers->Add([this, handler = std::move(handler)](const std::uint8_t *packet, std::uint16_t size) {
            Received(handler, packet, size);
        });
    return true;
}

void TLinkBinding::Detach()
{
    if (FReceivers && FId)
        FReceivers->Remove(FId);
    FReceivers.reset();
    FId = 0;
    FEntry = nullptr;
    // Writes still waiting for an answer are forgotten here, and no WriteAnswered is published for
    // them.
    std::lock_guard lock(FWritesMutex);
    FWrites.clear();
}

void TLinkBinding::Received(const TLinkReceivers::Handler &handler, const std::uint8_t *packet,
                            std::uint16_t size)
{
    // Only codes that expect an acknowledgement are matched against FWrites; other packets go
    // straight to the handler.
    if (packet && size > 0 && IsAckedCode(packet[0])) {
        std::optional<TWriteAnswerEvent> answered;
        {
            std::lock_guard lock(FWritesMutex);
            // The oldest unanswered write with this code is the one answered, so two writes of the
            // same code are settled in the order they were sent.
            auto it = std::find_if(FWrites.begin(), FWrites.end(),
                                   [code = packet[0]](const auto &w) { return w.first == code; });
            if (it != FWrites.end()) {
                // The second byte is the status: {code, 0} counts as Ok, while {code, 1} or a
                // packet holding only the code byte counts as Error.
                const bool ok = size >= 2 && packet[1] == 0;
                answered = TWriteAnswerEvent{std::move(it->second), FOrigin, packet[0],
                                             ok ? TWriteOutcome::Ok : TWriteOutcome::Error};
                FWrites.erase(it);
            }
        }
        // Publishing after the lock is released lets an observer send through this binding without
        // blocking on FWritesMutex.
        if (answered) {
            AppEvents().Publish([&](IAppObserver &o) { o.WriteAnswered(*answered); });
            // A datalog erase also gets its own DatalogErased event that carries the same outcome.
            if (answered->Code == code::EraseDatalog) {
                const TEraseEvent e{answered->Detector, FOrigin, answered->Outcome};
                AppEvents().Publish([&](IAppObserver &o) { o.DatalogErased(e); });
            }
        }
    }
    if (handler)
        handler(packet, size);
}

TZMlinkUSB *TLinkBinding::Link() const
{
    return FReceivers ? FReceivers->Link() : nullptr;
}

bool TLinkBinding::Send(std::uint8_t code, const std::uint8_t *data, std::uint16_t size)
{
    TZMlinkUSB *link = Link();
    // Fails without noting anything when the binding is not attached or the cradle is gone.
    if (!link || !FId)
        return false;
    const bool write = IsAckedCode(code);
    TDetectorRef detector;
    // The detector is taken at send time and travels with the write, so the answer's event names
    // the detector as it was known when the write was sent.
    if (write && FEntry)
        detector = FEntry->Detector();
    // Noted first: the answer may arrive before SendPacket returns.
    FReceivers->NoteRequest(FId, code);
    if (write) {
        {
            std::lock_guard lock(FWritesMutex);
            FWrites.emplace_back(code, detector);
        }
        const TWriteEvent e{detector, FOrigin, code,
                            data ? std::vector<std::uint8_t>(data, data + size)
                                 : std::vector<std::uint8_t>{}};
        // Published on this thread before the packet goes out, so observers see WriteSent before
        // the matching WriteAnswered.
        AppEvents().Publish([&](IAppObserver &o) { o.WriteSent(e); });
    }
    if (link->SendPacket(code, data, size))
        return true;
    // The link refused the packet. The note is taken back, along with the newest write entry with
    // this code (the one just added), and the write is reported as NoAnswer.
    FReceivers->DropRequest(FId, code);
    if (write) {
        {
            std::lock_guard lock(FWritesMutex);
            for (auto it = FWrites.rbegin(); it != FWrites.rend(); ++it)
                if (it->first == code) {
                    FWrites.erase(std::next(it).base());
                    break;
                }
        }
        const TWriteAnswerEvent e{detector, FOrigin, code, TWriteOutcome::NoAnswer};
        AppEvents().Publish([&](IAppObserver &o) { o.WriteAnswered(e); });
    }
    return false;
}

bool TLinkBinding::Send(std::uint8_t code, const std::vector<std::uint8_t> &payload)
{
    // An empty payload is sent as a null pointer with size zero.
    return Send(code, payload.empty() ? nullptr : payload.data(), std::uint16_t(payload.size()));
}

TLinkReceivers::Handler QueuedTo(QObject *context, std::function<void(const QByteArray &)> fn)
{
    return [context, fn = std::move(fn)](const std::uint8_t *packet, std::uint16_t size) {
        // Empty packets are not forwarded. The packet is valid only during the call, so its bytes
        // are copied before the call is queued to the context's thread.
        if (!packet || size == 0)
            return;
        QByteArray copy(reinterpret_cast<const char *>(packet), size);
        QMetaObject::invokeMethod(
            context, [fn, copy] { fn(copy); }, Qt::QueuedConnection);
    };
}

} // namespace ulk
