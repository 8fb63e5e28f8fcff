/*
 * Builds a cradle's charge-state report and handles each connection's received reports. Cradle
 * command reports are answered by the session directly; every other report is a segment fed to the
 * reassembler, and each complete packet goes to the detector, whose reply packets are segmented
 * back into reports.
 */
#include "VirtualCradle.h"

#include "Catalogue.h"

namespace ulk::sim
{

Report VirtualCradle::StateReport() const
{
    Report r{};
    r[0] = kCradleSysReportId;
    r[1] = kCradleEventState;
    r[kCradleStateReportOffset] = chargeFlags_;
    return r;
}

std::vector<Report> CradleSession::OnReport(const uint8_t *report, std::size_t length,
                                            std::vector<Report> *answers)
{
    std::vector<Report> out;
    // Null or reports shorter than 2 bytes get no answer.
    if (report == nullptr || length < 2)
        return out;
    if (report[0] == kCradleCommandReportId) {
        if (report[1] == kCradleCommandGetState)
            out.push_back(cradle_.StateReport());
        return out;
    }
    if (reassembler_.Push(report, length) != Reassembler::Status::Complete)
        return out;
    for (const Packet &p : cradle_.Detector().OnPacket(reassembler_.Data(), reassembler_.Size())) {
        const bool isAck = p.size() > kLinkTypeOffset && p[kLinkTypeOffset] == kTypeAck;
        // Acknowledgements always stay in the returned list so they go out at once; other packets
        // go to `answers` when the caller asks for them.
        std::vector<Report> &to = (answers != nullptr && !isAck) ? *answers : out;
        const std::vector<Report> segments = SegmentPacket(p, kDeviceSegmentReportId);
        to.insert(to.end(), segments.begin(), segments.end());
    }
    return out;
}

} // namespace ulk::sim
