/*
 * Turns raw answer packets into decoded records and text. Each decoder checks that the first byte
 * is the expected code and that the packet is long enough, then reads fields at fixed byte offsets
 * after that byte and scales the raw integers. Gauge flags, charge states and work times are
 * turned into the texts the battery tab and its table show.
 */
#include "DiagAnswers.h"

#include "Catalogue.h"
#include "TextHelpers.h"

#include <cstring>

namespace ulk::diag
{

namespace
{

// memcpy reads a field at any offset, aligned or not, in the host's byte order.
template <class T> T Field(const std::uint8_t *record, std::size_t offset)
{
    T v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

} // namespace

std::optional<TSensorValues> DecodeSensorValues(const std::uint8_t *packet, std::size_t dataSize)
{
    if (!packet || dataSize < 1 + kSensorsBasicBytes || packet[0] != code::ReadSensors)
        return std::nullopt;
    const std::uint8_t *r = packet + 1;
    TSensorValues v;
    // Extended only at exactly the extended size; any other length of at least the basic size is
    // decoded as basic.
    v.Extended = dataSize == kExtendedSensorsSize;
    // CH4 and CO2 are sent in hundredths and O2 in tenths; CO is used unscaled.
    v.CH4 = Field<std::uint16_t>(r, 4) / 100.0;
    v.CO2 = Field<std::uint16_t>(r, 6) / 100.0;
    v.O2 = Field<std::uint16_t>(r, 8) / 10.0;
    v.CO = Field<std::uint16_t>(r, 10);
    if (v.Extended)
        v.H2S = Field<std::uint16_t>(r, 12) / 10.0;
    return v;
}

std::optional<TDbgSensorValues> DecodeDbgSensorValues(const std::uint8_t *packet, std::size_t dataSize)
{
    if (!packet || dataSize < 1 + kDbgSensorsBasicBytes || packet[0] != code::ReadDebugSensors)
        return std::nullopt;
    const std::uint8_t *r = packet + 1;
    TDbgSensorValues v;
    v.Extended = dataSize == kExtendedDebugSensorsSize;
    v.Pressure = Field<std::uint32_t>(r, 0);
    v.Temp = Field<float>(r, 4);
    v.CH4 = Field<std::uint16_t>(r, 8) / 100.0;
    v.CO2 = Field<std::uint16_t>(r, 10) / 100.0;
    v.O2 = Field<std::uint16_t>(r, 12) / 10.0;
    v.CO = Field<std::uint16_t>(r, 14);
    if (v.Extended) {
        // In the extended record, the floats start at offset 20, and bytes 18 and 19 are not read.
        v.H2S = Field<std::uint16_t>(r, 16) / 10.0;
        v.VTemp = Field<float>(r, 20);
        v.VO2 = Field<float>(r, 24);
        v.VCO = Field<float>(r, 28);
        v.mVH2S = double(Field<float>(r, 32)) * 1000.0;
        v.VCHEM3 = Field<float>(r, 36);
    } else {
        // The basic record's floats follow the readings unaligned, CO before O2.
        v.VTemp = Field<float>(r, 18);
        v.VCO = Field<float>(r, 22);
        v.VO2 = Field<float>(r, 26);
    }
    return v;
}

std::optional<TBattDbgInfo> DecodeBattDbgInfo(const std::uint8_t *packet, std::size_t dataSize)
{
    if (!packet || dataSize < 1 + kBattDbgBytes || packet[0] != code::ReadBattery)
        return std::nullopt;
    const std::uint8_t *r = packet + 1;
    TBattDbgInfo b;
    // The record is the status byte, then floats at 1, 5 and 9, 16-bit values at 13, 15 and 17,
    // and the state byte at 19. The currents are the sent floats times 1000.
    b.Status = r[0];
    b.Volt = Field<float>(r, 1);
    b.Curr = double(Field<float>(r, 5)) * 1000.0;
    b.AverCurr = double(Field<float>(r, 9)) * 1000.0;
    b.Cap = Field<std::int16_t>(r, 13);
    b.RealCap = Field<std::int16_t>(r, 15);
    b.WorkTime = Field<std::uint16_t>(r, 17);
    b.State = r[19];
    return b;
}

std::string PressureText(std::uint32_t pascals)
{
    // Pascals shown in thousands with one decimal: 101325 gives "101.3".
    return FloatToStrDot(pascals / 1000.0, 1);
}

const TGaugeFlag kGaugeFlags[6] = {
    {'C', 0x80, "CHGTF",
     QT_TRANSLATE_NOOP("TBattDbgTab",
                       "Charge Termination Flag. Set to 1 when ( VOLT > VCHG ) AND ( 0 < IAVG < IMIN ) "
                       "continuously for a period between two IAVG register updates ( 28s to 56s ). "
                       "Cleared to 0 when RARC < 90%")},
    {'A', 0x40, "AEF",
     QT_TRANSLATE_NOOP("TBattDbgTab",
                       "Active Empty Flag. Set to 1 when VOLT < VAE. Cleared to 0 when RARC > 5%")},
    {'S', 0x20, "SEF",
     QT_TRANSLATE_NOOP("TBattDbgTab",
                       "Standby Empty Flag. Set to 1 when RSRC < 10%. Cleared to 0 when RSRC > 15%")},
    {'L', 0x10, "LEARNF",
     QT_TRANSLATE_NOOP(
         "TBattDbgTab",
         "Learn Flag \u2013 When set to 1, a charge cycle can be used to learn battery capacity.")},
    {'U', 0x04, "UVF", QT_TRANSLATE_NOOP("TBattDbgTab", "Under-Voltage Flag")},
    {'P', 0x02, "PORF", QT_TRANSLATE_NOOP("TBattDbgTab", "Power-On Reset Flag")},
};

std::string FlagLetters(std::uint8_t status)
{
    std::string s;
    for (const TGaugeFlag &f : kGaugeFlags)
        s += (status & f.Mask) ? f.Letter : char(f.Letter - 'A' + 'a');
    return s;
}

const char *ChargeStateName(std::uint8_t state)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TBattDbgTab", "Batt Empty"), QT_TRANSLATE_NOOP("TBattDbgTab", "Batt Low"),
        QT_TRANSLATE_NOOP("TBattDbgTab", "Discharge"), QT_TRANSLATE_NOOP("TBattDbgTab", "Charge"),
        QT_TRANSLATE_NOOP("TBattDbgTab", "Charge done")};
    // Returns the untranslated text; callers translate it under the "TBattDbgTab" context. States
    // 5 and above give "Undefined".
    return state < std::size(names) ? names[state] : QT_TRANSLATE_NOOP("TBattDbgTab", "Undefined");
}

std::string WorkTimeText(std::uint16_t minutes)
{
    // Minutes are not zero-padded: 125 gives "125 (2:5)".
    return std::to_string(minutes) + " (" + std::to_string(minutes / 60) + ":" +
           std::to_string(minutes % 60) + ")";
}

} // namespace ulk::diag
