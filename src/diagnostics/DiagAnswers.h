#pragma once
// Answers of the diagnostics requests: sensor values (code 36), debug sensor
// values (code 32) and the battery gauge (code 37), decoded from a packet
// whose byte 0 is the response code. Standard library only; shared by the
// diagnostics tabs, ulkctl and the virtual detector.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace ulk::diag
{

// Record sizes after the response code.
constexpr std::size_t kSensorsBasicBytes = 12;
constexpr std::size_t kSensorsExtendedBytes = 14;
constexpr std::size_t kDbgSensorsBasicBytes = 30;
constexpr std::size_t kDbgSensorsExtendedBytes = 40;
constexpr std::size_t kBattDbgBytes = 20;

// Answer to code 36, scaled as plotted. The extended layout (DataSize 15)
// adds H2S.
struct TSensorValues {
    bool Extended = false;
    double CH4 = 0; // field / 100
    double CO2 = 0; // field / 100
    double O2 = 0;  // field / 10
    double CO = 0;  // field
    double H2S = 0; // field / 10, extended only
};

// Answer to code 32, scaled as plotted; the basic layout's fields are placed
// at the extended record's positions.
struct TDbgSensorValues {
    bool Extended = false;
    std::uint32_t Pressure = 0; // Pa
    double Temp = 0;
    double CH4 = 0, CO2 = 0, O2 = 0, CO = 0;
    double H2S = 0; // extended only
    double VTemp = 0, VO2 = 0, VCO = 0;
    double mVH2S = 0;  // the float x 1000, extended only
    double VCHEM3 = 0; // extended only
};

// Answer to code 37. Curr and AverCurr are in milliamperes already.
struct TBattDbgInfo {
    std::uint8_t Status = 0;
    double Volt = 0;
    double Curr = 0;
    double AverCurr = 0;
    std::int16_t Cap = 0;
    std::int16_t RealCap = 0;
    std::uint16_t WorkTime = 0;
    std::uint8_t State = 0;
};

// nullopt when the packet is not of that code or too short for the basic
// layout (the record is never read past the packet's end). dataSize counts
// the code byte.
std::optional<TSensorValues> DecodeSensorValues(const std::uint8_t *packet, std::size_t dataSize);
std::optional<TDbgSensorValues> DecodeDbgSensorValues(const std::uint8_t *packet, std::size_t dataSize);
std::optional<TBattDbgInfo> DecodeBattDbgInfo(const std::uint8_t *packet, std::size_t dataSize);

// The text of the "Press:" label: kilopascals with one decimal ("101.3").
std::string PressureText(std::uint32_t pascals);

// Gauge flags in display order: C A S L U P for bits 7, 6, 5, 4, 2, 1.
struct TGaugeFlag {
    char Letter;
    std::uint8_t Mask;
    const char *Name; // label caption
    const char *Hint;
};
extern const TGaugeFlag kGaugeFlags[6];
// Upper case for a set bit, lower case for a clear one (0x80 gives "Caslup").
std::string FlagLetters(std::uint8_t status);

// "Batt Empty" ... "Charge done", "Undefined" for any other value.
const char *ChargeStateName(std::uint8_t state);

// Work time in minutes with hours and minutes: 125 gives "125 (2:5)".
std::string WorkTimeText(std::uint16_t minutes);

} // namespace ulk::diag
