#pragma once
// One virtual cradle: its detector and charge state, and the per-connection
// session that turns received 64-byte reports into reports to send back.
#include "Frames.h"
#include "VirtualDetector.h"

#include <vector>

namespace ulk::sim
{

// Report ID of the segments the cradle sends (any ID but 0x04 is a segment).
constexpr uint8_t kDeviceSegmentReportId = 0x02;

class VirtualCradle
{
public:
    explicit VirtualCradle(const DetectorConfig &config) : detector_(config) {}

    VirtualDetector &Detector() { return detector_; }

    // Cradle state flags sent at report offset 18 (bit 0 reported, bit 1
    // charging, bit 2 charge failed).
    uint8_t ChargeFlags() const { return chargeFlags_; }
    void SetChargeFlags(uint8_t flags) { chargeFlags_ = flags; }

    // Cradle system report, event 1: the charge state.
    Report StateReport() const;

private:
    VirtualDetector detector_;
    uint8_t chargeFlags_ = 0x03;
};

// One connection to a cradle: its own reassembly of received segments.
class CradleSession
{
public:
    explicit CradleSession(VirtualCradle &cradle) : cradle_(cradle) {}

    // A received report of `length` bytes; the reports to send back on this
    // connection, in order. With `answers` given, the acknowledgement stays
    // in the result and what follows it goes there (to be sent later when
    // answers are delayed).
    std::vector<Report> OnReport(const uint8_t *report, std::size_t length,
                                 std::vector<Report> *answers = nullptr);

private:
    VirtualCradle &cradle_;
    Reassembler reassembler_;
};

} // namespace ulk::sim
