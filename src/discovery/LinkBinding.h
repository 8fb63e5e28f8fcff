#pragma once
// A window's or ulkctl command's hold on a cradle's link: attaches a packet
// handler to the entry's receivers, sends through the link noting each
// request so that its answers come back here, and detaches when it goes.
// Several bindings on one entry work side by side (see LinkReceivers.h).
// Every write it sends and the detector's answer are published to
// AppEvents() with the binding's origin.
//
//     TLinkBinding binding(ulk::TOrigin::DetectorWindow);
//     binding.Attach(entry, ulk::QueuedTo(this, [this](const QByteArray &p) { Handle(p); }));
//     binding.Send(ulk::ReadAllSettingsRequest());
#include "AppEvents.h"
#include "Catalogue.h"
#include "LinkReceivers.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TConnectInfo;
class TZMlinkUSB;

namespace ulk
{

class TLinkBinding
{
public:
    explicit TLinkBinding(TOrigin origin) : FOrigin(origin) {}
    ~TLinkBinding() { Detach(); }
    TLinkBinding(const TLinkBinding &) = delete;
    TLinkBinding &operator=(const TLinkBinding &) = delete;

    // Attaches `handler` (called on the link's receive thread) to the entry's
    // answers, replacing an earlier attachment of this binding.
    bool Attach(TConnectInfo *entry, TLinkReceivers::Handler handler);
    // No call reaches the handler once this has returned.
    void Detach();
    bool Attached() const { return FId != 0; }

    // The entry's link while the cradle is there, else null.
    TZMlinkUSB *Link() const;
    // False when not attached, when the cradle is gone or when the link
    // could not send the packet.
    bool Send(std::uint8_t code, const std::uint8_t *data, std::uint16_t size);
    bool Send(std::uint8_t code, const std::vector<std::uint8_t> &payload);
    bool Send(const Request &request) { return Send(request.Code, request.Payload); }
    bool SendCommand(std::uint8_t code) { return Send(code, nullptr, 0); }

private:
    void Received(const TLinkReceivers::Handler &handler, const std::uint8_t *packet, std::uint16_t size);

    const TOrigin FOrigin;
    TConnectInfo *FEntry = nullptr; // valid while its link is there
    std::shared_ptr<TLinkReceivers> FReceivers;
    int FId = 0;
    std::mutex FWritesMutex;
    std::vector<std::pair<std::uint8_t, TDetectorRef>> FWrites; // sent, not yet answered
};

// A handler that copies each packet and hands it to `fn` on the thread of
// `context`; Qt drops the call when `context` is gone by then.
TLinkReceivers::Handler QueuedTo(QObject *context, std::function<void(const QByteArray &)> fn);

} // namespace ulk
