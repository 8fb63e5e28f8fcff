/*
 * Converts between the integers a detector stores and the values the form shows, gives the input
 * limits of each channel in each unit, and converts both thresholds of a channel when its unit
 * changes, clamping them into the new limits. The Stored functions undo the Shown ones: CH4 alarms
 * and CH4 zero levels in hundredths, O2 and H2S alarms and zero levels in tenths, the maximum
 * threshold in tens. It also checks the firmware version and formats it as text.
 */
#include "Conversions.h"

#include <cmath>

namespace ulk
{

namespace
{
// Indexed by the Gas value cast to int, so every Gas passed to GasFactor must be below six.
constexpr long double kFactors[] = {1.1644L, 1.248L, 1.913L, 2.663L, 1.4167L, 0.708L};
} // namespace

int64_t Round(long double x)
{
    // nearbyintl uses the current rounding mode; in the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyintl(x));
}

int64_t Trunc(long double x)
{
    return static_cast<int64_t>(std::truncl(x));
}

long double RoundTo(long double x, int n)
{
    const long double scale = std::pow(10.0L, n);
    // Example: RoundTo(1.2345, 2) scales to 123.45, rounds to 123 and gives 1.23.
    return std::nearbyintl(x * scale) / scale;
}

long double GasFactor(Gas gas)
{
    return kFactors[static_cast<int>(gas)];
}

long double COTitleFactor(int position)
{
    Gas gas;
    // Positions that map to no gas get a factor of 1, so their values pass unconverted.
    return COTitleGas(position, gas) ? GasFactor(gas) : 1.0L;
}

long double CustomCellFactor(int position)
{
    Gas gas;
    return CustomCellGas(position, gas) ? GasFactor(gas) : 1.0L;
}

FloatLimits CH4AlarmLimits(int unit)
{
    // 1.1365 is the single nearest 0.05 x 22.73.
    return unit == kUnitLel ? FloatLimits{1.1365f, 2273.0f} : FloatLimits{0.05f, 100.0f};
}

FloatLimits CO2SlotAlarm1Limits()
{
    return {1.0f, 500.0f};
}
FloatLimits CO2SlotAlarm2Limits()
{
    return {1.0f, 2000.0f};
}

FloatLimits CustomCellAlarmLimits(int unit, long double factor)
{
    if (unit == kUnitMg)
        return {float(Round(factor)), float(Round(500 * factor))};
    return {1.0f, 500.0f};
}

FloatLimits O2AlarmLimits()
{
    return {0.0f, 25.0f};
}

IntLimits COAlarmLimits(int unit, long double factor)
{
    if (unit == kUnitMg)
        return {int(Round(factor)), int(Round(2000 * factor))};
    return {1, 2000};
}

FloatLimits H2SAlarmLimits(int unit)
{
    // 283.34 is the single nearest 200 x 1.4167.
    return unit == kUnitMg ? FloatLimits{1.4167f, 283.34f} : FloatLimits{1.0f, 200.0f};
}

FloatLimits ZeroLevelLimits()
{
    return {0.0f, 25.5f};
}
FloatLimits CH4ZeroLevelLimits()
{
    return {0.0f, 2.55f};
}
IntLimits ZeroLevelFilterLimits()
{
    return {0, 255};
}
IntLimits StartUpDelayLimits()
{
    return {10, 255};
}
IntLimits MaxThresholdLimits()
{
    return {0, 2550};
}
IntLimits LogPeriodLimits()
{
    return {1, 60};
}
IntLimits DeviceNumLimits()
{
    return {0, 65000};
}

long double CH4AlarmShown(uint16_t s)
{
    return s / 100.0L;
}
long double CO2SlotAlarmShown(uint16_t s)
{
    return s;
}
long double O2AlarmShown(uint16_t s)
{
    return s / 10.0L;
}
int COAlarmShown(uint16_t s)
{
    return s;
}
long double H2SAlarmShown(uint16_t s)
{
    return RoundTo(s / 10.0L, 1);
}
long double ZeroLevelShown(uint8_t s)
{
    return s / 10.0L;
}
long double CH4ZeroLevelShown(uint8_t s)
{
    return RoundTo(s / 100.0L, 2);
}
int MaxThresholdShown(uint8_t s)
{
    return s * 10;
}

uint16_t CH4AlarmStored(float v, int unit)
{
    const long double x = v;
    // %vol is kept in hundredths, so 1.5 is stored as 150; in the LEL unit the value is first
    // divided by kLelPerVol.
    return uint16_t(unit == kUnitLel ? Round(x / kLelPerVol * 100) : Round(x * 100));
}

uint16_t CO2SlotAlarmStored(float v, int co2SensorType, int chem3Unit)
{
    const long double x = v;
    // Only a custom cell (type not 0) shown in mg is divided by its factor; otherwise the value is
    // stored as shown, rounded.
    if (co2SensorType != 0 && chem3Unit == kUnitMg)
        return uint16_t(Round(x / CustomCellFactor(co2SensorType)));
    return uint16_t(Round(x));
}

uint16_t O2AlarmStored(float v)
{
    return uint16_t(Round(static_cast<long double>(v) * 10));
}

uint16_t COAlarmStored(int v, int unit, long double factor)
{
    return uint16_t(unit == kUnitMg ? Round(v / factor) : v);
}

uint16_t H2SAlarmStored(float v, int unit)
{
    const long double x = v;
    return uint16_t(unit == kUnitMg ? Round(x / kH2SFactor * 10) : Round(x * 10));
}

uint8_t ZeroLevelStored(float v)
{
    // Truncated, not rounded: 2.39 gives 23 tenths.
    return uint8_t(Trunc(static_cast<long double>(v) * 10));
}
uint8_t CH4ZeroLevelStored(float v)
{
    return uint8_t(Trunc(static_cast<long double>(v) * 100));
}
uint8_t MaxThresholdStored(int v)
{
    // Tens are truncated: 2550 gives 255, and 25 gives 2.
    return uint8_t(Trunc(v / 10.0L));
}

UnitChangeStep UnitChangeAction(int selectedPosition, int unitField)
{
    // A negative position means no list entry is selected.
    if (selectedPosition < 0)
        return UnitChangeStep::Reselect;
    if (selectedPosition == unitField)
        return UnitChangeStep::Unchanged;
    return UnitChangeStep::Convert;
}

float Clamp(float value, FloatLimits l)
{
    // Equal limits turn clamping off and return the value as given; the integer Clamp has no such
    // case.
    if (l.Min == l.Max)
        return value;
    if (value < l.Min)
        return l.Min;
    if (value > l.Max)
        return l.Max;
    return value;
}

int Clamp(int value, IntLimits l)
{
    if (value < l.Min)
        return l.Min;
    if (value > l.Max)
        return l.Max;
    return value;
}

namespace
{
// A value in the other unit of its list: unit 1 (LEL, mg/m3) is `factor`
// times unit 0 (%vol, ppm).
static_assert(kUnitLel == 1 && kUnitMg == 1);
long double InUnit(long double value, int toUnit, long double factor)
{
    // Any unit other than 1 counts as unit 0 and divides.
    return toUnit == 1 ? value * factor : value / factor;
}
} // namespace

namespace
{
// Both thresholds of a channel with decimal values into `toUnit`, rounded
// to whole numbers when `whole`, clamped into the new limits.
FloatAlarms FloatUnitChange(float a1, float a2, FloatLimits l, int toUnit, long double factor, bool whole)
{
    auto conv = [&](float v) {
        const long double x = InUnit(v, toUnit, factor);
        // Conversion happens before clamping, so a value out of range in the new unit lands on the
        // nearer limit.
        return Clamp(float(whole ? Round(x) : x), l);
    };
    return {l, conv(a1), conv(a2)};
}
} // namespace

FloatAlarms CH4UnitChange(float a1, float a2, int toUnit)
{
    return FloatUnitChange(a1, a2, CH4AlarmLimits(toUnit), toUnit, kLelPerVol, false);
}

IntAlarms COUnitChange(int a1, int a2, int toUnit, long double f)
{
    const IntLimits l = COAlarmLimits(toUnit, f);
    // CO values are always rounded to whole numbers before clamping.
    auto conv = [&](int v) { return Clamp(int(Round(InUnit(v, toUnit, f))), l); };
    return {l, conv(a1), conv(a2)};
}

FloatAlarms H2SUnitChange(float a1, float a2, int toUnit)
{
    return FloatUnitChange(a1, a2, H2SAlarmLimits(toUnit), toUnit, kH2SFactor, false);
}

FloatAlarms CustomCellUnitChange(float a1, float a2, int toUnit, long double f)
{
    return FloatUnitChange(a1, a2, CustomCellAlarmLimits(toUnit, f), toUnit, f, true);
}

bool IsSupportedFirmware(uint8_t swH, uint8_t swL, uint8_t hwL)
{
    // The major version must be exactly 2: SW 2.26 with HW x.4 passes, SW 3.00 does not.
    return swH == 2 && swL >= 26 && hwL >= 4;
}

bool IsSupportedFirmware(const TAllInfo &info)
{
    return IsSupportedFirmware(info.SWversionH, info.SWversionL, info.HWversionL);
}

std::string VersionText(const TAllInfo &info)
{
    // The minor version is padded to two digits: SWversionL 5 gives "SW 2.05".
    const std::string minor = (info.SWversionL < 10 ? "0" : "") + std::to_string(info.SWversionL);
    return "SW " + std::to_string(info.SWversionH) + "." + minor + "   HW " +
           std::to_string(info.HWversionH) + "." + std::to_string(info.HWversionL);
}

} // namespace ulk
