#pragma once
// A settings record decoded once into plain values: the gas switches, the
// thresholds as stored and, for an extended detector, the option bytes by
// meaning. The detector window, the preset window and the settings JSON each
// map this one value to their controls or keys.
#include "Options.h"
#include "Records.h"

#include <cstdint>

namespace ulk
{

enum class Generation { Basic, Extended };

inline Generation GenerationOf(bool extended)
{
    return extended ? Generation::Extended : Generation::Basic;
}

// OptionFlags by meaning; list positions as in Options.h.
struct OptionSettings {
    uint8_t Chem3Amp = 0, H2SAmp = 0; // amplifier codes as stored, perhaps not in the list
    bool DisplayModel2 = false, COInMg = false, H2SInMg = false, CH4InLel = false, COH2SCombo = false;
    bool AutoZero = false;
    uint8_t CH4Gas = 0;               // CH4TypeCombo position as stored, perhaps beyond the list
    int COTitle = 0;                  // the gas of the CO slot
    int CustomCellGas = kNoSelection; // CO2SensorType position of byte 9's gas bit
    bool Chem3InMg = false;
    Bias H2SBias, Chem3Bias;
    // Stored zero levels, filters, start-up delay and max threshold.
    uint8_t COZero = 0, Chem3Zero = 0, H2SZero = 0, CH4Zero = 0;
    uint8_t Chem3ZeroFilter = 0, COZeroFilter = 0, H2SZeroFilter = 0;
    uint8_t StartUpDelay = 0, MaxThreshold = 0;
};

struct DetectorSettings {
    Generation Gen = Generation::Extended;
    bool CH4Enabled = false, CO2Enabled = false, O2Enabled = false, COEnabled = false;
    bool H2SEnabled = false;     // an extended detector's H2S channel
    bool CustomCell = false;     // the CO2 slot holds a custom cell
    bool RangeCO2000 = false;    // CO range "0-2000", whichever bit the generation uses
    TAIAlarm Alarm1{}, Alarm2{}; // stored units; no H2S on a basic detector
    bool BeepOff = false, Debug = false;
    // A basic detector sends no option bytes: its record holds what the
    // host's copy held before (the amplifier a gas write kept there).
    OptionSettings Options;
};

// A settings record (a basic one copied into the extended layout) of the
// given generation.
DetectorSettings Decode(const TAllInfo &record, Generation generation);

} // namespace ulk
