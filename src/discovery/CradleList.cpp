/*
 * Keeps the list of attached cradles. HID arrival and removal reports, filtered to the cradles'
 * vendor and product IDs, add and drop entries; each entry gets its own link and a link id from an
 * increasing counter. Link hooks run on receive threads and only copy settings answers and state
 * reports into a locked inbox, then wake the owner's thread through an eventfd or a queued call.
 * DrainInbox applies each event to the entry that still holds that link id and emits the list's
 * signals. Freeing an entry emits Removed() before its link is deleted.
 */
#include "CradleList.h"

#include "AppEvents.h"
#include "Catalogue.h"
#include "Frames.h"
#include "SettingsJson.h"
#include "ZMlinkUSB.h"

#include <QSocketNotifier>
#include <algorithm>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace ulk;

namespace
{
// Keeps report order and duplicates; DeviceArrival skips a repeated UID because its first copy is
// listed by then.
QStringList UIDsOf(const QList<TQXHIDNotifyInfo> &hids)
{
    QStringList uids;
    for (const TQXHIDNotifyInfo &info : hids)
        uids << info.UID;
    return uids;
}
} // namespace

TCradleList::TCradleList(QObject *parent) : QObject(parent)
{
    FHIDNotify.Filter.UseVendorID = true;
    FHIDNotify.Filter.VendorID = kVendorID;
    FHIDNotify.Filter.UseProductID = true;
    FHIDNotify.Filter.ProductID = kProductID;
    // Both callbacks capture this; the destructor clears them before the members are destroyed.
    FHIDNotify.OnDeviceArrival = [this](TQXHIDNotify *, const QList<TQXHIDNotifyInfo> &hids) {
        DeviceArrival(UIDsOf(hids));
    };
    FHIDNotify.OnDeviceRemove = [this](TQXHIDNotify *, const QList<TQXHIDNotifyInfo> &hids) {
        DeviceRemove(UIDsOf(hids));
    };
    connect(&FHIDNotify, &TQXHIDNotify::UnopenableChanged, this, &TCradleList::UnopenableChanged);

    // If the eventfd cannot be created, FWakeFd stays negative, no notifier exists, and Post falls
    // back to a queued call.
    FWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FWakeFd >= 0) {
        FWakeNotifier = new QSocketNotifier(FWakeFd, QSocketNotifier::Read, this);
        connect(FWakeNotifier, &QSocketNotifier::activated, this, &TCradleList::DrainInbox);
    }
}

void TCradleList::Enumerate()
{
    FHIDNotify.Enumerate();
}

TCradleList::~TCradleList()
{
    // Entries are deleted at once here, rather than through deleteLater as in DeviceRemove.
    for (TConnectInfo *entry : FEntries) {
        FreeEntry(entry);
        delete entry;
    }
    FEntries.clear();
    FHIDNotify.OnDeviceArrival = nullptr;
    FHIDNotify.OnDeviceRemove = nullptr;
    delete FWakeNotifier;
    if (FWakeFd >= 0)
        ::close(FWakeFd);
}

int TCradleList::IndexOf(const TConnectInfo *entry) const
{
    const auto it = std::find(FEntries.begin(), FEntries.end(), entry);
    // The position in FEntries is the grid row; -1 means the entry is not listed.
    return it == FEntries.end() ? -1 : int(it - FEntries.begin());
}

TConnectInfo *TCradleList::FindByUID(const QString &uid) const
{
    for (TConnectInfo *entry : FEntries)
        if (entry->UID == uid)
            return entry;
    return nullptr;
}

TConnectInfo *TCradleList::FindByLinkId(int linkId) const
{
    // An entry whose link was taken away never matches.
    for (TConnectInfo *entry : FEntries)
        if (entry->Link && entry->Link->LinkID == linkId)
            return entry;
    return nullptr;
}

int TCradleList::DeviceArrival(const QStringList &uids)
{
    // An enumeration reports every present interface again: only those not
    // listed yet become entries, so a cradle that turns up together with
    // known ones is not lost.
    int added = 0;
    for (const QString &uid : uids) {
        if (FindByUID(uid))
            continue;
        auto *entry = new TConnectInfo;
        entry->UID = uid;
        FEntries.push_back(entry);
        ConnectDevice(entry);
        ++added;
        AppEvents().Publish([&](IAppObserver &o) { o.CradleArrived(uid.toStdString()); });
    }
    if (added)
        emit EntriesAdded();
    return added;
}

void TCradleList::ConnectDevice(TConnectInfo *entry)
{
    auto *link = new TZMlinkUSB(FNextLinkId++);
    // Receive thread: copy, then hand over to this list's thread.
    link->SetOnCradleSysHookEvent([this](TZMlinkUSB *, int linkId, const std::uint8_t *packet) {
        if (packet && packet[0] == kCradleEventState)
            Post({linkId, false, {}, packet[kCradleStateReportOffset - 1]});
    });
    link->SetOnDataReceiveHookEvent(
        [this](TZMlinkUSB *, int linkId, const std::uint8_t *packet, std::uint16_t size) {
            // The bytes are copied into a QByteArray so the queued event owns them after the hook
            // returns.
            if (packet && size > 0 && packet[0] == code::ReadAllSettings)
                Post({linkId, true, QByteArray(reinterpret_cast<const char *>(packet), size), 0});
        });
    // The hooks and the receivers' slot are set before Open, so an answer that arrives as soon as
    // the link opens already has a handler.
    entry->SetLink(link);
    entry->Established = false;
    entry->Open = link->Open(entry->UID.toStdString());
    // Sent whether or not the link opened: on a closed link they just fail.
    link->SendCommand(code::ReadAllSettings);
    link->SendCradleCommand(kCradleCommandGetState);
}

int TCradleList::DeviceRemove(const QStringList &uids)
{
    int removed = 0;
    // erase() returns the next iterator, so the loop advances by hand only when an entry is kept.
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        TConnectInfo *entry = *it;
        if (!uids.contains(entry->UID)) {
            ++it;
            continue;
        }
        FreeEntry(entry);
        it = FEntries.erase(it);
        // Windows may still hold the pointer until they handle Removed().
        entry->deleteLater();
        ++removed;
    }
    if (removed)
        emit EntriesRemoved();
    return removed;
}

void TCradleList::FreeEntry(TConnectInfo *entry)
{
    // Removed() is emitted first so windows drop the entry's Link while it still exists;
    // SetLink(nullptr) then detaches Receivers before the delete.
    emit entry->Removed();
    AppEvents().Publish([&](IAppObserver &o) { o.CradleLeft(entry->UID.toStdString()); });
    TZMlinkUSB *link = entry->Link;
    entry->SetLink(nullptr);
    entry->Open = false;
    entry->Established = false;
    delete link; // ends its receive thread: no hook call after this
}

void TCradleList::Refresh()
{
    // Entries that have already answered are not asked again.
    for (TConnectInfo *entry : FEntries)
        if (!entry->Established && entry->Link)
            entry->Link->SendCommand(code::ReadAllSettings);
}

void TCradleList::Post(LinkEvent event)
{
    bool wake;
    {
        std::lock_guard<std::mutex> lock(FInboxMutex);
        // Only a post into an empty inbox wakes the owner. Three events posted before a drain cost
        // one write and are all handled by that one drain, which swaps out the whole inbox.
        wake = FInbox.empty();
        FInbox.push_back(std::move(event));
    }
    // One wake-up per batch. Without an eventfd, a queued call does it.
    if (!wake)
        return;
    const std::uint64_t one = 1;
    // A failed write also falls back to the queued call; DrainInbox is a slot, so invokeMethod
    // finds it by name.
    if (FWakeFd < 0 || ::write(FWakeFd, &one, sizeof one) != sizeof one)
        QMetaObject::invokeMethod(this, "DrainInbox", Qt::QueuedConnection);
}

void TCradleList::DrainInbox()
{
    if (FWakeFd >= 0) {
        std::uint64_t count;
        // Reading resets the eventfd counter so the notifier stops firing; when a queued-call
        // drain finds nothing pending, the nonblocking read simply fails.
        [[maybe_unused]] const auto n = ::read(FWakeFd, &count, sizeof count);
    }
    std::vector<LinkEvent> events;
    {
        std::lock_guard<std::mutex> lock(FInboxMutex);
        // Swapping under the lock and applying outside it lets receive threads keep posting while
        // signals are emitted. Events are applied in posting order.
        events.swap(FInbox);
    }
    for (const LinkEvent &e : events) {
        if (e.Settings)
            ApplySettingsAnswer(e.LinkId, e.Packet);
        else
            ApplyCradleState(e.LinkId, e.Flags);
    }
}

void TCradleList::ApplySettingsAnswer(int linkId, const QByteArray &packet)
{
    TConnectInfo *entry = FindByLinkId(linkId);
    if (!entry)
        return; // its cradle went away meanwhile
    // An answer whose device number cannot be read changes nothing.
    const auto num = DeviceNumFromAnswer(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                         std::size_t(packet.size()));
    if (!num)
        return;
    entry->DeviceNum = *num;
    entry->Established = true;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(packet.constData());
    // If the full record does not decode, the device number is still stored and both signals still
    // fire, but CpuId and the SettingsRead event are skipped.
    if (const auto answer = DecodeSettingsAnswer(bytes, std::size_t(packet.size()))) {
        entry->CpuId = QString::fromStdString(CpuIdText(answer->Info.CPUid));
        TSettingsReadEvent e{entry->Detector(), answer->Info, answer->Extended,
                             std::vector<std::uint8_t>(bytes, bytes + packet.size())};
        AppEvents().Publish([&](IAppObserver &o) { o.SettingsRead(e); });
    }
    emit DeviceNumReceived(entry);
    emit SettingsReceived(entry, packet);
}

void TCradleList::ApplyCradleState(int linkId, std::uint8_t flags)
{
    TConnectInfo *entry = FindByLinkId(linkId);
    if (!entry)
        return;
    entry->CradleState = flags;
    emit CradleStateReceived(entry);
}
