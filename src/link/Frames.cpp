/*
 * Builds the byte layouts declared alongside: link and boot packets with a CRC-16 appended, and
 * 64-byte segment and cradle command reports. Reassembler joins received segments into one fixed
 * buffer. Received packets are checked with PacketCrcOk and classified by IsDataPacket or
 * IsBootPacket before a view strips their framing.
 */
#include "Frames.h"

#include "Crc16.h"

#include <algorithm>

namespace ulk
{
namespace
{

constexpr std::size_t kMaxLength16 = 0xFFFF;

// CRC-16 over all bytes so far, appended low byte first, so CRC16 over the finished packet gives
// 0.
void AppendCrc(std::vector<std::uint8_t> &packet)
{
    const std::uint16_t crc = CRC16(packet.data(), packet.size());
    packet.push_back(static_cast<std::uint8_t>(crc & 0xFFu));
    packet.push_back(static_cast<std::uint8_t>(crc >> 8));
}

std::vector<std::uint8_t> BuildControlPacket(std::uint8_t type)
{
    // Length field 0 because control packets carry no code or payload; 8 bytes in all.
    std::vector<std::uint8_t> packet{kLinkStart, 0x00, 0x00, 0xFF, 0xFF, type};
    AppendCrc(packet);
    return packet;
}

} // namespace

// Length counts the code plus payload. Example: 2 payload bytes give length 00 03 and an 11-byte
// packet (6 header bytes, code, 2 payload, 2 CRC).
std::vector<std::uint8_t> BuildDataPacket(std::uint8_t code, const std::uint8_t *payload,
                                          std::size_t payloadSize)
{
    if (payloadSize + 1 > kMaxLength16)
        return {};
    const std::size_t length = payloadSize + 1;
    std::vector<std::uint8_t> packet;
    packet.reserve(length + kLinkOverhead);
    packet.push_back(kLinkStart);
    packet.push_back(static_cast<std::uint8_t>(length >> 8));
    packet.push_back(static_cast<std::uint8_t>(length & 0xFFu));
    packet.push_back(0xFF);
    packet.push_back(0xFF);
    packet.push_back(kTypeData);
    packet.push_back(code);
    if (payloadSize > 0)
        packet.insert(packet.end(), payload, payload + payloadSize);
    AppendCrc(packet);
    return packet;
}

std::vector<std::uint8_t> BuildAckPacket()
{
    return BuildControlPacket(kTypeAck);
}

std::vector<std::uint8_t> BuildCancelPacket()
{
    return BuildControlPacket(kTypeCancel);
}

// Length covers command and data, stored low byte first; the packet is length + 5 bytes: start,
// two length bytes, the counted bytes, CRC.
std::vector<std::uint8_t> BuildBootPacket(std::uint8_t command, const std::uint8_t *data,
                                          std::size_t dataSize)
{
    if (dataSize + 1 > kMaxLength16)
        return {};
    const std::size_t length = dataSize + 1;
    std::vector<std::uint8_t> packet;
    packet.reserve(length + 5);
    packet.push_back(kBootStart);
    packet.push_back(static_cast<std::uint8_t>(length & 0xFFu)); // little-endian, unlike link packets
    packet.push_back(static_cast<std::uint8_t>(length >> 8));
    packet.push_back(command);
    if (dataSize > 0)
        packet.insert(packet.end(), data, data + dataSize);
    AppendCrc(packet);
    return packet;
}

std::vector<Report> SegmentPacket(const std::uint8_t *packet, std::size_t size, std::uint8_t reportId)
{
    if (size == 0)
        return {};
    // Rounds up: a 130-byte packet gives 3 reports carrying 60, 60 and 10 bytes; more than 255
    // would not fit the one-byte count.
    const std::size_t count = (size + kSegmentPayloadSize - 1) / kSegmentPayloadSize;
    if (count > kMaxSegments)
        return {};
    std::vector<Report> reports(count);
    for (std::size_t index = 0; index < count; ++index) {
        Report &r = reports[index];
        r.fill(0);
        const std::size_t offset = index * kSegmentPayloadSize;
        const std::size_t n = std::min(kSegmentPayloadSize, size - offset);
        r[0] = reportId;
        r[1] = static_cast<std::uint8_t>(count);
        r[2] = static_cast<std::uint8_t>(index);
        r[3] = static_cast<std::uint8_t>(n);
        std::copy_n(packet + offset, n, r.begin() + kSegmentHeaderSize);
    }
    return reports;
}

std::vector<Report> SegmentPacket(const std::vector<std::uint8_t> &packet, std::uint8_t reportId)
{
    return SegmentPacket(packet.data(), packet.size(), reportId);
}

Report BuildCradleCommand(std::uint8_t code, const std::uint8_t *data, std::size_t dataSize)
{
    Report r{};
    r[0] = kCradleCommandReportId;
    r[1] = code;
    const std::size_t n = std::min(dataSize, kCradleDataSize);
    if (n > 0)
        std::copy_n(data, n, r.begin() + 2);
    return r;
}

void Reassembler::Reset()
{
    fill_ = 0;
    discarding_ = false;
}

Reassembler::Status Reassembler::Reject()
{
    fill_ = 0;
    discarding_ = true;
    return Status::Rejected;
}

Reassembler::Status Reassembler::Push(const std::uint8_t *report, std::size_t length)
{
    // These cases return without resetting, so a packet in progress survives them.
    if (report == nullptr || length == 0 || report[0] == kCradleSysReportId)
        return Status::Rejected;
    if (length < kSegmentHeaderSize)
        return Reject();
    const unsigned count = report[1];
    const unsigned index = report[2];
    std::size_t n = report[3];
    // Checking n against length keeps the copy inside the bytes actually read.
    if (n > kSegmentPayloadSize || kSegmentHeaderSize + n > length)
        return Reject();

    const std::uint8_t *payload = report + kSegmentHeaderSize;
    // Index 0 always starts a fresh packet, ending any earlier discard.
    if (index == 0) {
        fill_ = 0;
        discarding_ = false;
        // A first segment may carry one leading 0xFF filler byte.
        if (n > 0 && payload[0] == 0xFF) {
            ++payload;
            --n;
        }
    } else if (discarding_) {
        return Status::Rejected;
    }

    // Example: with 1480 bytes held, a 60-byte segment would pass 1500 and rejects the whole
    // packet.
    if (fill_ + n > buf_.size())
        return Reject();
    std::copy_n(payload, n, buf_.begin() + static_cast<std::ptrdiff_t>(fill_));
    fill_ += n;

    // Completion depends only on index reaching count - 1, not on how many segments arrived.
    if (index + 1 != count)
        return Status::Incomplete;
    if (fill_ == 0)
        return Reject();
    // The next report starts afresh (index 0) or is appended to nothing.
    discarding_ = false;
    return Status::Complete;
}

bool PacketCrcOk(const std::uint8_t *packet, std::size_t size)
{
    return size > 0 && CRC16(packet, size) == 0;
}

bool IsDataPacket(const std::uint8_t *packet, std::size_t size)
{
    // At least 9 bytes: 6 header bytes, the response code and 2 CRC bytes; the start byte is not
    // checked.
    return size >= kLinkOverhead + 1 && packet[kLinkTypeOffset] == kTypeData;
}

bool IsBootPacket(const std::uint8_t *packet, std::size_t size)
{
    return size >= kBootOverhead + 3 && packet[0] == kBootStart;
}

PacketView DataPacketView(const std::uint8_t *packet, std::size_t size)
{
    if (!IsDataPacket(packet, size))
        return {};
    // Example: an 11-byte data packet gives a 3-byte view from offset 6, code plus payload.
    return {packet + kDataPacketOffset, static_cast<std::uint16_t>(size - kLinkOverhead)};
}

PacketView BootPacketView(const std::uint8_t *packet, std::size_t size)
{
    if (!IsBootPacket(packet, size))
        return {};
    // The view spans the length field, command and data, which is the size minus the start byte
    // and CRC.
    return {packet + kBootPacketOffset, static_cast<std::uint16_t>(size - kBootOverhead)};
}

} // namespace ulk
