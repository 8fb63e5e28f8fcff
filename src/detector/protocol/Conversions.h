#pragma once
// Stored detector values <-> values shown in the settings controls, the
// limits of every control in every unit, the unit-change arithmetic and the
// firmware rule. Arithmetic is done in extended precision on the
// single-precision control value, as the detector tools always have, so
// 0.35 typed as a CH4 zero level stores as 34.
#include "Options.h"
#include "Records.h"

#include <cstdint>
#include <string>

namespace ulk
{

// Round: nearest integer, halves to even. Trunc: toward zero.
// RoundTo(x, n): nearest multiple of 10^-n, halves to even.
int64_t Round(long double x);
int64_t Trunc(long double x);
long double RoundTo(long double x, int n);

// mg/m3 per ppm.
long double GasFactor(Gas gas);
constexpr long double kH2SFactor = 1.4167L;
// 1 %vol CH4 = 22.73 %LEL.
constexpr long double kLelPerVol = 22.73L;
// Factor of the CO slot by COTitle position and of the custom cell by
// CO2SensorType position. A position that names no gas (a typed name, no
// selection) gives 1, so a unit switch then leaves the numbers unchanged
// instead of converting with another gas's factor.
long double COTitleFactor(int position);
long double CustomCellFactor(int co2SensorTypePosition);

struct FloatLimits {
    float Min;
    float Max;
};
struct IntLimits {
    int Min;
    int Max;
};
// Decimals and step of a float spin.
struct FloatFormat {
    int Digits;
    float Increment;
};

// Limits per unit; positions as in Options.h.
FloatLimits CH4AlarmLimits(int unit);
// The CO2 slot as the window creates it (infrared CO2): alarm 1 and 2.
FloatLimits CO2SlotAlarm1Limits();
FloatLimits CO2SlotAlarm2Limits();
// Both CO2-slot alarms once a custom cell's unit has been applied.
FloatLimits CustomCellAlarmLimits(int unit, long double factor);
FloatLimits O2AlarmLimits();
IntLimits COAlarmLimits(int unit, long double factor);
FloatLimits H2SAlarmLimits(int unit);
FloatLimits ZeroLevelLimits();    // CO, CHEM3, H2S: 0 to 25.5
FloatLimits CH4ZeroLevelLimits(); // 0 to 2.55
IntLimits ZeroLevelFilterLimits();
IntLimits StartUpDelayLimits();
IntLimits MaxThresholdLimits(); // step 10
IntLimits LogPeriodLimits();
IntLimits DeviceNumLimits();

constexpr FloatFormat kCH4AlarmFormat{2, 0.05f};
constexpr FloatFormat kCO2SlotAlarm1Format{0, 1.0f};
constexpr FloatFormat kCO2SlotAlarm2Format{0, 0.1f};
constexpr FloatFormat kO2AlarmFormat{1, 0.1f};
constexpr FloatFormat kH2SAlarmFormat{1, 1.0f};
constexpr FloatFormat kZeroLevelFormat{1, 0.1f};
constexpr FloatFormat kCH4ZeroLevelFormat{2, 0.05f};
constexpr int kMaxThresholdStep = 10;

// Shown from stored, in the unit the read-out puts values in first
// (CH4 "VOL %", CO and H2S "ppm", the CO2 slot as stored).
long double CH4AlarmShown(uint16_t stored);
long double CO2SlotAlarmShown(uint16_t stored);
long double O2AlarmShown(uint16_t stored);
int COAlarmShown(uint16_t stored);
long double H2SAlarmShown(uint16_t stored);
long double ZeroLevelShown(uint8_t stored);
long double CH4ZeroLevelShown(uint8_t stored);
int MaxThresholdShown(uint8_t stored);

// Stored from shown, for the unit selected at the time of the write.
// Results are taken as their low 16 or 8 bits, as the fields hold them.
uint16_t CH4AlarmStored(float shown, int unit);
// A custom cell (co2SensorType > 0) shown in mg/m3 is divided by its factor.
uint16_t CO2SlotAlarmStored(float shown, int co2SensorType, int chem3Unit);
uint16_t O2AlarmStored(float shown);
uint16_t COAlarmStored(int shown, int unit, long double factor);
uint16_t H2SAlarmStored(float shown, int unit);
uint8_t ZeroLevelStored(float shown);
uint8_t CH4ZeroLevelStored(float shown);
uint8_t MaxThresholdStored(int shown);

// What a unit-change handler does with the list's selection.
enum class UnitChangeStep {
    Reselect,  // nothing selected: select the position held in the unit field again
    Unchanged, // already in that unit
    Convert,   // set the new limits, convert both values, store the position
};
UnitChangeStep UnitChangeAction(int selectedPosition, int unitField);

// A unit list's change, for every channel of both windows. `unitField` is
// the unit the thresholds are in. Nothing selected gives that unit back to
// the list; a new unit runs `convert(newUnit)`, which shows both thresholds
// and their limits in it, and then becomes the thresholds' unit. When
// `convert` throws (a threshold that is not a number) the unit field keeps
// the old unit. Returns the position the list is to show.
template <class Convert> int ChangeUnit(int selectedPosition, int &unitField, Convert &&convert)
{
    const UnitChangeStep step = UnitChangeAction(selectedPosition, unitField);
    if (step == UnitChangeStep::Reselect)
        return unitField;
    if (step == UnitChangeStep::Convert) {
        convert(selectedPosition);
        unitField = selectedPosition;
    }
    return selectedPosition;
}

// New limits and both alarm values after switching to `toUnit`; the values
// are clamped into the new limits, as the controls do.
struct FloatAlarms {
    FloatLimits Limits;
    float Alarm1;
    float Alarm2;
};
struct IntAlarms {
    IntLimits Limits;
    int Alarm1;
    int Alarm2;
};
FloatAlarms CH4UnitChange(float alarm1, float alarm2, int toUnit);
IntAlarms COUnitChange(int alarm1, int alarm2, int toUnit, long double factor);
FloatAlarms H2SUnitChange(float alarm1, float alarm2, int toUnit);
FloatAlarms CustomCellUnitChange(float alarm1, float alarm2, int toUnit, long double factor);

float Clamp(float value, FloatLimits limits);
int Clamp(int value, IntLimits limits);

// Supported detectors: firmware 2.26 or a later 2.x, hardware minor 4 or later.
bool IsSupportedFirmware(uint8_t swVersionH, uint8_t swVersionL, uint8_t hwVersionL);
bool IsSupportedFirmware(const TAllInfo &info);
constexpr const char *kUnsupportedFirmwareMessage =
    "Current verison of UlkTool support only devices with firware version from 2.26!";

// "SW 2.26   HW 1.4"
std::string VersionText(const TAllInfo &info);

} // namespace ulk
