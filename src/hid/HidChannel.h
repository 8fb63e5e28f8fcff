#pragma once
// The HID channel: one interface opened by path, output reports written
// synchronously by the caller, input reports read by a receive thread and
// handed to the owner on that thread. Standard library only.
#include "HidBackend.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct THIDDAttributes {
    std::uint32_t Size = 12;
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
};

struct THIDCaps {
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
};

struct THIDInfo {
    std::string HIDname;
    int ReadHidHandle = -1; // descriptor polled by the receive thread; -1 while closed
    int WriteHidHandle = -1;
    THIDCaps Capabilites;
    THIDDAttributes Attributes;
    std::string ManufacturerString;
    std::string ProductString;
    std::string SerialNumberString;
};

// Result codes of Open and SendBuf.
enum THidResult : std::uint8_t {
    hrOk = 0,
    hrNotConnected = 1,
    hrOpenFailed = 2,
    hrNoWriteHandle = 3,
    hrWriteFailed = 4,
    hrNoAttributes = 5,
    hrNoPreparsedData = 6,
};

class TQXhid;

// (Sender, Data, Size): one input report, report ID in byte 0; Data is valid
// only during the call.
using TOnReceiveEvent = std::function<void(TQXhid *Sender, const std::uint8_t *Data, std::uint16_t Size)>;

// The receive thread and the open interface behind a channel.
class TQXhidReceiveLoop
{
public:
    using Callback = std::function<void(const std::uint8_t *Data, std::uint16_t Size)>;

    explicit TQXhidReceiveLoop(Callback onReceive);
    ~TQXhidReceiveLoop();
    TQXhidReceiveLoop(const TQXhidReceiveLoop &) = delete;
    TQXhidReceiveLoop &operator=(const TQXhidReceiveLoop &) = delete;

    std::uint8_t Open(const std::string &HIDName);
    void Close();
    std::uint8_t Write(const std::uint8_t *Buf);

    bool Connected() const { return FConnected.load(); }
    THIDInfo Info() const;
    // True once the device went away (end of stream, unplug) while open, or
    // the receive loop ended on an error (a handler threw).
    bool DeviceGone() const { return FGone.load(); }

private:
    void Run();
    bool ReadCycle();
    std::uint8_t WriteReport(const std::uint8_t *Buf);
    void EndOnError(const char *what);
    void Pause(int ms);

    Callback FOnReceiveEvent;
    std::atomic<bool> FConnected{false};
    std::atomic<bool> FTerminate{false};
    std::atomic<bool> FGone{false};
    int FStopEvent = -1; // eventfd: wakes a blocked read at once
    std::unique_ptr<ulk::HidDevice> FDevice;
    std::vector<std::uint8_t> FReceiveBuf;
    THIDInfo HIDInfo;
    mutable std::mutex FIoMutex; // device lifetime against writers, HIDInfo
    std::thread FThread;
};

class TQXhid
{
public:
    TQXhid();
    ~TQXhid();
    TQXhid(const TQXhid &) = delete;
    TQXhid &operator=(const TQXhid &) = delete;

    // 0 connected; 2 not opened; 5 no attributes; 6 no report descriptor.
    // Reopening an open channel closes it first.
    std::uint8_t Open(const std::string &HIDName);
    // Writes OutputReportByteLength bytes from Buf as one report: 0 written,
    // 1 not connected, 3 no write handle, 4 failed.
    std::uint8_t SendBuf(const std::uint8_t *Buf);
    // Stops the receive thread (a blocked read ends at once) and closes the
    // interface. Harmless when repeated; not to be called from the receive event.
    void Close();

    THIDInfo HIDInfo() const { return FLoop.Info(); }
    bool Connected() const { return FLoop.Connected(); }
    bool DeviceGone() const { return FLoop.DeviceGone(); }

    // Raised on the receive thread. Assign before Open. A handler that throws
    // ends the receive loop: the channel then counts as gone.
    TOnReceiveEvent OnReceiveData;

    // Held by a writer for all reports of one packet, so that packets from
    // different threads are never interleaved.
    std::mutex &PacketWriteMutex() { return FPacketWriteMutex; }

private:
    std::mutex FPacketWriteMutex;
    TQXhidReceiveLoop FLoop;
};
