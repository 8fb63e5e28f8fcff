/*
 * Builds the code-20 write from control values. Thresholds are converted to stored units first.
 * The Flags word is then assembled while option bytes 0, 1 and 9 are edited in ee itself. A basic
 * detector stops there with the basic request. An extended one copies ee's gas settings and
 * rewrites the display, CH4 gas, sensor and bias bytes, and when asked the tuning bytes, in that
 * copy only.
 */
#include "GasSettingsMessage.h"

#include "Conversions.h"

namespace ulk
{

bool AlarmOrderValid(const GasSettingsControls &c)
{
    if (c.CH4Alarm2 < c.CH4Alarm1 || c.COAlarm2 < c.COAlarm1 || c.CO2Alarm2 < c.CO2Alarm1 ||
        c.H2SAlarm2 < c.H2SAlarm1)
        return false;
    // O2 is checked the other way round: alarm 2 may not be above alarm 1. From Language 2 upward
    // this check is skipped.
    if (c.Language < 2 && c.O2Alarm2 > c.O2Alarm1)
        return false;
    return true;
}

namespace
{

uint8_t DisplayByte(const GasSettingsControls &c)
{
    uint8_t display = 0;
    if (c.DisplayModel2)
        display |= opt::DisplayModel2;
    if (c.COUnit == kUnitMg)
        display |= opt::COInMg;
    if (c.H2SUnit == kUnitMg)
        display |= opt::H2SInMg;
    if (c.CH4Unit == kUnitLel)
        display |= opt::CH4InLel;
    if (c.COH2SCombo)
        display |= opt::COH2SCombo;
    // Positions 0, 4 and 5 put no gas bit in byte 2, because H2S and NH3 are held in bytes 9 and
    // 4. Any other value, kNoSelection included, sets all three bits; COTitlePositionOf tests NO
    // first, so such a byte reads back as position 1.
    switch (c.COTitle) {
    case 1:
        display |= opt::COGasNO;
        break;
    case 2:
        display |= opt::COGasNO2;
        break;
    case 3:
        display |= opt::COGasSO2;
        break;
    case 0:
    case 4:
    case 5:
        break;
    default: // a typed name
        display |= opt::COGasNO | opt::COGasNO2 | opt::COGasSO2;
        break;
    }
    return display;
}

void PutWord(uint8_t *o, int byte, uint16_t word)
{
    o[byte] = uint8_t(word & 0xFF);
    o[byte + 1] = uint8_t(word >> 8);
}

// The custom channel is programmed as a custom cell only for "NO" in the
// preset window.
constexpr int kSensorTypeNO = 1;

} // namespace

Request GasSettingsRequest(const GasSettingsControls &c, TAllInfo &ee, bool extended,
                           const GasMessageParams &p)
{
    // Nothing selected in a list: write 0, or with UnselectedKeepsByte leave the byte.
    const auto writes = [&](int position) { return position >= 0 || !p.UnselectedKeepsByte; };
    // Under the default params kNoSelection also counts as a custom cell, since only 0 is
    // excluded; Chem3GasBitOf then gives it gas bit 0.
    const bool customCell = p.CustomCellOnlyForNO ? c.CO2SensorType == kSensorTypeNO : c.CO2SensorType != 0;
    const long double coFactor = p.FixedCOFactor > 0 ? p.FixedCOFactor : COTitleFactor(c.COTitle);
    // In hundredths a shown 5.5 is stored as 550; Round takes halves to even.
    const auto co2Stored = [&](float shown) {
        return p.CO2SlotInHundredths ? uint16_t(Round(static_cast<long double>(shown) * 100))
                                     : CO2SlotAlarmStored(shown, c.CO2SensorType, c.Chem3Unit);
    };
    TAIAlarm a1{}, a2{};
    a1.CH4 = CH4AlarmStored(c.CH4Alarm1, c.CH4Unit);
    a2.CH4 = CH4AlarmStored(c.CH4Alarm2, c.CH4Unit);
    a1.CO2 = co2Stored(c.CO2Alarm1);
    a2.CO2 = co2Stored(c.CO2Alarm2);
    a1.O2 = O2AlarmStored(c.O2Alarm1);
    a2.O2 = O2AlarmStored(c.O2Alarm2);
    a1.CO = COAlarmStored(c.COAlarm1, c.COUnit, coFactor);
    a2.CO = COAlarmStored(c.COAlarm2, c.COUnit, coFactor);

    uint8_t *o = ee.GasSettings.OptionFlags;
    uint32_t f = 0;
    if (c.CH4Enabled)
        f |= flags::CH4;
    if (c.CO2Enabled) {
        f |= flags::CO2;
        if (customCell)
            f |= flags::Chem3;
        // Without a custom cell the amplifier byte is always cleared. With one, an unselected list
        // leaves the byte as read only under UnselectedKeepsByte.
        if (!customCell || writes(c.Chem3Amp))
            o[opt::Chem3Amp] = customCell ? AmplifierCodeOf(c.Chem3Amp) : 0;
        if (p.WriteCustomCellGas)
            o[opt::Chem3Gas] =
                customCell
                    ? uint8_t(Chem3GasBitOf(c.CO2SensorType) | (c.Chem3Unit == kUnitMg ? opt::Chem3InMg : 0))
                    : 0;
    }
    if (c.O2Enabled)
        f |= flags::O2;
    if (c.COEnabled)
        f |= flags::CO;
    if (extended && c.H2SEnabled) {
        f |= flags::H2S;
        if (writes(c.H2SAmp))
            o[opt::H2SAmp] = AmplifierCodeOf(c.H2SAmp);
    }
    if (c.RangeCO == 1)
        f |= extended ? flags::RangeCO : flags::BasicRangeCO;

    // Option bytes 0, 1 and 9 have already been changed in ee, so even a basic write leaves them
    // in the host's copy.
    if (!extended)
        return WriteBasicGasSettingsRequest(a1, a2, f);

    // Copied after the edits above so the request carries the new bytes 0, 1 and 9. The edits
    // below go to this copy only, and ee keeps those bytes as read.
    TGasSettings g = ee.GasSettings;
    a1.H2S = H2SAlarmStored(c.H2SAlarm1, c.H2SUnit);
    a2.H2S = H2SAlarmStored(c.H2SAlarm2, c.H2SUnit);
    g.Alarm1 = a1;
    g.Alarm2 = a2;
    g.Flags = f;

    uint8_t *go = g.OptionFlags;
    go[opt::Display] = DisplayByte(c);
    if (writes(c.CH4Type))
        go[opt::CH4Gas] = uint8_t(c.CH4Type < 0 ? 0 : c.CH4Type);
    // Byte 4 is rebuilt whole: only the auto-zero and NH3 bits can be set, and any other bit read
    // from ee is cleared.
    go[opt::Sensor] = uint8_t((c.AutoZero ? opt::AutoZero : 0) | (c.COTitle == 5 ? opt::COGasNH3 : 0));
    PutWord(go, opt::H2SBias, BiasWordOf(c.H2SBias, c.H2SBiasNegative));
    PutWord(go, opt::Chem3Bias, BiasWordOf(c.Chem3Bias, c.Chem3BiasNegative));
    // Only the H2S bit of byte 9 is touched, so the custom cell's gas and unit bits written above
    // stay.
    if (c.COTitle == 4)
        go[opt::Chem3Gas] |= opt::COGasH2S;
    else
        go[opt::Chem3Gas] &= uint8_t(~opt::COGasH2S);
    if (!p.WriteSensorTuning)
        return WriteGasSettingsRequest(g);
    go[opt::COZero] = ZeroLevelStored(c.COZeroLevel);
    go[opt::Chem3Zero] = ZeroLevelStored(c.Chem3ZeroLevel);
    go[opt::StartUpDelay] = uint8_t(c.StartUpDelay);
    go[opt::H2SZero] = ZeroLevelStored(c.H2SZeroLevel);
    go[opt::Chem3ZeroFilter] = uint8_t(c.Chem3ZeroFilter);
    go[opt::COZeroFilter] = uint8_t(c.COZeroFilter);
    go[opt::H2SZeroFilter] = uint8_t(c.H2SZeroFilter);
    go[opt::CH4Zero] = CH4ZeroLevelStored(c.CH4ZeroLevel);
    go[opt::MaxThreshold] = MaxThresholdStored(c.MaxThreshold);
    return WriteGasSettingsRequest(g);
}

} // namespace ulk
