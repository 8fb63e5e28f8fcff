/*
 * Builds request messages as a code byte plus payload, with integers written low byte first and
 * records as their raw bytes, and decodes the detector's answers. The size of a code-18 answer
 * picks one of two record layouts, basic or extended; StoreAllSettings reads either into the one
 * extended TAllInfo, and EncodeAllSettings writes it back out in either layout. The basic layout
 * holds fewer gas thresholds, so gas settings cross between layouts through BasicGasSettingsOf and
 * ApplyBasicGasSettings, which touch only the CH4, CO2, O2 and CO thresholds and the flags.
 */
#include "Catalogue.h"

#include <cstring>

namespace ulk
{

namespace
{

// The payload is the record's bytes as laid out in memory, so its field order, padding and byte
// order are those of T on this build.
template <class T> Request WithRecord(uint8_t c, const T &record)
{
    return Request{c, RecordBytes(record)};
}

// Low byte first: 0x1234 becomes {0x34, 0x12}.
Request WithU16(uint8_t c, uint16_t v)
{
    return Request{c, {uint8_t(v & 0xFF), uint8_t(v >> 8)}};
}

Request WithU32(uint8_t c, uint32_t v)
{
    // Low byte first: 0x01020304 becomes {0x04, 0x03, 0x02, 0x01}.
    return Request{c, {uint8_t(v & 0xFF), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}

bool IsBlankOrControl(char ch)
{
    // The unsigned cast keeps bytes of 128 and above, such as parts of UTF-8 text, from counting
    // as negative chars and so as blanks.
    return static_cast<unsigned char>(ch) <= 32;
}

} // namespace

bool IsAckedCode(uint8_t c)
{
    // EraseDatalog is the one listed code that is not a write; reads and SensorCommand return
    // false.
    switch (c) {
    case code::WriteSysFlags:
    case code::WriteDeviceNum:
    case code::WriteGasSettings:
    case code::WriteCoefCO:
    case code::WriteCoefO2:
    case code::WriteClock:
    case code::EraseDatalog:
    case code::WriteManufDate:
    case code::WriteLanguage:
    case code::WriteLogPeriod:
    case code::WriteCoefH2S:
    case code::WriteCoefCHEM3:
        return true;
    default:
        return false;
    }
}

std::optional<bool> GenerationFromAnswer(uint8_t responseCode, std::size_t dataSize)
{
    switch (responseCode) {
    // Basic needs the exact size, extended only the minimum: 201 gives false, 411 or 420 give
    // true, 300 gives nullopt.
    case code::ReadAllSettings:
        // An answer that fits neither layout is not stored, so it must not
        // switch the generation either.
        if (dataSize == kBasicAllSettingsSize)
            return false;
        if (dataSize >= kExtendedAllSettingsSize)
            return true;
        return std::nullopt;
    // Here any size but the extended one counts as basic: 41 gives true, while 31 and also a stray
    // 40 give false.
    case code::ReadDebugSensors:
        return dataSize == kExtendedDebugSensorsSize;
    case code::ReadSensors:
        return dataSize == kExtendedSensorsSize;
    default:
        return std::nullopt;
    }
}

Request ReadAllSettingsRequest()
{
    return Request{code::ReadAllSettings, {}};
}
Request WriteSysFlagsRequest(uint32_t flagsSys)
{
    return WithU32(code::WriteSysFlags, flagsSys);
}
Request WriteDeviceNumRequest(uint16_t deviceNum)
{
    return WithU16(code::WriteDeviceNum, deviceNum);
}
Request WriteGasSettingsRequest(const TGasSettings &gs)
{
    return WithRecord(code::WriteGasSettings, gs);
}
Request WriteGasSettingsRequest(const TBasicGasSettings &gs)
{
    return WithRecord(code::WriteGasSettings, gs);
}
Request WriteBasicGasSettingsRequest(const TAIAlarm &alarm1, const TAIAlarm &alarm2, uint32_t flags)
{
    // Only the CH4, CO2, O2 and CO thresholds and the flags are filled in; everything else in the
    // basic record stays zero.
    TBasicGasSettings b{};
    b.Alarm1 = {alarm1.CH4, alarm1.CO2, alarm1.O2, alarm1.CO};
    b.Alarm2 = {alarm2.CH4, alarm2.CO2, alarm2.O2, alarm2.CO};
    b.Flags = flags;
    return WriteGasSettingsRequest(b);
}
Request WriteCoefCORequest(const TAICoefCO &coef)
{
    return WithRecord(code::WriteCoefCO, coef);
}
Request WriteCoefO2Request(const TAICoefO2 &coef)
{
    return WithRecord(code::WriteCoefO2, coef);
}
Request WriteCoefH2SRequest(const TAICoefH2S &coef)
{
    return WithRecord(code::WriteCoefH2S, coef);
}
Request WriteCoefCHEM3Request(const TAICoefCHEM3 &coef)
{
    return WithRecord(code::WriteCoefCHEM3, coef);
}
Request WriteClockRequest(uint32_t deviceTime)
{
    return WithU32(code::WriteClock, deviceTime);
}
Request WriteManufDateRequest(uint32_t deviceTime)
{
    return WithU32(code::WriteManufDate, deviceTime);
}
Request WriteLanguageRequest(uint8_t language)
{
    return Request{code::WriteLanguage, {language}};
}
Request WriteLogPeriodRequest(uint16_t seconds)
{
    return WithU16(code::WriteLogPeriod, seconds);
}
Request EraseDatalogRequest()
{
    return Request{code::EraseDatalog, {}};
}
Request ReadDatalogRequest()
{
    return Request{code::ReadDatalog, {}};
}
Request ReadDebugSensorsRequest()
{
    return Request{code::ReadDebugSensors, {}};
}
Request ReadSensorsRequest()
{
    return Request{code::ReadSensors, {}};
}
Request ReadBatteryRequest()
{
    return Request{code::ReadBattery, {}};
}

Request SensorCommandRequest(uint8_t target, std::string_view command)
{
    // Trimming comes before the cut, so the 18 characters are counted on the text alone: target 1
    // and "  ZERO\r\n" give the payload {1, 'Z', 'E', 'R', 'O', 13}.
    while (!command.empty() && IsBlankOrControl(command.front()))
        command.remove_prefix(1);
    while (!command.empty() && IsBlankOrControl(command.back()))
        command.remove_suffix(1);
    if (command.size() > kSensorCommandMaxText)
        command = command.substr(0, kSensorCommandMaxText);
    // Two bytes more than the text, for the target in front and the carriage return at the end.
    Request r{code::SensorCommand, std::vector<uint8_t>(command.size() + 2)};
    r.Payload[0] = target;
    std::memcpy(r.Payload.data() + 1, command.data(), command.size());
    r.Payload.back() = 13;
    return r;
}

std::optional<Ack> DecodeAck(const uint8_t *packet, std::size_t dataSize)
{
    if (packet == nullptr || dataSize < 1)
        return std::nullopt;
    return Ack{packet[0], dataSize >= 2 ? packet[1] : uint8_t(0xFF)};
}

std::optional<uint16_t> DeviceNumFromAnswer(const uint8_t *packet, std::size_t dataSize)
{
    // 29 bytes are needed because offset 28 is read; the number is little-endian, so 0x34 at 27
    // and 0x12 at 28 give 0x1234.
    if (packet == nullptr || dataSize < 29 || packet[0] != code::ReadAllSettings)
        return std::nullopt;
    return uint16_t(packet[27] | (packet[28] << 8));
}

bool StoreAllSettings(const uint8_t *packet, std::size_t dataSize, TAllInfo &ee)
{
    if (packet == nullptr)
        return false;
    // The extended test comes first, and only sizeof(TAllInfo) bytes after the code byte are
    // copied, so any bytes past 411 are ignored.
    if (dataSize >= kExtendedAllSettingsSize) {
        std::memcpy(&ee, packet + 1, sizeof(TAllInfo));
        return true;
    }
    if (dataSize != kBasicAllSettingsSize)
        return false;
    // Fields the basic layout lacks keep whatever ee held before, and the gas settings change only
    // in the thresholds and flags that ApplyBasicGasSettings writes.
    TBasicAllInfo b;
    std::memcpy(&b, packet + 1, sizeof(b));
    ee.Features = b.Features;
    std::memcpy(ee.CPUid, b.CPUid, sizeof(ee.CPUid));
    ee.SWversionH = b.SWversionH;
    ee.SWversionL = b.SWversionL;
    ee.HWversionH = b.HWversionH;
    ee.HWversionL = b.HWversionL;
    ee.Time = b.Time;
    ee.InitFlag = b.InitFlag;
    ee.DeviceNum = b.DeviceNum;
    ee.DeviceManufDate = b.DeviceManufDate;
    ee.LangMode = b.LangMode;
    ee.TarPassword = b.TarPassword;
    ee.LogPeriod = b.LogPeriod;
    ee.Reserved = b.Reserved;
    ApplyBasicGasSettings(ee, TBasicGasSettings{b.Alarm1, b.Alarm2, b.Flags});
    ee.FlagsSys = b.FlagsSys;
    ee.CoefO2 = b.CoefO2;
    ee.CoefCO = b.CoefCO;
    ee.CheckSum = b.CheckSum;
    return true;
}

TBasicGasSettings BasicGasSettingsOf(const TAllInfo &info)
{
    const TGasSettings &g = info.GasSettings;
    TBasicGasSettings b{};
    b.Alarm1 = {g.Alarm1.CH4, g.Alarm1.CO2, g.Alarm1.O2, g.Alarm1.CO};
    b.Alarm2 = {g.Alarm2.CH4, g.Alarm2.CO2, g.Alarm2.O2, g.Alarm2.CO};
    b.Flags = g.Flags;
    return b;
}

void ApplyBasicGasSettings(TAllInfo &info, const TBasicGasSettings &gs)
{
    TGasSettings &g = info.GasSettings;
    g.Alarm1.CH4 = gs.Alarm1.CH4;
    g.Alarm1.CO2 = gs.Alarm1.CO2;
    g.Alarm1.O2 = gs.Alarm1.O2;
    g.Alarm1.CO = gs.Alarm1.CO;
    g.Alarm2.CH4 = gs.Alarm2.CH4;
    g.Alarm2.CO2 = gs.Alarm2.CO2;
    g.Alarm2.O2 = gs.Alarm2.O2;
    g.Alarm2.CO = gs.Alarm2.CO;
    g.Flags = gs.Flags;
}

std::vector<uint8_t> EncodeAllSettings(const TAllInfo &info, bool extended)
{
    // Extended answers are the record's raw bytes; basic ones are copied field by field, and
    // CheckSum is carried over as stored, not computed from the basic bytes.
    if (extended)
        return RecordBytes(info);
    TBasicAllInfo b{};
    b.Features = info.Features;
    std::memcpy(b.CPUid, info.CPUid, sizeof(b.CPUid));
    b.SWversionH = info.SWversionH;
    b.SWversionL = info.SWversionL;
    b.HWversionH = info.HWversionH;
    b.HWversionL = info.HWversionL;
    b.Time = info.Time;
    b.InitFlag = info.InitFlag;
    b.DeviceNum = info.DeviceNum;
    b.DeviceManufDate = info.DeviceManufDate;
    b.LangMode = info.LangMode;
    b.TarPassword = info.TarPassword;
    b.LogPeriod = info.LogPeriod;
    b.Reserved = info.Reserved;
    const TBasicGasSettings gs = BasicGasSettingsOf(info);
    b.Alarm1 = gs.Alarm1;
    b.Alarm2 = gs.Alarm2;
    b.Flags = gs.Flags;
    b.FlagsSys = info.FlagsSys;
    b.CoefO2 = info.CoefO2;
    b.CoefCO = info.CoefCO;
    b.CheckSum = info.CheckSum;
    return RecordBytes(b);
}

} // namespace ulk
