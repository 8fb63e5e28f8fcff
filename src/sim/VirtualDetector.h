#pragma once
// A detector behind a virtual cradle: its settings record, a table of code
// handlers and fault injection. Works on whole link packets; the report layer
// (segments, cradle reports) is CradleSession. No I/O, no threads.
#include "Records.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ulk::sim
{

using Packet = std::vector<uint8_t>;
class VirtualDatalog;

struct DetectorConfig {
    bool Extended = true;
    uint16_t DeviceNum = 1;
    uint8_t SWversionH = 2, SWversionL = 26;
    uint8_t HWversionH = 1, HWversionL = 4;
};

// What a handler answers: an acknowledgement with a status, a data answer
// with the request's code, or nothing at all.
struct Answer {
    enum class Kind { None, Ack, Data } Type = Kind::None;
    uint8_t Status = 0;
    std::vector<uint8_t> Payload;

    static Answer None() { return {}; }
    static Answer AckWith(uint8_t status) { return {Kind::Ack, status, {}}; }
    static Answer Data(std::vector<uint8_t> payload) { return {Kind::Data, 0, std::move(payload)}; }
};

class VirtualDetector
{
public:
    using Handler = std::function<Answer(VirtualDetector &, const uint8_t *payload, std::size_t size)>;

    explicit VirtualDetector(const DetectorConfig &config);

    // One complete packet as received (CRC included). Returns the packets to
    // send back in order: for a valid data packet its acknowledgement first,
    // then the answer. Acknowledgements, cancels and packets with a bad CRC
    // get nothing. Injected faults apply to what is returned.
    std::vector<Packet> OnPacket(const uint8_t *packet, std::size_t size);

    // Adding a code is one handler.
    void SetHandler(uint8_t code, Handler handler);
    bool HasHandler(uint8_t code) const;

    // Runs for every acknowledgement received; what it returns is sent (the
    // datalog streams its blocks this way).
    using AckHandler = std::function<std::vector<Packet>(VirtualDetector &)>;
    void SetAckHandler(AckHandler handler) { ackHandler_ = std::move(handler); }
    VirtualDatalog &Datalog() { return *datalog_; }
    // The cradle is to go away (a fault injected into a stream).
    void RequestUnplug() { unplugRequested_ = true; }
    bool TakeUnplugRequest() { return std::exchange(unplugRequested_, false); }

    // A refused code is answered with status 1 and changes nothing.
    void Refuse(uint8_t code, bool refuse = true);
    bool IsRefused(uint8_t code) const;

    // Faults, counted over every packet sent from now on (acknowledgements
    // included), the next one being 1: drop it, or send it with a bad CRC.
    void DropPacket(unsigned n);
    void CorruptPacket(unsigned n);
    // Every data answer to `code` carries only the first byte of its data.
    void ShortenAnswers(uint8_t code) { short_.insert(code); }
    // A request with `code` makes the cradle go away instead of answering.
    void UnplugOn(uint8_t code) { unplugOn_.insert(code); }

    bool Extended() const { return extended_; }
    TAllInfo &Settings() { return settings_; }
    const TAllInfo &Settings() const { return settings_; }

    // The detector's clock, advancing with the host's local wall clock.
    uint32_t ClockNow() const;
    void SetClock(uint32_t deviceTime);

    // Code-18 answer payload of this detector's generation (clock refreshed).
    std::vector<uint8_t> AllSettingsPayload();

    uint64_t PacketsSent() const { return sent_; }

private:
    void InstallSettingsHandlers();
    void Emit(Packet packet, std::vector<Packet> &out);

    bool extended_;
    TAllInfo settings_{};
    std::chrono::seconds clockOffset_{0};
    std::map<uint8_t, Handler> handlers_;
    std::set<uint8_t> refused_;
    std::set<uint64_t> drop_, corrupt_;
    std::set<uint8_t> short_, unplugOn_;
    uint64_t sent_ = 0;
    AckHandler ackHandler_;
    std::shared_ptr<VirtualDatalog> datalog_;
    bool unplugRequested_ = false;
};

// A plausible settings record of either generation.
TAllInfo DefaultSettings(const DetectorConfig &config);

} // namespace ulk::sim
