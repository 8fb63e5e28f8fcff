#pragma once
// Request and response codes of the detector protocol, request payloads and
// response decoding. Packet offsets count from the code byte as offset 0.
#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ulk
{

namespace code
{
constexpr uint8_t WriteSysFlags = 16;
constexpr uint8_t ReadAllSettings = 18;
constexpr uint8_t WriteDeviceNum = 19;
constexpr uint8_t WriteGasSettings = 20;
constexpr uint8_t WriteCoefCO = 21;
constexpr uint8_t WriteCoefO2 = 22;
constexpr uint8_t WriteClock = 23;
constexpr uint8_t SensorCommand = 24;
constexpr uint8_t EraseDatalog = 26;
constexpr uint8_t ReadDatalog = 27;
constexpr uint8_t WriteManufDate = 30;
constexpr uint8_t WriteLanguage = 31;
constexpr uint8_t ReadDebugSensors = 32;
constexpr uint8_t WriteLogPeriod = 35;
constexpr uint8_t ReadSensors = 36;
constexpr uint8_t ReadBattery = 37;
constexpr uint8_t WriteCoefH2S = 38;
constexpr uint8_t WriteCoefCHEM3 = 39;
} // namespace code

// True for the codes answered by an acknowledgement (every write and erase).
bool IsAckedCode(uint8_t c);

// Answer sizes (DataSize, code byte included) that decide the generation.
constexpr std::size_t kBasicAllSettingsSize = 1 + sizeof(TBasicAllInfo); // 201
constexpr std::size_t kExtendedAllSettingsSize = 1 + sizeof(TAllInfo);   // 411
constexpr std::size_t kBasicDebugSensorsSize = 31;
constexpr std::size_t kExtendedDebugSensorsSize = 41;
constexpr std::size_t kBasicSensorsSize = 13;
constexpr std::size_t kExtendedSensorsSize = 15;

// The generation flag (H2S_mode) after an answer of code 18, 32 or 36 of
// dataSize bytes; nullopt for any other code (the flag stays as it is).
std::optional<bool> GenerationFromAnswer(uint8_t responseCode, std::size_t dataSize);

// One request: its code and the payload bytes after the code.
struct Request {
    uint8_t Code = 0;
    std::vector<uint8_t> Payload;
};

Request ReadAllSettingsRequest();
Request WriteSysFlagsRequest(uint32_t flagsSys);
Request WriteDeviceNumRequest(uint16_t deviceNum);
Request WriteGasSettingsRequest(const TGasSettings &gs);
Request WriteGasSettingsRequest(const TBasicGasSettings &gs);
// The basic generation's gas message from extended-layout thresholds (the
// H2S values are left out).
Request WriteBasicGasSettingsRequest(const TAIAlarm &alarm1, const TAIAlarm &alarm2, uint32_t flags);
Request WriteCoefCORequest(const TAICoefCO &coef);
Request WriteCoefO2Request(const TAICoefO2 &coef);
Request WriteCoefH2SRequest(const TAICoefH2S &coef);
Request WriteCoefCHEM3Request(const TAICoefCHEM3 &coef);
Request WriteClockRequest(uint32_t deviceTime);
Request WriteManufDateRequest(uint32_t deviceTime);
Request WriteLanguageRequest(uint8_t language);
Request WriteLogPeriodRequest(uint16_t seconds);
Request EraseDatalogRequest();
Request ReadDatalogRequest();
Request ReadDebugSensorsRequest();
Request ReadSensorsRequest();
Request ReadBatteryRequest();

// Sensor pass-through targets.
constexpr uint8_t kSensorTargetCH4 = 1;
constexpr uint8_t kSensorTargetCO2 = 2;
constexpr std::size_t kSensorCommandMaxText = 18;
// Target byte, the command (leading and trailing blanks and control
// characters removed, cut to 18 characters) and a carriage return.
Request SensorCommandRequest(uint8_t target, std::string_view command);

// Acknowledgement: packet[0] the answered code, packet[1] the status.
struct Ack {
    uint8_t Code = 0;
    uint8_t Status = 0;
    bool Ok() const { return Status == 0; }
};
// nullopt when the packet is empty; an answer without a status byte counts
// as failed (status 0xFF) rather than as success.
std::optional<Ack> DecodeAck(const uint8_t *packet, std::size_t dataSize);

// Device number of a code-18 answer (packet offsets 27, 28); nullopt when
// the packet is not a code-18 answer or too short to hold it.
std::optional<uint16_t> DeviceNumFromAnswer(const uint8_t *packet, std::size_t dataSize);

// Stores a code-18 answer into ee: an extended answer (411 bytes or more)
// replaces the whole record, a basic one (201 bytes) only the fields that
// the basic layout carries. Answers of any other size are too short or
// malformed for either layout: ee is left untouched and false returned.
bool StoreAllSettings(const uint8_t *packet, std::size_t dataSize, TAllInfo &ee);

// Code-18 answer payloads built from a settings record (the virtual detector).
std::vector<uint8_t> EncodeAllSettings(const TAllInfo &info, bool extended);
// The basic gas settings a basic detector takes from a record, and back.
TBasicGasSettings BasicGasSettingsOf(const TAllInfo &info);
void ApplyBasicGasSettings(TAllInfo &info, const TBasicGasSettings &gs);

// Cradle system report (report ID 0x04, see the frame layer): event code at
// report offset 1, the state flags of event 1 at report offset 18. The tool
// asks for the state with cradle command 1.
constexpr uint8_t kCradleCommandGetState = 1;
constexpr uint8_t kCradleEventState = 1;
constexpr std::size_t kCradleStateReportOffset = 18;
namespace cradle
{
constexpr uint8_t StateReported = 0x01;
constexpr uint8_t Charging = 0x02;
constexpr uint8_t ChargeFailed = 0x04;
} // namespace cradle

template <class T> std::vector<uint8_t> RecordBytes(const T &record)
{
    const auto *p = reinterpret_cast<const uint8_t *>(&record);
    return std::vector<uint8_t>(p, p + sizeof(T));
}

} // namespace ulk
