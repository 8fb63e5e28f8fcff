/*
 * Tests the TQXhid channel against a virtual cradle socket. It checks result codes when the
 * channel is unopened or an open fails, whole 64-byte reports in both directions, Close waking the
 * channel's read thread, and the state after the peer disappears. Received collects incoming
 * reports under a mutex, because the test thread reads them while the channel delivers them
 * through OnReceiveData.
 */
#include "HidChannel.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <numeric>
#include <sys/socket.h>
#include <sys/un.h>

using ulktest::Report64;
using ulktest::TempDir;
using ulktest::VirtualCradlePeer;
using ulktest::WaitFor;

namespace
{

struct Received {
    // Guards both reports and sender.
    std::mutex m;
    std::vector<std::vector<std::uint8_t>> reports;
    TQXhid *sender = nullptr;

    void Attach(TQXhid &ch)
    {
        // Copies n bytes into the list, so the test can compare them after the callback returns.
        ch.OnReceiveData = [this](TQXhid *s, const std::uint8_t *d, std::uint16_t n) {
            std::lock_guard<std::mutex> l(m);
            sender = s;
            reports.emplace_back(d, d + n);
        };
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> l(m);
        return reports.size();
    }
};

} // namespace

TEST(HidChannel, ResultCodesWhenNotConnected)
{
    TempDir dir;
    TQXhid ch;
    Report64 r{};
    EXPECT_EQ(ch.SendBuf(r.data()), hrNotConnected);
    // Close on a channel that never opened is a no-op.
    ch.Close(); // not connected: nothing happens
    // No socket exists at that path, so the open fails outright.
    EXPECT_EQ(ch.Open("virtual:" + dir.Path() + "/0483_5754_0100_none.sock"), hrOpenFailed);
    EXPECT_FALSE(ch.Connected());
    // -1 marks that no read handle is held.
    EXPECT_EQ(ch.HIDInfo().ReadHidHandle, -1);

    // A socket that accepts but whose name carries no IDs: no attributes, nothing left open.
    const std::string odd = dir.Path() + "/cradle.sock";
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // One byte is left for the terminator, which the zero-initialised addr already provides.
    odd.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::listen(fd, 1);
    // The socket accepts, but its name has no vendor and product fields, so Open gives up with
    // nothing left connected.
    EXPECT_EQ(ch.Open("virtual:" + odd), hrNoAttributes);
    EXPECT_FALSE(ch.Connected());
    EXPECT_EQ(ch.SendBuf(r.data()), hrNotConnected);
    ::close(fd);
}

TEST(HidChannel, ExchangesWholeReports)
{
    TempDir dir;
    // The ID and version numbers given here must come back as the channel's attributes.
    VirtualCradlePeer peer(dir.Path(), "dock", 0x0483, 0x5754, 0x0203);
    TQXhid ch;
    Received rx;
    rx.Attach(ch);
    ASSERT_EQ(ch.Open(peer.Path()), hrOk);
    // Open connects first; the peer then accepts that pending connection.
    ASSERT_TRUE(peer.Accept());
    EXPECT_TRUE(ch.Connected());
    const THIDInfo info = ch.HIDInfo();
    EXPECT_EQ(info.HIDname, peer.Path());
    EXPECT_EQ(info.Attributes.VendorID, 0x0483);
    EXPECT_EQ(info.Attributes.ProductID, 0x5754);
    EXPECT_EQ(info.Attributes.VersionNumber, 0x0203);
    EXPECT_EQ(info.Capabilites.InputReportByteLength, 64);
    EXPECT_EQ(info.Capabilites.OutputReportByteLength, 64);
    EXPECT_GE(info.ReadHidHandle, 0);

    Report64 in{};
    // Fills the report with 4, 5, …, 67, so any shift or truncation shows.
    std::iota(in.begin(), in.end(), 4);
    ASSERT_TRUE(peer.Send(in));
    ASSERT_TRUE(WaitFor([&] { return rx.Count() == 1; }));
    {
        std::lock_guard<std::mutex> l(rx.m);
        // The callback passes the channel itself as its sender.
        EXPECT_EQ(rx.sender, &ch);
        EXPECT_EQ(rx.reports[0], std::vector<std::uint8_t>(in.begin(), in.end()));
    }

    Report64 out{};
    // Setting the first and last bytes catches a report cut short or offset.
    out[0] = 0x01;
    out[63] = 0x7E;
    EXPECT_EQ(ch.SendBuf(out.data()), hrOk);
    const auto got = peer.Receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::vector<std::uint8_t>(out.begin(), out.end()));

    ch.Close();
    // A second Close must be harmless.
    ch.Close();
    EXPECT_FALSE(ch.Connected());
    EXPECT_EQ(ch.SendBuf(out.data()), hrNotConnected);
}

TEST(HidChannel, CloseEndsBlockedReadAtOnce)
{
    TempDir dir;
    VirtualCradlePeer peer(dir.Path());
    TQXhid ch;
    ASSERT_EQ(ch.Open(peer.Path()), hrOk);
    ASSERT_TRUE(peer.Accept());
    // The 50 ms lets the read thread block before Close is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the thread sits in its read
    const auto start = std::chrono::steady_clock::now();
    ch.Close();
    const auto took = std::chrono::steady_clock::now() - start;
    // Generous bound: the wait must end by the stop request, not by data or a time-out.
    EXPECT_LT(took, std::chrono::milliseconds(500));
}

TEST(HidChannel, DeviceGoneWhileReading)
{
    TempDir dir;
    auto peer = std::make_unique<VirtualCradlePeer>(dir.Path());
    TQXhid ch;
    Received rx;
    rx.Attach(ch);
    ASSERT_EQ(ch.Open(peer->Path()), hrOk);
    ASSERT_TRUE(peer->Accept());
    Report64 r{};
    r[0] = 0x04;
    ASSERT_TRUE(peer->Send(r));
    ASSERT_TRUE(WaitFor([&] { return rx.Count() == 1; }));
    peer->Unplug();
    EXPECT_TRUE(WaitFor([&] { return ch.DeviceGone(); }));
    // After the peer is gone, a send fails as a write error, not as "not connected", until Close
    // runs.
    EXPECT_EQ(ch.SendBuf(r.data()), hrWriteFailed);
    // The unplug delivers no extra, empty report.
    EXPECT_EQ(rx.Count(), 1u);
    ch.Close();
    EXPECT_FALSE(ch.Connected());
}
