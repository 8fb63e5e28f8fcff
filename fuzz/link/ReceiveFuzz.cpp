// A cradle's reports through the whole receive side of a link: the HID
// channel's read, reassembly, CRC check, acknowledgement and dispatch, with
// the datalog download taking the block responses as `ulkctl download` does.
// The link talks to a virtual cradle whose device end is this harness; each
// input ends with a marker report, and the input is done when the link's
// receive thread hands the marker on.
//
// Input: a sequence of items, each one kind byte and its bytes. Kinds: a raw
// report (1 to 64 bytes as they come), a data packet or a boot-loader packet
// framed with a valid CRC and cut into segment reports, a cradle system report.
#include "Frames.h"
#include "LogDownload.h"
#include "VirtualHid.h"
#include "ZMlinkUSB.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::uint8_t kMarkerEvent = 0xEE;
constexpr std::uint8_t kCodes[] = {27, 27, 18, 24, 32, 36, 37, 0};

struct Harness {
    std::string dir;
    int listenFd = -1;
    int peerFd = -1;
    TZMlinkUSB link;
    ulk::datalog::TLogDownload download;
    std::string blockFile;

    std::mutex mutex;
    std::condition_variable markerSeen;
    std::uint32_t lastMarker = 0;
    volatile unsigned sink = 0;

    Harness()
    {
        char tmpl[] = "/tmp/ulk-fuzz-link-XXXXXX";
        if (!::mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        blockFile = dir + "/blocks.ulk";
        const std::string sock = dir + "/" + ulk::FormatVirtualSocketName({0x0483, 0x5754, 0x0100, "fuzz"});
        listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        sock.copy(addr.sun_path, sizeof addr.sun_path - 1);
        if (::bind(listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
            ::listen(listenFd, 1) != 0)
            std::abort();

        link.SetOnCradleSysHookEvent([this](TZMlinkUSB *, int, const std::uint8_t *p) {
            for (std::size_t i = 0; i < ulk::kCradleSysEventSize; ++i)
                sink = sink + p[i];
            if (p[0] == kMarkerEvent) {
                std::uint32_t n;
                std::memcpy(&n, p + 1, sizeof n);
                std::lock_guard lock(mutex);
                lastMarker = n;
                markerSeen.notify_all();
            }
        });
        link.SetOnDataReceiveHookEvent([this](TZMlinkUSB *, int, const std::uint8_t *p, std::uint16_t size) {
            // What a consumer copies out of every packet it is handed.
            const std::vector<std::uint8_t> copy(p, p + size);
            sink = sink + static_cast<unsigned>(copy.size());
        });
        link.SetOnDataReceiveEvent([this](TZMlinkUSB *, int, const std::uint8_t *p, std::uint16_t size) {
            if (size > 0 && p[0] == ulk::datalog::kCodeLogDownload)
                download.OnBlock(p, size);
        });
        if (!link.Open(std::string(ulk::kVirtualPathPrefix) + sock))
            std::abort();
        peerFd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peerFd < 0)
            std::abort();
    }

    ~Harness()
    {
        link.Close();
        ::close(peerFd);
        ::close(listenFd);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Send(const std::uint8_t *data, std::size_t size)
    {
        if (::send(peerFd, data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size))
            std::abort();
    }

    void SendPacket(const std::vector<std::uint8_t> &packet, std::uint8_t reportId)
    {
        for (const ulk::Report &r : ulk::SegmentPacket(packet, reportId))
            Send(r.data(), r.size());
    }

    // Waits until the receive thread has handed on everything sent so far.
    void Sync()
    {
        static std::uint32_t counter = 0;
        const std::uint32_t n = ++counter;
        ulk::Report marker{};
        marker[0] = ulk::kCradleSysReportId;
        marker[1] = kMarkerEvent;
        std::memcpy(&marker[2], &n, sizeof n);
        Send(marker.data(), marker.size());
        std::unique_lock lock(mutex);
        if (!markerSeen.wait_for(lock, std::chrono::seconds(10), [&] { return lastMarker == n; }))
            __builtin_trap(); // the receive side stopped handing reports on
    }

    // Acknowledgements the link wrote back: read and dropped.
    void Drain()
    {
        std::uint8_t buf[ulk::kReportSize];
        while (::recv(peerFd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Harness *h = new Harness; // lives until exit; the link thread uses it
    FuzzedDataProvider in(data, size);

    h->download.Stop(ulk::datalog::TDownloadState::Unplugged);
    if (h->download.Start(h->blockFile, in.ConsumeBool()) != ulk::datalog::TStartResult::Started)
        std::abort();

    while (in.remaining_bytes() > 0) {
        const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
        switch (kind % 4) {
        case 0: {
            const std::vector<std::uint8_t> report =
                in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(1, ulk::kReportSize));
            if (!report.empty())
                h->Send(report.data(), report.size());
            break;
        }
        case 1: {
            std::uint8_t code = kCodes[(kind >> 2) % std::size(kCodes)];
            if (code == 0)
                code = in.ConsumeIntegral<std::uint8_t>();
            const std::vector<std::uint8_t> payload =
                in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 1100));
            // Any report ID but the cradle's system report carries segments.
            h->SendPacket(ulk::BuildDataPacket(code, payload.data(), payload.size()),
                          (kind & 0x80) ? 0x02 : 0x01);
            break;
        }
        case 2: {
            const std::uint8_t command = in.ConsumeIntegral<std::uint8_t>();
            const std::vector<std::uint8_t> body =
                in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 300));
            h->SendPacket(ulk::BuildBootPacket(command, body.data(), body.size()), 0x01);
            break;
        }
        default: {
            std::vector<std::uint8_t> report{ulk::kCradleSysReportId};
            const std::vector<std::uint8_t> rest = in.ConsumeBytes<std::uint8_t>(
                in.ConsumeIntegralInRange<std::size_t>(0, ulk::kReportSize - 1));
            report.insert(report.end(), rest.begin(), rest.end());
            if (report.size() > 1 && report[1] == kMarkerEvent)
                report[1] = 0; // the marker is the harness's own
            h->Send(report.data(), report.size());
            break;
        }
        }
        h->Drain(); // the link's acknowledgements never fill the socket
    }
    h->Sync();
    h->Drain();
    (void)h->download.Progress();
    return 0;
}
