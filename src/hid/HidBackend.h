#pragma once
// The one interface between the HID channel and the platform: a backend opens
// interfaces by path and lists the present ones. Two backends exist: hidraw
// nodes through hidapi (real cradles) and Unix sockets (virtual cradles).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ulk
{

// What an open interface tells about itself.
struct HidDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
    std::string manufacturer;
    std::string product;
    std::string serial;
    std::uint16_t inputReportLength = 64;
    std::uint16_t outputReportLength = 64;
};

// One open interface. Read and Write may run on different threads at once.
class HidDevice
{
public:
    virtual ~HidDevice() = default;
    // Becomes readable (or hangs up) when a report arrives or the device goes.
    virtual int PollFd() const = 0;
    // One report into buf: its length, 0 when nothing was there after all, -1
    // when the device is gone or failed.
    virtual long Read(std::uint8_t *buf, std::size_t size) = 0;
    // One whole report, report ID in byte 0; false when it was not written.
    virtual bool Write(const std::uint8_t *buf, std::size_t size) = 0;
};

// Result of opening, with the channel's result codes.
enum HidOpenCode : std::uint8_t {
    hidOpenOk = 0,
    hidOpenFailed = 2,   // the interface could not be opened
    hidNoAttributes = 5, // vendor, product and version could not be read
    hidNoDescriptor = 6, // the report descriptor could not be read
};

// One present interface as a scan finds it. `openable` false: listed by the
// system but not usable for reading and writing; `error` says why.
struct HidScanEntry {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
    bool openable = true;
    std::string error;
};

class HidBackend
{
public:
    virtual ~HidBackend() = default;
    virtual bool Claims(const std::string &path) const = 0;
    virtual HidOpenCode Open(const std::string &path, std::unique_ptr<HidDevice> &device,
                             HidDeviceInfo &info) = 0;
    virtual std::vector<HidScanEntry> Scan() = 0;
};

HidBackend &HidrawBackend();
HidBackend &VirtualHidBackend();

// The backend that opens `path`.
HidBackend &BackendFor(const std::string &path);

// Every present interface of all backends: real ones first, then the virtual
// ones when ULK_VIRTUAL_HID_DIR names a folder.
std::vector<HidScanEntry> ScanAllInterfaces();

} // namespace ulk
