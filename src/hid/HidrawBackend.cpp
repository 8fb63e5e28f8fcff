/*
 * Opens and lists hidraw device nodes, and sends each interface path to either the hidraw or the
 * virtual backend. Open checks a node in steps (raw info, then descriptor size, then enumeration
 * strings). It closes the descriptor on each failure, or hands it on success to a HidrawDevice
 * that owns it. All hidapi enumeration runs under one process-wide mutex, after a one-time
 * hid_init. Paths starting with the virtual prefix go to the virtual backend; every other path is
 * taken as a hidraw node.
 */
#include "HidBackend.h"
#include "VirtualHid.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <linux/hidraw.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ulk
{
namespace
{

// Strings longer than this are cut, as the channel keeps them.
constexpr std::size_t kMaxStringChars = 254;

// Serialises hidapi enumeration between FillFromEnumeration and Scan, which may run on different
// threads.
std::mutex &HidapiMutex()
{
    static std::mutex m;
    return m;
}

// Runs hid_init once per process; the shown callers hold HidapiMutex before calling it.
void EnsureHidapi()
{
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
}

// Encodes a wide string as UTF-8 with one to four bytes per code point, stopping at the terminator
// or after kMaxStringChars characters; values at or above 0x110000 are dropped. Example: 0xE9
// gives 0xC3 0xA9.
std::string ToUtf8(const wchar_t *w)
{
    std::string out;
    if (!w)
        return out;
    for (std::size_t i = 0; w[i] != 0 && i < kMaxStringChars; ++i) {
        const auto c = static_cast<std::uint32_t>(w[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Version and strings as the system lists them for this node.
void FillFromEnumeration(const std::string &path, HidDeviceInfo &info)
{
    std::lock_guard<std::mutex> lock(HidapiMutex());
    EnsureHidapi();
    // Listing by this node's vendor and product, then matching the path string, picks the exact
    // node; when nothing matches, version and strings keep the defaults Open set before the call.
    hid_device_info *list = hid_enumerate(info.vendorId, info.productId);
    for (hid_device_info *d = list; d; d = d->next) {
        if (d->path && path == d->path) {
            info.version = d->release_number;
            info.manufacturer = ToUtf8(d->manufacturer_string);
            info.product = ToUtf8(d->product_string);
            info.serial = ToUtf8(d->serial_number);
            break;
        }
    }
    hid_free_enumeration(list);
}

// Owns a non-blocking hidraw descriptor and closes it on destruction.
class HidrawDevice final : public HidDevice
{
public:
    explicit HidrawDevice(int fd) : fd_(fd) {}
    ~HidrawDevice() override { ::close(fd_); }

    int PollFd() const override { return fd_; }

    // Returns the byte count; returns 0 when nothing is waiting or the call was interrupted;
    // returns -1 on end of file or any other error.
    long Read(std::uint8_t *buf, std::size_t size) override
    {
        const ssize_t n = ::read(fd_, buf, size);
        if (n > 0)
            return static_cast<long>(n);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return 0;
        return -1; // ENODEV, EIO: unplugged
    }

    // Retries only on EINTR; a short write counts as failure.
    bool Write(const std::uint8_t *buf, std::size_t size) override
    {
        ssize_t n;
        do {
            n = ::write(fd_, buf, size);
        } while (n < 0 && errno == EINTR);
        return n == static_cast<ssize_t>(size);
    }

private:
    int fd_;
};

class HidrawBackendImpl final : public HidBackend
{
public:
    // Takes every path not starting with the virtual prefix, so the virtual backend has to be
    // asked first, as BackendFor does.
    bool Claims(const std::string &path) const override { return path.rfind(kVirtualPathPrefix, 0) != 0; }

    HidOpenCode Open(const std::string &path, std::unique_ptr<HidDevice> &device,
                     HidDeviceInfo &info) override
    {
        // Non-blocking so Read returns 0 instead of stalling the receive thread; every failure
        // after this closes fd before returning.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return hidOpenFailed;
        hidraw_devinfo raw{};
        if (::ioctl(fd, HIDIOCGRAWINFO, &raw) < 0) {
            ::close(fd);
            return hidNoAttributes;
        }
        int descSize = 0;
        if (::ioctl(fd, HIDIOCGRDESCSIZE, &descSize) < 0 || descSize <= 0) {
            ::close(fd);
            return hidNoDescriptor;
        }
        info = HidDeviceInfo{};
        info.vendorId = static_cast<std::uint16_t>(raw.vendor);
        info.productId = static_cast<std::uint16_t>(raw.product);
        FillFromEnumeration(path, info);
        // The cradle's reports are 64 bytes each way; the channel reads and
        // writes that size whatever else an interface declares.
        info.inputReportLength = 64;
        info.outputReportLength = 64;
        // From here the HidrawDevice owns fd.
        device = std::make_unique<HidrawDevice>(fd);
        return hidOpenOk;
    }

    std::vector<HidScanEntry> Scan() override
    {
        std::vector<HidScanEntry> found;
        std::lock_guard<std::mutex> lock(HidapiMutex());
        EnsureHidapi();
        // Vendor and product 0 list every HID interface; each is test-opened so its entry records
        // whether it can be opened and, if not, the error text.
        hid_device_info *list = hid_enumerate(0, 0);
        for (hid_device_info *d = list; d; d = d->next) {
            if (!d->path)
                continue;
            HidScanEntry e{d->path, d->vendor_id, d->product_id, d->release_number, true, {}};
            const int fd = ::open(d->path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                e.openable = false;
                e.error = std::strerror(errno);
            } else {
                ::close(fd);
            }
            found.push_back(std::move(e));
        }
        hid_free_enumeration(list);
        return found;
    }
};

} // namespace

HidBackend &HidrawBackend()
{
    static HidrawBackendImpl backend;
    return backend;
}

HidBackend &BackendFor(const std::string &path)
{
    // Example: "virtual:/tmp/a.sock" goes to the virtual backend, "/dev/hidraw0" to hidraw.
    if (VirtualHidBackend().Claims(path))
        return VirtualHidBackend();
    return HidrawBackend();
}

std::vector<HidScanEntry> ScanAllInterfaces()
{
    // Hidraw entries come first, then virtual ones are moved onto the end.
    std::vector<HidScanEntry> all = HidrawBackend().Scan();
    std::vector<HidScanEntry> virt = VirtualHidBackend().Scan();
    all.insert(all.end(), std::make_move_iterator(virt.begin()), std::make_move_iterator(virt.end()));
    return all;
}

} // namespace ulk
