#pragma once
// The link to one cradle: commands become link packets and segment reports,
// received reports are put together, checked, acknowledged and handed to the
// consumers as events on the channel's receive thread. Standard library only.
#include "AnswerSignal.h"
#include "Frames.h"
#include "HandlerSlot.h"
#include "HidChannel.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TZMlinkUSB;

// Packet points at the cradle system report from its event code on, 63 bytes.
using TZMLCradleSysEvent = std::function<void(TZMlinkUSB *Sender, int LinkID, const std::uint8_t *Packet)>;
// Packet/DataSize: a received packet (data packets from the response code on);
// valid only during the call, consumers copy what they keep.
using TZMLDataReceiveEvent =
    std::function<void(TZMlinkUSB *Sender, int LinkID, const std::uint8_t *Packet, std::uint16_t DataSize)>;

class TZMlinkUSB
{
public:
    explicit TZMlinkUSB(int linkId = 0);
    // Closes the channel; no handler runs once the destructor has begun.
    ~TZMlinkUSB();
    TZMlinkUSB(const TZMlinkUSB &) = delete;
    TZMlinkUSB &operator=(const TZMlinkUSB &) = delete;

    bool Open(const std::string &UID);
    void Close();

    bool SendCommand(std::uint8_t Cmd);
    bool SendPacket(std::uint8_t Cmd, const std::uint8_t *Data, std::uint16_t Size);
    bool SendCradlePacket(std::uint8_t Cmd, const std::uint8_t *Data, std::uint16_t Size);
    bool SendCradleCommand(std::uint8_t Cmd);
    bool BootSendPacket(std::uint8_t Cmd, const std::uint8_t *Data, std::uint16_t Size);
    bool BootWritePage(const std::uint8_t *Data, std::uint16_t Size);
    bool BootReqInfo();
    bool BootRebootDevice();
    // Waits up to 500 ms for a packet starting with 0xA3 (or any valid packet).
    bool BootSendLock();

    bool WaitAck() const { return FWaitAck; }
    void SetWaitAck(bool v) { FWaitAck = v; }
    bool SendAck() const { return FSendAck; }
    void SetSendAck(bool v) { FSendAck = v; }
    int ResponseTimeout() const { return FResponseTimeout; }
    void SetResponseTimeout(int ms) { FResponseTimeout = ms; }
    std::uint8_t SendRetries() const { return FSendRetries; }
    void SetSendRetries(std::uint8_t n) { FSendRetries = n; }

    // Hook slots run first, then the main slots; an empty slot is skipped.
    // After a setter returns, the handler it replaced is not called any more.
    void SetOnCradleSysEvent(TZMLCradleSysEvent h) { FZMLCradleSysEvent.Set(std::move(h)); }
    void SetOnCradleSysHookEvent(TZMLCradleSysEvent h) { FZMLCradleSysHookEvent.Set(std::move(h)); }
    void SetOnDataReceiveEvent(TZMLDataReceiveEvent h) { FZMLDataReceiveEvent.Set(std::move(h)); }
    void SetOnDataReceiveHookEvent(TZMLDataReceiveEvent h) { FZMLDataReceiveHookEvent.Set(std::move(h)); }
    bool HasDataReceiveEvent() const { return FZMLDataReceiveEvent.Assigned(); }

    bool Connected() const { return Cradle.Connected(); }
    // The cradle went away while open (the removal scan follows).
    bool DeviceGone() const { return Cradle.DeviceGone(); }
    THIDInfo HIDInfo() const { return Cradle.HIDInfo(); }

    // The next valid received packet is answered with a cancel packet.
    std::atomic<bool> LinkCancelReq{false};
    const int LinkID;

private:
    bool SendFrame(const std::vector<std::uint8_t> &bytes);
    bool WriteReports(const std::vector<std::uint8_t> &bytes);
    bool WriteControl(const std::vector<std::uint8_t> &bytes);
    bool SendAckPacket();
    bool SendCancelPacket();
    void ReceiveReport(const std::uint8_t *Data, std::uint16_t Size);
    void ProcessPacket(const std::uint8_t *packet, std::size_t size);

    std::atomic<bool> FWaitAck{false};
    std::atomic<bool> FSendAck{true};
    std::atomic<int> FResponseTimeout{1000};
    std::atomic<std::uint8_t> FSendRetries{1};
    std::atomic<bool> FBootLockWait{false};
    ulk::AnswerSignal AnswerWaitEvent;
    ulk::Reassembler Reassembly; // receive thread only (reset while closed)
    ulk::HandlerSlot<TZMLCradleSysEvent> FZMLCradleSysEvent;
    ulk::HandlerSlot<TZMLCradleSysEvent> FZMLCradleSysHookEvent;
    ulk::HandlerSlot<TZMLDataReceiveEvent> FZMLDataReceiveEvent;
    ulk::HandlerSlot<TZMLDataReceiveEvent> FZMLDataReceiveHookEvent;
    TQXhid Cradle; // last: its thread ends before the members above go
};
