#pragma once
// What the preset window holds, as plain values: every control of the window
// with its limits, the unit fields, the coefficient texts. The window copies
// its controls into a TPresetState, lets the functions here do the work
// (read-out, unit changes, reading and writing presets, default sets) and
// shows the result; ulkctl runs the same functions without a window.
#include "Conversions.h"
#include "GasSettingsMessage.h"
#include "PresetDocument.h"
#include "Records.h"
#include "TextHelpers.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulk
{

// A float spin edit: its value as its text holds it (clamped, Digits
// decimals). A text that is not a number is kept as Invalid: reading it
// fails with ConversionError, putting a value in makes it valid again.
struct TFloatSpin {
    float Value = 0;
    FloatLimits Limits{0, 0};
    int Digits = 1;
    bool Valid = true;
    std::string InvalidText;

    void Set(float v);
    float Get() const; // throws ConversionError when !Valid
};

// An integer spin edit: clamps every value put into it.
struct TIntSpin {
    int Value = 0;
    IntLimits Limits{0, 0}; // equal: unbounded
    void Set(int v);
};

// List positions; kNoSelection (-1) when nothing is selected.
enum TPresetCoefTable { pcO2, pcCO, pcH2S, pcCHEM3 };

// The seven default-set buttons.
enum class TDefaultCoefSet { O2_4OXV, O2_O2A3, O2_S4OX, CO_COAF, CO_ZM4CO, CO_ZM4DT, H2S_ZM4DT };

// Lists of this window that differ from the detector window's.
constexpr std::array<std::string_view, 3> kPresetCH4TypeItems{"CH4", "C3H8", "C2H6"};
constexpr std::array<std::string_view, 2> kPresetCH4UnitItems{"% VOL", "% LEL"};
constexpr std::array<std::string_view, 4> kPresetSensorTypeItems{"CO2", "NO", "NO2", "SO2"};
constexpr std::array<std::string_view, 4> kPresetCOTitleItems{"CO", "NO", "NO2", "SO2"};

// The operator's choices that a preset file does not carry (list positions
// and boxes, as the window's lists number them). What is set replaces what
// the read-out showed; units are changed as the unit lists change them.
struct TPresetChoices {
    std::optional<int> CH4Type, CH4Dimension;
    std::optional<int> CO2SensorType, CHEM3SensorAMP, CHEM3Bias;
    std::optional<bool> Chem3BiasNegative;
    std::optional<int> CODimension, COTitle;
    std::optional<int> H2SSensorAMP, H2SDimension, H2SBias;
    std::optional<bool> H2SBiasNegative;
    std::optional<bool> DisplayModel2, COComboSensor, SensAutoZero;
};

// Factor of CO in the preset window, whatever gas title is selected.
constexpr long double kPresetCOFactor = 1.1644L;
// The gas message of this window: it has no controls for the custom cell's
// gas and unit nor for the sensor tuning, and its lists keep a code they do
// not offer.
constexpr GasMessageParams kPresetGasMessage{.CO2SlotInHundredths = true,
                                             .CustomCellOnlyForNO = true,
                                             .FixedCOFactor = kPresetCOFactor,
                                             .WriteCustomCellGas = false,
                                             .UnselectedKeepsByte = true,
                                             .WriteSensorTuning = false};
constexpr int kPresetO2Rows = 19;
constexpr int kPresetCellRows = 14;

struct TPresetState {
    // CH4
    bool CH4Enabled = false;
    TFloatSpin Alarm1CH4, Alarm2CH4;
    int CH4Type = 0;      // "CH4", "C3H8", "C2H6"
    int CH4Dimension = 0; // "% VOL", "% LEL"
    // Custom (the CO2 slot)
    bool CO2Enabled = false;
    TFloatSpin Alarm1CO2, Alarm2CO2;
    int CO2SensorType = kNoSelection; // "CO2", "NO", "NO2", "SO2"
    int CHEM3SensorAMP = 0;
    int CHEM3Bias = 0;
    bool Chem3BiasNegative = false;
    // CO
    bool COEnabled = false;
    TIntSpin Alarm1CO, Alarm2CO;
    int RangeCO = 0;                // "0-500", "0-2000"
    int CODimension = kNoSelection; // "ppm", "мг/м3"
    int COTitle = 0;                // "CO", "NO", "NO2", "SO2"
    // O2
    bool O2Enabled = false;
    TFloatSpin Alarm1O2, Alarm2O2;
    // H2S
    bool H2SEnabled = false;
    TFloatSpin Alarm1H2S, Alarm2H2S;
    int H2SSensorAMP = 0;
    int H2SDimension = kNoSelection;
    int H2SBias = 0;
    bool H2SBiasNegative = false;
    // Misc
    TIntSpin LogPeriod;
    int Language = 0; // "Polish", "English", "Russian"
    // Manufacturing
    bool DisplayModel2 = false, BattCapacity1850 = false, COComboSensor = false, SensAutoZero = false;
    LocalTime ManufDate{};
    TIntSpin DeviceNum;
    bool AutoIncrement = false;
    // Coefficient value texts, row order as the tables.
    std::vector<QString> CoefO2, CoefCO, CoefH2S, CoefCHEM3;

    // The units the alarm edits hold their values in.
    int CH4DimensionSelected = 0, CODimensionSelected = 0, H2SDimensionSelected = 0;

    // The window as created: limits, "0" in the O2, CO and H2S tables.
    static TPresetState Created(LocalTime now);

    // Shows a settings read-out (EE in the extended layout). The amplifier
    // lists select the detector's amplifiers (nothing for a code they do
    // not offer).
    void ShowReadout(const TAllInfo &ee, bool h2sMode, char decimalSeparator);

    // The operator's choices, as picking them in the window after the
    // read-out does. Throws ConversionError like the unit handlers.
    void ApplyChoices(const TPresetChoices &choices);

    // Unit-change handlers: convert both alarms of the channel into the
    // unit selected in its list and set the limits of that unit.
    void CH4DimensionChange();
    void CODimensionChange();
    void H2SDimensionChange();

    // Reading a preset: elements present set their controls, clamped into
    // the limits of the unit shown; absent ones leave them as they are. The
    // H2S table is read only for an extended detector.
    void ApplyPreset(const TPresetDoc &doc, bool h2sMode);
    // The preset as the preset window writes it (CoefH2S only for an
    // extended detector). Throws ConversionError for an alarm text that is
    // not a number.
    TPresetDoc ToPreset(bool h2sMode) const;

    // The values the gas message is built from; the H2S thresholds are read
    // only with `withH2S`. Throws ConversionError for an alarm text that is
    // not a number.
    GasSettingsControls GasControls(bool withH2S) const;

    // Alarm 2 not below alarm 1 (CH4, CO, custom, H2S); O2 the other way
    // round unless the language is Russian. Throws ConversionError.
    bool AlarmOrderValid() const;

    void ApplyDefaultSet(TDefaultCoefSet set);
    std::vector<QString> &Coef(TPresetCoefTable table);
};

} // namespace ulk
