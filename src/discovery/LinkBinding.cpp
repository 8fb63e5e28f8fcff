#include "LinkBinding.h"

#include "ConnectInfo.h"
#include "ZMlinkUSB.h"

#include <QMetaObject>
#include <utility>

namespace ulk
{

bool TLinkBinding::Attach(TConnectInfo *entry, TLinkReceivers::Handler handler)
{
    Detach();
    if (!entry || !entry->Receivers)
        return false;
    FReceivers = entry->Receivers;
    FId = FReceivers->Add(std::move(handler));
    return true;
}

void TLinkBinding::Detach()
{
    if (FReceivers && FId)
        FReceivers->Remove(FId);
    FReceivers.reset();
    FId = 0;
}

TZMlinkUSB *TLinkBinding::Link() const
{
    return FReceivers ? FReceivers->Link() : nullptr;
}

bool TLinkBinding::Send(std::uint8_t code, const std::uint8_t *data, std::uint16_t size)
{
    TZMlinkUSB *link = Link();
    if (!link || !FId)
        return false;
    // Noted first: the answer may arrive before SendPacket returns.
    FReceivers->NoteRequest(FId, code);
    const bool sent = link->SendPacket(code, data, size);
    if (!sent)
        FReceivers->DropRequest(FId, code);
    return sent;
}

bool TLinkBinding::Send(std::uint8_t code, const std::vector<std::uint8_t> &payload)
{
    return Send(code, payload.empty() ? nullptr : payload.data(), std::uint16_t(payload.size()));
}

TLinkReceivers::Handler QueuedTo(QObject *context, std::function<void(const QByteArray &)> fn)
{
    return [context, fn = std::move(fn)](const std::uint8_t *packet, std::uint16_t size) {
        if (!packet || size == 0)
            return;
        QByteArray copy(reinterpret_cast<const char *>(packet), size);
        QMetaObject::invokeMethod(
            context, [fn, copy] { fn(copy); }, Qt::QueuedConnection);
    };
}

} // namespace ulk
