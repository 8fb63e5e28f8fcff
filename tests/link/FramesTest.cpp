/*
 * Unit tests for the link's framing: the 16-bit CRC, link and boot packets checked byte for byte,
 * cutting a packet into numbered 64-byte reports, cradle command reports, and the Reassembler that
 * rebuilds packets from reports. Each test builds input with the library's own builders or the
 * local Segment helper, then checks sizes, header bytes and CRCs. The Reassembler tests feed
 * reports one at a time and check the status of each Push. They also cover what happens after a
 * rejected report, size limits and buffer overflow.
 */
#include "Frames.h"
#include "Crc16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

using namespace ulk;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Gives the characters of a C string without its terminating zero, as the CRC check strings need.
Bytes Ascii(const char *s)
{
    return Bytes(s, s + std::strlen(s));
}

// Builds one report by hand: ID, segment count, segment index, payload length, then the payload
// from byte 4 with zeros after it. Malformed headers can be made this way, which SegmentPacket
// would never produce.
Report Segment(std::uint8_t id, std::uint8_t count, std::uint8_t index, const Bytes &payload)
{
    Report r{};
    r[0] = id;
    r[1] = count;
    r[2] = index;
    r[3] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), r.begin() + 4);
    return r;
}

} // namespace

// Reference values for known ASCII inputs; the bitwise test below defines the same CRC.
TEST(Crc16, CheckValues)
{
    struct Case {
        const char *text;
        std::uint16_t crc;
    };
    for (const Case &c : {Case{"123456789", 0x4B37}, Case{"abc", 0x5749}, Case{"a", 0xA87E}}) {
        const Bytes b = Ascii(c.text);
        EXPECT_EQ(CRC16(b.data(), b.size()), c.crc) << c.text;
    }
}

// The reference loop is the reflected bitwise form of polynomial 0x8005, starting from 0xFFFF with
// no final XOR. CRC16Update must continue from a partial result, so splitting the data at 333
// bytes gives the same value as one pass over all of it.
TEST(Crc16, MatchesBitwiseDefinitionAndUpdateSplits)
{
    Bytes data(1000);
    std::iota(data.begin(), data.end(), 7);
    std::uint16_t ref = 0xFFFF;
    for (std::uint8_t b : data) {
        ref ^= b;
        for (int i = 0; i < 8; ++i)
            ref = (ref & 1) ? (ref >> 1) ^ 0xA001 : ref >> 1;
    }
    EXPECT_EQ(CRC16(data.data(), data.size()), ref);
    EXPECT_EQ(CRC16Update(CRC16(data.data(), 333), data.data() + 333, data.size() - 333), ref);
}

// An ack or cancel packet carries no data and has length 0, 8 bytes in all. A data packet with
// just code 0x12 has length 1 and is 9 bytes long. The boot request info packet is 6 bytes.
TEST(Frames, PacketsByteForByte)
{
    const std::uint8_t page[2] = {0xAB, 0xCD};
    struct Case {
        const char *name;
        Bytes built;
        Bytes expected;
    };
    const Case cases[] = {
        {"ack", BuildAckPacket(), {0x55, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0xBC, 0x1E}},
        {"cancel", BuildCancelPacket(), {0x55, 0x00, 0x00, 0xFF, 0xFF, 0x07, 0x3C, 0x1C}},
        {"code 0x12",
         BuildDataPacket(0x12, nullptr, 0),
         {0x55, 0x00, 0x01, 0xFF, 0xFF, 0x02, 0x12, 0xA2, 0x8C}},
        {"boot request info",
         BuildBootPacket(kBootReqInfo, nullptr, 0),
         {0xA5, 0x01, 0x00, 0x10, 0x72, 0xE4}},
    };
    // Each built packet must also pass PacketCrcOk, so builder and checker agree on where the CRC
    // sits.
    for (const Case &c : cases) {
        EXPECT_EQ(c.built, c.expected) << c.name;
        EXPECT_TRUE(PacketCrcOk(c.built.data(), c.built.size())) << c.name;
    }
    // Boot length is little-endian, link length big-endian.
    const Bytes boot = BuildBootPacket(kBootWritePage, page, sizeof page);
    // A 2-byte page plus the command byte gives boot length 3, stored low byte first. The packet
    // is 8 bytes long.
    ASSERT_EQ(boot.size(), 8u);
    EXPECT_EQ(boot[1], 3);
    EXPECT_EQ(boot[2], 0);
    Bytes big(299, 0x11);
    const Bytes data = BuildDataPacket(0x20, big.data(), big.size());
    // 299 payload bytes plus the code make 300, which is 0x012C with the high byte first. The
    // whole packet is 300 + 8 = 308 bytes.
    ASSERT_EQ(data.size(), 308u);
    EXPECT_EQ(data[1], 0x01);
    EXPECT_EQ(data[2], 0x2C);
    EXPECT_TRUE(PacketCrcOk(data.data(), data.size()));
}

// Each report carries at most 60 packet bytes. For example, 121 bytes become reports of 60, 60 and
// 1, all with count 3 and indices 0, 1 and 2.
TEST(Frames, SegmentationSizes)
{
    struct Case {
        std::size_t size;
        std::vector<std::uint8_t> ns;
    };
    for (const Case &c :
         {Case{1, {1}}, Case{60, {60}}, Case{61, {60, 1}}, Case{120, {60, 60}}, Case{121, {60, 60, 1}}}) {
        Bytes packet(c.size);
        std::iota(packet.begin(), packet.end(), 1);
        const auto reports = SegmentPacket(packet);
        ASSERT_EQ(reports.size(), c.ns.size()) << c.size;
        Bytes joined;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const Report &r = reports[i];
            EXPECT_EQ(r[0], 0x01);
            EXPECT_EQ(r[1], c.ns.size());
            EXPECT_EQ(r[2], i);
            EXPECT_EQ(r[3], c.ns[i]);
            // Joining the n payload bytes of every report must give back the packet exactly.
            joined.insert(joined.end(), r.begin() + 4, r.begin() + 4 + r[3]);
            // Unused bytes after the payload must be zero, up to the full report size.
            for (std::size_t k = 4 + r[3]; k < kReportSize; ++k)
                EXPECT_EQ(r[k], 0) << "filler at " << k;
        }
        EXPECT_EQ(joined, packet);
    }
    // An empty packet gives no reports at all.
    EXPECT_TRUE(SegmentPacket(Bytes{}).empty());
    // The count is one byte, so 255 reports of 60 bytes is the largest packet. One byte more makes
    // SegmentPacket return nothing.
    EXPECT_EQ(SegmentPacket(Bytes(255 * 60)).size(), 255u);
    EXPECT_TRUE(SegmentPacket(Bytes(255 * 60 + 1)).empty());
}

// A cradle command report is ID 0x03, the command byte, then 62 data bytes. Without data, all 62
// bytes are zero.
TEST(Frames, CradleCommandCutsDataTo62Bytes)
{
    Report r = BuildCradleCommand(1, nullptr, 0);
    EXPECT_EQ(r[0], 0x03);
    EXPECT_EQ(r[1], 0x01);
    EXPECT_EQ(std::count(r.begin() + 2, r.end(), 0), 62);
    Bytes data(80);
    std::iota(data.begin(), data.end(), 1);
    // From 80 data bytes only the first 62 fit into the report, and the rest is dropped.
    r = BuildCradleCommand(7, data.data(), data.size());
    EXPECT_TRUE(std::equal(r.begin() + 2, r.end(), data.begin()));
}

// A 700-byte payload goes through SegmentPacket and Push. Each Push must report Incomplete, except
// the last, which reports Complete.
TEST(Reassembler, RoundTripAndDelivery)
{
    Bytes payload(700);
    std::iota(payload.begin(), payload.end(), 3);
    const Bytes packet = BuildDataPacket(0x1B, payload.data(), payload.size());
    Reassembler r;
    // The report ID is set to 0x02 here to show the Reassembler does not require 0x01.
    const auto reports = SegmentPacket(packet, 0x02); // any ID but 0x04 is a segment
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto st = r.Push(reports[i].data(), kReportSize);
        EXPECT_EQ(st,
                  i + 1 == reports.size() ? Reassembler::Status::Complete : Reassembler::Status::Incomplete);
    }
    ASSERT_EQ(r.Size(), packet.size());
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), r.Data()));
    EXPECT_TRUE(PacketCrcOk(r.Data(), r.Size()));
    const PacketView v = DataPacketView(r.Data(), r.Size());
    // DataPacketView covers the code and the payload: 701 = 1 + 700. data[1] is the first payload
    // byte, which iota started at 3.
    ASSERT_EQ(v.size, 701);
    EXPECT_EQ(v.data[0], 0x1B);
    EXPECT_EQ(v.data[1], 3);

    // Code only: DataSize 1.
    const Bytes small = BuildDataPacket(0x12, nullptr, 0);
    // The same Reassembler is used again: a finished packet does not block the next one.
    ASSERT_EQ(r.Push(SegmentPacket(small)[0].data(), kReportSize), Reassembler::Status::Complete);
    EXPECT_EQ(DataPacketView(r.Data(), r.Size()).size, 1);

    const Bytes boot = BuildBootPacket(kBootReqInfo, nullptr, 0);
    ASSERT_EQ(r.Push(SegmentPacket(boot)[0].data(), kReportSize), Reassembler::Status::Complete);
    EXPECT_FALSE(IsDataPacket(r.Data(), r.Size()));
    // The boot view starts at byte 1 of the packet, so its 3 bytes are the two length bytes and
    // the command.
    const PacketView bv = BootPacketView(r.Data(), r.Size());
    ASSERT_EQ(bv.size, 3);
    EXPECT_EQ(bv.data[0], 0x01);
    EXPECT_EQ(bv.data[2], 0x10);
}

// A leading 0xFF is dropped only at the start of a packet. The 0xFF at the start of segment 1 is
// kept as data.
TEST(Reassembler, LeadingFFOnlyDroppedFromFirstSegment)
{
    Reassembler r;
    Report first = Segment(0x01, 2, 0, {0xFF, 0xAA, 0xBB});
    Report second = Segment(0x01, 2, 1, {0xFF, 0xCC});
    EXPECT_EQ(r.Push(first.data(), kReportSize), Reassembler::Status::Incomplete);
    EXPECT_EQ(r.Push(second.data(), kReportSize), Reassembler::Status::Complete);
    EXPECT_EQ(Bytes(r.Data(), r.Data() + r.Size()), (Bytes{0xAA, 0xBB, 0xFF, 0xCC}));
}

// Checks how Push rejects malformed reports and how it recovers afterwards.
TEST(Reassembler, MalformedInputIsRejected)
{
    using S = Reassembler::Status;
    Reassembler r;
    // A cradle system report is not a segment and leaves the packet in progress alone.
    Report part = Segment(0x01, 2, 0, {1, 2, 3});
    ASSERT_EQ(r.Push(part.data(), kReportSize), S::Incomplete);
    Report cradle = Segment(0x04, 2, 1, {9});
    // Rejected without resetting anything: the next segment, index 1, still completes the 3 + 1 =
    // 4 byte packet.
    EXPECT_EQ(r.Push(cradle.data(), kReportSize), S::Rejected);
    Report end = Segment(0x01, 2, 1, {4});
    ASSERT_EQ(r.Push(end.data(), kReportSize), S::Complete);
    EXPECT_EQ(r.Size(), 4u);

    // n above 60, n beyond the bytes read, a report shorter than its header.
    Report bad = Segment(0x01, 1, 0, {});
    // A payload length of 61 is more than the 60 bytes a report can carry.
    bad[3] = 61;
    EXPECT_EQ(r.Push(bad.data(), kReportSize), S::Rejected);
    Report shortRead = Segment(0x01, 1, 0, Bytes(10, 0x55));
    // A 4-byte header plus 10 payload bytes needs 14 bytes read. At 13 the report is rejected, and
    // at 14 it completes.
    EXPECT_EQ(r.Push(shortRead.data(), 13), S::Rejected);
    EXPECT_EQ(r.Push(shortRead.data(), 14), S::Complete);
    // Three bytes cannot even hold the 4-byte header.
    EXPECT_EQ(r.Push(shortRead.data(), 3), S::Rejected);

    // A rejected segment drops the rest of its packet up to the next index 0.
    ASSERT_EQ(r.Push(Segment(0x01, 3, 0, {1}).data(), kReportSize), S::Incomplete);
    // After this rejection, segment 2 of the same packet is refused too. Only a new index 0 starts
    // a packet again.
    EXPECT_EQ(r.Push(bad.data(), kReportSize), S::Rejected);
    EXPECT_EQ(r.Push(Segment(0x01, 3, 2, {3}).data(), kReportSize), S::Rejected);
    EXPECT_EQ(r.Push(Segment(0x01, 1, 0, {7}).data(), kReportSize), S::Complete);

    // A complete packet without bytes (a lone 0xFF filler).
    EXPECT_EQ(r.Push(Segment(0x01, 1, 0, {0xFF}).data(), kReportSize), S::Rejected);
    // Count 0 never completes.
    EXPECT_EQ(r.Push(Segment(0x01, 0, 0, {1}).data(), kReportSize), S::Incomplete);
}

// A packet larger than the 1500-byte buffer must be refused.
TEST(Reassembler, PacketPastBufferIsRejected)
{
    using S = Reassembler::Status;
    Reassembler r;
    const Bytes sixty(60, 0x33);
    // 25 segments of 60 fill the 1500-byte buffer exactly.
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(r.Push(Segment(0x01, 25, static_cast<std::uint8_t>(i), sixty).data(), kReportSize),
                  S::Incomplete);
    ASSERT_EQ(r.Push(Segment(0x01, 25, 24, sixty).data(), kReportSize), S::Complete);
    EXPECT_EQ(r.Size(), 1500u);
    // One more byte in a 26-segment packet is too much.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(r.Push(Segment(0x01, 26, static_cast<std::uint8_t>(i), sixty).data(), kReportSize),
                  S::Incomplete);
    // 25 × 60 = 1500 bytes are already stored, so one more byte overflows. The partial packet is
    // then dropped, which leaves Size 0.
    EXPECT_EQ(r.Push(Segment(0x01, 26, 25, {1}).data(), kReportSize), S::Rejected);
    EXPECT_EQ(r.Size(), 0u);
}

// Checks the validators' limits: a flipped byte, packets too short for their type, and a null
// buffer.
TEST(Frames, ValidationBounds)
{
    Bytes packet = BuildDataPacket(0x12, nullptr, 0);
    EXPECT_TRUE(IsDataPacket(packet.data(), packet.size()));
    packet[6] ^= 1;
    EXPECT_FALSE(PacketCrcOk(packet.data(), packet.size()));
    // Too short to carry a response code: not delivered.
    const Bytes noCode = {0x55, 0, 0, 0xFF, 0xFF, 0x02, 0, 0};
    // This packet has a data-packet type but length 0, so it has no response code. DataPacketView
    // then gives a null pointer.
    EXPECT_FALSE(IsDataPacket(noCode.data(), noCode.size()));
    EXPECT_EQ(DataPacketView(noCode.data(), noCode.size()).data, nullptr);
    const Bytes shortBoot = {0xA5, 0x01, 0x00};
    EXPECT_FALSE(IsBootPacket(shortBoot.data(), shortBoot.size()));
    // A null, empty buffer never passes the CRC check.
    EXPECT_FALSE(PacketCrcOk(nullptr, 0));
}
