#pragma once
// Test-side device end of a virtual cradle: a real SOCK_SEQPACKET socket in a
// temporary folder that the HID channel connects to. Shared by the HID, link,
// detector window and diagnostics tests.
#include "VirtualHid.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace ulktest
{

using Report64 = std::array<std::uint8_t, 64>;

class TempDir
{
public:
    TempDir()
    {
        char tmpl[] = "/tmp/ulk-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

class VirtualCradlePeer
{
public:
    VirtualCradlePeer(const std::string &dir, const std::string &label = "cradle1",
                      std::uint16_t vid = 0x0483, std::uint16_t pid = 0x5754, std::uint16_t ver = 0x0100)
    {
        socketPath_ = dir + "/" + ulk::FormatVirtualSocketName({vid, pid, ver, label});
        listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        socketPath_.copy(addr.sun_path, sizeof addr.sun_path - 1);
        ::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(listenFd_, 8);
    }
    ~VirtualCradlePeer() { Unplug(); }

    std::string Path() const { return std::string(ulk::kVirtualPathPrefix) + socketPath_; }
    const std::string &SocketPath() const { return socketPath_; }

    // Takes the next connection (the channel's open); false on time-out.
    bool Accept(int timeoutMs = 2000)
    {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        CloseConnection();
        connFd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        return connFd_ >= 0;
    }

    bool Send(const std::uint8_t *data, std::size_t size)
    {
        return ::send(connFd_, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
    }
    bool Send(const Report64 &r) { return Send(r.data(), r.size()); }

    // One datagram, or nothing after timeoutMs.
    std::optional<std::vector<std::uint8_t>> Receive(int timeoutMs = 1000)
    {
        pollfd p{connFd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return std::nullopt;
        std::vector<std::uint8_t> buf(256);
        const ssize_t n = ::recv(connFd_, buf.data(), buf.size(), 0);
        if (n <= 0)
            return std::nullopt;
        buf.resize(static_cast<std::size_t>(n));
        return buf;
    }

    // A datagram is waiting (does not take it).
    bool Pending() const
    {
        pollfd p{connFd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Everything already written to this end, without waiting: call it once
    // an explicit signal shows that the other side has written all it will.
    std::vector<std::vector<std::uint8_t>> Drain()
    {
        std::vector<std::vector<std::uint8_t>> all;
        while (auto r = Receive(0))
            all.push_back(std::move(*r));
        return all;
    }

    void CloseConnection()
    {
        if (connFd_ >= 0)
            ::close(connFd_);
        connFd_ = -1;
    }

    // Removes the socket file and ends the connection: the cradle is gone.
    void Unplug()
    {
        CloseConnection();
        if (listenFd_ >= 0) {
            ::close(listenFd_);
            ::unlink(socketPath_.c_str());
        }
        listenFd_ = -1;
    }

private:
    std::string socketPath_;
    int listenFd_ = -1;
    int connFd_ = -1;
};

} // namespace ulktest
