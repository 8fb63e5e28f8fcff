// Requests from a tool into a virtual cradle: reports through the cradle
// session, and whole packets straight into the detector from an exact-size
// buffer, so that a handler reading past its request is caught. Whatever the
// detector answers must be a well-formed packet.
//
// Input: one byte picks the generation, then items of one kind byte and its
// bytes: a raw report (1 to 64 bytes), a data packet (code, payload) framed
// with a valid CRC, a cradle command report, an acknowledgement.
#include "Catalogue.h"
#include "Frames.h"
#include "VirtualCradle.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

using namespace ulk::sim;

// Codes the detector knows, to reach the handlers more often than by chance.
// The erase request is left out: it refills the 8 MiB ring, a thousand times
// the work of any other request, and takes no payload to fuzz.
constexpr std::uint8_t kCodes[] = {16, 18, 19, 20, 21, 22, 23, 24, 27, 30, 31, 32, 35, 36, 37, 38, 39, 0};

void CheckAnswers(const std::vector<Packet> &answers)
{
    for (const Packet &p : answers)
        if (!ulk::PacketCrcOk(p.data(), p.size()))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One cradle per generation for the whole run: the datalog ring is built
    // once, at the first download request. The settings start over per input.
    static VirtualCradle basic(DetectorConfig{false});
    static VirtualCradle extended(DetectorConfig{true});
    FuzzedDataProvider in(data, size);
    VirtualCradle &cradle = in.ConsumeBool() ? extended : basic;
    const DetectorConfig config{cradle.Detector().Extended()};
    cradle.Detector().Settings() = DefaultSettings(config);
    CradleSession session(cradle);
    std::vector<ulk::Report> later;

    while (in.remaining_bytes() > 0) {
        const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
        switch (kind % 4) {
        case 0: {
            const std::vector<std::uint8_t> report =
                in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(1, ulk::kReportSize));
            (void)session.OnReport(report.data(), report.size(), (kind & 0x80) ? &later : nullptr);
            break;
        }
        case 1: {
            std::uint8_t code = kCodes[(kind >> 2) % std::size(kCodes)];
            if (code == 0)
                code = in.ConsumeIntegral<std::uint8_t>();
            if (code == ulk::code::EraseDatalog)
                code = ulk::code::ReadDatalog;
            const std::vector<std::uint8_t> payload =
                in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 600));
            const std::vector<std::uint8_t> packet =
                ulk::BuildDataPacket(code, payload.data(), payload.size());
            CheckAnswers(cradle.Detector().OnPacket(packet.data(), packet.size()));
            for (const ulk::Report &r : ulk::SegmentPacket(packet))
                (void)session.OnReport(r.data(), r.size());
            break;
        }
        case 2: {
            std::vector<std::uint8_t> report{ulk::kCradleCommandReportId};
            const std::vector<std::uint8_t> rest = in.ConsumeBytes<std::uint8_t>(
                in.ConsumeIntegralInRange<std::size_t>(0, ulk::kReportSize - 1));
            report.insert(report.end(), rest.begin(), rest.end());
            (void)session.OnReport(report.data(), report.size());
            break;
        }
        default: {
            const std::vector<std::uint8_t> ack = ulk::BuildAckPacket();
            CheckAnswers(cradle.Detector().OnPacket(ack.data(), ack.size()));
            break;
        }
        }
    }
    (void)cradle.Detector().TakeUnplugRequest();
    return 0;
}
