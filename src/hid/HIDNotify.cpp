/*
 * Keeps FHIDs, the present interfaces that pass the filter, in step with hot-plug. Rescans are
 * triggered by a udev monitor for hidraw nodes, a watcher on the virtual cradle folder or its
 * nearest parent, and two single-shot timers after an arrival. Scan rebuilds FFoundHids and
 * FUnopenable from Scanner. The diff by UID then follows: RemovalFromScan reports and drops
 * interfaces no longer found, and ArrivalFromScan reports and adds new ones. FEventHids holds the
 * batch passed to the current callback.
 */
#include "HIDNotify.h"

#include "VirtualHid.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <cstring>
#include <libudev.h>

namespace
{

bool SameUID(const QList<TQXHIDNotifyInfo> &list, const QString &uid)
{
    for (const TQXHIDNotifyInfo &i : list)
        if (i.UID == uid)
            return true;
    return false;
}

// Order matters: the same entries in another order count as a change.
bool SameUnopenable(const QList<TQXHIDUnopenable> &a, const QList<TQXHIDUnopenable> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].Info.UID != b[i].Info.UID || a[i].Reason != b[i].Reason)
            return false;
    return true;
}

} // namespace

bool TQXHIDNotifyFilter::Accepts(std::uint16_t vid, std::uint16_t pid, std::uint16_t ver) const
{
    // A disabled field matches anything, so with none enabled every interface passes.
    return (!UseVendorID || VendorID == vid) && (!UseProductID || ProductID == pid) &&
           (!UseVersionNumber || VersionNumber == ver);
}

TQXHIDNotify::TQXHIDNotify(QObject *parent) : QObject(parent), Scanner(ulk::ScanAllInterfaces)
{
    // Restarting a running single-shot timer pushes it back, so a burst of arrivals gives one
    // rescan 1 s and one 3 s after the last.
    FFirstRescan.setSingleShot(true);
    FSecondRescan.setSingleShot(true);
    connect(&FFirstRescan, &QTimer::timeout, this, &TQXHIDNotify::DeviceArrival);
    connect(&FSecondRescan, &QTimer::timeout, this, &TQXHIDNotify::DeviceArrival);

    // Hot-plug of real cradles: kernel hidraw nodes as udev announces them.
    FUdev = udev_new();
    // If any udev step fails there is no notifier, and only the folder watcher and explicit calls
    // drive scans.
    if (FUdev)
        FMonitor = udev_monitor_new_from_netlink(FUdev, "udev");
    if (FMonitor && udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "hidraw", nullptr) >= 0 &&
        udev_monitor_enable_receiving(FMonitor) >= 0) {
        FUdevNotifier = new QSocketNotifier(udev_monitor_get_fd(FMonitor), QSocketNotifier::Read, this);
        connect(FUdevNotifier, &QSocketNotifier::activated, this, &TQXHIDNotify::UdevReadable);
    }

    FDirWatcher = new QFileSystemWatcher(this);
    connect(FDirWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        // A change in a parent matters only when it made the cradle folder
        // appear; the folder may already hold cradles then.
        const bool parent = path != FVirtualDir;
        // The watch is re-targeted first. A parent change that did not create the folder is
        // ignored, but any change inside the folder rescans.
        if (!WatchVirtualDir() && parent)
            return;
        DeviceChange();
        ScheduleRescans();
    });
    WatchVirtualDir();
}

TQXHIDNotify::~TQXHIDNotify()
{
    delete FUdevNotifier;
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    if (FUdev)
        udev_unref(FUdev);
}

bool TQXHIDNotify::WatchVirtualDir()
{
    const QString dir = QString::fromStdString(ulk::VirtualHidDir());
    if (dir.isEmpty())
        return false;
    FVirtualDir = QDir::cleanPath(QDir(dir).absolutePath());
    // The folder itself when it exists; else its nearest existing parent,
    // until the folder is made (a virtual cradle started after the tool).
    QString target = FVirtualDir;
    // Climbs one level at a time: with a/b/c missing but a/b present, a/b is watched. Reaching the
    // top with no folder found returns false.
    while (!QFileInfo(target).isDir()) {
        const QString up = QFileInfo(target).path();
        if (up == target)
            return false;
        target = up;
    }
    const QStringList watched = FDirWatcher->directories();
    // At most one folder is watched; a different one is dropped before the new target is added.
    if (!watched.isEmpty() && watched != QStringList{target})
        FDirWatcher->removePaths(watched);
    if (!FDirWatcher->directories().contains(target))
        FDirWatcher->addPath(target);
    return target == FVirtualDir;
}

void TQXHIDNotify::UdevReadable()
{
    udev_device *dev = udev_monitor_receive_device(FMonitor);
    if (!dev)
        return;
    const char *action = udev_device_get_action(dev);
    // Any other action, such as change or bind, is treated as direction unknown.
    if (action && std::strcmp(action, "add") == 0) {
        DeviceArrival();
        ScheduleRescans();
    } else if (action && std::strcmp(action, "remove") == 0) {
        DeviceRemoval();
    } else {
        DeviceChange();
    }
    udev_device_unref(dev);
}

void TQXHIDNotify::ScheduleRescans()
{
    FFirstRescan.start(kFirstRescanMs);
    FSecondRescan.start(kSecondRescanMs);
}

void TQXHIDNotify::Scan()
{
    // Each scan starts empty. An interface the scan does not list, or the filter rejects, is
    // absent and so counts as gone. Unopenable ones are kept apart and never enter FHIDs.
    FFoundHids.clear();
    QList<TQXHIDUnopenable> unopenable;
    for (const ulk::HidScanEntry &e : Scanner ? Scanner() : std::vector<ulk::HidScanEntry>{}) {
        if (!Filter.Accepts(e.vendorId, e.productId, e.version))
            continue;
        TQXHIDNotifyInfo info{QString::fromStdString(e.path), e.vendorId, e.productId, e.version};
        if (e.openable)
            FFoundHids.append(info);
        else
            unopenable.append({info, QString::fromStdString(e.error)});
    }
    if (!SameUnopenable(unopenable, FUnopenable)) {
        FUnopenable = unopenable;
        emit UnopenableChanged();
    }
}

void TQXHIDNotify::ArrivalFromScan()
{
    if (FFoundHids.isEmpty())
        return;
    FEventHids.clear();
    for (const TQXHIDNotifyInfo &info : FFoundHids) {
        if (!SameUID(FHIDs, info.UID)) {
            FHIDs.append(info);
            FEventHids.append(info);
        }
    }
    if (!FEventHids.isEmpty() && OnDeviceArrival)
        OnDeviceArrival(this, FEventHids);
}

void TQXHIDNotify::RemovalFromScan()
{
    FEventHids.clear();
    QList<TQXHIDNotifyInfo> kept;
    // Known {A,B} and found {B,C}: A is reported removed and FHIDs becomes {B}; ArrivalFromScan
    // later adds C.
    for (const TQXHIDNotifyInfo &info : FHIDs) {
        if (SameUID(FFoundHids, info.UID))
            kept.append(info);
        else
            FEventHids.append(info);
    }
    FHIDs = kept;
    if (!FEventHids.isEmpty() && OnDeviceRemove)
        OnDeviceRemove(this, FEventHids);
}

void TQXHIDNotify::DeviceArrival()
{
    WatchVirtualDir();
    Scan();
    ArrivalFromScan();
}

void TQXHIDNotify::DeviceRemoval()
{
    Scan();
    RemovalFromScan();
}

void TQXHIDNotify::DeviceChange()
{
    WatchVirtualDir();
    Scan();
    RemovalFromScan();
    ArrivalFromScan();
}

void TQXHIDNotify::Enumerate()
{
    WatchVirtualDir();
    Scan();
    if (FFoundHids.isEmpty())
        return;
    // Known interfaces missing from a working scan are reported as removed
    // rather than forgotten, so that their owners let go of them.
    RemovalFromScan();
    // Unlike ArrivalFromScan, this reports every found interface, including those already known.
    FHIDs = FFoundHids;
    FEventHids = FFoundHids;
    if (OnDeviceArrival)
        OnDeviceArrival(this, FEventHids);
}
