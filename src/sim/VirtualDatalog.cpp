/*
 * Builds a detector-style flash image in memory, a zeroed 256-byte header followed by an 8 MiB
 * record area of 0xFF, and fills the area with a seeded history of measurement, charge,
 * calibration, alarm-change and clock records that has wrapped the ring once. Generate lays out
 * the header and calls Fill. BlockPayload slices the image into the numbered blocks of a download,
 * and OnAck walks those blocks one per acknowledgement, honouring the stall and unplug limits.
 * Install wires codes 26 and 27 and the acknowledgement hook of a VirtualDetector to this object,
 * which it reaches through the detector's Datalog().
 */
#include "VirtualDatalog.h"

#include "Crc16.h"
#include "Frames.h"
#include "VirtualDetector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace ulk::sim
{

namespace
{

// Erase granularity of the flash; it only sizes the erased gap ahead of the write position.
constexpr std::size_t kSectorSize = 4096;

// Little-endian stores, low byte first; PutF32 stores the float's bit pattern the same way.
void Put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void PutF32(uint8_t *p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(p, bits);
}

// Writes records into the ring the way the detector does: forward from the
// write position, wrapping at the last whole slot.
class RingWriter
{
public:
    // Record size follows the generation: 32 bytes extended, 29 basic. Slots hold whole records
    // only, so a basic ring has 289262 slots (289262 * 29 = 8388598) and its last 10 bytes are
    // never written and stay 0xFF, while an extended ring has exactly 262144.
    RingWriter(uint8_t *area, bool extended) : area_(area), size_(extended ? 32 : 29), extended_(extended)
    {
        slots_ = VirtualDatalog::kAreaSize / size_;
    }

    // Starts a record in a scratch buffer: zeroed, type in byte 0, time in bytes 1..4. The caller
    // fills the payload through the returned pointer before End; the pointer is meant for use only
    // until the next Begin.
    uint8_t *Begin(uint8_t type, uint32_t time)
    {
        rec_.assign(size_, 0);
        rec_[0] = type;
        Put32(&rec_[1], time);
        return rec_.data();
    }
    void End()
    {
        // The last two bytes take the CRC over everything before them, and only then is the record
        // copied into its slot. The slot index wraps to 0 after the last whole slot.
        Put16(&rec_[size_ - 2], CRC16(rec_.data(), size_ - 2));
        std::memcpy(area_ + slot_ * size_, rec_.data(), size_);
        slot_ = (slot_ + 1) % slots_;
        ++written_;
    }
    std::size_t Slot() const { return slot_; }
    std::size_t Slots() const { return slots_; }
    std::size_t Written() const { return written_; }
    std::size_t Size() const { return size_; }
    bool Extended() const { return extended_; }

private:
    uint8_t *area_;
    std::size_t size_;
    bool extended_;
    std::size_t slots_;
    std::size_t slot_ = 0;
    std::size_t written_ = 0;
    std::vector<uint8_t> rec_;
};

// Slowly varying state the generator evolves between records: gas levels, temperature, battery
// capacity in percent and voltage, and minutes worked since the last charge.
struct DeviceState {
    double ch4 = 0.02, co = 1, h2s = 0.2, temp = 21.5;
    int capacity = 95;
    double volt = 3.95;
    uint32_t workMinutes = 0;
};

void Measurement(RingWriter &w, uint32_t t, DeviceState &s, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 1.0);
    uint8_t *r = w.Begin(0, t);
    const auto ch4 = uint16_t(std::clamp(s.ch4 * 100 + noise(rng), 0.0, 10000.0));
    const auto co2 = uint16_t(std::clamp(4 + noise(rng) * 0.5, 0.0, 10000.0));
    const auto co = std::clamp(s.co + noise(rng) * 0.5, 0.0, 2000.0);
    const auto o2 = uint16_t(std::clamp(209 + noise(rng) * 0.4, 0.0, 255.0));
    const auto temp = int16_t(std::lround(s.temp * 10 + noise(rng)));
    const auto voltCode = uint8_t(std::clamp(std::lround(s.volt * 100) - 200, 0L, 255L));
    const auto pressure = uint32_t(101325 + noise(rng) * 300);
    const uint8_t stateCH4 = s.ch4 > 1.0 ? 0x02 : 0; // sharp change during a gas event
    // Extended layout: 16-bit O2 and an H2S field, data up to byte 27, CRC in bytes 30..31.
    if (w.Extended()) {
        Put16(r + 5, ch4);
        Put16(r + 7, co2);
        Put16(r + 9, uint16_t(co));
        Put16(r + 11, o2);
        Put16(r + 13, uint16_t(std::clamp(s.h2s * 10 + noise(rng), 0.0, 2000.0)));
        Put16(r + 15, uint16_t(s.workMinutes));
        Put16(r + 17, uint16_t(temp));
        Put16(r + 19, uint16_t(int16_t(s.capacity)));
        r[21] = voltCode;
        Put32(r + 22, pressure);
        r[26] = stateCH4;
        r[27] = 0;
    } else { // 29-byte layout of log version 1
        Put16(r + 5, ch4);
        Put16(r + 7, co2);
        Put16(r + 9, uint16_t(co));
        r[11] = uint8_t(o2);
        Put16(r + 12, uint16_t(s.workMinutes));
        Put16(r + 14, uint16_t(temp));
        Put16(r + 16, uint16_t(int16_t(s.capacity)));
        r[18] = voltCode;
        Put32(r + 19, pressure);
        r[23] = stateCH4;
        r[24] = 0;
    }
    w.End();
}

// Charge and power records share one payload: capacity at byte 9, voltage code at 11, work minutes
// at 12, all taken from the state as it is at the call.
void Charge(RingWriter &w, uint8_t type, uint32_t t, const DeviceState &s)
{
    uint8_t *r = w.Begin(type, t);
    Put16(r + 9, uint16_t(int16_t(s.capacity)));
    r[11] = uint8_t(std::clamp(std::lround(s.volt * 100) - 200, 0L, 255L));
    Put16(r + 12, uint16_t(s.workMinutes));
    w.End();
}

void Simple(RingWriter &w, uint8_t type, uint32_t t)
{
    w.Begin(type, t);
    w.End();
}

void Alarm(RingWriter &w, uint8_t type, uint32_t t, float oldValue, float newValue)
{
    uint8_t *r = w.Begin(type, t);
    PutF32(r + 5, oldValue);
    PutF32(r + 9, newValue);
    w.End();
}

void Calibration(RingWriter &w, uint8_t type, uint32_t t, float measured, float point, bool ok)
{
    uint8_t *r = w.Begin(type, t);
    PutF32(r + 5, measured);
    PutF32(r + 9, point);
    r[13] = ok ? 0 : 1;
    w.End();
}

} // namespace

void VirtualDatalog::Generate(uint16_t deviceNum, const uint8_t *cpuId12, uint32_t now, uint32_t logPeriod)
{
    // The whole image starts erased (0xFF), then the header is zeroed. Byte 0 stays 0, bytes 3..6
    // receive the write position at the end of Fill, and without a CPU id bytes 9..20 stay zero.
    image_.assign(kHeaderSize + kAreaSize, 0xFF);
    std::fill(image_.begin(), image_.begin() + kHeaderSize, 0);
    Put16(&image_[1], 1); // log version
    Put16(&image_[7], deviceNum);
    if (cpuId12)
        std::memcpy(&image_[9], cpuId12, 12);
    // A log period of 0 becomes 1, so that time advances between records.
    Fill(now, std::max<uint32_t>(1, logPeriod));
}

void VirtualDatalog::Fill(uint32_t now, uint32_t logPeriod)
{
    uint8_t *area = image_.data() + kHeaderSize;
    RingWriter w(area, extended_);
    // Fixed seed: the same device, time and period always give the same image.
    std::mt19937 rng(12345);
    DeviceState s;

    // A third more records than slots: the ring has wrapped once.
    const std::size_t total = w.Slots() + w.Slots() / 3;
    // Start early enough that the newest record is stamped about `now`:
    // every day also spends about two hours charging.
    const uint64_t span = uint64_t(total) * logPeriod;
    // Worked example, extended ring, period 10: total = 262144 + 87381 = 349525 records, span =
    // 3495250 s, and 40 whole days add 40 * 7300 = 292000 s, so t starts 3787250 s before now.
    uint32_t t = now - uint32_t(span + span / 86400 * 7300);
    int day = -1;
    // The loop stops on records written, not on iterations. A day block writes several records at
    // once, so the count can end a few records past total.
    for (std::size_t n = 0; w.Written() < total; ++n) {
        // Time of day for the gas and temperature curves is shifted by three hours, while day
        // changes follow t / 86400 unshifted.
        const uint32_t secondsOfDay = (t + 3 * 3600) % 86400;
        const int today = int(t / 86400);
        // The first iteration always enters this block, since day starts at -1. The block writes
        // the day's records and continues without a measurement, with t moved on by 7260 s, or
        // 7170 s after a clock set-back.
        if (today != day) {
            day = today;
            // Nightly charge while switched off.
            Charge(w, 10, t, s);
            Charge(w, 6, t + 5, s);
            // Records 10 and 6 keep the state before charging; 7 and 9 carry the full battery, and
            // 9 also shows work minutes reset to 0.
            s.capacity = 100;
            s.volt = 4.15;
            Charge(w, 7, t + 7200, s);
            t += 7200 + 60;
            s.workMinutes = 0;
            Charge(w, 9, t, s);
            Simple(w, 15, t + 2);
            if (today % 7 == 0) { // weekly: settings from the PC, calibration
                Simple(w, 2, t + 4);
                Calibration(w, 16, t + 6, 2.48f, 2.50f, true);
                // This calibration passes only on days divisible by 14, so it fails every other
                // week.
                Calibration(w, 22, t + 8, 20.8f, 20.9f, today % 14 == 0);
                Calibration(w, 20, t + 10, 48.0f, 50.0f, true);
                if (extended_)
                    Calibration(w, 36, t + 12, 24.0f, 25.0f, true);
            }
            if (today % 10 == 3) {
                Alarm(w, 26, t + 14, 100, 120); // CH4 warning 1.00 -> 1.20
                Alarm(w, 32, t + 16, 200, 150); // CO danger 200 -> 150
                if (extended_)
                    Alarm(w, 35, t + 18, 10, 15);
            }
            if (today % 15 == 5) {
                // The clock was 90 s fast: set back.
                uint8_t *r = w.Begin(5, t + 20);
                // The record carries the corrected time. t is then set back as well, so every
                // later stamp follows the corrected clock.
                Put32(r + 5, t + 20 - 90);
                w.End();
                t -= 90;
            }
            if (extended_ && today % 20 == 7) {
                uint8_t *r = w.Begin(38, t + 22);
                Put16(r + 9, 3);
                Put16(r + 11, 105);
                Put16(r + 13, 1);
                w.End();
            }
            Simple(w, 3, t + 30); // flashlight on and off
            Simple(w, 4, t + 90);
            continue;
        }
        // A gas event in the afternoon of every third day.
        const bool gas = today % 3 == 1 && secondsOfDay > 14 * 3600 && secondsOfDay < 14 * 3600 + 1800;
        // During the half-hour gas window CH4 climbs by 0.02 per second of log period (0.2 per
        // record at period 10), capped at 2.6. Outside the window it decays by 10% per record down
        // to 0.02. CO rises and falls the same way between 1 and 80.
        s.ch4 = gas ? std::min(2.6, s.ch4 + 0.02 * logPeriod) : std::max(0.02, s.ch4 * 0.9);
        s.co = gas ? std::min(80.0, s.co + 0.5 * logPeriod) : std::max(1.0, s.co * 0.95);
        s.temp = 21.5 + 3.0 * std::sin(secondsOfDay / 86400.0 * 6.283);
        // Every 360th iteration the battery loses one percent, never below 5; capacity 94 gives
        // 3.5 + 0.006 * 94 = 4.064 V.
        if (n % 360 == 0 && s.capacity > 5) {
            --s.capacity;
            s.volt = 3.5 + 0.006 * s.capacity;
        }
        Measurement(w, t, s, rng);
        if (n % 5000 == 17)
            Simple(w, 12, t + 1), Simple(w, 11, t + 2);
        t += logPeriod;
        // Whole minutes per record, at least 1: a period of 10 s still counts one minute.
        s.workMinutes = uint32_t(s.workMinutes + std::max<uint32_t>(1, logPeriod / 60));
    }

    // The write position and, ahead of it, the erased sector(s) the detector
    // prepares for its next records.
    const std::size_t writePos = w.Slot() * w.Size();
    // Header bytes 3..6 hold the byte offset in the area where the next record would go.
    Put32(&image_[3], uint32_t(writePos));
    // Erases from the write position to the end of the sector after the one holding it. For
    // example, writePos 10000 lies in the sector starting at 8192, so bytes 10000..16383 become
    // 0xFF, dropping the oldest records stored there.
    const std::size_t eraseEnd = std::min(kAreaSize, (writePos / kSectorSize + 2) * kSectorSize);
    std::fill(area + writePos, area + eraseEnd, 0xFF);
    validRecords_ = 0;
    // Counts slots whose byte 0 is not erased and whose CRC over the whole slot, stored CRC
    // included, comes out 0. The erased gap is therefore not counted.
    for (std::size_t k = 0; k < w.Slots(); ++k) {
        const uint8_t *slot = area + k * w.Size();
        validRecords_ += slot[0] != 0xFF && CRC16(slot, w.Size()) == 0;
    }
}

Packet VirtualDatalog::BlockPayload(int n) const
{
    if (n < 0 || n >= kBlocks || image_.empty())
        return {};
    // Block 0 is the 256-byte header. Block n >= 1 is the n-th 1024-byte piece of the area, so
    // block 1 starts at image offset 256 and block 8192 ends the 8 MiB area.
    const std::size_t offset = n == 0 ? 0 : kHeaderSize + std::size_t(n - 1) * kBlockSize;
    const std::size_t size = n == 0 ? kHeaderSize : kBlockSize;
    Packet p(2 + size);
    Put16(p.data(), uint16_t(n));
    std::memcpy(p.data() + 2, image_.data() + offset, size);
    return p;
}

void VirtualDatalog::Erase()
{
    // Erasing before any download creates an all-0xFF image, after which Generated() is true, so
    // code 27 streams this erased log instead of generating one. The header is kept except the
    // write position, which goes back to 0, and any stream in progress ends.
    if (image_.empty())
        image_.assign(kHeaderSize + kAreaSize, 0xFF);
    std::fill(image_.begin() + kHeaderSize, image_.end(), 0xFF);
    Put32(&image_[3], 0);
    validRecords_ = 0;
    next_.reset();
}

std::optional<Packet> VirtualDatalog::OnAck(bool &unplug)
{
    unplug = false;
    if (!next_)
        return std::nullopt;
    const int n = *next_;
    // Stall is checked before unplug, so it wins when both limits are reached. For example,
    // StallAt(3) sends blocks 0, 1 and 2, and the acknowledgement of block 2 returns nothing.
    if (n >= kBlocks || (stallAt_ >= 0 && n >= stallAt_)) {
        next_.reset();
        return std::nullopt;
    }
    // Unplug counts only when positive: UnplugAt(0) never unplugs, and with only an unplug set,
    // block 0 is always sent.
    if (unplugAt_ > 0 && n >= unplugAt_) {
        next_.reset();
        unplug = true;
        return std::nullopt;
    }
    next_ = n + 1;
    return BlockPayload(n);
}

} // namespace ulk::sim

namespace ulk::sim
{

void VirtualDatalog::Install(VirtualDetector &detector)
{
    // Code 26 erases the log and acknowledges with status 0.
    detector.SetHandler(26, [](VirtualDetector &d, const uint8_t *, std::size_t) {
        d.Datalog().Erase();
        return Answer::AckWith(0);
    });
    detector.SetHandler(27, [](VirtualDetector &d, const uint8_t *, std::size_t) {
        VirtualDatalog &log = d.Datalog();
        if (!log.Generated()) {
            const TAllInfo &s = d.Settings();
            // The image is generated once, from the settings and clock at the first request; a
            // later change of device number or log period does not rebuild it.
            log.Generate(s.DeviceNum, s.CPUid, d.ClockNow(), s.LogPeriod);
        }
        // Block 0 answers the request; each acknowledgement from the tool
        // then fetches the next block.
        log.StartStream();
        bool unplug = false;
        // A repeated code 27 restarts at block 0. When StallAt(0) yields no block, only the
        // detector's acknowledgement of the request goes out.
        if (auto block = log.OnAck(unplug))
            return Answer::Data(std::move(*block));
        if (unplug)
            d.RequestUnplug();
        return Answer::None();
    });
    // Each acknowledgement from the tool wraps the next block as a code-27 data packet. Outside a
    // stream OnAck yields nothing, so no packet is sent.
    detector.SetAckHandler([](VirtualDetector &d) {
        std::vector<Packet> out;
        bool unplug = false;
        if (auto block = d.Datalog().OnAck(unplug))
            out.push_back(BuildDataPacket(27, block->data(), block->size()));
        if (unplug)
            d.RequestUnplug();
        return out;
    });
}

} // namespace ulk::sim
