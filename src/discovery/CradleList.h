#pragma once
// The program's list of attached cradles: one entry with its own link per
// interface, the settings request and the cradle state request on connect,
// device numbers and charge states from the links' hook events. Shared by
// the discovery window and ulkctl; no widgets.
//
// Threads: everything here runs on the thread that owns the list. The hook
// handlers run on each link's receive thread; they only copy what they need
// into an inbox under a lock and wake the owner's thread through an eventfd
// (no Qt object crosses threads), which drains the inbox and finds each event's entry again by its link (a
// serial number never reused): an event of a link freed meanwhile is dropped, and one of a later entry never
// lands on a row that moved up.
#include "ConnectInfo.h"
#include "HIDNotify.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <mutex>
#include <vector>

class QSocketNotifier;
class TZMlinkUSB;

class TCradleList : public QObject
{
    Q_OBJECT
public:
    explicit TCradleList(QObject *parent = nullptr);
    // Frees every link; each entry emits Removed() first.
    ~TCradleList() override;

    // Entries in row order; the pointers stay valid until the entry is
    // removed (then Removed() is emitted and the entry deleted later).
    const std::vector<TConnectInfo *> &Entries() const { return FEntries; }
    int IndexOf(const TConnectInfo *entry) const;
    TConnectInfo *FindByUID(const QString &uid) const;

    // The cradles' vendor and product IDs, set as the notification filter.
    static constexpr std::uint16_t kVendorID = 0x0483;
    static constexpr std::uint16_t kProductID = 0x5754;
    // Rescans every present cradle; new ones become entries.
    void Enumerate();
    TQXHIDNotify &HIDNotify() { return FHIDNotify; }
    // Cradles the system lists that cannot be opened, from the last scan.
    const QList<TQXHIDUnopenable> &Unopenable() const { return FHIDNotify.Unopenable(); }

    // Appends an entry and connects it for every reported interface that is
    // not listed yet; returns how many were added.
    int DeviceArrival(const QStringList &uids);
    // Frees the links of the entries with these interfaces and drops them;
    // returns how many went.
    int DeviceRemove(const QStringList &uids);
    // Asks every entry that has not answered for its settings again.
    void Refresh();

signals:
    void EntriesAdded();
    void EntriesRemoved();
    // A settings answer stored a device number in the entry.
    void DeviceNumReceived(TConnectInfo *entry);
    // A cradle state report stored its flags in the entry.
    void CradleStateReceived(TConnectInfo *entry);
    // The whole settings answer (code byte first), for readers of the record.
    void SettingsReceived(TConnectInfo *entry, const QByteArray &packet);
    void UnopenableChanged();

private slots:
    void DrainInbox();

private:
    // One hook event as copied on a receive thread.
    struct LinkEvent {
        int LinkId = 0;
        bool Settings = false; // a settings answer in Packet; else a cradle state
        QByteArray Packet;
        std::uint8_t Flags = 0; // cradle state flags
    };
    void Post(LinkEvent event);
    void ConnectDevice(TConnectInfo *entry);
    void FreeEntry(TConnectInfo *entry);
    TConnectInfo *FindByLinkId(int linkId) const;
    void ApplySettingsAnswer(int linkId, const QByteArray &packet);
    void ApplyCradleState(int linkId, std::uint8_t flags);

    TQXHIDNotify FHIDNotify;
    std::vector<TConnectInfo *> FEntries;
    int FNextLinkId = 1;
    std::mutex FInboxMutex;
    std::vector<LinkEvent> FInbox; // guarded by FInboxMutex
    int FWakeFd = -1;
    QSocketNotifier *FWakeNotifier = nullptr;
};
