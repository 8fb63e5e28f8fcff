#pragma once
// One attached cradle as the cradle list keeps it. Entries are created and
// owned by the application's cradle list and never move while they exist, so the detector
// and preset windows may keep a pointer for as long as they are open; they
// learn of the entry's end through Removed(). They receive the link's answers
// through a TLinkBinding on Receivers, never through the link's slots.
#include "AppEvents.h"
#include "LinkReceivers.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class TZMlinkUSB;

class TConnectInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString UID;
    bool Open = false;
    // Established, DeviceNum and CradleState are written by the cradle list on
    // its own thread from what its inbox carried over from the receive threads.
    bool Established = false;
    TZMlinkUSB *Link = nullptr; // owned by the cradle list; set through SetLink
    // Sits in the link's main data slot; outlives the link.
    const std::shared_ptr<ulk::TLinkReceivers> Receivers = std::make_shared<ulk::TLinkReceivers>();
    std::uint16_t DeviceNum = 0;
    std::uint8_t CradleState = 0;
    // The detector's CPU ID from its last settings answer (owner's thread).
    QString CpuId;

    // The detector as events name it.
    ulk::TDetectorRef Detector() const;

    // Makes `link` the entry's link and puts Receivers in its main data slot;
    // null takes the link away before it is freed (the old link is not
    // touched: it may be gone already).
    void SetLink(TZMlinkUSB *link);

signals:
    // Emitted on the UI thread just before the entry's link is freed: a
    // window bound to it must stop using Link from then on.
    void Removed();
};
