/*
 * Simulates the detector end of the link: a settings record, a table of per-code handlers and
 * injected faults. OnPacket takes each received packet. An acknowledgement runs the
 * acknowledgement hook, while a valid data request is acknowledged and then answered by the
 * handler for its first byte. Every outgoing packet passes through Emit, which numbers it and
 * applies the drop and corrupt faults. The constructor installs the settings handlers, then the
 * datalog codes and hook, then the sensor handlers; SetHandler replaces any earlier handler for
 * the same code, so that order decides a clash.
 */
#include "VirtualDetector.h"

#include "Catalogue.h"
#include "Frames.h"
#include "TextHelpers.h"
#include "VirtualDatalog.h"
#include "VirtualSensors.h"

#include <cstring>

namespace ulk::sim
{

namespace
{

constexpr uint8_t kStatusDone = 0;
constexpr uint8_t kStatusFailed = 1;

// Little-endian reads of request payloads.
uint16_t U16(const uint8_t *p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A write of a fixed-size payload; a shorter payload is refused rather than
// read past its end.
template <class Apply> VirtualDetector::Handler Write(std::size_t size, Apply apply)
{
    // A payload longer than size is accepted and its extra bytes ignored; only a shorter one fails
    // with status 1 and changes nothing.
    return [size, apply](VirtualDetector &d, const uint8_t *p, std::size_t n) {
        if (n < size)
            return Answer::AckWith(kStatusFailed);
        apply(d, p);
        return Answer::AckWith(kStatusDone);
    };
}

// Copies the payload's raw bytes over a whole settings field, so the request must carry the field
// in its in-memory layout.
template <class T> VirtualDetector::Handler WriteRecord(T TAllInfo::*field)
{
    return Write(sizeof(T), [field](VirtualDetector &d, const uint8_t *p) {
        std::memcpy(&(d.Settings().*field), p, sizeof(T));
    });
}

} // namespace

VirtualDetector::VirtualDetector(const DetectorConfig &config)
    : extended_(config.Extended), settings_(DefaultSettings(config))
{
    InstallSettingsHandlers();
    // Exists before any packet can arrive, since the datalog handlers reach it through Datalog()
    // when they run.
    datalog_ = std::make_shared<VirtualDatalog>(extended_);
    VirtualDatalog::Install(*this);
    InstallSensorHandlers(*this);
}

void VirtualDetector::InstallSettingsHandlers()
{
    SetHandler(code::ReadAllSettings, [](VirtualDetector &d, const uint8_t *, std::size_t) {
        return Answer::Data(d.AllSettingsPayload());
    });
    SetHandler(code::WriteSysFlags,
               Write(4, [](VirtualDetector &d, const uint8_t *p) { d.Settings().FlagsSys = U32(p); }));
    SetHandler(code::WriteDeviceNum,
               Write(2, [](VirtualDetector &d, const uint8_t *p) { d.Settings().DeviceNum = U16(p); }));
    SetHandler(code::WriteGasSettings, [](VirtualDetector &d, const uint8_t *p, std::size_t n) {
        // Each generation takes only its own layout.
        if (d.Extended() && n == sizeof(TGasSettings)) {
            std::memcpy(&d.Settings().GasSettings, p, n);
            return Answer::AckWith(kStatusDone);
        }
        if (!d.Extended() && n == sizeof(TBasicGasSettings)) {
            TBasicGasSettings b;
            std::memcpy(&b, p, n);
            ApplyBasicGasSettings(d.Settings(), b);
            return Answer::AckWith(kStatusDone);
        }
        return Answer::AckWith(kStatusFailed);
    });
    SetHandler(code::WriteCoefCO, WriteRecord(&TAllInfo::CoefCO));
    SetHandler(code::WriteCoefO2, WriteRecord(&TAllInfo::CoefO2));
    SetHandler(code::WriteCoefH2S, WriteRecord(&TAllInfo::CoefH2S));
    SetHandler(code::WriteCoefCHEM3, WriteRecord(&TAllInfo::CoefCHEM3));
    SetHandler(code::WriteClock, Write(4, [](VirtualDetector &d, const uint8_t *p) { d.SetClock(U32(p)); }));
    SetHandler(code::WriteManufDate,
               Write(4, [](VirtualDetector &d, const uint8_t *p) { d.Settings().DeviceManufDate = U32(p); }));
    SetHandler(code::WriteLanguage,
               Write(1, [](VirtualDetector &d, const uint8_t *p) { d.Settings().LangMode = p[0]; }));
    SetHandler(code::WriteLogPeriod,
               Write(2, [](VirtualDetector &d, const uint8_t *p) { d.Settings().LogPeriod = U16(p); }));
}

void VirtualDetector::SetHandler(uint8_t c, Handler handler)
{
    handlers_[c] = std::move(handler);
}
bool VirtualDetector::HasHandler(uint8_t c) const
{
    return handlers_.count(c) != 0;
}

void VirtualDetector::Refuse(uint8_t c, bool refuse)
{
    if (refuse)
        refused_.insert(c);
    else
        refused_.erase(c);
}
bool VirtualDetector::IsRefused(uint8_t c) const
{
    return refused_.count(c) != 0;
}

void VirtualDetector::DropPacket(unsigned n)
{
    // Counts from the packets already sent: with 5 sent, DropPacket(1) targets packet 6, the next
    // one. A value of 0 is ignored.
    if (n > 0)
        drop_.insert(sent_ + n);
}
void VirtualDetector::CorruptPacket(unsigned n)
{
    if (n > 0)
        corrupt_.insert(sent_ + n);
}

uint32_t VirtualDetector::ClockNow() const
{
    return uint32_t(DateTimeToDeviceTime(LocalNow()) + clockOffset_.count());
}

void VirtualDetector::SetClock(uint32_t deviceTime)
{
    // Only the offset from the host clock is kept, so the set time keeps advancing; setting host
    // time + 100 leaves the clock 100 s ahead.
    clockOffset_ = std::chrono::seconds(int64_t(deviceTime) - int64_t(DateTimeToDeviceTime(LocalNow())));
}

std::vector<uint8_t> VirtualDetector::AllSettingsPayload()
{
    // Refreshes the time field before encoding, so each read shows the current detector clock.
    settings_.Time = ClockNow();
    return EncodeAllSettings(settings_, extended_);
}

void VirtualDetector::Emit(Packet packet, std::vector<Packet> &out)
{
    // Each packet is numbered before the faults apply, so a dropped packet still uses up its
    // index.
    const uint64_t index = ++sent_;
    if (drop_.erase(index))
        return;
    // The corrupt entry is consumed even for an empty packet; otherwise the last byte is flipped
    // with 0xA5.
    if (corrupt_.erase(index) && !packet.empty())
        packet.back() ^= 0xA5;
    out.push_back(std::move(packet));
}

std::vector<Packet> VirtualDetector::OnPacket(const uint8_t *packet, std::size_t size)
{
    std::vector<Packet> out;
    // Acknowledgements are handled first and never acknowledged back; whatever the hook returns
    // goes out through Emit.
    if (PacketCrcOk(packet, size) && size > kLinkTypeOffset && packet[kLinkTypeOffset] == kTypeAck) {
        if (ackHandler_)
            for (Packet &p : ackHandler_(*this))
                Emit(std::move(p), out);
        return out;
    }
    if (!PacketCrcOk(packet, size) || !IsDataPacket(packet, size))
        return out;
    const PacketView view = DataPacketView(packet, size);
    if (view.data == nullptr || view.size < 1)
        return out;
    const uint8_t c = view.data[0];
    // A request with an unplug code gets no acknowledgement at all.
    if (unplugOn_.count(c)) {
        RequestUnplug();
        return out;
    }
    // The acknowledgement goes out before the handler runs, so it always precedes the answer in
    // out.
    Emit(BuildAckPacket(), out);

    // A code with no handler leaves the answer as None, so only the acknowledgement is sent. A
    // refused code never reaches its handler.
    Answer answer;
    if (IsRefused(c)) {
        answer = Answer::AckWith(kStatusFailed);
    } else if (auto it = handlers_.find(c); it != handlers_.end()) {
        answer = it->second(*this, view.data + 1, view.size - 1u);
    }
    switch (answer.Type) {
    case Answer::Kind::None:
        break;
    case Answer::Kind::Ack: {
        const uint8_t status[] = {answer.Status};
        Emit(BuildDataPacket(c, status, 1), out);
        break;
    }
    case Answer::Kind::Data:
        // A shortened answer keeps only its first byte.
        if (short_.count(c) && answer.Payload.size() > 1)
            answer.Payload.resize(1);
        Emit(BuildDataPacket(c, answer.Payload.data(), answer.Payload.size()), out);
        break;
    }
    return out;
}

TAllInfo DefaultSettings(const DetectorConfig &config)
{
    TAllInfo s{};
    // The first byte doubles as the answer's status byte for the preset
    // window, so a healthy detector keeps it 0.
    s.Features = config.Extended ? 0x00001F00 : 0x00000F00;
    const uint8_t cpu[12] = {0x00, 0x1A, 0x00, 0x3B, 0x34, 0x33, 0x51, 0x08, 0x20, 0x37, 0x38, 0x31};
    std::memcpy(s.CPUid, cpu, sizeof(cpu));
    // The last two id bytes are replaced by the device number, low byte first, so devices with
    // different numbers get different ids.
    s.CPUid[10] = uint8_t(config.DeviceNum & 0xFF);
    s.CPUid[11] = uint8_t(config.DeviceNum >> 8);
    s.SWversionH = config.SWversionH;
    s.SWversionL = config.SWversionL;
    s.HWversionH = config.HWversionH;
    s.HWversionL = config.HWversionL;
    s.InitFlag = 0x5AA5;
    s.DeviceNum = config.DeviceNum;
    s.DeviceManufDate = 1700000000u; // November 2023
    s.LangMode = 1;
    s.TarPassword = 1234;
    s.LogPeriod = 10;

    TGasSettings &g = s.GasSettings;
    g.Alarm1 = {100, 50, 195, 20, 100};  // 1.00 %vol, 0.50 %vol, 19.5 %vol, 20 ppm, 10.0 ppm
    g.Alarm2 = {200, 100, 180, 50, 150}; // 2.00 %vol, 1.00 %vol, 18.0 %vol, 50 ppm, 15.0 ppm
    g.Flags = config.Extended ? 0x1F : 0x0F;
    g.OptionFlags[opt::Chem3Amp] = 16; // 35k
    g.OptionFlags[opt::H2SAmp] = 16;
    g.OptionFlags[opt::H2SBias] = 0x01; // level 0, positive
    g.OptionFlags[opt::Chem3Bias] = 0x01;
    g.OptionFlags[opt::COZero] = 20;
    g.OptionFlags[opt::Chem3Zero] = 20;
    g.OptionFlags[opt::StartUpDelay] = 30;
    g.OptionFlags[opt::H2SZero] = 5;
    g.OptionFlags[opt::Chem3ZeroFilter] = 3;
    g.OptionFlags[opt::COZeroFilter] = 3;
    g.OptionFlags[opt::H2SZeroFilter] = 1;
    g.OptionFlags[opt::CH4Zero] = 5;
    g.OptionFlags[opt::MaxThreshold] = 200; // 2000 ppm

    s.FlagsSys = 0;
    s.CoefO2 = TAICoefO2{0.0f,
                         1.0f,
                         0.02f,
                         1.04209804534912f,
                         4.4f,
                         {1.0f, 0.0f, 0.0f, 0.0f},
                         {1.0f, -0.0021f, 0.0f, 0.0f},
                         14,
                         {180.1f, 4.1f, 3.1f, 1.6f, 0.0f}};
    s.CoefCO = TAICoefCO{
        0.0f, 1.0f, 12.5f, 0.85f, 4.4f, {1.0f, 0.0f}, {1.0f, 0.003f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    s.CoefH2S =
        TAICoefCO{0.0f, 1.0f, 3.2f, 1.2f, 4.4f, {1.0f, 0.0f}, {1.0f, 0.002f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    s.CoefCHEM3 =
        TAICoefCO{0.0f, 1.0f, 0.0f, 1.0f, 4.4f, {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    s.CheckSum = 0;
    return s;
}

} // namespace ulk::sim
