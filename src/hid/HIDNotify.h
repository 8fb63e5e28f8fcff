#pragma once
// The list of present HID interfaces that pass a filter, kept up to date on
// the UI thread: hot-plug triggers (udev for hidraw, a watch on the virtual
// cradle folder) start a rescan, and the owner hears of arrivals and removals.
#include "HidBackend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class QFileSystemWatcher;
class QSocketNotifier;
struct udev;
struct udev_monitor;

struct TQXHIDNotifyInfo {
    QString UID; // interface path; compared exactly
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
};

struct TQXHIDNotifyFilter {
    bool UseVendorID = false;
    std::uint16_t VendorID = 0;
    bool UseProductID = false;
    std::uint16_t ProductID = 0;
    bool UseVersionNumber = false;
    std::uint16_t VersionNumber = 0;

    bool Accepts(std::uint16_t vid, std::uint16_t pid, std::uint16_t ver) const;
};

// An interface the system lists and the filter accepts but that cannot be
// opened for reading and writing (typically missing udev permissions).
struct TQXHIDUnopenable {
    TQXHIDNotifyInfo Info;
    QString Reason;
};

class TQXHIDNotify;
using THIDOnDeviceArrivalRemove =
    std::function<void(TQXHIDNotify *Sender, const QList<TQXHIDNotifyInfo> &HIDs)>;

class TQXHIDNotify : public QObject
{
    Q_OBJECT
public:
    explicit TQXHIDNotify(QObject *parent = nullptr);
    ~TQXHIDNotify() override;

    // Full rescan: the known list becomes everything found and the arrival
    // event reports all of it (known interfaces no longer present are first
    // reported as removed). Nothing found: no event, list unchanged.
    void Enumerate();

    TQXHIDNotifyFilter Filter;
    THIDOnDeviceArrivalRemove OnDeviceArrival;
    THIDOnDeviceArrivalRemove OnDeviceRemove;

    const QList<TQXHIDNotifyInfo> &HIDs() const { return FHIDs; }
    // From the last scan; see UnopenableChanged.
    const QList<TQXHIDUnopenable> &Unopenable() const { return FUnopenable; }

    // Where the interfaces come from; all backends unless replaced (tests).
    std::function<std::vector<ulk::HidScanEntry>()> Scanner;

    // Delays of the extra scans after an arrival (permissions may follow late).
    static constexpr int kFirstRescanMs = 1000;
    static constexpr int kSecondRescanMs = 3000;

signals:
    void UnopenableChanged();

public slots:
    // A device arrived somewhere on the machine.
    void DeviceArrival();
    // A device went away somewhere on the machine.
    void DeviceRemoval();
    // Something changed, direction unknown: removals first, then arrivals.
    void DeviceChange();

private:
    void Scan();
    void ArrivalFromScan();
    void RemovalFromScan();
    void ScheduleRescans();
    // Watches the cradle folder, or its nearest existing parent while the
    // folder does not exist; true when the folder itself is watched.
    bool WatchVirtualDir();
    void UdevReadable();

    QList<TQXHIDNotifyInfo> FFoundHids;
    QList<TQXHIDNotifyInfo> FEventHids;
    QList<TQXHIDNotifyInfo> FHIDs;
    QList<TQXHIDUnopenable> FUnopenable;

    udev *FUdev = nullptr;
    udev_monitor *FMonitor = nullptr;
    QSocketNotifier *FUdevNotifier = nullptr;
    QFileSystemWatcher *FDirWatcher = nullptr;
    QString FVirtualDir;
    QTimer FFirstRescan;
    QTimer FSecondRescan;
};
