/*
 * Turns a code-18 settings answer into a JSON object. DecodeSettingsAnswer checks the code byte,
 * copies the record into TAllInfo and notes its generation. SettingsJson then writes the record
 * field by field, using helpers in the anonymous namespace for floats, device times, alarm
 * thresholds, option flags and coefficient blocks. The H2S thresholds, the option flags and the
 * H2S and CHEM3 coefficients are written only when the answer is extended.
 */
#include "SettingsJson.h"

#include "Catalogue.h"
#include "DetectorSettings.h"
#include "Options.h"
#include "TextHelpers.h"

#include <QJsonArray>
#include <QJsonValue>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ulk
{

namespace
{

QJsonValue FloatValue(float f)
{
    // JSON has no numbers for these; the texts keep them apart.
    if (std::isnan(f))
        return QStringLiteral("NaN");
    if (std::isinf(f))
        return f > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest decimal of the float, read as a double, is written by Qt
    // as that same short text, so a reader gets the float back exactly.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    // Example: 0.1f is 0.100000001490116... as a double. to_chars gives "0.1", so strtod yields
    // the double 0.1 instead, and the JSON shows 0.1.
    return QJsonValue(std::strtod(buf, nullptr));
}

QString DeviceTimeText(std::uint32_t deviceTime)
{
    using namespace std::chrono;
    // Sub-second parts are dropped. The time of day is what remains after the day, so 3723 s past
    // midnight gives 01:02:03.
    const local_seconds t = floor<seconds>(DeviceTimeToDateTime(deviceTime));
    const local_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                  int(hms.seconds().count()));
    return QString::fromLatin1(buf);
}

QJsonObject AlarmJson(const TAIAlarm &a, bool extended)
{
    // Thresholds go in as stored numbers, and H2S is present only for the extended layout.
    QJsonObject o{{"CH4", a.CH4}, {"CO2", a.CO2}, {"O2", a.O2}, {"CO", a.CO}};
    if (extended)
        o.insert("H2S", a.H2S);
    return o;
}

// The record is packed: its float arrays may sit at any address, so they are
// copied out rather than read through a float pointer.
void PutFloats(QJsonObject &o, const char *prefix, const void *values, int count)
{
    const auto *bytes = static_cast<const unsigned char *>(values);
    for (int i = 0; i < count; ++i) {
        float v;
        std::memcpy(&v, bytes + i * sizeof(float), sizeof v);
        // Each key is the prefix followed by the index, so a count of 4 with "A" gives A0 to A3.
        o.insert(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), FloatValue(v));
    }
}

QJsonObject CoefHeadJson(float initOfs, float initAmp, float tarOfs, float tarAmp, float dT)
{
    return QJsonObject{{"InitOfs", FloatValue(initOfs)},
                       {"InitAmp", FloatValue(initAmp)},
                       {"TarOfs", FloatValue(tarOfs)},
                       {"TarAmp", FloatValue(tarAmp)},
                       {"dT", FloatValue(dT)}};
}

QJsonObject CoefO2Json(const TAICoefO2 &c)
{
    QJsonObject o = CoefHeadJson(c.InitOfs, c.InitAmp, c.TarOfs, c.TarAmp, c.dT);
    // The O2 block has four A, four T and five P coefficients plus dPRS. The cell blocks below
    // have two A, four T and three B.
    PutFloats(o, "A", c.CoefD, 4);
    PutFloats(o, "T", c.CoefT, 4);
    o.insert("dPRS", qint64(c.dPRS));
    PutFloats(o, "P", c.CoefP, 5);
    return o;
}

QJsonObject CoefCellJson(const TAICoefCO &c)
{
    QJsonObject o = CoefHeadJson(c.InitOfs, c.InitAmp, c.TarOfs, c.TarAmp, c.dT);
    PutFloats(o, "A", c.CoefD, 2);
    PutFloats(o, "T", c.CoefT, 4);
    PutFloats(o, "B", c.CoefB, 3);
    return o;
}

QString Item(std::string_view item)
{
    // A string_view need not end in a terminator, so its length is passed explicitly.
    return QString::fromUtf8(item.data(), qsizetype(item.size()));
}

QJsonObject BiasJson(const Bias &b)
{
    // Position indexes kBiasItems to give the level's text.
    return QJsonObject{{"level", Item(kBiasItems[std::size_t(b.Position)])}, {"negative", b.Negative}};
}

QJsonObject OptionFlagsJson(const OptionSettings &s)
{
    QJsonObject o;
    o.insert("CHEM3Amplifier", Item(kAmplifierItems[std::size_t(AmplifierPositionOf(s.Chem3Amp))]));
    o.insert("H2SAmplifier", Item(kAmplifierItems[std::size_t(AmplifierPositionOf(s.H2SAmp))]));
    o.insert("DisplayModel2", s.DisplayModel2);
    o.insert("COInMg", s.COInMg);
    o.insert("H2SInMg", s.H2SInMg);
    o.insert("CH4InLEL", s.CH4InLel);
    o.insert("COH2SCombination", s.COH2SCombo);
    // A CH4 type beyond the known list is written as its bare number rather than as text.
    o.insert("CH4Gas", s.CH4Gas < kCH4TypeItems.size() ? QJsonValue(Item(kCH4TypeItems[s.CH4Gas]))
                                                       : QJsonValue(int(s.CH4Gas)));
    o.insert("COGas", Item(kCOTitleItems[std::size_t(s.COTitle)]));
    o.insert("AutoZero", s.AutoZero);
    o.insert("H2SBias", BiasJson(s.H2SBias));
    o.insert("CHEM3Bias", BiasJson(s.Chem3Bias));
    // A custom cell gas of 0 is written as null rather than as text.
    o.insert("CHEM3Gas", s.CustomCellGas > 0
                             ? QJsonValue(Item(kCO2SensorTypeItems[std::size_t(s.CustomCellGas)]))
                             : QJsonValue(QJsonValue::Null));
    o.insert("CHEM3InMg", s.Chem3InMg);
    o.insert("COZero", s.COZero);
    o.insert("CHEM3Zero", s.Chem3Zero);
    o.insert("StartUpDelay", s.StartUpDelay);
    o.insert("H2SZero", s.H2SZero);
    o.insert("CHEM3ZeroFilter", s.Chem3ZeroFilter);
    o.insert("COZeroFilter", s.COZeroFilter);
    o.insert("H2SZeroFilter", s.H2SZeroFilter);
    o.insert("CH4Zero", s.CH4Zero);
    o.insert("MaxThreshold", s.MaxThreshold);
    return o;
}

} // namespace

std::optional<SettingsAnswer> DecodeSettingsAnswer(const std::uint8_t *packet, std::size_t dataSize)
{
    // Anything other than a non-empty code-18 packet is rejected before StoreAllSettings looks at
    // its size.
    if (!packet || dataSize == 0 || packet[0] != code::ReadAllSettings)
        return std::nullopt;
    SettingsAnswer answer;
    if (!StoreAllSettings(packet, dataSize, answer.Info))
        return std::nullopt;
    // When GenerationFromAnswer cannot tell the generation from the size, the answer is treated as
    // extended.
    answer.Extended = GenerationFromAnswer(code::ReadAllSettings, dataSize).value_or(true);
    return answer;
}

QJsonObject SettingsJson(const SettingsAnswer &answer)
{
    const TAllInfo &e = answer.Info;
    const bool ext = answer.Extended;
    QJsonObject o;
    o.insert("generation", ext ? "extended" : "basic");
    o.insert("DeviceNum", e.DeviceNum);
    o.insert("SWversionH", e.SWversionH);
    o.insert("SWversionL", e.SWversionL);
    o.insert("HWversionH", e.HWversionH);
    o.insert("HWversionL", e.HWversionL);
    o.insert("CPUid", QString::fromStdString(CPUidToHex(e.CPUid)));
    o.insert("Time", DeviceTimeText(e.Time));
    o.insert("DeviceManufDate", DeviceTimeText(e.DeviceManufDate));
    o.insert("LangMode", e.LangMode);
    o.insert("TarPassword", e.TarPassword);
    o.insert("LogPeriod", e.LogPeriod);
    // The flag words and dPRS above are passed as qint64, an integer type that QJsonValue accepts
    // directly.
    o.insert("Flags", qint64(e.GasSettings.Flags));
    o.insert("FlagsSys", qint64(e.FlagsSys));
    o.insert("Alarm1", AlarmJson(e.GasSettings.Alarm1, ext));
    o.insert("Alarm2", AlarmJson(e.GasSettings.Alarm2, ext));
    // Option flags are decoded from the record only for extended answers.
    if (ext)
        o.insert("OptionFlags", OptionFlagsJson(Decode(e, Generation::Extended).Options));
    o.insert("CoefO2", CoefO2Json(e.CoefO2));
    o.insert("CoefCO", CoefCellJson(e.CoefCO));
    if (ext) {
        o.insert("CoefH2S", CoefCellJson(e.CoefH2S));
        o.insert("CoefCHEM3", CoefCellJson(e.CoefCHEM3));
    }
    return o;
}

} // namespace ulk
