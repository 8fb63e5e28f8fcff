#pragma once
// The gas-settings write (code 20) built from what the settings controls
// hold: the threshold order check, the Flags word and, for an extended
// detector, the option bytes. The controls are given as plain values so the
// detector window, the preset sequence and the tests share one encoder; how
// the preset window's message differs is said by GasMessageParams.
#include "Catalogue.h"
#include "Options.h"

namespace ulk
{

struct GasSettingsControls {
    // Alarm values as shown, in the units selected.
    float CH4Alarm1 = 0, CH4Alarm2 = 0;
    int CH4Unit = kUnitVol;
    float CO2Alarm1 = 0, CO2Alarm2 = 0;
    int CO2SensorType = 0; // 0 infrared CO2, 1..6 custom cell, kNoSelection
    int Chem3Unit = kUnitPpm;
    float O2Alarm1 = 0, O2Alarm2 = 0;
    int COAlarm1 = 0, COAlarm2 = 0;
    int COUnit = kUnitPpm;
    int COTitle = 0; // kNoSelection for a typed name
    float H2SAlarm1 = 0, H2SAlarm2 = 0;
    int H2SUnit = kUnitPpm;

    bool CH4Enabled = false, CO2Enabled = false, O2Enabled = false, COEnabled = false, H2SEnabled = false;
    int RangeCO = 0; // 1 = "0-2000"

    int Chem3Amp = 0, H2SAmp = 0; // amplifier list positions
    bool DisplayModel2 = false, COH2SCombo = false, AutoZero = false;
    int CH4Type = 0;
    int H2SBias = 0, Chem3Bias = 0; // bias list positions
    bool H2SBiasNegative = false, Chem3BiasNegative = false;
    float COZeroLevel = 0, Chem3ZeroLevel = 0, H2SZeroLevel = 0, CH4ZeroLevel = 0;
    int StartUpDelay = 10;
    int Chem3ZeroFilter = 0, COZeroFilter = 0, H2SZeroFilter = 0;
    int MaxThreshold = 0;

    int Language = 1; // LangComboBox position; the O2 order is checked below 2
};

constexpr const char *kAlarmOrderMessage = "Alarm2 threshold cannot be below Alarm1";

// Alarm 2 not below alarm 1 for CH4, CO, the CO2 slot and H2S; for O2 the
// reverse order, checked only when the language is not Russian.
bool AlarmOrderValid(const GasSettingsControls &c);

// What differs between the detector window's message (the defaults) and
// the preset window's, which has fewer controls and simpler lists.
struct GasMessageParams {
    // The CO2 slot's thresholds go out in hundredths whatever its sensor,
    // instead of as shown (a custom cell's mg/m3 divided by its factor).
    bool CO2SlotInHundredths = false;
    // Only "NO" programs the slot as a custom cell, instead of every sensor
    // but the infrared CO2.
    bool CustomCellOnlyForNO = false;
    // CO in mg/m3 converts with this factor whatever the gas title; 0 takes
    // the title's own factor.
    long double FixedCOFactor = 0;
    // Byte 9 takes the custom cell's gas bit and unit; otherwise it keeps
    // them as read.
    bool WriteCustomCellGas = true;
    // An amplifier or CH4 gas list with nothing selected (a code the list
    // does not offer) keeps its byte as read, instead of writing 0.
    bool UnselectedKeepsByte = false;
    // The zero levels and filters, start-up delay and max threshold are
    // written; otherwise they go back as read.
    bool WriteSensorTuning = true;
};

// The code-20 request. Updates ee's option bytes 0, 1 and 9 as the write
// leaves them, and takes every byte without a control from ee. A COTitle
// position outside kCOTitleItems counts as a typed name.
Request GasSettingsRequest(const GasSettingsControls &c, TAllInfo &ee, bool extended,
                           const GasMessageParams &params = {});

} // namespace ulk
