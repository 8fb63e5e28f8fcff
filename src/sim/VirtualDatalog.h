#pragma once
// The datalog of a virtual detector: an 8 MiB ring of records of the
// detector's generation (measurements every log period, charge, power,
// alarm-change, calibration and clock events), wrapped once, with the erased
// sector ahead of the write position. Streamed as 8193 block responses to
// code 27, one block per acknowledgement from the tool; erased by code 26.
// Faults: stop streaming, or unplug the cradle, before block N.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ulk::sim
{

class VirtualDetector;
using Packet = std::vector<uint8_t>;

class VirtualDatalog
{
public:
    static constexpr int kBlocks = 8193;
    static constexpr std::size_t kHeaderSize = 256;
    static constexpr std::size_t kAreaSize = 8 * 1024 * 1024;
    static constexpr std::size_t kBlockSize = 1024;

    explicit VirtualDatalog(bool extended) : extended_(extended) {}

    // Builds the ring for a device; the newest record is stamped about `now`
    // (device time). Done once, at the first download.
    void Generate(uint16_t deviceNum, const uint8_t *cpuId12, uint32_t now, uint32_t logPeriod);
    bool Generated() const { return !image_.empty(); }

    // Header block followed by the record area, exactly as a download
    // writes it after its format byte.
    const std::vector<uint8_t> &Image() const { return image_; }
    bool Extended() const { return extended_; }
    std::size_t RecordSize() const { return extended_ ? 32 : 29; }
    std::size_t ValidRecords() const { return validRecords_; }

    // Payload of block response n (after the response code): u16 number + data.
    Packet BlockPayload(int n) const;
    void Erase();

    // Streaming state: the next block to send, or none.
    void StartStream() { next_ = 0; }
    std::optional<int> NextBlock() const { return next_; }
    // Called per acknowledgement: the next block's payload, if any; sets
    // `unplug` when the cradle is to go away instead.
    std::optional<Packet> OnAck(bool &unplug);

    // Faults: send blocks up to N - 1, then stop (stall) or unplug. A
    // negative N (stall) or 0 (unplug) is none; StallAt(0) sends no block.
    void StallAt(int n) { stallAt_ = n; }
    void UnplugAt(int n) { unplugAt_ = n; }

    // Codes 26 and 27 and the acknowledgement hook on a detector.
    static void Install(VirtualDetector &detector);

private:
    void Fill(uint32_t now, uint32_t logPeriod);

    bool extended_;
    std::vector<uint8_t> image_;
    std::size_t validRecords_ = 0;
    std::optional<int> next_;
    int stallAt_ = -1;
    int unplugAt_ = 0;
};

} // namespace ulk::sim
