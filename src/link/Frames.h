#pragma once
// Bytes of the cradle link: link packets, boot-loader packets, their 64-byte
// segment reports, cradle command reports, and the reassembly of received
// segments. Pure functions and one small state machine; no I/O.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulk
{

constexpr std::size_t kReportSize = 64;
using Report = std::array<std::uint8_t, kReportSize>;

// Report IDs.
constexpr std::uint8_t kSegmentReportId = 0x01;
constexpr std::uint8_t kCradleCommandReportId = 0x03;
constexpr std::uint8_t kCradleSysReportId = 0x04;

// Segment report: ID, count, index, n, then up to 60 payload bytes.
constexpr std::size_t kSegmentHeaderSize = 4;
constexpr std::size_t kSegmentPayloadSize = 60;
// Cradle command report: ID, code, up to 62 data bytes.
constexpr std::size_t kCradleDataSize = 62;
// The cradle system report is handed on from its event code (byte 1) on.
constexpr std::size_t kCradleSysEventSize = 63;

// Link packet: 55, length (big-endian), FF FF, type, [code, payload], CRC (low first).
constexpr std::uint8_t kLinkStart = 0x55;
constexpr std::uint8_t kBootStart = 0xA5;
constexpr std::uint8_t kBootLockByte = 0xA3;
constexpr std::uint8_t kTypeAck = 0x01;
constexpr std::uint8_t kTypeData = 0x02;
constexpr std::uint8_t kTypeCancel = 0x07;
constexpr std::size_t kLinkTypeOffset = 5;
constexpr std::size_t kLinkOverhead = 8;
constexpr std::size_t kDataPacketOffset = 6; // response code
constexpr std::size_t kBootPacketOffset = 1; // length field
constexpr std::size_t kBootOverhead = 3;     // start byte + CRC
// Largest data packet this tool sends (code + 541 payload bytes).
constexpr std::size_t kMaxToolDataPacket = 550;

// Boot-loader command codes.
constexpr std::uint8_t kBootReqInfo = 0x10;
constexpr std::uint8_t kBootWritePage = 0x11;
constexpr std::uint8_t kBootReboot = 0x14;

// Receive side: one packet buffer per link.
constexpr std::size_t kReceiveBufferSize = 1500;
// Most segments a packet can be cut into (the count is one byte).
constexpr std::size_t kMaxSegments = 255;

// Data packet (type 0x02) with `code` and `payloadSize` bytes; payloadSize at
// most 65534 (the length field is 16 bits), otherwise the result is empty.
std::vector<std::uint8_t> BuildDataPacket(std::uint8_t code, const std::uint8_t *payload,
                                          std::size_t payloadSize);
// 55 00 00 FF FF 01 BC 1E
std::vector<std::uint8_t> BuildAckPacket();
// 55 00 00 FF FF 07 3C 1C
std::vector<std::uint8_t> BuildCancelPacket();
// Boot-loader packet; dataSize at most 65534, otherwise the result is empty.
std::vector<std::uint8_t> BuildBootPacket(std::uint8_t command, const std::uint8_t *data,
                                          std::size_t dataSize);

// Cuts a packet into segment reports of 60 payload bytes each; unused bytes
// are 0. Empty when the packet is empty or needs more than 255 reports.
std::vector<Report> SegmentPacket(const std::vector<std::uint8_t> &packet, std::uint8_t reportId = 0x01);
std::vector<Report> SegmentPacket(const std::uint8_t *packet, std::size_t size, std::uint8_t reportId = 0x01);

// Cradle command report (ID 0x03); data beyond 62 bytes is cut, unused bytes are 0.
Report BuildCradleCommand(std::uint8_t code, const std::uint8_t *data, std::size_t dataSize);

// Puts received segment reports together again. Reports are taken in arrival
// order; a report with index 0 starts a new packet, any other is appended.
// Malformed input never reads or writes past a buffer: a report too short for
// its header or its n, an n above 60, or a packet growing past 1500 bytes is
// rejected together with the packet it belongs to (later segments of that
// packet are dropped until the next index 0). A packet completing with no
// bytes is rejected as well.
class Reassembler
{
public:
    enum class Status { Incomplete, Complete, Rejected };

    // `length` is the number of bytes read for the report, report ID included.
    // Cradle system reports (ID 0x04) are not segments and are rejected
    // without touching the packet in progress.
    Status Push(const std::uint8_t *report, std::size_t length);

    // The complete packet (valid after Complete until the next Push or Reset).
    const std::uint8_t *Data() const { return buf_.data(); }
    std::size_t Size() const { return fill_; }

    void Reset();

private:
    Status Reject();

    std::array<std::uint8_t, kReceiveBufferSize> buf_{};
    std::size_t fill_ = 0;
    bool discarding_ = false;
};

// CRC16 over the whole packet (its CRC included) is 0. False for no bytes.
bool PacketCrcOk(const std::uint8_t *packet, std::size_t size);
// Delivered as a data packet: type byte 0x02 and at least the response code.
bool IsDataPacket(const std::uint8_t *packet, std::size_t size);
// Delivered as a boot-loader packet: start byte 0xA5 and at least the length
// field and command code.
bool IsBootPacket(const std::uint8_t *packet, std::size_t size);

// What a consumer gets of a received packet: data packets from the response
// code on, boot-loader packets from the length field on; up to the CRC.
struct PacketView {
    const std::uint8_t *data = nullptr;
    std::uint16_t size = 0;
};
PacketView DataPacketView(const std::uint8_t *packet, std::size_t size);
PacketView BootPacketView(const std::uint8_t *packet, std::size_t size);

} // namespace ulk
