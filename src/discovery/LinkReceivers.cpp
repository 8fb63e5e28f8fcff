/*
 * Keeps a cradle link's packet handlers and the requests each one has noted, all under FMutex, and
 * picks which handlers receive each incoming packet. Handlers are stored as shared pointers, so
 * Dispatch can call them after releasing the lock. FInFlight and FIdle let Remove wait until no
 * dispatch can still be using a removed handler. NoteRequest and DropRequest maintain FPending and
 * FLastSender, which Targets consults.
 */
#include "LinkReceivers.h"

#include <algorithm>
#include <utility>

namespace ulk
{

int TLinkReceivers::Add(Handler handler)
{
    std::lock_guard lock(FMutex);
    // Ids count up from 1, which leaves 0 free to mean "no owner" in Targets.
    const int id = FNextId++;
    FHandlers.emplace(id, std::make_shared<Handler>(std::move(handler)));
    return id;
}

void TLinkReceivers::Remove(int id)
{
    std::shared_ptr<Handler> old;
    std::unique_lock lock(FMutex);
    if (auto it = FHandlers.find(id); it != FHandlers.end()) {
        old = std::move(it->second);
        FHandlers.erase(it);
    }
    std::erase_if(FPending, [id](const Pending &p) { return p.Id == id; });
    // Dropping its last-sender entries stops later answers from being routed to an id that no
    // longer exists.
    std::erase_if(FLastSender, [id](const auto &kv) { return kv.second == id; });
    // A dispatch may hold the handler; from inside one on this thread there is
    // nothing to wait for but that call itself.
    if (FInFlight > 0 && FDispatcher != std::this_thread::get_id())
        FIdle.wait(lock, [this] { return FInFlight == 0; });
    lock.unlock();
    // Destroying the handler can run the destructors of whatever it captured, so that happens only
    // after the lock is dropped.
    old.reset(); // destroyed outside the lock
}

void TLinkReceivers::NoteRequest(int id, std::uint8_t code)
{
    std::lock_guard lock(FMutex);
    // Notes from unknown or removed ids are ignored.
    if (!FHandlers.count(id))
        return;
    FPending.push_back({id, code, Clock::now()});
    // The noting id also becomes the last sender for this code, replacing any earlier one.
    FLastSender[code] = id;
}

void TLinkReceivers::DropRequest(int id, std::uint8_t code)
{
    std::lock_guard lock(FMutex);
    // The newest matching note is the one removed, because it belongs to the send that just
    // failed.
    for (auto it = FPending.rbegin(); it != FPending.rend(); ++it)
        if (it->Id == id && it->Code == code) {
            FPending.erase(std::next(it).base());
            return;
        }
}

std::vector<std::shared_ptr<TLinkReceivers::Handler>> TLinkReceivers::Targets(std::uint8_t code)
{
    const auto now = Clock::now();
    // This runs with FMutex held. Expired notes are dropped first, so a request that never got an
    // answer cannot claim a later packet.
    std::erase_if(FPending, [now](const Pending &p) { return now - p.At > kPendingLifetime; });
    int owner = 0;
    // Example: ids 1 and then 2 both send code 18. The first answer goes to 1, the second to 2,
    // and a third, with no note left, goes to FLastSender's entry, which is 2.
    if (auto it = std::find_if(FPending.begin(), FPending.end(),
                               [code](const Pending &p) { return p.Code == code; });
        it != FPending.end()) {
        owner = it->Id;
        FPending.erase(it);
    } else if (auto last = FLastSender.find(code); last != FLastSender.end()) {
        owner = last->second;
    }
    std::vector<std::shared_ptr<Handler>> targets;
    if (auto it = FHandlers.find(owner); owner != 0 && it != FHandlers.end()) {
        targets.push_back(it->second);
        return targets;
    }
    // When there is no owner, or the owner is gone, every handler gets the packet.
    for (const auto &[id, handler] : FHandlers)
        targets.push_back(handler);
    return targets;
}

void TLinkReceivers::Dispatch(const std::uint8_t *packet, std::uint16_t size)
{
    if (!packet || size == 0)
        return;
    std::vector<std::shared_ptr<Handler>> targets;
    {
        std::lock_guard lock(FMutex);
        targets = Targets(packet[0]);
        if (targets.empty())
            return;
        ++FInFlight;
        FDispatcher = std::this_thread::get_id();
    }
    // The guard decrements FInFlight even if a handler throws. Handlers run outside the lock, so
    // they may call Remove or NoteRequest themselves.
    struct Done {
        TLinkReceivers *self;
        ~Done()
        {
            std::lock_guard lock(self->FMutex);
            if (--self->FInFlight == 0) {
                self->FDispatcher = std::thread::id();
                self->FIdle.notify_all();
            }
        }
    } done{this};
    for (const auto &handler : targets)
        (*handler)(packet, size);
}

void TLinkReceivers::SetLink(TZMlinkUSB *link)
{
    std::lock_guard lock(FMutex);
    FLink = link;
}

TZMlinkUSB *TLinkReceivers::Link() const
{
    std::lock_guard lock(FMutex);
    return FLink;
}

std::size_t TLinkReceivers::Count() const
{
    std::lock_guard lock(FMutex);
    return FHandlers.size();
}

} // namespace ulk
