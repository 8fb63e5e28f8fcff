/*
 * Implements the virtual backend, where each interface is a connected Unix seqpacket socket. The
 * socket's file name supplies the vendor, product, version and label. Open strips the prefix,
 * connects, and then parses the name. Scan lists the folder named by the environment in sorted
 * order, keeping only names that parse and sockets that accept a connection. Reads never block,
 * since the receive thread polls PollFd; a write waits at most kWriteTimeoutMs once for room
 * before it fails.
 */
#include "HidBackend.h"
#include "VirtualHid.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ulk
{
namespace
{

// A write waits this long for room in the socket before it counts as failed:
// a stalled peer must not block the user interface for ever.
constexpr int kWriteTimeoutMs = 1000;

// Reads exactly four lower-case hex digits at pos; upper-case letters, other characters or too
// short a string fail. Example: "00ff" gives 255.
bool ParseHex4(const std::string &s, std::size_t pos, std::uint16_t &value)
{
    if (pos + 4 > s.size())
        return false;
    unsigned v = 0;
    for (std::size_t i = pos; i < pos + 4; ++i) {
        const char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        v = v * 16 + d;
    }
    value = static_cast<std::uint16_t>(v);
    return true;
}

// Returns a connected descriptor, or -1 with errno kept from the failing step; a path that would
// fill sun_path is refused so the zeroed address keeps its terminating null.
int ConnectSocket(const std::string &socketPath)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::copy(socketPath.begin(), socketPath.end(), addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        // Saved because close may change errno before the caller reads it.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

class VirtualHidDevice final : public HidDevice
{
public:
    explicit VirtualHidDevice(int fd) : fd_(fd) {}
    ~VirtualHidDevice() override { ::close(fd_); }

    int PollFd() const override { return fd_; }

    // MSG_DONTWAIT keeps the read from blocking; recv returning 0 means the peer closed, so it
    // maps to -1.
    long Read(std::uint8_t *buf, std::size_t size) override
    {
        const ssize_t n = ::recv(fd_, buf, size, MSG_DONTWAIT);
        if (n > 0)
            return static_cast<long>(n);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return 0;
        return -1; // end of stream or error: the cradle is gone
    }

    // Tries once without waiting; if the socket is full, polls up to kWriteTimeoutMs for room and
    // tries once more. MSG_NOSIGNAL turns a closed peer into an error rather than SIGPIPE. Success
    // means exactly size bytes went out.
    bool Write(const std::uint8_t *buf, std::size_t size) override
    {
        ssize_t n = ::send(fd_, buf, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{fd_, POLLOUT, 0};
            int r;
            do {
                r = ::poll(&p, 1, kWriteTimeoutMs);
            } while (r < 0 && errno == EINTR);
            if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return false;
            n = ::send(fd_, buf, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return n == static_cast<ssize_t>(size);
    }

private:
    int fd_;
};

class VirtualBackend final : public HidBackend
{
public:
    bool Claims(const std::string &path) const override { return path.rfind(kVirtualPathPrefix, 0) == 0; }

    HidOpenCode Open(const std::string &path, std::unique_ptr<HidDevice> &device,
                     HidDeviceInfo &info) override
    {
        // Rejects direct calls with a path lacking the virtual prefix.
        if (!Claims(path))
            return hidOpenFailed;
        const std::string socketPath = path.substr(std::string(kVirtualPathPrefix).size());
        const int fd = ConnectSocket(socketPath);
        if (fd < 0)
            return hidOpenFailed;
        // Parsed only after connecting, so a reachable socket with a name off the pattern reports
        // missing attributes rather than an open failure.
        const auto name = ParseVirtualSocketName(std::filesystem::path(socketPath).filename().string());
        if (!name) {
            ::close(fd);
            return hidNoAttributes;
        }
        info = HidDeviceInfo{};
        info.vendorId = name->vendorId;
        info.productId = name->productId;
        info.version = name->version;
        // The label becomes the product string; manufacturer and serial stay empty.
        info.product = name->label;
        device = std::make_unique<VirtualHidDevice>(fd);
        return hidOpenOk;
    }

    std::vector<HidScanEntry> Scan() override
    {
        std::vector<HidScanEntry> found;
        const std::string dir = VirtualHidDir();
        if (dir.empty())
            return found;
        std::error_code ec;
        // If the path cannot be made absolute, the result is an empty list; the error_code form of
        // directory_iterator also yields nothing, instead of throwing, when the folder cannot be
        // opened.
        const std::filesystem::path base = std::filesystem::absolute(dir, ec);
        if (ec)
            return found;
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(base, ec))
            names.push_back(entry.path().filename().string());
        // Sorted so repeated scans list interfaces in the same order.
        std::sort(names.begin(), names.end());
        for (const std::string &fileName : names) {
            const auto name = ParseVirtualSocketName(fileName);
            if (!name)
                continue;
            const std::string socketPath = (base / fileName).string();
            // A socket nobody listens on any more is a leftover, not a cradle.
            const int fd = ConnectSocket(socketPath);
            if (fd < 0)
                continue;
            ::close(fd);
            found.push_back(
                {kVirtualPathPrefix + socketPath, name->vendorId, name->productId, name->version, true, {}});
        }
        return found;
    }
};

} // namespace

std::string FormatVirtualSocketName(const VirtualSocketName &name)
{
    char ids[32];
    std::snprintf(ids, sizeof ids, "%04x_%04x_%04x_", name.vendorId, name.productId, name.version);
    return ids + name.label + ".sock";
}

std::optional<VirtualSocketName> ParseVirtualSocketName(const std::string &fileName)
{
    static const std::string suffix = ".sock";
    // 15 characters of IDs and separators, a label of at least one, the suffix.
    if (fileName.size() < 15 + 1 + suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    VirtualSocketName name;
    if (!ParseHex4(fileName, 0, name.vendorId) || fileName[4] != '_' ||
        !ParseHex4(fileName, 5, name.productId) || fileName[9] != '_' ||
        !ParseHex4(fileName, 10, name.version) || fileName[14] != '_')
        return std::nullopt;
    name.label = fileName.substr(15, fileName.size() - 15 - suffix.size());
    return name;
}

std::string VirtualHidDir()
{
    const char *dir = std::getenv(kVirtualHidDirEnv);
    return dir ? std::string(dir) : std::string();
}

HidBackend &VirtualHidBackend()
{
    static VirtualBackend backend;
    return backend;
}

} // namespace ulk
