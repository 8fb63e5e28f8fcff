/*
 * Holds the preset window's controls as plain values: spin edits that clamp and round what they
 * are given, unit fields, list positions and coefficient texts. Created builds the starting state.
 * ShowReadout fills it from a detector read-out. ApplyChoices and ApplyPreset then overlay
 * operator picks and preset files. ToPreset and GasControls turn it back into a preset document or
 * the inputs of the gas message. The *DimensionSelected fields record the unit the alarm edits
 * currently hold. Each unit handler converts from that unit to the one the list shows, so a value
 * must be put in before its handler runs.
 */
#include "PresetState.h"

#include "CoefRows.h"
#include "ConversionError.h"
#include "DetectorSettings.h"
#include "GasSettingsMessage.h"
#include "Options.h"

#include <algorithm>
#include <limits>

namespace ulk
{

namespace
{

// Creation limits of the alarm edits. The custom channel's alarm 2 stops at
// 5.0, below its alarm 1's 500.
constexpr FloatLimits kCustomAlarm1Limits{1.0f, 500.0f};
constexpr FloatLimits kCustomAlarm2Limits{1.0f, 5.0f};
// The log interval goes out as 16 bits; the edit holds no more than that.
constexpr IntLimits kLogPeriodLimits{0, 65535};

std::vector<QString> ToQStrings(const std::vector<std::string> &texts)
{
    std::vector<QString> out;
    out.reserve(texts.size());
    for (const std::string &t : texts)
        out.push_back(QString::fromStdString(t));
    return out;
}

// Half-open check: with count 3 only 0, 1 and 2 pass, and kNoSelection (-1) never does.
bool InRange(int index, int count)
{
    return index >= 0 && index < count;
}

// An absent or out-of-range position leaves the current selection untouched, so a preset with an
// unknown index changes nothing.
void SetIndex(int &list, const std::optional<int> &index, int count)
{
    if (index && InRange(*index, count))
        list = *index;
}

void SetFloat(TFloatSpin &spin, const std::optional<double> &v)
{
    // The edit clamps what it is given; a value beyond single precision is
    // brought within it first rather than cast.
    constexpr double kMax = double(std::numeric_limits<float>::max());
    // Casting a double beyond float range is undefined, hence the clamp before the cast; Set then
    // clamps again into the edit's own limits.
    if (v)
        spin.Set(float(std::clamp(*v, -kMax, kMax)));
}

void SetBool(bool &box, const std::optional<bool> &v)
{
    if (v)
        box = *v;
}

// Only rows present in both the table and the column are touched, and an absent cell keeps the
// table's text; a short column leaves the remaining rows as they were.
void ReadColumn(std::vector<QString> &cells, const std::optional<PresetCoefColumn> &column)
{
    if (!column)
        return;
    for (std::size_t row = 0; row < cells.size() && row < column->size(); ++row)
        if ((*column)[row])
            cells[row] = *(*column)[row];
}

PresetCoefColumn Column(const std::vector<QString> &cells)
{
    return PresetCoefColumn(cells.begin(), cells.end());
}

// Limits of the stored units (% VOL for CH4, ppm for CO and H2S); with withH2S false the H2S edits
// keep whatever limits they already had.
void InitialAlarmLimits(TPresetState &s, bool withH2S)
{
    s.Alarm1CH4.Limits = s.Alarm2CH4.Limits = CH4AlarmLimits(kUnitVol);
    s.Alarm1CO2.Limits = kCustomAlarm1Limits;
    s.Alarm2CO2.Limits = kCustomAlarm2Limits;
    s.Alarm1O2.Limits = s.Alarm2O2.Limits = O2AlarmLimits();
    s.Alarm1CO.Limits = s.Alarm2CO.Limits = COAlarmLimits(kUnitPpm, kPresetCOFactor);
    if (withH2S)
        s.Alarm1H2S.Limits = s.Alarm2H2S.Limits = H2SAlarmLimits(kUnitPpm);
}

float Read(const TFloatSpin &spin)
{
    return spin.Get();
}
int Read(const TIntSpin &spin)
{
    return spin.Value;
}

// Both thresholds of a channel into the unit its list selects; returns the
// position the list shows afterwards. Throws ConversionError, the list then
// keeping the unit picked.
template <class Spin, class Convert>
int ChangeAlarmUnit(int selected, int &unitField, Spin &alarm1, Spin &alarm2, Convert convert)
{
    // Both values are read before anything changes, and the limits are replaced before Set, so the
    // converted values are clamped into the new unit's range rather than the old one.
    return ChangeUnit(selected, unitField, [&](int unit) {
        const auto a1 = Read(alarm1);
        const auto a2 = Read(alarm2);
        const auto r = convert(a1, a2, unit);
        alarm1.Limits = alarm2.Limits = r.Limits;
        alarm1.Set(r.Alarm1);
        alarm2.Set(r.Alarm2);
    });
}

} // namespace

// Equal limits mean unbounded. Rounding through text keeps Value equal to what the edit displays,
// e.g. Digits 2 turns 1.234 into 1.23. Any Set clears a previous invalid text.
void TFloatSpin::Set(float v)
{
    if (Limits.Min != Limits.Max)
        v = Clamp(v, Limits);
    // The edit keeps its value as text with Digits decimals.
    Value = QString::number(double(v), 'f', Digits).toFloat();
    Valid = true;
    InvalidText.clear();
}

float TFloatSpin::Get() const
{
    if (!Valid)
        throw ConversionError(InvalidText);
    return Value;
}

// Same rule as the float edit: equal Min and Max mean no clamping.
void TIntSpin::Set(int v)
{
    Value = Limits.Min == Limits.Max ? v : Clamp(v, Limits);
}

// Any value other than O2, CO or H2S falls through to the CHEM3 table.
std::vector<QString> &TPresetState::Coef(TPresetCoefTable table)
{
    switch (table) {
    case pcO2:
        return CoefO2;
    case pcCO:
        return CoefCO;
    case pcH2S:
        return CoefH2S;
    case pcCHEM3:
        break;
    }
    return CoefCHEM3;
}

// Digits and limits are set before the initial Set(0), so the zero is clamped and rounded. For
// example, the custom slot's alarm 2 starts at its 1.0 minimum, not 0. The CHEM3 table starts with
// empty texts, while the other tables start with "0".
TPresetState TPresetState::Created(LocalTime now)
{
    TPresetState s;
    s.Alarm1CH4.Digits = s.Alarm2CH4.Digits = 2;
    s.Alarm1CO2.Digits = s.Alarm2CO2.Digits = 2;
    s.Alarm1O2.Digits = s.Alarm2O2.Digits = 1;
    s.Alarm1H2S.Digits = s.Alarm2H2S.Digits = 1;
    InitialAlarmLimits(s, true);
    // The edits start at 0 and show it clamped.
    for (TFloatSpin *f : {&s.Alarm1CH4, &s.Alarm2CH4, &s.Alarm1CO2, &s.Alarm2CO2, &s.Alarm1O2, &s.Alarm2O2,
                          &s.Alarm1H2S, &s.Alarm2H2S})
        f->Set(0);
    s.Alarm1CO.Set(0);
    s.Alarm2CO.Set(0);
    s.LogPeriod.Limits = kLogPeriodLimits;
    s.DeviceNum.Limits = DeviceNumLimits();
    s.CoefO2.assign(kPresetO2Rows, QStringLiteral("0"));
    s.CoefCO.assign(kPresetCellRows, QStringLiteral("0"));
    s.CoefH2S.assign(kPresetCellRows, QStringLiteral("0"));
    s.CoefCHEM3.assign(kPresetCellRows, QString());
    s.ManufDate = now;
    return s;
}

// Values arrive in stored units. O2 and H2S are in tenths and CH4 and custom are in hundredths,
// e.g. a stored CH4 alarm of 250 shows as 2.50 and an O2 of 195 as 19.5. Only an extended
// (h2sMode) read-out replaces the options, the H2S values and the H2S table.
void TPresetState::ShowReadout(const TAllInfo &ee, bool h2sMode, char sep)
{
    const DetectorSettings set = Decode(ee, GenerationOf(h2sMode));
    const OptionSettings &o = set.Options;

    DeviceNum.Set(ee.DeviceNum);
    LogPeriod.Set(ee.LogPeriod);

    CoefCO = ToQStrings(CoefCellTexts(ee.CoefCO, sep));
    CoefO2 = ToQStrings(CoefO2Texts(ee.CoefO2, sep));
    CoefCHEM3 = ToQStrings(CoefCellTexts(ee.CoefCHEM3, sep));

    // Values go in as stored units (% VOL, ppm) into the limits of those
    // units; the unit handlers below then convert into the units shown, even
    // when a unit was picked before the read-out came.
    // The H2S values are replaced only by an extended read-out.
    InitialAlarmLimits(*this, h2sMode);
    // Resetting the held unit to position 0 says the edits now hold stored units, so the handlers
    // at the end convert from % VOL or ppm into whatever the lists show.
    CH4DimensionSelected = CODimensionSelected = 0;
    if (h2sMode)
        H2SDimensionSelected = 0;

    if (h2sMode) {
        DisplayModel2 = o.DisplayModel2;
        CODimension = o.COInMg ? kUnitMg : kUnitPpm;
        H2SDimension = o.H2SInMg ? kUnitMg : kUnitPpm;
        COComboSensor = o.COH2SCombo;
        CH4Dimension = o.CH4InLel ? kUnitLel : kUnitVol;
        // H2S and NH3 are not in this window's list: they show as CO.
        COTitle = InRange(o.COTitle, int(kPresetCOTitleItems.size())) ? o.COTitle : 0;
        SensAutoZero = o.AutoZero;
        // A gas this list does not offer leaves nothing selected; the gas
        // message then keeps the byte as read.
        CH4Type = InRange(o.CH4Gas, int(kPresetCH4TypeItems.size())) ? int(o.CH4Gas) : kNoSelection;
        // A custom cell shows as the second sensor type; otherwise the first.
        CO2SensorType = set.CustomCell ? 1 : 0;
        H2SBias = o.H2SBias.Position;
        H2SBiasNegative = o.H2SBias.Negative;
        CHEM3Bias = o.Chem3Bias.Position;
        Chem3BiasNegative = o.Chem3Bias.Negative;
        // The amplifiers show what the detector has, so a run writes them
        // back unchanged unless the operator picks another one.
        H2SSensorAMP = AmplifierSelectionOf(o.H2SAmp);
        CHEM3SensorAMP = AmplifierSelectionOf(o.Chem3Amp);
        CoefH2S = ToQStrings(CoefCellTexts(ee.CoefH2S, sep));
        Alarm1H2S.Set(float(set.Alarm1.H2S / 10.0L));
        Alarm2H2S.Set(float(set.Alarm2.H2S / 10.0L));
        H2SEnabled = set.H2SEnabled;
    }

    Alarm1CH4.Set(float(set.Alarm1.CH4 / 100.0L));
    Alarm2CH4.Set(float(set.Alarm2.CH4 / 100.0L));
    Alarm1CO2.Set(float(set.Alarm1.CO2 / 100.0L));
    Alarm2CO2.Set(float(set.Alarm2.CO2 / 100.0L));
    Alarm1O2.Set(float(set.Alarm1.O2 / 10.0L));
    Alarm2O2.Set(float(set.Alarm2.O2 / 10.0L));
    Alarm1CO.Set(set.Alarm1.CO);
    Alarm2CO.Set(set.Alarm2.CO);

    // Run after the values are in; a unit the read-out set, or one the operator picked earlier, is
    // applied here. They can throw ConversionError.
    CH4DimensionChange();
    CODimensionChange();
    H2SDimensionChange();

    CH4Enabled = set.CH4Enabled;
    CO2Enabled = set.CO2Enabled;
    O2Enabled = set.O2Enabled;
    COEnabled = set.COEnabled;
    RangeCO = set.RangeCO2000 ? 1 : 0;
    // A language code outside the three list entries keeps the current selection.
    if (InRange(ee.LangMode, 3))
        Language = ee.LangMode;
}

// Only the choices that are set are applied. The units come last and each runs its handler, so a
// ConversionError there leaves the earlier assignments in place.
void TPresetState::ApplyChoices(const TPresetChoices &c)
{
    const auto put = [](auto &field, const auto &choice) {
        if (choice)
            field = *choice;
    };
    put(CH4Type, c.CH4Type);
    put(CO2SensorType, c.CO2SensorType);
    put(CHEM3SensorAMP, c.CHEM3SensorAMP);
    put(CHEM3Bias, c.CHEM3Bias);
    put(Chem3BiasNegative, c.Chem3BiasNegative);
    put(COTitle, c.COTitle);
    put(H2SSensorAMP, c.H2SSensorAMP);
    put(H2SBias, c.H2SBias);
    put(H2SBiasNegative, c.H2SBiasNegative);
    put(DisplayModel2, c.DisplayModel2);
    put(COComboSensor, c.COComboSensor);
    put(SensAutoZero, c.SensAutoZero);
    if (c.CH4Dimension) {
        CH4Dimension = *c.CH4Dimension;
        CH4DimensionChange();
    }
    if (c.CODimension) {
        CODimension = *c.CODimension;
        CODimensionChange();
    }
    if (c.H2SDimension) {
        H2SDimension = *c.H2SDimension;
        H2SDimensionChange();
    }
}

void TPresetState::CH4DimensionChange()
{
    CH4Dimension = ChangeAlarmUnit(CH4Dimension, CH4DimensionSelected, Alarm1CH4, Alarm2CH4, CH4UnitChange);
}

void TPresetState::CODimensionChange()
{
    CODimension =
        ChangeAlarmUnit(CODimension, CODimensionSelected, Alarm1CO, Alarm2CO,
                        [](int a1, int a2, int unit) { return COUnitChange(a1, a2, unit, kPresetCOFactor); });
}

void TPresetState::H2SDimensionChange()
{
    H2SDimension = ChangeAlarmUnit(H2SDimension, H2SDimensionSelected, Alarm1H2S, Alarm2H2S, H2SUnitChange);
}

// Alarm values go in with the limits of the units currently shown, so a preset value beyond them
// is clamped. The H2S table is left as it is for a non-extended detector.
void TPresetState::ApplyPreset(const TPresetDoc &d, bool h2sMode)
{
    ReadColumn(CoefO2, d.CoefO2);
    ReadColumn(CoefCO, d.CoefCO);
    if (h2sMode)
        ReadColumn(CoefH2S, d.CoefH2S);

    SetBool(CH4Enabled, d.EnableCH4);
    SetBool(CO2Enabled, d.EnableCO2);
    SetBool(COEnabled, d.EnableCO);
    SetBool(O2Enabled, d.EnableO2);
    // RangeCO has two entries and Language three; other indices are ignored.
    SetIndex(RangeCO, d.COrange, 2);
    SetBool(H2SEnabled, d.EnableH2S);
    SetFloat(Alarm1CH4, d.Alarm1CH4);
    SetFloat(Alarm1CO2, d.Alarm1CO2);
    if (d.Alarm1CO)
        Alarm1CO.Set(*d.Alarm1CO);
    SetFloat(Alarm1O2, d.Alarm1O2);
    SetFloat(Alarm1H2S, d.Alarm1H2S);
    SetFloat(Alarm2CH4, d.Alarm2CH4);
    SetFloat(Alarm2CO2, d.Alarm2CO2);
    if (d.Alarm2CO)
        Alarm2CO.Set(*d.Alarm2CO);
    SetFloat(Alarm2O2, d.Alarm2O2);
    SetFloat(Alarm2H2S, d.Alarm2H2S);

    if (d.LogInterval)
        LogPeriod.Set(*d.LogInterval);
    SetIndex(Language, d.Language, 3);
}

// Any invalid alarm text makes Get throw before the document is returned, so no partial preset
// results.
TPresetDoc TPresetState::ToPreset(bool h2sMode) const
{
    TPresetDoc d;
    d.CoefO2 = Column(CoefO2);
    d.CoefCO = Column(CoefCO);
    if (h2sMode)
        d.CoefH2S = Column(CoefH2S);
    d.EnableCH4 = CH4Enabled;
    d.EnableCO2 = CO2Enabled;
    d.EnableCO = COEnabled;
    d.EnableO2 = O2Enabled;
    // kNoSelection or another negative position is written as 0.
    d.COrange = RangeCO < 0 ? 0 : RangeCO;
    d.EnableH2S = H2SEnabled;
    d.Alarm1CH4 = Alarm1CH4.Get();
    d.Alarm1CO2 = Alarm1CO2.Get();
    d.Alarm1CO = Alarm1CO.Value;
    d.Alarm1O2 = Alarm1O2.Get();
    d.Alarm1H2S = Alarm1H2S.Get();
    d.Alarm2CH4 = Alarm2CH4.Get();
    d.Alarm2CO2 = Alarm2CO2.Get();
    d.Alarm2CO = Alarm2CO.Value;
    d.Alarm2O2 = Alarm2O2.Get();
    d.Alarm2H2S = Alarm2H2S.Get();
    d.LogInterval = LogPeriod.Value;
    d.Language = Language < 0 ? 0 : Language;
    return d;
}

// Every threshold except H2S is read through Get, and any of them can throw ConversionError; H2S
// is read only with withH2S, so an invalid H2S text does not matter otherwise.
GasSettingsControls TPresetState::GasControls(bool withH2S) const
{
    GasSettingsControls c;
    c.CH4Alarm1 = Alarm1CH4.Get();
    c.CH4Alarm2 = Alarm2CH4.Get();
    c.CO2Alarm1 = Alarm1CO2.Get();
    c.CO2Alarm2 = Alarm2CO2.Get();
    c.O2Alarm1 = Alarm1O2.Get();
    c.O2Alarm2 = Alarm2O2.Get();
    c.COAlarm1 = Alarm1CO.Value;
    c.COAlarm2 = Alarm2CO.Value;
    if (withH2S) {
        c.H2SAlarm1 = Alarm1H2S.Get();
        c.H2SAlarm2 = Alarm2H2S.Get();
    }
    // The values are in the units the edits hold them in.
    c.CH4Unit = CH4DimensionSelected;
    c.COUnit = CODimensionSelected;
    c.H2SUnit = H2SDimensionSelected;
    c.CO2SensorType = CO2SensorType;
    // A title beyond this window's list goes out as a typed name.
    c.COTitle = InRange(COTitle, int(kPresetCOTitleItems.size())) ? COTitle : kNoSelection;
    c.CH4Enabled = CH4Enabled;
    c.CO2Enabled = CO2Enabled;
    c.O2Enabled = O2Enabled;
    c.COEnabled = COEnabled;
    c.H2SEnabled = H2SEnabled;
    c.RangeCO = RangeCO;
    c.Chem3Amp = CHEM3SensorAMP;
    c.H2SAmp = H2SSensorAMP;
    c.DisplayModel2 = DisplayModel2;
    c.COH2SCombo = COComboSensor;
    c.AutoZero = SensAutoZero;
    c.CH4Type = CH4Type;
    c.H2SBias = H2SBias;
    c.H2SBiasNegative = H2SBiasNegative;
    c.Chem3Bias = CHEM3Bias;
    c.Chem3BiasNegative = Chem3BiasNegative;
    // A negative language position goes out as the first entry.
    c.Language = Language < 0 ? 0 : Language;
    return c;
}

// Always reads the H2S thresholds too, so an invalid H2S text throws here even when H2S is not in
// use.
bool TPresetState::AlarmOrderValid() const
{
    return ulk::AlarmOrderValid(GasControls(true));
}

} // namespace ulk
