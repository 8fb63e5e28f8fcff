#pragma once
// One attached cradle as the discovery window keeps it. Entries are created
// and owned by the discovery window and never move while they exist, so the
// detector and preset windows may keep a pointer for as long as they are
// open; they learn of the entry's end through Removed().
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>

class TZMlinkUSB;

class TConnectInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString UID;
    bool Open = false;
    // Written from the link's receive thread, read on the UI thread.
    std::atomic<bool> Established{false};
    TZMlinkUSB *Link = nullptr; // owned by the discovery window
    std::atomic<std::uint16_t> DeviceNum{0};
    std::atomic<std::uint8_t> CradleState{0};

signals:
    // Emitted on the UI thread just before the entry's link is freed: a
    // window bound to it must stop using Link from then on.
    void Removed();
};
