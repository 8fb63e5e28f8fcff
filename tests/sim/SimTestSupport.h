#pragma once
// The tool's side of a virtual cradle in tests: requests cut into reports,
// received reports put together into packets.
#include "Catalogue.h"
#include "Frames.h"

#include <vector>

namespace simtest
{

using Bytes = std::vector<uint8_t>;

inline std::vector<ulk::Report> RequestReports(const ulk::Request &r)
{
    return ulk::SegmentPacket(ulk::BuildDataPacket(r.Code, r.Payload.data(), r.Payload.size()));
}

// A received packet as the link sees it: whole packet and its type.
struct Received {
    Bytes Packet;
    bool CrcOk = false;
    bool IsAck() const { return Packet.size() == 8 && Packet[5] == ulk::kTypeAck; }
    // Data packets from the response code on.
    Bytes Data() const
    {
        const ulk::PacketView v = ulk::DataPacketView(Packet.data(), Packet.size());
        return v.data ? Bytes(v.data, v.data + v.size) : Bytes{};
    }
};

inline std::vector<Received> Reassemble(const std::vector<ulk::Report> &reports)
{
    ulk::Reassembler r;
    std::vector<Received> out;
    for (const ulk::Report &rep : reports) {
        if (rep[0] == ulk::kCradleSysReportId)
            continue;
        if (r.Push(rep.data(), rep.size()) == ulk::Reassembler::Status::Complete) {
            Bytes p(r.Data(), r.Data() + r.Size());
            out.push_back({p, ulk::PacketCrcOk(p.data(), p.size())});
        }
    }
    return out;
}

} // namespace simtest
