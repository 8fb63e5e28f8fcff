#include "ConnectInfo.h"

#include "ZMlinkUSB.h"

void TConnectInfo::SetLink(TZMlinkUSB *link)
{
    Receivers->SetLink(link);
    Link = link;
    if (!link)
        return;
    // Every answer goes to the bindings of the windows and commands on this
    // cradle; none of them touches the slot itself.
    link->SetOnDataReceiveEvent(
        [receivers = Receivers](TZMlinkUSB *, int, const std::uint8_t *packet, std::uint16_t size) {
            receivers->Dispatch(packet, size);
        });
}

ulk::TDetectorRef TConnectInfo::Detector() const
{
    return {UID.toStdString(), DeviceNum, CpuId.toStdString()};
}
