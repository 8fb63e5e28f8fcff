/*
 * Tests for TZMlinkUSB against a VirtualCradlePeer that stands for the device. SetUp opens the
 * link on the peer's path, then the peer accepts the connection. DeviceSends pushes segmented
 * packets to the link. WrittenSoFar sends a cradle marker report and waits for the link's event,
 * so every earlier packet has been handled before it drains what the link wrote. The tests check
 * the written reports, the order of hook and main events, acknowledgement and cancel rules,
 * retries, handlers that throw or change handlers, and two threads writing at once.
 */
#include "Crc16.h"
#include "Frames.h"
#include "LinkLog.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>

using ulktest::TempDir;
using ulktest::VirtualCradlePeer;
using ulktest::WaitFor;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Pads the given leading bytes with zeros to a full 64-byte report, the form in which the peer
// returns what the link wrote.
Bytes ReportBytes(std::initializer_list<std::uint8_t> head)
{
    Bytes r(head);
    r.resize(64, 0);
    return r;
}

// What the handlers saw, in order.
struct EventLog {
    std::mutex m;
    std::vector<std::string> order;
    std::vector<Bytes> packets;
    // Holds whether the peer already had written data waiting when the hook ran. This shows the
    // acknowledgement was written before delivery.
    bool ackBeforeHook = false;

    // Records the event name and a copy of its bytes together under one lock, so order and packets
    // stay index-aligned.
    void Add(const std::string &what, const std::uint8_t *p, std::size_t n)
    {
        std::lock_guard<std::mutex> l(m);
        order.push_back(what);
        packets.emplace_back(p, p + n);
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> l(m);
        return order.size();
    }
};

// Each test gets a fresh temporary folder, peer and link. The link's ID is 7, which the handlers
// check.
class LinkTest : public ::testing::Test
{
protected:
    // The link must open before the peer can accept, because Accept waits for the link to connect.
    void SetUp() override
    {
        peer = std::make_unique<VirtualCradlePeer>(dir.Path());
        ASSERT_TRUE(link.Open(peer->Path()));
        ASSERT_TRUE(peer->Accept());
    }

    // The device sends a whole packet as segment reports.
    void DeviceSends(const Bytes &packet)
    {
        // Each report is written separately, just as the device would send them.
        for (const auto &r : ulk::SegmentPacket(packet))
            ASSERT_TRUE(peer->Send(r.data(), r.size()));
    }

    // Installs a hook and a main data handler that log in call order. The hook also checks that
    // the link passes itself and its ID 7.
    void AttachDataHandlers(EventLog &log)
    {
        link.SetOnDataReceiveHookEvent([&](TZMlinkUSB *s, int id, const std::uint8_t *p, std::uint16_t n) {
            EXPECT_EQ(s, &link);
            EXPECT_EQ(id, 7);
            log.ackBeforeHook = peer->Pending();
            log.Add("hook", p, n);
        });
        link.SetOnDataReceiveEvent(
            [&](TZMlinkUSB *, int, const std::uint8_t *p, std::uint16_t n) { log.Add("main", p, n); });
    }

    // What the link has written in answer to everything the device sent so
    // far. The device follows with a cradle status report as a marker; once
    // the link has raised its event, every earlier packet has been handled
    // and its answers are on the line. Clears the cradle slots.
    std::vector<Bytes> WrittenSoFar()
    {
        std::atomic<bool> marked{false};
        // The cradle hook is cleared so the marker only reaches the watcher set below, and no
        // test's hook sees it.
        link.SetOnCradleSysHookEvent(nullptr);
        link.SetOnCradleSysEvent([&](TZMlinkUSB *, int, const std::uint8_t *p) {
            // The handler gets the report without its ID byte, so report byte 63 arrives as p[62].
            if (p[62] == kMarker)
                marked = true;
        });
        Bytes marker(64, 0);
        marker[0] = 0x04;
        marker[1] = 0x01;
        marker[63] = kMarker;
        EXPECT_TRUE(peer->Send(marker.data(), marker.size()));
        EXPECT_TRUE(WaitFor([&] { return bool(marked); }));
        link.SetOnCradleSysEvent(nullptr);
        // Once the marker has been seen, everything the link wrote for earlier packets is in the
        // peer. Drain returns all of it.
        return peer->Drain();
    }
    static constexpr std::uint8_t kMarker = 0xA7;

    TempDir dir;
    std::unique_ptr<VirtualCradlePeer> peer;
    TZMlinkUSB link{7};
};

// Segment header 01 01 00 08 followed by the 8-byte ack packet. This is what the link writes to
// acknowledge a packet.
const Bytes kAckReport =
    ReportBytes({0x01, 0x01, 0x00, 0x08, 0x55, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0xBC, 0x1E});
// Like kAckReport, but holding the cancel packet.
const Bytes kCancelReport =
    ReportBytes({0x01, 0x01, 0x00, 0x08, 0x55, 0x00, 0x00, 0xFF, 0xFF, 0x07, 0x3C, 0x1C});

} // namespace

TEST_F(LinkTest, SendCommandWritesOneReport)
{
    // The defaults: no waiting for acks, send acks, 1000 ms response timeout, one attempt per
    // send.
    EXPECT_EQ(link.WaitAck(), false);
    EXPECT_EQ(link.SendAck(), true);
    EXPECT_EQ(link.ResponseTimeout(), 1000);
    EXPECT_EQ(link.SendRetries(), 1);
    ASSERT_TRUE(link.SendCommand(0x12));
    const auto got = peer->Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0],
              ReportBytes({0x01, 0x01, 0x00, 0x09, 0x55, 0x00, 0x01, 0xFF, 0xFF, 0x02, 0x12, 0xA2, 0x8C}));

    // A 541-byte payload: the largest the tool sends, ten reports in order.
    Bytes payload(541);
    std::iota(payload.begin(), payload.end(), 0);
    ASSERT_TRUE(link.SendPacket(0x20, payload.data(), static_cast<std::uint16_t>(payload.size())));
    const auto reports = peer->Drain();
    // 541 + 1 code byte + 8 = 550 bytes. That makes nine reports of 60 and a tenth of 10.
    ASSERT_EQ(reports.size(), 10u);
    Bytes joined;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i][1], 10);
        EXPECT_EQ(reports[i][2], i);
        joined.insert(joined.end(), reports[i].begin() + 4, reports[i].begin() + 4 + reports[i][3]);
    }
    EXPECT_EQ(joined, ulk::BuildDataPacket(0x20, payload.data(), payload.size()));

    // Cradle commands go out as one 0x03 report, without packet framing or segmentation.
    ASSERT_TRUE(link.SendCradleCommand(1));
    EXPECT_EQ(peer->Receive(), ReportBytes({0x03, 0x01}));
    ASSERT_TRUE(link.BootReqInfo());
    EXPECT_EQ(peer->Receive(), ReportBytes({0x01, 0x01, 0x00, 0x06, 0xA5, 0x01, 0x00, 0x10, 0x72, 0xE4}));
}

// With zero retries nothing is written at all, not even acknowledgements.
TEST_F(LinkTest, NoRetriesOrNoChannelWritesNothing)
{
    link.SetSendRetries(0);
    const std::uint8_t page[4] = {1, 2, 3, 4};
    EXPECT_FALSE(link.SendCommand(0x12));
    EXPECT_FALSE(link.SendPacket(0x14, page, sizeof page));
    EXPECT_FALSE(link.BootWritePage(page, sizeof page));
    EXPECT_FALSE(link.BootRebootDevice());
    // Nor are received packets acknowledged.
    DeviceSends(ulk::BuildDataPacket(0x12, nullptr, 0));
    // The data packet would normally be acknowledged. With zero retries nothing may be written.
    EXPECT_TRUE(WrittenSoFar().empty());

    link.SetSendRetries(1);
    // Closing the link makes sends fail even though retries are allowed again.
    link.Close();
    EXPECT_FALSE(link.SendCommand(0x12));
    EXPECT_FALSE(link.SendCradleCommand(1));
}

TEST_F(LinkTest, ValidDataPacketIsAcknowledgedThenDelivered)
{
    EventLog log;
    AttachDataHandlers(log);
    // 410 payload bytes after the code: seven segments, the first starting with a 0xFF filler.
    Bytes payload(410);
    std::iota(payload.begin(), payload.end(), 1);
    const Bytes packet = ulk::BuildDataPacket(0x12, payload.data(), payload.size());
    // 410 + 1 + 8 = 419 bytes, plus the leading 0xFF makes 420. That is exactly seven 60-byte
    // segments.
    Bytes framed{0xFF};
    framed.insert(framed.end(), packet.begin(), packet.end());
    DeviceSends(framed);

    // Both the hook and the main handler must have been called.
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }));
    const auto written = WrittenSoFar();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], kAckReport);
    std::lock_guard<std::mutex> l(log.m);
    // The ack is written before the hook runs, and the hook is called before the main event. Both
    // get the code followed by the payload, without framing.
    EXPECT_TRUE(log.ackBeforeHook);
    EXPECT_EQ(log.order, (std::vector<std::string>{"hook", "main"}));
    Bytes expected{0x12};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(log.packets[0], expected);
    EXPECT_EQ(log.packets[1], expected);
}

TEST_F(LinkTest, ControlAndBadPacketsAreNotDelivered)
{
    EventLog log;
    AttachDataHandlers(log);

    // An acknowledgement from the device is acknowledged, not delivered.
    DeviceSends(ulk::BuildAckPacket());
    // The device's ack gets one ack report in return and does not reach the handlers.
    const auto acked = WrittenSoFar();
    ASSERT_EQ(acked.size(), 1u);
    EXPECT_EQ(acked[0], kAckReport);

    // One wrong byte: no acknowledgement, no event.
    Bytes bad = ulk::BuildDataPacket(0x12, nullptr, 0);
    // Flipping one bit breaks the CRC, so the link neither acknowledges the packet nor raises an
    // event.
    bad[6] ^= 0x40;
    DeviceSends(bad);
    // Valid CRC but too short to carry a response code: acknowledged only.
    Bytes noCode{0x55, 0x00, 0x00, 0xFF, 0xFF, 0x02};
    // The CRC is appended low byte first.
    const std::uint16_t crc = ulk::CRC16(noCode.data(), noCode.size());
    noCode.push_back(crc & 0xFF);
    noCode.push_back(crc >> 8);
    DeviceSends(noCode);
    // Only the short packet was acknowledged; the corrupted one was not.
    EXPECT_EQ(WrittenSoFar().size(), 1u);

    // Code only: delivered with DataSize 1.
    DeviceSends(ulk::BuildDataPacket(0x05, nullptr, 0));
    // Two entries, because the hook and the main handler each logged the code-only packet.
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }));
    std::lock_guard<std::mutex> l(log.m);
    EXPECT_EQ(log.packets[0], Bytes{0x05});
}

TEST_F(LinkTest, CradleReportRaisesHookThenMainAndWritesNothing)
{
    EventLog log;
    link.SetOnCradleSysHookEvent([&](TZMlinkUSB *, int, const std::uint8_t *p) { log.Add("hook", p, 63); });
    link.SetOnCradleSysEvent([&](TZMlinkUSB *, int, const std::uint8_t *p) { log.Add("main", p, 63); });
    EventLog data;
    AttachDataHandlers(data);
    Bytes report(64, 0);
    report[0] = 0x04;
    report[1] = 0x01;
    report[18] = 0x03; // state reported, charging
    // Byte 63 is set so the test can check the handler got the whole report.
    report[63] = 0x5A;
    ASSERT_TRUE(peer->Send(report.data(), report.size()));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }));
    EXPECT_TRUE(WrittenSoFar().empty());
    EXPECT_EQ(data.Count(), 0u);
    std::lock_guard<std::mutex> l(log.m);
    EXPECT_EQ(log.order, (std::vector<std::string>{"hook", "main"}));
    // The handler sees the report without byte 0, so report byte 18 is index 17.
    EXPECT_EQ(log.packets[1], Bytes(report.begin() + 1, report.end()));
    EXPECT_EQ(log.packets[1][17], 0x03);
}

TEST_F(LinkTest, CancelRequestAnswersOnePacket)
{
    // While this flag is set, the next received packet is answered with a cancel instead of an
    // ack. The flag is then cleared, so the second packet gets a normal ack.
    link.LinkCancelReq = true;
    DeviceSends(ulk::BuildDataPacket(0x1B, nullptr, 0));
    DeviceSends(ulk::BuildDataPacket(0x1B, nullptr, 0));
    const auto written = WrittenSoFar();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], kCancelReport);
    EXPECT_EQ(written[1], kAckReport);
    EXPECT_FALSE(link.LinkCancelReq);
}

// BootSendLock waits for a boot answer. With none coming, it returns false only after at least 500
// ms.
TEST_F(LinkTest, BootSendLock)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.BootSendLock());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    // A packet starting with 0xA3 ends the wait and is neither checked nor acknowledged.
    std::thread device([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        DeviceSends({0xA3, 0x01});
    });
    // The device thread sends its 0xA3 packet 50 ms into the wait, which ends it with true.
    EXPECT_TRUE(link.BootSendLock());
    device.join();
    EXPECT_TRUE(WrittenSoFar().empty());
}

// With waiting for acks on, each attempt waits up to the response timeout and resends when nothing
// answers.
TEST_F(LinkTest, WaitAckRetriesUntilAnswered)
{
    link.SetWaitAck(true);
    link.SetResponseTimeout(50);
    link.SetSendRetries(3);
    // Nobody answers: three attempts, still true (the writes succeeded).
    EXPECT_TRUE(link.SendCommand(0x12));
    // Three attempts with 50 ms each, so three copies of the command report.
    EXPECT_EQ(peer->Drain().size(), 3u);

    // The device answers the first attempt: one write, and the answer is acknowledged.
    link.SetResponseTimeout(2000);
    std::thread device([&] {
        // The device reads the first attempt and answers with an ack. That ends the link's wait,
        // so no second attempt is written.
        if (peer->Receive(2000))
            DeviceSends(ulk::BuildAckPacket());
    });
    EXPECT_TRUE(link.SendCommand(0x12));
    device.join();
    const auto after = WrittenSoFar();
    // The device's ack is itself acknowledged, and that is the only report still waiting. The
    // command was taken by the device thread.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], kAckReport);
}

// A handler that throws must end the link and log why. The following sends are refused, logged and
// write nothing.
TEST_F(LinkTest, HandlerThatThrowsEndsTheLinkAndIsLogged)
{
    std::mutex m;
    std::vector<std::string> lines;
    ulk::SetLinkLogSink([&](const std::string &line) {
        std::lock_guard<std::mutex> l(m);
        lines.push_back(line);
    });
    // Restores the default log sink even when an ASSERT leaves the test early, so later tests do
    // not write into this test's vector.
    struct SinkReset {
        ~SinkReset() { ulk::SetLinkLogSink(nullptr); }
    } sinkReset;
    auto logged = [&](const std::string &part) {
        std::lock_guard<std::mutex> l(m);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string &s) { return s.find(part) != std::string::npos; });
    };

    // A data packet and a cradle report, each reaching a handler that throws.
    const std::function<void()> setups[] = {
        [&] {
            link.SetOnDataReceiveEvent([](TZMlinkUSB *, int, const std::uint8_t *, std::uint16_t) {
                throw std::runtime_error("data handler broke");
            });
            DeviceSends(ulk::BuildDataPacket(0x12, nullptr, 0));
        },
        [&] {
            link.SetOnCradleSysEvent([](TZMlinkUSB *, int, const std::uint8_t *) {
                throw std::runtime_error("cradle handler broke");
            });
            ASSERT_TRUE(peer->Send(ReportBytes({ulk::kCradleSysReportId, 0x01}).data(), 64));
        },
    };
    for (std::size_t i = 0; i < std::size(setups); ++i) {
        SCOPED_TRACE(i);
        // The link was ended in the first round, so it is reopened. The throwing data handler is
        // removed first.
        if (i > 0) {
            // Reopening gives a working link again.
            link.SetOnDataReceiveEvent(nullptr);
            ASSERT_TRUE(link.Open(peer->Path()));
            ASSERT_TRUE(peer->Accept());
            EXPECT_TRUE(link.Connected());
            EXPECT_FALSE(link.DeviceGone());
        }
        setups[i]();
        // The exception ends the link, which then reports the device gone and not connected.
        ASSERT_TRUE(WaitFor([&] { return link.DeviceGone(); }));
        EXPECT_FALSE(link.Connected());
        // In the data case an ack was written before the handler threw. Draining it keeps the
        // emptiness check below about the refused sends only.
        peer->Drain(); // the acknowledgement written before the handler ran
        EXPECT_FALSE(link.SendCommand(0x12));
        EXPECT_FALSE(link.SendCradleCommand(1));
        EXPECT_TRUE(peer->Drain().empty()); // a refused send writes nothing
    }
    EXPECT_TRUE(logged("ended: data handler broke"));
    EXPECT_TRUE(logged("ended: cradle handler broke"));
    EXPECT_TRUE(logged("failed: not connected"));
    EXPECT_TRUE(logged("link 7: packet of"));
    // These lines show the log names the link ID, the failed packet and the refused cradle
    // command.
    EXPECT_TRUE(logged("link 7: cradle command 01 not written"));
}

// Once clearing the handler returns, no call of it may still be running or start later.
TEST_F(LinkTest, ClearedSlotIsNeverCalledAgain)
{
    std::atomic<int> running{0};
    std::atomic<int> calls{0};
    std::atomic<bool> cleared{false};
    std::atomic<bool> lateCall{false};
    link.SetOnDataReceiveEvent([&](TZMlinkUSB *, int, const std::uint8_t *, std::uint16_t) {
        if (cleared)
            lateCall = true;
        ++running;
        ++calls;
        // Each call takes 20 ms, so the 30 packets are still arriving when the handler is cleared.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --running;
    });
    std::thread device([&] {
        for (int i = 0; i < 30; ++i)
            DeviceSends(ulk::BuildDataPacket(0x1E, nullptr, 0));
    });
    ASSERT_TRUE(WaitFor([&] { return running > 0; }));
    link.SetOnDataReceiveEvent(nullptr);
    cleared = true;
    // Clearing waits for the running call to finish, so nothing is running once it returns.
    EXPECT_EQ(running, 0);
    device.join();
    WrittenSoFar(); // every packet has been through the receive thread
    EXPECT_FALSE(lateCall);
    // The handler was cleared while packets were still coming, so fewer than all 30 reached it.
    EXPECT_LT(calls, 30);
}

// A hook may send and clear handlers from inside its own call without blocking the receive thread.
TEST_F(LinkTest, HandlerMayUseTheLinkFromItsCall)
{
    std::atomic<int> calls{0};
    link.SetOnDataReceiveHookEvent([&](TZMlinkUSB *s, int, const std::uint8_t *p, std::uint16_t) {
        ++calls;
        // Answer with a request and detach, all from the receive thread.
        s->SendCommand(p[0]);
        // The hook clears itself, so the second packet is only acknowledged.
        s->SetOnDataReceiveHookEvent(nullptr);
    });
    DeviceSends(ulk::BuildDataPacket(0x33, nullptr, 0));
    DeviceSends(ulk::BuildDataPacket(0x34, nullptr, 0));
    const auto written = WrittenSoFar();
    ASSERT_EQ(written.size(), 3u); // ack, request 0x33, ack
    EXPECT_EQ(written[0], kAckReport);
    // Report byte 10 is the code: 4 header bytes plus the code's offset of 6 in the packet.
    EXPECT_EQ(written[1][10], 0x33);
    EXPECT_EQ(written[2], kAckReport);
    EXPECT_EQ(calls, 1);
}

// Acks written from the receive thread and 6-report commands from this thread must each reach the
// line as one unbroken run of reports. 300 + 1 + 8 = 309 bytes makes six reports per command.
TEST_F(LinkTest, PacketsFromTwoWritersAreNotInterleaved)
{
    // The device floods packets (each acknowledged from the receive thread)
    // while this thread sends multi-report commands; a reader drains the line.
    std::vector<Bytes> written;
    std::atomic<bool> stop{false};
    // The line is read while it is being written, so the peer's buffer never fills and the writers
    // never stall.
    std::thread reader([&] {
        while (!stop)
            while (auto r = peer->Receive(50))
                written.push_back(std::move(*r));
    });
    std::thread device([&] {
        for (int i = 0; i < 200; ++i)
            DeviceSends(ulk::BuildDataPacket(0x1E, nullptr, 0));
    });
    Bytes payload(300, 0xA5);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(link.SendPacket(0x20, payload.data(), static_cast<std::uint16_t>(payload.size())));
    device.join();
    stop = true;
    reader.join();
    for (auto &report : WrittenSoFar())
        written.push_back(std::move(report));

    int acks = 0, commands = 0;
    ulk::Reassembler r;
    unsigned expectIndex = 0;
    for (const auto &report : written) {
        ASSERT_EQ(report[2], expectIndex) << "reports of two packets interleaved";
        // Indices must run 0, 1, … up to count − 1, then start again at 0. A report from another
        // packet in between breaks this order.
        expectIndex = report[2] + 1u == report[1] ? 0 : expectIndex + 1;
        // Every complete packet must pass its CRC. 8-byte packets are acks, and the rest are the
        // commands.
        if (r.Push(report.data(), report.size()) == ulk::Reassembler::Status::Complete) {
            ASSERT_TRUE(ulk::PacketCrcOk(r.Data(), r.Size()));
            (r.Size() == 8 ? acks : commands)++;
        }
    }
    EXPECT_EQ(acks, 200);
    EXPECT_EQ(commands, 100);
}
